#pragma once

#include "StatMath.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One processor cluster: "Performance", "Efficiency", or "Cores" when the clusters are unknown.
struct CoreGroup {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QList<int> indices MEMBER indices FINAL)

public:
    QString name;
    QList<int> indices; // processor numbers, ascending

    bool operator==(const CoreGroup&) const = default;
};

struct NetworkReading {
    QString interface;
    QString kind;
    std::optional<QString> ipv4;
    std::optional<QString> ipv6;
    std::optional<ByteRate> rate;

    bool operator==(const NetworkReading&) const = default;
};

// Everything one tick read; a reading that could not be taken is absent.
struct StatsSnapshot {
    std::optional<CPUUsage> cpu;
    QList<CoreGroup> groups;
    std::optional<double> gpu;
    std::optional<MemoryReading> memory;
    MemoryPressure pressure = MemoryPressure::unavailable;
    std::optional<quint64> swap;
    std::optional<NetworkReading> network;

    bool operator==(const StatsSnapshot&) const = default;
};
