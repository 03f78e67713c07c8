/*
 * Keeps one table row per failure, so the stored identifier and the sentence shown to the user are
 * looked up from the same entry.
 */
#include "WeatherFailure.h"

#include "RawValues.h"

namespace {

struct FailureEntry {
    WeatherFailure value;
    // Matched exactly by fromRawValue, so a changed identifier no longer reads back values stored
    // under the old one.
    const char* id;
    const char* message;
};

// The location services are named in the Linux desktop's words.
constexpr auto weatherFailures = rawValues<FailureEntry>({
    {WeatherFailure::locationOff, "locationOff",
     "Location off — enable location services in your system settings"},
    {WeatherFailure::locationUndecided, "locationUndecided",
     "Allow location for Vantorel to see the weather"},
    {WeatherFailure::unavailable, "unavailable", "Weather unavailable"},
});

} // namespace

QString WeatherFailures::rawValue(WeatherFailure failure) {
    return weatherFailures.id(failure);
}

std::optional<WeatherFailure> WeatherFailures::fromRawValue(const QString& rawValue) {
    return weatherFailures.from(rawValue);
}

QString WeatherFailures::message(WeatherFailure failure) {
    // The table holds plain char pointers; decoding as UTF-8 keeps the dash in the location-off
    // text intact.
    return QString::fromUtf8(weatherFailures[failure].message);
}

WeatherFailure WeatherFailures::mapped(bool locationDenied) {
    return locationDenied ? WeatherFailure::locationOff : WeatherFailure::unavailable;
}
