/*
 * Checks both halves of reading a scriptable player: answerItems turns MPRIS properties into a
 * list of items, and choose turns the answers of several players into one track. Both have to
 * agree on the item order (title, artist, playing, cover, album, duration, elapsed) and on the
 * units: Rhythmbox gives seconds and cover bytes, Spotify milliseconds and a cover address. The
 * inputs are made-up values, so no player has to run.
 */
#include "ScriptablePlayers.h"

#include <QTest>

using ScriptablePlayers::Answer;
// Test-table columns hold their values through Qt's meta-type system, so the single answer and the
// list are both declared to it.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(QList<Answer>)

namespace {

// Fixed time handed to choose, which has to return it unchanged as the track's timestamp.
constexpr double now = 1'700'000'000;

// Builds a full seven-item answer. The duration goes in raw, in the player's own unit, while the
// elapsed 12.5 is in seconds for either player.
Answer answer(const QString& player, const QString& title, bool playing, const QVariant& cover = {},
              double duration = 0) {
    return {
        player,
        {title, QStringLiteral("Artist"), playing, cover, QStringLiteral("Album"), duration, 12.5}};
}

// MPRIS counts in microseconds: position 12'500'000 is 12.5 seconds and length 215'000'000 is 215
// seconds. Two artists are given so that joining them shows in the result.
QVariantMap mpris(const QString& status, const QString& artUrl = {}) {
    return {{QStringLiteral("PlaybackStatus"), status},
            {QStringLiteral("Position"), qlonglong(12'500'000)},
            {QStringLiteral("Metadata"),
             QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Song")},
                         {QStringLiteral("xesam:artist"),
                          QStringList{QStringLiteral("A"), QStringLiteral("B")}},
                         {QStringLiteral("xesam:album"), QStringLiteral("Album")},
                         {QStringLiteral("mpris:length"), qlonglong(215'000'000)},
                         {QStringLiteral("mpris:artUrl"), artUrl}}}};
}

} // namespace

class ScriptablePlayersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first and then its partner once per row. It matches
    // them by name, so the two have to be renamed together.
    void choosesThePlayingCandidateFirst_data();
    void choosesThePlayingCandidateFirst();
    void readsTheAnswerItems_data();
    void readsTheAnswerItems();
    void answersInEachPlayersUnits_data();
    void answersInEachPlayersUnits();
};

void ScriptablePlayersTest::choosesThePlayingCandidateFirst_data() {
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("chosen");
    const QString rhythmbox = ScriptablePlayers::rhythmbox;
    const QString spotify = ScriptablePlayers::spotify;
    QTest::newRow("rhythmbox playing, spotify paused")
        << QList{answer(rhythmbox, QStringLiteral("R"), true),
                 answer(spotify, QStringLiteral("S"), false)}
        << QStringLiteral("R");
    QTest::newRow("rhythmbox paused, spotify playing")
        << QList{answer(rhythmbox, QStringLiteral("R"), false),
                 answer(spotify, QStringLiteral("S"), true)}
        << QStringLiteral("S");
    QTest::newRow("both paused: the first in order")
        << QList{answer(rhythmbox, QStringLiteral("R"), false),
                 answer(spotify, QStringLiteral("S"), false)}
        << QStringLiteral("R");
    // An empty item list is what answerItems gives for a stopped player, so choose has to pass
    // over it.
    QTest::newRow("rhythmbox stopped")
        << QList{Answer{rhythmbox, {}}, answer(spotify, QStringLiteral("S"), false)}
        << QStringLiteral("S");
    // The third member marks the answer as failed. It loses to a paused player and must still
    // leave denied false.
    QTest::newRow("rhythmbox failed")
        << QList{Answer{rhythmbox, {}, true}, answer(spotify, QStringLiteral("S"), false)}
        << QStringLiteral("S");
    QTest::newRow("empty title skipped")
        << QList{answer(rhythmbox, QString(), true), answer(spotify, QStringLiteral("S"), false)}
        << QStringLiteral("S");
    QTest::newRow("two items are too few")
        << QList{Answer{rhythmbox, {QStringLiteral("R"), QStringLiteral("A")}}} << QString();
    QTest::newRow("nobody") << QList<Answer>{} << QString();
}

void ScriptablePlayersTest::choosesThePlayingCandidateFirst() {
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, chosen);
    const ScriptablePlayers::Reading reading = ScriptablePlayers::choose(answers, now);
    // No track reads as an empty title, which is how the last two rows state that nothing is
    // chosen.
    QCOMPARE(reading.track ? reading.track->title : QString(), chosen);
    QVERIFY(!reading.denied);
}

void ScriptablePlayersTest::readsTheAnswerItems_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QByteArray>("artwork");
    QTest::addColumn<QString>("artworkURL");
    QTest::newRow("rhythmbox: seconds, bytes")
        << answer(ScriptablePlayers::rhythmbox, QStringLiteral("R"), true, QByteArray("png"), 215.0)
        << 215.0 << QByteArray("png") << QString();
    // 215000 milliseconds have to come out as 215 seconds. The text cover lands in the reading's
    // artworkURL, not in the track's artwork bytes.
    QTest::newRow("spotify: milliseconds, address")
        << answer(ScriptablePlayers::spotify, QStringLiteral("S"), true,
                  QStringLiteral("https://i.example/cover"), 215000)
        << 215.0 << QByteArray() << QStringLiteral("https://i.example/cover");
    QTest::newRow("spotify: text that is no address")
        << answer(ScriptablePlayers::spotify, QStringLiteral("S"), true,
                  QStringLiteral("not an address"), 0)
        << 0.0 << QByteArray() << QString();
    QTest::newRow("rhythmbox without cover")
        << answer(ScriptablePlayers::rhythmbox, QStringLiteral("R"), false, {}, 100) << 100.0
        << QByteArray() << QString();
}

void ScriptablePlayersTest::readsTheAnswerItems() {
    QFETCH(Answer, answer);
    QFETCH(double, duration);
    QFETCH(QByteArray, artwork);
    QFETCH(QString, artworkURL);
    const ScriptablePlayers::Reading reading = ScriptablePlayers::choose({answer}, now);
    // QVERIFY leaves the function on failure, so the dereference below is reached only with a
    // track.
    QVERIFY(reading.track);
    const NowPlayingTrack& track = *reading.track;
    QCOMPARE(track.duration, duration);
    QCOMPARE(track.elapsed, 12.5);
    QCOMPARE(track.timestamp, now);
    QCOMPARE(track.rate, track.playing ? 1.0 : 0.0);
    QCOMPARE(track.bundleIdentifier, std::optional(answer.player));
    // value_or makes an absent value and an empty one compare alike, here and for the address
    // below, so the table can write both as empty.
    QCOMPARE(track.artworkData.value_or(QByteArray()), artwork);
    QCOMPARE(reading.artworkURL.value_or(QUrl()).toString(), artworkURL);
    QCOMPARE(track.artist, QStringLiteral("Artist"));
    QCOMPARE(track.album, QStringLiteral("Album"));
    QVERIFY(!track.prohibitsSkip);
}

void ScriptablePlayersTest::answersInEachPlayersUnits_data() {
    QTest::addColumn<QString>("player");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QVariantList>("items");
    // The bytes handed in take the place of the file address, and the length becomes 215.0
    // seconds.
    QTest::newRow("rhythmbox") << ScriptablePlayers::rhythmbox
                               << mpris(QStringLiteral("Playing"),
                                        QStringLiteral("file:///tmp/cover.png"))
                               << QVariantList{QStringLiteral("Song"),
                                               QStringLiteral("A, B"),
                                               true,
                                               QByteArray("bytes"),
                                               QStringLiteral("Album"),
                                               215.0,
                                               12.5};
    // The same bytes are handed in, but Spotify keeps the address. 215'000'000 microseconds
    // divided by 1000 give 215000.0 milliseconds, while the position still comes out in seconds.
    QTest::newRow("spotify") << ScriptablePlayers::spotify
                             << mpris(QStringLiteral("Paused"),
                                      QStringLiteral("https://i.example/c"))
                             << QVariantList{QStringLiteral("Song"),
                                             QStringLiteral("A, B"),
                                             false,
                                             QStringLiteral("https://i.example/c"),
                                             QStringLiteral("Album"),
                                             215000.0,
                                             12.5};
    QTest::newRow("stopped") << ScriptablePlayers::rhythmbox << mpris(QStringLiteral("Stopped"))
                             << QVariantList{};
}

void ScriptablePlayersTest::answersInEachPlayersUnits() {
    QFETCH(QString, player);
    QFETCH(QVariantMap, properties);
    QFETCH(QVariantList, items);
    QCOMPARE(ScriptablePlayers::answerItems(player, properties, QByteArray("bytes")), items);
}

// GUILESS starts a QCoreApplication, so no display is needed. The .moc include below has to stay
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ScriptablePlayersTest)
#include "tst_scriptableplayers.moc"
