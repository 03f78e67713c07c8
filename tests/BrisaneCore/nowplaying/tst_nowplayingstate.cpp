/*
 * Checks how a line of now-playing JSON becomes a track, how a track works out its playback
 * position, and how long a paused track stays visible. A line goes through
 * NowPlayingEvent::decode, which gives either an event with a track as payload or nothing; the
 * state takes such a track in update() and then answers isVisible() and pauseDeadline(). Times are
 * passed in as seconds, so no test waits or reads the real clock. The helpers in the unnamed
 * namespace build payloads and the tracks expected from them, and table-driven tests combine the
 * two row by row.
 */
#include "NowPlayingState.h"

#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using Track = NowPlayingTrack;
using Change = std::function<void(Track&)>;

// Qt Test carries column values through the meta-type system, so these types must be declared
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(std::optional<NowPlayingTrack>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Change)

// Readable failure messages for QCOMPARE.
char* toString(const NowPlayingTrack& t) {
    // Formats an optional field whatever its type. Bytes come out as hex because artwork need not
    // be printable, and an absent value reads "none", which keeps it apart from a present but
    // empty one.
    const auto text = [](const auto& field) -> QString {
        if (!field)
            return QStringLiteral("none");
        if constexpr (std::is_same_v<std::decay_t<decltype(*field)>, QByteArray>)
            return QString::fromLatin1(field->toHex());
        else if constexpr (std::is_same_v<std::decay_t<decltype(*field)>, QUrl>)
            return field->toString();
        else
            return *field;
    };
    const auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The eight texts go in through a single arg() call, so a "%2" inside a title is not replaced
    // by the artist. The later calls each fill the lowest marker left, so their order must follow
    // the numbers. With 17 significant digits two different doubles never print alike.
    const QString description =
        QStringLiteral("title=%1 artist=%2 playing=%3 bundle=%4 parent=%5 artwork=%6 url=%7 "
                       "album=%8 duration=%9 elapsed=%10 rate=%11 timestamp=%12 skip=%13")
            .arg(t.title, t.artist, yes(t.playing), text(t.bundleIdentifier),
                 text(t.parentApplicationBundleIdentifier), text(t.artworkData), text(t.sourceURL),
                 t.album)
            .arg(t.duration, 0, 'g', 17)
            .arg(t.elapsed, 0, 'g', 17)
            .arg(t.rate, 0, 'g', 17)
            .arg(t.timestamp, 0, 'g', 17)
            .arg(yes(t.prohibitsSkip));
    // QCOMPARE releases the text with delete[], so it has to be a fresh copy from qstrdup.
    return qstrdup(qPrintable(description));
}

// Used where a whole decode result is compared. The literal "none" is copied too, since the caller
// deletes whatever it gets.
char* toString(const std::optional<NowPlayingTrack>& track) {
    return track ? toString(*track) : qstrdup("none");
}

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// Typed rather than std::nullopt, because the type streamed into a row must match the type of its
// column.
const std::optional<QString> none;

// The instant the tests decode at: 2023-11-14 22:13:20 UTC.
constexpr double decodedAt = 1'700'000'000;

// Inserts the payload text as it is, so a row can hold what QJsonDocument would not write, such as
// 1e400 or a byte that is not UTF-8.
QByteArray line(const QByteArray& payload) {
    return "{\"payload\":" + payload + "}";
}

// Texts with "//" are built here: moc reads "//" inside a raw string as a comment.
QByteArray line(const QJsonObject& payload) {
    // The compact form has no line feeds, so the result stays a single line.
    return QJsonDocument(QJsonObject{{"payload", payload}}).toJson(QJsonDocument::Compact);
}

// A payload with every key the format knows, each with a usable value.
QJsonObject fullPayload() {
    // The two addresses differ, so reading the wrong key shows up in the decoded track. The rate
    // of 0.75 likewise differs from the 1 that a playing track gets by default.
    return QJsonObject{
        {"title", "Blue in Green"},
        {"artist", "Miles Davis"},
        {"playing", true},
        {"bundleIdentifier", "org.gnome.Rhythmbox3"},
        {"parentApplicationBundleIdentifier", "firefox"},
        {"artworkData", "iVBORw0KGgo="},
        {"sourceURL", "https://example.com/kind-of-blue"},
        {"url", "https://example.com/other"},
        {"album", "Kind of Blue"},
        {"durationMicros", 337000000},
        {"elapsedTimeMicros", 12500000.5},
        {"timestampEpochMicros", 1699999990250000.0},
        {"playbackRate", 0.75},
        {"prohibitsSkip", true},
    };
}

// The track that fullPayload() must decode to; change the two together. Micros are divided by a
// million: 337000000 becomes 337 and 12500000.5 becomes 12.5000005. No field has its constructor
// default, so a field the decoder skips makes the comparison fail.
Track fullTrack() {
    Track t("Blue in Green", "Miles Davis", true, 1699999990.25, QString("org.gnome.Rhythmbox3"),
            QByteArray("\x89PNG\r\n\x1a\n"), QUrl("https://example.com/kind-of-blue"));
    t.parentApplicationBundleIdentifier = QString("firefox");
    t.album = "Kind of Blue";
    t.duration = 337;
    t.elapsed = 12.5000005;
    t.rate = 0.75;
    t.prohibitsSkip = true;
    return t;
}

// What an empty payload decodes to: no texts, paused, rate 0, and the decoding instant as
// timestamp.
Track emptyTrack(double now = decodedAt) {
    return Track(QString(), QString(), false, now);
}

// Takes the track by value, so the caller's own track stays as it was.
Track with(Track t, const Change& change) {
    change(t);
    return t;
}

// A track of 200 seconds measured 10 seconds in, at t = 1000.
Track timed(bool playing, double elapsed = 10, double rate = 1, double duration = 200) {
    // 1000 is the timestamp, the moment at which the elapsed time was true.
    Track t("Song", "Artist", playing, 1000);
    t.elapsed = elapsed;
    t.rate = rate;
    t.duration = duration;
    return t;
}

// The source is the same for each of these tracks, so two of them differ for the pause clock by
// title alone. The timestamp can vary without making it another track.
Track paused(const QString& title, double timestamp = 0) {
    return Track(title, "Artist", false, timestamp, QString("player"));
}

Track playing(const QString& title) {
    return Track(title, "Artist", true, 0, QString("player"));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the test of that name, whose body then runs once per row.
class TestNowPlayingState : public QObject {
    Q_OBJECT
private slots:
    void constructionDefaults() {
        const Track t("Song", "Artist", true, 1234.5);
        QCOMPARE(t.title, "Song");
        QCOMPARE(t.artist, "Artist");
        QCOMPARE(t.playing, true);
        QCOMPARE(t.bundleIdentifier, none);
        QCOMPARE(t.parentApplicationBundleIdentifier, none);
        QCOMPARE(t.artworkData, std::nullopt);
        QCOMPARE(t.sourceURL, std::nullopt);
        QCOMPARE(t.album, QString());
        QCOMPARE(t.duration, 0.0);
        QCOMPARE(t.elapsed, 0.0);
        // Zero even though the track is playing: the rate of 1 for a playing track without one is
        // supplied by decode, not by the constructor.
        QCOMPARE(t.rate, 0.0);
        QCOMPARE(t.timestamp, 1234.5);
        QCOMPARE(t.prohibitsSkip, false);

        const Track named("Song", "Artist", false, 0, QString("app"), QByteArray("img"),
                          QUrl("https://example.com"));
        QCOMPARE(named.bundleIdentifier, QString("app"));
        QCOMPARE(named.artworkData, QByteArray("img"));
        QCOMPARE(named.sourceURL, QUrl("https://example.com"));
    }

    // Each row alters one field of fullTrack(), and that alone must make the tracks unequal. A
    // field added to NowPlayingTrack needs a row here, or leaving it out of the comparison goes
    // unnoticed.
    void equalityCoversEveryField_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("title") << Change([](Track& t) { t.title = "Other"; });
        QTest::newRow("artist") << Change([](Track& t) { t.artist = "Other"; });
        QTest::newRow("playing") << Change([](Track& t) { t.playing = false; });
        QTest::newRow("bundle") << Change([](Track& t) { t.bundleIdentifier.reset(); });
        QTest::newRow("parent") << Change(
            [](Track& t) { t.parentApplicationBundleIdentifier = "x"; });
        QTest::newRow("artwork") << Change([](Track& t) { t.artworkData = QByteArray("x"); });
        QTest::newRow("url") << Change([](Track& t) { t.sourceURL = QUrl("https://example.org"); });
        QTest::newRow("album") << Change([](Track& t) { t.album.clear(); });
        QTest::newRow("duration") << Change([](Track& t) { t.duration += 1; });
        QTest::newRow("elapsed") << Change([](Track& t) { t.elapsed += 1; });
        QTest::newRow("rate") << Change([](Track& t) { t.rate = 1; });
        // Near 1.7e9 neighbouring doubles lie about 2.4e-7 apart, so a step of 0.001 survives the
        // addition.
        QTest::newRow("timestamp") << Change([](Track& t) { t.timestamp += 0.001; });
        QTest::newRow("skip") << Change([](Track& t) { t.prohibitsSkip = false; });
    }
    void equalityCoversEveryField() {
        QFETCH(Change, change);
        // Two separately built tracks must be equal first; otherwise the check below would pass
        // even if nothing ever compared equal.
        QVERIFY(fullTrack() == fullTrack());
        QVERIFY(!(with(fullTrack(), change) == fullTrack()));
    }

    // The parent wins whenever it is set and the bundle is the fallback.
    void sourceBundle_data() {
        QTest::addColumn<std::optional<QString>>("bundle");
        QTest::addColumn<std::optional<QString>>("parent");
        QTest::addColumn<std::optional<QString>>("source");
        QTest::newRow("both: the parent")
            << std::optional<QString>("web.player") << std::optional<QString>("firefox")
            << std::optional<QString>("firefox");
        QTest::newRow("bundle only")
            << std::optional<QString>("rhythmbox") << none << std::optional<QString>("rhythmbox");
        QTest::newRow("parent only")
            << none << std::optional<QString>("firefox") << std::optional<QString>("firefox");
        QTest::newRow("neither") << none << none << none;
        // Presence decides, not content: an empty parent is returned as it is instead of giving
        // way to "rhythmbox".
        QTest::newRow("empty parent still counts")
            << std::optional<QString>("rhythmbox") << std::optional<QString>("")
            << std::optional<QString>("");
    }
    void sourceBundle() {
        QFETCH(std::optional<QString>, bundle);
        QFETCH(std::optional<QString>, parent);
        QFETCH(std::optional<QString>, source);
        Track t("Song", "Artist", true, 0, bundle);
        t.parentApplicationBundleIdentifier = parent;
        QCOMPARE(t.sourceBundle(), source);
    }

    // The track column holds the expected result; an empty optional means that the line must be
    // refused as a whole.
    void decode_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<NowPlayingTrack>>("track");
        const auto track = [](const Change& change = {}) {
            Track t = emptyTrack();
            // The default argument is an empty std::function, and calling that would throw.
            if (change)
                change(t);
            return std::optional<Track>(t);
        };

        QTest::newRow("empty payload") << line("{}") << track();
        QTest::newRow("extra top-level key, playing defaults rate to 1")
            << QByteArray(R"({"type":"data","payload":{"title":"Song","playing":true},"x":[1]})")
            << track([](Track& t) {
                   t.title = "Song";
                   t.playing = true;
                   t.rate = 1;
               });
        QTest::newRow("paused without a rate: 0") << line(R"({"playing":false,"title":"Song"})")
                                                  << track([](Track& t) { t.title = "Song"; });
        QTest::newRow("playing with a rate of its own")
            << line(R"({"playing":true,"playbackRate":0.5})") << track([](Track& t) {
                   t.playing = true;
                   t.rate = 0.5;
               });
        // The default depends on playing, but a given rate does not: 2 is kept although the track
        // is paused.
        QTest::newRow("paused keeps a given rate")
            << line(R"({"playbackRate":2})") << track([](Track& t) { t.rate = 2; });
        QTest::newRow("microseconds to seconds")
            << line(R"({"durationMicros":215000000,"elapsedTimeMicros":1500000})")
            << track([](Track& t) {
                   t.duration = 215;
                   t.elapsed = 1.5;
               });
        QTest::newRow("numbers written with fraction and exponent")
            << line(R"({"durationMicros":2.15e8,"elapsedTimeMicros":1500000.0})")
            << track([](Track& t) {
                   t.duration = 215;
                   t.elapsed = 1.5;
               });
        // 1699999999500000 / 1000000 = 1699999999.5, which replaces the decoding instant that
        // emptyTrack() puts there.
        QTest::newRow("timestamp since the epoch")
            << line(R"({"timestampEpochMicros":1699999999500000})")
            << track([](Track& t) { t.timestamp = 1699999999.5; });
        // Decoding only converts. Keeping the result in range is left to position(), which gives 0
        // for this negative duration.
        QTest::newRow("negative numbers are kept")
            << line(R"({"durationMicros":-1,"elapsedTimeMicros":-3000000,"playbackRate":-1})")
            << track([](Track& t) {
                   t.duration = -0.000001;
                   t.elapsed = -3;
                   t.rate = -1;
               });
        // Null counts as absent, so the fallback applies. The nested braces pick the line()
        // overload that takes a JSON object.
        QTest::newRow("sourceURL null falls back to url")
            << line({{"sourceURL", QJsonValue::Null}, {"url", "https://example.com/watch?v=1"}})
            << track([](Track& t) { t.sourceURL = QUrl("https://example.com/watch?v=1"); });
        QTest::newRow("url alone")
            << line({{"url", "file:///home/me/a%20b.ogg"}})
            << track([](Track& t) { t.sourceURL = QUrl("file:///home/me/a%20b.ogg"); });
        // The address with the space would fail the line if it were read; the line is accepted
        // because a usable sourceURL ends the search.
        QTest::newRow("sourceURL wins, a bad url beside it is not read")
            << line({{"sourceURL", "https://example.com/a"}, {"url", "https://exa mple.com"}})
            << track([](Track& t) { t.sourceURL = QUrl("https://example.com/a"); });
        QTest::newRow("artwork decoded")
            << line(R"({"artworkData":"iVBORw0KGgo="})")
            << track([](Track& t) { t.artworkData = QByteArray("\x89PNG\r\n\x1a\n"); });
        // The field is present with zero bytes, which is not the same as no artwork.
        QTest::newRow("empty artwork text is empty bytes")
            << line(R"({"artworkData":""})") << track([](Track& t) { t.artworkData = ""; });
        // Adjacent raw strings join into one line. With a null timestamp the track gets the
        // decoding instant, as if the key were missing.
        QTest::newRow("every key null reads as absent")
            << line(R"({"title":null,"artist":null,"playing":null,"bundleIdentifier":null,)"
                    R"("parentApplicationBundleIdentifier":null,"artworkData":null,)"
                    R"("sourceURL":null,"url":null,"album":null,"durationMicros":null,)"
                    R"("elapsedTimeMicros":null,"timestampEpochMicros":null,)"
                    R"("playbackRate":null,"prohibitsSkip":null})")
            << track();
        // Keys are case-sensitive: if "Playing" were taken for "playing", its string value would
        // fail the line.
        QTest::newRow("unknown payload keys ignored")
            << line(R"({"title":"Song","genre":7,"Playing":"yes","artwork":false})")
            << track([](Track& t) { t.title = "Song"; });
        // The line feed comes from an ordinary literal, because inside the raw string \n would
        // stay a backslash and an n.
        QTest::newRow("trailing line feed") << QByteArray(R"({"payload":{"title":"Song"}})"
                                                          "\n")
                                            << track([](Track& t) { t.title = "Song"; });
        QTest::newRow("trailing carriage return and line feed")
            << QByteArray(R"({"payload":{"title":"Song"}})"
                          "\r\n")
            << track([](Track& t) { t.title = "Song"; });
        QTest::newRow("UTF-8 texts")
            << line(R"({"title":"Für Elise","artist":"Beethoven \u266b"})") << track([](Track& t) {
                   t.title = QString::fromUtf8("Für Elise");
                   t.artist = QString::fromUtf8("Beethoven ♫");
               });
        QTest::newRow("every key") << line(fullPayload()) << std::optional<Track>(fullTrack());

        const auto invalid = std::optional<Track>();
        QTest::newRow("empty line") << QByteArray() << invalid;
        // One closing brace is missing.
        QTest::newRow("malformed JSON") << QByteArray(R"({"payload":{"title":"Song"})") << invalid;
        QTest::newRow("two objects on one line")
            << QByteArray(R"({"payload":{}}{"payload":{}})") << invalid;
        QTest::newRow("top level is an array") << QByteArray(R"([{"payload":{}}])") << invalid;
        QTest::newRow("top level is null") << QByteArray("null") << invalid;
        QTest::newRow("no payload") << QByteArray(R"({"title":"Song"})") << invalid;
        QTest::newRow("payload null") << QByteArray(R"({"payload":null})") << invalid;
        // The string holds valid JSON, but it is not parsed a second time.
        QTest::newRow("payload a string") << QByteArray(R"({"payload":"{}"})") << invalid;
        QTest::newRow("payload an array") << QByteArray(R"({"payload":[]})") << invalid;
        QTest::newRow("playing as a string") << line(R"({"playing":"true"})") << invalid;
        // Types are not converted: 1 does not count as true, just as "true" does not.
        QTest::newRow("playing as a number") << line(R"({"playing":1})") << invalid;
        QTest::newRow("title as a number") << line(R"({"title":7})") << invalid;
        QTest::newRow("duration as a string")
            << line(R"({"durationMicros":"215000000"})") << invalid;
        // The largest double is about 1.8e308, so 1e400 has no finite value to store.
        QTest::newRow("number beyond double range")
            << line(R"({"durationMicros":1e400})") << invalid;
        // The byte 0xff never occurs in UTF-8. The hex escape ends before the n, which is not a
        // hex digit.
        QTest::newRow("invalid UTF-8 in a text") << line("{\"title\":\"So\xffng\"}") << invalid;
        QTest::newRow("sourceURL does not parse")
            << line({{"sourceURL", "https://exa mple.com"}}) << invalid;
        // Only null or a missing key leads to url. A sourceURL that is present but unusable fails
        // the line, even with a good url beside it.
        QTest::newRow("bad sourceURL is not rescued by url")
            << line({{"sourceURL", "not a url"}, {"url", "https://example.com"}}) << invalid;
        QTest::newRow("empty sourceURL") << line(R"({"sourceURL":""})") << invalid;
        QTest::newRow("url does not parse") << line({{"url", "http://[::1"}}) << invalid;
        QTest::newRow("url with a broken escape")
            << line({{"url", "https://e.com/%zz"}}) << invalid;
        QTest::newRow("Base64 garbage") << line(R"({"artworkData":"not base64!!"})") << invalid;
        // One Base64 character carries 6 bits, too few for a byte.
        QTest::newRow("Base64 lone character") << line(R"({"artworkData":"Q"})") << invalid;
        // "QQ==" would be the padded form; the padding is required.
        QTest::newRow("Base64 without padding") << line(R"({"artworkData":"QQ"})") << invalid;
        // In the raw string \n is a JSON escape, so the decoded text has a real line feed inside
        // the Base64.
        QTest::newRow("Base64 with a line break")
            << line(R"({"artworkData":"QU\nJDQUJ"})") << invalid;
        QTest::newRow("Base64 URL alphabet") << line(R"({"artworkData":"-_8="})") << invalid;
        // Seven characters but eight bytes in UTF-8, so a check that the byte count is a multiple
        // of four would not catch it.
        QTest::newRow("Base64 with a non-ASCII letter")
            << line(R"({"artworkData":"QUJDQé="})") << invalid;
        // The length is a multiple of four and both halves are valid alone, so only the position
        // of the padding gives it away.
        QTest::newRow("Base64 padding in the middle")
            << line(R"({"artworkData":"QQ==QUJD"})") << invalid;
    }
    void decode() {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<NowPlayingTrack>, track);
        // The fixed instant stands in for the clock, which makes the timestamp of lines without
        // one predictable.
        const std::optional<NowPlayingEvent> event = NowPlayingEvent::decode(line, decodedAt);
        // Comparing presence first stops the test on a mismatch, so neither optional is
        // dereferenced while empty.
        QCOMPARE(event.has_value(), track.has_value());
        if (!event)
            return;
        QCOMPARE(event->payload, *track);
        const Track& t = event->payload;
        QVERIFY(std::isfinite(t.duration) && std::isfinite(t.elapsed) && std::isfinite(t.rate) &&
                std::isfinite(t.timestamp));
        // Whatever was decoded, the position must be finite and between 0 and the duration at any
        // moment asked for. With a duration of 0 or less that leaves only 0.
        for (double at : {-infinity, 0.0, decodedAt, decodedAt + 1e6, infinity}) {
            const double position = t.position(at);
            QVERIFY2(std::isfinite(position) && position >= 0 &&
                         position <= std::max(t.duration, 0.0),
                     qPrintable(QString::number(position)));
        }
    }

    // One unusable value spoils the whole line, whichever key it sits in.
    void oneBadFieldFailsTheLine_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        const QJsonArray array{1};
        const QJsonObject object{{"a", 1}};
        QTest::newRow("title") << "title" << QJsonValue(array);
        QTest::newRow("artist") << "artist" << QJsonValue(false);
        QTest::newRow("playing") << "playing" << QJsonValue("yes");
        QTest::newRow("bundleIdentifier") << "bundleIdentifier" << QJsonValue(3);
        QTest::newRow("parent") << "parentApplicationBundleIdentifier" << QJsonValue(object);
        QTest::newRow("artworkData type") << "artworkData" << QJsonValue(12);
        // The artwork of fullPayload() without its final padding character.
        QTest::newRow("artworkData text") << "artworkData" << QJsonValue("iVBORw0KGgo");
        QTest::newRow("sourceURL type") << "sourceURL" << QJsonValue(true);
        QTest::newRow("sourceURL text") << "sourceURL" << QJsonValue("a b");
        QTest::newRow("album") << "album" << QJsonValue(object);
        QTest::newRow("durationMicros") << "durationMicros" << QJsonValue("337000000");
        QTest::newRow("elapsedTimeMicros") << "elapsedTimeMicros" << QJsonValue(true);
        QTest::newRow("timestampEpochMicros") << "timestampEpochMicros" << QJsonValue(array);
        QTest::newRow("playbackRate") << "playbackRate" << QJsonValue("1");
        QTest::newRow("prohibitsSkip") << "prohibitsSkip" << QJsonValue(0);
    }
    void oneBadFieldFailsTheLine() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject payload = fullPayload();
        // The untouched payload must decode, so the refusal below can only come from the value
        // inserted next.
        QVERIFY(NowPlayingTrack::decode(payload, decodedAt).has_value());
        // insert() replaces the value already stored under the key.
        payload.insert(key, value);
        QCOMPARE(NowPlayingTrack::decode(payload, decodedAt), std::nullopt);
        QVERIFY(!NowPlayingEvent::decode(line(payload), decodedAt).has_value());
    }

    // A payload built in code can hold numbers no JSON text can; they are refused, not passed on.
    void nonFiniteNumbersRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::newRow("duration NaN") << "durationMicros" << notANumber;
        QTest::newRow("elapsed infinite") << "elapsedTimeMicros" << infinity;
        QTest::newRow("timestamp minus infinity") << "timestampEpochMicros" << -infinity;
        QTest::newRow("rate NaN") << "playbackRate" << notANumber;
    }
    void nonFiniteNumbersRefused() {
        QFETCH(QString, key);
        QFETCH(double, value);
        // Called on the object directly: in JSON text Qt writes NaN and the infinities as null,
        // which would read as an absent key and be accepted.
        QCOMPARE(NowPlayingTrack::decode(QJsonObject{{"title", "Song"}, {key, value}}, decodedAt),
                 std::nullopt);
    }

    void position_data() {
        // While playing, the expected position is elapsed + (at - 1000) * rate, held between 0 and
        // the duration. Five seconds at half speed give 10 + 5 * 0.5 = 12.5.
        QTest::addColumn<bool>("playing");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("position");
        // The track was measured at t = 1000.
        QTest::newRow("playing, 5 s later") << true << 200.0 << 10.0 << 1.0 << 1005.0 << 15.0;
        QTest::newRow("paused, 5 s later") << false << 200.0 << 10.0 << 1.0 << 1005.0 << 10.0;
        // Time before the measurement counts as none, so the position does not go back to 5.
        QTest::newRow("asked before the measurement")
            << true << 200.0 << 10.0 << 1.0 << 995.0 << 10.0;
        QTest::newRow("elapsed beyond the end") << true << 200.0 << 250.0 << 1.0 << 1005.0 << 200.0;
        // 10 + 500 = 510 is cut to the duration of 200.
        QTest::newRow("running past the end") << true << 200.0 << 10.0 << 1.0 << 1500.0 << 200.0;
        QTest::newRow("exactly at the end") << true << 200.0 << 10.0 << 1.0 << 1190.0 << 200.0;
        QTest::newRow("half speed") << true << 200.0 << 10.0 << 0.5 << 1005.0 << 12.5;
        QTest::newRow("no duration") << true << 0.0 << 10.0 << 1.0 << 1005.0 << 0.0;
        QTest::newRow("negative duration") << true << -5.0 << 10.0 << 1.0 << 1005.0 << 0.0;
        // Without a usable duration there is no range to place the position in, so the result is
        // 0, as with a duration of 0.
        QTest::newRow("infinite duration") << true << infinity << 10.0 << 1.0 << 1005.0 << 0.0;
        QTest::newRow("duration NaN") << true << notANumber << 10.0 << 1.0 << 1005.0 << 0.0;
        // A negative rate does not run backwards: the position stays at 10 instead of falling to
        // 5. The non-finite rates below are treated the same way.
        QTest::newRow("negative rate while playing")
            << true << 200.0 << 10.0 << -1.0 << 1005.0 << 10.0;
        QTest::newRow("rate NaN") << true << 200.0 << 10.0 << notANumber << 1005.0 << 10.0;
        QTest::newRow("rate infinite") << true << 200.0 << 10.0 << infinity << 1005.0 << 10.0;
        QTest::newRow("negative elapsed, paused") << false << 200.0 << -3.0 << 1.0 << 1005.0 << 0.0;
        // The limit applies to the sum, -3 + 5 = 2. Raising elapsed to 0 beforehand would give 5.
        QTest::newRow("negative elapsed catching up")
            << true << 200.0 << -3.0 << 1.0 << 1005.0 << 2.0;
        // An infinite elapsed time is unusable rather than very late, hence 0 and not 200.
        QTest::newRow("elapsed infinite") << true << 200.0 << infinity << 1.0 << 1005.0 << 0.0;
        QTest::newRow("elapsed NaN") << true << 200.0 << notANumber << 1.0 << 1005.0 << 0.0;
        QTest::newRow("asked at NaN") << true << 200.0 << 10.0 << 1.0 << notANumber << 10.0;
        QTest::newRow("asked at infinity, playing")
            << true << 200.0 << 10.0 << 1.0 << infinity << 200.0;
        // 0 × ∞ must not turn into NaN.
        QTest::newRow("asked at infinity, paused")
            << false << 200.0 << 10.0 << 1.0 << infinity << 10.0;
        QTest::newRow("asked at infinity, rate 0")
            << true << 200.0 << 10.0 << 0.0 << infinity << 10.0;
    }
    void position() {
        QFETCH(bool, playing);
        QFETCH(double, duration);
        QFETCH(double, elapsed);
        QFETCH(double, rate);
        QFETCH(double, at);
        QFETCH(double, position);
        // timed() takes the duration last, while the table has it second. Both are doubles, so a
        // swap would compile without complaint.
        QCOMPARE(timed(playing, elapsed, rate, duration).position(at), position);
    }

    void positionFromAnUnusableTimestamp() {
        Track t = timed(false);
        // The measurement lies infinitely far back: a paused track stays at 10 and a playing one
        // has reached its end at 200. With NaN no time can be counted, so even the playing track
        // stays at 10.
        t.timestamp = -infinity;
        QCOMPARE(t.position(1000), 10.0);
        t.playing = true;
        QCOMPARE(t.position(1000), 200.0);
        t.timestamp = notANumber;
        QCOMPARE(t.position(1000), 10.0);
    }

    void emptyState() {
        const NowPlayingState state;
        QCOMPARE(state.track(), std::nullopt);
        QCOMPARE(state.pauseDeadline(), std::nullopt);
        QVERIFY(!state.isVisible(0));
    }

    void emptyPayloadIsNotShown() {
        const std::optional<NowPlayingEvent> event = NowPlayingEvent::decode(line("{}"), 50);
        QVERIFY(event);
        NowPlayingState state;
        state.update(event->payload, 50);
        // The track is stored although it is not shown; without a title it is neither visible nor
        // given a pause deadline.
        QCOMPARE(state.track(), event->payload);
        QVERIFY(!state.isVisible(50));
        QCOMPARE(state.pauseDeadline(), std::nullopt);
    }

    void pauseGrace() {
        NowPlayingState state;
        state.update(playing("Song"), 90);
        QVERIFY(state.isVisible(90));
        // A playing track has no time limit.
        QVERIFY(state.isVisible(1e9));
        QCOMPARE(state.pauseDeadline(), std::nullopt);

        const double T = 100;
        state.update(paused("Song"), T);
        QCOMPARE(state.track(), paused("Song"));
        QCOMPARE(state.pauseDeadline(), T + 30);
        QVERIFY(state.isVisible(T));
        QVERIFY(state.isVisible(T + 29.999));
        // The deadline itself is already outside the visible span.
        QVERIFY(!state.isVisible(T + 30));
        QVERIFY(!state.isVisible(T + 31));

        // Still paused: the pause clock keeps running.
        state.update(paused("Song", 5), T + 10);
        QCOMPARE(state.pauseDeadline(), T + 30);
        QVERIFY(!state.isVisible(T + 30));

        // Another title means another track, so the 30 seconds start again at 110 and end at 140
        // instead of 130.
        state.update(paused("Next song"), T + 10);
        QCOMPARE(state.pauseDeadline(), T + 40);
        QVERIFY(state.isVisible(T + 39));
        QVERIFY(!state.isVisible(T + 40));

        // Playing drops the deadline, and the pause at 150 below gets a full 30 seconds of its
        // own.
        state.update(playing("Next song"), T + 20);
        QCOMPARE(state.pauseDeadline(), std::nullopt);
        QVERIFY(state.isVisible(T + 1000));

        state.update(paused("Next song"), T + 50);
        QCOMPARE(state.pauseDeadline(), T + 80);
        // Without a track nothing remains of the pause: at 160 the old deadline of 180 would still
        // have allowed showing it.
        state.update(std::nullopt, T + 60);
        QCOMPARE(state.track(), std::nullopt);
        QCOMPARE(state.pauseDeadline(), std::nullopt);
        QVERIFY(!state.isVisible(T + 60));
    }

    void pausedWithoutAStoredTrack() {
        NowPlayingState state;
        // The first track may arrive paused; its clock starts at that update, 500 + 30 = 530.
        state.update(paused("Song"), 500);
        QCOMPARE(state.pauseDeadline(), 530.0);
        QVERIFY(state.isVisible(529));
        QVERIFY(!state.isVisible(530));
    }

    void pausedWithoutTitle() {
        NowPlayingState state;
        state.update(paused("Song"), 0);
        state.update(paused(QString()), 10);
        QCOMPARE(state.pauseDeadline(), std::nullopt);
        QVERIFY(!state.isVisible(10));
        // The untitled track ended the pause, so the titled one starts afresh.
        state.update(paused("Song"), 20);
        QCOMPARE(state.pauseDeadline(), 50.0);
    }

    void playingWithoutTitleIsNotShown() {
        NowPlayingState state;
        state.update(playing(QString()), 0);
        QVERIFY(!state.isVisible(0));
    }

    // Only the title and the source decide whether a paused track is still the same one.
    void samePausedTrack_data() {
        // The test pauses at 100 and updates at 110. The deadline stays 130 if the change leaves
        // the track the same, and becomes 140 if the pause restarts.
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("nothing") << Change([](Track&) {}) << false;
        QTest::newRow("artist") << Change([](Track& t) { t.artist = "Other"; }) << false;
        QTest::newRow("album") << Change([](Track& t) { t.album = "Other"; }) << false;
        QTest::newRow("artwork") << Change([](Track& t) { t.artworkData = QByteArray("x"); })
                                 << false;
        QTest::newRow("position") << Change([](Track& t) {
            t.elapsed = 42;
            t.timestamp = 7;
        }) << false;
        // The source is the parent while one is set, so another bundle below it changes nothing.
        QTest::newRow("reporter under the same parent")
            << Change([](Track& t) { t.bundleIdentifier = "other.tab"; }) << false;
        QTest::newRow("title") << Change([](Track& t) { t.title = "Other"; }) << true;
        QTest::newRow("title letter case") << Change([](Track& t) { t.title = "song"; }) << true;
        QTest::newRow("parent") << Change([](Track& t) {
            t.parentApplicationBundleIdentifier = "chromium";
        }) << true;
        // The source falls back from "firefox" to "web.player", which counts as another one.
        QTest::newRow("parent gone")
            << Change([](Track& t) { t.parentApplicationBundleIdentifier.reset(); }) << true;
    }
    void samePausedTrack() {
        QFETCH(Change, change);
        QFETCH(bool, restarts);
        Track first("Song", "Artist", false, 0, QString("web.player"));
        first.parentApplicationBundleIdentifier = "firefox";
        NowPlayingState state;
        state.update(first, 100);
        state.update(with(first, change), 110);
        QCOMPARE(state.pauseDeadline(), restarts ? 140.0 : 130.0);
    }

    void pausedWithoutAnySource() {
        NowPlayingState state;
        state.update(Track("Song", "", false, 0), 100);
        // Two absent sources count as equal, so the deadline stays 130. Gaining a source at 120
        // makes it another track, with 120 + 30 = 150.
        state.update(Track("Song", "", false, 0), 110);
        QCOMPARE(state.pauseDeadline(), 130.0);
        state.update(Track("Song", "", false, 0, QString("player")), 120);
        QCOMPARE(state.pauseDeadline(), 150.0);
    }

    // Where adding 30 rounds down, `at - pausedAt < 30` would still hold at the deadline; the
    // re-evaluation scheduled there must find the track hidden.
    void hiddenAtItsOwnDeadline() {
        // Below 2^31 doubles lie 2^-22 apart, above it 2^-21. T + 30 crosses that border and falls
        // halfway between two doubles, so it rounds down to 2147483670 and loses the 2^-22.
        const double T = 2147483640 + std::ldexp(1.0, -22);
        // Confirms that the rounding happens here; without it the rest of the test would show
        // nothing.
        QVERIFY((T + 30) - T < 30);
        NowPlayingState state;
        state.update(paused("Song"), T);
        const std::optional<double> deadline = state.pauseDeadline();
        QVERIFY(deadline);
        QVERIFY(!state.isVisible(*deadline));
        // The last double before the deadline must still be visible, so hiding starts exactly at
        // the value pauseDeadline() returns.
        QVERIFY(state.isVisible(std::nextafter(*deadline, 0.0)));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNowPlayingState)
#include "tst_nowplayingstate.moc"
