#include "DesktopPlatform.h"

#include "EventLoopClock.h"
#include "LogindSleep.h"
#include "PositioningLocation.h"
#include "ScreenDisplays.h"
#include "SingleInstance.h"
#include "StatsReader.h"
#include "StorageReader.h"
#include "VolumeEvents.h"
#include "WeatherCacheFile.h"
#include "X11KeyGrabber.h"
#include "X11PointerMonitor.h"
#include "X11WindowSystem.h"

#include <malloc.h>

PanelPlatform DesktopPlatform::make() {
    return PanelPlatform{std::make_unique<ScreenDisplays>(),
                         std::make_unique<X11PointerMonitor>(),
                         std::make_unique<X11KeyGrabber>(),
                         std::make_unique<X11WindowSystem>(),
                         std::make_unique<LogindSleep>(),
                         std::make_unique<SummonReceiver>(),
                         [] { malloc_trim(0); },
                         std::make_unique<EventLoopClock>()};
}

ModuleSources DesktopPlatform::moduleSources() {
    return ModuleSources{
        [] { return std::make_unique<StatsReader>(); }, std::make_unique<StorageReader>(),
        std::make_unique<VolumeEvents>(),
        WeatherSources{&PositioningLocation::make,
                       std::make_unique<WeatherCacheFile>(WeatherCacheFile::standard())}};
}
