#pragma once

#include <QDateTime>

#include <optional>

// When the next fetch is due, with back-off after failures. Times are instants.
struct WeatherRefreshPolicy {
    static constexpr double refreshInterval = 1800;
    static constexpr double openingAge = 900;
    static constexpr int maximumFailures = 5;

    std::optional<QDateTime> retryAfter; // earliest next attempt after a failure
    int failures = 0;                    // consecutive, at most maximumFailures

    // Seconds to wait before the next fetch; none when the module is not shown. A snapshot is
    // refreshed 30 minutes after its fetch, at once on opening when 15 minutes old, and never
    // before `retryAfter`. Neither wait exceeds 30 minutes, so a clock set back does not stall
    // the refresh for the size of the jump.
    std::optional<double> delay(const QDateTime& now, const std::optional<QDateTime>& fetchedAt,
                                bool visible, bool expanded, bool opening) const;
    // Waits 60, 120, 240, 480, then 960 seconds from `at`.
    void failed(const QDateTime& at);
    void succeeded();

    bool operator==(const WeatherRefreshPolicy&) const = default;
};
