/*
 * Runs the now-playing adapter as a child process and checks what it writes and how it exits. A
 * Stream keeps one adapter running and collects its decoded events, while the tests change players
 * over D-Bus or start a second adapter that sends a command. The effect is then awaited in the
 * stream, because players, adapter and test are separate processes. Cleanup stops the mpv players
 * after each test, so the next one starts without them.
 */
#include "FakeMprisPlayer.h"
#include "MpvPlayers.h"
#include "NowPlayingState.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString adapterPath = QStringLiteral(VANTOREL_BIN_DIR "/vantorel-nowplaying-adapter");
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Seconds since the epoch, with milliseconds as the fraction. Decoding gets this as its time, and
// the timestamp check compares against the same clock.
double now() {
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// The adapter in stream mode; every line it writes is decoded as the service decodes it.
class Stream {
public:
    // The handler is connected before the process starts, so no output is missed. Output can
    // arrive in pieces; canReadLine() leaves an unfinished line in the buffer until its newline
    // comes. Lines that do not decode are kept, so a test can insist that there were none.
    Stream() {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine();
                const auto event = NowPlayingEvent::decode(line, now());
                if (event)
                    m_tracks.append(event->payload);
                else
                    m_undecoded.append(line);
            }
        });
        m_process.start(adapterPath,
                        {QStringLiteral("stream"), QStringLiteral("--no-diff"),
                         QStringLiteral("--debounce=100"), QStringLiteral("--micros")});
    }
    // Ends the process while the lists are still alive. m_process is declared first and so
    // destroyed last, after the lists its handler appends to.
    ~Stream() {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool started() { return m_process.waitForStarted(); }
    const QList<NowPlayingTrack>& tracks() const { return m_tracks; }
    const QList<QByteArray>& undecoded() const { return m_undecoded; }
    // Returns a copy, so a track a test holds stays as it was when later events arrive. Empty
    // until the first event.
    std::optional<NowPlayingTrack> last() const {
        return m_tracks.isEmpty() ? std::nullopt : std::optional(m_tracks.constLast());
    }
    // Looks at the newest event alone and is false before the first one, which makes it fit for
    // polling. A null QString equals an empty one, so lastIs(QString(), false) means "no title,
    // not playing".
    bool lastIs(const QString& title, bool playing) const {
        const auto track = last();
        return track && track->title == title && track->playing == playing;
    }

private:
    QProcess m_process;
    QList<NowPlayingTrack> m_tracks;
    QList<QByteArray> m_undecoded;
};

// An exit code of -1 means that the adapter did not start, crashed or ran out of time; it
// satisfies neither the checks for 0 or 2 nor the one for a positive code.
struct CommandResult {
    int exitCode = -1;
    QByteArray standardError;
};

// Blocks without running the event loop, so events a Stream receives meanwhile are handled at the
// next QTRY. After ten seconds it gives up, and the QProcess destructor kills what still runs.
CommandResult runAdapter(const QStringList& arguments) {
    QProcess process;
    process.start(adapterPath, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

} // namespace

// The adapter against real mpv players (with the MPRIS plugin) on the private session bus, and
// against fake players the test itself puts on that bus.
class AdapterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void reportsPlayingTrackAndItsPosition();
    void commandsReachThePlayer();
    void quittingPlayerLeavesNoTitle();
    void playerThatStartsPlayingBecomesCurrent();
    void identifierDropsInstanceSuffix();
    void stalledPlayerDoesNotStallOthers();
    void sendWithoutPlayerFails_data();
    void sendWithoutPlayerFails();
    void refusesUnknownArguments_data();
    void refusesUnknownArguments();

private:
    QProcess* startMpv(const QStringList& files, bool paused) { return m_mpv.start(files, paused); }
    static QString busNameOf(const QProcess& player) { return MpvPlayers::busNameOf(player); }
    void callPlayer(const QString& busName, const QString& method);

    MpvPlayers m_mpv;
    // The bytes of the cover file as written to disk, to compare with the artwork in the stream.
    QByteArray m_cover;
};

// A skip or failure here keeps the other tests from running. A missing session bus or missing mpv
// parts skip them, whereas an adapter that was not built counts as a failure.
void AdapterTest::initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
    QVERIFY2(QFile::exists(adapterPath), "the adapter is not built");
    if (const QString missing = m_mpv.missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));

    // Long tones, so that no track ends while a test runs. Only the folder "covered" has artwork.
    QVERIFY(m_mpv.writeTone(QStringLiteral("plain/one.ogg"), QStringLiteral("First Tone"), 440));
    QVERIFY(m_mpv.writeTone(QStringLiteral("plain/two.ogg"), QStringLiteral("Second Tone"), 550));
    QVERIFY(
        m_mpv.writeTone(QStringLiteral("covered/three.ogg"), QStringLiteral("Third Tone"), 660));
    const QString cover = m_mpv.filePath(QStringLiteral("covered/cover.png"));
    QVERIFY(m_mpv.writeCover(QStringLiteral("covered/cover.png")));
    QFile coverFile(cover);
    QVERIFY(coverFile.open(QIODevice::ReadOnly));
    m_cover = coverFile.readAll();
    QVERIFY(!m_cover.isEmpty());
}

// Qt Test calls this after failed tests too. The tests of sending without a player rely on no mpv
// being left over.
void AdapterTest::cleanup() {
    m_mpv.stopAll();
}

// Waits for the reply, so the player has answered when this returns. A failed QCOMPARE leaves only
// this helper: the failure is recorded, but the calling test goes on.
void AdapterTest::callPlayer(const QString& busName, const QString& method) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(busName, mprisPath, playerInterface, method));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
}

void AdapterTest::reportsPlayingTrackAndItsPosition() {
    Stream stream;
    QVERIFY(stream.started());
    // Starting paused gives a known first state, so playback begins with the Play call below.
    QProcess* player = startMpv({QStringLiteral("plain/one.ogg")}, true);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), false), 10000);
    // Asked for only now, because the track in the stream proves that the player is on the bus.
    const QString busName = busNameOf(*player);
    QVERIFY(!busName.isEmpty());

    callPlayer(busName, QStringLiteral("Play"));
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), true), 1000);
    const NowPlayingTrack playing = *stream.last();
    QCOMPARE(playing.artist, QStringLiteral("Oscillator"));
    QCOMPARE(playing.album, QStringLiteral("Sines"));
    // The encoded length need not be exactly 60 seconds, hence the half second either way.
    QVERIFY2(qAbs(playing.duration - 60) < 0.5, qPrintable(QString::number(playing.duration)));
    QCOMPARE(playing.rate, 1.0);
    QVERIFY(qAbs(playing.timestamp - now()) < 2);
    QCOMPARE(playing.sourceURL, QUrl::fromLocalFile(m_mpv.filePath("plain/one.ogg")));
    QVERIFY(!playing.artworkData);
    QVERIFY(!playing.prohibitsSkip);

    // Playing for 0.7 seconds has to move the position by at least 0.5; the other 0.2 are slack
    // for delays. From 0.1 at Play, for example, the pause must report 0.6 or more.
    QTest::qWait(700);
    callPlayer(busName, QStringLiteral("Pause"));
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), false), 1000);
    const NowPlayingTrack paused = *stream.last();
    QVERIFY2(paused.elapsed >= playing.elapsed + 0.5,
             qPrintable(QStringLiteral("%1 then %2").arg(playing.elapsed).arg(paused.elapsed)));
    QCOMPARE(paused.rate, 0.0);
    QVERIFY(stream.undecoded().isEmpty());
}

void AdapterTest::commandsReachThePlayer() {
    Stream stream;
    QVERIFY(stream.started());
    // Two files, so that next and previous have somewhere to go.
    startMpv({QStringLiteral("plain/one.ogg"), QStringLiteral("plain/two.ogg")}, false);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), true), 10000);

    // 4 moves to the second tone, 2 pauses it, 2 again resumes it, and 5 returns to the first.
    // Each step waits for its state in the stream, since an exit code of 0 alone does not show
    // that the player followed.
    QCOMPARE(runAdapter({QStringLiteral("send"), QStringLiteral("4")}).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("Second Tone"), true), 2000);
    QCOMPARE(runAdapter({QStringLiteral("send"), QStringLiteral("2")}).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("Second Tone"), false), 2000);
    QCOMPARE(runAdapter({QStringLiteral("send"), QStringLiteral("2")}).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("Second Tone"), true), 2000);
    QCOMPARE(runAdapter({QStringLiteral("send"), QStringLiteral("5")}).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), true), 2000);
    QVERIFY(stream.undecoded().isEmpty());
}

void AdapterTest::quittingPlayerLeavesNoTitle() {
    Stream stream;
    QVERIFY(stream.started());
    QProcess* player = startMpv({QStringLiteral("plain/one.ogg")}, false);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), true), 10000);
    player->terminate();
    // The adapter has to write an event with an empty title; if it stayed silent, "First Tone"
    // would remain the last one and time out here.
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QString(), false), 2000);
    QVERIFY(stream.undecoded().isEmpty());
}

void AdapterTest::playerThatStartsPlayingBecomesCurrent() {
    Stream stream;
    QVERIFY(stream.started());
    startMpv({QStringLiteral("plain/one.ogg")}, false);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), true), 10000);
    QProcess* second = startMpv({QStringLiteral("covered/three.ogg")}, true);
    // The stream cannot tell when the paused newcomer is ready, as it should not appear there, so
    // its bus name is polled instead.
    QTRY_VERIFY_WITH_TIMEOUT(!busNameOf(*second).isEmpty(), 10000);
    // Paused, the newcomer does not take over from the player that plays.
    QTest::qWait(300);
    QVERIFY(stream.lastIs(QStringLiteral("First Tone"), true));

    callPlayer(busNameOf(*second), QStringLiteral("Play"));
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("Third Tone"), true), 1000);
    // Besides the change of player, this checks that the artwork arrives byte for byte.
    QCOMPARE(stream.last()->artworkData, std::optional(m_cover));
    QVERIFY(stream.undecoded().isEmpty());
}

void AdapterTest::identifierDropsInstanceSuffix() {
    Stream stream;
    QVERIFY(stream.started());
    // Waits until the running adapter has reported that nothing plays, so that the fake player is
    // found as a newcomer and not at start-up.
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QString(), false), 2000);
    FakeMprisPlayer fake(
        QStringLiteral("org.mpris.MediaPlayer2.fake.instance123"),
        {{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
         {QStringLiteral("Metadata"),
          QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Fake Song")},
                      {QStringLiteral("xesam:artist"),
                       QStringList{QStringLiteral("One"), QStringLiteral("Two")}}}},
         {QStringLiteral("CanGoNext"), false},
         {QStringLiteral("Position"), qlonglong(2'000'000)}},
        true);
    QVERIFY(fake.publish());
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("Fake Song"), true), 2000);
    const NowPlayingTrack track = *stream.last();
    // What follows the MPRIS prefix loses its ".instance123", which leaves "fake". The two artists
    // are joined with a comma, the position of 2,000,000 microseconds becomes 2.0 seconds, and
    // CanGoNext being false turns into prohibitsSkip.
    QCOMPARE(track.bundleIdentifier, std::optional(QStringLiteral("fake")));
    QCOMPARE(track.artist, QStringLiteral("One, Two"));
    QCOMPARE(track.elapsed, 2.0);
    QVERIFY(track.prohibitsSkip);
}

void AdapterTest::stalledPlayerDoesNotStallOthers() {
    Stream stream;
    QVERIFY(stream.started());
    QProcess* player = startMpv({QStringLiteral("plain/one.ogg")}, false);
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), true), 10000);
    const QString busName = busNameOf(*player);
    QVERIFY(!busName.isEmpty());

    // The last argument makes this player leave calls unanswered, while calls() still counts them.
    FakeMprisPlayer stalled(QStringLiteral("org.mpris.MediaPlayer2.stalled"), {}, false);
    QVERIFY(stalled.publish());
    // The adapter is now waiting for an answer that never comes (it gives up after a second).
    QTRY_VERIFY_WITH_TIMEOUT(stalled.calls() > 0, 2000);
    callPlayer(busName, QStringLiteral("Pause"));
    // The limit of 800 ms lies below the one second the adapter waits for the stalled player. An
    // adapter that blocked on that answer would report the pause too late.
    QTRY_VERIFY_WITH_TIMEOUT(stream.lastIs(QStringLiteral("First Tone"), false), 800);
}

void AdapterTest::sendWithoutPlayerFails_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("play/pause") << QStringLiteral("2");
    QTest::newRow("next") << QStringLiteral("4");
    QTest::newRow("previous") << QStringLiteral("5");
    // 3 is a number but not a command, so it gets past the argument check and still has to fail.
    QTest::newRow("unknown command") << QStringLiteral("3");
}

// Any positive code will do, but -1 from runAdapter() will not. The single newline means exactly
// one line of explanation.
void AdapterTest::sendWithoutPlayerFails() {
    QFETCH(QString, command);
    const CommandResult result = runAdapter({QStringLiteral("send"), command});
    QVERIFY(result.exitCode > 0);
    QCOMPARE(result.standardError.count('\n'), 1);
}

// Each row must be refused before any work starts. The two "stream" rows would otherwise keep the
// adapter running until runAdapter() gives up and returns -1.
void AdapterTest::refusesUnknownArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("unknown mode") << QStringList{QStringLiteral("watch")};
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("stream"), QStringLiteral("--diff")};
    QTest::newRow("bad debounce") << QStringList{QStringLiteral("stream"),
                                                 QStringLiteral("--debounce=soon")};
    QTest::newRow("send without number") << QStringList{QStringLiteral("send")};
    QTest::newRow("send with text") << QStringList{QStringLiteral("send"), QStringLiteral("next")};
    QTest::newRow("send with two numbers")
        << QStringList{QStringLiteral("send"), QStringLiteral("2"), QStringLiteral("4")};
}

void AdapterTest::refusesUnknownArguments() {
    QFETCH(QStringList, arguments);
    const CommandResult result = runAdapter(arguments);
    // Wrong usage has its own exit code, 2, where a command that finds no player just needs a
    // positive one.
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.standardError.startsWith("usage: "));
    QCOMPARE(result.standardError.count('\n'), 1);
}

// No window system is needed: the core application provides the event loop that QProcess and D-Bus
// use.
QTEST_GUILESS_MAIN(AdapterTest)
#include "tst_adapter.moc"
