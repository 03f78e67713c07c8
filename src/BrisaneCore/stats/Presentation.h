#pragma once

#include "CellTable.h"
#include "StatsSnapshot.h"

#include <QLocale>
#include <QStringList>

// The per-processor bars travel as one value so they redraw as one unit.
struct CorePresentation {
    Q_GADGET
    Q_PROPERTY(QList<CoreGroup> groups MEMBER groups FINAL)
    Q_PROPERTY(QList<double> values MEMBER values FINAL)
    Q_PROPERTY(QStringList labels MEMBER labels FINAL)

public:
    QList<CoreGroup> groups;
    QList<double> values; // stepped busy fraction per processor
    QStringList labels;   // percent text per processor

    CorePresentation() = default;
    // Keeps the clusters only when they cover exactly the processors that were measured.
    CorePresentation(const CPUUsage& usage, const QList<CoreGroup>& clusters,
                     const QLocale& locale = QLocale());

    bool operator==(const CorePresentation&) const = default;
};

// The System module's cells, rows as CellTable.h reads them.
#define SYSTEM_CELLS(CELL)                                                                         \
    CELL(QString, cpu, cpu, QStringLiteral("Unavailable"))                                         \
    CELL(QString, user, user, QStringLiteral("User Unavailable"))                                  \
    CELL(QString, system, system, QStringLiteral("System Unavailable"))                            \
    CELL(QString, gpu, gpu, QStringLiteral("Unavailable"))                                         \
    CELL(QString, memory, memory, QStringLiteral("Unavailable"))                                   \
    CELL(QString, app, app, QStringLiteral("App —"))                                               \
    CELL(QString, wired, wired, QStringLiteral("Wired —"))                                         \
    CELL(QString, compressed, compressed, QStringLiteral("Compressed —"))                          \
    CELL(MemoryPressure, pressure, pressure, MemoryPressure::unavailable)                          \
    CELL(QString, swap, swap, QStringLiteral("Swap — GB"))                                         \
    CELL(QList<double>, cpuBar, cpuBar, 0, 0)                                                      \
    CELL(QList<double>, gpuBar, gpuBar, 0)                                                         \
    CELL(QList<double>, memoryBar, memoryBar, 0, 0, 0)                                             \
    CELL(CorePresentation, cores, cores)

// The Network module's cells; its bar is printed as "networkBar".
#define NETWORK_CELLS(CELL)                                                                        \
    CELL(QString, up, up, QStringLiteral("—"))                                                     \
    CELL(QString, down, down, QStringLiteral("—"))                                                 \
    CELL(QList<double>, networkBar, bar, 0, 0)                                                     \
    CELL(QString, kind, kind, QStringLiteral("Unavailable"))                                       \
    CELL(QString, ipv4, ipv4, QStringLiteral("Unavailable"))                                       \
    CELL(QString, ipv6, ipv6)

// Every text and bar fraction of one tick, ready for the cells. The default value is what the
// modules show before the first tick and after a stop.
struct PreparedStats {
    SYSTEM_CELLS(DISPLAY_CELL_FIELD)
    NETWORK_CELLS(DISPLAY_CELL_FIELD)

    PreparedStats() = default;
    // `scale` is the rate in bytes per second that fills a network bar.
    PreparedStats(const StatsSnapshot& snapshot, double scale, const QLocale& locale = QLocale());

    bool operator==(const PreparedStats&) const = default;
};
