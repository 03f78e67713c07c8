#pragma once

#include "PlatformLayer.h"

#include "StatsSnapshot.h"

#include <QByteArrayView>
#include <QMap>

// Which processors form the performance and efficiency clusters, when the machine has both.
namespace ProcessorClusters {
// The kernel's processor list format ("0-3,8,10-11"); none when malformed.
std::optional<QList<int>> parseList(QByteArrayView text);
// "Performance" then "Efficiency", each only when it has processors, indices ascending.
QList<CoreGroup> groups(QList<int> performance, QList<int> efficiency);
// Exactly two distinct capacities: the higher is "Performance", the lower "Efficiency".
QList<CoreGroup> fromCapacities(const QMap<int, quint64>& capacities);
// Intel hybrid parts name their clusters under devices/cpu_core and devices/cpu_atom; other
// mixed parts show per-processor capacities; anything else has no clusters.
QList<CoreGroup> read(const QString& sysRoot);
} // namespace ProcessorClusters
