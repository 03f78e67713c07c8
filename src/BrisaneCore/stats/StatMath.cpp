/*
 * Turns raw counters into readings, and readings into text for display. CPU usage and network
 * rates come from the difference of two samples, so the caller keeps the earlier one and passes
 * both; memory figures need a single set of counts. A sample that is short, inconsistent or would
 * overflow gives no reading at all rather than a partly filled one. The formatters take values
 * that may be absent or out of range and show "Unavailable" for them.
 */
#include "StatMath.h"

#include "RawValues.h"

#include <QtEndian>
#include <QtNumeric>

#include <algorithm>
#include <cmath>

std::optional<CPUUsage> CPUUsage::delta(const QList<CPUTicks>& from, const QList<CPUTicks>& to) {
    // Two empty lists have equal sizes too, and would leave the sums at zero and the totals below
    // as 0/0.
    if (from.isEmpty() || from.size() != to.size())
        return std::nullopt;
    CPUUsage usage;
    usage.cores.reserve(to.size());
    quint64 busySum = 0, allSum = 0, userSum = 0, systemSum = 0;
    for (qsizetype i = 0; i < to.size(); ++i) {
        // Unsigned 32-bit subtraction wraps, so a counter that wrapped once still gives its delta.
        const quint64 user = quint32(to[i].user - from[i].user);
        const quint64 system = quint32(to[i].system - from[i].system);
        const quint64 idle = quint32(to[i].idle - from[i].idle);
        const quint64 nice = quint32(to[i].nice - from[i].nice);
        const quint64 busy = user + nice + system;
        const quint64 all = busy + idle;
        // A processor whose four counters all stood still would give 0/0. The whole reading is
        // dropped, not just this core, so an index in `cores` stays the processor's index in the
        // tick arrays.
        if (all == 0)
            return std::nullopt;
        usage.cores.append(double(busy) / double(all));
        busySum += busy;
        allSum += all;
        // Nice ticks count as user time, so the user and system shares add up to the total.
        userSum += user + nice;
        systemSum += system;
    }
    // The total weighs each core by its ticks instead of averaging the shares: 50 busy of 100 and
    // 10 busy of 300 give 60/400 = 0.15.
    usage.total = double(busySum) / double(allSum);
    usage.user = double(userSum) / double(allSum);
    usage.system = double(systemSum) / double(allSum);
    return usage;
}

std::optional<MemoryReading> MemoryReading::parse(quint64 internalPages, quint64 purgeable,
                                                  quint64 wired, quint64 compressed,
                                                  quint64 pageSize, quint64 total) {
    if (total == 0 || pageSize == 0)
        return std::nullopt;
    // The subtraction is unsigned, so more purgeable than internal pages would wrap to a huge
    // count; that case counts as no app pages.
    const quint64 appPages = purgeable > internalPages ? 0 : internalPages - purgeable;
    quint64 usedPages = 0, usedBytes = 0;
    if (qAddOverflow(appPages, wired, &usedPages) ||
        qAddOverflow(usedPages, compressed, &usedPages) ||
        qMulOverflow(usedPages, pageSize, &usedBytes))
        return std::nullopt;
    // Each part is at most usedPages, so none of these products can overflow.
    MemoryReading reading;
    // Only the sum is capped at the machine's total. The parts below keep their own values, so
    // together they can exceed `used`.
    reading.used = std::min(usedBytes, total);
    reading.total = total;
    reading.app = appPages * pageSize;
    reading.wired = wired * pageSize;
    reading.compressed = compressed * pageSize;
    return reading;
}

std::optional<quint64> MemoryReading::swapUsed(QByteArrayView record) {
    // The whole 32-byte record must be there, although only its first 24 bytes are read.
    if (record.size() < 32)
        return std::nullopt;
    const quint64 total = qFromLittleEndian<quint64>(record.data());
    const quint64 available = qFromLittleEndian<quint64>(record.data() + 8);
    const quint64 used = qFromLittleEndian<quint64>(record.data() + 16);
    if (used > total || available > total)
        return std::nullopt;
    return used;
}

namespace {

// One table serves both directions, so a changed text changes what is written and what is
// recognised.
constexpr auto memoryPressures = rawValues<RawValue<MemoryPressure>>({
    {MemoryPressure::normal, "Normal"},
    {MemoryPressure::warning, "Warning"},
    {MemoryPressure::critical, "Critical"},
    {MemoryPressure::unavailable, "Unavailable"},
});

} // namespace

namespace MemoryPressures {

QString rawValue(MemoryPressure pressure) {
    return memoryPressures.id(pressure);
}

std::optional<MemoryPressure> fromRawValue(const QString& rawValue) {
    return memoryPressures.from(rawValue);
}

// The levels are 1, 2 and 4, not consecutive; 0, 3 and anything above 4 count as unavailable.
MemoryPressure decode(quint32 level) {
    switch (level) {
    case 1:
        return MemoryPressure::normal;
    case 2:
        return MemoryPressure::warning;
    case 4:
        return MemoryPressure::critical;
    default:
        return MemoryPressure::unavailable;
    }
}

} // namespace MemoryPressures

std::optional<InterfaceCounters> InterfaceCounters::parse(QByteArrayView interfaceList,
                                                          quint32 index) {
    constexpr quint8 extendedInterfaceInfo = 18;
    constexpr qsizetype countersEnd = 160;
    const char* const data = interfaceList.data();
    qsizetype offset = 0;
    // A malformed length ends the walk: skipping ahead could land inside another message.
    while (interfaceList.size() - offset >= 4) {
        const char* message = data + offset;
        const quint16 length = qFromLittleEndian<quint16>(message);
        // A length below 4 would not cover the length and type bytes, and 0 would keep the walk on
        // the same message forever.
        if (length < 4 || interfaceList.size() - offset < length)
            return std::nullopt;
        if (quint8(message[3]) == extendedInterfaceInfo) {
            // Checked before the index and the counters are read, as both lie beyond the four
            // bytes the loop has made sure of.
            if (length < countersEnd)
                return std::nullopt;
            // The message holds the index in 16 bits, so an `index` above 65535 matches nothing.
            if (qFromLittleEndian<quint16>(message + 12) == index)
                return InterfaceCounters{qFromLittleEndian<quint64>(message + 96),
                                         qFromLittleEndian<quint64>(message + 104)};
        }
        offset += length;
    }
    return std::nullopt;
}

std::optional<ByteRate> ByteRate::delta(const std::optional<CounterSample>& from,
                                        const CounterSample& to) {
    // Samples compare only within one interface, by name and by index. A counter that went down
    // was restarted, and the unsigned difference would be enormous; unlike the CPU ticks, these
    // 64-bit counters get no allowance for wrapping.
    if (!from || from->interface != to.interface || from->index != to.index ||
        !std::isfinite(from->time) || !std::isfinite(to.time) || !(from->time < to.time) ||
        to.counters.received < from->counters.received || to.counters.sent < from->counters.sent)
        return std::nullopt;
    const double dt = to.time - from->time;
    // Over a longer gap the result would be an average of the past, not a current rate. Within it,
    // 1,000,000 bytes received in 2 s give 500,000 per second.
    if (dt > 5)
        return std::nullopt;
    return ByteRate{double(to.counters.received - from->counters.received) / dt,
                    double(to.counters.sent - from->counters.sent) / dt};
}

double steppedFraction(double fraction) {
    if (std::isnan(fraction) || fraction < 0)
        return 0;
    // For example 0.5004 * 512 = 256.2 rounds to 256 and gives 0.5, as does 0.5. Infinity is
    // capped to 1 here.
    return std::round(std::min(fraction, 1.0) * 512) / 512;
}

namespace StatFormat {

static QString unavailable() {
    return QStringLiteral("Unavailable");
}

QString bytes(double value, bool rate, const QLocale& locale) {
    if (!std::isfinite(value) || value < 0)
        return unavailable();
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    int unit = 0;
    // Adding 0 turns -0 into 0, which would otherwise show a minus sign.
    double scaled = value + 0.0;
    // 1,500,000 is divided twice and shows as 1.5 MB. The limit on `unit` keeps the index inside
    // the table, so larger values stay in TB, however many.
    while (scaled >= 1000 && unit < 4) {
        scaled /= 1000;
        ++unit;
    }
    QString text = locale.toString(scaled, 'f', unit == 0 ? 0 : 1);
    text += QLatin1Char(' ') + QLatin1String(units[unit]);
    if (rate)
        text += QLatin1String("/s");
    return text;
}

QString percent(std::optional<double> fraction, const QLocale& locale) {
    // A value outside the range is refused, not clamped, so 1.01 shows as unavailable and not as
    // 100%.
    if (!fraction || !std::isfinite(*fraction) || *fraction < 0 || *fraction > 1)
        return unavailable();
    return locale.toString(*fraction * 100 + 0.0, 'f', 0) + locale.percent();
}

} // namespace StatFormat
