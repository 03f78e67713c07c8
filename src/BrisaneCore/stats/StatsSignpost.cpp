/*
 * Passes trace events to the installed sink through one atomic pointer. The id that `begin` draws
 * from a shared counter goes back into `end`, which pairs the two events.
 */
#include "StatsSignpost.h"

#include <atomic>

namespace {

constinit std::atomic<StatsSignpost::Sink*> installed{nullptr};
// Starts at 1, as 0 means that no interval was begun.
constinit std::atomic<quint64> nextId{1};

} // namespace

namespace StatsSignpost {

void install(Sink* sink) {
    // Release pairs with the acquire loads, so a thread that sees the sink sees it fully
    // constructed.
    installed.store(sink, std::memory_order_release);
}

quint64 begin(const char* name) {
    Sink* const sink = installed.load(std::memory_order_acquire);
    if (!sink)
        return 0;
    const quint64 id = nextId.fetch_add(1, std::memory_order_relaxed);
    sink->record({Phase::begin, name, id});
    return id;
}

void end(const char* name, quint64 id) {
    // An interval begun while tracing was off has no beginning to close.
    if (id == 0)
        return;
    if (Sink* const sink = installed.load(std::memory_order_acquire))
        sink->record({Phase::end, name, id});
}

} // namespace StatsSignpost
