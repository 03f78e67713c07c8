/*
 * Tests how weather cache data is written to JSON bytes and read back, and which input the reader
 * refuses. Stored bytes come from one JSON fixture; most damaged variants are made by changing a
 * single value in it, so a refusal can be traced to that value. The rejection table is paired with
 * a control table of harmless edits, which shows that the editing helper does not itself cause the
 * refusals. The remaining tests cover an encode and decode round trip, the date numbers and the
 * size limit.
 */
#include "BrisaneCore/weather/WeatherSamples.h"
#include "Fixtures.h"
#include "WeatherCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

namespace {

// The cache fixture with one value replaced or removed, addressed by a path of object keys and
// array indices ("snapshot/hours/1/rain").
QByteArray editedCache(const QString& path, const std::optional<QJsonValue>& value) {
    // Walks down the path recursively. The key list is passed by value, so takeFirst shortens only
    // this level's copy, and the level where it becomes empty makes the edit. The type of the
    // node, not the look of the key, decides whether a key is read as an index. For
    // "snapshot/hours/1/rain" the levels are object, object, array, object. The lambda is held in
    // a std::function so that it can call itself.
    const std::function<QJsonValue(const QJsonValue&, QStringList)> edit =
        [&](const QJsonValue& node, QStringList keys) -> QJsonValue {
        const QString key = keys.takeFirst();
        if (node.isArray()) {
            QJsonArray array = node.toArray();
            const int index = key.toInt();
            if (keys.isEmpty()) {
                // An empty optional removes the entry, while an optional holding QJsonValue()
                // writes a JSON null. The damaged rows use both, since a missing value and a null
                // are different input.
                if (value)
                    array[index] = *value;
                else
                    array.removeAt(index);
            } else {
                // Qt's JSON containers hand out copies, so the edited child has to be stored back
                // into its parent or the change is lost. The index must already exist in the
                // array.
                array[index] = edit(array[index], keys);
            }
            return array;
        }
        QJsonObject object = node.toObject();
        if (keys.isEmpty()) {
            if (value)
                object.insert(key, *value);
            else
                object.remove(key);
        } else {
            // A key that is absent reads as an empty object here, so a mistyped path adds a stray
            // entry instead of failing.
            object.insert(key, edit(object.value(key), keys));
        }
        return object;
    };
    const QJsonValue root =
        QJsonDocument::fromJson(fixture(QStringLiteral("weather/weather-cache.json"))).object();
    // The default toJson layout is indented, so edited bytes differ from compact output in
    // whitespace as well as in the edited value.
    return QJsonDocument(edit(root, path.split(u'/')).toObject()).toJson();
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the rows
// for its partner. The two names must stay matched, or the test loses its rows.
class TestWeatherCache : public QObject {
    Q_OBJECT
private slots:
    void cacheRoundTrip() {
        QList<WeatherHour> hours;
        for (int offset = 0; offset < 12; ++offset)
            hours.append(hour(offset, -3.25 + offset * 0.7, offset * 9));
        QList<WeatherDay> days;
        for (int offset = 0; offset < 5; ++offset)
            days.append(day(offset, -1.5 + offset, 4.125 + offset));
        // The values are picked to strain the text form: quotes and non-ASCII letters in the
        // locality, a time with a fraction of a second, and 0.1 + 0.2, which needs 17 significant
        // digits to come back as the same double.
        const std::optional<WeatherSnapshot> made = WeatherSnapshot::make(
            QStringLiteral("Köln — Altstadt \"Nord\""), base.addMSecs(-123456789), 0.1 + 0.2, -17.3,
            WeatherCondition{QStringLiteral("Fog"), QString()}, hours, days);
        QVERIFY(made);
        const WeatherCache cache{*made, QStringLiteral("latitude=50.94&longitude=6.96")};
        const QByteArray bytes = cache.encode();
        QVERIFY2(!bytes.contains('\n') && !bytes.contains(": "), "compact output");
        const std::optional<WeatherCache> decoded = WeatherCache::decode(bytes);
        QVERIFY(decoded);
        QCOMPARE(*decoded, cache);
        // Times travel as fractional seconds in a double, so the millisecond count is compared on
        // its own to catch a rounding slip of even 1 ms.
        QCOMPARE(decoded->snapshot.fetchedAt.toMSecsSinceEpoch(),
                 made->fetchedAt.toMSecsSinceEpoch());
    }

    // Dates are seconds since 2001-01-01 00:00:00 UTC, written as numbers.
    void cacheDates() {
        const WeatherCache cache{snapshot({hour(0)}), QString()};
        const QJsonObject written = QJsonDocument::fromJson(cache.encode()).object();
        const QJsonObject s = written.value(QLatin1String("snapshot")).toObject();
        // 725882400 plus 978307200, the Unix time of 2001-01-01, is 1704189600, which is
        // 2024-01-02 10:00:00 UTC.
        QCOMPARE(s.value(QLatin1String("fetchedAt")), QJsonValue(725882400.0));
        QCOMPARE(s.value(QLatin1String("hours")).toArray().first().toObject().value("time"),
                 QJsonValue(725882400.0));
        QCOMPARE(s.value(QLatin1String("hours")).toArray().first().toObject().value("rain"),
                 QJsonValue(0));
        // QJsonObject returns its keys sorted, so the expected lists must be alphabetical.
        // Comparing whole lists also catches an extra key.
        QCOMPARE(written.keys(), (QStringList{"localityCell", "snapshot"}));
        QCOMPARE(s.keys(), (QStringList{"apparent", "condition", "days", "fetchedAt", "hours",
                                        "locality", "temperature"}));
    }

    // Keys in any order, a rain chance of 140 kept as stored, fractional seconds kept.
    void cacheFixture() {
        const std::optional<WeatherCache> cache =
            WeatherCache::decode(fixture(QStringLiteral("weather/weather-cache.json")));
        QVERIFY(cache);
        QCOMPARE(cache->localityCell, QStringLiteral("latitude=52.37&longitude=4.90"));
        const WeatherSnapshot& s = cache->snapshot;
        QCOMPARE(s.locality, QStringLiteral("Amsterdam"));
        // 420250 ms is 7 minutes and 0.25 seconds; cutting to whole seconds would give 420000 and
        // fail.
        QCOMPARE(s.fetchedAt, base.addMSecs(420250));
        QCOMPARE(s.temperature, 6.3);
        QCOMPARE(s.apparent, 2.9);
        QCOMPARE(s.condition, (WeatherCondition{"Overcast", "weather-overcast-symbolic"}));
        QCOMPARE(hourOffsets(s.hours), (QList<int>{0, 1, 2}));
        QCOMPARE(s.hours[1].rain, 140);
        QCOMPARE(s.hours[2].condition.name, QStringLiteral("Light rain"));
        QCOMPARE(s.days.size(), 2);
        QCOMPARE(s.days[0].time, QDateTime::fromSecsSinceEpoch(1704150000, Qt::UTC));
        QCOMPARE(s.days[1].low, -1.8);
        QCOMPARE(s.days[1].high, 2.1);
    }

    void damagedCache_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixture(QStringLiteral("weather/weather-cache.json"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("truncated") << good.left(good.size() / 2);
        // This row needs the fixture to end in its closing brace. With a trailing newline,
        // dropping one byte would leave valid JSON.
        QTest::newRow("one byte short") << good.chopped(1);
        // The length is given explicitly because the first byte is zero; without it the array
        // would be empty and repeat the first row.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
        QTest::newRow("two documents") << good + good;
        // The replacement matches the fixture's exact spelling, with no space after the colon. If
        // the fixture were reformatted nothing would be replaced, and this row and the next would
        // fail because the data still decodes. 1e400 is beyond the largest double, about 1.8e308.
        QTest::newRow("number too large")
            << QByteArray(good).replace("\"temperature\":6.3", "\"temperature\":1e400");
        QTest::newRow("NaN literal")
            << QByteArray(good).replace("\"temperature\":6.3", "\"temperature\":NaN");
        QTest::newRow("nested too deeply") << QByteArray(2000, '[') + QByteArray(2000, ']');
        QTest::newRow("missing localityCell") << editedCache("localityCell", std::nullopt);
        QTest::newRow("localityCell a number") << editedCache("localityCell", 5);
        QTest::newRow("missing snapshot") << editedCache("snapshot", std::nullopt);
        QTest::newRow("snapshot a string") << editedCache("snapshot", "x");
        QTest::newRow("missing locality") << editedCache("snapshot/locality", std::nullopt);
        QTest::newRow("locality null") << editedCache("snapshot/locality", QJsonValue());
        QTest::newRow("missing fetchedAt") << editedCache("snapshot/fetchedAt", std::nullopt);
        QTest::newRow("fetchedAt as text")
            << editedCache("snapshot/fetchedAt", "2024-01-02T10:07:00Z");
        // 1e300 is a legal JSON number, but as milliseconds it is far outside a 64-bit integer, so
        // the range has to be checked before conversion.
        QTest::newRow("fetchedAt beyond any calendar") << editedCache("snapshot/fetchedAt", 1e300);
        QTest::newRow("temperature as text") << editedCache("snapshot/temperature", "6.3");
        QTest::newRow("apparent true") << editedCache("snapshot/apparent", true);
        QTest::newRow("missing condition") << editedCache("snapshot/condition", std::nullopt);
        QTest::newRow("condition without symbol")
            << editedCache("snapshot/condition/symbol", std::nullopt);
        QTest::newRow("condition name a number") << editedCache("snapshot/condition/name", 3);
        QTest::newRow("hours an object") << editedCache("snapshot/hours", QJsonObject());
        QTest::newRow("hour not an object") << editedCache("snapshot/hours/0", 1);
        // One bad hour must fail the whole decode; it may not be dropped while the others are
        // kept.
        QTest::newRow("hour without time") << editedCache("snapshot/hours/1/time", std::nullopt);
        QTest::newRow("hour temperature null")
            << editedCache("snapshot/hours/1/temperature", QJsonValue());
        QTest::newRow("rain as text") << editedCache("snapshot/hours/1/rain", "35");
        QTest::newRow("rain with a fraction") << editedCache("snapshot/hours/1/rain", 35.5);
        // 1e10 is a whole number, so it passes a fraction check and is refused only for exceeding
        // 2147483647.
        QTest::newRow("rain beyond int") << editedCache("snapshot/hours/1/rain", 1e10);
        QTest::newRow("hour condition missing")
            << editedCache("snapshot/hours/2/condition", std::nullopt);
        QTest::newRow("day low missing") << editedCache("snapshot/days/0/low", std::nullopt);
        QTest::newRow("day high as text") << editedCache("snapshot/days/0/high", "7.4");
        // Data the validating constructor could not have produced.
        QTest::newRow("no hours") << editedCache("snapshot/hours", QJsonArray());
        QTest::newRow("no days") << editedCache("snapshot/days", QJsonArray());
        // The fixture's second day has a high of 2.1, so a low of 5 breaks the order while both
        // values remain valid numbers.
        QTest::newRow("day low above high") << editedCache("snapshot/days/1/low", 5);
        QJsonArray sixDays;
        for (int i = 0; i < 6; ++i)
            sixDays.append(QJsonObject{{"time", 725842800.0 + 86400 * i},
                                       {"low", 1},
                                       {"high", 2},
                                       {"condition", QJsonObject{{"name", "a"}, {"symbol", "b"}}}});
        // Each day is well formed, which leaves the count as the reason to refuse. The round trip
        // test shows that five days are accepted.
        QTest::newRow("six days") << editedCache("snapshot/days", sixDays);
    }
    void damagedCache() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(WeatherCache::decode(bytes).has_value(), false);
    }

    // Controls for the table above: edits that keep the data valid still decode.
    void editedCacheControls_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Writes the value the fixture already holds, so only the layout changes.
        QTest::newRow("reformatted")
            << editedCache("localityCell", "latitude=52.37&longitude=4.90");
        QTest::newRow("unknown key ignored") << editedCache("snapshot/wind", 12);
        QTest::newRow("rain written as 35.0") << editedCache("snapshot/hours/1/rain", 35.0);
        QTest::newRow("negative rain kept") << editedCache("snapshot/hours/1/rain", -7);
        QTest::newRow("empty cell") << editedCache("localityCell", "");
    }
    void editedCacheControls() {
        QFETCH(QByteArray, bytes);
        QVERIFY(WeatherCache::decode(bytes).has_value());
    }

    void cacheSizeLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("131071 bytes") << 131071 << true;
        QTest::newRow("131072 bytes") << 131072 << false;
        QTest::newRow("131073 bytes") << 131073 << false;
    }
    void cacheSizeLimit() {
        QFETCH(int, size);
        QFETCH(bool, decoded);
        QByteArray bytes = fixture(QStringLiteral("weather/weather-cache.json"));
        // JSON allows whitespace after the document, so the padding changes the size and nothing
        // else. The largest accepted size is 131071 bytes, one below 128 * 1024.
        bytes.append(QByteArray(size - bytes.size(), ' '));
        // Fails if the fixture itself has grown past the wanted size, since a negative padding
        // length adds nothing.
        QCOMPARE(bytes.size(), size);
        QCOMPARE(WeatherCache::decode(bytes).has_value(), decoded);
    }
};

QTEST_GUILESS_MAIN(TestWeatherCache)
#include "tst_weathercache.moc"
