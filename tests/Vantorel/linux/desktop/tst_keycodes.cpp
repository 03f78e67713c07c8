/*
 * Checks the KeyCodes tables that translate between key numbers 0-127 and Linux evdev codes. One
 * test walks both directions in full to show that they are inverses, another pins down which key
 * numbers have no key, and the rest compare single keys with known pairs. They back each other up:
 * the walk proves the mapping consistent, and the fixed pairs prove that it names the right keys.
 * No state is shared between the tests.
 */
#include "KeyCodes.h"

#include <QSet>
#include <QtTest>

class TestKeyCodes : public QObject {
    Q_OBJECT
private slots:
    // Every key number has at most one key and every key at most one key number, and the X11
    // keycode of every mapped key fits X11's 8-255 range.
    void bijection() {
        // Filled by the first loop and used by the second, so the order of the two loops matters.
        QSet<int> evdevCodes;
        for (int number = 0; number < 128; ++number) {
            const std::optional<int> evdev = KeyCodes::evdevCode(number);
            if (!evdev)
                continue;
            QVERIFY2(!evdevCodes.contains(*evdev), qPrintable(QString::number(number)));
            evdevCodes.insert(*evdev);
            QCOMPARE(KeyCodes::keyNumber(*evdev), number);
            QCOMPARE_GE(*evdev + KeyCodes::x11Offset, 8);
            QCOMPARE_LE(*evdev + KeyCodes::x11Offset, 255);
        }
        // Starts below zero and runs well past the highest code the first loop accepts, 255 less
        // the offset. A code known only to the reverse lookup is caught because the set doesn't
        // contain it.
        for (int evdev = -1; evdev < 768; ++evdev) {
            const std::optional<int> number = KeyCodes::keyNumber(evdev);
            if (!number)
                continue;
            QVERIFY(evdevCodes.contains(evdev));
            QCOMPARE(KeyCodes::evdevCode(*number), evdev);
        }
    }

    // The key numbers without a key on a US-ANSI keyboard: ISO section, the unused numbers, Fn
    // and the JIS keys. Everything else has a key.
    void domain() {
        const QSet<int> withoutKey{10, 52, 63, 66, 68, 70, 77, 93, 94, 95, 102, 104, 108, 112, 127};
        for (int number = 0; number < 128; ++number)
            QVERIFY2(KeyCodes::evdevCode(number).has_value() != withoutKey.contains(number),
                     qPrintable(QString::number(number)));
        // The numbers just outside the range on either side must give no result.
        QCOMPARE(KeyCodes::evdevCode(-1), std::nullopt);
        QCOMPARE(KeyCodes::evdevCode(128), std::nullopt);
    }

    // Fixed pairs are needed because bijection() can't see a swap: with the codes of A and S
    // exchanged, both directions would still agree.
    void positions_data() {
        QTest::addColumn<int>("keyNumber");
        QTest::addColumn<int>("evdev");
        QTest::newRow("A") << 0 << 30;
        QTest::newRow("S") << 1 << 31;
        QTest::newRow("D") << 2 << 32;
        QTest::newRow("Z") << 6 << 44;
        QTest::newRow("Q") << 12 << 16;
        QTest::newRow("Y and T swapped in numbering") << 16 << 21;
        QTest::newRow("1") << 18 << 2;
        QTest::newRow("6 before 5 in numbering") << 22 << 7;
        QTest::newRow("0") << 29 << 11;
        QTest::newRow("K") << 40 << 37;
        QTest::newRow("grave") << 50 << 41;
        QTest::newRow("Return") << 36 << 28;
        QTest::newRow("Tab") << 48 << 15;
        QTest::newRow("Space") << 49 << 57;
        QTest::newRow("Backspace") << 51 << 14;
        QTest::newRow("Escape") << 53 << 1;
        QTest::newRow("left Super") << 55 << 125;
        QTest::newRow("left Alt") << 58 << 56;
        QTest::newRow("left Ctrl") << 59 << 29;
        QTest::newRow("F1") << 122 << 59;
        QTest::newRow("F2") << 120 << 60;
        QTest::newRow("F5") << 96 << 63;
        QTest::newRow("F10") << 109 << 68;
        QTest::newRow("F11") << 103 << 87;
        QTest::newRow("F12") << 111 << 88;
        QTest::newRow("Print in the F13 position") << 105 << 99;
        QTest::newRow("Insert in the Help position") << 114 << 110;
        QTest::newRow("forward Delete") << 117 << 111;
        QTest::newRow("Home") << 115 << 102;
        QTest::newRow("Page Down") << 121 << 109;
        QTest::newRow("Left") << 123 << 105;
        QTest::newRow("Up") << 126 << 103;
        QTest::newRow("keypad 0") << 82 << 82;
        QTest::newRow("keypad 8 after F20 in numbering") << 91 << 72;
        QTest::newRow("keypad Enter") << 76 << 96;
        QTest::newRow("keypad divide") << 75 << 98;
        QTest::newRow("Num Lock in the Clear position") << 71 << 69;
    }

    void positions() {
        QFETCH(int, keyNumber);
        QFETCH(int, evdev);
        QCOMPARE(KeyCodes::evdevCode(keyNumber), evdev);
        QCOMPARE(KeyCodes::keyNumber(evdev), keyNumber);
    }

    // Codes that must stay unmapped in the reverse direction. Key number 105 already belongs to
    // evdev code 99, so giving it to 183 as well would break the one-to-one rule.
    void keysWithoutNumber() {
        QCOMPARE(KeyCodes::keyNumber(0), std::nullopt);   // KEY_RESERVED
        QCOMPARE(KeyCodes::keyNumber(86), std::nullopt);  // the ISO key next to left Shift
        QCOMPARE(KeyCodes::keyNumber(183), std::nullopt); // F13: its number is Print's
    }
};

// The tests only look up numbers, so no GUI application is created and no display is needed.
QTEST_GUILESS_MAIN(TestKeyCodes)
#include "tst_keycodes.moc"
