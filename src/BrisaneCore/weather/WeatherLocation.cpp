/*
 * Checks a stored place and a live fix, both ending in WeatherCoordinate::make so that range
 * checks and rounding are shared, and picks the failure to show when a refresh fails.
 */
#include "WeatherLocation.h"

#include <QJsonObject>

#include <cmath>

std::optional<WeatherPlace> WeatherPlace::stored(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1StringView("name"));
    const QJsonValue latitude = object.value(QLatin1StringView("latitude"));
    const QJsonValue longitude = object.value(QLatin1StringView("longitude"));
    // Qt's JSON getters return empty or undefined values on a mismatch, so one test here covers a
    // non-object, a missing key and a wrong type. Without it a missing latitude would read as 0, a
    // valid coordinate.
    if (!value.isObject() || !name.isString() || !latitude.isDouble() || !longitude.isDouble())
        return std::nullopt;
    const std::optional<WeatherCoordinate> coordinate =
        WeatherCoordinate::make(latitude.toDouble(), longitude.toDouble());
    if (!coordinate)
        return std::nullopt;
    return WeatherPlace{name.toString().trimmed(), *coordinate};
}

std::optional<WeatherCoordinate> WeatherLocating::fix(double latitude, double longitude,
                                                      double accuracy, const QDateTime& time,
                                                      const QDateTime& now) {
    // The negated comparison also refuses a NaN accuracy. An invalid time needs its own test
    // because msecsTo() returns 0 for it, which would look perfectly fresh.
    if (!(accuracy >= 0) || !time.isValid() ||
        std::abs(double(now.msecsTo(time)) / 1000) >= longestFixAge)
        return std::nullopt;
    return WeatherCoordinate::make(latitude, longitude);
}

WeatherFailure WeatherLocating::failure(bool hasSource, LocationAuthorization authorization,
                                        bool askedThisLaunch) {
    if (!hasSource)
        return WeatherFailure::unavailable;
    if (authorization == LocationAuthorization::denied)
        return WeatherFailure::locationOff;
    if (authorization == LocationAuthorization::notDetermined && askedThisLaunch)
        return WeatherFailure::locationUndecided;
    return WeatherFailure::unavailable;
}
