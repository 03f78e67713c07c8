#pragma once

#include "WeatherFailure.h"
#include "WeatherSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

// What the Weather module shows, as texts: temperatures in the user's unit, times on the user's
// calendar, the banner, the age line and the section title.

struct WeatherHourCell {
    QString time; // "3 PM"
    QString symbol;
    QString name;
    QString temperature;

    bool operator==(const WeatherHourCell&) const = default;
};

struct WeatherDayRow {
    QString weekday; // "Tue"
    QString symbol;
    QString name;
    QString low;
    QString high;
    double start = 0; // the range bar, as fractions of the shared axis
    double width = 1;
    QString rangeLabel; // "Low 13°, high 24°"

    bool operator==(const WeatherDayRow&) const = default;
};

struct WeatherRainLine {
    QString from;   // "Rain from 3:00 PM"
    QString chance; // "35%"
    double fraction = 0;

    bool operator==(const WeatherRainLine&) const = default;
};

struct WeatherPresentation {
    // Turns an instant into the same instant on the user's calendar.
    using LocalTime = std::function<QDateTime(const QDateTime&)>;

    QString title;  // "Weather", or "Weather · Amsterdam" when a place name is known
    QString banner; // empty when there is none
    bool showsContent = false;
    bool showsAttribution = false;
    QString temperature;
    QString conditionName;
    QString conditionSymbol;
    QString highLow;   // "H 24° · L 13°"; empty without days
    QString feelsLike; // "H 24° · L 13° · Feels like 20°"
    QList<WeatherHourCell> hours;
    QList<WeatherDayRow> days;
    std::optional<WeatherRainLine> rain; // none: no rain expected
    QString age;

    static WeatherPresentation make(const std::optional<WeatherSnapshot>& snapshot,
                                    std::optional<WeatherFailure> failure, const QString& locality,
                                    const QDateTime& now, const LocalTime& local,
                                    const QLocale& locale);

    bool operator==(const WeatherPresentation&) const = default;
};

namespace WeatherUnits {
// Fahrenheit where the locale measures in US customary units.
bool fahrenheit(const QLocale& locale);
// The whole-number temperature in the locale's unit, with a degree sign: 21.6 °C reads "22°".
QString temperature(double celsius, const QLocale& locale);
} // namespace WeatherUnits
