/*
 * Feeds track events from a scripted child process through a real PanelModel into a real
 * PanelView, then reads the resulting items by object name. init() builds the whole chain afresh
 * for each test and waits for the script's feed to open. play() writes one event, waits until the
 * model's track shows it and moves the clock on a little. From there a test advances m_clock by
 * hand to drive progress, pause expiry and the record's turning. Commands travel the other way:
 * the script appends them to a file that commands() reads back.
 */
#include "ViewTesting.h"

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "FakeAdapter.h"
#include "ManualClock.h"
#include "PanelModel.h"
#include "QuietStats.h"
#include "RecordTurn.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// A static QML plugin has to be imported in code, or the linker may drop it and PanelView and
// TurntableRow would be unknown to the engine.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

namespace {

// What QML's Accessible attached to an item says about it; attached objects are its children.
QObject* accessible(QQuickItem* item) {
    for (QObject* child : item->children()) {
        // Matched by class name because the attached type is declared in Qt's private headers. If
        // the name did not match, each item would count as having no accessibility data and the
        // name lists would come out empty.
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// The accessibility names of the shown items below `root`, in tree order; the children of an
// ignored item are left out with it.
QStringList accessibleNames(QQuickItem* root) {
    QStringList names;
    // isVisible() is the effective state, false under a hidden ancestor too, so a hidden root ends
    // the walk without a look at its children.
    if (!root->isVisible())
        return names;
    // An item without the attached object adds no name, but its children are still searched.
    if (QObject* attached = accessible(root)) {
        if (attached->property("ignored").toBool())
            return names;
        if (!attached->property("name").toString().isEmpty())
            names.append(attached->property("name").toString());
    }
    // A parent's name comes before its children's, and siblings keep their order in childItems().
    // The expected lists depend on that order.
    for (QQuickItem* child : root->childItems())
        names += accessibleNames(child);
    return names;
}

QByteArray pngCover() {
    // The sides differ so that a test of the decoded size would notice width and height swapped.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the array is complete once save() returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The Now Playing module inside the real panel view, over a real service whose adapter is a
// script the test feeds and that records the commands it is sent; time is the test's.
class NowPlayingViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listedOnlyWhileThereIsATrackToShow();
    void styles_data();
    void styles();
    void markupInATitleIsShownAsWritten_data();
    void markupInATitleIsShownAsWritten();
    void progressFollowsTheClock();
    void pausedTrackStandsStill();
    void trackWithoutDuration();
    void controls_data();
    void controls();
    void accessibilityLabels_data();
    void accessibilityLabels();
    void artworkDecodedOncePerTrack();
    void recordAngleIsContinuousAcrossPause();
    void reducedMotionStandsTheRecordAtRest();
    void turntableRowShares_data();
    void turntableRowShares();

private:
    // `elapsed` is the position in seconds.
    QJsonObject payload(bool playing, double elapsed = 10) const;
    void play(const QString& title, const QJsonObject& payload);
    QQuickItem* content() const;
    QString text(const QString& name) const;
    QQuickItem* shown(const QString& name) const;
    QStringList commands() const;

    // Declared first, so destroyed last: the record, the meters and the model all run on this one
    // object.
    ManualClock m_clock;
    QQmlEngine m_engine;
    // Obtained once in initTestCase() and not deleted here.
    FixedAppearanceSource* m_appearance = nullptr;
    // Each of these is declared after what it uses, so even without cleanup() the view would go
    // before the model, and the model before the defaults and the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DefaultsFile> m_defaults;
    std::unique_ptr<FakeAdapters> m_adapters;
    std::unique_ptr<PanelModel> m_model;
    std::unique_ptr<QQuickItem> m_view;
};

// The static clocks are set before any view exists. They keep following m_clock across tests
// because init() assigns to that object rather than making another.
void NowPlayingViewsTest::initTestCase() {
    m_appearance = fixAppearance();
    RecordTurn::setClock(m_clock);
    MeterItem::setClock(m_clock);
}

void NowPlayingViewsTest::init() {
    // Puts time back to the start in the same object, so the clocks handed out in initTestCase()
    // restart with it.
    m_clock = ManualClock();
    // Undoes an appearance left by the previous test, such as reduced motion, even if that test
    // stopped early.
    m_appearance->set({});
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_defaults = std::make_unique<DefaultsFile>("studio.hushwell.vantorel", m_dir->path());
    m_adapters = std::make_unique<FakeAdapters>();
    QVERIFY(!m_adapters->fed().isEmpty());
    // Called with `send`, the script appends its second argument to the commands file and exits,
    // so the file collects every command of one test. Called in any other way it becomes `cat` on
    // the feed. `exec` replaces the shell, so no extra process stays behind for cleanup() to wait
    // for.
    const QString adapter = m_adapters->script(
        "commanded", "if [ \"$1\" = send ]; then echo \"$2\" >> '" +
                         QFile::encodeName(m_adapters->path("commands")) + "'; exit 0; fi\n" +
                         "exec cat '" + QFile::encodeName(m_adapters->path("feed")) + "'");
    ModuleSources sources;
    sources.stats = [] { return std::make_unique<QuietStats>(); };
    sources.nowPlayingAdapter = adapter;
    // Only "mpv", the id that payload() sends, has a name; styles() expects to read it back as
    // "Media Player".
    sources.applicationNames = [](const QString& id) -> std::optional<QString> {
        if (id == "mpv")
            return QStringLiteral("Media Player");
        return std::nullopt;
    };
    // `sources` is moved from here and must not be used again below.
    m_model = std::make_unique<PanelModel>(
        *m_defaults, std::make_unique<AutostartEntry>(m_dir->filePath("autostart"), "/bin/true"),
        std::move(sources), m_clock);
    for (const char* kind : {"weather", "system", "network", "storage"})
        m_model->setHidden(kind, true);
    m_model->setModulesMounted(true);
    m_model->setContentVisible(true);
    // The view gets a plain pointer to the model and does not own it, so the model has to outlive
    // it. The width of 300 bounds the sizes checked in styles().
    m_view = create(m_engine, "PanelView {}",
                    {{"model", QVariant::fromValue<QObject*>(m_model.get())},
                     {"width", 300.0},
                     {"height", 900.0}});
    QVERIFY(m_view);
    m_model->setSampling(true);
    m_model->configureSampling();
    // The adapter is a separate process, so opening its feed is tried until it succeeds. Without
    // this wait a test could call play() with no feed to write to.
    QTRY_VERIFY(m_adapters->openFeed());
}

// Takes things down from the user to the used: the view points at the model, and the model uses
// the defaults. The wait for child processes comes before the directory goes, so the next test
// starts with none left running.
void NowPlayingViewsTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_adapters.reset();
    QTRY_VERIFY(childProcesses().isEmpty());
    m_defaults.reset();
    m_dir.reset();
}

// 10 s into a track of 200, measured now, by the player with desktop entry "mpv".
QJsonObject NowPlayingViewsTest::payload(bool playing, double elapsed) const {
    // Times go out in microseconds: 200e6 is 200 s, and an `elapsed` of 10 becomes 10e6. The
    // timestamp is the clock's time at this call, so a payload built before an advance() describes
    // an older moment. The title is not in here; play() adds it.
    return {{"artist", "Artist"},
            {"album", "Album"},
            {"bundleIdentifier", "mpv"},
            {"durationMicros", 200e6},
            {"elapsedTimeMicros", elapsed * 1e6},
            {"timestampEpochMicros", m_clock.wallTime() * 1e6},
            {"playing", playing}};
}

void NowPlayingViewsTest::play(const QString& title, const QJsonObject& payload) {
    // Read back from the payload so that the event's own state and its payload cannot disagree.
    const bool playing = payload.value("playing").toBool();
    QVERIFY(m_adapters->feed(FakeAdapters::line(title, playing, payload)));
    PlayingTrack* track = m_model->nowPlaying()->track();
    // Waits for title and state together. If both already match the track, as when only the
    // position changes, this passes before the new event has arrived, and the caller must wait for
    // something else itself.
    QTRY_VERIFY(track->title() == title && track->playing() == playing);
    // Lets the first progress tick land.
    m_clock.advance(FramePublication::windowMilliseconds);
}

QQuickItem* NowPlayingViewsTest::content() const {
    // Null as long as the module is not in the panel, which is why tests check `content() &&`
    // before asking whether it is visible.
    return item(m_view.get(), "nowPlayingContent");
}

// Returns the first match below the module, or null when no visible item has the name. A hidden
// item therefore counts as absent.
QQuickItem* NowPlayingViewsTest::shown(const QString& name) const {
    const QList<QQuickItem*> found = visibleItems(content(), name);
    return found.isEmpty() ? nullptr : found.constFirst();
}

QString NowPlayingViewsTest::text(const QString& name) const {
    QQuickItem* found = shown(name);
    // A missing item gives a marker instead of an empty string, so a table row can demand absence
    // and an item with empty text is not mistaken for it.
    return found ? found->property("text").toString() : QStringLiteral("<none>");
}

QStringList NowPlayingViewsTest::commands() const {
    QFile file(m_adapters->path("commands"));
    // The script creates the file with its first command, so no file means nothing has been sent.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Each command may be written by its own process, so their order in the file is not fixed.
    // Sorting makes the comparison independent of it.
    lines.sort();
    return lines;
}

void NowPlayingViewsTest::listedOnlyWhileThereIsATrackToShow() {
    QVERIFY(!item(m_view.get(), "section-nowPlaying"));
    QVERIFY(!m_model->listedModules().contains("nowPlaying"));
    play("Song", payload(true));
    QTRY_VERIFY(item(m_view.get(), "section-nowPlaying"));
    QVERIFY(content()->isVisible());
    // play() lets 20 ms pass after the pause, so the next step ends at 29.02 s, still inside the
    // thirty seconds, and the one after it at 30.02 s, just outside.
    play("Song", payload(false));
    m_clock.advance(29'000);
    QVERIFY(m_model->listedModules().contains("nowPlaying"));
    QVERIFY(item(m_view.get(), "section-nowPlaying"));
    // Thirty seconds after the pause the module goes, without any new event.
    m_clock.advance(1000);
    // The model has dropped the module as soon as the clock moved, while the view is given time to
    // follow.
    QVERIFY(!m_model->listedModules().contains("nowPlaying"));
    QTRY_VERIFY(!item(m_view.get(), "section-nowPlaying"));
}

void NowPlayingViewsTest::styles_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("appName");
    // 0 stands for no visible artwork item, since styles() turns a missing one into that height.
    QTest::addColumn<double>("artworkHeight");
    QTest::addColumn<bool>("deck");
    QTest::addColumn<bool>("skipButtons");
    QTest::newRow("compact") << "compact"
                             << "Artist · Media Player"
                             << "<none>" << 48.0 << false << true;
    QTest::newRow("artwork first") << "artworkFirst"
                                   << "Artist · Album"
                                   << "<none>" << 150.0 << false << true;
    QTest::newRow("one line") << "oneLine"
                              << "Artist"
                              << "Media Player" << 0.0 << false << false;
    QTest::newRow("turntable") << "turntable"
                               << "Artist · Media Player"
                               << "<none>" << 0.0 << true << true;
}

void NowPlayingViewsTest::styles() {
    QFETCH(QString, style);
    QFETCH(QString, subtitle);
    QFETCH(QString, appName);
    QFETCH(double, artworkHeight);
    QFETCH(bool, deck);
    QFETCH(bool, skipButtons);
    // Set before the track is fed, so the module first appears in the style under test.
    m_model->setNowPlayingStyleId(style);
    play("Song", payload(true));
    QTRY_VERIFY(content() && content()->isVisible());
    QCOMPARE(text("trackTitle"), QString("Song"));
    QCOMPARE(text("trackSubtitle"), subtitle);
    QCOMPARE(text("appName"), appName);
    QQuickItem* artwork = shown("trackArtwork");
    QCOMPARE(artwork ? artwork->height() : 0.0, artworkHeight);
    QCOMPARE(shown("turntableDeck") != nullptr, deck);
    QCOMPARE(shown("nextButton") != nullptr, skipButtons);
    QVERIFY(shown("playButton"));
    QVERIFY(shown("progressMeter"));
    QVERIFY(!shown("permissionNote"));
    // The module is laid out: nothing overflows its section.
    QVERIFY(content()->height() > 0);
    // The upper bound catches a meter wider than its module, the lower one a meter squeezed to
    // almost nothing by its neighbours.
    for (QQuickItem* meter : visibleItems(content(), "progressMeter"))
        QVERIFY(meter->width() > 100 && meter->width() <= content()->width());
}

void NowPlayingViewsTest::markupInATitleIsShownAsWritten_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("compact") << "compact";
    QTest::newRow("one line") << "oneLine";
    QTest::newRow("turntable") << "turntable";
}

// A title is whatever the player says (a browser's is the page's): tags in it are shown as written.
// Read as markup, this one would show a bold "Tone", less than half as wide.
void NowPlayingViewsTest::markupInATitleIsShownAsWritten() {
    QFETCH(QString, style);
    m_model->setNowPlayingStyleId(style);
    const QString title = QStringLiteral("<b>Tone</b>");
    play(title, payload(true));
    QTRY_VERIFY(shown("trackTitle"));
    QQuickItem* shownTitle = shown("trackTitle");
    // Measured with the item's own font, so the expected width holds whatever font the machine
    // supplies. contentWidth is the width of the laid-out text, not of the item; a difference
    // under one pixel is left for rounding.
    const QFontMetricsF metrics(shownTitle->property("font").value<QFont>());
    const double width = shownTitle->property("contentWidth").toDouble();
    QVERIFY2(qAbs(width - metrics.horizontalAdvance(title)) < 1,
             qPrintable(QStringLiteral("shown %1 wide, the text is %2")
                            .arg(width)
                            .arg(metrics.horizontalAdvance(title))));
}

void NowPlayingViewsTest::progressFollowsTheClock() {
    play("Song", payload(true));
    QTRY_VERIFY(content() && content()->isVisible());
    // The remaining time is 200 - 10 = 190 s, shown as 3:10 behind a true minus sign rather than a
    // hyphen.
    QCOMPARE(text("elapsedText"), QString("0:10"));
    QCOMPARE(text("remainingText"), QString("−3:10"));
    const double width = shown("progressMeter")->width();
    // 10 of 200 s fill a twentieth of the meter. The 20 ms that play() let pass are not in the
    // drawn width.
    QCOMPARE(segmentWidths(shown("progressMeter")), QList<double>{width * 10 / 200});
    // The progress clock ticks just after each whole second.
    m_clock.advance(4900);
    QCOMPARE(text("elapsedText"), QString("0:14"));
    // With play()'s 20 ms the clock stood at 14.92 s and now reaches 15.12 s, crossing one whole
    // second. 185 s, or 3:05, remain.
    m_clock.advance(200);
    QCOMPARE(text("elapsedText"), QString("0:15"));
    QCOMPARE(text("remainingText"), QString("−3:05"));
    const QList<double> widths = segmentWidths(shown("progressMeter"));
    QCOMPARE(widths.size(), 1);
    // 15 of 200 is 7.5 % of the width. The tick comes slightly after the whole second, hence the
    // half pixel of tolerance.
    QVERIFY(qAbs(widths.constFirst() - width * 15 / 200) < 0.5);
}

void NowPlayingViewsTest::pausedTrackStandsStill() {
    play("Song", payload(true));
    m_clock.advance(2000);
    // 10 s at the start plus 2 s played: the player reports the pause where the clock has got to.
    play("Song", payload(false, 12));
    QTRY_VERIFY(content() && content()->isVisible());
    // Taken after the pause, so the comparison five seconds later shows any movement of the bar.
    const QList<double> meter = segmentWidths(shown("progressMeter"));
    QCOMPARE(text("elapsedText"), QString("0:12"));
    m_clock.advance(5000);
    QCOMPARE(text("elapsedText"), QString("0:12"));
    QCOMPARE(segmentWidths(shown("progressMeter")), meter);
}

void NowPlayingViewsTest::trackWithoutDuration() {
    QJsonObject live = payload(true);
    // Without a duration there is no share to draw: the bar stays empty, the remaining time is a
    // dash, and the elapsed text reads 0:00 although the payload says 10 s.
    live.remove("durationMicros");
    play("Stream", live);
    QTRY_VERIFY(content() && content()->isVisible());
    QCOMPARE(text("remainingText"), QString("—"));
    QCOMPARE(text("elapsedText"), QString("0:00"));
    QCOMPARE(segmentWidths(shown("progressMeter")), QList<double>{0});
}

void NowPlayingViewsTest::controls_data() {
    QTest::addColumn<bool>("prohibitsSkip");
    QTest::addColumn<QStringList>("sent");
    // Listed in sorted order, as commands() returns them.
    QTest::newRow("skipping allowed") << false << QStringList{"2", "4", "5"};
    QTest::newRow("skipping forbidden") << true << QStringList{"2"};
}

void NowPlayingViewsTest::controls() {
    QFETCH(bool, prohibitsSkip);
    QFETCH(QStringList, sent);
    QJsonObject track = payload(true);
    track.insert("prohibitsSkip", prohibitsSkip);
    play("Song", track);
    QTRY_VERIFY(content() && content()->isVisible());
    QCOMPARE(shown("nextButton")->isEnabled(), !prohibitsSkip);
    QCOMPARE(shown("previousButton")->isEnabled(), !prohibitsSkip);
    QVERIFY(shown("playButton")->isEnabled());
    // Invoking `pressed` by name goes round mouse and keyboard handling, so even a disabled button
    // gets the call. With skipping forbidden, the three calls may still lead to just one command.
    for (const char* button : {"nextButton", "previousButton", "playButton"})
        QVERIFY(QMetaObject::invokeMethod(shown(button), "pressed"));
    // The commands are written by a child process, so the file needs time to fill.
    QTRY_COMPARE(commands(), sent);
}

void NowPlayingViewsTest::accessibilityLabels_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("playing");
    // Compared as whole lists, so an extra, missing or moved name fails the test. The button is
    // named after what a press would do: "Pause" while playing, "Play" while paused.
    QTest::addColumn<QStringList>("names");
    const QString progress = "Playback progress";
    QTest::newRow("compact, playing")
        << "compact" << true
        << QStringList{"No album artwork", progress, "Previous track", "Pause", "Next track"};
    QTest::newRow("artwork first, paused")
        << "artworkFirst" << false
        << QStringList{"No album artwork", progress, "Previous track", "Play", "Next track"};
    QTest::newRow("one line") << "oneLine" << true << QStringList{"Pause", progress};
    QTest::newRow("turntable, playing")
        << "turntable" << true
        << QStringList{"Turntable, playing", "Previous track", "Pause", "Next track", progress};
    QTest::newRow("turntable, paused")
        << "turntable" << false
        << QStringList{"Turntable, paused", "Previous track", "Play", "Next track", progress};
}

void NowPlayingViewsTest::accessibilityLabels() {
    QFETCH(QString, style);
    QFETCH(bool, playing);
    QFETCH(QStringList, names);
    m_model->setNowPlayingStyleId(style);
    play("Song", payload(playing));
    QTRY_VERIFY(content() && content()->isVisible());
    QCOMPARE(accessibleNames(content()), names);
}

void NowPlayingViewsTest::artworkDecodedOncePerTrack() {
    QJsonObject track = payload(true);
    track.insert("artworkData", QString::fromLatin1(pngCover().toBase64()));
    play("Song", track);
    // Kept through the later play() calls, which relies on the model reusing one track object and
    // changing it in place.
    PlayingTrack* shownTrack = m_model->nowPlaying()->track();
    QTRY_VERIFY(shownTrack->hasArtwork());
    QCOMPARE(shownTrack->artwork().size(), QSize(40, 30));
    QTRY_VERIFY(content() && content()->isVisible());
    QCOMPARE(accessibleNames(shown("trackArtwork")), QStringList{"Album artwork"});
    // A jump in position is a new state of the same track: the cover is not decoded again.
    track = payload(true, 80);
    track.insert("artworkData", QString::fromLatin1(pngCover().toBase64()));
    play("Song", track);
    // Title and state are unchanged, so play() may return before the event is in. This wait makes
    // sure it was handled before the decodes are counted.
    QTRY_COMPARE(text("elapsedText"), QString("1:20"));
    QCOMPARE(shownTrack->decodes(), 1);
    QVERIFY(shownTrack->hasArtwork());
    // Bytes that are no image leave the placeholder.
    track.insert("artworkData", QString::fromLatin1(QByteArray("not an image").toBase64()));
    play("Other", track);
    // The count includes the attempt that fails. Waiting for it first shows that the new bytes
    // were tried, not that the old cover merely went away.
    QTRY_COMPARE(shownTrack->decodes(), 2);
    QTRY_VERIFY(!shownTrack->hasArtwork());
    QCOMPARE(accessibleNames(shown("trackArtwork")), QStringList{"No album artwork"});
}

void NowPlayingViewsTest::recordAngleIsContinuousAcrossPause() {
    m_model->setNowPlayingStyleId("turntable");
    play("Song", payload(true));
    QTRY_VERIFY(content() && content()->isVisible());
    QQuickItem* disc = shown("recordDisc");
    QVERIFY(disc);
    // Degrees per frame: a full turn divided by its seconds, then by the frames in a second.
    const double step = 360.0 / RecordSpin::turnSeconds / RecordTurn::framesPerSecond;
    // The check below counts seven whole frames from this angle although 20 ms have gone by, so
    // the first frame must not have turned the disc yet.
    const double start = disc->rotation();
    // Integer division drops any fraction of a millisecond.
    const int frame = 1000 / RecordTurn::framesPerSecond;
    // The pause arrives exactly as the seventh frame is drawn (play() let 20 ms pass already).
    m_clock.advance(7 * frame - FramePublication::windowMilliseconds);
    const double beforePause = disc->rotation();
    // 0.2 degrees a millisecond: a turn in 1.8 s.
    QVERIFY2(qAbs(beforePause - start - 7 * frame * 0.2) < 0.01,
             qPrintable(QString::number(beforePause - start)));
    // The reported position of 11 s is not where the clock has got to, and the angle must not
    // follow it: it depends on the time spent turning.
    play("Song", payload(false, 11));
    QCOMPARE(disc->rotation(), beforePause);
    m_clock.advance(5000);
    QCOMPARE(disc->rotation(), beforePause);
    play("Song", payload(true, 11));
    // play() has let 20 ms pass since the resume, less than a frame, so the disc has not moved on
    // yet.
    QCOMPARE(disc->rotation(), beforePause);
    m_clock.advance(frame);
    // Wider than before, because the resumed frames need not fall exactly one frame after play()
    // returned.
    QVERIFY2(qAbs(disc->rotation() - beforePause - step) < 0.5,
             qPrintable(QString::number(disc->rotation() - beforePause)));
}

void NowPlayingViewsTest::reducedMotionStandsTheRecordAtRest() {
    m_model->setNowPlayingStyleId("turntable");
    play("Song", payload(true));
    QTRY_VERIFY(content() && content()->isVisible());
    QQuickItem* disc = shown("recordDisc");
    m_clock.advance(500);
    QVERIFY(disc->rotation() > 0);
    // Takes effect at once, without the clock moving: the record goes back to zero instead of
    // stopping where it was.
    m_appearance->set({.reduceMotion = true});
    QCOMPARE(disc->rotation(), 0.0);
    m_clock.advance(2000);
    QCOMPARE(disc->rotation(), 0.0);
    m_appearance->set({});
    QCOMPARE(disc->rotation(), 0.0);
    m_clock.advance(900);
    // 900 ms at 0.2 degrees each make at most 180. Had the two seconds at rest been counted as
    // well, the angle would be 580, or 220 within one turn, so the bound tells the two apart.
    QVERIFY(disc->rotation() > 0 && disc->rotation() <= 180);
}

// A column whose ideal width is 150 beside the deck, spacing 8.
void NowPlayingViewsTest::turntableRowShares_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("deck");
    QTest::addColumn<double>("deckHeight");
    // The column takes its 150 first and the deck gets the rest: 300 - 150 - 8 = 142. The deck's
    // height follows its width at a fixed ratio, about 0.808, which gives 114.69 here and 17.77
    // for a width of 22.
    QTest::newRow("300") << 300.0 << 142.0 << 114.69;
    QTest::newRow("180") << 180.0 << 22.0 << 17.77;
}

void NowPlayingViewsTest::turntableRowShares() {
    QFETCH(double, width);
    QFETCH(double, deck);
    QFETCH(double, deckHeight);
    auto row = create(m_engine,
                      "TurntableRow { spacing: 8; Item { objectName: 'deck' }"
                      " Item { objectName: 'column'; implicitWidth: 150; implicitHeight: 60 } }",
                      {{"width", width}});
    QVERIFY(row);
    QQuickItem* deckItem = item(row.get(), "deck");
    QQuickItem* column = item(row.get(), "column");
    QCOMPARE(deckItem->width(), deck);
    // The expected heights are rounded to two decimals, so half of the last digit is allowed.
    QVERIFY(qAbs(deckItem->height() - deckHeight) < 0.005);
    QCOMPARE(column->x(), deck + 8);
    QCOMPARE(column->width(), width - deck - 8);
    // As tall as the taller child, each centred.
    QVERIFY(qAbs(row->height() - std::max(deckHeight, 60.0)) < 0.005);
    // The taller child changes between the rows. At 300 the deck sets the height and the column
    // sits near 27.35; at 180 the column's 60 sets it and the deck sits near 21.12.
    QCOMPARE(column->y(), (row->height() - 60) / 2);
    QCOMPARE(deckItem->y(), (row->height() - deckItem->height()) / 2);
}

// The class is declared in a source file, so moc's output is included after it; without that the
// test class would have no meta-object code to link.
QTEST_MAIN(NowPlayingViewsTest)
#include "tst_nowplayingviews.moc"
