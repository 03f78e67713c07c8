#pragma once

#include "PanelPlatform.h"

// The desktop the program runs on: X11 (also through Xwayland), logind for sleep, the event
// loop's timers.
namespace DesktopPlatform {
PanelPlatform make();
}
