#pragma once

#include "WeatherData.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Answers of the Linux weather services, read into the weather records. Every parser is strict
// and all-or-nothing: a missing, non-finite or wrongly typed field refuses the whole answer.

namespace OpenMeteo {

// A forecast answer read into a snapshot. Daily times are local midnights of the forecast's place;
// `utcOffsetSeconds` is that place's offset, needed to name the days.
struct Forecast {
    WeatherSnapshot snapshot;
    int utcOffsetSeconds = 0;

    bool operator==(const Forecast&) const = default;
};

// Reads the answer to the one forecast request (current temperature, apparent temperature,
// weather code and day flag; hourly temperature, weather code and precipitation probability;
// daily weather code, maximum and minimum; unix times). Temperatures must be in °C where the
// answer names their unit. None when anything is missing, mistyped, not finite, of mismatched
// length, an unknown weather code, or when the snapshot's own validation refuses it. Hourly
// symbols are the day variants: the request carries no day flag per hour.
std::optional<Forecast> forecast(QByteArrayView json, const QString& locality,
                                 const QDateTime& fetchedAt);

// The condition of a WMO weather code with its icon name; the night icon where the icon theme has
// one. None for codes the service does not use.
std::optional<WeatherCondition> condition(int weatherCode, bool day);

// The calendar date a forecast instant falls on at the forecast's place.
QDate localDate(const QDateTime& time, int utcOffsetSeconds);

// The "reason" of an error answer {"error": true, "reason": "..."}; none for any other body.
std::optional<QString> errorReason(QByteArrayView json);

} // namespace OpenMeteo

namespace Nominatim {

// Shown when a reverse lookup names no place.
QString fallbackName();

// The place name of a reverse-geocoding answer (format jsonv2): the address's city, else town,
// village or municipality, else its state; the fallback name for an answer without one, an error
// answer or unreadable data.
QString placeName(QByteArrayView json);

} // namespace Nominatim
