/*
 * Moves the global shortcut through a recording: begin() releases the old grab, record() judges
 * each key press, and either a new shortcut is grabbed and saved or end() brings the old one back.
 * The model's recording flag is the only record of which phase is active.
 */
#include "ShortcutRecorder.h"

#include "HotKey.h"
#include "Logging.h"
#include "PanelModel.h"
#include "PanelPlatform.h"
#include "UserDefaults.h"

#include <QKeyEvent>

namespace {
// Pressed on their own while the user builds a combination; they never end the recording.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}
} // namespace

ShortcutRecorder::ShortcutRecorder(PanelModel& model, UserDefaults& defaults, HotKey* hotKey,
                                   const KeyGrabber& keys, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_defaults(defaults)
    , m_hotKey(hotKey)
    , m_keys(keys) {
    connect(&m_model, &PanelModel::shortcutChanged, this, &ShortcutRecorder::shortcutTextChanged);
}

void ShortcutRecorder::begin() {
    if (desktopBindsShortcuts())
        return;
    // While grabbed, the old combination would not reach the window, so it could not be pressed
    // again here.
    if (m_hotKey)
        m_hotKey->unregister();
    m_model.setRecording(true);
    m_model.setShortcutError(std::nullopt);
}

bool ShortcutRecorder::record(const QKeyEvent& event) {
    if (!m_model.recording())
        return false;
    // Taken but otherwise ignored, so holding Ctrl before S is not refused as a combination.
    if (isModifierKey(event.key()))
        return true;
    // Escape is recognised by its meaning, not its scan code, so it still cancels when the layout
    // puts it on another key.
    const std::optional<quint32> keyNumber = event.key() == Qt::Key_Escape
                                                 ? std::optional<quint32>(EscapeKey::keyNumber)
                                                 : m_keys.keyNumber(event.nativeScanCode());
    return record(keyNumber, modifiers(event.modifiers()));
}

bool ShortcutRecorder::record(std::optional<quint32> keyNumber, quint32 modifiers) {
    if (!m_model.recording())
        return false;
    // The modifiers are not looked at, so Ctrl+Escape cancels too.
    if (keyNumber == EscapeKey::keyNumber) {
        end();
        return true;
    }
    const std::optional<BarShortcut> shortcut =
        keyNumber ? BarShortcut::recorded(*keyNumber, modifiers) : std::nullopt;
    // Recording stays on after a refusal, so the next key press is another try.
    if (!shortcut) {
        refuse(BarShortcut::refusalMessage());
        return true;
    }
    // The grab comes before saving: a combination that cannot be grabbed never replaces the stored
    // one.
    if (!m_hotKey || !m_hotKey->replace(*shortcut)) {
        refuse(taken);
        return true;
    }
    // Saved explicitly because setShortcut only mirrors the value.
    shortcut->save(m_defaults);
    m_model.setShortcut(*shortcut);
    m_model.setShortcutError(std::nullopt);
    m_model.setRecording(false);
    qCInfo(logHotKey, "shortcut now %s", qUtf8Printable(shortcutText()));
    return true;
}

void ShortcutRecorder::end() {
    if (!m_model.recording())
        return;
    m_model.setRecording(false);
    restore();
}

// The model's shortcut grabbed again after recording ended without a new one.
void ShortcutRecorder::restore() {
    // Without a hot key object nothing can be grabbed, which is reported like a failed grab.
    if (!m_hotKey || !m_hotKey->replace(m_model.shortcut()))
        refuse(unavailable);
}

void ShortcutRecorder::refuse(const QString& error) {
    m_model.setShortcutError(error);
    qCInfo(logHotKey, "shortcut error: %s", qUtf8Printable(error));
}

QString ShortcutRecorder::shortcutText() const {
    const BarShortcut& shortcut = m_model.shortcut();
    return shortcut.desktopDisplay(m_keys.keyName(shortcut.keyCode));
}

bool ShortcutRecorder::desktopBindsShortcuts() const {
    return m_keys.desktopBindsShortcuts();
}

quint32 ShortcutRecorder::modifiers(Qt::KeyboardModifiers modifiers) {
    // Ctrl+Alt gives control | option; other flags, such as the keypad's, are dropped.
    quint32 mask = 0;
    if (modifiers & Qt::MetaModifier)
        mask |= BarShortcut::command;
    if (modifiers & Qt::ShiftModifier)
        mask |= BarShortcut::shift;
    if (modifiers & Qt::AltModifier)
        mask |= BarShortcut::option;
    if (modifiers & Qt::ControlModifier)
        mask |= BarShortcut::control;
    return mask;
}
