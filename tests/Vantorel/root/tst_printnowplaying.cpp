/*
 * Runs the built program with --print-now-playing as a separate process and checks its standard
 * output, error text and exit status. A fake media player published on the session bus supplies
 * the track, and the test then sends the change signal itself. Output is polled with the QTRY
 * macros, which keep this process's event loop turning while the program works.
 */
#include "FakeMprisPlayer.h"
#include "ModeOutput.h"

#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

const QString program = QStringLiteral(VANTOREL_BIN_DIR "/vantorel");

} // namespace

class PrintNowPlayingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsNullWithoutPlayer();
    void printsTheShownTrackOncePerChange();
    void refusesOtherArguments_data();
    void refusesOtherArguments();
};

void PrintNowPlayingTest::initTestCase() {
    // A skip or failure here stops the remaining tests from running, so none of them starts
    // without a bus or a binary.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
    QVERIFY(QFile::exists(program));
}

// With --count 1 the process ends by itself after one line, which is the bare JSON word null, not
// an object. Another MPRIS player on the same bus would break this.
void PrintNowPlayingTest::printsNullWithoutPlayer() {
    ModeOutput printer(program, {QStringLiteral("--print-now-playing"), QStringLiteral("--count"),
                                 QStringLiteral("1")});
    QTRY_VERIFY_WITH_TIMEOUT(printer.finished(), 10000);
    QCOMPARE(printer.exitCode(), 0);
    QCOMPARE(printer.lines(), QList<QByteArray>{"null"});
}

void PrintNowPlayingTest::printsTheShownTrackOncePerChange() {
    // MPRIS gives times in microseconds, while the printed values are seconds: a length of
    // 215'000'000 must come out as 215.0. The artist goes in as a list and is printed as one
    // string.
    QVariantMap properties{
        {QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
        {QStringLiteral("Position"), qlonglong(30'000'000)},
        {QStringLiteral("DesktopEntry"), QStringLiteral("org.example.Player")},
        {QStringLiteral("Metadata"),
         QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Fake Song")},
                     {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Singer")}},
                     {QStringLiteral("xesam:album"), QStringLiteral("Record")},
                     {QStringLiteral("mpris:length"), qlonglong(215'000'000)}}}};
    FakeMprisPlayer player(QStringLiteral("org.mpris.MediaPlayer2.example"), properties);
    QVERIFY(player.publish());
    ModeOutput printer(program, {QStringLiteral("--print-now-playing")});
    // A null line may come first, before the player has been noticed, so wait for a last line that
    // is something else.
    QTRY_VERIFY_WITH_TIMEOUT(!printer.lines().isEmpty() && printer.lines().constLast() != "null",
                             10000);
    const QJsonObject shown = QJsonDocument::fromJson(printer.lines().constLast()).object();
    QCOMPARE(shown.value("title").toString(), QStringLiteral("Fake Song"));
    QCOMPARE(shown.value("artist").toString(), QStringLiteral("Singer"));
    QCOMPARE(shown.value("album").toString(), QStringLiteral("Record"));
    QCOMPARE(shown.value("playing").toBool(), true);
    QCOMPARE(shown.value("duration").toDouble(), 215.0);
    // The track is playing, so the position may already have moved past its starting 30 seconds.
    QVERIFY(shown.value("position").toDouble() >= 30);
    QCOMPARE(shown.value("source").toString(), QStringLiteral("org.example.Player"));
    QCOMPARE(shown.value("artworkBytes").toInt(), 0);

    // The player pauses: one more line, and nothing while nothing changes.
    const qsizetype before = printer.lines().size();
    // The property changes before the signal goes out, so a program that reads it back on the
    // signal also finds Paused.
    player.setProperty(QStringLiteral("PlaybackStatus"), QStringLiteral("Paused"));
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player")
           << QVariantMap{{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}}
           << QStringList();
    // This looks up an already open connection by name, so the signal comes from that bus
    // connection and not from the default session one.
    QVERIFY(QDBusConnection(QStringLiteral("org.mpris.MediaPlayer2.example")).send(signal));
    QTRY_COMPARE_WITH_TIMEOUT(printer.lines().size(), before + 1, 5000);
    // Comparing with QJsonValue(false) also fails if the key is missing, which toBool() would
    // hide.
    QCOMPARE(QJsonDocument::fromJson(printer.lines().constLast()).object().value("playing"),
             QJsonValue(false));
    // The wait leaves time for a surplus line, such as a repeat or a position tick, to show up.
    QTest::qWait(1500);
    QCOMPARE(printer.lines().size(), before + 1);
}

void PrintNowPlayingTest::refusesOtherArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("count zero") << QStringList{"--print-now-playing", "--count", "0"};
    QTest::newRow("count missing") << QStringList{"--print-now-playing", "--count"};
    QTest::newRow("count word") << QStringList{"--print-now-playing", "--count", "two"};
    QTest::newRow("extra") << QStringList{"--print-now-playing", "--verbose"};
}

// Each row must end with status 2, an error followed by the usage text, and nothing on standard
// output.
void PrintNowPlayingTest::refusesOtherArguments() {
    QFETCH(QStringList, arguments);
    ModeOutput printer(program, arguments);
    QTRY_VERIFY_WITH_TIMEOUT(printer.finished(), 10000);
    QCOMPARE(printer.exitCode(), 2);
    const QByteArray errors = printer.errors();
    QVERIFY2(errors.startsWith("vantorel: ") && errors.contains("\nUsage: vantorel "), errors);
    QVERIFY(printer.lines().isEmpty());
}

QTEST_GUILESS_MAIN(PrintNowPlayingTest)
#include "tst_printnowplaying.moc"
