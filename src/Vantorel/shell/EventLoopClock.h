#pragma once

#include "Clock.h"

// The system's clocks and the event loop's precise timers.
class EventLoopClock : public Clock {
public:
    double wallTime() const override;
    double monotonicTime() const override;
    std::unique_ptr<ClockTimer> after(std::chrono::milliseconds delay,
                                      std::function<void()> action) override;
};
