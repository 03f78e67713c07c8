#include "VolumeCapacity.h"

#include <sys/statvfs.h>

std::optional<quint64> VolumeCapacity::available(const QByteArray& path) {
    struct statvfs volume;
    if (::statvfs(path.constData(), &volume) != 0)
        return std::nullopt;
    return quint64(volume.f_bavail) * quint64(volume.f_frsize);
}
