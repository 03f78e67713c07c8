#pragma once

#include "Clock.h"

#include <QtGlobal>

#include <functional>
#include <memory>

// The once-a-second loop of a sampling model. Every launch and every cancel raises the
// generation; a loop whose token is no longer the generation ends at its next step, so whatever
// an older loop still delivers is dropped. Between ticks the loop sleeps on the clock until just
// after the next whole wall-clock second, so the producers' updates fall into one publication
// window. Main thread only.
class SamplingLoop {
public:
    // `tick(token)` runs one tick of loop `token`; `end(token)` lets go of that loop's reader.
    SamplingLoop(Clock& clock, std::function<void(qint64)> tick, std::function<void(qint64)> end);

    // Starts a new generation and returns its token.
    qint64 launch();
    // Raises the generation: a sleeping loop ends now, one waiting on its reader at its next step.
    void cancel();
    // Whether loop `token` goes on: it is the newest and its owner still samples (`active`).
    // A loop that does not go on ends here.
    bool proceeds(qint64 token, bool active);
    // Whether results of loop `token` still count.
    bool current(qint64 token) const { return token == m_generation; }
    // Loop `token` sleeps until just after the next whole wall-clock second that lies outside the
    // publication window of the tick just taken, then ticks.
    void sleep(qint64 token);

private:
    Clock& m_clock;
    const std::function<void(qint64)> m_tick;
    const std::function<void(qint64)> m_end;
    qint64 m_generation = 0;
    std::unique_ptr<ClockTimer> m_sleep;
    qint64 m_sleeping = 0;
};
