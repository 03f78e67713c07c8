#pragma once

#include "PlatformLayer.h"

#include "LiveStats.h"
#include "PanelPlatform.h"

// The desktop the program runs on: X11 (also through Xwayland), logind for sleep, the session
// bus for summons, the event loop's timers, and this machine's kernel for the modules' readings.
namespace DesktopPlatform {
// Before any thread starts: the heap's arenas are limited to two (unless MALLOC_ARENA_MAX says
// otherwise).
void limitHeapArenas();
PanelPlatform make();
ModuleSources moduleSources();
// The now-playing adapter installed with this program.
QString nowPlayingAdapter();
// The Name of the desktop entry "<id>.desktop" in the applications folders, the user's first;
// none when no such entry exists or it is hidden.
std::optional<QString> applicationName(const QString& id);
} // namespace DesktopPlatform
