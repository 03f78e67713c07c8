#pragma once

#include "PlatformLayer.h"

#include <cstdint>
#include <optional>

// Free and total bytes of one file system. Plain C++: the program's entry answers the
// start-up capacity probe with it before any library of the application is loaded.
struct VolumeSpace {
    std::int64_t free = 0;
    std::int64_t total = 0;

    bool operator==(const VolumeSpace&) const = default;
};

namespace VolumeCapacity {
// The argument that asks the program for the start-up capacity. The entry compares it before Qt
// is loaded, so it is plain text.
inline constexpr char startupArgument[] = "--startup-capacity";

// Bytes an unprivileged user can still write on the file system holding `path`; none when it
// cannot be read.
std::optional<std::uint64_t> available(const char* path);
// What an unprivileged user can still write, and the size; none when it cannot be read or does
// not fit.
std::optional<VolumeSpace> space(const char* path);
// The answer to "--startup-capacity": the bytes available at "/" as one decimal line on standard
// output, nothing when they cannot be read. Always status 0, so the asking reader sees no failure.
int printStartupCapacity();
} // namespace VolumeCapacity
