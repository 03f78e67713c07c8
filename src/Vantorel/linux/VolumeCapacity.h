#pragma once

#include "PlatformLayer.h"

#include <QByteArray>
#include <optional>

// Free and total bytes of one file system.
struct VolumeSpace {
    qint64 free = 0;
    qint64 total = 0;

    bool operator==(const VolumeSpace&) const = default;
};

namespace VolumeCapacity {
// Bytes an unprivileged user can still write on the file system holding `path`; none when it
// cannot be read.
std::optional<quint64> available(const QByteArray& path);
// What an unprivileged user can still write, and the size; none when it cannot be read or does
// not fit.
std::optional<VolumeSpace> space(const QByteArray& path);
} // namespace VolumeCapacity
