/*
 * Checks how NetworkPeak holds up to 60 download and upload rates and answers with the highest of
 * the past minute, or with its floor when that is higher. Each test passes its own times in
 * seconds, so nothing waits for a clock. An entry can go by age, by being overwritten once 60 are
 * held, or by a reset, and the values are picked to tell these ways apart. A missing or unusable
 * reading empties the whole store.
 */
#include "NetworkPeak.h"

#include <QtTest>

#include <limits>

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();
} // namespace

class TestNetworkPeak : public QObject {
    Q_OBJECT
private slots:
    // A floor counts when it is positive and finite, however small: 0.5 stays 0.5, while 0, -5,
    // NaN and infinity give the default of 1'000'000.
    void floor_data() {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("expected");
        QTest::newRow("positive") << 10'000'000.0 << 10'000'000.0;
        QTest::newRow("tiny") << 0.5 << 0.5;
        QTest::newRow("zero") << 0.0 << 1'000'000.0;
        QTest::newRow("negative") << -5.0 << 1'000'000.0;
        QTest::newRow("not a number") << notANumber << 1'000'000.0;
        QTest::newRow("infinite") << endless << 1'000'000.0;
    }
    void floor() {
        QFETCH(double, given);
        QFETCH(double, expected);
        const NetworkPeak peak(given);
        QCOMPARE(peak.floor(), expected);
        QCOMPARE(peak.count(), 0);
        QCOMPARE(peak.scale(0), expected);
    }

    void minuteOfHighReadings() {
        NetworkPeak peak(1'000'000);
        for (int second = 0; second < 60; ++second)
            peak.append(ByteRate{2'000'000, 10}, second);
        // The 61st reading takes the slot of second 0, so the count stays at 60 and the high
        // readings of seconds 1 to 59 remain.
        peak.append(ByteRate{100, 100}, 60);
        QCOMPARE(peak.count(), 60);
        QCOMPARE(peak.scale(60), 2'000'000.0);
        // The last high reading was at 59 s: it counts while it is younger than a minute.
        QCOMPARE(peak.scale(118.999), 2'000'000.0);
        // The reading from 59 s is now exactly 60 s old and drops out; the one from 60 s is still
        // inside, but its 100 lies below the floor.
        QCOMPARE(peak.scale(119), 1'000'000.0);
    }

    void absentRateClearsAtOnce() {
        NetworkPeak peak(1'000'000);
        peak.append(ByteRate{5'000'000, 0}, 10);
        QCOMPARE(peak.scale(10), 5'000'000.0);
        // The 5'000'000 is one second old here, so age cannot explain its loss: the missing rate
        // clears it.
        peak.append(std::nullopt, 11);
        QCOMPARE(peak.count(), 0);
        QCOMPARE(peak.scale(11), 1'000'000.0);
    }

    void unusableReadingResets_data() {
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("time");
        QTest::newRow("negative down") << -1.0 << 0.0 << 11.0;
        QTest::newRow("negative up") << 0.0 << -0.5 << 11.0;
        QTest::newRow("down not a number") << notANumber << 0.0 << 11.0;
        QTest::newRow("up infinite") << 0.0 << endless << 11.0;
        QTest::newRow("time not a number") << 1.0 << 1.0 << notANumber;
        QTest::newRow("time infinite") << 1.0 << 1.0 << endless;
    }
    void unusableReadingResets() {
        QFETCH(double, down);
        QFETCH(double, up);
        QFETCH(double, time);
        NetworkPeak peak(1'000);
        peak.append(ByteRate{50'000, 0}, 10);
        // One bad number out of three is enough to discard the good reading from 10 s along with
        // this one.
        peak.append(ByteRate{down, up}, time);
        QCOMPARE(peak.count(), 0);
        QCOMPARE(peak.scale(11), 1'000.0);
        // Writing starts again at the first slot: a full lap leaves no stale entry behind.
        for (int i = 0; i < 60; ++i)
            peak.append(ByteRate{10, 10}, 12 + i * 0.01);
        QCOMPARE(peak.count(), 60);
        // The 50'000 from 10 s would be 3 s old and above the 1'000 floor, so a leftover slot
        // would show here.
        QCOMPARE(peak.scale(13), 1'000.0);
    }

    void scaleTakesEitherDirection_data() {
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("expected");
        QTest::newRow("download busiest") << 3'000'000.0 << 20.0 << 3'000'000.0;
        QTest::newRow("upload busiest") << 20.0 << 4'000'000.0 << 4'000'000.0;
        QTest::newRow("both below floor") << 20.0 << 30.0 << 1'000'000.0;
        QTest::newRow("zero") << 0.0 << 0.0 << 1'000'000.0;
    }
    void scaleTakesEitherDirection() {
        QFETCH(double, down);
        QFETCH(double, up);
        QFETCH(double, expected);
        NetworkPeak peak(1'000'000);
        peak.append(ByteRate{down, up}, 5);
        QCOMPARE(peak.count(), 1);
        QCOMPARE(peak.scale(5), expected);
    }

    // The window takes ages from 0 up to but not including 60 s; an entry later than the asked
    // time has a negative age and is left out.
    void scaleWindow_data() {
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("expected");
        QTest::newRow("before the entry") << 99.999 << 1'000'000.0;
        QTest::newRow("at the entry") << 100.0 << 7'000'000.0;
        QTest::newRow("59.9 s later") << 159.9 << 7'000'000.0;
        QTest::newRow("exactly 60 s later") << 160.0 << 1'000'000.0;
        QTest::newRow("not a number") << notANumber << 1'000'000.0;
    }
    void scaleWindow() {
        QFETCH(double, now);
        QFETCH(double, expected);
        NetworkPeak peak(1'000'000);
        peak.append(ByteRate{7'000'000, 0}, 100);
        QCOMPARE(peak.scale(now), expected);
    }

    void ringOverwritesOldest() {
        NetworkPeak peak(1'000);
        peak.append(ByteRate{9'000'000, 0}, 0);
        for (int i = 1; i <= 59; ++i)
            peak.append(ByteRate{2'000, 0}, i * 0.01);
        QCOMPARE(peak.count(), 60);
        QCOMPARE(peak.scale(1), 9'000'000.0);
        // The 9'000'000 is less than a second old, so it can leave only by position: this 61st
        // reading overwrites the first slot, and 3'000 becomes the highest.
        peak.append(ByteRate{3'000, 0}, 0.6);
        QCOMPARE(peak.count(), 60);
        QCOMPARE(peak.scale(1), 3'000.0);
    }

    void resetKeepsFloor() {
        NetworkPeak peak(10'000'000);
        peak.append(ByteRate{90'000'000, 0}, 1);
        peak.reset();
        QCOMPARE(peak.count(), 0);
        QCOMPARE(peak.floor(), 10'000'000.0);
        QCOMPARE(peak.scale(1), 10'000'000.0);
    }
};

QTEST_GUILESS_MAIN(TestNetworkPeak)
#include "tst_networkpeak.moc"
