#pragma once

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

// Every text and bar fraction of one tick, ready for the cells. The default value is what the
// modules show before the first tick and after a stop.
struct PreparedStats {
    QString cpu = QStringLiteral("Unavailable");
    QString user = QStringLiteral("User Unavailable");
    QString system = QStringLiteral("System Unavailable");
    QString gpu = QStringLiteral("Unavailable");
    QString memory = QStringLiteral("Unavailable");
    QString app = QStringLiteral("App —");
    QString wired = QStringLiteral("Wired —");
    QString compressed = QStringLiteral("Compressed —");
    MemoryPressure pressure = MemoryPressure::unavailable;
    QString swap = QStringLiteral("Swap — GB");
    QList<double> cpuBar{0, 0};
    QList<double> gpuBar{0};
    QList<double> memoryBar{0, 0, 0};
    CorePresentation cores;
    QString up = QStringLiteral("—");
    QString down = QStringLiteral("—");
    QList<double> networkBar{0, 0};
    QString kind = QStringLiteral("Unavailable");
    QString ipv4 = QStringLiteral("Unavailable");
    QString ipv6;

    PreparedStats() = default;
    // `scale` is the rate in bytes per second that fills a network bar.
    PreparedStats(const StatsSnapshot& snapshot, double scale, const QLocale& locale = QLocale());

    bool operator==(const PreparedStats&) const = default;
};
