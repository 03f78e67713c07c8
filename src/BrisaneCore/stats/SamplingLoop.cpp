#include "SamplingLoop.h"

#include "FramePublication.h"
#include "SamplingCadence.h"

#include <cmath>

SamplingLoop::SamplingLoop(Clock& clock, std::function<void(qint64)> tick,
                           std::function<void(qint64)> end)
    : m_clock(clock)
    , m_tick(std::move(tick))
    , m_end(std::move(end)) {}

qint64 SamplingLoop::launch() {
    return ++m_generation;
}

void SamplingLoop::cancel() {
    ++m_generation;
    if (m_sleep) {
        m_sleep.reset();
        m_end(m_sleeping);
    }
}

bool SamplingLoop::proceeds(qint64 token, bool active) {
    if (current(token) && active)
        return true;
    m_end(token);
    return false;
}

void SamplingLoop::sleep(qint64 token) {
    // Two ticks inside one publication window would show only the second: the first values
    // (nothing measured yet) never, the second measured over a few milliseconds.
    double delay = SamplingCadence::delay(m_clock.wallTime());
    if (delay * 1000 < FramePublication::windowMilliseconds)
        delay += 1;
    m_sleeping = token;
    m_sleep = m_clock.after(std::chrono::milliseconds(qint64(std::ceil(delay * 1000))), [this] {
        // Awake: a cancel during the tick no longer finds this loop sleeping.
        m_sleep.reset();
        m_tick(m_sleeping);
    });
}
