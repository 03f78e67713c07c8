/*
 * Asks statvfs() for block counts and turns them into bytes. available() goes through space(), so
 * it also gives nothing when only the total does not fit.
 */
#include "VolumeCapacity.h"

#include <QtNumeric>
#include <limits>
#include <sys/statvfs.h>

std::optional<quint64> VolumeCapacity::available(const QByteArray& path) {
    const std::optional<VolumeSpace> found = space(path);
    return found ? std::optional<quint64>(quint64(found->free)) : std::nullopt;
}

std::optional<VolumeSpace> VolumeCapacity::space(const QByteArray& path) {
    struct statvfs volume;
    if (::statvfs(path.constData(), &volume) != 0)
        return std::nullopt;
    quint64 free = 0;
    quint64 total = 0;
    // Both counts are in units of f_frsize. For units of 4096 bytes, 2^52 blocks overflow quint64,
    // while 2^51 make 2^63 bytes, which passes the multiplication but exceeds qint64.
    if (qMulOverflow(quint64(volume.f_bavail), quint64(volume.f_frsize), &free) ||
        qMulOverflow(quint64(volume.f_blocks), quint64(volume.f_frsize), &total) ||
        free > quint64(std::numeric_limits<qint64>::max()) ||
        total > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return VolumeSpace{qint64(free), qint64(total)};
}
