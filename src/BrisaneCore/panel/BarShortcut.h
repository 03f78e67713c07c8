#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

// The global shortcut: a platform-neutral key number (0-127, the US-ANSI key positions, S = 1) and
// a modifier mask. The stored form keeps these numbers so stored shortcuts stay portable.
struct BarShortcut {
    static constexpr quint32 command = 0x100; // Super on Linux
    static constexpr quint32 shift = 0x200;
    static constexpr quint32 option = 0x800; // Alt on Linux
    static constexpr quint32 control = 0x1000;

    static inline const QString keyCodeKey = QStringLiteral("hotKeyCode");
    static inline const QString modifiersKey = QStringLiteral("hotKeyModifiers");

    quint32 keyCode = 1;
    quint32 modifiers = control | option;

    // Control-Alt-S.
    static BarShortcut standard() { return {}; }

    // None unless the key number is below 128 and not Escape or a modifier key (53-63), and the
    // mask holds command, option or control (shift alone is not enough). Other bits are dropped.
    static std::optional<BarShortcut> make(quint32 keyCode, quint32 modifiers);

    // A combination pressed while recording: valid and not Alt+Space; none means refuse it with
    // refusalMessage().
    static std::optional<BarShortcut> recorded(quint32 keyCode, quint32 modifiers);
    static QString refusalMessage();

    // The stored form: both entries integers. Absent or non-integer entries read as 0; an entry
    // beyond 32 bits or an invalid combination gives standard().
    static BarShortcut saved(const QJsonValue& keyCode, const QJsonValue& modifiers);
    template <class Store> static BarShortcut saved(const Store& defaults) {
        return saved(defaults.value(keyCodeKey), defaults.value(modifiersKey));
    }
    template <class Store> void save(Store& defaults) const {
        defaults.setValue(keyCodeKey, QJsonValue(qint64(keyCode)));
        defaults.setValue(modifiersKey, QJsonValue(qint64(modifiers)));
    }

    // Modifier glyphs in the order control, option, shift, command, then the key ("⌃⌥S").
    // `keyName` is the key's text in the current keyboard layout, if it has one.
    QString display(const std::optional<QString>& keyName) const;
    // The same in the Linux desktop's notation: "Ctrl+Alt+S", "Shift+Super+K".
    QString desktopDisplay(const std::optional<QString>& keyName) const;

    bool operator==(const BarShortcut&) const = default;
};
