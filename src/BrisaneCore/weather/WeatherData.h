#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The weather records. Temperatures are degrees Celsius everywhere; times are absolute instants.
// Records compare field by field, so the weather model can publish a snapshot only when it
// changed.

struct WeatherCondition {
    QString name;   // the service's description of the condition
    QString symbol; // icon name that draws it

    QJsonObject toJson() const;
    static std::optional<WeatherCondition> fromJson(const QJsonValue& value);

    bool operator==(const WeatherCondition&) const = default;
};

struct WeatherHour {
    QDateTime time; // start of the hour
    double temperature = 0;
    WeatherCondition condition;
    int rain = 0; // chance of precipitation, percent

    WeatherHour() = default;
    // Clamps `rain` into 0...100.
    WeatherHour(const QDateTime& time, double temperature, const WeatherCondition& condition,
                int rain);

    QJsonObject toJson() const;
    // Keeps "rain" as stored, without clamping.
    static std::optional<WeatherHour> fromJson(const QJsonValue& value);

    bool operator==(const WeatherHour&) const = default;
};

struct WeatherDay {
    // A day's low-high span on the axis shared by all listed days, as fractions of the axis.
    struct Range {
        double start = 0;
        double width = 1;
        bool operator==(const Range&) const = default;
    };

    QDateTime time; // start of the day
    double low = 0;
    double high = 0;
    WeatherCondition condition;

    WeatherDay() = default;
    WeatherDay(const QDateTime& time, double low, double high, const WeatherCondition& condition);

    // The axis runs from the lowest low to the highest high of `days`. Without a usable axis, or
    // for a day without finite temperatures, the whole axis (0, 1). Days with a non-finite
    // temperature do not stretch the axis.
    Range range(const QList<WeatherDay>& days) const;

    QJsonObject toJson() const;
    static std::optional<WeatherDay> fromJson(const QJsonValue& value);

    bool operator==(const WeatherDay&) const = default;
};

// One fetched forecast.
struct WeatherSnapshot {
    static constexpr qsizetype maximumDays = 5;

    QString locality;
    QDateTime fetchedAt; // when the fetch that produced it started
    double temperature = 0;
    double apparent = 0;
    WeatherCondition condition;
    QList<WeatherHour> hours; // ascending time, not capped
    QList<WeatherDay> days;   // ascending time, at most maximumDays

    // The validating constructor: drops hours without a finite temperature or a valid time and
    // days without finite low <= high or a valid time, keeps the first five days. None when the
    // current temperatures are not finite, `fetchedAt` is invalid, or no hour or no day remains.
    static std::optional<WeatherSnapshot> make(const QString& locality, const QDateTime& fetchedAt,
                                               double temperature, double apparent,
                                               const WeatherCondition& condition,
                                               const QList<WeatherHour>& hours,
                                               const QList<WeatherDay>& days);

    // The first hour with a chance of rain, whatever the time.
    std::optional<WeatherHour> nextRain() const;
    // Hours starting at or after `now`, at most five.
    QList<WeatherHour> nextHours(const QDateTime& now) const;
    // The first hour at or after `now` with a chance of rain.
    std::optional<WeatherHour> rain(const QDateTime& now) const;

    QJsonObject toJson() const;
    // Refuses a snapshot that make() could not have produced, so damaged or foreign data never
    // reaches the views.
    static std::optional<WeatherSnapshot> fromJson(const QJsonValue& value);

    bool operator==(const WeatherSnapshot&) const = default;
};

// The cache file's content: the last good snapshot and the location cell its place name belongs
// to. Encoding and decoding work on the file's bytes; reading and writing the file is the
// application's.
struct WeatherCache {
    // Files of this size or larger are not decoded.
    static constexpr qsizetype maximumSize = 131072;

    WeatherSnapshot snapshot;
    QString localityCell;

    // Compact JSON; dates are seconds since 2001-01-01 00:00:00 UTC.
    QByteArray encode() const;
    // None for oversized, malformed, incomplete or wrongly typed data.
    static std::optional<WeatherCache> decode(QByteArrayView bytes);

    bool operator==(const WeatherCache&) const = default;
};

enum class WeatherFailure { locationOff, locationUndecided, unavailable };

namespace WeatherFailures {
// The identifier, also the stored and encoded form.
QString rawValue(WeatherFailure failure);
// Exact match, letter case included.
std::optional<WeatherFailure> fromRawValue(const QString& rawValue);
QString message(WeatherFailure failure);
// A refused location permission reads as location off; every other failure as unavailable.
WeatherFailure mapped(bool locationDenied);
} // namespace WeatherFailures

// When the next fetch is due, with back-off after failures. Times are instants.
struct WeatherRefreshPolicy {
    static constexpr double refreshInterval = 1800;
    static constexpr double openingAge = 900;
    static constexpr int maximumFailures = 5;

    std::optional<QDateTime> retryAfter; // earliest next attempt after a failure
    int failures = 0;                    // consecutive, at most maximumFailures

    // Seconds to wait before the next fetch; none when the module is not shown. A snapshot is
    // refreshed 30 minutes after its fetch, at once on opening when 15 minutes old, and never
    // before `retryAfter`. Neither wait exceeds 30 minutes, so a clock set back does not stall
    // the refresh for the size of the jump.
    std::optional<double> delay(const QDateTime& now, const std::optional<QDateTime>& fetchedAt,
                                bool visible, bool expanded, bool opening) const;
    // Waits 60, 120, 240, 480, then 960 seconds from `at`.
    void failed(const QDateTime& at);
    void succeeded();

    bool operator==(const WeatherRefreshPolicy&) const = default;
};

namespace WeatherStatus {
// The banner above the weather, if any.
std::optional<QString> banner(std::optional<WeatherFailure> failure, bool hasCache);
// "Updated 5 min ago", with " · couldn't refresh" after a failed fetch. Whole numbers without
// grouping.
QString age(const QDateTime& fetchedAt, const QDateTime& now, std::optional<WeatherFailure> failure,
            const QLocale& locale = QLocale());
} // namespace WeatherStatus

// A location rounded to a cell of about one kilometre before it leaves the machine.
struct WeatherCoordinate {
    double latitude = 0;  // degrees, two decimals
    double longitude = 0; // degrees, two decimals

    // None unless finite with |latitude| <= 90 and |longitude| <= 180. Rounds each to two
    // decimals, halves away from zero.
    static std::optional<WeatherCoordinate> make(double latitude, double longitude);
    // Rebuilds a coordinate from a stored cell: the first "latitude" and "longitude" items of the
    // query text. None for an empty cell, a missing item, an unreadable number or invalid values.
    static std::optional<WeatherCoordinate> fromCell(const QString& cell);

    // "latitude=52.37&longitude=4.90": two decimals, dot separator, whatever the locale.
    QString cell() const;
    // Each value as the cell writes it ("52.37", "-0.00").
    QString latitudeText() const;
    QString longitudeText() const;

    bool operator==(const WeatherCoordinate&) const = default;
};

enum class WeatherStyle { hoursAndDays, nowAndHours, glance };

// The style is stored under "weatherStyle" as its raw value. `Store` is any defaults store with
// `QJsonValue value(key)` and `setValue(key, QJsonValue)`.
namespace WeatherStyles {
inline const QString key = QStringLiteral("weatherStyle");

const QList<WeatherStyle>& allCases();
// The identifier, also the stored form.
QString rawValue(WeatherStyle style);
// Exact match, letter case included.
std::optional<WeatherStyle> fromRawValue(const QString& rawValue);
QString title(WeatherStyle style);
// A missing or unrecognised value gives hoursAndDays.
WeatherStyle saved(const std::optional<QString>& stored);

template <class Store> WeatherStyle load(const Store& defaults) {
    const QJsonValue value = defaults.value(key);
    return saved(value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
}
template <class Store> void save(WeatherStyle style, Store& defaults) {
    defaults.setValue(key, QJsonValue(rawValue(style)));
}
} // namespace WeatherStyles
