#pragma once

#include "PlatformLayer.h"

#include <cstdint>

// The hidden program's resident file pages: the code and read-only data of Qt and the other
// libraries, and the fonts. While the panel is hidden almost none of them is used, yet they stay
// mapped and count as the program's memory. Unmapping them leaves them in the page cache, from
// which the next summon maps what it needs again without reading the disk.
namespace ResidentPages {

// Unmaps this process's file pages that can be mapped again unchanged; returns the bytes that
// were resident in them, 0 when `/proc/self/smaps` cannot be read.
std::uint64_t releaseFilePages();

} // namespace ResidentPages
