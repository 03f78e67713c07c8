#pragma once

#include <QByteArray>
#include <optional>

namespace VolumeCapacity {
// Bytes an unprivileged user can still write on the file system holding `path`; none when it
// cannot be read.
std::optional<quint64> available(const QByteArray& path);
} // namespace VolumeCapacity
