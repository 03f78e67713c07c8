/*
 * Sorts the machine's processors into performance and efficiency groups from what the kernel shows
 * under the given root. `read` tries the two named cluster lists first and turns to the
 * per-processor capacities only when neither gives a list. Both ways end in `groups`, which sorts
 * the indices and leaves out an empty cluster, so an empty result means no clusters were found.
 */
#include "ProcessorClusters.h"

#include "KernelFiles.h"
#include "KernelText.h"
#include "TextFields.h"

#include <algorithm>

namespace {

// The kernel numbers processors below its build limit, 8192 at most; its lists are ascending, so
// a list never names more processors than that.
constexpr int processorLimit = 8192;

std::optional<QList<int>> listFile(const QString& path) {
    const std::optional<QByteArray> text = KernelFiles::read(path);
    if (!text)
        return std::nullopt;
    return ProcessorClusters::parseList(*text);
}

} // namespace

std::optional<QList<int>> ProcessorClusters::parseList(QByteArrayView text) {
    QList<int> result;
    const QByteArrayView trimmed = text.trimmed();
    // An empty list is valid and names no processors, unlike malformed text, which gives none.
    if (trimmed.isEmpty())
        return result;
    // Blanks around the numbers are allowed.
    const auto number = [](QByteArrayView text) {
        return TextFields::decimal<int>(text.trimmed());
    };
    for (const QByteArrayView part : TextFields::split(trimmed, ',')) {
        const qsizetype dash = part.indexOf('-');
        const std::optional<int> first = number(dash < 0 ? part : part.first(dash));
        const std::optional<int> last = dash < 0 ? first : number(part.sliced(dash + 1));
        // One bad part refuses the whole text. "0-3,8" gives 0, 1, 2, 3, 8; "3-1" runs backwards
        // and "0-3,3" repeats a number, so both are refused. The limit is checked before the loop
        // below, so a huge range cannot fill memory.
        if (!first || !last || *last < *first || *last >= processorLimit ||
            (!result.isEmpty() && *first <= result.last()))
            return std::nullopt;
        for (int index = *first; index <= *last; ++index)
            result.append(index);
    }
    return result;
}

QList<CoreGroup> ProcessorClusters::groups(QList<int> performance, QList<int> efficiency) {
    QList<CoreGroup> result;
    std::sort(performance.begin(), performance.end());
    std::sort(efficiency.begin(), efficiency.end());
    if (!performance.isEmpty())
        result.append({QStringLiteral("Performance"), performance});
    if (!efficiency.isEmpty())
        result.append({QStringLiteral("Efficiency"), efficiency});
    return result;
}

QList<CoreGroup> ProcessorClusters::fromCapacities(const QMap<int, quint64>& capacities) {
    QList<quint64> distinct;
    for (quint64 capacity : capacities)
        if (!distinct.contains(capacity))
            distinct.append(capacity);
    // Capacities 446, 446 and 1024 for processors 0 to 2 make 2 "Performance" and 0 and 1
    // "Efficiency". One shared capacity, or three different ones, gives no groups.
    if (distinct.size() != 2)
        return {};
    const quint64 higher = std::max(distinct[0], distinct[1]);
    QList<int> performance;
    QList<int> efficiency;
    for (auto it = capacities.cbegin(); it != capacities.cend(); ++it)
        (it.value() == higher ? performance : efficiency).append(it.key());
    return groups(performance, efficiency);
}

QList<CoreGroup> ProcessorClusters::read(const QString& sysRoot) {
    const std::optional<QList<int>> core =
        listFile(sysRoot + QStringLiteral("/devices/cpu_core/cpus"));
    const std::optional<QList<int>> atom =
        listFile(sysRoot + QStringLiteral("/devices/cpu_atom/cpus"));
    // One list is enough, even an empty one, to settle the answer here. A malformed list counts
    // the same as a missing one.
    if (core || atom)
        return groups(core.value_or(QList<int>()), atom.value_or(QList<int>()));

    const QString folder = sysRoot + QStringLiteral("/devices/system/cpu");
    QMap<int, quint64> capacities;
    for (const QString& name : KernelFiles::entries(folder).value_or(QStringList())) {
        const std::optional<int> processor = KernelText::entryNumber(name, u"cpu");
        if (!processor)
            continue;
        const std::optional<QByteArray> text =
            KernelFiles::read(folder + QLatin1Char('/') + name + QStringLiteral("/cpu_capacity"));
        // A processor whose capacity is missing or not a number is left out of the map, so it
        // neither joins a group nor counts as a distinct value.
        bool ok = false;
        const quint64 capacity = text ? text->trimmed().toULongLong(&ok) : 0;
        if (ok)
            capacities.insert(*processor, capacity);
    }
    return fromCapacities(capacities);
}
