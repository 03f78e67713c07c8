#pragma once

#include <QDateTime>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

// A pending wait. Destroying the handle cancels it: its action never runs.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
};

// Where every model, the frame publication, the meters and the panel controller take the time
// from and wait on, so tests can drive time by hand. Main thread only.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual double wallTime() const = 0;
    // The wall time as an instant, to the millisecond.
    QDateTime wallDate() const {
        return QDateTime::fromMSecsSinceEpoch(std::llround(wallTime() * 1000), Qt::UTC);
    }
    // Seconds on a clock that never steps back; its origin is arbitrary.
    virtual double monotonicTime() const = 0;
    // Runs `action` once after `delay`, unless the handle is destroyed first.
    virtual std::unique_ptr<ClockTimer> after(std::chrono::milliseconds delay,
                                              std::function<void()> action) = 0;
};
