/*
 * Collects one snapshot of system and network counters per call and keeps the previous counters
 * that rates are computed from. The public calls only queue work on a one-thread executor, where
 * the matching private methods do the reading. `begin` has to come first, as samples are none
 * until then, and after `stop` the reader cannot be started again. Connection changes arrive from
 * the monitor's thread and join the same queue, so they never interrupt a sample.
 */
#include "StatsReader.h"

#include "InterfaceAddresses.h"
#include "KernelText.h"
#include "NetlinkPathMonitor.h"
#include "ProcessorClusters.h"
#include "SerialExecutor.h"
#include "StatsSignpost.h"

#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <ctime>

StatsReader::StatsReader(KernelRoots roots, MonitorFactory monitors, Clock uptime)
    : m_roots(std::move(roots))
    , m_monitors(monitors ? std::move(monitors) : MonitorFactory([sys = m_roots.sys] {
        return std::make_unique<NetlinkPathMonitor>(sys);
    }))
    , m_uptime(uptime ? std::move(uptime) : Clock(&StatsReader::bootTime))
    , m_statFile(m_roots.proc + QStringLiteral("/stat"), KernelFile::Written::inOnePiece)
    , m_meminfoFile(m_roots.proc + QStringLiteral("/meminfo"), KernelFile::Written::inOnePiece)
    , m_pressureFile(m_roots.proc + QStringLiteral("/pressure/memory"),
                     KernelFile::Written::inOnePiece)
    , m_netDevFile(m_roots.proc + QStringLiteral("/net/dev")) {
    // With one thread, tasks run one at a time in the order they were queued, which is what lets
    // the state below go without locks.
    m_executor.setMaxThreadCount(1);
}

StatsReader::~StatsReader() {
    // The monitor may still hand a path over while it is being torn down; that task finds the
    // reader ended and is drained here before the executor goes away.
    stop().waitForFinished();
    m_executor.waitForDone();
}

QFuture<void> StatsReader::begin(bool system, bool network) {
    return SerialExecutor::run(&m_executor, [this, system, network] { beginNow(system, network); });
}

QFuture<std::optional<StatsSnapshot>> StatsReader::sample() {
    return SerialExecutor::run(&m_executor, [this] { return sampleNow(); });
}

QFuture<std::optional<PreparedStats>> StatsReader::prepared() {
    return SerialExecutor::run(&m_executor, [this] { return preparedNow(); });
}

QFuture<void> StatsReader::stop() {
    return SerialExecutor::run(&m_executor, [this] { stopNow(); });
}

double StatsReader::bootTime() {
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return NAN;
    // 12 s and 500,000,000 ns give 12.5.
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void StatsReader::beginNow(bool system, bool network) {
    if (m_ended)
        return;
    // Set before the monitor starts, because `setPath` ignores paths while the reader is not
    // running and would drop the first look.
    m_running = true;
    m_systemEnabled = system;
    m_networkEnabled = network;
    if (system) {
        m_groups = ProcessorClusters::read(m_roots.sys);
        readPressure();
    }
    if (network) {
        m_monitor = m_monitors();
        // The monitor is destroyed by stopNow, which the destructor waits for, before the
        // executor is: the handler never outlives the reader.
        // The first look is answered here, on the executor: taken at once, so a tick already
        // queued behind this call knows the connection. Later answers come from the monitor's
        // thread and queue like any other call.
        QThread* const executor = QThread::currentThread();
        m_monitor->start([this, executor](const std::optional<PathInfo>& info) {
            if (QThread::currentThread() == executor)
                setPath(info);
            else
                m_executor.start([this, info] { setPath(info); });
        });
    }
}

void StatsReader::setPath(const std::optional<PathInfo>& info) {
    if (!m_running)
        return;
    // The index is compared as well as the name: an interface removed and created again under its
    // old name gets a new index and fresh counters, which must not be measured against the old
    // ones. The kind plays no part.
    const bool same = info.has_value() == m_path.has_value() &&
                      (!info || (info->name == m_path->name && info->index == m_path->index));
    if (!same)
        m_previousNetwork.reset();
    // Done even for an unchanged path, since a change of address alone is reported with the same
    // name and index. Clearing the addresses makes the next sample read them again.
    m_path = info;
    m_addresses.reset();
}

std::optional<StatsSnapshot> StatsReader::sampleNow() {
    if (!m_running)
        return std::nullopt;
    StatsSnapshot snapshot;
    if (m_systemEnabled) {
        readProcessor(snapshot);
        readMemory(snapshot);
        snapshot.gpu = StatsSignpost::measure("GPU", [this] { return readGpu(); });
    } else {
        m_previousCPU.reset();
    }
    snapshot.groups = m_groups;
    snapshot.pressure = m_pressure;
    if (m_networkEnabled && m_path)
        snapshot.network = readNetwork(*m_path);
    return snapshot;
}

std::optional<PreparedStats> StatsReader::preparedNow() {
    // Takes a full sample, so this and `sample` move the same previous counters on: a call to
    // either one shortens the interval the next one measures.
    const std::optional<StatsSnapshot> snapshot = sampleNow();
    if (!snapshot)
        return std::nullopt;
    const double now = m_uptime();
    // Appended on every call, with no rate when there is no network reading. The same `now` serves
    // the entry and the scale, so both refer to one moment.
    m_peak.append(snapshot->network ? snapshot->network->rate : std::nullopt, now);
    return StatsSignpost::measure("Format",
                                  [&] { return PreparedStats(*snapshot, m_peak.scale(now)); });
}

void StatsReader::stopNow() {
    // Cleared before the monitor goes, whose destruction may wait for its thread. A path handed
    // over in that time is queued behind this task, and `setPath` then finds the reader stopped
    // and drops it.
    m_running = false;
    m_ended = true;
    m_monitor.reset();
    // The cache holds only file paths, so there is nothing to release.
    m_gpuCache.clear([](const QStringList&) {});
    m_previousCPU.reset();
    m_previousNetwork.reset();
    m_path.reset();
    m_addresses.reset();
}

void StatsReader::readProcessor(StatsSnapshot& snapshot) {
    const std::optional<QList<CPUTicks>> ticks = StatsSignpost::measure("CPU", [this] {
        const std::optional<QByteArrayView> text = m_statFile.read();
        return text ? KernelText::processorTicks(*text) : std::nullopt;
    });
    // Usage is a difference between two readings, so the first sample has none.
    if (ticks && m_previousCPU)
        snapshot.cpu = CPUUsage::delta(*m_previousCPU, *ticks);
    // Stored even when the read failed. The next sample then has no usage either, rather than one
    // stretched over the gap.
    m_previousCPU = ticks;
}

void StatsReader::readMemory(StatsSnapshot& snapshot) {
    StatsSignpost::measure("Memory", [&] {
        const std::optional<QByteArrayView> text = m_meminfoFile.read();
        // Leaves only the memory and swap fields unset; the pressure is still read afterwards.
        if (!text)
            return;
        snapshot.memory = KernelText::memory(*text);
        snapshot.swap = KernelText::swapUsed(*text);
    });
    readPressure();
}

void StatsReader::readPressure() {
    // The kernel has no pressure events to wait on; the file is read at begin and every tick.
    const std::optional<QByteArrayView> text = m_pressureFile.read();
    m_pressure = text ? KernelText::memoryPressure(*text) : MemoryPressure::unavailable;
}

std::optional<double> StatsReader::readGpu() {
    if (m_gpuAbsent)
        return std::nullopt;
    return m_gpuCache.read<double>(
        [this]() -> std::optional<QStringList> {
            const QString folder = m_roots.sys + QStringLiteral("/class/drm/");
            QStringList files;
            for (const QString& name : KernelFiles::entries(folder).value_or(QStringList())) {
                const QString file = folder + name + QStringLiteral("/device/gpu_busy_percent");
                if (KernelText::entryNumber(name, u"card") && QFileInfo::exists(file))
                    files.append(file);
            }
            // Set by the lookup itself, so one empty search settles the matter for this reader's
            // lifetime and a card added later is not noticed.
            m_gpuAbsent = files.isEmpty();
            if (m_gpuAbsent)
                return std::nullopt;
            return files;
        },
        [](const QStringList& files) -> std::optional<double> {
            std::optional<double> largest;
            for (const QString& file : files) {
                const std::optional<QByteArray> text = KernelFiles::read(file);
                bool ok = false;
                // The file holds a percentage: 37 becomes 0.37. Missing or unreadable text leaves
                // `ok` false, and values outside 0 to 1 are skipped below. With several cards the
                // busiest counts: 0.12 and 0.80 give 0.80, and none is returned when no card gave
                // a usable value.
                const double busy = text ? text->trimmed().toDouble(&ok) / 100 : NAN;
                if (ok && std::isfinite(busy) && busy >= 0 && busy <= 1)
                    largest = std::max(largest.value_or(busy), busy);
            }
            return largest;
        },
        [](const QStringList&) {});
}

NetworkReading StatsReader::readNetwork(const PathInfo& path) {
    // Read again after `setPath` cleared them or when the name differs; otherwise the kept
    // addresses serve tick after tick.
    if (!m_addresses || m_addresses->interface != path.name) {
        const InterfaceAddresses::Addresses found = InterfaceAddresses::read(path.name);
        m_addresses = Addresses{path.name, found.ipv4, found.ipv6};
    }
    const std::optional<InterfaceCounters> counters = StatsSignpost::measure("Network", [&] {
        const std::optional<QByteArrayView> text = m_netDevFile.read();
        return text ? KernelText::interfaceCounters(*text, path.name) : std::nullopt;
    });
    std::optional<ByteRate> rate;
    if (counters) {
        // Stamped with the boot clock right after the counters are read, so time spent suspended
        // counts towards the interval.
        const CounterSample sample{path.name, path.index, m_uptime(), *counters};
        rate = ByteRate::delta(m_previousNetwork, sample);
        m_previousNetwork = sample;
    } else {
        // Without counters the old sample is dropped, so the next rate does not span the gap. The
        // reading below still carries the name, kind and addresses.
        m_previousNetwork.reset();
    }
    return {path.name, path.kind, m_addresses->ipv4, m_addresses->ipv6, rate};
}
