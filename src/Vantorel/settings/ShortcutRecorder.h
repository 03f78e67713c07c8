#pragma once

#include "BarShortcut.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class HotKey;
class KeyGrabber;
class PanelModel;
class QKeyEvent;
class UserDefaults;

// Recording a new global shortcut from the settings window: while it records, the old shortcut is
// released so its keys reach the window, every key press is taken, and a valid combination that
// can be grabbed replaces the shortcut and is stored. Never where the desktop binds shortcuts
// itself. Main thread only.
class ShortcutRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The delegate owns the recorder")
    // The shortcut in the desktop's notation ("Ctrl+Alt+S").
    Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY shortcutTextChanged FINAL)
    // The desktop binds shortcuts itself: nothing is recorded, the window tells how to bind one.
    Q_PROPERTY(bool desktopBindsShortcuts READ desktopBindsShortcuts CONSTANT FINAL)

public:
    static inline const QString unavailable =
        QStringLiteral("Shortcut unavailable. Choose another shortcut.");
    static inline const QString taken =
        QStringLiteral("Another app may use this shortcut. Choose another.");

    // `hotKey` is null when no key can be grabbed at all.
    ShortcutRecorder(PanelModel& model, UserDefaults& defaults, HotKey* hotKey,
                     const KeyGrabber& keys, QObject* parent = nullptr);

    void begin();
    // A key pressed in the settings window; whether it was taken (always, while recording).
    bool record(const QKeyEvent& event);
    // The same for a key already turned into its key number (none: a key without one) and the
    // modifier mask of BarShortcut.
    bool record(std::optional<quint32> keyNumber, quint32 modifiers);
    // Stops recording and gives the current shortcut back; when the settings window closes.
    void end();

    QString shortcutText() const;
    bool desktopBindsShortcuts() const;
    static quint32 modifiers(Qt::KeyboardModifiers modifiers);

signals:
    void shortcutTextChanged();

private:
    void restore();
    void refuse(const QString& error);

    PanelModel& m_model;
    UserDefaults& m_defaults;
    HotKey* m_hotKey;
    const KeyGrabber& m_keys;
};
