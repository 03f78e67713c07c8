#include "LiveStats.h"

#include "FutureDelivery.h"

#include <algorithm>

namespace {

const PreparedStats& empty() {
    static const PreparedStats value;
    return value;
}

} // namespace

SystemStats::SystemStats(QObject* parent)
    : QObject(parent)
    , cpu(empty().cpu, this)
    , user(empty().user, this)
    , system(empty().system, this)
    , gpu(empty().gpu, this)
    , memory(empty().memory, this)
    , app(empty().app, this)
    , wired(empty().wired, this)
    , compressed(empty().compressed, this)
    , pressure(empty().pressure, this)
    , swap(empty().swap, this)
    , cpuBar(empty().cpuBar, this)
    , gpuBar(empty().gpuBar, this)
    , memoryBar(empty().memoryBar, this)
    , cores(empty().cores, this) {}

void SystemStats::apply(const PreparedStats& prepared) {
    cpu.assign(prepared.cpu);
    user.assign(prepared.user);
    system.assign(prepared.system);
    gpu.assign(prepared.gpu);
    memory.assign(prepared.memory);
    app.assign(prepared.app);
    wired.assign(prepared.wired);
    compressed.assign(prepared.compressed);
    pressure.assign(prepared.pressure);
    swap.assign(prepared.swap);
    cpuBar.assign(prepared.cpuBar);
    gpuBar.assign(prepared.gpuBar);
    memoryBar.assign(prepared.memoryBar);
    cores.assign(prepared.cores);
}

NetworkStats::NetworkStats(QObject* parent)
    : QObject(parent)
    , up(empty().up, this)
    , down(empty().down, this)
    , kind(empty().kind, this)
    , ipv4(empty().ipv4, this)
    , ipv6(empty().ipv6, this)
    , bar(empty().networkBar, this) {}

void NetworkStats::apply(const PreparedStats& prepared) {
    up.assign(prepared.up);
    down.assign(prepared.down);
    kind.assign(prepared.kind);
    ipv4.assign(prepared.ipv4);
    ipv6.assign(prepared.ipv6);
    bar.assign(prepared.networkBar);
}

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
    m_visible = true;
    m_storage.start();
    launch();
}

void LiveStats::configure(bool system, bool network) {
    if (system == m_systemEnabled && network == m_networkEnabled)
        return;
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

void LiveStats::resetDisplays() {
    m_system.apply(empty());
    m_network.apply(empty());
    m_storage.apply(StoragePresentation());
}

PreparedStats LiveStats::displayed() const {
    PreparedStats shown;
    shown.cpu = m_system.cpu.value();
    shown.user = m_system.user.value();
    shown.system = m_system.system.value();
    shown.gpu = m_system.gpu.value();
    shown.memory = m_system.memory.value();
    shown.app = m_system.app.value();
    shown.wired = m_system.wired.value();
    shown.compressed = m_system.compressed.value();
    shown.pressure = m_system.pressure.value();
    shown.swap = m_system.swap.value();
    shown.cpuBar = m_system.cpuBar.value();
    shown.gpuBar = m_system.gpuBar.value();
    shown.memoryBar = m_system.memoryBar.value();
    shown.cores = m_system.cores.value();
    shown.up = m_network.up.value();
    shown.down = m_network.down.value();
    shown.networkBar = m_network.bar.value();
    shown.kind = m_network.kind.value();
    shown.ipv4 = m_network.ipv4.value();
    shown.ipv6 = m_network.ipv6.value();
    return shown;
}

void LiveStats::launch() {
    if (!m_systemEnabled && !m_networkEnabled)
        return;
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
    if (clear) {
        m_system.apply(empty());
        m_network.apply(empty());
    }
}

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
    m_sampling.sleep(token);
}

void LiveStats::end(qint64 token) {
    whenFinished(loop(token)->reader->stop(), this, [this, token] {
        std::erase_if(m_loops, [token](const auto& owned) { return owned->token == token; });
    });
}

LiveStats::Loop* LiveStats::loop(qint64 token) const {
    const auto found = std::find_if(m_loops.begin(), m_loops.end(),
                                    [token](const auto& owned) { return owned->token == token; });
    return found == m_loops.end() ? nullptr : found->get();
}
