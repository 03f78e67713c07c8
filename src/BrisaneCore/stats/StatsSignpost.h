#pragma once

#include <QtGlobal>

#include <utility>

// Named performance-trace intervals. The program installs a sink when it traces; without one,
// begin and end cost one atomic load and record nothing. Safe to call from any thread.
namespace StatsSignpost {

enum class Phase { begin, end };

// One event as it happens; `name` is the string literal given to begin or end.
struct Event {
    Phase phase;
    const char* name;
    quint64 id;
};

// Receives every event on the thread that raised it, so it must be safe to call from any thread.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void record(const Event& event) = 0;
};

// Sends every later event to `sink`; nullptr switches tracing off. The sink must outlive every
// begin and end that may still reach it.
void install(Sink* sink);

// Starts the interval `name` (a string literal) on the calling thread; returns its identifier,
// 0 when tracing is off.
quint64 begin(const char* name);
// Ends the interval `name` that `begin` started on the calling thread.
void end(const char* name, quint64 id);

// Runs `body` inside the interval `name` and returns its result.
template <class Body> decltype(auto) measure(const char* name, Body&& body) {
    struct Interval {
        const char* name;
        quint64 id;
        ~Interval() { end(name, id); }
    } interval{name, begin(name)};
    return std::forward<Body>(body)();
}

} // namespace StatsSignpost
