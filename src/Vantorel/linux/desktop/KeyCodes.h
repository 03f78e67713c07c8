#pragma once

#include "PlatformLayer.h"

#include <optional>

// The platform-neutral key numbers of a stored shortcut (the US-ANSI key positions, 0-127) and the
// Linux evdev codes of the same physical keys. Pure data: the X11 keycode of a key is its evdev
// code + x11Offset.
namespace KeyCodes {

inline constexpr int x11Offset = 8;

std::optional<int> evdevCode(int keyNumber);
std::optional<int> keyNumber(int evdevCode);

} // namespace KeyCodes
