/*
 * Computes the wait until the next fetch as the longer of two delays, one from the snapshot's age
 * and one from the back-off that failed() extends and succeeded() clears.
 */
#include "WeatherRefreshPolicy.h"

#include <algorithm>

std::optional<double> WeatherRefreshPolicy::delay(const QDateTime& now,
                                                  const std::optional<QDateTime>& fetchedAt,
                                                  bool visible, bool expanded, bool opening) const {
    if (!visible || !expanded)
        return std::nullopt;
    double staleness = 0;
    if (fetchedAt && fetchedAt->isValid()) {
        // Negative when the clock was set back: an age of -600 would give 2400 seconds, which the
        // clamp cuts to 1800.
        const double age = double(fetchedAt->msecsTo(now)) / 1000;
        if (!(opening && age >= openingAge))
            staleness = std::clamp(refreshInterval - age, 0.0, refreshInterval);
    }
    double backOff = 0;
    if (retryAfter && retryAfter->isValid())
        backOff = std::clamp(double(now.msecsTo(*retryAfter)) / 1000, 0.0, refreshInterval);
    return std::max(staleness, backOff);
}

void WeatherRefreshPolicy::failed(const QDateTime& at) {
    // Capping the count also bounds the shift below; the third failure waits 60 * 4 = 240 seconds.
    failures = std::clamp(failures + 1, 1, maximumFailures);
    const double wait = std::min(60.0 * double(1 << (failures - 1)), refreshInterval);
    retryAfter = at.addMSecs(qint64(wait * 1000));
}

void WeatherRefreshPolicy::succeeded() {
    failures = 0;
    retryAfter.reset();
}
