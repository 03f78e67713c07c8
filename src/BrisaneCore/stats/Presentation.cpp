/*
 * Turns one snapshot into display texts and bar fractions. Each optional reading that is present
 * overwrites the defaults of its fields, while an absent one leaves their placeholders standing.
 * Processor data passes through CorePresentation, which settles the grouping first and then lists
 * values and labels in processor order. Texts are made from the unstepped fraction, bars from the
 * stepped one.
 */
#include "Presentation.h"

#include <QSet>

namespace {

// 2^30, so 1,610,612,736 bytes come out as 1.5.
constexpr double gibibyte = 1073741824.0;

QString gb(quint64 bytes, const QLocale& locale) {
    return locale.toString(double(bytes) / gibibyte, 'f', 1);
}

QString whole(quint64 bytes, const QLocale& locale) {
    return locale.toString(double(bytes) / gibibyte, 'f', 0);
}

} // namespace

CorePresentation::CorePresentation(const CPUUsage& usage, const QList<CoreGroup>& clusters,
                                   const QLocale& locale) {
    const int count = int(usage.cores.size());
    QSet<int> covered;
    for (const CoreGroup& group : clusters)
        for (int index : group.indices)
            covered.insert(index);
    QSet<int> measured;
    for (int index = 0; index < count; ++index)
        measured.insert(index);
    // Compared as sets, so the order of clusters doesn't matter. With four processors, clusters
    // {0, 1} and {2} miss number 3, and a single "Cores" group of 0 to 3 replaces them.
    if (covered == measured) {
        groups = clusters;
    } else {
        CoreGroup all{QStringLiteral("Cores"), {}};
        for (int index = 0; index < count; ++index)
            all.indices.append(index);
        groups = {all};
    }
    for (double fraction : usage.cores) {
        values.append(steppedFraction(fraction));
        labels.append(StatFormat::percent(fraction, locale));
    }
}

PreparedStats::PreparedStats(const StatsSnapshot& snapshot, double scale, const QLocale& locale) {
    if (const auto& usage = snapshot.cpu) {
        cpu = StatFormat::percent(usage->total, locale);
        user = QStringLiteral("User ") + StatFormat::percent(usage->user, locale);
        system = QStringLiteral("System ") + StatFormat::percent(usage->system, locale);
        cpuBar = {steppedFraction(usage->user), steppedFraction(usage->system)};
        cores = CorePresentation(*usage, snapshot.groups, locale);
    }
    if (snapshot.gpu) {
        gpu = StatFormat::percent(*snapshot.gpu, locale);
        gpuBar = {steppedFraction(*snapshot.gpu)};
    }
    if (const auto& reading = snapshot.memory) {
        memory = gb(reading->used, locale) + QStringLiteral(" / ") + whole(reading->total, locale) +
                 QStringLiteral(" GB");
        app = QStringLiteral("App ") + gb(reading->app, locale);
        wired = QStringLiteral("Wired ") + gb(reading->wired, locale);
        compressed = QStringLiteral("Compressed ") + gb(reading->compressed, locale);
        // The segments are shares of the total, not of the used part: 8 GiB of app memory out of
        // 32 gives 0.25 before stepping.
        const double total = double(reading->total);
        memoryBar = {steppedFraction(reading->app / total), steppedFraction(reading->wired / total),
                     steppedFraction(reading->compressed / total)};
    }
    pressure = snapshot.pressure;
    if (snapshot.swap)
        swap = QStringLiteral("Swap ") + gb(*snapshot.swap, locale) + QStringLiteral(" GB");
    if (const auto& network = snapshot.network) {
        // Without a rate the dashes and the default bar stay, yet the kind and addresses below are
        // still filled in.
        if (const auto& rate = network->rate) {
            up = StatFormat::bytes(rate->up, true, locale);
            down = StatFormat::bytes(rate->down, true, locale);
            // Upload comes first; at a scale of 1,000,000, a rate of 250,000 gives 0.25 before
            // stepping.
            networkBar = {steppedFraction(rate->up / scale), steppedFraction(rate->down / scale)};
        }
        kind = network->kind;
        ipv4 = network->ipv4.value_or(QStringLiteral("Unavailable"));
        ipv6 = network->ipv6.value_or(QString());
    }
}
