#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

#include <functional>
#include <memory>

// The panel's desktop on an X server, also through Xwayland.
namespace X11Backend {

// Before the application exists: Qt on xcb, offscreen when no display can be reached so the
// program still runs headless and a second launch can still be relayed to it, unless the user
// chose a platform. Whether it chose.
bool prepare();
// Once the application exists: whether Qt runs on X11.
bool reached();

struct Parts {
    std::unique_ptr<DisplaySource> displays;
    std::unique_ptr<HotZoneSensor> hotZones;
    std::unique_ptr<PanelWindowSurface> surface;
    std::unique_ptr<KeyGrabber> keys;
    std::unique_ptr<WindowSystem> windows;
    // Whether another client holds the keyboard, as a simple locker does.
    std::function<bool()> keyboardHeldElsewhere;
};
// The displays, the corners, the panel's window, the keys and the other windows, in the order
// they are made.
Parts make();
// The keys alone, for a window that shows the shortcut without a panel.
std::unique_ptr<KeyGrabber> keys();

} // namespace X11Backend
