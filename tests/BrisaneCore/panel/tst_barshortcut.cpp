/*
 * Checks the rules of a shortcut, a key number plus a modifier mask, from entry to storage. make
 * drops foreign modifier bits and enforces the basic rules, recorded also refuses Alt+Space, and
 * saved reads stored JSON values and falls back to standard() when the basic rules fail. save and
 * saved have to agree on key names and number format, so the round trip goes through JSON text.
 * display and desktopDisplay show the same shortcut as glyphs and as words.
 */
#include "BarShortcut.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(BarShortcut)

namespace {

// A bit outside the four accepted modifiers, used to show that foreign bits are dropped rather
// than refused.
constexpr quint32 capsLock = 0x400;
constexpr quint32 controlOption = BarShortcut::control | BarShortcut::option;
// The full set that make lets through; a mask of 0xFFFFFFFF is cut down to this.
constexpr quint32 allFour =
    BarShortcut::control | BarShortcut::option | BarShortcut::shift | BarShortcut::command;

// Fills the fields directly, without the checks in make, so expected values do not depend on the
// code being tested.
BarShortcut shortcut(quint32 keyCode, quint32 modifiers) {
    BarShortcut result;
    result.keyCode = keyCode;
    result.modifiers = modifiers;
    return result;
}

// In-memory settings that save writes to and saved reads from. A missing key gives an undefined
// value, and setValue replaces an existing entry, which the round trip needs to get rid of its
// garbage.
struct Defaults {
    QJsonObject values;
    QJsonValue value(const QString& key) const { return values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) { values.insert(key, value); }
};

} // namespace

class TestBarShortcut : public QObject {
    Q_OBJECT
private slots:
    void make_data() {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("kept");
        QTest::newRow("Ctrl+Alt+S") << 1u << controlOption << true << controlOption;
        // Key number 0 is a real key, A, so 0 cannot serve as a mark for no key.
        QTest::newRow("Super+A") << 0u << BarShortcut::command << true << BarShortcut::command;
        QTest::newRow("Alt alone is enough")
            << 1u << BarShortcut::option << true << BarShortcut::option;
        // Key numbers end at 127; this row and the next test that edge from both sides. Escape and
        // the modifier keys are cut out of the range further down.
        QTest::newRow("last key number")
            << 127u << BarShortcut::control << true << BarShortcut::control;
        QTest::newRow("beyond the key numbers") << 128u << BarShortcut::control << false << 0u;
        QTest::newRow("huge key number") << 0xFFFFFFFFu << BarShortcut::control << false << 0u;
        // 52 and 64 are the accepted neighbours of the refused stretch, while 53 and 63 test its
        // edges from inside.
        QTest::newRow("just below Escape")
            << 52u << BarShortcut::control << true << BarShortcut::control;
        QTest::newRow("Escape") << 53u << BarShortcut::control << false << 0u;
        QTest::newRow("Super key itself") << 55u << BarShortcut::control << false << 0u;
        QTest::newRow("right Shift key itself") << 60u << BarShortcut::control << false << 0u;
        QTest::newRow("last modifier key") << 63u << BarShortcut::control << false << 0u;
        QTest::newRow("just past the modifier keys")
            << 64u << BarShortcut::control << true << BarShortcut::control;
        // Shift is kept in the mask but does not qualify a shortcut by itself: control, option or
        // command has to be there too.
        QTest::newRow("shift alone") << 1u << BarShortcut::shift << false << 0u;
        QTest::newRow("no modifier") << 1u << 0u << false << 0u;
        // The modifier check has to look at the masked value: caps lock alone leaves 0 and is
        // refused, while next to Ctrl+Alt it just drops out.
        QTest::newRow("only caps lock") << 1u << capsLock << false << 0u;
        QTest::newRow("caps lock masked away")
            << 1u << (controlOption | capsLock) << true << controlOption;
        QTest::newRow("every bit set") << 1u << 0xFFFFFFFFu << true << allFour;
        QTest::newRow("Alt+Space is a valid combination")
            << 49u << BarShortcut::option << true << BarShortcut::option;
    }

    void make() {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(bool, valid);
        QFETCH(quint32, kept);
        const std::optional<BarShortcut> made = BarShortcut::make(keyCode, modifiers);
        QCOMPARE(made.has_value(), valid);
        // The kept mask has a meaning only for accepted rows; refused rows carry 0 there.
        if (made) {
            QCOMPARE(made->keyCode, keyCode);
            QCOMPARE(made->modifiers, kept);
        }
    }

    void recorded_data() {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<bool>("accepted");
        // Space with option alone is refused here although make accepts it. Adding control makes
        // it a different shortcut, which passes.
        QTest::newRow("Alt+Space") << 49u << BarShortcut::option << false;
        QTest::newRow("Ctrl+Alt+Space") << 49u << controlOption << true;
        QTest::newRow("Shift+Super+K")
            << 40u << (BarShortcut::shift | BarShortcut::command) << true;
        QTest::newRow("plain letter") << 1u << 0u << false;
        QTest::newRow("Shift+letter") << 1u << BarShortcut::shift << false;
        QTest::newRow("Ctrl with the Shift key alone") << 56u << BarShortcut::control << false;
        QTest::newRow("Ctrl+Escape") << 53u << BarShortcut::control << false;
    }

    void recorded() {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        // QTEST compares the value with the current row's column of that name, so the column needs
        // no QFETCH.
        QTEST(BarShortcut::recorded(keyCode, modifiers).has_value(), "accepted");
    }

    void refusalMessage() {
        // The apostrophe is the typographic one.
        QCOMPARE(BarShortcut::refusalMessage(),
                 QString::fromUtf8("Use a modifier shortcut other than Brisane\u2019s Alt+Space."));
    }

    // The key name is the text the keyboard layout gives for the key, if there is one. Keys with a
    // fixed name, such as Space or Return, ignore it; otherwise the text is shown in upper case,
    // and without text the label falls back to the key number.
    void display_data() {
        QTest::addColumn<BarShortcut>("shortcut");
        QTest::addColumn<std::optional<QString>>("keyName");
        QTest::addColumn<QString>("glyphs");
        QTest::addColumn<QString>("desktop");
        const std::optional<QString> none;
        const auto name = [](const char* text) { return std::optional(QString::fromUtf8(text)); };
        const quint32 ctrl = BarShortcut::control;

        // clang-format off
        QTest::newRow("standard") << BarShortcut::standard() << name("s") << "⌃⌥S" << "Ctrl+Alt+S";
        QTest::newRow("shift before command") << shortcut(40, BarShortcut::shift | BarShortcut::command)
            << name("k") << "⇧⌘K" << "Shift+Super+K";
        QTest::newRow("all four in fixed order") << shortcut(1, allFour) << name("s")
            << "⌃⌥⇧⌘S" << "Ctrl+Alt+Shift+Super+S";
        // The layout gives a bare blank for this key, which could not be seen in a label, so the
        // word replaces it.
        QTest::newRow("space ignores the layout") << shortcut(49, controlOption) << name(" ")
            << "⌃⌥Space" << "Ctrl+Alt+Space";
        QTest::newRow("no layout text") << BarShortcut::standard() << none
            << "⌃⌥Key 1" << "Ctrl+Alt+Key 1";
        QTest::newRow("layout text upper-cased") << shortcut(41, ctrl) << name("é")
            << "⌃É" << "Ctrl+É";
        QTest::newRow("punctuation") << shortcut(50, ctrl) << name("`") << "⌃`" << "Ctrl+`";
        QTest::newRow("return") << shortcut(36, ctrl) << name("\r") << "⌃↩" << "Ctrl+Return";
        QTest::newRow("tab") << shortcut(48, ctrl) << none << "⌃⇥" << "Ctrl+Tab";
        QTest::newRow("delete") << shortcut(51, ctrl) << none << "⌃⌫" << "Ctrl+Backspace";
        QTest::newRow("forward delete") << shortcut(117, ctrl) << none << "⌃⌦" << "Ctrl+Delete";
        QTest::newRow("left") << shortcut(123, ctrl) << none << "⌃←" << "Ctrl+Left";
        QTest::newRow("right") << shortcut(124, ctrl) << none << "⌃→" << "Ctrl+Right";
        QTest::newRow("down") << shortcut(125, ctrl) << none << "⌃↓" << "Ctrl+Down";
        QTest::newRow("up") << shortcut(126, ctrl) << none << "⌃↑" << "Ctrl+Up";
        // The two forms fall back differently: the glyph form has no name for function keys or
        // Page Down and shows the number, while the desktop form names them.
        QTest::newRow("F1 has no layout text") << shortcut(122, ctrl) << none
            << "⌃Key 122" << "Ctrl+F1";
        QTest::newRow("F12") << shortcut(111, controlOption) << none << "⌃⌥Key 111" << "Ctrl+Alt+F12";
        QTest::newRow("page down") << shortcut(121, ctrl) << none << "⌃Key 121" << "Ctrl+Page Down";
        QTest::newRow("keypad digit") << shortcut(83, ctrl) << name("1") << "⌃1" << "Ctrl+1";
        // clang-format on
    }

    void display() {
        QFETCH(BarShortcut, shortcut);
        QFETCH(std::optional<QString>, keyName);
        QTEST(shortcut.display(keyName), "glyphs");
        QTEST(shortcut.desktopDisplay(keyName), "desktop");
    }

    void saved_data() {
        QTest::addColumn<QJsonValue>("keyCode");
        QTest::addColumn<QJsonValue>("modifiers");
        QTest::addColumn<BarShortcut>("expected");
        const QJsonValue absent;
        // Takes 64 bits so that rows can hold numbers beyond the 32-bit range of the fields.
        const auto number = [](qint64 value) { return QJsonValue(value); };
        const quint32 ctrl = BarShortcut::control;

        // clang-format off
        QTest::newRow("empty defaults") << absent << absent << BarShortcut::standard();
        QTest::newRow("stored shortcut") << number(40) << number(0x300) << shortcut(40, 0x300);
        QTest::newRow("Escape") << number(53) << number(controlOption) << BarShortcut::standard();
        QTest::newRow("modifier key") << number(60) << number(controlOption) << BarShortcut::standard();
        QTest::newRow("shift only") << number(1) << number(BarShortcut::shift) << BarShortcut::standard();
        QTest::newRow("caps lock masked") << number(1) << number(controlOption | capsLock)
            << shortcut(1, controlOption);
        QTest::newRow("full 32-bit mask masked") << number(1) << number(0xFFFFFFFF) << shortcut(1, allFour);
        // 4'294'967'296 + 4096: cut to 32 bits this would be a valid control mask, so the range
        // has to be checked before narrowing. The next row does the same for key 40.
        QTest::newRow("mask beyond 32 bits") << number(40) << number(0x100000000 | ctrl)
            << BarShortcut::standard();
        QTest::newRow("key beyond 32 bits") << number(0x100000000 | 40) << number(ctrl)
            << BarShortcut::standard();
        QTest::newRow("negative key") << number(-1) << number(controlOption) << BarShortcut::standard();
        QTest::newRow("key 128") << number(128) << number(controlOption) << BarShortcut::standard();
        // A key that is absent or not a whole number reads as 0, the A key. With a valid mask the
        // result is therefore Ctrl+A and not the standard shortcut.
        QTest::newRow("key absent reads as 0") << absent << number(ctrl) << shortcut(0, ctrl);
        QTest::newRow("key as a string reads as 0") << QJsonValue("1") << number(ctrl) << shortcut(0, ctrl);
        QTest::newRow("key as a Boolean reads as 0") << QJsonValue(true) << number(ctrl) << shortcut(0, ctrl);
        QTest::newRow("fractional key reads as 0") << QJsonValue(1.5) << number(ctrl) << shortcut(0, ctrl);
        QTest::newRow("whole number as a double") << QJsonValue(40.0) << QJsonValue(4096.0) << shortcut(40, ctrl);
        // Unlike an unusable key, unusable modifiers lead to the standard shortcut, because a
        // combination without a modifier is not valid.
        QTest::newRow("modifiers as a string") << number(1) << QJsonValue("6144") << BarShortcut::standard();
        QTest::newRow("modifiers as a dictionary") << number(1) << QJsonValue(QJsonObject{{"m", 6144}})
            << BarShortcut::standard();
        // saved follows the rules of make, not the stricter ones of recorded, so a stored
        // Alt+Space is kept.
        QTest::newRow("Alt+Space is read as stored") << number(49) << number(BarShortcut::option)
            << shortcut(49, BarShortcut::option);
        // clang-format on
    }

    void saved() {
        QFETCH(QJsonValue, keyCode);
        QFETCH(QJsonValue, modifiers);
        QTEST(BarShortcut::saved(keyCode, modifiers), "expected");
    }

    void storedRoundTrip_data() {
        QTest::addColumn<BarShortcut>("shortcut");
        QTest::newRow("standard") << BarShortcut::standard();
        QTest::newRow("Shift+Super+K") << shortcut(40, BarShortcut::shift | BarShortcut::command);
        QTest::newRow("all four, F1") << shortcut(122, allFour);
        // 0 is also what a missing key reads as, so the round trip has to prove that it was really
        // written.
        QTest::newRow("Ctrl+A, key number 0") << shortcut(0, BarShortcut::control);
    }

    void storedRoundTrip() {
        QFETCH(BarShortcut, shortcut);
        Defaults defaults;
        // An unusable older entry has to be overwritten by save; left in place, it would read back
        // as key 0.
        defaults.values.insert(BarShortcut::keyCodeKey, "garbage");
        shortcut.save(defaults);
        // The literal names pin the stored format: renaming the keys would lose shortcuts in
        // existing settings. The default of -1 tells a missing or non-integer entry from key
        // number 0.
        QCOMPARE(defaults.values.value("hotKeyCode").toInteger(-1), qint64(shortcut.keyCode));
        QCOMPARE(defaults.values.value("hotKeyModifiers").toInteger(-1),
                 qint64(shortcut.modifiers));

        // Through the settings file's text, as after a restart.
        const QByteArray text = QJsonDocument(defaults.values).toJson();
        Defaults restarted{QJsonDocument::fromJson(text).object()};
        QCOMPARE(BarShortcut::saved(restarted), shortcut);
    }
};

QTEST_GUILESS_MAIN(TestBarShortcut)
#include "tst_barshortcut.moc"
