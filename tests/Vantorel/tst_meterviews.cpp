/*
 * Creates meter and bar views from short QML snippets and checks the geometry, colours and
 * clipping of the items they build. Many checks go through frames(), which boils a meter down to x
 * and width pairs, so an expected layout is a plain list of numbers. The tests share one QML
 * engine and one appearance source, installed before the first test; a test that alters the
 * appearance sets it back at its end, because later tests start from the default. The two bar
 * tests feed their view from a DisplayValue cell passed as an object property.
 */
#include "ViewTesting.h"

#include "DisplayValue.h"

#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

class MeterViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test function, so the tests that change the
    // appearance can rely on the pointer.
    void initTestCase() { m_appearance = fixAppearance(); }
    void segments_data();
    void segments();
    void fewerSegmentsRemoveLayers();
    void singleSegmentIsACapsule();
    void contrastDarkensTrack();
    void reduceMotionJumps_data();
    void reduceMotionJumps();
    void liveBarRedrawsOnlyOnChange();
    void splitBarHalves();

private:
    QQmlEngine m_engine;
    FixedAppearanceSource* m_appearance = nullptr;
};

using Frames = QList<QPair<double, double>>;

// Pairs come in the order items() returns the segments, and zero-width segments are kept, so the
// list also shows how many segments exist.
static Frames frames(QQuickItem* meter) {
    Frames result;
    for (QQuickItem* segment : items(meter, "segment"))
        result.append({segment->x(), segment->width()});
    return result;
}

void MeterViewsTest::segments_data() {
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<Frames>("expected");
    // On a meter 100 wide, 0.5 covers 0 to 50 and 0.3 goes on from there to 80.
    QTest::newRow("leading") << QList<double>{0.5, 0.3} << false << Frames{{0, 50}, {50, 30}};
    // Laid out from the right edge: the first starts at 100 - 50 = 50, the second at 50 - 30 = 20.
    QTest::newRow("trailing") << QList<double>{0.5, 0.3} << true << Frames{{50, 50}, {20, 30}};
    // A fraction above one is cut to the full width, and one below zero keeps its segment at width
    // 0.
    QTest::newRow("over full") << QList<double>{1.4} << false << Frames{{0, 100}};
    QTest::newRow("negative") << QList<double>{-0.2} << false << Frames{{0, 0}};
    // NaN must count as zero: the first segment is empty at x 100 and the second still lands at
    // 100 - 25 = 75. Carried into the running position, NaN would spoil the frames after it.
    QTest::newRow("nan") << QList<double>{qQNaN(), 0.25} << true << Frames{{100, 0}, {75, 25}};
}

void MeterViewsTest::segments() {
    QFETCH(QList<double>, fractions);
    QFETCH(bool, trailing);
    QFETCH(Frames, expected);
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; colors: ['red', 'blue'] }",
                        {{"fractions", QVariant::fromValue(fractions)}, {"trailing", trailing}});
    QVERIFY(meter);
    QCOMPARE(frames(meter.get()), expected);
}

void MeterViewsTest::fewerSegmentsRemoveLayers() {
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.2, 0.2, 0.2];"
                                  " colors: ['red', 'green', 'blue'] }");
    QVERIFY(meter);
    QCOMPARE(items(meter.get(), "segment").size(), 3);
    QVERIFY(!meter->property("ownCapsules").toBool());
    // Shrinking the list on a live meter must drop the two surplus items; comparing the whole list
    // below fails if one stays behind.
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{0.7}));
    QCOMPARE(frames(meter.get()), (Frames{{0, 70}}));
    QVERIFY(meter->property("ownCapsules").toBool());
}

void MeterViewsTest::singleSegmentIsACapsule() {
    // A lone segment carries its own rounded ends; several are cut from the meter's capsule.
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.3];"
                                  " colors: ['red'] }");
    QVERIFY(meter);
    QQuickItem* segment = item(meter.get(), "segment");
    QVERIFY(segment);
    QVERIFY(!segment->clip());
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{0.3, 0.3}));
    const QList<QQuickItem*> segments = items(meter.get(), "segment");
    QCOMPARE(segments.size(), 2);
    // The second segment starts at x 30 and clips its content. Its child sits at -30, which is x 0
    // of the meter, so the segment shows a slice of a shape that begins at the meter's left edge.
    QVERIFY(segments[1]->clip());
    QCOMPARE(segments[1]->childItems().constFirst()->x(), -30.0);
}

void MeterViewsTest::contrastDarkensTrack() {
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.3];"
                                  " colors: ['red'] }");
    QVERIFY(meter);
    // The track is the meter's first child, below the segments, and contrast is read from its
    // opacity alone.
    auto track = [&] {
        return meter->childItems().constFirst()->property("color").value<QColor>().alphaF();
    };
    QCOMPARE(qRound(track() * 100), 13);
    // The meter already exists, so this also checks that it follows a change of appearance without
    // being built again.
    m_appearance->set({.increasedContrast = true});
    QCOMPARE(qRound(track() * 100), 28);
    m_appearance->set({});
}

void MeterViewsTest::reduceMotionJumps_data() {
    QTest::addColumn<bool>("reduceMotion");
    QTest::newRow("motion") << false;
    QTest::newRow("reduce motion") << true;
}

void MeterViewsTest::reduceMotionJumps() {
    QFETCH(bool, reduceMotion);
    m_appearance->set({.reduceMotion = reduceMotion});
    QQuickWindow window;
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.2, 0.1];"
                                  " colors: ['red', 'blue'] }");
    QVERIFY(meter);
    // Sets only the visual parent; the smart pointer still owns the meter.
    meter->setParentItem(window.contentItem());
    QCOMPARE(meter->property("animated").toBool(), !reduceMotion);
    // The first segment grows from 20 to 60, which pushes the second from x 20 to x 60 while its
    // width stays 10.
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{0.6, 0.1}));
    const QList<QQuickItem*> segments = items(meter.get(), "segment");
    // Only the segments whose frame changed move, and only with motion on.
    QCOMPARE(segments[0]->width() == 60, reduceMotion);
    QCOMPARE(segments[1]->x() == 60, reduceMotion);
    if (!reduceMotion)
        QTRY_COMPARE_WITH_TIMEOUT(frames(meter.get()), (Frames{{0, 60}, {60, 10}}), 2000);
    // The meter goes while its window still exists, and before the appearance changes back.
    meter.reset();
    m_appearance->set({});
}

void MeterViewsTest::liveBarRedrawsOnlyOnChange() {
    // Declared before the bar, so it outlives the view that holds a pointer to it.
    DisplayValue<QList<double>> cell({0.25, 0.25});
    auto bar = create(m_engine,
                      "LiveBar { width: 200; colors: ['red', 'blue'];"
                      " property int framesComputed: 0; onFramesChanged: framesComputed++ }",
                      {{"value", QVariant::fromValue<QObject*>(&cell)}});
    QVERIFY(bar);
    // The snippet sets no height, so 12 is the bar's own.
    QCOMPARE(bar->height(), 12.0);
    QCOMPARE(frames(bar.get()), (Frames{{0, 50}, {50, 50}}));
    // Creation may already have raised the count, so later checks compare with this starting
    // value.
    const int computed = bar->property("framesComputed").toInt();
    cell.assign({0.25, 0.25});
    QCOMPARE(bar->property("framesComputed").toInt(), computed);
    // One changed fraction must cost one recomputation; the new frames are 0.5 * 200 = 100 and
    // 0.25 * 200 = 50 wide.
    cell.assign({0.5, 0.25});
    QCOMPARE(bar->property("framesComputed").toInt(), computed + 1);
    QCOMPARE(frames(bar.get()), (Frames{{0, 100}, {100, 50}}));
}

void MeterViewsTest::splitBarHalves() {
    DisplayValue<QList<double>> cell({0.5, 0.25});
    // 206 splits into two halves of 100 around a divider 2 wide with a gap of 2 on either side:
    // 100 + 2 + 2 + 2 + 100.
    auto bar = create(m_engine, "SplitBar { width: 206; colors: ['red', 'blue'] }",
                      {{"value", QVariant::fromValue<QObject*>(&cell)}});
    QVERIFY(bar);
    QCOMPARE(bar->height(), 18.0);
    QQuickItem* leading = item(bar.get(), "leading");
    QQuickItem* divider = item(bar.get(), "divider");
    QQuickItem* trailing = item(bar.get(), "trailing");
    QVERIFY(leading && divider && trailing);
    QCOMPARE(leading->width(), 100.0);
    QCOMPARE(divider->x(), 102.0);
    QCOMPARE(divider->width(), 2.0);
    QCOMPARE(trailing->x(), 106.0);
    QCOMPARE(trailing->width(), 100.0);
    // Upload grows leftwards from the divider in the second colour, download rightwards in the
    // first.
    QCOMPARE(frames(leading), (Frames{{50, 50}}));
    // Each half is a meter of its own, 100 wide: the cell's first fraction, 0.5, fills the leading
    // one and the second, 0.25, the trailing one.
    QCOMPARE(frames(trailing), (Frames{{0, 25}}));
    QCOMPARE(item(leading, "segment")->property("color").value<QColor>(), QColor("blue"));
    QCOMPARE(item(trailing, "segment")->property("color").value<QColor>(), QColor("red"));
}

QTEST_MAIN(MeterViewsTest)
#include "tst_meterviews.moc"
