/*
 * Feeds RecordSpin explicit clock readings, so nothing waits on real time: update takes the
 * playing flag, the motion-allowed flag and the current time, and angle turns a later reading into
 * degrees. One turn lasts 1.8, so 0.45 is a quarter turn. Pausing keeps the angle reached, while
 * disallowing motion discards it.
 */
#include "RecordSpin.h"

#include <QtTest>

namespace {
bool near(double angle, double expected) {
    return qAbs(angle - expected) < 1e-9;
}
} // namespace

class TestRecordSpin : public QObject {
    Q_OBJECT
private slots:
    void oneTurnPerTurnTime() {
        RecordSpin spin;
        spin.update(true, true, 100);
        QVERIFY(spin.running());
        QVERIFY(near(spin.angle(100), 0));
        QVERIFY(near(spin.angle(100.45), 90));
        QVERIFY(near(spin.angle(100.9), 180));
        // 2.25 after the start is 1.25 turns, or 450 degrees, which must wrap to 90.
        QVERIFY(near(spin.angle(101.8 + 0.45), 90));
    }

    void pauseFreezesAndPlayResumesFromThatAngle() {
        RecordSpin spin;
        spin.update(true, true, 0);
        spin.update(false, true, 0.45);
        QVERIFY(!spin.running());
        QVERIFY(near(spin.angle(0.45), 90));
        QVERIFY(near(spin.angle(30), 90));
        // A repeated paused update must not count the time since 0.45 as playing.
        spin.update(false, true, 31);
        QVERIFY(near(spin.angle(31), 90));
        spin.update(true, true, 40);
        QVERIFY(near(spin.angle(40), 90));
        QVERIFY(near(spin.angle(40.45), 180));
    }

    void aPausedTrackStandsAtRest() {
        RecordSpin spin;
        spin.update(false, true, 5);
        QVERIFY(!spin.running());
        QVERIFY(near(spin.angle(20), 0));
        spin.update(true, true, 20);
        QVERIFY(near(spin.angle(20.9), 180));
    }

    void reducedMotionReturnsToRestAndStartsFromThere() {
        RecordSpin spin;
        spin.update(true, true, 0);
        spin.update(true, false, 0.45);
        QVERIFY(!spin.running());
        QVERIFY(near(spin.angle(0.45), 0));
        QVERIFY(near(spin.angle(5), 0));
        spin.update(true, true, 10);
        QVERIFY(near(spin.angle(10), 0));
        QVERIFY(near(spin.angle(10.45), 90));
    }

    void aClockBehindTheStartDoesNotTurnBack() {
        RecordSpin spin;
        spin.update(true, true, 10);
        // Without a lower bound, 1 before the start would give -200 degrees.
        QVERIFY(near(spin.angle(9), 0));
    }
};

QTEST_GUILESS_MAIN(TestRecordSpin)
#include "tst_recordspin.moc"
