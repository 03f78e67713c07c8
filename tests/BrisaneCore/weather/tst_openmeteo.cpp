/*
 * Checks the request addresses built for the Open-Meteo and Nominatim services and the parsing of
 * their answers. Most forecast tests start from a recorded answer, change one value with `edited`
 * or rebuild a block, and pass the bytes through `parse`, which fixes the locality and fetch time.
 * A refused answer is an empty optional, so `refused` and `accepted` work as a pair: one shows
 * which edits spoil the answer, the other that harmless edits do not. The remaining tests cover
 * weather codes, local dates, error reasons, stored service addresses and place names.
 */
#include "OpenMeteo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

#include <functional>

// Needed for the `reason` column of the error table, which is fetched as this type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The fetch of the recorded answer started at 2024-01-02 10:07 UTC.
const QDateTime fetchedAt = QDateTime::fromSecsSinceEpoch(1704190020, Qt::UTC);
// The full hour before the fetch, seven minutes earlier: the hour already under way is expected as
// the first entry.
const QDateTime firstHour = QDateTime::fromSecsSinceEpoch(1704189600, Qt::UTC);
// Midnight of 2024-01-02 in Amsterdam (UTC+1) is still 2024-01-01 in UTC.
const QDateTime firstDay = QDateTime::fromSecsSinceEpoch(1704150000, Qt::UTC);

// Returns the whole file from the fixture directory. `VANTOREL_FIXTURES` has to be defined as a
// string literal, since it is joined with "/weather/" at compile time.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/weather/") + name);
    // Ends the whole run. An empty result would otherwise look like bad input, and the rows that
    // expect a refusal would pass for the wrong reason.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray recordedForecast() {
    return fixture(QStringLiteral("openmeteo-forecast.json"));
}

// The recorded answer with one value replaced (or removed when `value` is none), addressed by a
// path of object keys and array indices ("hourly/temperature_2m/3").
QByteArray edited(const QString& path, const std::optional<QJsonValue>& value) {
    // Held in a `std::function` so that the lambda can call itself by name. The keys are passed by
    // value, so each level takes the first one off its own copy.
    const std::function<QJsonValue(const QJsonValue&, QStringList)> edit =
        [&](const QJsonValue& node, QStringList keys) -> QJsonValue {
        const QString key = keys.takeFirst();
        // The node decides how a key is read. For "hourly/temperature_2m/3" the first two keys are
        // names in objects and the last is an index in an array.
        if (node.isArray()) {
            QJsonArray array = node.toArray();
            const int index = key.toInt();
            if (!keys.isEmpty())
                array[index] = edit(array[index], keys);
            else if (value)
                array[index] = *value;
            else
                array.removeAt(index);
            // JSON containers are values, so a changed copy is returned and the level above stores
            // it in its own copy, up to the root.
            return array;
        }
        // A key that does not exist yet is added, which is how the "unknown field" row puts a new
        // value into `current`.
        QJsonObject object = node.toObject();
        if (!keys.isEmpty())
            object.insert(key, edit(object.value(key), keys));
        else if (value)
            object.insert(key, *value);
        else
            object.remove(key);
        return object;
    };
    // The result is written out anew, so its layout may differ from the recording even where no
    // value changed. Note that a `QJsonValue()` passed as the value writes null, while
    // `std::nullopt` takes the entry out.
    const QJsonObject root = QJsonDocument::fromJson(recordedForecast()).object();
    return QJsonDocument(edit(root, path.split(u'/')).toObject()).toJson();
}

// The recorded hourly block cut to its first `count` entries.
QJsonObject firstHours(int count) {
    QJsonObject hourly =
        QJsonDocument::fromJson(recordedForecast()).object().value("hourly").toObject();
    // `keys()` returns a separate list, so replacing entries of `hourly` inside the loop does not
    // disturb the iteration. All columns are cut alike, which keeps their lengths equal; with a
    // count of 0 they stay present but empty.
    for (const QString& key : hourly.keys()) {
        QJsonArray column = hourly.value(key).toArray();
        while (column.size() > count)
            column.removeLast();
        hourly.insert(key, column);
    }
    return hourly;
}

// Locality and fetch time are not part of the JSON; they are handed in and expected back unchanged
// in the snapshot.
std::optional<OpenMeteo::Forecast> parse(const QByteArray& json) {
    return OpenMeteo::forecast(json, QStringLiteral("Amsterdam"), fetchedAt);
}

// Wraps the address the way a reverse lookup answers, with one unrelated field beside it.
QByteArray nominatim(const QJsonObject& address) {
    return QJsonDocument(QJsonObject{{"place_id", 1}, {"address", address}}).toJson();
}

} // namespace

class TestOpenMeteo : public QObject {
    Q_OBJECT
private slots:
    void recordedAnswer() {
        const std::optional<OpenMeteo::Forecast> forecast = parse(recordedForecast());
        // Ends the test when the answer was refused, before the optional is dereferenced below.
        QVERIFY(forecast);
        QCOMPARE(forecast->utcOffsetSeconds, 3600);
        const WeatherSnapshot& s = forecast->snapshot;
        QCOMPARE(s.locality, QStringLiteral("Amsterdam"));
        QCOMPARE(s.fetchedAt, fetchedAt);
        QCOMPARE(s.temperature, 6.3);
        QCOMPARE(s.apparent, 2.9);
        QCOMPARE(s.condition, (WeatherCondition{"Overcast", "weather-overcast-symbolic"}));

        QCOMPARE(s.hours.size(), 12);
        for (qsizetype index = 0; index < s.hours.size(); ++index)
            QCOMPARE(s.hours[index].time, firstHour.addSecs(3600 * index));
        QCOMPARE(s.hours[0].temperature, 6.1);
        QCOMPARE(s.hours[11].temperature, 4.1);
        QList<int> rain;
        for (const WeatherHour& hour : s.hours)
            rain.append(hour.rain);
        // The chances are compared as one list, so a failure in any hour shows up as a wrong
        // position or value.
        QCOMPARE(rain, (QList<int>{0, 0, 5, 35, 60, 75, 40, 15, 5, 0, 0, 0}));
        QCOMPARE(s.hours[3].condition,
                 (WeatherCondition{"Light rain", "weather-showers-symbolic"}));
        // The evening hours carry the night symbols.
        QCOMPARE(s.hours[5].condition, (WeatherCondition{"Rain", "weather-showers-symbolic"}));
        QCOMPARE(s.hours[8].condition,
                 (WeatherCondition{"Partly cloudy", "weather-few-clouds-night-symbolic"}));
        QCOMPARE(s.hours[11].condition,
                 (WeatherCondition{"Clear", "weather-clear-night-symbolic"}));
        // The expected hour is the third, with a chance of 5 percent, the first one above zero. It
        // starts at 12:00 UTC, two hours after `firstHour`.
        QCOMPARE(s.rain(fetchedAt)->time, firstHour.addSecs(2 * 3600));

        QCOMPARE(s.days.size(), 5);
        // Local midnights, 86400 seconds apart, since the clocks do not change in these January
        // days.
        for (qsizetype index = 0; index < s.days.size(); ++index)
            QCOMPARE(s.days[index].time, firstDay.addDays(index));
        QCOMPARE(s.days[0].low, 3.2);
        QCOMPARE(s.days[0].high, 7.4);
        QCOMPARE(s.days[2].low, -1.8);
        QCOMPARE(s.days[2].condition, (WeatherCondition{"Light snow", "weather-snow-symbolic"}));
        // One instant with two dates: 23:00 UTC on 1 January is midnight on 2 January at an offset
        // of 3600 seconds. Taking the date in UTC would label the first day one day too early.
        QCOMPARE(OpenMeteo::localDate(s.days[0].time, forecast->utcOffsetSeconds),
                 QDate(2024, 1, 2));
        QCOMPARE(s.days[0].time.toUTC().date(), QDate(2024, 1, 1));
    }

    // The day flag selects between two symbols where the condition has a night form. Overcast has
    // none, so its row expects the same symbol that the table further down lists for the day.
    void currentDayFlag_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("isDay");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("clear day") << 0 << 1 << "weather-clear-symbolic";
        QTest::newRow("clear night") << 0 << 0 << "weather-clear-night-symbolic";
        QTest::newRow("partly cloudy night") << 2 << 0 << "weather-few-clouds-night-symbolic";
        QTest::newRow("overcast night") << 3 << 0 << "weather-overcast-symbolic";
    }
    void currentDayFlag() {
        QFETCH(int, code);
        QFETCH(int, isDay);
        QFETCH(QString, symbol);
        QJsonObject root = QJsonDocument::fromJson(recordedForecast()).object();
        // `current` is a copy, so it has to be put back into `root` after the change.
        QJsonObject current = root.value("current").toObject();
        current.insert("weather_code", code);
        current.insert("is_day", isDay);
        root.insert("current", current);
        const std::optional<OpenMeteo::Forecast> forecast = parse(QJsonDocument(root).toJson());
        QVERIFY(forecast);
        QCOMPARE(forecast->snapshot.condition.symbol, symbol);
    }

    // Each row has to make the parser refuse the whole answer, not just drop a value. The rows go
    // from broken JSON through wrong types and ranges to columns of unequal length and foreign
    // units.
    void refused_data() {
        QTest::addColumn<QByteArray>("json");
        const QByteArray good = recordedForecast();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() / 2);
        // Trimmed first, so that the byte cut off is the closing brace and not a trailing line
        // break.
        QTest::newRow("last brace missing") << good.trimmed().chopped(1);
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("error answer")
            << QByteArray("{\"error\":true,\"reason\":\"Cannot initialize WeatherVariable\"}");
        // Replaced in the raw text, because a QJsonDocument can't write NaN. This depends on the
        // exact spelling in the recording: if the text is not found, the answer stays usable and
        // the row fails.
        QTest::newRow("NaN literal")
            << QByteArray(good).replace("\"temperature_2m\":6.3", "\"temperature_2m\":NaN");
        // 1e999 is valid JSON syntax but lies beyond the range of a double.
        QTest::newRow("number too large")
            << QByteArray(good).replace("\"temperature_2m\":6.3", "\"temperature_2m\":1e999");
        QTest::newRow("missing utc offset") << edited("utc_offset_seconds", std::nullopt);
        QTest::newRow("utc offset as text") << edited("utc_offset_seconds", "3600");
        QTest::newRow("utc offset fractional") << edited("utc_offset_seconds", 3600.5);
        // 90000 seconds are 25 hours; a day has 86400.
        QTest::newRow("utc offset beyond a day") << edited("utc_offset_seconds", 90000);
        QTest::newRow("missing current") << edited("current", std::nullopt);
        QTest::newRow("current an array") << edited("current", QJsonArray{1, 2});
        QTest::newRow("missing temperature") << edited("current/temperature_2m", std::nullopt);
        // Null and missing are separate cases: this row writes a null, the row before removes the
        // key.
        QTest::newRow("temperature null") << edited("current/temperature_2m", QJsonValue());
        QTest::newRow("temperature as text") << edited("current/temperature_2m", "6.3");
        QTest::newRow("missing apparent") << edited("current/apparent_temperature", std::nullopt);
        QTest::newRow("missing current code") << edited("current/weather_code", std::nullopt);
        // 4 lies between the known codes 3 and 45 and has no condition. One unknown code is enough
        // to refuse the answer, in the current block as well as in the hourly one.
        QTest::newRow("current code unknown") << edited("current/weather_code", 4);
        QTest::newRow("current code fractional") << edited("current/weather_code", 2.5);
        QTest::newRow("missing day flag") << edited("current/is_day", std::nullopt);
        QTest::newRow("day flag 2") << edited("current/is_day", 2);
        // The flag has to be a number, 0 or 1; a JSON boolean does not count even though its
        // meaning would be clear.
        QTest::newRow("day flag true") << edited("current/is_day", true);
        QTest::newRow("missing hourly") << edited("hourly", std::nullopt);
        QTest::newRow("missing hourly times") << edited("hourly/time", std::nullopt);
        QTest::newRow("hourly temperatures not an array") << edited("hourly/temperature_2m", 6);
        QTest::newRow("hourly temperature null") << edited("hourly/temperature_2m/3", QJsonValue());
        QTest::newRow("hourly temperature as text") << edited("hourly/temperature_2m/3", "7.2");
        // Removes the last of twelve temperatures, leaving eleven beside twelve times. Columns are
        // matched by position, so unequal lengths can't be paired up.
        QTest::newRow("hourly temperature missing one")
            << edited("hourly/temperature_2m/11", std::nullopt);
        QTest::newRow("hourly chance null")
            << edited("hourly/precipitation_probability/0", QJsonValue());
        QTest::newRow("missing hourly chances")
            << edited("hourly/precipitation_probability", std::nullopt);
        QTest::newRow("missing hourly day flags") << edited("hourly/is_day", std::nullopt);
        QTest::newRow("hourly day flag 2") << edited("hourly/is_day/4", 2);
        QTest::newRow("hourly day flag null") << edited("hourly/is_day/4", QJsonValue());
        QTest::newRow("hourly day flags one short") << edited("hourly/is_day/11", std::nullopt);
        QTest::newRow("hourly code unknown") << edited("hourly/weather_code/5", 100);
        QTest::newRow("hourly code negative") << edited("hourly/weather_code/5", -1);
        // Times are expected as numbers, as the request asks for with `timeformat=unixtime`.
        QTest::newRow("hourly time as date text") << edited("hourly/time/0", "2024-01-02T11:00");
        // A finite double, but far too large for a 64-bit count of seconds.
        QTest::newRow("hourly time out of range") << edited("hourly/time/0", 1e300);
        // All columns are present and equally long, just empty: a forecast without hours is
        // refused, while a single hour is accepted below.
        QTest::newRow("no hours") << edited("hourly", firstHours(0));
        QTest::newRow("missing daily") << edited("daily", std::nullopt);
        QTest::newRow("missing daily maximum") << edited("daily/temperature_2m_max", std::nullopt);
        QTest::newRow("daily minimum null") << edited("daily/temperature_2m_min/2", QJsonValue());
        QTest::newRow("daily code as text") << edited("daily/weather_code/1", "3");
        QTest::newRow("daily times one short") << edited("daily/time/4", std::nullopt);
        QTest::newRow("daily time a list") << edited("daily/time/1", QJsonArray{1704236400});
        // A unit that is present and wrong is refused, because the numbers alone don't tell the
        // scale. A missing unit is accepted, as the next table shows.
        QTest::newRow("Fahrenheit current")
            << edited("current_units/temperature_2m", QString::fromUtf8("°F"));
        QTest::newRow("Fahrenheit hourly")
            << edited("hourly_units/temperature_2m", QString::fromUtf8("°F"));
        QTest::newRow("Fahrenheit daily")
            << edited("daily_units/temperature_2m_min", QString::fromUtf8("°F"));
        QTest::newRow("units not an object") << edited("daily_units", "celsius");
    }
    void refused() {
        QFETCH(QByteArray, json);
        QCOMPARE(parse(json).has_value(), false);
    }

    // Controls for the table above: edits that keep the answer usable still parse, so the refusals
    // come from the edited value and not from the editing.
    void accepted_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("days");
        // Changes nothing but the time zone name, so it mainly shows that parsing and writing the
        // recording anew leaves it usable.
        QTest::newRow("re-encoded") << edited("timezone", "Europe/Amsterdam") << 12 << 5;
        QTest::newRow("unknown field") << edited("current/wind_speed_10m", 12.5) << 12 << 5;
        QTest::newRow("units absent") << edited("current_units", std::nullopt) << 12 << 5;
        QTest::newRow("unit of another field absent")
            << edited("hourly_units/temperature_2m", std::nullopt) << 12 << 5;
        // Minus five hours, west of UTC: the sign alone is no reason to refuse.
        QTest::newRow("negative offset") << edited("utc_offset_seconds", -18000) << 12 << 5;
        // A whole number is accepted however it is written; 2.5 in the table above is not.
        QTest::newRow("code written as 3.0") << edited("current/weather_code", 3.0) << 12 << 5;
        // A contradictory day costs that day alone: four of the five remain and the rest of the
        // answer is kept.
        QTest::newRow("a day with low above high is dropped")
            << edited("daily/temperature_2m_min/1", 9.0) << 12 << 4;
        QTest::newRow("a single hour") << edited("hourly", firstHours(1)) << 1 << 5;
    }
    void accepted() {
        QFETCH(QByteArray, json);
        QFETCH(int, hours);
        QFETCH(int, days);
        const std::optional<OpenMeteo::Forecast> forecast = parse(json);
        // Stops here on a refusal, before the counts are read from the snapshot.
        QVERIFY(forecast);
        QCOMPARE(forecast->snapshot.hours.size(), hours);
        QCOMPARE(forecast->snapshot.days.size(), days);
    }

    // Seven daily entries: the snapshot keeps the first five.
    void moreThanFiveDays() {
        QJsonObject root = QJsonDocument::fromJson(recordedForecast()).object();
        QJsonObject daily = root.value("daily").toObject();
        for (const QString& key : daily.keys()) {
            QJsonArray column = daily.value(key).toArray();
            // Read before anything is appended, so the two new times lie one and two days after
            // the original last entry.
            const QJsonValue last = column.last();
            // Only the time column moves on; the others repeat their last value. The columns grow
            // by the same two entries, so the answer stays well formed.
            for (int extra = 1; extra <= 2; ++extra)
                column.append(key == u"time" ? QJsonValue(last.toDouble() + 86400 * extra) : last);
            daily.insert(key, column);
        }
        root.insert("daily", daily);
        const std::optional<OpenMeteo::Forecast> forecast = parse(QJsonDocument(root).toJson());
        QVERIFY(forecast);
        QCOMPARE(forecast->snapshot.days.size(), 5);
        // Index 4 is the fifth day, which shows that the surplus is cut from the end and not from
        // the start.
        QCOMPARE(forecast->snapshot.days.last().time, firstDay.addDays(4));
    }

    // The chance is rounded to a whole percentage and held between 0 and 100: 49.5 becomes 50, 0.4
    // becomes 0 and 140 becomes 100. Values outside the range do not spoil the answer.
    void rainChance_data() {
        QTest::addColumn<double>("chance");
        QTest::addColumn<int>("rain");
        QTest::newRow("whole") << 35.0 << 35;
        QTest::newRow("half goes up") << 49.5 << 50;
        QTest::newRow("below half goes down") << 0.4 << 0;
        QTest::newRow("above 100") << 140.0 << 100;
        // 1e12 does not fit into an int, so the limit has to be applied before the conversion. The
        // row with -1e12 checks the same at the lower end.
        QTest::newRow("far above 100") << 1e12 << 100;
        QTest::newRow("negative") << -3.0 << 0;
        QTest::newRow("far below 0") << -1e12 << 0;
    }
    void rainChance() {
        QFETCH(double, chance);
        QFETCH(int, rain);
        // Changes the first hour alone, which is the one compared below.
        const std::optional<OpenMeteo::Forecast> forecast =
            parse(edited("hourly/precipitation_probability/0", chance));
        QVERIFY(forecast);
        QCOMPARE(forecast->snapshot.hours[0].rain, rain);
    }

    // Lists the WMO weather codes with the expected name and the symbols by day and by night.
    // Night symbols differ for codes 0, 1 and 2 only; from 3 on both columns hold the same one.
    // Codes 0 and 1 share their symbols but not their names.
    void condition_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("night");
        const QString clear = "weather-clear-symbolic";
        const QString fewClouds = "weather-few-clouds-symbolic";
        const QString overcast = "weather-overcast-symbolic";
        const QString fog = "weather-fog-symbolic";
        const QString scattered = "weather-showers-scattered-symbolic";
        const QString showers = "weather-showers-symbolic";
        const QString snow = "weather-snow-symbolic";
        const QString storm = "weather-storm-symbolic";
        QTest::newRow("0") << 0 << "Clear" << clear << "weather-clear-night-symbolic";
        QTest::newRow("1") << 1 << "Mainly clear" << clear << "weather-clear-night-symbolic";
        QTest::newRow("2") << 2 << "Partly cloudy" << fewClouds
                           << "weather-few-clouds-night-symbolic";
        QTest::newRow("3") << 3 << "Overcast" << overcast << overcast;
        QTest::newRow("45") << 45 << "Fog" << fog << fog;
        QTest::newRow("48") << 48 << "Rime fog" << fog << fog;
        QTest::newRow("51") << 51 << "Light drizzle" << scattered << scattered;
        QTest::newRow("53") << 53 << "Drizzle" << scattered << scattered;
        QTest::newRow("55") << 55 << "Heavy drizzle" << scattered << scattered;
        QTest::newRow("56") << 56 << "Light freezing drizzle" << scattered << scattered;
        QTest::newRow("57") << 57 << "Heavy freezing drizzle" << scattered << scattered;
        QTest::newRow("61") << 61 << "Light rain" << showers << showers;
        QTest::newRow("63") << 63 << "Rain" << showers << showers;
        QTest::newRow("65") << 65 << "Heavy rain" << showers << showers;
        QTest::newRow("66") << 66 << "Light freezing rain" << showers << showers;
        QTest::newRow("67") << 67 << "Heavy freezing rain" << showers << showers;
        QTest::newRow("71") << 71 << "Light snow" << snow << snow;
        QTest::newRow("73") << 73 << "Snow" << snow << snow;
        QTest::newRow("75") << 75 << "Heavy snow" << snow << snow;
        QTest::newRow("77") << 77 << "Snow grains" << snow << snow;
        // Light showers take the scattered symbol, while 81 and 82 take the one used for rain.
        QTest::newRow("80") << 80 << "Light showers" << scattered << scattered;
        QTest::newRow("81") << 81 << "Showers" << showers << showers;
        QTest::newRow("82") << 82 << "Violent showers" << showers << showers;
        QTest::newRow("85") << 85 << "Light snow showers" << snow << snow;
        QTest::newRow("86") << 86 << "Heavy snow showers" << snow << snow;
        QTest::newRow("95") << 95 << "Thunderstorm" << storm << storm;
        QTest::newRow("96") << 96 << "Thunderstorm with hail" << storm << storm;
        QTest::newRow("99") << 99 << "Thunderstorm with heavy hail" << storm << storm;
    }
    void condition() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, day);
        QFETCH(QString, night);
        // The second argument is the day flag: true picks the day symbol, false the night symbol.
        // The name has to be the same in both.
        QCOMPARE(OpenMeteo::condition(code, true), (WeatherCondition{name, day}));
        QCOMPARE(OpenMeteo::condition(code, false), (WeatherCondition{name, night}));
    }

    void unknownCode_data() {
        QTest::addColumn<int>("code");
        // Picks numbers below the first code, in gaps between the groups, such as 97 and 98
        // between the hail codes, and above the last.
        for (int code : {-1, 4, 44, 50, 60, 70, 90, 97, 98, 100, 255})
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }
    void unknownCode() {
        QFETCH(int, code);
        // An unknown code gives an empty optional instead of a fallback condition, which lets the
        // forecast parser refuse the answer.
        QCOMPARE(OpenMeteo::condition(code, true), std::optional<WeatherCondition>());
    }

    void localDate_data() {
        QTest::addColumn<qint64>("unixTime");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDate>("date");
        // 1704150000 is 23:00 UTC on 1 January. With 3600 seconds added it reaches midnight, so
        // the local date is already the 2nd.
        QTest::newRow("Amsterdam midnight") << qint64(1704150000) << 3600 << QDate(2024, 1, 2);
        QTest::newRow("Tokyo midnight") << qint64(1704121200) << 9 * 3600 << QDate(2024, 1, 2);
        // A negative offset: the instant is 05:00 UTC, and five hours less is exactly midnight.
        // One second earlier would belong to 1 January.
        QTest::newRow("New York midnight") << qint64(1704171600) << -5 * 3600 << QDate(2024, 1, 2);
        QTest::newRow("UTC midnight") << qint64(1704153600) << 0 << QDate(2024, 1, 2);
        QTest::newRow("Kiritimati midnight")
            << qint64(1704117600) << 14 * 3600 << QDate(2024, 1, 2);
    }
    void localDate() {
        QFETCH(qint64, unixTime);
        QFETCH(int, offset);
        QFETCH(QDate, date);
        // The date comes from the offset passed in and not from the time zone of the machine, so
        // the expected dates are fixed.
        QCOMPARE(OpenMeteo::localDate(QDateTime::fromSecsSinceEpoch(unixTime, Qt::UTC), offset),
                 date);
    }

    // A reason is expected only when `error` is the boolean true and `reason` is a string.
    // Anything else, including text that is not JSON, gives an empty optional.
    void errorReason_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("reason");
        const std::optional<QString> none;
        QTest::newRow("reason")
            << QByteArray("{\"error\":true,\"reason\":\"Latitude must be in range of -90 to 90°. "
                          "Given: 91.0.\"}")
            << std::optional(QString::fromUtf8("Latitude must be in range of -90 to 90°. Given: "
                                               "91.0."));
        QTest::newRow("reason first")
            << QByteArray("{\"reason\":\"Parameter 'daily' is invalid\",\"error\":true}")
            << std::optional<QString>("Parameter 'daily' is invalid");
        // An empty text is still a reason: the optional holds an empty string and must not be
        // confused with `none`.
        QTest::newRow("empty reason")
            << QByteArray("{\"error\":true,\"reason\":\"\"}") << std::optional<QString>("");
        QTest::newRow("error false") << QByteArray("{\"error\":false,\"reason\":\"x\"}") << none;
        // No conversion is made: neither the text "true" nor the number 1 counts as the boolean.
        QTest::newRow("error as text")
            << QByteArray("{\"error\":\"true\",\"reason\":\"x\"}") << none;
        QTest::newRow("error 1") << QByteArray("{\"error\":1,\"reason\":\"x\"}") << none;
        QTest::newRow("no reason") << QByteArray("{\"error\":true}") << none;
        QTest::newRow("reason a number") << QByteArray("{\"error\":true,\"reason\":400}") << none;
        QTest::newRow("truncated") << QByteArray("{\"error\":true,\"reason\":\"Lat") << none;
        QTest::newRow("a forecast") << recordedForecast() << none;
        // What a gateway may send in place of the service's own answer; it has to be handled as
        // having no reason.
        QTest::newRow("HTML page") << QByteArray("<html><body>Bad Gateway</body></html>") << none;
        QTest::newRow("empty") << QByteArray() << none;
    }
    void errorReason() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, reason);
        QCOMPARE(OpenMeteo::errorReason(json), reason);
    }

    // The request names exactly the data the parser reads, with the coordinate as the cell
    // writes it: two decimals, whatever the base address looks like.
    void forecastRequest_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("service") << "https://api.open-meteo.com"
                                 << "https://api.open-meteo.com/v1/forecast?";
        // The path of the base address is kept and its trailing slash does not lead to a double
        // one.
        QTest::newRow("local server with a path") << "http://127.0.0.1:8080/meteo/"
                                                  << "http://127.0.0.1:8080/meteo/v1/forecast?";
    }
    void forecastRequest() {
        QFETCH(QString, base);
        QFETCH(QString, prefix);
        // Two decimals turn 52.3676 into 52.37 and -0.004 into -0.00; the minus sign stays in the
        // text.
        const QUrl url =
            OpenMeteo::forecastUrl(QUrl(base), *WeatherCoordinate::make(52.3676, -0.004));
        // Compared as one string, so the order of the parameters is fixed too. The 12 hours and 5
        // days asked for are the counts that `recordedAnswer` expects.
        QCOMPARE(url.toString(),
                 prefix + "latitude=52.37&longitude=-0.00"
                          "&current=temperature_2m,apparent_temperature,weather_code,is_day"
                          "&hourly=temperature_2m,weather_code,precipitation_probability,is_day"
                          "&forecast_hours=12"
                          "&daily=weather_code,temperature_2m_max,temperature_2m_min"
                          "&forecast_days=5&timezone=auto&timeformat=unixtime");
    }

    void reverseRequest() {
        // Rounds -33.8688 to -33.87 and 151.2093 to 151.21, and passes the language tag on as it
        // is.
        const QUrl url = Nominatim::reverseUrl(QUrl("http://127.0.0.1:9000"),
                                               *WeatherCoordinate::make(-33.8688, 151.2093),
                                               QStringLiteral("pt-BR"));
        QCOMPARE(url.toString(),
                 QStringLiteral("http://127.0.0.1:9000/reverse?lat=-33.87&lon=151.21"
                                "&format=jsonv2&zoom=10&accept-language=pt-BR"));
    }

    // An address read from storage is used when it is an http or https URL without a query; the
    // other rows fall back to the default service.
    void storedAddress_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("expected");
        const QString fallback = QStringLiteral("https://api.open-meteo.com");
        // An undefined value is what a QJsonObject returns for a key it does not contain.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << fallback;
        QTest::newRow("local http")
            << QJsonValue("http://127.0.0.1:4567") << "http://127.0.0.1:4567";
        QTest::newRow("https with path")
            << QJsonValue("https://example.org/meteo") << "https://example.org/meteo";
        QTest::newRow("a number") << QJsonValue(8080) << fallback;
        QTest::newRow("no scheme") << QJsonValue("example.org") << fallback;
        QTest::newRow("file") << QJsonValue("file:///etc/passwd") << fallback;
        QTest::newRow("with a query") << QJsonValue("http://example.org/?x=1") << fallback;
        QTest::newRow("empty") << QJsonValue("") << fallback;
    }
    void storedAddress() {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, expected);
        QCOMPARE(ServiceAddress::stored(stored, OpenMeteo::defaultService()).toString(), expected);
    }

    void recordedPlace() {
        QCOMPARE(Nominatim::placeName(fixture(QStringLiteral("nominatim-reverse.json"))),
                 QStringLiteral("Amsterdam"));
    }

    // The name is looked for in a fixed order: city, town, village, municipality, state. A
    // candidate that is empty, blank or not a string is passed over, and without a usable one the
    // name is "Nearby".
    void placeName_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("city before town")
            << nominatim({{"town", "Zaandam"}, {"city", "Amsterdam"}}) << "Amsterdam";
        // QJsonObject writes its keys sorted, so "state" comes before "town" in the bytes. The
        // town is still expected, which shows that the order of preference counts and not the
        // order in the answer.
        QTest::newRow("town") << nominatim({{"town", "Zaandam"},
                                            {"village", "Oostzaan"},
                                            {"state", "North Holland"}})
                              << "Zaandam";
        QTest::newRow("village") << nominatim(
                                        {{"village", "Oostzaan"}, {"municipality", "Zaanstad"}})
                                 << "Oostzaan";
        QTest::newRow("municipality")
            << nominatim({{"municipality", "Zaanstad"}, {"state", "North Holland"}}) << "Zaanstad";
        QTest::newRow("state when no town-like name")
            << nominatim({{"state", "North Holland"}, {"country", "Netherlands"}})
            << "North Holland";
        QTest::newRow("empty city falls through")
            << nominatim({{"city", ""}, {"town", "Zaandam"}}) << "Zaandam";
        QTest::newRow("blank city falls through")
            << nominatim({{"city", "  "}, {"village", "Oostzaan"}}) << "Oostzaan";
        QTest::newRow("city a number falls through")
            << nominatim({{"city", 7}, {"town", "Zaandam"}}) << "Zaandam";
        QTest::newRow("names keep their letters")
            << nominatim({{"city", QString::fromUtf8("Köln")}}) << QString::fromUtf8("Köln");
        // A country is too coarse to serve as a place name and is not used.
        QTest::newRow("only a country") << nominatim({{"country", "Netherlands"}}) << "Nearby";
        QTest::newRow("no address")
            << QByteArray("{\"place_id\":1,\"display_name\":\"Somewhere\"}") << "Nearby";
        QTest::newRow("address a string") << QByteArray("{\"address\":\"Amsterdam\"}") << "Nearby";
        QTest::newRow("error answer")
            << QByteArray("{\"error\":\"Unable to geocode\"}") << "Nearby";
        // The first 120 bytes are no complete JSON document, so even a name that occurs within
        // them must not be used.
        QTest::newRow("truncated")
            << fixture(QStringLiteral("nominatim-reverse.json")).left(120) << "Nearby";
        QTest::newRow("empty") << QByteArray() << "Nearby";
    }
    void placeName() {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QCOMPARE(Nominatim::placeName(json), name);
    }

    void placeSearchRequest() {
        // The search text has spaces at both ends, a space inside and a non-ASCII letter. The
        // outer spaces are expected to be gone, the rest to survive the encoding.
        const QUrl url =
            OpenMeteo::placeSearchUrl(QUrl("http://127.0.0.1:9000/geo/"),
                                      QStringLiteral(" São Paulo "), QStringLiteral("pt"));
        QCOMPARE(url.path(), QStringLiteral("/geo/v1/search"));
        // The parameters are read one by one, so unlike in `forecastRequest` their order is left
        // open.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded), QString::fromUtf8("São Paulo"));
        QCOMPARE(query.queryItemValue("language"), QStringLiteral("pt"));
        QCOMPARE(query.queryItemValue("count"), QStringLiteral("8"));
        QCOMPARE(query.queryItemValue("format"), QStringLiteral("json"));
    }

    void recordedPlaces() {
        const auto matches = OpenMeteo::places(fixture(QStringLiteral("openmeteo-places.json")));
        QVERIFY(matches);
        // Name, region, country and coordinate of each match, in the order of the answer. Bern has
        // no region, which is an empty text and no reason to skip the entry.
        const QList<OpenMeteo::PlaceMatch> expected{
            {"Berlin", "Land Berlin", "Germany", 52.52437, 13.41053},
            {"Berlin", "New Hampshire", "United States", 44.46867, -71.18508},
            {"Bern", "", "Switzerland", 46.94809, 7.44744}};
        QCOMPARE(*matches, expected);
    }

    // Separates three outcomes: a bad entry is skipped, an answer without results is an empty
    // list, and an unusable answer is an empty optional, written as -1 here.
    void places_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("no results key") << QByteArray("{\"generationtime_ms\":0.5}") << 0;
        QTest::newRow("empty results") << QByteArray("{\"results\":[]}") << 0;
        QTest::newRow("nameless entry skipped")
            << QByteArray("{\"results\":[{\"latitude\":1,\"longitude\":2},"
                          "{\"name\":\"Oslo\",\"latitude\":59.9,\"longitude\":10.7}]}")
            << 1;
        // 91 is beyond the largest latitude of 90, so the single entry is dropped and an empty
        // list remains.
        QTest::newRow("coordinate out of range skipped")
            << QByteArray("{\"results\":[{\"name\":\"X\",\"latitude\":91,\"longitude\":2}]}") << 0;
        QTest::newRow("coordinate a string skipped")
            << QByteArray("{\"results\":[{\"name\":\"X\",\"latitude\":\"1\",\"longitude\":2}]}")
            << 0;
        QTest::newRow("entry not an object skipped") << QByteArray("{\"results\":[7]}") << 0;
        // `results` may be missing, but when it is there it has to be an array.
        QTest::newRow("results not an array") << QByteArray("{\"results\":{}}") << -1;
        QTest::newRow("error answer")
            << QByteArray("{\"error\":true,\"reason\":\"Parameter count must be between 1 and "
                          "100.\",\"results\":null}")
            << -1;
        QTest::newRow("truncated")
            << fixture(QStringLiteral("openmeteo-places.json")).left(100) << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void places() {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const auto matches = OpenMeteo::places(json);
        // Maps the empty optional to -1, so that a refused answer can't be mistaken for a search
        // with no matches.
        QCOMPARE(matches ? int(matches->size()) : -1, count);
    }
};

QTEST_GUILESS_MAIN(TestOpenMeteo)
#include "tst_openmeteo.moc"
