#pragma once

#include "StatMath.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Pure parsers of the Linux kernel's statistics texts. Text that is malformed or cut short gives
// an absent reading rather than a wrong number.
namespace KernelText {

// /proc/stat cpuN lines in N order: system = system + irq + softirq + steal, idle = idle +
// iowait, each truncated to 32 bits (the tick delta wraps at 2^32 anyway).
std::optional<QList<CPUTicks>> processorTicks(QByteArrayView procStat);

// /proc/meminfo: total = MemTotal; app = AnonPages + Shmem; wired = SUnreclaim + KernelStack +
// PageTables; compressed = Zswap, or 0 on kernels without it.
std::optional<MemoryReading> memory(QByteArrayView procMeminfo);

// MemTotal in bytes: the physical memory that memory shares are measured against.
std::optional<quint64> physicalMemory(QByteArrayView procMeminfo);

// SwapTotal - SwapFree; absent when SwapFree > SwapTotal or a field is missing.
std::optional<quint64> swapUsed(QByteArrayView procMeminfo);

// full avg10 >= 10 -> critical; else some avg10 >= 10 -> warning; else normal; unparsable ->
// unavailable.
MemoryPressure memoryPressure(QByteArrayView procPressureMemory);

// The /proc/net/dev row of `interface`: received and transmitted bytes.
std::optional<InterfaceCounters> interfaceCounters(QByteArrayView procNetDev,
                                                   QStringView interface);

struct DiskTotals {
    InterfaceCounters bytes;
    // The rows' "major:minor" numbers, sorted and joined with ",".
    QString identity;
    bool operator==(const DiskTotals&) const = default;
};

// Whether a /sys/block entry is a disk whose traffic counts: loop devices, RAM disks, zram and
// the device-mapper and software-RAID layers would count the same bytes twice or not at all.
bool countsAsDisk(QStringView blockName);

// The number of a numbered /sys entry such as "cpu12" or "card0" with `stem` "cpu" or "card";
// absent for other entries under the same folder ("cpufreq", "card0-eDP-1", "renderD128").
std::optional<int> entryNumber(QStringView name, QStringView stem);

// The /proc/diskstats rows whose device is in `wholeDisks`, summed: received = bytes read,
// sent = bytes written.
std::optional<DiskTotals> diskTotals(QByteArrayView procDiskstats, const QStringList& wholeDisks);

} // namespace KernelText
