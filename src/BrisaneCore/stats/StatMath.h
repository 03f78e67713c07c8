#pragma once

#include <QByteArrayView>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// One processor's cumulative ticks. The counters wrap at 2^32.
struct CPUTicks {
    quint32 user = 0, system = 0, idle = 0, nice = 0;
    bool operator==(const CPUTicks&) const = default;
};

struct CPUUsage {
    double total = 0, user = 0, system = 0;
    QList<double> cores;

    // Usage between two tick arrays; absent when the arrays do not match or any processor did
    // not tick at all.
    static std::optional<CPUUsage> delta(const QList<CPUTicks>& from, const QList<CPUTicks>& to);
    bool operator==(const CPUUsage&) const = default;
};

struct MemoryReading {
    quint64 used = 0, total = 0, app = 0, wired = 0, compressed = 0;

    static std::optional<MemoryReading> parse(quint64 internalPages, quint64 purgeable,
                                              quint64 wired, quint64 compressed, quint64 pageSize,
                                              quint64 total);
    // The kernel's swap usage record: little-endian total, available and used words.
    static std::optional<quint64> swapUsed(QByteArrayView record);
    bool operator==(const MemoryReading&) const = default;
};

enum class MemoryPressure { normal, warning, critical, unavailable };

namespace MemoryPressures {
QString rawValue(MemoryPressure pressure);
std::optional<MemoryPressure> fromRawValue(const QString& rawValue);
MemoryPressure decode(quint32 level);
} // namespace MemoryPressures

struct InterfaceCounters {
    quint64 received = 0, sent = 0;

    // Walks a routing-socket interface list for the extended interface message of `index`.
    static std::optional<InterfaceCounters> parse(QByteArrayView interfaceList, quint32 index);
    bool operator==(const InterfaceCounters&) const = default;
};

struct CounterSample {
    QString interface;
    quint32 index = 0;
    double time = 0;
    InterfaceCounters counters;
    bool operator==(const CounterSample&) const = default;
};

struct ByteRate {
    double down = 0, up = 0;

    static std::optional<ByteRate> delta(const std::optional<CounterSample>& from,
                                         const CounterSample& to);
    bool operator==(const ByteRate&) const = default;
};

// A bar fraction in steps of 1/512, capped to 0...1, NaN as 0. Steps make sub-pixel jitter give
// equal values, so a bar does not redraw for it.
double steppedFraction(double fraction);

namespace StatFormat {
// Decimal units (B, KB, MB, GB, TB); "Unavailable" for NaN, infinite or negative values.
QString bytes(double value, bool rate, const QLocale& locale = QLocale());
// A fraction in [0, 1] as a whole percentage; "Unavailable" otherwise.
QString percent(std::optional<double> fraction, const QLocale& locale = QLocale());
} // namespace StatFormat
