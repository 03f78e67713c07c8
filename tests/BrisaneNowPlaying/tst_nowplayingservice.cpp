/*
 * Drives the now playing service from outside and checks the track, visibility and fallback state
 * it reports. Its input comes from an adapter child process writing JSON lines, or, once that
 * stream is missing, ended or flooded, from media players on the session bus. Child processes and
 * the bus answer in their own time, so results are awaited with the QTRY macros, while the grace
 * period and polling follow a manual clock moved by the tests. Spies and message filters are set
 * up before the event they watch for.
 */
#include "FakeAdapter.h"
#include "FakeMprisPlayer.h"
#include "ManualClock.h"
#include "NowPlayingService.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// A path with no program behind it, which sends the service to its fallback from the start.
const QString missingAdapter = QStringLiteral("/nonexistent/vantorel-nowplaying-adapter");

// Resident memory of this process in kB.
qint64 residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line looks like "VmRSS:   5124 kB". Skipping six characters, trimming and taking the
        // first word leaves 5124.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// Takes seconds and writes microseconds, so an elapsed time of 10 becomes 10000000. The timestamp
// says when that elapsed time was true.
QJsonObject timed(double elapsed, double timestamp, double duration = 300) {
    return {{QStringLiteral("durationMicros"), duration * 1e6},
            {QStringLiteral("elapsedTimeMicros"), elapsed * 1e6},
            {QStringLiteral("timestampEpochMicros"), timestamp * 1e6}};
}

} // namespace

// The service against stand-in adapters (real child processes running shell scripts) and
// against fake players on the private session bus.
class NowPlayingServiceTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void appliesValidLinesAndDropsInvalidOnes();
    void appliesALineOnlyOnceItsLineFeedArrives();
    void reSentStateIsNoChange_data();
    void reSentStateIsNoChange();
    void pausedTrackDisappearsAfterTheGrace();
    void failingAdapterLeavesForTheFallback_data();
    void failingAdapterLeavesForTheFallback();
    void floodLeavesForTheFallbackAndFreesItsMemory();
    void silentAdapterHoldsNothingUp();
    void stopEndsAndReapsTheAdapter();
    void commandsRunTheAdapterOnce();
    void fallbackReadsTheScriptablePlayer_data();
    void fallbackReadsTheScriptablePlayer();
    void fallbackWaitsUntilPollingIsAllowed();

private:
    // Shared by all tests and never reset, so tests read the current time from it and do not
    // assume a starting value.
    ManualClock m_clock;
};

// Qt Test calls this after each test function and each table row, when the local service and
// adapters have been destroyed.
void NowPlayingServiceTest::cleanup() {
    // Every service is gone by now: nothing it started may be left running or unreaped.
    QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
}

void NowPlayingServiceTest::appliesValidLinesAndDropsInvalidOnes() {
    FakeAdapters adapters;
    NowPlayingService service(m_clock, adapters.fed());
    QSignalSpy changes(&service, &NowPlayingService::trackChanged);
    // Retried because the adapter is a separate process and may not be ready yet when the
    // constructor returns.
    QTRY_VERIFY(adapters.openFeed());
    // Four lines in one write: the second is not JSON and the third has a number as title. Both
    // are skipped without ending the stream, so just First and Second count as changes.
    QVERIFY(adapters.feed(FakeAdapters::line(QStringLiteral("First"), true) + "not json\n" +
                          "{\"payload\":{\"title\":42}}\n" +
                          FakeAdapters::line(QStringLiteral("Second"), true)));
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(service.track()->title, QStringLiteral("Second"));
    QVERIFY(service.isVisible());
    QVERIFY(!service.usesFallback());
}

void NowPlayingServiceTest::appliesALineOnlyOnceItsLineFeedArrives() {
    FakeAdapters adapters;
    NowPlayingService service(m_clock, adapters.fed());
    QTRY_VERIFY(adapters.openFeed());
    const QByteArray line = FakeAdapters::line(QStringLiteral("Halves"), true);
    QVERIFY(adapters.feed(line.left(10)));
    // The line ends in a line feed. After the first 10 bytes, size - 11 more leave exactly that
    // last byte unsent: of 60 bytes, 10 and 49 are written.
    QVERIFY(adapters.feed(line.mid(10, line.size() - 11)));
    // A marker line after a pause proves the halves were read without being applied.
    QTest::qWait(100);
    QVERIFY(!service.track());
    QVERIFY(adapters.feed("\n"));
    QTRY_VERIFY(service.track());
    QCOMPARE(service.track()->title, QStringLiteral("Halves"));
}

void NowPlayingServiceTest::reSentStateIsNoChange_data() {
    QTest::addColumn<QJsonObject>("resent");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("changes");
    // Read from the same clock as the first line of the test. Nothing advances it in between, so
    // both share one starting time.
    const double start = m_clock.wallTime();
    // 15 s at start + 5 describes the same playback as 10 s at start, so it is no change. The next
    // two rows differ by 1.4 s and 1.6 s, which puts the tolerance between those values.
    QTest::newRow("same state, fresh timestamp") << timed(15, start + 5) << true << 1;
    QTest::newRow("1.4 s off") << timed(11.4, start) << true << 1;
    QTest::newRow("1.6 s off") << timed(11.6, start) << true << 2;
    QTest::newRow("paused") << timed(10, start) << false << 2;
}

void NowPlayingServiceTest::reSentStateIsNoChange() {
    QFETCH(QJsonObject, resent);
    QFETCH(bool, playing);
    QFETCH(int, changes);
    FakeAdapters adapters;
    NowPlayingService service(m_clock, adapters.fed());
    QSignalSpy spy(&service, &NowPlayingService::trackChanged);
    QTRY_VERIFY(adapters.openFeed());
    QVERIFY(adapters.feed(
        FakeAdapters::line(QStringLiteral("Song"), true, timed(10, m_clock.wallTime()))));
    QTRY_COMPARE(spy.count(), 1);
    // Lines are applied in order, so once Marker is seen the re-sent line has been handled, even
    // if it caused no signal. Marker itself adds the extra one in the final count.
    QVERIFY(adapters.feed(FakeAdapters::line(QStringLiteral("Song"), playing, resent) +
                          FakeAdapters::line(QStringLiteral("Marker"), playing)));
    QTRY_COMPARE(service.track()->title, QStringLiteral("Marker"));
    QCOMPARE(spy.count(), changes + 1);
}

void NowPlayingServiceTest::pausedTrackDisappearsAfterTheGrace() {
    FakeAdapters adapters;
    NowPlayingService service(m_clock, adapters.fed());
    QSignalSpy visibility(&service, &NowPlayingService::visibilityChanged);
    QTRY_VERIFY(adapters.openFeed());
    QVERIFY(adapters.feed(FakeAdapters::line(QStringLiteral("Paused"), false)));
    QTRY_VERIFY(service.isVisible());
    QCOMPARE(visibility.count(), 1);
    // The grace is 30 s, tested to the millisecond: still visible after 29999 ms, hidden after one
    // more. Only visibility changes, the paused track itself is kept.
    m_clock.advance(29'999);
    QVERIFY(service.isVisible());
    m_clock.advance(1);
    QVERIFY(!service.isVisible());
    QCOMPARE(visibility.count(), 2);
    QCOMPARE(service.track()->title, QStringLiteral("Paused"));
}

void NowPlayingServiceTest::failingAdapterLeavesForTheFallback_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("logged");
    // An empty script selects the missing adapter. An empty log text means that no "stream ended"
    // warning may appear, as there never was a stream.
    QTest::newRow("missing") << QByteArray() << QString();
    QTest::newRow("exits at once")
        << QByteArray("exit 0")
        << QStringLiteral("Brisane Now Playing: adapter stream ended (0); Rhythmbox/Spotify "
                          "fallback");
    // A track has already been delivered when the adapter exits with 3, so this row also shows
    // that leaving for the fallback clears it.
    QTest::newRow("fails after a track")
        << QByteArray("echo '{\"payload\":{\"title\":\"Last\",\"playing\":true}}'; sleep 0.2; "
                      "exit 3")
        << QStringLiteral("Brisane Now Playing: adapter stream ended (3); Rhythmbox/Spotify "
                          "fallback");
}

void NowPlayingServiceTest::failingAdapterLeavesForTheFallback() {
    QFETCH(QByteArray, script);
    QFETCH(QString, logged);
    FakeAdapters adapters;
    // Both filters must be in place before the service starts, since the warning can come soon
    // after. ignoreMessage also fails the test if the expected warning never appears.
    if (logged.isEmpty())
        QTest::failOnWarning(QRegularExpression(QStringLiteral("adapter stream ended")));
    else
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
    NowPlayingService service(
        m_clock, script.isEmpty() ? missingAdapter : adapters.script(QStringLiteral("a"), script));
    QTRY_VERIFY(service.usesFallback());
    QVERIFY(!service.track());
    QVERIFY(!service.isVisible());
}

void NowPlayingServiceTest::floodLeavesForTheFallbackAndFreesItsMemory() {
    FakeAdapters adapters;
    // Taken before the service exists, so that everything it buffers counts as growth.
    const qint64 before = residentKilobytes();
    // The script writes 25 MiB without a line feed, more than the 20 MiB held for one unfinished
    // line. It then sleeps, so the fallback is caused by the flood and not by the stream ending.
    NowPlayingService service(
        m_clock, adapters.script(QStringLiteral("flood"),
                                 "head -c 26214400 /dev/zero | tr '\\0' a; exec sleep 600"));
    QTRY_VERIFY_WITH_TIMEOUT(service.usesFallback(), 20000);
    QVERIFY(!service.track());
    // The 20 MiB held back for the unfinished line are given back.
    QTRY_VERIFY2_WITH_TIMEOUT(
        residentKilobytes() - before < 6 * 1024,
        qPrintable(
            QStringLiteral("%1 kB before, %2 kB after").arg(before).arg(residentKilobytes())),
        5000);
}

void NowPlayingServiceTest::silentAdapterHoldsNothingUp() {
    FakeAdapters adapters;
    NowPlayingService service(m_clock, adapters.script(QStringLiteral("silent"), "exec sleep 600"));
    // The event loop keeps turning while the adapter says nothing.
    int turns = 0;
    QTimer ticker;
    // A constructor or read that waited for the adapter would hold up these timeouts. The counter
    // is declared before the timer and therefore outlives it.
    connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(10);
    QTRY_VERIFY(turns >= 10);
    QVERIFY(!service.track());
    // Silence alone is not a failure: while the process runs, the service stays with it.
    QVERIFY(!service.usesFallback());
}

void NowPlayingServiceTest::stopEndsAndReapsTheAdapter() {
    FakeAdapters adapters;
    // An adapter ended by stop() must not be reported as one that failed, nor lead to the fallback
    // checked below.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("adapter stream ended")));
    NowPlayingService service(m_clock, adapters.fed());
    QSignalSpy changes(&service, &NowPlayingService::trackChanged);
    QTRY_VERIFY(adapters.openFeed());
    QVERIFY(adapters.feed(FakeAdapters::line(QStringLiteral("Playing"), true)));
    QTRY_VERIFY(service.track());
    service.stop();
    QVERIFY(!service.track());
    // Checked while the service still exists, so stop() has to end the process itself and not
    // leave it to the destructor.
    QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
    QVERIFY(!service.usesFallback());
    // The one change is the track arriving. Clearing it in stop() sends no trackChanged.
    QCOMPARE(changes.count(), 1);
}

void NowPlayingServiceTest::commandsRunTheAdapterOnce() {
    FakeAdapters adapters;
    const QByteArray log = QFile::encodeName(adapters.path(QStringLiteral("commands.log")));
    // One script plays both roles: started with "send" it logs its arguments and exits, otherwise
    // it stays alive as the silent stream.
    NowPlayingService service(
        m_clock,
        adapters.script(QStringLiteral("commands"), "if [ \"$1\" = send ]; then echo \"$@\" >> '" +
                                                        log + "'; exit 0; fi\nexec sleep 600"));
    service.send(NowPlayingService::Command::next);
    service.send(NowPlayingService::Command::toggle);
    // Each command is a run of its own, so they may finish in either order.
    const auto commands = [&] {
        QFile file(QString::fromLocal8Bit(log));
        // Until the first command has run there is no log file, which gives an empty list and
        // another try.
        QList<QByteArray> lines =
            file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // The final line feed yields the empty entry, which sorts first. next is logged as 4 and
    // toggle as 2, and an exact match shows that neither ran twice.
    QTRY_COMPARE(commands(), (QList<QByteArray>{"", "send 2", "send 4"}));
}

void NowPlayingServiceTest::fallbackReadsTheScriptablePlayer_data() {
    QTest::addColumn<QString>("player");
    QTest::addColumn<QByteArray>("artwork");
    QTest::newRow("rhythmbox") << QStringLiteral("rhythmbox") << QByteArray("cover bytes");
    // Spotify names an address, which is fetched only over https.
    QTest::newRow("spotify") << QStringLiteral("spotify") << QByteArray();
}

void NowPlayingServiceTest::fallbackReadsTheScriptablePlayer() {
    QFETCH(QString, player);
    QFETCH(QByteArray, artwork);
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
    FakeAdapters adapters;
    QFile cover(adapters.path(QStringLiteral("cover.png")));
    QVERIFY(cover.open(QIODevice::WriteOnly) && cover.write("cover bytes") > 0);
    cover.close();
    // Rhythmbox points to a local file whose bytes become the artwork. The plain http address for
    // Spotify must leave the artwork empty.
    const QString artUrl = player == QStringLiteral("spotify")
                               ? QStringLiteral("http://127.0.0.1:9/cover.png")
                               : QUrl::fromLocalFile(cover.fileName()).toString();
    // Held by pointer so that the player can be removed from the bus in the middle of the test.
    auto fake = std::make_unique<FakeMprisPlayer>(
        QStringLiteral("org.mpris.MediaPlayer2.") + player,
        QVariantMap{
            {QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
            {QStringLiteral("Position"), qlonglong(5'000'000)},
            {QStringLiteral("Metadata"),
             QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Radio Song")},
                         {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Singer")}},
                         {QStringLiteral("mpris:length"), qlonglong(215'000'000)},
                         {QStringLiteral("mpris:artUrl"), artUrl}}}});

    NowPlayingService service(m_clock, missingAdapter);
    // The fallback asks players only once this is enabled.
    service.setNotchEnabled(true);
    QTRY_VERIFY(service.usesFallback());
    // The player is not published yet, so the fallback starts without a track and has to pick it
    // up when it appears.
    QVERIFY(!service.track());
    QVERIFY(fake->publish());
    QTRY_VERIFY(service.track());
    QCOMPARE(service.track()->title, QStringLiteral("Radio Song"));
    QCOMPARE(service.track()->artist, QStringLiteral("Singer"));
    // Players report microseconds and the track holds seconds: 215000000 becomes 215.0 and the
    // position 5000000 becomes 5.0.
    QCOMPARE(service.track()->duration, 215.0);
    QCOMPARE(service.track()->elapsed, 5.0);
    QCOMPARE(service.track()->bundleIdentifier, std::optional(player));
    QCOMPARE(service.track()->artworkData.value_or(QByteArray()), artwork);
    QVERIFY(service.isVisible());

    // Polled once a second on the clock.
    const QString self = QDBusConnection::sessionBus().baseService();
    const int reads = fake->callsFrom(self);
    m_clock.advance(1000);
    QTRY_VERIFY(fake->callsFrom(self) > reads);

    // With the fallback in use, the command goes to the player over the bus instead of starting
    // the adapter.
    service.send(NowPlayingService::Command::next);
    QTRY_COMPARE(fake->performed(), QStringList{QStringLiteral("Next")});

    // Destroying the player stands for quitting it: the track and its visibility must go without
    // another clock advance.
    fake.reset();
    QTRY_VERIFY(!service.track());
    QVERIFY(!service.isVisible());
}

void NowPlayingServiceTest::fallbackWaitsUntilPollingIsAllowed() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
    FakeMprisPlayer fake(QStringLiteral("org.mpris.MediaPlayer2.rhythmbox"),
                         {{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                          {QStringLiteral("Metadata"), QVariantMap{{QStringLiteral("xesam:title"),
                                                                    QStringLiteral("Unasked")}}}});
    // Published before the service starts, so a playing track is there to be found and only the
    // missing permission keeps it unread.
    QVERIFY(fake.publish());
    NowPlayingService service(m_clock, missingAdapter);
    QTRY_VERIFY(service.usesFallback());
    // Three times the polling interval of one second, enough for several polls if they were
    // running.
    m_clock.advance(3000);
    // Polls start on the clock: none waits there, and none has asked the player.
    QCOMPARE(m_clock.pending(), 0);
    QCOMPARE(fake.callsFrom(QDBusConnection::sessionBus().baseService()), 0);
    QVERIFY(!service.track());
    // Enabling is enough to get the track; the clock is not advanced again.
    service.setNotchEnabled(true);
    QTRY_VERIFY(service.track());
    QCOMPARE(service.track()->title, QStringLiteral("Unasked"));
}

QTEST_GUILESS_MAIN(NowPlayingServiceTest)
#include "tst_nowplayingservice.moc"
