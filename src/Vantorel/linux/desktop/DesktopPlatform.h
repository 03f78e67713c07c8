#pragma once

#include "PlatformLayer.h"

#include "LiveStats.h"
#include "PanelPlatform.h"

// The desktop the program runs on: the display server's backend, logind for sleep, the session
// bus for summons and the screen saver, the event loop's timers, and this machine's kernel for
// the modules' readings.
namespace DesktopPlatform {
// Before any thread starts: the heap's arenas are limited to two (unless MALLOC_ARENA_MAX says
// otherwise).
void limitHeapArenas();
// Before the application exists: picks the display server's backend and sets Qt's platform for
// it, unless the user chose one with QT_QPA_PLATFORM.
void chooseDisplayServer();
// Once the application exists: logs when the display server picked could not be reached, so the
// program runs without one.
void reportDisplayServer();
// After chooseDisplayServer(), with the application.
PanelPlatform make();
// The keys of the backend chosen, alone.
std::unique_ptr<KeyGrabber> keys();
ModuleSources moduleSources();
// The now-playing adapter installed with this program.
QString nowPlayingAdapter();
// The Name of the desktop entry "<id>.desktop" in the applications folders, the user's first;
// none when no such entry exists or it is hidden.
std::optional<QString> applicationName(const QString& id);
} // namespace DesktopPlatform
