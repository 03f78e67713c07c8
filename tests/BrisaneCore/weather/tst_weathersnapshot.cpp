/*
 * Checks how weather samples become a snapshot and what that snapshot answers about them. Each
 * test with a matching _data function runs once per row of its table, and the tables describe
 * hours and days by their offset from a shared base time, so results are compared as lists of
 * offsets. The validation rows go through WeatherSnapshot::make, which filters its input and may
 * refuse it altogether. The nextHours and rain tests query a ready snapshot instead, and the range
 * tests place one day's temperatures on the axis spanned by a list of days.
 */
#include "BrisaneCore/weather/WeatherSamples.h"
#include "WeatherSnapshot.h"

#include <QtTest>

// Test tables store their cells as meta types, so addColumn and QFETCH need these declarations for
// the weather types.
Q_DECLARE_METATYPE(QList<WeatherHour>)
Q_DECLARE_METATYPE(QList<WeatherDay>)
Q_DECLARE_METATYPE(WeatherDay)

class TestWeatherSnapshot : public QObject {
    Q_OBJECT
private slots:
    // The constructor keeps the chance of rain within 0 to 100: 140 and 101 come down to 100, -5
    // goes up to 0, and values inside the range pass unchanged.
    void hourClampsRain_data() {
        QTest::addColumn<int>("rain");
        QTest::addColumn<int>("stored");
        QTest::newRow("140") << 140 << 100;
        QTest::newRow("101") << 101 << 100;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("35") << 35 << 35;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-5") << -5 << 0;
        // The lower limit has to end at 0 as well. Negating it would overflow, while a plain
        // comparison does not.
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << 0;
    }
    void hourClampsRain() {
        QFETCH(int, rain);
        QFETCH(int, stored);
        QCOMPARE(WeatherHour(base, 10, cloudy, rain).rain, stored);
    }

    void validation_data() {
        QTest::addColumn<QList<WeatherHour>>("hours");
        QTest::addColumn<QList<WeatherDay>>("days");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("apparent");
        QTest::addColumn<QDateTime>("fetchedAt");
        QTest::addColumn<bool>("valid");
        // Offsets that should survive filtering, in their original order. Rows with valid set to
        // false leave both lists empty, and the test returns before comparing them.
        QTest::addColumn<QList<int>>("keptHours");
        QTest::addColumn<QList<int>>("keptDays");

        // The accepted baseline. Most rows below replace one argument of it, so a failing row
        // points at the rule it is named after.
        const QList<WeatherHour> twoHours{hour(0), hour(1)};
        const QList<WeatherDay> oneDay{day(0, 2, 8)};
        // Thirty hours are far more than the five that nextHours returns, so a limit wrongly
        // applied while building the snapshot would show here.
        QList<WeatherHour> manyHours;
        QList<int> manyOffsets;
        for (int offset = 0; offset < 30; ++offset) {
            manyHours.append(hour(offset));
            manyOffsets.append(offset);
        }
        QList<WeatherDay> sevenDays;
        for (int offset = 0; offset < 7; ++offset)
            sevenDays.append(day(offset, 1, 9));

        QTest::newRow("plain") << twoHours << oneDay << 6.3 << 2.9 << base << true
                               << QList<int>{0, 1} << QList<int>{0};
        QTest::newRow("seven days keep the first five")
            << twoHours << sevenDays << 6.3 << 2.9 << base << true << QList<int>{0, 1}
            << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("hours are not capped")
            << manyHours << oneDay << 6.3 << 2.9 << base << true << manyOffsets << QList<int>{0};
        // A single bad day is removed without spoiling the snapshot: 12 to 10 goes, 3 to 4 stays,
        // and the result is still valid.
        QTest::newRow("low above high dropped")
            << twoHours << QList<WeatherDay>{day(0, 12, 10), day(1, 3, 4)} << 6.3 << 2.9 << base
            << true << QList<int>{0, 1} << QList<int>{1};
        // Equality is not an inversion, so the day filter must compare strictly: a day from 5 to 5
        // is kept.
        QTest::newRow("low equal to high kept")
            << twoHours << QList<WeatherDay>{day(0, 5, 5)} << 6.3 << 2.9 << base << true
            << QList<int>{0, 1} << QList<int>{0};
        // Filtering has to come before the limit of five. Days 0 (inverted), 2 (NaN) and 4
        // (infinite) go, leaving 1, 3, 5, 6, 7 and 8, of which the first five stay. Cutting to
        // five first would leave just 1 and 3.
        QTest::newRow("dropped days do not count towards five")
            << twoHours
            << QList<WeatherDay>{day(0, 12, 10), day(1, 1, 2),       day(2, notANumber, 2),
                                 day(3, 1, 2),   day(4, 1, endless), day(5, 1, 2),
                                 day(6, 1, 2),   day(7, 1, 2),       day(8, 1, 2)}
            << 6.3 << 2.9 << base << true << QList<int>{0, 1} << QList<int>{1, 3, 5, 6, 7};
        QTest::newRow("NaN hour dropped")
            << QList<WeatherHour>{hour(0), hour(1, notANumber), hour(2)} << oneDay << 6.3 << 2.9
            << base << true << QList<int>{0, 2} << QList<int>{0};
        QTest::newRow("infinite hour dropped")
            << QList<WeatherHour>{hour(0, -endless), hour(1)} << oneDay << 6.3 << 2.9 << base
            << true << QList<int>{1} << QList<int>{0};
        QTest::newRow("hour without a time dropped")
            << QList<WeatherHour>{WeatherHour(QDateTime(), 10, cloudy, 0), hour(1)} << oneDay << 6.3
            << 2.9 << base << true << QList<int>{1} << QList<int>{0};
        // Emptiness is judged after filtering: both hours are dropped, nothing is left, and make
        // returns no snapshot although the input list was not empty.
        QTest::newRow("only NaN hours")
            << QList<WeatherHour>{hour(0, notANumber), hour(1, notANumber)} << oneDay << 6.3 << 2.9
            << base << false << QList<int>{} << QList<int>{};
        QTest::newRow("no hours") << QList<WeatherHour>{} << oneDay << 6.3 << 2.9 << base << false
                                  << QList<int>{} << QList<int>{};
        QTest::newRow("no days") << twoHours << QList<WeatherDay>{} << 6.3 << 2.9 << base << false
                                 << QList<int>{} << QList<int>{};
        // The same rule for days: the one day is inverted, so none remains and the snapshot is
        // refused.
        QTest::newRow("only inverted days") << twoHours << QList<WeatherDay>{day(0, 12, 10)} << 6.3
                                            << 2.9 << base << false << QList<int>{} << QList<int>{};
        // Current temperatures are treated more strictly than listed ones. A non-finite value here
        // refuses the whole snapshot, since there is no other entry to fall back on.
        QTest::newRow("infinite apparent") << twoHours << oneDay << 6.3 << endless << base << false
                                           << QList<int>{} << QList<int>{};
        QTest::newRow("NaN temperature") << twoHours << oneDay << notANumber << 2.9 << base << false
                                         << QList<int>{} << QList<int>{};
        QTest::newRow("no fetch time") << twoHours << oneDay << 6.3 << 2.9 << QDateTime() << false
                                       << QList<int>{} << QList<int>{};
    }
    void validation() {
        QFETCH(QList<WeatherHour>, hours);
        QFETCH(QList<WeatherDay>, days);
        QFETCH(double, temperature);
        QFETCH(double, apparent);
        QFETCH(QDateTime, fetchedAt);
        QFETCH(bool, valid);
        QFETCH(QList<int>, keptHours);
        QFETCH(QList<int>, keptDays);
        const std::optional<WeatherSnapshot> made = WeatherSnapshot::make(
            QStringLiteral("Utrecht"), fetchedAt, temperature, apparent, rainy, hours, days);
        // Compared before anything is read through made, so an unexpected refusal fails here and
        // an expected one leaves at the return below.
        QCOMPARE(made.has_value(), valid);
        if (!made)
            return;
        QCOMPARE(hourOffsets(made->hours), keptHours);
        QCOMPARE(dayOffsets(made->days), keptDays);
        QCOMPARE(made->locality, QStringLiteral("Utrecht"));
        QCOMPARE(made->fetchedAt, fetchedAt);
        QCOMPARE(made->temperature, temperature);
        QCOMPARE(made->apparent, apparent);
        QCOMPARE(made->condition, rainy);
    }

    void nextHours_data() {
        QTest::addColumn<QList<WeatherHour>>("hours");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<int>>("expected");
        QList<WeatherHour> twelve;
        for (int offset = 0; offset < 12; ++offset)
            twelve.append(hour(offset));
        // Twelve hours run from offset 0 to 11, so starting at 7 leaves exactly 7 to 11. Starting
        // at 6 leaves six, and 11 is cut off.
        QTest::newRow("exactly five match")
            << twelve << base.addSecs(7 * 3600) << QList<int>{7, 8, 9, 10, 11};
        QTest::newRow("six match, first five")
            << twelve << base.addSecs(6 * 3600) << QList<int>{6, 7, 8, 9, 10};
        QTest::newRow("an hour exactly at now is included")
            << twelve << base << QList<int>{0, 1, 2, 3, 4};
        // One second past the base is enough to exclude hour 0, because an hour counts by its
        // start time and not by the span it covers.
        QTest::newRow("an hour just before now is left out")
            << twelve << base.addSecs(1) << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("all hours past") << twelve << base.addSecs(12 * 3600) << QList<int>{};
        // Hour -1 lies before now and is dropped, while 3 stays ahead of 1: the result is filtered
        // but not sorted.
        QTest::newRow("order as received, not by time")
            << QList<WeatherHour>{hour(3), hour(-1), hour(1)} << base << QList<int>{3, 1};
    }
    void nextHours() {
        QFETCH(QList<WeatherHour>, hours);
        QFETCH(QDateTime, now);
        QFETCH(QList<int>, expected);
        QCOMPARE(hourOffsets(snapshot(hours).nextHours(now)), expected);
    }

    void rainStart_data() {
        QTest::addColumn<QList<WeatherHour>>("hours");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("rainAt");   // offset in hours, -1 for none
        QTest::addColumn<int>("nextRain"); // offset in hours, -1 for none
        // Hours 1 and 3 are the rainy ones. The chance of 1 on hour 3 is the smallest that still
        // counts as rain.
        const QList<WeatherHour> twoShowers{hour(0), hour(1, 10, 20), hour(2), hour(3, 10, 1)};
        // rain(now) looks from now onwards and finds hour 3, whereas nextRain() takes no time and
        // returns the first rainy hour in the list, here hour 1.
        QTest::newRow("earlier rainy hour before now is skipped")
            << twoShowers << base.addSecs(2 * 3600) << 3 << 1;
        QTest::newRow("rainy hour exactly at now") << twoShowers << base.addSecs(3600) << 1 << 1;
        QTest::newRow("rain only in the past") << twoShowers << base.addSecs(4 * 3600) << -1 << 1;
        QTest::newRow("dry") << QList<WeatherHour>{hour(0), hour(1)} << base << -1 << -1;
        // The -20 is raised to 0 on construction, so hour 0 is dry and both queries move on to
        // hour 1.
        QTest::newRow("clamped negative chance is dry")
            << QList<WeatherHour>{hour(0, 10, -20), hour(1, 10, 60)} << base << 1 << 1;
    }
    void rainStart() {
        QFETCH(QList<WeatherHour>, hours);
        QFETCH(QDateTime, now);
        QFETCH(int, rainAt);
        QFETCH(int, nextRain);
        const WeatherSnapshot s = snapshot(hours);
        const std::optional<WeatherHour> at = s.rain(now);
        // The single hour is wrapped in a list to reuse hourOffsets, and a missing result becomes
        // the -1 used in the table.
        QCOMPARE(at ? hourOffsets({*at}).first() : -1, rainAt);
        const std::optional<WeatherHour> next = s.nextRain();
        QCOMPARE(next ? hourOffsets({*next}).first() : -1, nextRain);
    }

    // A cached hour is not clamped, and a chance above 0 still means rain.
    void rainFromCacheIsNotClamped() {
        WeatherSnapshot s = snapshot({hour(0), hour(1)});
        // Writing the field directly bypasses the clamping done by the constructor, which is how a
        // value above 100 can get into a snapshot.
        s.hours[1].rain = 140;
        QCOMPARE(s.nextRain()->rain, 140);
    }

    void range_data() {
        QTest::addColumn<QList<WeatherDay>>("days");
        QTest::addColumn<WeatherDay>("day");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("width");
        const WeatherDay mild = day(0, 10, 20);
        const WeatherDay wide = day(1, 0, 30);
        // The axis runs from 0 to 30, the lowest low and highest high of the list. A day from 10
        // to 20 starts at 10/30 and is 10/30 wide.
        QTest::newRow("a third in") << QList<WeatherDay>{mild, wide} << mild << 1.0 / 3 << 1.0 / 3;
        QTest::newRow("widest day spans the axis")
            << QList<WeatherDay>{mild, wide} << wide << 0.0 << 1.0;
        // An axis of zero length would mean dividing by zero, so the day gets the full width
        // instead. An empty list gives the same result.
        QTest::newRow("all days share one temperature")
            << QList<WeatherDay>{day(0, 5, 5), day(1, 5, 5)} << day(0, 5, 5) << 0.0 << 1.0;
        QTest::newRow("empty list") << QList<WeatherDay>{} << mild << 0.0 << 1.0;
        // On an axis from 10 to 20 the start of -1 is raised to 0. The width comes from the day's
        // full span, 15/10, and is then cut to 1; measuring only the visible part would give 0.5.
        QTest::newRow("day below the axis starts at 0, width stops at 1")
            << QList<WeatherDay>{mild} << day(2, 0, 15) << 0.0 << 1.0;
        // The day spans 15/30 but starts at 25/30, so its width is cut to the 5/30 left before the
        // axis ends.
        QTest::newRow("width stops at the axis end")
            << QList<WeatherDay>{wide} << day(2, 25, 40) << 25.0 / 30 << 5.0 / 30;
        QTest::newRow("day above the axis has no width")
            << QList<WeatherDay>{wide} << day(2, 35, 40) << 1.0 << 0.0;
        QTest::newRow("inverted day has no width")
            << QList<WeatherDay>{wide} << day(2, 20, 10) << 2.0 / 3 << 0.0;
        // A day with one unusable bound is left out of the axis entirely. Counting its high of 50
        // would stretch the axis and move mild to 10/50.
        QTest::newRow("day with NaN does not stretch the axis")
            << QList<WeatherDay>{mild, wide, day(2, notANumber, 50)} << mild << 1.0 / 3 << 1.0 / 3;
        QTest::newRow("infinite day does not stretch the axis")
            << QList<WeatherDay>{mild, wide, day(2, -endless, endless)} << mild << 1.0 / 3
            << 1.0 / 3;
        QTest::newRow("a NaN day itself gets the whole axis")
            << QList<WeatherDay>{mild, wide} << day(2, notANumber, 20) << 0.0 << 1.0;
        QTest::newRow("negative temperatures")
            << QList<WeatherDay>{day(0, -20, -10), day(1, -30, 0)} << day(0, -20, -10) << 1.0 / 3
            << 1.0 / 3;
    }
    void range() {
        QFETCH(QList<WeatherDay>, days);
        QFETCH(WeatherDay, day);
        QFETCH(double, start);
        QFETCH(double, width);
        const WeatherDay::Range r = day.range(days);
        // Tested first so that NaN or infinity is reported as such and not as a small numeric
        // difference.
        QVERIFY2(std::isfinite(r.start) && std::isfinite(r.width), "finite fractions");
        // An absolute tolerance is used because several expected values are 0, where a relative
        // comparison would accept practically no rounding error.
        QVERIFY2(qAbs(r.start - start) < 1e-12, qPrintable(QString::number(r.start)));
        QVERIFY2(qAbs(r.width - width) < 1e-12, qPrintable(QString::number(r.width)));
    }
};

QTEST_GUILESS_MAIN(TestWeatherSnapshot)
#include "tst_weathersnapshot.moc"
