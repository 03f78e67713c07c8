/*
 * Prints the machine's statistics as JSON, one line for each batch of a FramePublication. The list
 * of applications loads first and its arrival starts the ticks; each batch is then applied to the
 * models and read back from them as one object. Field types choose among the cellJson() overloads,
 * through a macro that the lists of cells expand.
 */
#include "PrintStats.h"

#include "AppMemoryModel.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "LiveStats.h"
#include "ModeArguments.h"
#include "PanelModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Each cell's value as --print-stats shows it.
QJsonValue cellJson(const QString& text) {
    return text;
}

QJsonValue cellJson(const QList<double>& values) {
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

QJsonValue cellJson(MemoryPressure pressure) {
    return MemoryPressures::rawValue(pressure);
}

// Grouping and readings stay apart: each group lists the indices of its cores, while values and
// labels stand once beside the groups.
QJsonValue cellJson(const CorePresentation& cores) {
    QJsonArray groups;
    for (const CoreGroup& group : cores.groups) {
        QJsonArray indices;
        for (int index : group.indices)
            indices.append(index);
        groups.append(QJsonObject{{"name", group.name}, {"indices", indices}});
    }
    return QJsonObject{{"groups", groups},
                       {"values", cellJson(cores.values)},
                       {"labels", QJsonArray::fromStringList(cores.labels)}};
}

QJsonValue cellJson(const QList<VolumePresentation>& volumes) {
    QJsonArray rows;
    for (const VolumePresentation& volume : volumes)
        rows.append(QJsonObject{{"id", volume.id},
                                {"name", volume.name},
                                {"capacity", volume.capacity},
                                {"used", volume.used}});
    return rows;
}

// An absent fraction becomes null rather than dropping out, so the key is there on every line.
QJsonValue cellJson(const std::optional<double>& fraction) {
    return fraction ? QJsonValue(*fraction) : QJsonValue();
}

} // namespace

// One key per cell of the presentation `shown`, named after its field.
#define PRINTED_CELL(Type, field, property, ...) {#field, cellJson(shown.field)},

// The lists expand PRINTED_CELL once per cell: a field `x` becomes {"x", cellJson(shown.x)}.
// Renaming a field therefore renames its key in the output, and a field of a new type needs its
// own cellJson() overload.
QJsonObject statsJson(const PreparedStats& shown) {
    return {
        SYSTEM_CELLS(PRINTED_CELL)
        NETWORK_CELLS(PRINTED_CELL)
    };
}

QJsonObject storageJson(const StoragePresentation& shown) {
    return {
        STORAGE_CELLS(PRINTED_CELL)
    };
}

#undef PRINTED_CELL

// Keeps the order of `rows`. JSON numbers are doubles here, which hold byte counts exactly up to
// 2^53, or 8 PiB.
QJsonArray appsJson(const QList<AppMemoryRow>& rows) {
    QJsonArray apps;
    for (const AppMemoryRow& row : rows)
        apps.append(QJsonObject{
            {"id", row.entry.id}, {"name", row.entry.name}, {"bytes", double(row.entry.bytes)}});
    return apps;
}

int printStats(const QStringList& arguments) {
    return printStats(arguments, DesktopPlatform::moduleSources(), DefaultsFile::standard());
}

int printStats(const QStringList& arguments, ModuleSources sources, const UserDefaults& defaults) {
    const auto invocation = ModeArguments::parseFor(arguments, ModeArguments::Mode::printStats);
    if (!invocation)
        return 2;
    const std::optional<quint64> count = invocation->count;
    std::optional<QCoreApplication> application;
    ModeArguments::ensureApplication(application);

    QEventLoop loop;
    quint64 printed = 0;
    // Pointers, because the publication's closure needs both models, yet LiveStats can only be
    // made once the publication exists. They are set below, before the loop delivers any batch.
    LiveStats* live = nullptr;
    AppMemoryModel* apps = nullptr;
    EventLoopClock clock;
    // Each batch of the publication is one tick, exactly what the panel's cells would show.
    FramePublication publication(clock, [&](const QList<FramePublication::Update>& updates) {
        // The updates must run before the models are read, or the line would show the tick before.
        for (const auto& update : updates)
            update();
        QJsonObject shown = statsJson(live->displayed());
        shown.insert("storage", storageJson(live->storage()->displayed()));
        shown.insert("apps", appsJson(apps->listing().rows));
        ModeArguments::printLine(QJsonDocument(shown).toJson(QJsonDocument::Compact));
        if (count && ++printed >= *count) {
            // The ticks are stopped as well, since quit() only asks the loop to end once control
            // returns to it.
            live->stop(false);
            loop.quit();
        }
    });
    // This reader is moved out on its own before the rest of `sources` goes to LiveStats; the
    // other way round, it would already be gone.
    AppMemoryModel appMemory(std::move(sources.appMemory), clock);
    apps = &appMemory;
    LiveStats stats(&publication, std::move(sources), clock);
    live = &stats;
    stats.storage()->configure(true, PanelModel::showsNetworkVolumes(defaults));
    // The ticks start once the first list of applications is in, so every line carries one.
    QObject::connect(
        &appMemory, &AppMemoryModel::loadedChanged, &stats, [&] { stats.start(); },
        Qt::SingleShotConnection);
    // Begins the loading that starts everything else, hence after the connection that waits for
    // it.
    appMemory.configure(true);
    loop.exec();
    return 0;
}
