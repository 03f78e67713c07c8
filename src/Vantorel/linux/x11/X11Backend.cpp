#include "X11Backend.h"

#include "ScreenDisplays.h"
#include "X11HotZones.h"
#include "X11KeyGrabber.h"
#include "X11KeyboardHold.h"
#include "X11Monitors.h"
#include "X11PanelWindow.h"
#include "X11PointerMonitor.h"
#include "X11Support.h"
#include "X11WindowSystem.h"

#include <QGuiApplication>

bool X11Backend::prepare() {
    const bool chosen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (chosen)
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    // An open panel repaints the same small meter rectangles about seven times a second. With
    // shared-memory images Qt waits for a server round trip before painting over a region it
    // flushed last frame: an extra wake-up per frame.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return chosen;
}

bool X11Backend::reached() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

X11Backend::Parts X11Backend::make() {
    // Qt's screens, with the monitors' frames the server knows better.
    auto displays = std::make_unique<ScreenDisplays>(
        X11Support::connection() ? std::make_unique<X11Monitors>() : nullptr);
    // One pointer monitor, one connection, for the corners and the panel's window.
    const auto pointer = std::make_shared<X11PointerMonitor>();
    auto hotZones = std::make_unique<X11HotZones>(pointer, *displays);
    auto surface = std::make_unique<X11PanelWindow>(pointer, *displays);
    return Parts{std::move(displays),
                 std::move(hotZones),
                 std::move(surface),
                 keys(),
                 std::make_unique<X11WindowSystem>(),
                 &X11KeyboardHold::heldElsewhere};
}

std::unique_ptr<KeyGrabber> X11Backend::keys() {
    return std::make_unique<X11KeyGrabber>();
}
