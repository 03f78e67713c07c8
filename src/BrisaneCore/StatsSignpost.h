#pragma once

#include <QtGlobal>

#include <utility>

// Named performance-trace intervals. With VANTOREL_TRACE naming a file, every interval is written
// there as Chrome trace events (open the file in Perfetto); without it, begin and end cost one
// relaxed atomic load and write nothing. Safe to call from any thread.
namespace StatsSignpost {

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
