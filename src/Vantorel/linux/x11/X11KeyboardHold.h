#pragma once

#include "PlatformLayer.h"

// Whether another X client actively holds the keyboard, as a simple screen locker does.
namespace X11KeyboardHold {
// False when Qt does not run on X11.
bool heldElsewhere();
} // namespace X11KeyboardHold
