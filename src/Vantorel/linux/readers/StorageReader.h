#pragma once

#include "PlatformLayer.h"

#include "BackupSources.h"
#include "KernelFiles.h"
#include "MountTable.h"
#include "NetworkPeak.h"
#include "SerialExecutor.h"
#include "StorageData.h"
#include "StorageSchedule.h"
#include "StorageSource.h"
#include "VolumeCapacity.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class BoundedCommand;

// Where the storage reader reads; tests point it at fixtures and fakes.
struct StorageReaderSetup {
    KernelRoots roots;
    // Holds os-release, which names the startup volume when it has no label.
    QString etc = QStringLiteral("/etc");
    // Answers "--startup-capacity"; empty means this program (<proc>/self/exe).
    QString executable;
    // Where the backup state comes from; none means the Linux backup tools.
    std::shared_ptr<BackupSource> backups;
    // Free and total bytes of a mount point; empty means statvfs.
    std::function<std::optional<VolumeSpace>(const QString& path)> space;
    // Seconds on a monotonic clock; empty means the boot-time clock.
    std::function<double()> uptime;
    // Seconds since the epoch, for how long ago the last backup was; empty means the system's.
    std::function<qint64()> wallClock;
};

// Gathers the Storage module's readings: the mounted volumes with their free space, the disk
// read and write rates, and the backup state. Its state lives on one serial executor; external
// commands run on a separate pool while the executor goes on with other calls, so a disk sample
// never waits for the backup tool.
class StorageReader : public StorageSource {
public:
    static constexpr double diskFloor = 10'000'000;
    static constexpr double probeTimeout = 3;

    explicit StorageReader(StorageReaderSetup setup = {});
    ~StorageReader() override;

    QFuture<void> claim(qint64 session) override;
    QFuture<void> release(qint64 session) override;
    QFuture<bool> checkMounts(bool networkVolumes, qint64 session) override;
    QFuture<void> mountsChanged(qint64 session) override;
    QFuture<void> namesChanged(qint64 session) override;
    QFuture<bool> refreshSpaces(bool networkVolumes, qint64 session) override;
    QFuture<double> refreshBackup(qint64 session) override;
    QFuture<std::optional<StoragePresentation>> sample(qint64 session) override;

private:
    using Output = std::optional<QByteArray>;

    // These run on the executor only.
    bool current(qint64 session) const { return m_session == session; }
    void clearReadings();
    void cancelCommands();
    // Runs `work` on the command pool and hands its result to `done` on the executor; once
    // closing, `done` gets `closed` at once.
    template <class Result>
    void offExecutor(std::function<Result()> work, Result closed, std::function<void(Result)> done);
    // Runs `program` on the command pool and hands its output to `done` on the executor.
    void runCommand(const QString& program, const QStringList& arguments, double timeout,
                    std::function<void(Output)> done);
    void finishSpaces(qint64 session, quint64 interval, const Output& output,
                      const SerialExecutor::SharedPromise<bool>& promise);
    QList<ListedVolume> listVolumes(bool network) const;
    QList<VolumePresentation> spaces() const;
    std::optional<QStringList> wholeDisks() const;
    std::optional<CounterSample> diskSample(double now);
    std::optional<StoragePresentation> sampleNow(qint64 session);

    const StorageReaderSetup m_setup;
    QThreadPool m_executor;
    QThreadPool m_commands;
    KernelFile m_diskstats;

    // Work still running on the command pool, and the commands among it, so a new session or
    // the destructor can stop them.
    std::mutex m_lock;
    std::set<std::shared_ptr<BoundedCommand>> m_running;
    bool m_closing = false;

    std::optional<qint64> m_session;
    bool m_backupBusy = false;
    bool m_spaceBusy = false;
    bool m_dirty = true;
    // The probe's last answer, kept across sessions so a new one starts with it; until the first
    // answer, statvfs's free space of the startup volume (what the probe measures) stands in.
    std::optional<std::optional<qint64>> m_startupFree;
    QList<VolumePresentation> m_volumes;
    QList<ListedVolume> m_mounted;
    // Kept across sessions, so the backup block does not vanish and come back at every open.
    BackupReading m_backup;
    MountServiceCache<QStringList> m_disks; // the whole disks whose counters are summed
    std::optional<CounterSample> m_previous;
    bool m_hasDiskSample = false;
    NetworkPeak m_peak{diskFloor};
    std::optional<bool> m_lastNetworkVolumes;
};
