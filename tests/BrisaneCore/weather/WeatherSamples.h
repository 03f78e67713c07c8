#pragma once

#include "WeatherSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QtGlobal>

#include <limits>

// The records the weather tests build their cases from.

inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
inline constexpr double endless = std::numeric_limits<double>::infinity();

// 2024-01-02 10:00:00 UTC: every test time is an offset from here.
inline const QDateTime base = QDateTime::fromSecsSinceEpoch(1704189600, Qt::UTC);
inline const WeatherCondition cloudy{QStringLiteral("Overcast"),
                                     QStringLiteral("weather-overcast")};
inline const WeatherCondition rainy{QStringLiteral("Rain"), QStringLiteral("weather-showers")};

inline QDateTime minutes(double count) {
    return base.addMSecs(qint64(count * 60000));
}

inline WeatherHour hour(int offset, double temperature = 10, int rain = 0) {
    return WeatherHour(base.addSecs(offset * 3600), temperature, rain > 0 ? rainy : cloudy, rain);
}

inline WeatherDay day(int offset, double low, double high) {
    return WeatherDay(base.addDays(offset), low, high, cloudy);
}

// Each entry as its offset from `base` in hours or days, so a table can name what was kept.
inline QList<int> hourOffsets(const QList<WeatherHour>& hours) {
    QList<int> offsets;
    for (const WeatherHour& h : hours)
        offsets.append(int(base.secsTo(h.time) / 3600));
    return offsets;
}

inline QList<int> dayOffsets(const QList<WeatherDay>& days) {
    QList<int> offsets;
    for (const WeatherDay& d : days)
        offsets.append(int(base.daysTo(d.time)));
    return offsets;
}

inline WeatherSnapshot snapshot(const QList<WeatherHour>& hours,
                                const QList<WeatherDay>& days = {day(0, 2, 8)}) {
    const std::optional<WeatherSnapshot> made =
        WeatherSnapshot::make(QStringLiteral("Amsterdam"), base, 6.3, 2.9, cloudy, hours, days);
    if (!made)
        qFatal("test snapshot refused");
    return *made;
}
