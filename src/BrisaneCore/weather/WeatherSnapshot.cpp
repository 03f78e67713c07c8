/*
 * Filters incoming forecast records into a snapshot and answers questions about its days and
 * hours. Nothing is sorted here: make() keeps the order it is given, and the hour searches return
 * the first matches in that order, so callers must supply ascending times.
 */
#include "WeatherSnapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

WeatherHour::WeatherHour(const QDateTime& time, double temperature,
                         const WeatherCondition& condition, int rain)
    : time(time)
    , temperature(temperature)
    , condition(condition)
    , rain(std::clamp(rain, 0, 100)) {}

WeatherDay::WeatherDay(const QDateTime& time, double low, double high,
                       const WeatherCondition& condition)
    : time(time)
    , low(low)
    , high(high)
    , condition(condition) {}

WeatherDay::Range WeatherDay::range(const QList<WeatherDay>& days) const {
    // Starting from reversed infinities leaves hi below lo when no day is usable, which the check
    // after the loop catches.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const WeatherDay& day : days) {
        if (std::isfinite(day.low) && std::isfinite(day.high)) {
            lo = std::min(lo, day.low);
            hi = std::max(hi, day.high);
        }
    }
    const double span = hi - lo;
    // Equal temperatures throughout would divide by zero, and extreme finite values can overflow
    // the span to infinity.
    if (!(hi > lo) || !std::isfinite(span) || !std::isfinite(low) || !std::isfinite(high))
        return {};
    // On an axis from 10 to 30, a day of 15 to 20 starts at 0.25 and is 0.25 wide. The clamps keep
    // the bar within the axis even for a day that is not in the list.
    const double start = std::clamp((low - lo) / span, 0.0, 1.0);
    const double width = std::min(std::max((high - low) / span, 0.0), 1 - start);
    return {start, width};
}

std::optional<WeatherSnapshot>
WeatherSnapshot::make(const QString& locality, const QDateTime& fetchedAt, double temperature,
                      double apparent, const WeatherCondition& condition,
                      const QList<WeatherHour>& hours, const QList<WeatherDay>& days) {
    WeatherSnapshot snapshot{locality, fetchedAt, temperature, apparent, condition, {}, {}};
    for (const WeatherHour& hour : hours) {
        if (std::isfinite(hour.temperature) && hour.time.isValid())
            snapshot.hours.append(hour);
    }
    for (const WeatherDay& day : days) {
        // The limit counts accepted days, so a rejected day does not use up one of the five
        // places.
        if (snapshot.days.size() < maximumDays && std::isfinite(day.low) &&
            std::isfinite(day.high) && day.low <= day.high && day.time.isValid())
            snapshot.days.append(day);
    }
    // Emptiness is tested after filtering, so a list holding only invalid entries fails like an
    // empty one.
    if (!std::isfinite(temperature) || !std::isfinite(apparent) || !fetchedAt.isValid() ||
        snapshot.hours.isEmpty() || snapshot.days.isEmpty())
        return std::nullopt;
    return snapshot;
}

std::optional<WeatherHour> WeatherSnapshot::nextRain() const {
    for (const WeatherHour& hour : hours) {
        if (hour.rain > 0)
            return hour;
    }
    return std::nullopt;
}

QList<WeatherHour> WeatherSnapshot::nextHours(const QDateTime& now) const {
    QList<WeatherHour> next;
    for (const WeatherHour& hour : hours) {
        if (next.size() < 5 && hour.time >= now)
            next.append(hour);
    }
    return next;
}

std::optional<WeatherHour> WeatherSnapshot::rain(const QDateTime& now) const {
    for (const WeatherHour& hour : hours) {
        // Compares the hour's start, so at 15:20 the hour that began at 15:00 is already passed
        // over.
        if (hour.time >= now && hour.rain > 0)
            return hour;
    }
    return std::nullopt;
}
