/*
 * Turns a WeatherCache into JSON bytes and rebuilds it from them. encode nests the toJson results
 * of the snapshot, its hours, its days and their conditions. decode runs the matching fromJson
 * calls from the outside in, using small field readers that return none for a missing or wrongly
 * typed value. A single none anywhere refuses the whole cache, so a caller gets a complete
 * snapshot or nothing. The key names are the contract between the two directions and must be
 * changed on both sides together.
 */
#include "WeatherCache.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

// The JSON form of the weather records, which the cache file holds: each record an object keyed
// by its field names, every key required when decoding.

namespace {

// Cached dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceMSecs = 978307200000;
// Far beyond any forecast, small enough that milliseconds stay exact in a double.
constexpr double latestDateSeconds = 1e11;

// Subtracts the reference instant and keeps milliseconds as a fraction: 978307201500 ms since the
// Unix epoch becomes 1.5. dateField reverses this, so both must use the same reference.
QJsonValue dateValue(const QDateTime& time) {
    return double(time.toMSecsSinceEpoch() - referenceMSecs) / 1000;
}

// A missing key yields an undefined value, which is not a string, so absent and mistyped fields
// are refused alike. An empty string is accepted.
std::optional<QString> stringField(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> numberField(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

// A whole number within int; 140.0 counts, 140.5 does not.
std::optional<int> integerField(const QJsonObject& object, QLatin1StringView key) {
    const std::optional<double> number = numberField(object, key);
    // The range test has to precede the cast below, because converting a double outside int's
    // range is undefined behaviour.
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<QDateTime> dateField(const QJsonObject& object, QLatin1StringView key) {
    const std::optional<double> seconds = numberField(object, key);
    // The limit also keeps the conversion below within qint64: at most 1e14 milliseconds are added
    // to the reference.
    if (!seconds || std::abs(*seconds) > latestDateSeconds)
        return std::nullopt;
    // Rounding to the nearest millisecond undoes the division in dateValue even when the product
    // lands slightly below a whole number; truncation would lose a millisecond there.
    return QDateTime::fromMSecsSinceEpoch(referenceMSecs + std::llround(*seconds * 1000), Qt::UTC);
}

// Reads an array through the record's own fromJson, in order. One unreadable element refuses the
// list rather than being skipped. An empty array is a valid result here; WeatherSnapshot::make is
// what refuses it.
template <class Record> std::optional<QList<Record>> recordList(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QList<Record> records;
    for (const QJsonValue& element : value.toArray()) {
        std::optional<Record> record = Record::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(*record);
    }
    return records;
}

template <class Record> QJsonArray jsonList(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

} // namespace

QJsonObject WeatherCondition::toJson() const {
    return {{QLatin1String("name"), name}, {QLatin1String("symbol"), symbol}};
}

// toObject gives an empty object for any other kind of value, so the fields can be read first and
// the kind checked together with them.
std::optional<WeatherCondition> WeatherCondition::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QString> name = stringField(object, QLatin1StringView("name"));
    const std::optional<QString> symbol = stringField(object, QLatin1StringView("symbol"));
    if (!value.isObject() || !name || !symbol)
        return std::nullopt;
    return WeatherCondition{*name, *symbol};
}

QJsonObject WeatherHour::toJson() const {
    return {{QLatin1String("time"), dateValue(time)},
            {QLatin1String("temperature"), temperature},
            {QLatin1String("condition"), condition.toJson()},
            {QLatin1String("rain"), rain}};
}

std::optional<WeatherHour> WeatherHour::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QDateTime> time = dateField(object, QLatin1StringView("time"));
    const std::optional<double> temperature = numberField(object, QLatin1StringView("temperature"));
    const std::optional<WeatherCondition> condition =
        WeatherCondition::fromJson(object.value(QLatin1StringView("condition")));
    const std::optional<int> rain = integerField(object, QLatin1StringView("rain"));
    if (!value.isObject() || !time || !temperature || !condition || !rain)
        return std::nullopt;
    // The constructor limits rain to 0 to 100, so it is given 0 and the stored number is assigned
    // afterwards. A stored 140 thus stays 140 instead of quietly becoming 100.
    WeatherHour hour(*time, *temperature, *condition, 0);
    hour.rain = *rain;
    return hour;
}

QJsonObject WeatherDay::toJson() const {
    return {{QLatin1String("time"), dateValue(time)},
            {QLatin1String("low"), low},
            {QLatin1String("high"), high},
            {QLatin1String("condition"), condition.toJson()}};
}

// Checks only that the fields are present and readable. A low above the high passes here and is
// caught when WeatherSnapshot::fromJson runs the result through make.
std::optional<WeatherDay> WeatherDay::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QDateTime> time = dateField(object, QLatin1StringView("time"));
    const std::optional<double> low = numberField(object, QLatin1StringView("low"));
    const std::optional<double> high = numberField(object, QLatin1StringView("high"));
    const std::optional<WeatherCondition> condition =
        WeatherCondition::fromJson(object.value(QLatin1StringView("condition")));
    if (!value.isObject() || !time || !low || !high || !condition)
        return std::nullopt;
    return WeatherDay(*time, *low, *high, *condition);
}

QJsonObject WeatherSnapshot::toJson() const {
    return {{QLatin1String("locality"), locality},
            {QLatin1String("fetchedAt"), dateValue(fetchedAt)},
            {QLatin1String("temperature"), temperature},
            {QLatin1String("apparent"), apparent},
            {QLatin1String("condition"), condition.toJson()},
            {QLatin1String("hours"), jsonList(hours)},
            {QLatin1String("days"), jsonList(days)}};
}

// Works in two stages: first the fields are read, then the result is held against what make would
// build from the same values.
std::optional<WeatherSnapshot> WeatherSnapshot::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<QString> locality = stringField(object, QLatin1StringView("locality"));
    const std::optional<QDateTime> fetchedAt = dateField(object, QLatin1StringView("fetchedAt"));
    const std::optional<double> temperature = numberField(object, QLatin1StringView("temperature"));
    const std::optional<double> apparent = numberField(object, QLatin1StringView("apparent"));
    const std::optional<WeatherCondition> condition =
        WeatherCondition::fromJson(object.value(QLatin1StringView("condition")));
    const std::optional<QList<WeatherHour>> hours =
        recordList<WeatherHour>(object.value(QLatin1StringView("hours")));
    const std::optional<QList<WeatherDay>> days =
        recordList<WeatherDay>(object.value(QLatin1StringView("days")));
    if (!value.isObject() || !locality || !fetchedAt || !temperature || !apparent || !condition ||
        !hours || !days)
        return std::nullopt;
    // Holds the values exactly as read, with no entry filtered out, to serve as the reference for
    // the comparison below.
    const WeatherSnapshot decoded{*locality,  *fetchedAt, *temperature, *apparent,
                                  *condition, *hours,     *days};
    // The validating constructor keeps every entry of a snapshot it made itself.
    const std::optional<WeatherSnapshot> valid =
        make(*locality, *fetchedAt, *temperature, *apparent, *condition, *hours, *days);
    // make drops unusable entries instead of failing, so success alone is not enough. A day with
    // low 12 and high 9 would be left out, the lists would differ, and the data is refused rather
    // than shortened.
    if (!valid || *valid != decoded)
        return std::nullopt;
    return decoded;
}

QByteArray WeatherCache::encode() const {
    const QJsonObject object{{QLatin1String("snapshot"), snapshot.toJson()},
                             {QLatin1String("localityCell"), localityCell}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<WeatherCache> WeatherCache::decode(QByteArrayView bytes) {
    // Tested before parsing, so oversized input costs no parse: 131071 bytes go on, 131072 do not.
    if (bytes.size() >= maximumSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    // Valid JSON with an array at the top level parses without error, hence the separate object
    // test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    std::optional<WeatherSnapshot> snapshot =
        WeatherSnapshot::fromJson(object.value(QLatin1StringView("snapshot")));
    const std::optional<QString> cell = stringField(object, QLatin1StringView("localityCell"));
    // The cell only has to be a string; its text is not parsed as a coordinate here.
    if (!snapshot || !cell)
        return std::nullopt;
    return WeatherCache{std::move(*snapshot), *cell};
}
