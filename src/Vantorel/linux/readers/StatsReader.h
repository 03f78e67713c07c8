#pragma once

#include "PlatformLayer.h"

#include "DisplaySupport.h"
#include "KernelFiles.h"
#include "NetworkPeak.h"
#include "PathMonitor.h"
#include "Presentation.h"
#include "StatsSource.h"

#include <QFuture>
#include <QThreadPool>

#include <functional>
#include <memory>

// Reads the processor, GPU, memory, pressure, swap and network counters once per tick. Its state
// lives on one serial executor; one reader serves one run of the sampling loop (begin once, stop
// for good).
class StatsReader : public StatsSource {
public:
    using MonitorFactory = std::function<std::unique_ptr<PathMonitor>()>;
    // Seconds on a clock that keeps counting through suspend.
    using Clock = std::function<double()>;

    // With no factory the reader watches the kernel's routing table.
    explicit StatsReader(KernelRoots roots = {}, MonitorFactory monitors = {}, Clock uptime = {});
    ~StatsReader() override;

    QFuture<void> begin(bool system, bool network) override;
    QFuture<std::optional<StatsSnapshot>> sample();
    QFuture<std::optional<PreparedStats>> prepared() override;
    QFuture<void> stop() override;

    // CLOCK_BOOTTIME in seconds.
    static double bootTime();

private:
    struct Addresses {
        QString interface;
        std::optional<QString> ipv4;
        std::optional<QString> ipv6;
    };

    // These run on the executor only.
    void beginNow(bool system, bool network);
    void setPath(const std::optional<PathInfo>& info);
    std::optional<StatsSnapshot> sampleNow();
    std::optional<PreparedStats> preparedNow();
    void stopNow();
    void readProcessor(StatsSnapshot& snapshot);
    void readMemory(StatsSnapshot& snapshot);
    std::optional<double> readGpu();
    NetworkReading readNetwork(const PathInfo& path);
    void readPressure();

    const KernelRoots m_roots;
    const MonitorFactory m_monitors;
    const Clock m_uptime;
    QThreadPool m_executor;
    KernelFile m_statFile;
    KernelFile m_meminfoFile;
    KernelFile m_pressureFile;
    KernelFile m_netDevFile;

    bool m_systemEnabled = false;
    bool m_networkEnabled = false;
    std::optional<PathInfo> m_path;
    std::optional<QList<CPUTicks>> m_previousCPU;
    std::optional<CounterSample> m_previousNetwork;
    QList<CoreGroup> m_groups;
    ResourceCache<QStringList> m_gpuCache; // the cards' gpu_busy_percent files
    // Most machines have no card with a load counter; once a look found none, the cards are not
    // listed again at every tick of this reader, which lives as long as one open panel.
    bool m_gpuAbsent = false;
    NetworkPeak m_peak{1'000'000};
    std::unique_ptr<PathMonitor> m_monitor;
    MemoryPressure m_pressure = MemoryPressure::unavailable;
    // The address walk is the dearest read of a tick; it is redone after the monitor reports a
    // change, which it does for every address and link change.
    std::optional<Addresses> m_addresses;
    bool m_running = false;
    bool m_ended = false;
};
