/*
 * Pins down the numbers of the turntable row: deckWidth takes the column's minimum, and its result
 * goes on to rowHeight and columnWidth. The deck gets the smallest of 58 % of the width, 200, and
 * what the spacing and the column's minimum leave, but not less than 0. Unusable input such as NaN
 * or infinity falls back to fixed values.
 */
#include "TurntableLayout.h"

#include <QtTest>

#include <limits>

using namespace TurntableLayout;

namespace {
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

class TestTurntableLayout : public QObject {
    Q_OBJECT
private slots:
    void minimumOfTheColumn_data() {
        QTest::addColumn<bool>("hasColumn");
        QTest::addColumn<double>("ideal");
        QTest::addColumn<double>("minimum");
        QTest::newRow("ideal width") << true << 150.0 << 150.0;
        QTest::newRow("at least 90") << true << 40.0 << 90.0;
        // Infinity would pass a plain lower bound of 90, so it has to be caught separately.
        QTest::newRow("infinite") << true << infinity << 90.0;
        QTest::newRow("not a number") << true << notANumber << 90.0;
        QTest::newRow("no column") << false << 150.0 << 0.0;
    }
    void minimumOfTheColumn() {
        QFETCH(bool, hasColumn);
        QFETCH(double, ideal);
        QFETCH(double, minimum);
        QCOMPARE(columnMinimum(hasColumn, ideal), minimum);
    }

    void widthOfTheRow_data() {
        QTest::addColumn<std::optional<double>>("proposed");
        QTest::addColumn<double>("width");
        QTest::newRow("proposed") << std::optional<double>(300) << 300.0;
        QTest::newRow("none") << std::optional<double>() << 240.0;
        QTest::newRow("zero") << std::optional<double>(0) << 240.0;
        QTest::newRow("negative") << std::optional<double>(-10) << 240.0;
        QTest::newRow("infinite") << std::optional<double>(infinity) << 240.0;
        QTest::newRow("not a number") << std::optional<double>(notANumber) << 240.0;
    }
    void widthOfTheRow() {
        QFETCH(std::optional<double>, proposed);
        QFETCH(double, width);
        QCOMPARE(rowWidth(proposed), width);
    }

    // A column whose ideal width is 150, spacing 8.
    void deck_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("deck");
        QTest::addColumn<double>("deckHeight");
        QTest::addColumn<double>("column");
        // 300 - 8 - 150 = 142, which is less than 58 % of 300, or 174.
        QTest::newRow("300: the column's minimum wins")
            << 300.0 << 150.0 << 142.0 << 114.69 << 150.0;
        QTest::newRow("180: the deck shrinks below 120")
            << 180.0 << 150.0 << 22.0 << 17.77 << 150.0;
        // 58 % of 600 would be 348, so the cap applies and the column gets 600 - 8 - 200 = 392.
        QTest::newRow("wide: at most 200") << 600.0 << 150.0 << 200.0 << 161.54 << 392.0;
        QTest::newRow("58 % of the width") << 300.0 << 90.0 << 174.0 << 140.54 << 118.0;
        // 100 - 8 - 150 is -58, held at 0. The spacing is still taken off, so the column gets 92,
        // below its minimum of 150.
        QTest::newRow("too narrow for anything") << 100.0 << 150.0 << 0.0 << 0.0 << 92.0;
    }
    void deck() {
        QFETCH(double, width);
        QFETCH(double, minimum);
        QFETCH(double, deck);
        QFETCH(double, deckHeight);
        QFETCH(double, column);
        const double shown = deckWidth(width, 8, minimum);
        QCOMPARE(shown, deck);
        // The table rounds heights to two decimals (142 × 105 / 130 = 114.692), hence a tolerance
        // of half a hundredth.
        QVERIFY2(qAbs(rowHeight(shown, 0) - deckHeight) < 0.005,
                 qPrintable(QString::number(rowHeight(shown, 0))));
        QCOMPARE(columnWidth(width, 8, shown), column);
    }

    void heightOfTheRow() {
        // A deck 130 wide is 105 high. The row takes the taller of deck and column, so 60 changes
        // nothing and 120 wins.
        QCOMPARE(rowHeight(130, 60), 105.0);
        QCOMPARE(rowHeight(130, 120), 120.0);
    }
};

QTEST_GUILESS_MAIN(TestTurntableLayout)
#include "tst_turntablelayout.moc"
