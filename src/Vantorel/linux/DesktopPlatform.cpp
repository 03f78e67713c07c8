/*
 * Chooses the concrete classes for this desktop and hands them over in two aggregates, one for the
 * panel and one for its modules. Nothing is kept here: the receiver owns the objects. Application
 * names are read from the desktop files on each call, without a cache.
 */
#include "DesktopPlatform.h"

#include "AppMemoryReader.h"
#include "DesktopEntry.h"
#include "EventLoopClock.h"
#include "LogindSleep.h"
#include "ScreenDisplays.h"
#include "SingleInstance.h"
#include "StatsReader.h"
#include "StorageReader.h"
#include "VolumeEvents.h"
#include "X11KeyGrabber.h"
#include "X11PointerMonitor.h"
#include "X11WindowSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <malloc.h>

PanelPlatform DesktopPlatform::make() {
    // The fields are filled by position, so the order must follow the declaration of
    // PanelPlatform. The lambda has the C library give free heap memory back to the system.
    return PanelPlatform{std::make_unique<ScreenDisplays>(),
                         std::make_unique<X11PointerMonitor>(),
                         std::make_unique<X11KeyGrabber>(),
                         std::make_unique<X11WindowSystem>(),
                         std::make_unique<LogindSleep>(),
                         std::make_unique<SummonReceiver>(),
                         [] { malloc_trim(0); },
                         std::make_unique<EventLoopClock>()};
}

QString DesktopPlatform::nowPlayingAdapter() {
    const QString name = QStringLiteral("vantorel-nowplaying-adapter");
    const QString folder = QCoreApplication::applicationDirPath();
    // Beside the program in the build tree, in libexec once installed.
    const QString beside = folder + QLatin1Char('/') + name;
    if (QFileInfo(beside).isExecutable())
        return beside;
    // For a program in /usr/bin this points into /usr/libexec/vantorel. The path is returned
    // without checking that the file exists.
    return QFileInfo(folder + QStringLiteral("/../libexec/vantorel/") + name).absoluteFilePath();
}

ModuleSources DesktopPlatform::moduleSources() {
    // The stats reader is passed as a factory and made when asked for; the storage reader and the
    // volume events are built right here.
    return ModuleSources{[] { return std::make_unique<StatsReader>(); },
                         std::make_unique<StorageReader>(), std::make_unique<VolumeEvents>(),
                         nowPlayingAdapter(), applicationName};
}

std::optional<QString> DesktopPlatform::applicationName(const QString& id) {
    // The id becomes part of a file name, and a slash would lead into another folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    QStringList folders{AppMemoryReaderSetup::defaultDataHome()};
    folders += AppMemoryReaderSetup::defaultDataDirs();
    for (const QString& folder : folders) {
        QFile file(folder + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The first entry of an id wins, even a hidden one, which hides the id.
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.read(1 << 20));
        // An entry that does not parse ends the search as well, instead of letting a later folder
        // supply the name.
        if (!entry || entry->hidden)
            return std::nullopt;
        return entry->name;
    }
    return std::nullopt;
}
