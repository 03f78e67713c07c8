/*
 * Creates meters and the bars built from them out of short QML snippets and compares two sets of
 * segment positions: where the segments belong and where they are drawn at the moment. The two
 * differ only during a move, and a move needs the meter to be in a window. Redraw steps wait on
 * m_clock, so a test sets a value, looks at the first step and then advances past the end. Most
 * tests read geometry or paint into an image directly, while the one that counts redraws shows a
 * real window.
 */
#include "ViewTesting.h"

#include "DisplayValue.h"
#include "ManualClock.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Makes the statically linked plugin known to the engine, which otherwise could not resolve
// MeterView, LiveBar or SplitBar.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

// There is no init() here, and clock and appearance live through all tests. A test that changes
// the appearance has to set it back, and one that starts a move should run it to its end. A slot
// with a `_data` twin runs once for each row of it.
class MeterViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_appearance = fixAppearance();
        // Set before the first meter exists, so no move runs on real time.
        MeterItem::setClock(m_clock);
    }
    void segments_data();
    void segments();
    void fewerSegmentsRemoveLayers();
    void singleSegmentIsACapsule_data();
    void singleSegmentIsACapsule();
    void contrastDarkensTrack();
    void reduceMotionJumps_data();
    void reduceMotionJumps();
    void newValueContinuesFromWhereDrawn();
    void metersMoveInTheSameFewFrames();
    void liveBarRedrawsOnlyOnChange();
    void splitBarHalves();

private:
    QQmlEngine m_engine;
    FixedAppearanceSource* m_appearance = nullptr;
    // The meters' redraw clock, moved by hand.
    ManualClock m_clock;
};

// Long enough for any move to end: once it has, no redraw is pending.
constexpr qint64 moveTime = qint64(SegmentMotion::duration * 1000) + 10;

using Frames = QList<QPair<double, double>>;

// Keeps only position and width, the two values the tables state.
static Frames pairs(const QList<SegmentFrame>& frames) {
    Frames result;
    for (const SegmentFrame& frame : frames)
        result.append({frame.x, frame.width});
    return result;
}

// Where the segments belong for the current fractions. This changes at once with a new value, even
// while the drawing still lags behind.
static Frames frames(QQuickItem* root) {
    return pairs(segmentFrames(root));
}

// Where the segments are drawn now; during a move this lies between the old and the new place.
static Frames shown(QQuickItem* root) {
    return pairs(meter(root)->shownFrames());
}

// The meter drawn into an image of its own size.
static QImage drawn(QQuickItem* root) {
    QImage image(root->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the checks for transparent spots would
    // read leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Painting directly needs neither a window nor a rendered frame, so the image is ready on
    // return.
    meter(root)->paint(&painter);
    return image;
}

void MeterViewsTest::segments_data() {
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<Frames>("expected");
    // The meter is 100 wide, so fractions read as hundredths. Leading segments follow each other
    // from the left edge; trailing ones go from the right, the first starting at 100 - 50 = 50 and
    // the second at 50 - 30 = 20.
    QTest::newRow("leading") << QList<double>{0.5, 0.3} << false << Frames{{0, 50}, {50, 30}};
    QTest::newRow("trailing") << QList<double>{0.5, 0.3} << true << Frames{{50, 50}, {20, 30}};
    // Clamped to the full width rather than running out of the meter.
    QTest::newRow("over full") << QList<double>{1.4} << false << Frames{{0, 100}};
    QTest::newRow("negative") << QList<double>{-0.2} << false << Frames{{0, 0}};
    // Not-a-number counts as nothing: an empty segment stays at the right edge, and the next one
    // starts from there, at 100 - 25 = 75.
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
    // Outside a window nothing moves: the segments are drawn where they belong.
    QCOMPARE(shown(meter.get()), expected);
}

void MeterViewsTest::fewerSegmentsRemoveLayers() {
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.2, 0.2, 0.2];"
                                  " colors: ['red', 'green', 'blue'] }");
    QVERIFY(meter);
    QCOMPARE(shown(meter.get()).size(), 3);
    QVERIFY(!meter->property("ownCapsules").toBool());
    // The meter is in no window, so the new value is drawn at once and the clock need not be
    // advanced. Going from three segments to one also switches who rounds the ends.
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{0.7}));
    QCOMPARE(shown(meter.get()), (Frames{{0, 70}}));
    QVERIFY(meter->property("ownCapsules").toBool());
}

void MeterViewsTest::singleSegmentIsACapsule_data() {
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");
    // Segments of 30 pixels: the lone one covers columns 0 to 29, and the pair's second one
    // columns 30 to 59. Columns 29 and 30 are thus the two sides of the joint, while 40 and 61 lie
    // past the end.
    const QList<double> lone{0.3};
    const QList<double> pair{0.3, 0.3};
    QTest::newRow("lone: middle") << lone << QPoint(15, 6) << QColor(Qt::red);
    QTest::newRow("lone: outer corner") << lone << QPoint(0, 0) << QColor(Qt::transparent);
    QTest::newRow("lone: inner corner") << lone << QPoint(29, 0) << QColor(Qt::transparent);
    QTest::newRow("lone: beyond") << lone << QPoint(40, 6) << QColor(Qt::transparent);
    QTest::newRow("pair: outer corner") << pair << QPoint(0, 0) << QColor(Qt::transparent);
    QTest::newRow("pair: square inner end") << pair << QPoint(29, 0) << QColor(Qt::red);
    QTest::newRow("pair: second segment") << pair << QPoint(30, 0) << QColor(Qt::blue);
    QTest::newRow("pair: beyond") << pair << QPoint(61, 6) << QColor(Qt::transparent);
}

void MeterViewsTest::singleSegmentIsACapsule() {
    // A lone segment carries its own rounded ends; several are cut from the meter's capsule.
    QFETCH(QList<double>, fractions);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);
    // The track is made transparent so that a pixel outside the segments is empty instead of
    // showing the track's colour.
    auto meter = create(m_engine,
                        "MeterView { width: 100; height: 12; trackColor: 'transparent';"
                        " colors: ['red', 'blue'] }",
                        {{"fractions", QVariant::fromValue(fractions)}});
    QVERIFY(meter);
    const QColor found = drawn(meter.get()).pixelColor(pixel);
    // Smoothed edges leave some alpha in a corner, so anything up to 200 counts as not covered.
    QCOMPARE(found.alpha() > 200, expected.alpha() == 255);
    // A transparent pixel has no meaningful colour, so only covered ones are compared.
    if (expected.alpha() == 255)
        QCOMPARE(found, expected);
}

void MeterViewsTest::contrastDarkensTrack() {
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.3];"
                                  " colors: ['red'] }");
    QVERIFY(meter);
    // Column 90 lies well beyond the segment's 30 pixels, so only the track is there. Each call
    // paints anew and so picks up the appearance set just before it.
    auto track = [&] { return drawn(meter.get()).pixelColor(90, 6).alphaF(); };
    // Alpha has eight bits and cannot hold 0.13 exactly: 33 of 255 is 0.129. Rounding to whole
    // percent evens that out.
    QCOMPARE(qRound(track() * 100), 13);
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
    // Never shown: belonging to a window is enough for the segments to move. Declared before the
    // meter, so it also outlives it.
    QQuickWindow window;
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.2, 0.1];"
                                  " colors: ['red', 'blue'] }");
    QVERIFY(meter);
    meter->setParentItem(window.contentItem());
    QCOMPARE(meter->property("animated").toBool(), !reduceMotion);
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{0.6, 0.1}));
    const Frames target{{0, 60}, {60, 10}};
    // The places where the segments belong change at once in both rows, with or without motion.
    QCOMPARE(frames(meter.get()), target);
    // Only with motion on do the segments take a moment to get there.
    QCOMPARE(shown(meter.get()) == target, reduceMotion);
    // Ends the move if there is one; with motion reduced the segments are there already and this
    // changes nothing.
    m_clock.advance(moveTime);
    QCOMPARE(shown(meter.get()), target);
    // A finished meter must not leave a step waiting, or it would go on redrawing for nothing.
    QCOMPARE(m_clock.pending(), 0);
    // Gone before the appearance is set back, so the change no longer reaches it.
    meter.reset();
    m_appearance->set({});
}

void MeterViewsTest::newValueContinuesFromWhereDrawn() {
    QQuickWindow window;
    auto meter = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.2];"
                                  " colors: ['red'] }");
    QVERIFY(meter);
    meter->setParentItem(window.contentItem());
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{0.6}));
    // The first step of a move is drawn at once: half way, eased.
    const double before = shown(meter.get()).constFirst().second;
    // From 20 to 60 the middle is 40; the range leaves room for the easing but excludes both ends.
    QVERIFY2(before > 35 && before < 55, qPrintable(QString::number(before)));
    meter->setProperty("fractions", QVariant::fromValue(QList<double>{1.0}));
    // The next move starts where the segment is drawn, not at either end of the first move.
    const double after = shown(meter.get()).constFirst().second;
    // Again half way, now from `before` to 100: from 40 it would be 70. Starting at the first
    // move's ends would give 60 or 80, both outside the tolerance for any `before` accepted above.
    QVERIFY2(qAbs(after - (before + 100) / 2) < 2, qPrintable(QString::number(after)));
    m_clock.advance(moveTime);
    QCOMPARE(shown(meter.get()), (Frames{{0, 100}}));
    QCOMPARE(m_clock.pending(), 0);
}

void MeterViewsTest::metersMoveInTheSameFewFrames() {
    // Meters that change together are redrawn together, in a handful of frames rather than one
    // per display refresh.
    QQuickWindow window;
    // High enough for both meters, as the lower one ends at 20 + 12 = 32.
    window.resize(120, 40);
    auto top = create(m_engine, "MeterView { width: 100; height: 12; fractions: [0.2];"
                                " colors: ['red'] }");
    auto bottom = create(m_engine, "MeterView { y: 20; width: 100; height: 12; fractions: [0.1];"
                                   " colors: ['blue'] }");
    QVERIFY(top && bottom);
    top->setParentItem(window.contentItem());
    bottom->setParentItem(window.contentItem());
    window.show();
    // Nothing is rendered before the window is exposed, so no frames could be counted.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the frames of the first showing pass in real time, before the counting starts.
    QTest::qWait(200);
    int frameCount = 0;
    bool endDrawn = false;
    // With `this` as context, a signal sent from a render thread is queued to the test's own
    // thread, so the two locals are touched by one thread only.
    connect(&window, &QQuickWindow::afterRendering, this, [&] {
        ++frameCount;
        endDrawn = shown(top.get()) == Frames{{0, 90}} && shown(bottom.get()) == Frames{{0, 50}};
    });
    top->setProperty("fractions", QVariant::fromValue(QList<double>{0.9}));
    bottom->setProperty("fractions", QVariant::fromValue(QList<double>{0.5}));
    // Both wait for their next step together.
    QCOMPARE(m_clock.pending(), 1);
    // The first step is drawn before the clock moves on.
    QTRY_VERIFY(frameCount >= 1);
    // m_clock has stood still while real frames were rendered; this single jump takes both meters
    // to their ends.
    m_clock.advance(moveTime);
    QCOMPARE(shown(top.get()), (Frames{{0, 90}}));
    QCOMPARE(shown(bottom.get()), (Frames{{0, 50}}));
    // The frame with both at their ends follows, and then nothing asks for another step.
    QTRY_VERIFY(endDrawn);
    QCOMPARE(m_clock.pending(), 0);
    // Counted before grabWindow(), which renders as well and could add a frame.
    QVERIFY2(frameCount >= 1 && frameCount <= 3, qPrintable(QString::number(frameCount)));
    const QImage image = window.grabWindow();
    // Both spots were empty track before the moves, when the segments ended at 20 and 10, so their
    // colours show that the new widths reached the screen.
    QCOMPARE(image.pixelColor(80, 6), QColor(Qt::red));
    QCOMPARE(image.pixelColor(45, 26), QColor(Qt::blue));
}

void MeterViewsTest::liveBarRedrawsOnlyOnChange() {
    // The bar gets only a pointer to the cell, which therefore is declared first and outlives it.
    DisplayValue<QList<double>> cell({0.25, 0.25});
    auto bar = create(m_engine,
                      "LiveBar { width: 200; colors: ['red', 'blue'];"
                      " property int framesComputed: 0; onFramesChanged: framesComputed++ }",
                      {{"value", QVariant::fromValue<QObject*>(&cell)}});
    QVERIFY(bar);
    QCOMPARE(bar->height(), 12.0);
    QCOMPARE(frames(bar.get()), (Frames{{0, 50}, {50, 50}}));
    // Creating the bar may already have raised the counter, so changes are counted from here.
    const int computed = bar->property("framesComputed").toInt();
    // Assigning an equal list must not recompute anything.
    cell.assign({0.25, 0.25});
    QCOMPARE(bar->property("framesComputed").toInt(), computed);
    cell.assign({0.5, 0.25});
    // One assignment changes the width of one segment and the position of the other, yet the
    // frames are computed once.
    QCOMPARE(bar->property("framesComputed").toInt(), computed + 1);
    QCOMPARE(frames(bar.get()), (Frames{{0, 100}, {100, 50}}));
}

void MeterViewsTest::splitBarHalves() {
    DisplayValue<QList<double>> cell({0.5, 0.25});
    auto bar = create(m_engine, "SplitBar { width: 206; colors: ['red', 'blue'] }",
                      {{"value", QVariant::fromValue<QObject*>(&cell)}});
    QVERIFY(bar);
    QCOMPARE(bar->height(), 18.0);
    QQuickItem* leading = item(bar.get(), "leading");
    QQuickItem* divider = item(bar.get(), "divider");
    QQuickItem* trailing = item(bar.get(), "trailing");
    QVERIFY(leading && divider && trailing);
    // The width of 206 splits into 100, a gap of 2, the divider's 2, another gap of 2 and 100.
    // That puts the divider at 102 and the trailing half at 106.
    QCOMPARE(leading->width(), 100.0);
    QCOMPARE(divider->x(), 102.0);
    QCOMPARE(divider->width(), 2.0);
    QCOMPARE(trailing->x(), 106.0);
    QCOMPARE(trailing->width(), 100.0);
    // Upload grows leftwards from the divider in the second colour, download rightwards in the
    // first.
    QCOMPARE(frames(leading), (Frames{{50, 50}}));
    // The first fraction belongs to the leading half and the second to the trailing one, while the
    // colours are crossed. Of 100 pixels, 0.5 gives 50 ending at the divider's side, and 0.25
    // gives 25 starting there.
    QCOMPARE(frames(trailing), (Frames{{0, 25}}));
    QCOMPARE(segmentColor(leading), QColor("blue"));
    QCOMPARE(segmentColor(trailing), QColor("red"));
}

// Supplies main() with a GUI application, which the items and the window need.
QTEST_MAIN(MeterViewsTest)
#include "tst_meterviews.moc"
