#include "DesktopPlatform.h"

#include "AppMemoryReader.h"
#include "BackupSources.h"
#include "DefaultsFile.h"
#include "DesktopEntry.h"
#include "EventLoopClock.h"
#include "Logging.h"
#include "LogindSleep.h"
#include "PositioningLocation.h"
#include "ResidentPages.h"
#include "SessionLock.h"
#include "SingleInstance.h"
#include "StatsReader.h"
#include "StorageReader.h"
#include "VolumeEvents.h"
#include "WeatherCacheFile.h"
#include "X11Backend.h"
#include "XdgFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <malloc.h>

// Worker threads come and go with the open panel, and glibc gives threads new arenas, up to eight
// a core, that keep their scattered free pages once the thread has ended: 1,000 summon/hide
// cycles grew resident memory by 1.98 MB with the default and by 0.45 MB with two arenas.
void DesktopPlatform::limitHeapArenas() {
    if (qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 2);
}

namespace {
// Whether the program chose Qt's platform itself, rather than the user.
bool choseQtPlatform = false;
} // namespace

// The one place a display server's backend is chosen. X11, also through Xwayland, is the only
// one so far.
void DesktopPlatform::chooseDisplayServer() {
    choseQtPlatform = X11Backend::prepare();
}

void DesktopPlatform::reportDisplayServer() {
    if (choseQtPlatform && !X11Backend::reached())
        qCWarning(logInstance, "No X11 display could be reached; running without one (%s).",
                  qUtf8Printable(QGuiApplication::platformName()));
}

PanelPlatform DesktopPlatform::make() {
    X11Backend::Parts backend = X11Backend::make();
    return PanelPlatform{std::move(backend.displays),
                         std::move(backend.hotZones),
                         std::move(backend.surface),
                         std::move(backend.keys),
                         std::move(backend.windows),
                         std::make_unique<LogindSleep>(),
                         std::make_unique<SummonReceiver>(),
                         [] { malloc_trim(0); },
                         [] {
                             QElapsedTimer took;
                             took.start();
                             const std::uint64_t released = ResidentPages::releaseFilePages();
                             qCDebug(logDesktop, "first-use pages given back: %.1f MB in %.1f ms",
                                     double(released) / (1 << 20), took.nsecsElapsed() / 1e6);
                         },
                         std::make_unique<EventLoopClock>(),
                         std::make_unique<SessionLock>(std::move(backend.keyboardHeldElsewhere))};
}

std::unique_ptr<KeyGrabber> DesktopPlatform::keys() {
    return X11Backend::keys();
}

QString DesktopPlatform::nowPlayingAdapter() {
    const QString name = QStringLiteral("vantorel-nowplaying-adapter");
    const QString folder = QCoreApplication::applicationDirPath();
    // Beside the program in the build tree, with the application's library once installed.
    const QString beside = folder + QLatin1Char('/') + name;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QFileInfo(folder + QStringLiteral("/../" VANTOREL_PROGRAM_FOLDER "/") + name)
        .absoluteFilePath();
}

ModuleSources DesktopPlatform::moduleSources() {
    // The systemd service that makes the user's backups, when it is not the default one.
    BackupSetup backups;
    const QJsonValue unit = DefaultsFile::standard().value(QStringLiteral("backupUnit"));
    if (unit.isString() && !unit.toString().isEmpty())
        backups.unit = unit.toString();
    StorageReaderSetup storage;
    storage.backups = std::make_shared<LinuxBackups>(std::move(backups));
    return ModuleSources{
        [] { return std::make_unique<StatsReader>(); },
        std::make_unique<StorageReader>(std::move(storage)),
        std::make_unique<VolumeEvents>(),
        std::make_unique<AppMemoryReader>(),
        nowPlayingAdapter(),
        applicationName,
        WeatherSources{&PositioningLocation::make,
                       std::make_unique<WeatherCacheFile>(WeatherCacheFile::standard())}};
}

std::optional<QString> DesktopPlatform::applicationName(const QString& id) {
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& folder : XdgFolders::dataFolders()) {
        QFile file(folder + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The first entry of an id wins, even a hidden one, which hides the id.
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.read(1 << 20));
        if (!entry || entry->hidden)
            return std::nullopt;
        return entry->name;
    }
    return std::nullopt;
}
