#pragma once

#include "BarShortcut.h"
#include "PanelPlatform.h"

#include <QObject>

#include <functional>
#include <memory>

class UserDefaults;

// The global shortcut that toggles the panel, held from every other program.
class HotKey : public QObject {
    Q_OBJECT
public:
    // None when no key can be grabbed at all, or where the desktop binds shortcuts itself.
    // Registers the stored shortcut; when another program holds it, the object still exists,
    // without a registration.
    static std::unique_ptr<HotKey> make(KeyGrabber& keys, const UserDefaults& defaults,
                                        std::function<void()> action);

    // The stored shortcut, or the standard one.
    static BarShortcut saved(const UserDefaults& defaults);

    ~HotKey() override;

    const BarShortcut& shortcut() const { return m_shortcut; }
    bool registered() const { return m_registered; }

    // Whether `shortcut` is registered afterwards. The new combination is taken before the old one
    // is released; when it cannot be taken the old one stays.
    bool replace(const BarShortcut& shortcut);
    // Releases the shortcut, so its key presses reach the focused window.
    void unregister();

private:
    HotKey(KeyGrabber& keys, std::function<void()> action);
    void pressed(quint32 keyNumber, quint32 modifiers);

    KeyGrabber& m_keys;
    BarShortcut m_shortcut;
    bool m_registered = false;
    std::function<void()> m_action;
};

// Escape, observed while armed without taking it from the program that has the focus: the panel
// arms it while the pointer is over it.
class EscapeKey : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 keyNumber = 53;

    EscapeKey(KeyGrabber& keys, std::function<void()> action);
    ~EscapeKey() override;

    bool armed() const { return m_armed; }
    // Starts or stops watching Escape; false when key presses cannot be observed.
    bool setArmed(bool armed);

private:
    KeyGrabber& m_keys;
    bool m_armed = false;
    std::function<void()> m_action;
};
