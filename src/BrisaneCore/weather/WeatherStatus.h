#pragma once

#include "WeatherFailure.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The texts above and below the weather.
namespace WeatherStatus {
// The banner above the weather, if any.
std::optional<QString> banner(std::optional<WeatherFailure> failure, bool hasCache);
// "Updated 5 min ago", with " · couldn't refresh" after a failed fetch. Whole numbers without
// grouping.
QString age(const QDateTime& fetchedAt, const QDateTime& now, std::optional<WeatherFailure> failure,
            const QLocale& locale = QLocale());
} // namespace WeatherStatus
