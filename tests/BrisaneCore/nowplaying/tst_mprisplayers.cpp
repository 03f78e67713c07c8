/*
 * Checks how MPRIS players are tracked and how the current one becomes an event line. One group of
 * tests feeds status changes into MprisPlayers and asks which player is current; another builds a
 * payload from a single player and reads it back through NowPlayingEvent, so writer and reader are
 * checked against each other. The rest cover bus names, identifiers and command numbers. Players
 * are built from plain property maps, so no bus or running player is needed.
 */
#include "MprisPlayers.h"
#include "NowPlayingState.h"

#include <QTest>

namespace {

const QString first = QStringLiteral("org.mpris.MediaPlayer2.first");
const QString second = QStringLiteral("org.mpris.MediaPlayer2.second");
const QString third = QStringLiteral("org.mpris.MediaPlayer2.third");

QVariantMap status(const char* playbackStatus) {
    return {{QStringLiteral("PlaybackStatus"), QString::fromLatin1(playbackStatus)}};
}

// The map is taken by value so that callers can pass a braced list, and it is then moved into the
// player.
MprisPlayer player(QVariantMap properties, const QString& busName = first) {
    return MprisPlayer{busName, std::move(properties), 0, 0};
}

// Sends the payload through the real line format instead of inspecting the JSON, so a key the
// reader does not understand shows up as a wrong track. A line that does not decode aborts the
// whole run, because there is no track to return.
NowPlayingTrack decoded(const QJsonObject& payload) {
    const auto event = NowPlayingEvent::decode(mprisEventLine(payload), 0);
    if (!event)
        qFatal("the payload does not decode");
    return event->payload;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The pairs must
// keep matching names, or the rows are not found.
class MprisPlayersTest : public QObject {
    Q_OBJECT

private slots:
    void currentPlayer_data();
    void currentPlayer();
    void currentPlayerLeavesWhenItVanishes();
    void playerNames_data();
    void playerNames();
    void bundleIdentifier_data();
    void bundleIdentifier();
    void payloadCarriesTheTrack();
    void pausedPayloadHasNoRate();
    void payloadLeavesOutWhatPlayerDidNotSay();
    void unparsableAddressIsLeftOut();
    void skipIsProhibitedWhenEitherWayIsClosed_data();
    void skipIsProhibitedWhenEitherWayIsClosed();
    void noPlayerGivesNoTitle();
    void stateIgnoresTheMeasurement();
    void commandMethods_data();
    void commandMethods();
};

// Each step is "name:Status", applied in order; the expected current player is named last.
void MprisPlayersTest::currentPlayer_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("current");
    // The second and third players appear but never report a status, so this row also shows that a
    // silent player is not chosen.
    QTest::newRow("none") << QStringList{"first:Stopped"} << QString();
    QTest::newRow("the one playing") << QStringList{"first:Paused", "second:Playing"} << "second";
    QTest::newRow("latest to start playing")
        << QStringList{"first:Playing", "second:Playing"} << "second";
    // Playing reported again by a player already playing is not a new start. The second started
    // first and the first started later, so the repeated report leaves the first in front.
    QTest::newRow("earlier start stays behind a later one")
        << QStringList{"second:Playing", "first:Playing", "second:Playing"} << "first";
    QTest::newRow("a pause elsewhere does not take over")
        << QStringList{"first:Playing", "second:Playing", "second:Paused"} << "first";
    // With nobody playing, the latest pause decides: the second paused first, then the first, so
    // the first is current.
    QTest::newRow("most recently paused without a player playing")
        << QStringList{"first:Playing", "second:Playing", "second:Paused", "first:Paused"}
        << "first";
    // Unlike a repeated report, Playing after Paused counts as a new start and puts the first
    // ahead of the second, which has been playing all along.
    QTest::newRow("restart after a pause")
        << QStringList{"first:Playing", "second:Playing", "first:Paused", "first:Playing"}
        << "first";
    // Stopping removes the second from the choice altogether, so the first wins although it is
    // only paused.
    QTest::newRow("stopped never current")
        << QStringList{"first:Paused", "second:Playing", "second:Stopped"} << "first";
}

void MprisPlayersTest::currentPlayer() {
    QFETCH(QStringList, steps);
    QFETCH(QString, current);
    MprisPlayers players;
    for (const QString& name : {first, second, third})
        players.appear(name);
    // The order of steps is the point of the test, since the choice depends on which change came
    // last and not only on the final statuses.
    for (const QString& step : steps) {
        const QStringList parts = step.split(':');
        players.update(QStringLiteral("org.mpris.MediaPlayer2.") + parts[0],
                       {{QStringLiteral("PlaybackStatus"), parts[1]}});
    }
    const MprisPlayer* chosen = players.current();
    // The prefix "org.mpris.MediaPlayer2." is 23 characters long, so mid(23) leaves "first" or
    // "second". No current player becomes an empty string, which is what the "none" row expects.
    QCOMPARE(chosen ? chosen->busName.mid(23) : QString(), current);
}

void MprisPlayersTest::currentPlayerLeavesWhenItVanishes() {
    MprisPlayers players;
    players.appear(first);
    players.appear(second);
    players.update(first, status("Paused"));
    players.update(second, status("Playing"));
    players.vanish(second);
    // The playing one is gone, so the choice falls back to the player that is merely paused.
    QCOMPARE(players.current()->busName, first);
    players.vanish(first);
    QVERIFY(!players.current());
    QVERIFY(players.all().isEmpty());
    // An update for a name that has vanished must not bring it back; a late property change could
    // otherwise revive a closed player.
    players.update(first, status("Playing"));
    QVERIFY(!players.current());
}

void MprisPlayersTest::playerNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("player");
    QTest::newRow("player") << "org.mpris.MediaPlayer2.vlc" << true;
    QTest::newRow("instance") << "org.mpris.MediaPlayer2.mpv.instance42" << true;
    // The prefix needs something after its last dot to name a player.
    QTest::newRow("prefix alone") << "org.mpris.MediaPlayer2." << false;
    QTest::newRow("other service") << "org.freedesktop.Notifications" << false;
    QTest::newRow("unique name") << ":1.42" << false;
}

void MprisPlayersTest::playerNames() {
    QFETCH(QString, name);
    QFETCH(bool, player);
    QCOMPARE(MprisPlayers::isPlayerName(name), player);
}

void MprisPlayersTest::bundleIdentifier_data() {
    QTest::addColumn<QString>("busName");
    QTest::addColumn<QString>("desktopEntry");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("desktop entry wins") << "org.mpris.MediaPlayer2.chromium.instance7"
                                        << "chromium-browser"
                                        << "chromium-browser";
    QTest::newRow("suffix") << "org.mpris.MediaPlayer2.vlc"
                            << ""
                            << "vlc";
    QTest::newRow("instance dropped") << "org.mpris.MediaPlayer2.fake.instance123"
                                      << ""
                                      << "fake";
    QTest::newRow("dotted suffix kept") << "org.mpris.MediaPlayer2.org.gnome.Music"
                                        << ""
                                        << "org.gnome.Music";
    // Only a trailing instance part is dropped. Here it comes first, so it belongs to the name and
    // stays.
    QTest::newRow("instance only at the end") << "org.mpris.MediaPlayer2.instance5.player"
                                              << ""
                                              << "instance5.player";
}

void MprisPlayersTest::bundleIdentifier() {
    QFETCH(QString, busName);
    QFETCH(QString, desktopEntry);
    QFETCH(QString, identifier);
    QVariantMap properties;
    // An empty column means the property is missing, not that it is present and empty, so these
    // rows test the fallback to the bus name.
    if (!desktopEntry.isEmpty())
        properties.insert(QStringLiteral("DesktopEntry"), desktopEntry);
    QCOMPARE(player(properties, busName).bundleIdentifier(), identifier);
}

void MprisPlayersTest::payloadCarriesTheTrack() {
    const MprisPlayer playing = player({
        {QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
        {QStringLiteral("Rate"), 1.5},
        {QStringLiteral("DesktopEntry"), QStringLiteral("org.example.Player")},
        {QStringLiteral("Metadata"),
         QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Song")},
                     {QStringLiteral("xesam:artist"),
                      QVariantList{QStringLiteral("A"), QStringLiteral("B")}},
                     {QStringLiteral("xesam:album"), QStringLiteral("Album")},
                     {QStringLiteral("mpris:length"), qlonglong(215'000'000)},
                     {QStringLiteral("xesam:url"), QStringLiteral("file:///music/song%20one.ogg")},
                     {QStringLiteral("mpris:artUrl"), QStringLiteral("file:///music/cover.png")}}},
    });
    QCOMPARE(playing.artUrl(), QUrl(QStringLiteral("file:///music/cover.png")));
    // The measurement is in microseconds and the decoded track in seconds: 1'500'000 becomes 1.5,
    // the length 215'000'000 becomes 215.0, and the timestamp keeps its fraction as
    // 1'700'000'000.25.
    const NowPlayingTrack track =
        decoded(mprisPayload(&playing, {1'500'000, 1'700'000'000'250'000, QByteArray("image")}));
    QCOMPARE(track.title, QStringLiteral("Song"));
    // MPRIS gives the artists as a list; the track has one string, joined with a comma and a
    // space.
    QCOMPARE(track.artist, QStringLiteral("A, B"));
    QCOMPARE(track.album, QStringLiteral("Album"));
    QVERIFY(track.playing);
    QCOMPARE(track.rate, 1.5);
    QCOMPARE(track.duration, 215.0);
    QCOMPARE(track.elapsed, 1.5);
    QCOMPARE(track.timestamp, 1'700'000'000.25);
    QCOMPARE(track.bundleIdentifier, std::optional(QStringLiteral("org.example.Player")));
    QCOMPARE(track.sourceURL, std::optional(QUrl(QStringLiteral("file:///music/song%20one.ogg"))));
    QCOMPARE(track.artworkData, std::optional(QByteArray("image")));
    QVERIFY(!track.prohibitsSkip);
}

void MprisPlayersTest::pausedPayloadHasNoRate() {
    const MprisPlayer paused = player({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")},
                                       {QStringLiteral("Rate"), 1.0}});
    // The player still says Rate 1.0 while paused, yet the track must read 0 so that its time does
    // not run on. The position of -20'000 microseconds comes out as 0.0, not -0.02.
    const NowPlayingTrack track = decoded(mprisPayload(&paused, {-20'000, 5'000'000, {}}));
    QVERIFY(!track.playing);
    QCOMPARE(track.rate, 0.0);
    QCOMPARE(track.elapsed, 0.0);
}

void MprisPlayersTest::payloadLeavesOutWhatPlayerDidNotSay() {
    const MprisPlayer bare = player(status("Playing"));
    const QJsonObject payload = mprisPayload(&bare, {std::nullopt, 5'000'000, std::nullopt});
    // Unknown values must be absent, not written as zero or empty, so that the reader can tell
    // "not said" from a real zero.
    for (const char* key : {"durationMicros", "elapsedTimeMicros", "url", "artworkData"})
        QVERIFY2(!payload.contains(QLatin1StringView(key)), key);
    const NowPlayingTrack track = decoded(payload);
    // With no Rate given, a playing track counts as running at normal speed. The identifier falls
    // back to the end of the bus name.
    QCOMPARE(track.rate, 1.0);
    QCOMPARE(track.bundleIdentifier, std::optional(QStringLiteral("first")));
}

void MprisPlayersTest::unparsableAddressIsLeftOut() {
    const MprisPlayer odd =
        player({{QStringLiteral("Metadata"),
                 QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Song")},
                             {QStringLiteral("xesam:url"), QStringLiteral("http://a b/%zz")}}}});
    // A bad address costs only the address: the title from the same metadata still arrives.
    const NowPlayingTrack track = decoded(mprisPayload(&odd, {}));
    QCOMPARE(track.title, QStringLiteral("Song"));
    QVERIFY(!track.sourceURL);
}

void MprisPlayersTest::skipIsProhibitedWhenEitherWayIsClosed_data() {
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<bool>("prohibited");
    QTest::newRow("not said") << QVariantMap() << false;
    QTest::newRow("both open") << QVariantMap{{"CanGoNext", true}, {"CanGoPrevious", true}}
                               << false;
    QTest::newRow("no next") << QVariantMap{{"CanGoNext", false}, {"CanGoPrevious", true}} << true;
    // One closed direction is enough, and the direction not mentioned counts as open.
    QTest::newRow("no previous") << QVariantMap{{"CanGoPrevious", false}} << true;
}

void MprisPlayersTest::skipIsProhibitedWhenEitherWayIsClosed() {
    QFETCH(QVariantMap, properties);
    QFETCH(bool, prohibited);
    const MprisPlayer subject = player(properties);
    QCOMPARE(decoded(mprisPayload(&subject, {})).prohibitsSkip, prohibited);
}

void MprisPlayersTest::noPlayerGivesNoTitle() {
    const QByteArray line = mprisEventLine(mprisPayload(nullptr, {}));
    // Exactly one newline, at the end: a reader that splits the stream by lines gets one whole
    // event for each.
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    const NowPlayingTrack track = decoded(mprisPayload(nullptr, {}));
    QVERIFY(track.title.isEmpty());
    QVERIFY(!track.playing);
}

void MprisPlayersTest::stateIgnoresTheMeasurement() {
    const MprisPlayer playing = player(status("Playing"));
    // The two measurements are what plain playback gives: one second later, the position is one
    // second further on. The payloads differ, but their states must be equal, or mere passing of
    // time would count as a change.
    const QJsonObject earlier = mprisPayload(&playing, {1'000'000, 5'000'000, {}});
    const QJsonObject later = mprisPayload(&playing, {2'000'000, 6'000'000, {}});
    QVERIFY(earlier != later);
    QCOMPARE(mprisPayloadState(earlier), mprisPayloadState(later));
    const MprisPlayer paused = player(status("Paused"));
    QVERIFY(mprisPayloadState(mprisPayload(&paused, {1'000'000, 5'000'000, {}})) !=
            mprisPayloadState(earlier));
}

void MprisPlayersTest::commandMethods_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("method");
    QTest::newRow("toggle") << 2 << "PlayPause";
    QTest::newRow("next") << 4 << "Next";
    QTest::newRow("previous") << 5 << "Previous";
    // A number without a method gives no value, which the test turns into an empty string for the
    // comparison.
    QTest::newRow("unknown") << 3 << "";
    QTest::newRow("zero") << 0 << "";
}

void MprisPlayersTest::commandMethods() {
    QFETCH(int, command);
    QFETCH(QString, method);
    QCOMPARE(mprisCommandMethod(command).value_or(QString()), method);
}

// The guiless main sets up a core application only, so the test runs without a display.
QTEST_GUILESS_MAIN(MprisPlayersTest)
#include "tst_mprisplayers.moc"
