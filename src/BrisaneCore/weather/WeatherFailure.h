#pragma once

#include <QString>

#include <optional>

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
