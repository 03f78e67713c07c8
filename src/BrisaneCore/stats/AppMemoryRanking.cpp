/*
 * Groups process footprints into application rows, ranks them and formats the figures.
 * withAncestorApplications() fills `owner` for processes without an application from their nearest
 * ancestor that has one. top() prefers `owner` to `bundle`, so the ancestor step has to come first
 * for helper processes to count toward the application above them.
 */
#include "AppMemoryRanking.h"

#include "StatMath.h"

#include <QCollator>
#include <QHash>
#include <QtNumeric>

#include <algorithm>
#include <limits>

bool AppMemoryRanking::isWebContent(QStringView path) {
    // Without a slash lastIndexOf() gives -1, so the slice starts at 0 and the whole text is
    // compared.
    return path.sliced(path.lastIndexOf(u'/') + 1) == u"WebKitWebProcess";
}

QList<ProcessMemory> AppMemoryRanking::withAncestorApplications(QList<ProcessMemory> processes) {
    QHash<int, qsizetype> indexOfPid;
    indexOfPid.reserve(processes.size());
    for (qsizetype index = 0; index < processes.size(); ++index) {
        // Identifiers of 0 or below are never found as a parent; of duplicates, the last one is
        // kept.
        if (processes[index].pid > 0)
            indexOfPid.insert(processes[index].pid, index);
    }
    const auto application = [](const ProcessMemory& process) {
        return process.owner ? process.owner : process.bundle;
    };
    // Charged after all walks, so that a walk sees only what the reader found.
    QList<std::optional<AppBundle>> found(processes.size());
    for (qsizetype index = 0; index < processes.size(); ++index) {
        if (application(processes[index]))
            continue;
        // The step limit ends a loop of parents, as a number reused between two reads can make.
        int parent = processes[index].parent;
        for (qsizetype steps = 0; steps < processes.size() && parent > 0; ++steps) {
            const auto ancestor = indexOfPid.constFind(parent);
            // A parent missing from the list, or a walk that comes back to its own start, ends
            // without an application.
            if (ancestor == indexOfPid.cend() || *ancestor == index)
                break;
            // With process 30 under shell 20 under editor 10, the walk passes 20, which has no
            // application, and takes that of 10.
            if ((found[index] = application(processes[*ancestor])))
                break;
            parent = processes[*ancestor].parent;
        }
    }
    for (qsizetype index = 0; index < processes.size(); ++index) {
        if (found[index])
            processes[index].owner = std::move(found[index]);
    }
    return processes;
}

QList<AppMemoryEntry> AppMemoryRanking::top(const QList<ProcessMemory>& processes, int limit,
                                            const QLocale& locale) {
    if (limit <= 0)
        return {};
    // Rows in order of first sight, so that ties the sort keeps are decided by the input order.
    QList<AppMemoryEntry> entries;
    QHash<QString, qsizetype> rowOfKey;
    for (const ProcessMemory& process : processes) {
        // Skipped before a row is made, so an application whose processes all report 0 is not
        // listed.
        if (process.footprint == 0)
            continue;
        const std::optional<AppBundle>& bundle = process.owner ? process.owner : process.bundle;
        AppMemoryEntry first;
        if (bundle)
            first = {bundle->path, bundle->name, bundle->path, 0};
        else if (isWebContent(process.path))
            first = {webPagesID, webPagesName, std::nullopt, 0};
        else
            continue; // daemons and tools of no application are not listed
        auto row = rowOfKey.constFind(first.id);
        if (row == rowOfKey.cend()) {
            // Rows are remembered by index, which stays valid when append() moves the list's
            // storage.
            row = rowOfKey.insert(first.id, entries.size());
            entries.append(first);
        }
        quint64& bytes = entries[*row].bytes;
        // A sum past 64 bits stays the largest rather than wrapping to a small one.
        if (qAddOverflow(bytes, process.footprint, &bytes))
            bytes = std::numeric_limits<quint64>::max();
    }

    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "App 2" before "App 10" when their sizes are equal.
    collator.setNumericMode(true);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const AppMemoryEntry& a, const AppMemoryEntry& b) {
                         if (a.bytes != b.bytes)
                             return a.bytes > b.bytes;
                         return collator.compare(a.name, b.name) < 0;
                     });
    // Cut only after the sort, so the rows dropped are the lowest ranked.
    if (entries.size() > limit)
        entries.resize(limit);
    return entries;
}

double AppMemoryRanking::share(quint64 bytes, std::optional<quint64> physicalMemory) {
    // An unknown or zero total gives 0 instead of a division by zero.
    if (!physicalMemory || *physicalMemory == 0)
        return 0;
    return steppedFraction(double(bytes) / double(*physicalMemory));
}

QString AppMemoryRanking::format(quint64 bytes, const QLocale& locale) {
    constexpr quint64 mebibyte = quint64(1) << 20;
    constexpr quint64 gibibyte = quint64(1) << 30;
    // Adding half a unit rounds to the nearest whole one: 1.5 units show as "2 MB". Just below the
    // limit the text reads "1024 MB", and from there on it has one decimal in the locale's form.
    if (bytes < gibibyte)
        return QString::number((bytes + mebibyte / 2) / mebibyte) + QStringLiteral(" MB");
    return locale.toString(double(bytes) / double(gibibyte), 'f', 1) + QStringLiteral(" GB");
}
