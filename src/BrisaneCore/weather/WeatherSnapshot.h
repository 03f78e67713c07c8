#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The weather records. Temperatures are degrees Celsius everywhere; times are absolute instants.
// Records compare field by field, so the weather model can publish a snapshot only when it
// changed. Each record's JSON form is the cache format (WeatherCache.cpp).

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
