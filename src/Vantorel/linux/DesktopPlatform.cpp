#include "DesktopPlatform.h"

#include "LogindSleep.h"
#include "ScreenDisplays.h"
#include "X11KeyGrabber.h"
#include "X11PointerMonitor.h"
#include "X11WindowSystem.h"

PanelPlatform DesktopPlatform::make() {
    return PanelPlatform{std::make_unique<ScreenDisplays>(), std::make_unique<X11PointerMonitor>(),
                         std::make_unique<X11KeyGrabber>(),  std::make_unique<X11WindowSystem>(),
                         std::make_unique<LogindSleep>(),    std::make_unique<EventLoopClock>()};
}
