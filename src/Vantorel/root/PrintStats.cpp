#include "PrintStats.h"

#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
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

// The count of ticks to print, none for "until interrupted"; false when the arguments are wrong.
bool parse(const QStringList& arguments, std::optional<quint64>& count) {
    if (arguments.value(0) != QLatin1String("--print-stats"))
        return false;
    if (arguments.size() == 1)
        return true;
    if (arguments.size() != 3 || arguments[1] != QLatin1String("--count"))
        return false;
    bool ok = false;
    const quint64 value = arguments[2].toULongLong(&ok);
    if (!ok || value == 0)
        return false;
    count = value;
    return true;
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

int printStats(const QStringList& arguments) {
    return printStats(arguments, DesktopPlatform::moduleSources(), DefaultsFile::standard());
}

int printStats(const QStringList& arguments, ModuleSources sources, const UserDefaults& defaults) {
    std::optional<quint64> count;
    if (!parse(arguments, count)) {
        std::fputs("usage: vantorel --print-stats [--count N]\n", stderr);
        return 2;
    }
    int argc = 1;
    char name[] = "vantorel";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);

    QEventLoop loop;
    quint64 printed = 0;
    LiveStats* live = nullptr;
    EventLoopClock clock;
    // Each batch of the publication is one tick, exactly what the panel's cells would show.
    FramePublication publication(clock, [&](const QList<FramePublication::Update>& updates) {
        for (const auto& update : updates)
            update();
        QJsonObject shown = statsJson(live->displayed());
        shown.insert("storage", storageJson(live->storage()->displayed()));
        const QByteArray line = QJsonDocument(shown).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        if (count && ++printed >= *count) {
            live->stop(false);
            loop.quit();
        }
    });
    LiveStats stats(&publication, std::move(sources), clock);
    live = &stats;
    stats.storage()->configure(true, PanelModel::showsNetworkVolumes(defaults));
    stats.start();
    loop.exec();
    return 0;
}
