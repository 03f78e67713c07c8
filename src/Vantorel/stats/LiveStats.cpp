/*
 * Drives the sampling of the System and Network cells and starts and stops the storage model
 * alongside. Each launch creates a Loop with a reader of its own; begin, prepared and stop answer
 * through futures, and each answer carries the loop's token so that it can be checked against the
 * current run. A prepared value goes through the frame publication to the cells, after which the
 * loop sleeps until its next tick. A cancelled loop stays in the list until its reader has
 * stopped.
 */
#include "LiveStats.h"

#include "FutureDelivery.h"

#include <algorithm>

namespace {

// What the System and Network cells show without readings.
const PreparedStats& statsWithoutReadings() {
    static const PreparedStats value;
    return value;
}

} // namespace

SystemStats::SystemStats(QObject* parent)
    : QObject(parent) {}

// The macro is not handed the parameter, so it finds it by name: `presentation` here and `shown`
// in copyShown cannot be renamed on their own.
void SystemStats::apply(const PreparedStats& presentation) {
    SYSTEM_CELLS(DISPLAY_CELL_ASSIGN)
}

void SystemStats::copyShown(PreparedStats& shown) const {
    SYSTEM_CELLS(DISPLAY_CELL_SHOWN)
}

NetworkStats::NetworkStats(QObject* parent)
    : QObject(parent) {}

void NetworkStats::apply(const PreparedStats& presentation) {
    NETWORK_CELLS(DISPLAY_CELL_ASSIGN)
}

void NetworkStats::copyShown(PreparedStats& shown) const {
    NETWORK_CELLS(DISPLAY_CELL_SHOWN)
}

// Takes only the stats, storage and volume event sources; the other fields of `sources` are left
// alone and go with the parameter.
LiveStats::LiveStats(FramePublication* publication, ModuleSources sources, Clock& clock,
                     QObject* parent)
    : QObject(parent)
    , m_storage(publication, std::move(sources.storage), std::move(sources.volumeEvents), clock)
    , m_publication(publication)
    , m_readers(std::move(sources.stats))
    , m_sampling(
          clock, [this](qint64 token) { tick(token); }, [this](qint64 token) { end(token); }) {}

// Each reader finishes what it was asked and stops before it goes; the answers it posts here die
// with this object.
LiveStats::~LiveStats() = default;

void LiveStats::start() {
    if (m_visible)
        return;
    // Set before launch, because the answer to begin is checked against it.
    m_visible = true;
    m_storage.start();
    launch();
}

void LiveStats::configure(bool system, bool network) {
    if (system == m_systemEnabled && network == m_networkEnabled)
        return;
    // Stored before launch, which copies both flags into the new loop. Storage has its own
    // configure and is not touched here.
    m_systemEnabled = system;
    m_networkEnabled = network;
    cancel(true);
    if (m_visible)
        launch();
}

void LiveStats::stop(bool clear) {
    m_visible = false;
    m_storage.stop(clear);
    cancel(clear);
}

// Leaves a running loop alone, so its next published value fills the cells again.
void LiveStats::resetDisplays() {
    m_system.apply(statsWithoutReadings());
    m_network.apply(statsWithoutReadings());
    m_storage.apply(StoragePresentation());
}

PreparedStats LiveStats::displayed() const {
    PreparedStats shown;
    m_system.copyShown(shown);
    m_network.copyShown(shown);
    return shown;
}

void LiveStats::launch() {
    if (!m_systemEnabled && !m_networkEnabled)
        return;
    // Held by pointer, so a Loop keeps its address when the vector grows while an older one is
    // still stopping.
    m_loops.push_back(std::make_unique<Loop>(
        Loop{m_sampling.launch(), m_systemEnabled, m_networkEnabled, m_readers()}));
    const Loop& loop = *m_loops.back();
    whenFinished(loop.reader->begin(loop.system, loop.network), this, [this, token = loop.token] {
        if (m_sampling.proceeds(token, m_visible))
            tick(token);
    });
}

void LiveStats::cancel(bool clear) {
    if (m_publication)
        m_publication->remove(FramePublication::Source::stats);
    // A loop waiting on its reader ends when the answer comes; a sleeping one ends now.
    m_sampling.cancel();
    // Applied directly and not through the publication, so the cells are empty when this returns.
    if (clear) {
        m_system.apply(statsWithoutReadings());
        m_network.apply(statsWithoutReadings());
    }
}

// The token must belong to a loop still in the list, since the lookup is not tested for null; a
// loop leaves the list only after its reader has stopped.
void LiveStats::tick(qint64 token) {
    whenFinished(
        loop(token)->reader->prepared(), this,
        [this, token](const std::optional<PreparedStats>& prepared) { ticked(token, prepared); });
}

void LiveStats::ticked(qint64 token, const std::optional<PreparedStats>& prepared) {
    if (!m_sampling.proceeds(token, m_visible))
        return;
    const Loop& running = *loop(token);
    if (prepared && m_publication) {
        // Runs later, when the object may be gone, hidden or on a newer loop, so all three are
        // checked again. The flags are copied because the Loop itself may have been erased by
        // then.
        m_publication->enqueue(FramePublication::Source::stats,
                               [self = QPointer<LiveStats>(this), token, system = running.system,
                                network = running.network, value = *prepared] {
                                   if (!self || !self->m_visible ||
                                       !self->m_sampling.current(token))
                                       return;
                                   if (system)
                                       self->m_system.apply(value);
                                   if (network)
                                       self->m_network.apply(value);
                               });
    }
    // Reached without a prepared value too: the loop skips that publication and tries again at the
    // next tick.
    m_sampling.sleep(token);
}

void LiveStats::end(qint64 token) {
    // Erasing the loop destroys its reader, so that waits for stop to finish. After a quick
    // restart the list can hold token 3, still stopping, beside token 4, already running.
    whenFinished(loop(token)->reader->stop(), this, [this, token] {
        std::erase_if(m_loops, [token](const auto& owned) { return owned->token == token; });
    });
}

LiveStats::Loop* LiveStats::loop(qint64 token) const {
    const auto found = std::find_if(m_loops.begin(), m_loops.end(),
                                    [token](const auto& owned) { return owned->token == token; });
    return found == m_loops.end() ? nullptr : found->get();
}
