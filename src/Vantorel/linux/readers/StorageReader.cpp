/*
 * Collects volume space, disk rates and backup state and turns them into a StoragePresentation.
 * Public calls queue a step on m_executor, whose single thread owns the reading state, so that
 * state needs no lock; m_lock covers only m_running and m_closing, which other threads touch too.
 * Slow work goes through offExecutor to m_commands and comes back to the executor as a callback.
 * refreshSpaces and refreshBackup store their results, and sample combines the last stored ones
 * with fresh disk counters. Results carry the session they were asked for and are dropped if claim
 * or release has changed it since.
 */
#include "StorageReader.h"

#include "BoundedCommand.h"
#include "KernelText.h"
#include "StatsReader.h"
#include "StatsSignpost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUtf8StringView>

namespace {

// The probe's answer: one signed decimal number, white space around it allowed.
std::optional<qint64> startupFree(const std::optional<QByteArray>& output) {
    if (!output || !QUtf8StringView(*output).isValidUtf8())
        return std::nullopt;
    const QByteArray text = output->trimmed();
    // One leading sign is skipped, so the loop below can insist on digits alone: "-5" passes,
    // while "+ 5" and "5 GB" do not.
    const qsizetype digits = text.startsWith('+') || text.startsWith('-') ? 1 : 0;
    // True for empty text (0 of 0) and for a lone sign (1 of 1).
    if (text.size() == digits)
        return std::nullopt;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    bool ok = false;
    // Digits alone do not make a value fit: 9223372036854775808 is one past the largest qint64,
    // clears ok and gives no answer.
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

// The lambda fills the empty settings before m_setup becomes const, so later code calls them
// without checking. m_diskstats takes its path from m_setup, which must therefore stay declared
// before it in the class.
StorageReader::StorageReader(StorageReaderSetup setup)
    : m_setup([&] {
        if (setup.executable.isEmpty())
            setup.executable = setup.roots.proc + QStringLiteral("/self/exe");
        if (!setup.space)
            setup.space = [](const QString& path) {
                return VolumeCapacity::space(QFile::encodeName(path).constData());
            };
        if (!setup.uptime)
            setup.uptime = &StatsReader::bootTime;
        if (!setup.wallClock)
            setup.wallClock = &QDateTime::currentSecsSinceEpoch;
        if (!setup.backups)
            setup.backups = std::make_shared<LinuxBackups>();
        return setup;
    }())
    , m_diskstats(m_setup.roots.proc + QStringLiteral("/diskstats")) {
    m_executor.setMaxThreadCount(1);
    // Keeps the one thread, so a trace interval that spans a command ends where it began.
    m_executor.setExpiryTimeout(-1);
    m_commands.setMaxThreadCount(4);
    m_commands.setThreadPriority(QThread::LowPriority);
}

StorageReader::~StorageReader() {
    {
        std::lock_guard guard(m_lock);
        m_closing = true;
        for (const auto& command : m_running)
            command->cancel();
    }
    // Once closing, the executor starts no command; a finished command posts its answer to the
    // executor, so it is drained once more after the commands.
    m_executor.waitForDone();
    // Calls that passed the m_closing check in offExecutor have started their work by now, because
    // they ran on the executor drained above.
    m_commands.waitForDone();
    m_executor.waitForDone();
}

// Work of the previous session may still deliver its result after this, but the session it
// captured no longer matches, so the result is not stored.
QFuture<void> StorageReader::claim(qint64 session) {
    return SerialExecutor::run(&m_executor, [this, session] {
        m_session = session;
        cancelCommands();
        clearReadings();
    });
}

QFuture<void> StorageReader::release(qint64 session) {
    return SerialExecutor::run(&m_executor, [this, session] {
        // A late release must not disturb a newer owner: after claim(1) and claim(2), release(1)
        // finds session 2 and changes nothing.
        if (!current(session))
            return;
        m_session.reset();
        cancelCommands();
        clearReadings();
    });
}

// Compares the present state with what refreshSpaces last stored and changes nothing itself. True
// means something differs, or that the session is not the current one. The mount table is read
// only when the cheaper tests before it find no difference.
QFuture<bool> StorageReader::checkMounts(bool networkVolumes, qint64 session) {
    return SerialExecutor::run(&m_executor, [this, networkVolumes, session] {
        if (!current(session) || m_dirty || m_lastNetworkVolumes != networkVolumes ||
            listVolumes(networkVolumes) != m_mounted)
            return true;
        return m_disks.resolved && wholeDisks() != m_disks.handle;
    });
}

QFuture<void> StorageReader::mountsChanged(qint64 session) {
    return SerialExecutor::run(&m_executor, [this, session] {
        if (!current(session))
            return;
        // The old volume list stays until the next refreshSpaces reads the table again. The rate
        // starts over, because the set of disks being summed may have changed.
        m_dirty = true;
        m_previous.reset();
        m_peak.reset();
        m_disks.invalidate([](const QStringList&) {});
    });
}

// A new label leaves the disks and their counters alone, so the rate baseline and the peak are
// kept, unlike in mountsChanged.
QFuture<void> StorageReader::namesChanged(qint64 session) {
    return SerialExecutor::run(&m_executor, [this, session] {
        if (current(session))
            m_dirty = true;
    });
}

QFuture<bool> StorageReader::refreshSpaces(bool networkVolumes, qint64 session) {
    return SerialExecutor::runWithPromise<bool>(
        &m_executor,
        [this, networkVolumes, session](const SerialExecutor::SharedPromise<bool>& promise) {
            // One refresh at a time: a call that arrives while the probe is still out gets false
            // at once and is not queued.
            if (!current(session) || m_spaceBusy)
                return SerialExecutor::settle(*promise, false);
            m_spaceBusy = true;
            const quint64 interval = StatsSignpost::begin("VolumeSpace");
            if (m_lastNetworkVolumes != networkVolumes) {
                m_dirty = true;
                m_lastNetworkVolumes = networkVolumes;
            }
            if (m_dirty) {
                m_mounted = listVolumes(networkVolumes);
                m_dirty = false;
            }
            const bool probe = QFileInfo::exists(m_setup.executable);
            // Without the probe there is no answer to wait for.
            if (!probe)
                m_startupFree.emplace(std::nullopt);
            // Publishes the volumes before the probe answers, so a sample taken meanwhile already
            // has rows; finishSpaces builds them again with the new answer.
            m_volumes = spaces();
            if (!probe) {
                StatsSignpost::end("VolumeSpace", interval);
                m_spaceBusy = false;
                return SerialExecutor::settle(*promise, true);
            }
            runCommand(m_setup.executable, {QLatin1String(VolumeCapacity::startupArgument)},
                       probeTimeout, [this, session, interval, promise](const Output& output) {
                           finishSpaces(session, interval, output, promise);
                       });
        });
}

void StorageReader::finishSpaces(qint64 session, quint64 interval, const Output& output,
                                 const SerialExecutor::SharedPromise<bool>& promise) {
    const bool valid = current(session);
    if (valid) {
        m_startupFree.emplace(startupFree(output));
        m_volumes = spaces();
    }
    // These steps also run for a session that has ended. If m_spaceBusy stayed set, each later
    // refreshSpaces would answer false.
    StatsSignpost::end("VolumeSpace", interval);
    m_spaceBusy = false;
    SerialExecutor::settle(*promise, valid);
}

QFuture<double> StorageReader::refreshBackup(qint64 session) {
    return SerialExecutor::runWithPromise<double>(
        &m_executor, [this, session](const SerialExecutor::SharedPromise<double>& promise) {
            if (!current(session))
                return SerialExecutor::settle(*promise, 60.0);
            // The flag outlives a change of session, since cancelCommands does not reach this
            // read. A new session that asks too early gets 1 until the old read has come back.
            if (m_backupBusy)
                return SerialExecutor::settle(*promise, 1.0);
            m_backupBusy = true;
            // The work captures the backup source and not the reader, so it shares no reader state
            // with the executor and keeps the source alive while it reads.
            offExecutor<std::optional<BackupReading>>(
                [backups = m_setup.backups] {
                    return StatsSignpost::measure("Backup", [&] { return backups->read(); });
                },
                std::nullopt,
                [this, session, promise](const std::optional<BackupReading>& reading) {
                    m_backupBusy = false;
                    // Without a reading, m_backup keeps its last value instead of being emptied.
                    if (!current(session) || !reading)
                        return SerialExecutor::settle(*promise, 60.0);
                    m_backup = *reading;
                    SerialExecutor::settle(
                        *promise, m_backup.state == BackupReading::State::running ? 5.0 : 60.0);
                });
        });
}

QFuture<std::optional<StoragePresentation>> StorageReader::sample(qint64 session) {
    return SerialExecutor::run(&m_executor, [this, session] { return sampleNow(session); });
}

// m_mounted and m_dirty are kept as well, so a new session lists the volumes again only if they
// were marked as changed or networkVolumes differs.
void StorageReader::clearReadings() {
    m_volumes.clear();
    m_previous.reset();
    m_hasDiskSample = false;
    m_peak.reset();
}

// Entries are not erased here: each worker removes its own command once run has returned. The lock
// is needed because they do so from pool threads.
void StorageReader::cancelCommands() {
    std::lock_guard guard(m_lock);
    for (const auto& command : m_running)
        command->cancel();
}

// Call this on the executor, since `done` may run in place. When closing it runs with m_lock held,
// so a callback must not take that lock again through runCommand, offExecutor or cancelCommands.
template <class Result>
void StorageReader::offExecutor(std::function<Result()> work, Result closed,
                                std::function<void(Result)> done) {
    {
        std::lock_guard guard(m_lock);
        if (m_closing)
            return done(std::move(closed));
    }
    m_commands.start([this, work = std::move(work), done = std::move(done)] {
        // work() is evaluated while the inner lambda is being built, so it runs here on the
        // command thread; only `done` runs on the executor.
        m_executor.start([done, result = work()] { done(result); });
    });
}

void StorageReader::runCommand(const QString& program, const QStringList& arguments, double timeout,
                               std::function<void(Output)> done) {
    auto command = std::make_shared<BoundedCommand>();
    {
        std::lock_guard guard(m_lock);
        // Registered before it is queued, so that cancelCommands and the destructor also find a
        // command that has not started. The set and the worker share ownership of it.
        m_running.insert(command);
    }
    offExecutor<Output>(
        [this, command, program, arguments, timeout] {
            Output output = command->run(program, arguments, timeout);
            std::lock_guard guard(m_lock);
            m_running.erase(command);
            return output;
        },
        std::nullopt, std::move(done));
}

QList<ListedVolume> StorageReader::listVolumes(bool network) const {
    const std::optional<QByteArray> text =
        KernelFiles::read(m_setup.roots.proc + QStringLiteral("/self/mountinfo"));
    const std::optional<QList<MountEntry>> mounts = text ? MountTable::parse(*text) : std::nullopt;
    if (!mounts)
        return {};

    // Each link under /dev/disk names the device it points at; devices are matched by their
    // resolved paths, so /dev/mapper names and the kernel's names meet.
    QHash<QString, VolumeIdentity> identities;
    const QString disks = m_setup.roots.dev + QStringLiteral("/disk/");
    // Both passes fill the same entry: if by-uuid and by-label each hold a link to /dev/sda1,
    // identities gets one item with uuid and label.
    for (const bool label : {false, true}) {
        const QString folder =
            disks + (label ? QStringLiteral("by-label") : QStringLiteral("by-uuid"));
        for (const QString& name : KernelFiles::entries(folder).value_or(QStringList())) {
            const QString device = QFileInfo(folder + QLatin1Char('/') + name).canonicalFilePath();
            // A link whose target is gone resolves to an empty path; without this check all such
            // links would share one entry.
            if (device.isEmpty())
                continue;
            (label ? identities[device].label : identities[device].uuid) =
                MountTable::linkText(name);
        }
    }
    const auto identify = [&](const MountEntry& mount) {
        if (!mount.source.startsWith(QLatin1String("/dev/")))
            return VolumeIdentity();
        // Dropping the 4 characters of "/dev" moves the source under the configured root: with
        // /tmp/dev as root, /dev/sda1 becomes /tmp/dev/sda1.
        const QString device = m_setup.roots.dev + mount.source.mid(4);
        const QString resolved = QFileInfo(device).canonicalFilePath();
        return identities.value(resolved.isEmpty() ? QDir::cleanPath(device) : resolved);
    };
    const std::optional<QByteArray> osRelease =
        KernelFiles::read(m_setup.etc + QStringLiteral("/os-release"));
    return MountTable::volumes(*mounts, network, identify,
                               MountTable::systemName(osRelease.value_or(QByteArray())));
}

QList<VolumePresentation> StorageReader::spaces() const {
    // Only paths that are still mount points are measured: statvfs of a path whose volume went
    // away would report the file system underneath.
    const std::optional<QByteArray> text =
        KernelFiles::read(m_setup.roots.proc + QStringLiteral("/self/mountinfo"));
    QSet<QString> mounted;
    for (const MountEntry& mount :
         (text ? MountTable::parse(*text) : std::nullopt).value_or(QList<MountEntry>()))
        mounted.insert(mount.path);
    QList<VolumeReading> rows;
    for (const ListedVolume& volume : m_mounted) {
        // A volume that has left the table since m_mounted was built is still passed on, but
        // without measured numbers.
        const std::optional<VolumeSpace> space =
            mounted.contains(volume.path) ? m_setup.space(volume.path) : std::nullopt;
        const std::optional<qint64> total =
            space ? std::optional<qint64>(space->total) : std::nullopt;
        const std::optional<qint64> measured =
            space ? std::optional<qint64>(space->free) : std::nullopt;
        // The outer optional tells whether the probe has answered, the inner one what it said. No
        // answer yet uses the measured value; an answer without a number leaves the free space
        // unknown, even though statvfs has one.
        const std::optional<qint64> free =
            volume.candidate.startup ? m_startupFree.value_or(measured) : measured;
        rows.append({volume.candidate.id, volume.candidate.name, free, total});
    }
    return StoragePresentation::volumeRows(rows);
}

std::optional<QStringList> StorageReader::wholeDisks() const {
    const QString block = m_setup.roots.sys + QStringLiteral("/block");
    QStringList disks;
    for (const QString& name : KernelFiles::entries(block).value_or(QStringList())) {
        if (KernelText::countsAsDisk(name))
            disks.append(name);
    }
    if (disks.isEmpty())
        return std::nullopt;
    // checkMounts compares this list with the cached one, so a different folder order must not
    // look like a different set of disks.
    disks.sort();
    return disks;
}

std::optional<CounterSample> StorageReader::diskSample(double now) {
    const std::optional<QStringList> disks = m_disks.value(
        [this] { return StatsSignpost::measure("DiskResolve", [this] { return wholeDisks(); }); });
    if (!disks)
        return std::nullopt;
    const std::optional<KernelText::DiskTotals> totals =
        StatsSignpost::measure("DiskActivity", [&]() -> std::optional<KernelText::DiskTotals> {
            const std::optional<QByteArrayView> text = m_diskstats.read();
            return text ? KernelText::diskTotals(*text, *disks) : std::nullopt;
        });
    if (!totals) {
        // A disk taken away without a mount change (unmounted first, then unplugged) would
        // otherwise keep every later sample unavailable: look the disks up again next time.
        m_disks.invalidate([](const QStringList&) {});
        return std::nullopt;
    }
    return CounterSample{totals->identity, 0, now, totals->bytes};
}

std::optional<StoragePresentation> StorageReader::sampleNow(qint64 session) {
    if (!current(session))
        return std::nullopt;
    // One clock reading serves the counters, the peak and its scale, so they all refer to the same
    // moment.
    const double now = m_setup.uptime();
    const std::optional<CounterSample> counters = diskSample(now);
    const std::optional<ByteRate> rate =
        counters ? ByteRate::delta(m_previous, *counters) : std::nullopt;
    // True only for the first sample since clearReadings, whether or not its counters could be
    // read.
    const bool initial = !m_hasDiskSample;
    m_hasDiskSample = true;
    // A failed read clears the baseline too, so the next good sample has nothing to be compared
    // with and only the one after it can give a rate.
    m_previous = counters;
    m_peak.append(rate, now);

    StorageReadings readings;
    // Volumes and backup are taken as the last refresh left them; a sample measures neither.
    readings.volumes = m_volumes;
    readings.rate = rate;
    readings.initial = initial;
    readings.countersAvailable = counters.has_value();
    readings.scale = m_peak.scale(now);
    readings.backup = m_backup;
    readings.now = m_setup.wallClock();
    readings.zone = QTimeZone::systemTimeZone();
    return StoragePresentation(readings);
}
