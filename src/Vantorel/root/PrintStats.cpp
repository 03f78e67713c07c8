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

QJsonArray numbers(const QList<double>& values) {
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

} // namespace

QJsonObject statsJson(const PreparedStats& stats) {
    QJsonArray groups;
    for (const CoreGroup& group : stats.cores.groups) {
        QJsonArray indices;
        for (int index : group.indices)
            indices.append(index);
        groups.append(QJsonObject{{"name", group.name}, {"indices", indices}});
    }
    return {
        {"cpu", stats.cpu},
        {"user", stats.user},
        {"system", stats.system},
        {"gpu", stats.gpu},
        {"memory", stats.memory},
        {"app", stats.app},
        {"wired", stats.wired},
        {"compressed", stats.compressed},
        {"pressure", MemoryPressures::rawValue(stats.pressure)},
        {"swap", stats.swap},
        {"cpuBar", numbers(stats.cpuBar)},
        {"gpuBar", numbers(stats.gpuBar)},
        {"memoryBar", numbers(stats.memoryBar)},
        {"cores", QJsonObject{{"groups", groups},
                              {"values", numbers(stats.cores.values)},
                              {"labels", QJsonArray::fromStringList(stats.cores.labels)}}},
        {"up", stats.up},
        {"down", stats.down},
        {"networkBar", numbers(stats.networkBar)},
        {"kind", stats.kind},
        {"ipv4", stats.ipv4},
        {"ipv6", stats.ipv6},
    };
}

QJsonObject storageJson(const StoragePresentation& storage) {
    QJsonArray volumes;
    for (const VolumePresentation& volume : storage.volumes)
        volumes.append(QJsonObject{{"id", volume.id},
                                   {"name", volume.name},
                                   {"capacity", volume.capacity},
                                   {"used", volume.used}});
    return {
        {"volumes", volumes},
        {"read", storage.read},
        {"write", storage.write},
        {"bar", numbers(storage.bar)},
        {"backup", storage.backup},
        {"destination", storage.destination},
        {"progress", storage.progress ? QJsonValue(*storage.progress) : QJsonValue()},
        {"bytes", storage.bytes},
    };
}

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
    std::optional<quint64> count;
    if (!ModeArguments::count(arguments, QStringLiteral("--print-stats"), count)) {
        std::fputs("usage: vantorel --print-stats [--count N]\n", stderr);
        return 2;
    }
    std::optional<QCoreApplication> application;
    ModeArguments::ensureApplication(application);

    QEventLoop loop;
    quint64 printed = 0;
    LiveStats* live = nullptr;
    AppMemoryModel* apps = nullptr;
    EventLoopClock clock;
    // Each batch of the publication is one tick, exactly what the panel's cells would show.
    FramePublication publication(clock, [&](const QList<FramePublication::Update>& updates) {
        for (const auto& update : updates)
            update();
        QJsonObject shown = statsJson(live->displayed());
        shown.insert("storage", storageJson(live->storage()->displayed()));
        shown.insert("apps", appsJson(apps->listing().rows));
        ModeArguments::printLine(QJsonDocument(shown).toJson(QJsonDocument::Compact));
        if (count && ++printed >= *count) {
            live->stop(false);
            loop.quit();
        }
    });
    AppMemoryModel appMemory(std::move(sources.appMemory), clock);
    apps = &appMemory;
    LiveStats stats(&publication, std::move(sources), clock);
    live = &stats;
    stats.storage()->configure(true, PanelModel::showsNetworkVolumes(defaults));
    // The ticks start once the first list of applications is in, so every line carries one.
    QObject::connect(
        &appMemory, &AppMemoryModel::loadedChanged, &stats, [&] { stats.start(); },
        Qt::SingleShotConnection);
    appMemory.configure(true);
    loop.exec();
    return 0;
}
