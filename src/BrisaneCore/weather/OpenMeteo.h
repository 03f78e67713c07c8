#pragma once

#include "WeatherCoordinate.h"
#include "WeatherSnapshot.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUrl>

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

// The settings key of the service's base address and its default.
inline const QString serviceKey = QStringLiteral("weatherServiceURL");
QUrl defaultService();
// The service's page that the attribution mark links to, and its licence page.
QUrl attributionPage();
QUrl licencePage();

// The one forecast request for a cell: current conditions, twelve hours and five days, unix times.
QUrl forecastUrl(const QUrl& service, const WeatherCoordinate& coordinate);

// Reads the answer to the one forecast request (current temperature, apparent temperature,
// weather code and day flag; hourly temperature, weather code, precipitation probability and day
// flag; daily weather code, maximum and minimum; unix times). Temperatures must be in °C where
// the answer names their unit. None when anything is missing, mistyped, not finite, of
// mismatched length, an unknown weather code, or when the snapshot's own validation refuses it.
std::optional<Forecast> forecast(QByteArrayView json, const QString& locality,
                                 const QDateTime& fetchedAt);

// The condition of a WMO weather code with its icon name; the night icon where the icon theme has
// one. None for codes the service does not use.
std::optional<WeatherCondition> condition(int weatherCode, bool day);

// The calendar date a forecast instant falls on at the forecast's place.
QDate localDate(const QDateTime& time, int utcOffsetSeconds);

// The "reason" of an error answer {"error": true, "reason": "..."}; none for any other body.
std::optional<QString> errorReason(QByteArrayView json);

// A place found by name with the service's geocoding API: its name, first-level administrative
// area and country (either may be empty) and its exact coordinate.
struct PlaceMatch {
    QString name;
    QString region;
    QString country;
    double latitude = 0;
    double longitude = 0;

    bool operator==(const PlaceMatch&) const = default;
};

// The settings key of the geocoding API's base address and its default.
inline const QString placeSearchKey = QStringLiteral("placeSearchURL");
QUrl defaultPlaceSearch();
// The search for places whose name starts with `text`, named in `language` (a two-letter code).
QUrl placeSearchUrl(const QUrl& base, const QString& text, const QString& language);
// The matches of a search answer, in the service's order; an answer without "results" has none.
// Entries without a name or a valid coordinate are skipped. None for an answer that is not a
// JSON object or whose "results" is not an array.
std::optional<QList<PlaceMatch>> places(QByteArrayView json);

} // namespace OpenMeteo

namespace Nominatim {

// The settings key of the geocoder's base address and its default.
inline const QString geocoderKey = QStringLiteral("geocoderURL");
QUrl defaultGeocoder();

// The reverse lookup of a cell's place name, in `language` (a BCP 47 tag).
QUrl reverseUrl(const QUrl& geocoder, const WeatherCoordinate& coordinate, const QString& language);

// Shown when a reverse lookup names no place.
QString fallbackName();

// The place name of a reverse-geocoding answer (format jsonv2): the address's city, else town,
// village or municipality, else its state; the fallback name for an answer without one, an error
// answer or unreadable data.
QString placeName(QByteArrayView json);

} // namespace Nominatim

namespace ServiceAddress {
// A base address stored as a setting: an absolute http or https address with a host; anything
// else reads as `fallback`.
QUrl stored(const QJsonValue& value, const QUrl& fallback);
} // namespace ServiceAddress
