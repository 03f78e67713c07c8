/*
 * Checks the wait, in seconds, until the next whole second of a wall-clock time, one data row per
 * case, within a tolerance of 1e-6.
 */
#include "SamplingCadence.h"

#include <QtTest>
#include <limits>

class TestSamplingCadence : public QObject {
    Q_OBJECT
private slots:
    void delay_data() {
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("expected");
        QTest::newRow("quarter past") << 1000.25 << 0.75;
        // Only 0.0005 s is left here, yet 0.001 is expected: a very short remainder is raised to a
        // minimum wait.
        QTest::newRow("just before the second") << 1000.9995 << 0.001;
        QTest::newRow("on the second") << 1000.0 << 1.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1.0;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("before the epoch") << -0.5 << 0.5;
        QTest::newRow("realistic wall clock") << 1765766400.125 << 0.875;
    }
    void delay() {
        QFETCH(double, now);
        QFETCH(double, expected);
        QCOMPARE_LE(std::abs(SamplingCadence::delay(now) - expected), 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestSamplingCadence)
#include "tst_samplingcadence.moc"
