/*
 * Drives a NowPlayingModel with fed track lines and a hand-advanced clock, and checks when its
 * progress value moves, when its track is dropped and how start and stop treat the service. QtTest
 * runs init before and cleanup after each test, so each gets a new model; startPlaying then brings
 * it to a shown, playing track. Waits on the adapter process poll in real time with the QTRY
 * macros, while ticks and deadlines move only when a test advances m_clock.
 */
#include "FakeAdapter.h"
#include "ManualClock.h"
#include "NowPlayingModel.h"

#include <QSignalSpy>
#include <QTest>

// The model over a real service whose adapter is a stand-in the test feeds; time is the test's.
class NowPlayingModelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsOneServiceOnly();
    void progressTicksJustAfterEachSecondWhilePlaying();
    void pauseStopsTheClockAndDropsItsPendingTick();
    void stopClearsOnlyWhenAsked_data();
    void stopClearsOnlyWhenAsked();
    void stoppedModelIgnoresLateTicks();

private:
    void startPlaying(const QString& title);

    // Declared first because the publication and the model are built on it; members are destroyed
    // in reverse order, so it outlives both.
    ManualClock m_clock;
    std::unique_ptr<FramePublication> m_publication;
    std::unique_ptr<FakeAdapters> m_adapters;
    std::unique_ptr<NowPlayingModel> m_model;
};

void NowPlayingModelTest::init() {
    m_clock = ManualClock();
    // Updates run at once in list order, so a test can check a cell as soon as advance returns.
    m_publication = std::make_unique<FramePublication>(
        m_clock, [](const QList<FramePublication::Update>& updates) {
            for (const auto& update : updates)
                update();
        });
    m_adapters = std::make_unique<FakeAdapters>();
    m_model = std::make_unique<NowPlayingModel>(m_publication.get(), m_clock, m_adapters->fed());
}

void NowPlayingModelTest::cleanup() {
    m_model.reset();
    m_adapters.reset();
    // Waiting for the child to exit keeps it out of the next test's process count.
    QTRY_VERIFY(childProcesses().isEmpty());
}

void NowPlayingModelTest::startPlaying(const QString& title) {
    m_model->start();
    QTRY_VERIFY(m_adapters->openFeed());
    QVERIFY(m_adapters->feed(FakeAdapters::line(title, true)));
    QTRY_VERIFY(m_model->hasTrack());
}

void NowPlayingModelTest::startsOneServiceOnly() {
    QSignalSpy services(m_model.get(), &NowPlayingModel::serviceChanged);
    m_model->start();
    NowPlayingService* first = m_model->service();
    m_model->start();
    QCOMPARE(m_model->service(), first);
    QCOMPARE(services.count(), 1);
    QTRY_COMPARE(childProcesses().size(), 1);
}

void NowPlayingModelTest::progressTicksJustAfterEachSecondWhilePlaying() {
    const double start = m_clock.wallTime();
    // Starting 300 ms into a second tells the two schedules apart: ticks counted from the first
    // one would show 1.3, not 1.0.
    m_clock.advance(300);
    startPlaying(QStringLiteral("Song"));
    QSignalSpy moves(&m_model->progressDate, &DisplayCell::changed);
    const auto shown = [&] { return m_model->progressDate.value() - start; };
    // The first tick comes at once and shows in the publication's window.
    m_clock.advance(FramePublication::windowMilliseconds);
    QCOMPARE(moves.count(), 1);
    QVERIFY(qAbs(shown() - 0.3) < 1e-6);
    // The next ones come just after each whole second.
    m_clock.advance(980 - 300 - FramePublication::windowMilliseconds);
    QCOMPARE(moves.count(), 1);
    for (int second = 1; second <= 3; ++second) {
        // The clock stops at 1980, 2980 and 3980 ms, each 980 ms past a boundary, which leaves
        // time for the tick and its publication.
        m_clock.advance(1000);
        QCOMPARE(moves.count(), 1 + second);
        QVERIFY2(shown() >= second && shown() < second + 0.005,
                 qPrintable(QString::number(shown())));
    }
}

void NowPlayingModelTest::pauseStopsTheClockAndDropsItsPendingTick() {
    startPlaying(QStringLiteral("Song"));
    m_clock.advance(1000);
    const double shown = m_model->progressDate.value();
    QVERIFY(m_adapters->feed(FakeAdapters::line(QStringLiteral("Song"), false)));
    QTRY_VERIFY(!m_model->service()->track()->playing);
    // Lets an update already queued at the pause come out before the long wait.
    m_clock.advance(FramePublication::windowMilliseconds);
    m_clock.advance(5000);
    QCOMPARE(m_model->progressDate.value(), shown);
    QVERIFY(m_model->hasTrack());
    // The pause grace ends 30 s after the pause; nothing but its deadline is pending.
    QCOMPARE(m_clock.pending(), 1);
    // With the 5 s above this makes 30 s plus one window, just past the deadline.
    m_clock.advance(25'000);
    QVERIFY(!m_model->hasTrack());
}

void NowPlayingModelTest::stopClearsOnlyWhenAsked_data() {
    QTest::addColumn<bool>("clear");
    QTest::newRow("collapsed: kept") << false;
    QTest::newRow("hidden: cleared") << true;
}

void NowPlayingModelTest::stopClearsOnlyWhenAsked() {
    QFETCH(bool, clear);
    startPlaying(QStringLiteral("Song"));
    m_model->stop(clear);
    QVERIFY(!m_model->service());
    QCOMPARE(m_model->hasTrack(), !clear);
    QTRY_VERIFY(childProcesses().isEmpty());
    // A fresh start runs a fresh adapter.
    m_model->start();
    QVERIFY(m_model->service());
}

void NowPlayingModelTest::stoppedModelIgnoresLateTicks() {
    const double start = m_clock.wallTime();
    startPlaying(QStringLiteral("Song"));
    m_clock.advance(1000);
    // The clock stands exactly one second after the start, with that second's tick still to show.
    m_model->stop(false);
    m_clock.advance(10'000);
    QCOMPARE(m_model->progressDate.value(), start);
    QCOMPARE(m_clock.pending(), 0);
}

// A core application is enough: the child processes need an event loop, but nothing here needs a
// display.
QTEST_GUILESS_MAIN(NowPlayingModelTest)
#include "tst_nowplayingmodel.moc"
