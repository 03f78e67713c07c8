/*
 * Pins down the text produced for byte counts, byte rates and fractions, including digit grouping
 * and the word shown for unusable numbers. Each data function fills a table, and the test of the
 * same name runs once per row with an explicit locale. The last test leaves the locale out and
 * temporarily changes the process-wide default instead.
 */
#include "StatMath.h"

#include <QtTest>

#include <limits>

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();
// Fixed locales keep the expected separators independent of the settings of the machine running
// the tests.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
} // namespace

class TestStatFormat : public QObject {
    Q_OBJECT
private slots:
    void bytes_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("rate");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << false << english << "0 B";
        QTest::newRow("zero rate") << 0.0 << true << english << "0 B/s";
        // Negative zero does not compare below zero, so it counts as valid, and it must print
        // without a minus sign.
        QTest::newRow("negative zero") << -0.0 << false << english << "0 B";
        QTest::newRow("999") << 999.0 << false << english << "999 B";
        QTest::newRow("999.4 rounds down") << 999.4 << false << english << "999 B";
        // The unit is chosen from the value before rounding: 999.6 is under 1000, so it stays in
        // bytes although it then rounds to 1,000.
        QTest::newRow("999.6 keeps bytes") << 999.6 << false << english << "1,000 B";
        QTest::newRow("1000") << 1000.0 << false << english << "1.0 KB";
        QTest::newRow("1536000 rate") << 1'536'000.0 << true << english << "1.5 MB/s";
        // 999960 / 1000 is 999.96, which one decimal turns into 1,000.0; the unit does not move up
        // to MB.
        QTest::newRow("999960 keeps kilobytes") << 999'960.0 << false << english << "1,000.0 KB";
        QTest::newRow("gigabytes") << 42'100'000'000.0 << false << english << "42.1 GB";
        QTest::newRow("2.5e12") << 2.5e12 << false << english << "2.5 TB";
        // Terabytes are the largest unit, so larger values gain digits instead: 3.2e15 / 1e12
        // gives 3,200.0.
        QTest::newRow("3.2e15 stays in terabytes") << 3.2e15 << false << english << "3,200.0 TB";
        QTest::newRow("1e18 stays in terabytes") << 1e18 << true << english << "1,000,000.0 TB/s";
        QTest::newRow("-1") << -1.0 << false << english << "Unavailable";
        // A value below zero is refused even when it would round to 0, and the rate suffix is
        // dropped with the number.
        QTest::newRow("tiny negative") << -1e-9 << true << english << "Unavailable";
        QTest::newRow("nan rate") << notANumber << true << english << "Unavailable";
        QTest::newRow("infinite") << endless << false << english << "Unavailable";
        QTest::newRow("German rate") << 1'536'000.0 << true << german << "1,5 MB/s";
        QTest::newRow("German grouping") << 999.6 << false << german << "1.000 B";
        QTest::newRow("German 3.2e15") << 3.2e15 << false << german << "3.200,0 TB";
        QTest::newRow("German unavailable") << -1.0 << false << german << "Unavailable";
    }
    void bytes() {
        QFETCH(double, value);
        QFETCH(bool, rate);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(StatFormat::bytes(value, rate, locale), expected);
    }

    void percent_data() {
        QTest::addColumn<std::optional<double>>("fraction");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.4249") << std::optional(0.4249) << english << "42%";
        QTest::newRow("one") << std::optional(1.0) << english << "100%";
        QTest::newRow("zero") << std::optional(0.0) << english << "0%";
        QTest::newRow("negative zero") << std::optional(-0.0) << english << "0%";
        QTest::newRow("almost all") << std::optional(0.996) << english << "100%";
        QTest::newRow("absent") << std::optional<double>() << english << "Unavailable";
        // The range applies to the fraction itself; if it were rounded first, 100.00001 percent
        // would pass as 100%.
        QTest::newRow("just above one") << std::optional(1.0000001) << english << "Unavailable";
        QTest::newRow("below zero") << std::optional(-0.01) << english << "Unavailable";
        QTest::newRow("nan") << std::optional(notANumber) << english << "Unavailable";
        QTest::newRow("infinite") << std::optional(endless) << english << "Unavailable";
        QTest::newRow("German") << std::optional(0.4249) << german
                                << german.toString(42) + german.percent();
        QTest::newRow("German unavailable") << std::optional<double>() << german << "Unavailable";
    }
    void percent() {
        QFETCH(std::optional<double>, fraction);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(StatFormat::percent(fraction, locale), expected);
    }

    // Without a locale argument the user's current locale applies.
    void currentLocaleByDefault() {
        // A default-constructed QLocale copies the current default. It is put back before the
        // comparisons because a failing QCOMPARE returns at once and would leave German set for
        // later tests.
        const QLocale saved;
        QLocale::setDefault(german);
        const QString rate = StatFormat::bytes(1'536'000, true);
        const QString bytes = StatFormat::bytes(999'960, false);
        QLocale::setDefault(saved);
        QCOMPARE(rate, "1,5 MB/s");
        QCOMPARE(bytes, "1.000,0 KB");
    }
};

QTEST_GUILESS_MAIN(TestStatFormat)
#include "tst_statformat.moc"
