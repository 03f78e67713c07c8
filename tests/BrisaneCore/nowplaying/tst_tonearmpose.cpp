#include "TonearmPose.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

const QSizeF deck(260, 210);
// Record centre of that deck: the record is 200 across, flush left, centred vertically.
const QPointF centre(100, 105);

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Within half a unit of the last printed digit.
bool near(double value, double printed, int digits) {
    return std::abs(value - printed) <= 0.5 * std::pow(10.0, -digits);
}

bool finite(const TonearmPose& pose) {
    return std::isfinite(pose.pivot.x()) && std::isfinite(pose.pivot.y()) &&
           std::isfinite(pose.imageSize.width()) && std::isfinite(pose.imageSize.height()) &&
           std::isfinite(pose.rotation) && std::isfinite(pose.stylus.x()) &&
           std::isfinite(pose.stylus.y());
}

} // namespace

class TestTonearmPose : public QObject {
    Q_OBJECT
private slots:
    void constants() {
        QCOMPARE(TonearmPose::anchor, QPointF(0.5, 0.195));
        QCOMPARE(TonearmPose::widthPerDiameter, 1.3);
        QCOMPARE(TonearmPose::heightPerDiameter, 1.05);
        QCOMPARE(TonearmPose::deckHeight(260), 210.0);
        QCOMPARE(TonearmPose::deckHeight(0), 0.0);
    }

    // The deck of 260 × 210 as the worked example prints it.
    void workedExample_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("groove");
        QTest::addColumn<double>("rotation");
        QTest::newRow("start") << 0.0 << 90.0 << 0.3837;
        QTest::newRow("half") << 0.5 << 64.0 << 0.5814;
        QTest::newRow("end") << 1.0 << 38.0 << 0.7748;
        QTest::newRow("beyond the end") << 1.7 << 38.0 << 0.7748;
    }
    void workedExample() {
        QFETCH(double, progress);
        QFETCH(double, groove);
        QFETCH(double, rotation);
        const TonearmPose pose(deck, progress);
        QCOMPARE(pose.pivot, QPointF(221, 35.7));
        QVERIFY2(near(pose.rotation, rotation, 4), qPrintable(QString::number(pose.rotation)));
        QVERIFY(near(pose.imageSize.width(), 121.04, 2));
        QVERIFY(near(pose.imageSize.height(), 181.55, 2));
        // The needle sits in the groove and at arm's length from the pivot.
        const double armLength = 0.745 * pose.imageSize.height();
        QVERIFY(near(armLength, 135.26, 2));
        QVERIFY(std::abs(distance(pose.stylus, centre) - groove) < 1e-9);
        QVERIFY(std::abs(distance(pose.stylus, pose.pivot) - armLength) < 1e-9);
        // The rotation points the arm from the pivot at the needle; 0 hangs straight down.
        const double angle = pose.rotation + std::numbers::pi / 2;
        QVERIFY(std::abs(pose.pivot.x() + armLength * std::cos(angle) - pose.stylus.x()) < 1e-9);
        QVERIFY(std::abs(pose.pivot.y() + armLength * std::sin(angle) - pose.stylus.y()) < 1e-9);
    }

    void startingNeedle() {
        const TonearmPose pose(deck, 0);
        QVERIFY2(near(pose.stylus.x(), 170.36, 2), qPrintable(QString::number(pose.stylus.x())));
        QVERIFY2(near(pose.stylus.y(), 161.12, 2), qPrintable(QString::number(pose.stylus.y())));
    }

    void startingPose_data() {
        QTest::addColumn<double>("progress");
        QTest::newRow("NaN") << notANumber;
        QTest::newRow("negative") << -0.5;
        QTest::newRow("minus infinity") << -infinity;
        QTest::newRow("infinity") << infinity;
        QTest::newRow("negative zero") << -0.0;
    }
    void startingPose() {
        QFETCH(double, progress);
        QVERIFY(TonearmPose(deck, progress) == TonearmPose(deck, 0));
    }

    void armMovesInwardsAsTheTrackAdvances() {
        double lastRotation = -infinity;
        double lastRadius = infinity;
        for (double progress : {0.0, 0.1, 0.25, 0.5, 0.75, 0.99, 1.0}) {
            const TonearmPose pose(deck, progress);
            QVERIFY(pose.rotation > lastRotation);
            QVERIFY(distance(pose.stylus, centre) < lastRadius);
            lastRotation = pose.rotation;
            lastRadius = distance(pose.stylus, centre);
        }
        QVERIFY(!(TonearmPose(deck, 0.5) == TonearmPose(deck, 0.5001)));
    }

    // On tiny decks the pivot lies within 1 of the centre (on an empty deck on it): the distance
    // is taken as 1, so the arm keeps a length and nothing divides by 0.
    void tinyDeck_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("empty") << QSizeF(0, 0);
        QTest::newRow("one by one") << QSizeF(1, 1);
        QTest::newRow("flat") << QSizeF(1.5, 0);
    }
    void tinyDeck() {
        QFETCH(QSizeF, size);
        for (double progress : {0.0, 0.5, 1.0}) {
            const TonearmPose pose(size, progress);
            QVERIFY(finite(pose));
            QVERIFY(near(pose.imageSize.height(), 0.97 / 0.745, 12));
        }
        const TonearmPose empty(QSizeF(0, 0), 0.5);
        QCOMPARE(empty.pivot, QPointF(0, 0));
        QCOMPARE(empty.stylus, QPointF(0, 0));
    }

    // On a tall narrow deck the groove circle does not reach the arm circle: the needle falls on
    // the line from the centre to the pivot, and the arm points along it.
    void circlesThatDoNotMeet() {
        const QSizeF narrow(26, 1000);
        const QPointF c(10, 500);
        const TonearmPose pose(narrow, 0);
        QCOMPARE(pose.pivot, QPointF(22.1, 170));
        const QPointF toPivot = pose.pivot - c;
        const QPointF toNeedle = pose.stylus - c;
        QVERIFY(std::abs(toPivot.x() * toNeedle.y() - toPivot.y() * toNeedle.x()) < 1e-9);
        QVERIFY(QPointF::dotProduct(toPivot, toNeedle) > 0);
        // Farther from the centre than the groove, since the arm cannot reach it.
        QVERIFY(distance(pose.stylus, c) > 9);
        const double towardsCentre = std::atan2(c.y() - pose.pivot.y(), c.x() - pose.pivot.x());
        QVERIFY(std::abs(pose.rotation - (towardsCentre - std::numbers::pi / 2)) < 1e-12);
    }

    void unusableDeckSizeStaysFinite_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("NaN width") << QSizeF(notANumber, 210);
        QTest::newRow("infinite height") << QSizeF(260, infinity);
        QTest::newRow("both unusable") << QSizeF(-infinity, notANumber);
        QTest::newRow("negative") << QSizeF(-260, -210);
        QTest::newRow("invalid QSizeF") << QSizeF();
    }
    void unusableDeckSizeStaysFinite() {
        QFETCH(QSizeF, size);
        for (double progress : {0.0, 0.5, 1.0})
            QVERIFY(finite(TonearmPose(size, progress)));
    }
};

QTEST_GUILESS_MAIN(TestTonearmPose)
#include "tst_tonearmpose.moc"
