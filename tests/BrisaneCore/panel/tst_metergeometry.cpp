/*
 * Checks how a meter segment glides from one position and width to another, and how long a caller
 * may wait before drawing again. A motion is a start frame, an end frame and a start time in
 * seconds; it lasts 0.08 s and is asked for its frame at a given time. Time is passed in as a
 * plain number, so the tests need no clock or timer.
 */
#include "MeterGeometry.h"

#include <QTest>

class MeterGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void motion_data();
    void motion();
    void settledNeverMoves();
    void startingDrawsItsFirstStepAtOnce();
    void shortMovesSettleAtOnce_data();
    void shortMovesSettleAtOnce();
    void steps_data();
    void steps();
};

// Eased positions are computed in floating point, so frames are compared within a millionth
// instead of exactly.
static bool near(SegmentFrame found, SegmentFrame expected) {
    return qAbs(found.x - expected.x) < 1e-6 && qAbs(found.width - expected.width) < 1e-6;
}

void MeterGeometryTest::motion_data() {
    QTest::addColumn<double>("now");
    QTest::addColumn<SegmentFrame>("expected");
    // From (0, 20) to (40, 60), starting at 10 s.
    QTest::newRow("before the start") << 9.0 << SegmentFrame{0, 20};
    QTest::newRow("start") << 10.0 << SegmentFrame{0, 20};
    QTest::newRow("a quarter: eases in") << 10.02 << SegmentFrame{5, 25};
    QTest::newRow("half") << 10.04 << SegmentFrame{20, 40};
    QTest::newRow("three quarters: eases out") << 10.06 << SegmentFrame{35, 55};
    QTest::newRow("end") << 10.08 << SegmentFrame{40, 60};
    QTest::newRow("long after") << 50.0 << SegmentFrame{40, 60};
}

void MeterGeometryTest::motion() {
    QFETCH(double, now);
    QFETCH(SegmentFrame, expected);
    const SegmentMotion motion{{0, 20}, {40, 60}, 10};
    const SegmentFrame found = motion.at(now);
    QVERIFY2(near(found, expected), qPrintable(QString("%1 %2").arg(found.x).arg(found.width)));
    // The small margin keeps rounding in 10.08 from deciding the expected value of the "end" row.
    QCOMPARE(motion.finished(now), now >= 10.08 - 1e-9);
}

void MeterGeometryTest::settledNeverMoves() {
    const SegmentMotion motion = SegmentMotion::settled({30, 12});
    QVERIFY(motion.finished(0));
    QCOMPARE(motion.at(-5), (SegmentFrame{30, 12}));
    // -1 means that no further drawing is due.
    QCOMPARE(MeterGeometry::nextStep({motion}, 0), -1.0);
}

// A motion begun at 5 s already shows its halfway frame at 5 s, as if it had started one 0.04 s
// step earlier. One step is left, and it ends at 5.04.
void MeterGeometryTest::startingDrawsItsFirstStepAtOnce() {
    const SegmentMotion motion = SegmentMotion::starting({0, 20}, {40, 60}, 5, 1);
    QVERIFY(near(motion.at(5), {20, 40}));
    QVERIFY(qAbs(MeterGeometry::nextStep({motion}, 5) - 0.04) < 1e-9);
    QVERIFY(near(motion.at(5.04), {40, 60}));
    QVERIFY(motion.finished(5.04));
}

// pixel is the size of a device pixel in points. A move is animated once position or width changes
// by two pixels: 1 point at 0.5 is two and moves, 0.5 points is one and doesn't.
void MeterGeometryTest::shortMovesSettleAtOnce_data() {
    QTest::addColumn<SegmentFrame>("to");
    QTest::addColumn<double>("pixel");
    QTest::addColumn<bool>("moves");
    // From (10, 20).
    QTest::newRow("both under two pixels") << SegmentFrame{11.6, 18.2} << 1.0 << false;
    QTest::newRow("width by two pixels") << SegmentFrame{10, 22} << 1.0 << true;
    QTest::newRow("position by two pixels") << SegmentFrame{8, 20} << 1.0 << true;
    QTest::newRow("one point on a double-density display") << SegmentFrame{10, 21} << 0.5 << true;
    QTest::newRow("half a point on a double-density display")
        << SegmentFrame{10.5, 20} << 0.5 << false;
}

void MeterGeometryTest::shortMovesSettleAtOnce() {
    QFETCH(SegmentFrame, to);
    QFETCH(double, pixel);
    QFETCH(bool, moves);
    const SegmentMotion motion = SegmentMotion::starting({10, 20}, to, 3, pixel);
    // A motion that really runs shows its halfway frame at the start time, so being at the target
    // already means that it was settled.
    QCOMPARE(motion.at(3) == to, !moves);
    QCOMPARE(MeterGeometry::nextStep({motion}, 3) > 0, moves);
}

// The wait is one 0.04 s step, or less if a running motion ends sooner. At 1.07 the first motion
// has 0.01 s left; at 1.08 it is over and the second, ending at 1.10, has 0.02.
void MeterGeometryTest::steps_data() {
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("expected");
    // Two motions: one from 1.00 s, one from 1.02 s; both last 0.08 s.
    QTest::newRow("at the first start: one step") << 1.0 << 0.04;
    QTest::newRow("one step in") << 1.04 << 0.04;
    QTest::newRow("the first ends sooner than a step") << 1.07 << 0.01;
    QTest::newRow("only the second left") << 1.08 << 0.02;
    QTest::newRow("all ended") << 1.1 << -1.0;
}

void MeterGeometryTest::steps() {
    QFETCH(double, now);
    QFETCH(double, expected);
    const QList<SegmentMotion> motions{{{0, 0}, {0, 10}, 1.0}, {{0, 0}, {0, 10}, 1.02}};
    QVERIFY(qAbs(MeterGeometry::nextStep(motions, now) - expected) < 1e-9);
}

// These are pure calculations, so the tests run without any application object.
QTEST_APPLESS_MAIN(MeterGeometryTest)
#include "tst_metergeometry.moc"
