/*
 * Connects key grabs to actions. HotKey holds one combination exclusively and exchanges it through
 * replace(), while EscapeKey only watches a key. Both listen to the same pressed signal of a
 * KeyGrabber, so each compares the key and modifiers before it acts, and both give up what they
 * hold when destroyed.
 */
#include "HotKey.h"

#include "Logging.h"
#include "UserDefaults.h"

std::unique_ptr<HotKey> HotKey::make(KeyGrabber& keys, const UserDefaults& defaults,
                                     std::function<void()> action) {
    if (keys.desktopBindsShortcuts()) {
        qCInfo(logHotKey, "the desktop binds shortcuts itself; none is grabbed");
        return nullptr;
    }
    if (!keys.available()) {
        qCCritical(logHotKey, "Could not install shortcut handler: no display connection");
        return nullptr;
    }
    std::unique_ptr<HotKey> hotKey(new HotKey(keys, std::move(action)));
    // Set before the grab, so shortcut() reports the stored combination even when registering
    // fails. m_registered is still false, so replace() does not take it for one already held.
    hotKey->m_shortcut = saved(defaults);
    if (!hotKey->replace(hotKey->m_shortcut))
        qCCritical(logHotKey, "Could not register the shortcut (another app may own it).");
    return hotKey;
}

BarShortcut HotKey::saved(const UserDefaults& defaults) {
    return BarShortcut::saved(defaults);
}

HotKey::HotKey(KeyGrabber& keys, std::function<void()> action)
    : m_keys(keys)
    , m_action(std::move(action)) {
    connect(&m_keys, &KeyGrabber::pressed, this, &HotKey::pressed);
}

HotKey::~HotKey() {
    unregister();
}

bool HotKey::replace(const BarShortcut& shortcut) {
    if (m_registered && shortcut == m_shortcut)
        return true;
    const KeyGrabber::Grab result = m_keys.grab(shortcut.keyCode, shortcut.modifiers);
    if (result != KeyGrabber::Grab::grabbed) {
        qCCritical(logHotKey, "RegisterEventHotKey failed: %d", int(result));
        return false;
    }
    // m_shortcut is held only while m_registered is set. On the first registration, or after
    // unregister(), there is nothing to release.
    if (m_registered && !(shortcut == m_shortcut))
        m_keys.ungrab(m_shortcut.keyCode, m_shortcut.modifiers);
    m_shortcut = shortcut;
    m_registered = true;
    return true;
}

void HotKey::unregister() {
    if (!m_registered)
        return;
    m_keys.ungrab(m_shortcut.keyCode, m_shortcut.modifiers);
    m_registered = false;
}

// A press of a combination given up a moment ago may still be queued; only the current one acts.
void HotKey::pressed(quint32 keyNumber, quint32 modifiers) {
    if (m_registered && keyNumber == m_shortcut.keyCode && modifiers == m_shortcut.modifiers)
        m_action();
}

EscapeKey::EscapeKey(KeyGrabber& keys, std::function<void()> action)
    : m_keys(keys)
    , m_action(std::move(action)) {
    connect(&m_keys, &KeyGrabber::pressed, this, [this](quint32 key, quint32 modifiers) {
        // Escape together with a modifier does not count.
        if (key == keyNumber && modifiers == 0)
            m_action();
    });
}

EscapeKey::~EscapeKey() {
    setArmed(false);
}

bool EscapeKey::setArmed(bool armed) {
    // Keeps watch and unwatch paired: the destructor's call does nothing unless a watch succeeded.
    // After a failed watch m_armed stays false, so a later call tries again.
    if (armed == m_armed)
        return true;
    if (armed) {
        if (!m_keys.watch(keyNumber))
            return false;
    } else {
        m_keys.unwatch(keyNumber);
    }
    m_armed = armed;
    return true;
}
