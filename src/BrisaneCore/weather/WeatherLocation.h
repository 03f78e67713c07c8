#pragma once

#include "WeatherCoordinate.h"
#include "WeatherFailure.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// Where the weather is for: the location service's answers and a place the user chose by hand.

// A place chosen by name in Settings, stored under "weatherLocation" as
// {"name": ..., "latitude": ..., "longitude": ...} (JSON numbers, degrees). Its coordinate is
// rounded to the cell like any other before it leaves the machine.
struct WeatherPlace {
    static inline const QString key = QStringLiteral("weatherLocation");

    QString name;
    WeatherCoordinate coordinate;

    // None unless an object with a string "name" and numeric "latitude" and "longitude" that make
    // a valid coordinate.
    static std::optional<WeatherPlace> stored(const QJsonValue& value);

    bool operator==(const WeatherPlace&) const = default;
};

// Whether the location service may be asked. Restricted access reads as denied.
enum class LocationAuthorization { notDetermined, denied, authorized };

namespace WeatherLocating {
// A fix this far from now, in either direction, is stale.
constexpr double longestFixAge = 300;
// Seconds the location service has to answer one request.
constexpr double answerTime = 20;

// The coordinate of a location fix; none for a negative (invalid) accuracy, a stale fix or an
// invalid coordinate.
std::optional<WeatherCoordinate> fix(double latitude, double longitude, double accuracy,
                                     const QDateTime& time, const QDateTime& now);
// What a failed refresh shows: without a location service the weather is unavailable; a refused
// permission is location off; a permission asked for this launch and still undecided is
// undecided.
WeatherFailure failure(bool hasSource, LocationAuthorization authorization, bool askedThisLaunch);
} // namespace WeatherLocating
