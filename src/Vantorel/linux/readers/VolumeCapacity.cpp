/*
 * Turns the block counts of statvfs into bytes and prints the free bytes of "/" for the probe. The
 * other functions go through space, so whatever it rejects yields no number from them either.
 */
#include "VolumeCapacity.h"

#include <cstdio>
#include <limits>
#include <sys/statvfs.h>

std::optional<std::uint64_t> VolumeCapacity::available(const char* path) {
    const std::optional<VolumeSpace> found = space(path);
    return found ? std::optional<std::uint64_t>(std::uint64_t(found->free)) : std::nullopt;
}

std::optional<VolumeSpace> VolumeCapacity::space(const char* path) {
    struct statvfs volume;
    if (::statvfs(path, &volume) != 0)
        return std::nullopt;
    std::uint64_t free = 0;
    std::uint64_t total = 0;
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    // Counts are in units of f_frsize: 1000 blocks of 4096 make 4096000 bytes. A product that
    // wrapped would pass for a small, plausible size.
    if (__builtin_mul_overflow(std::uint64_t(volume.f_bavail), std::uint64_t(volume.f_frsize),
                               &free) ||
        __builtin_mul_overflow(std::uint64_t(volume.f_blocks), std::uint64_t(volume.f_frsize),
                               &total) ||
        free > largest || total > largest)
        return std::nullopt;
    return VolumeSpace{std::int64_t(free), std::int64_t(total)};
}

int VolumeCapacity::printStartupCapacity() {
    if (const auto bytes = available("/"))
        std::printf("%llu\n", static_cast<unsigned long long>(*bytes));
    std::fflush(stdout);
    return 0;
}
