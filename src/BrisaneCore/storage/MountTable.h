#pragma once

#include "StorageData.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// One line of /proc/self/mountinfo, with the kernel's octal escapes undone.
struct MountEntry {
    QString path;
    QString type;
    QString source;
    QString device;                     // "major:minor" of the file system; empty when unknown
    QString root = QStringLiteral("/"); // the folder of the file system mounted here

    bool operator==(const MountEntry&) const = default;
};

// What the device links under /dev/disk say about a mounted device.
struct VolumeIdentity {
    std::optional<QString> uuid;
    std::optional<QString> label;

    bool operator==(const VolumeIdentity&) const = default;
};

// A volume of the list with the mount point its free space is read from.
struct ListedVolume {
    VolumeCandidate candidate;
    QString path;

    bool operator==(const ListedVolume&) const = default;
};

// The volume list's decisions over the kernel's mount table.
namespace MountTable {

// The mounts in table order; none when a line is malformed or cut short.
std::optional<QList<MountEntry>> parse(QByteArrayView mountinfo);

// Network file systems; every other type is local.
bool isNetwork(QStringView type);

// Whether a mount other than the root stays out of the list: system locations, pseudo, image and
// layered file systems (FUSE ones among them, such as the document portal), and mount points
// whose name begins with ".".
bool skipped(const MountEntry& mount);

// A loop device, which holds a mounted disk image.
bool isDiskImage(QStringView source);

// The text a udev link name under /dev/disk stands for ("My\x20Disk" -> "My Disk").
QString linkText(QStringView name);

// NAME of an os-release text, else "Linux": the startup volume's name when it has no label.
QString systemName(QByteArrayView osRelease);

// The volumes shown, in display order: the root as the startup volume, then every local mount
// that is not skipped and not a disk image, and with `network` the network mounts too. A file
// system mounted more than once (bind mounts of its folders or files, a second mount) is one
// volume, reached at the root mount, else at its first mount of the whole file system, else at
// its first mount. Ids are file-system UUIDs, else mount paths; names are labels, else
// `systemName` for the root and the mount point's last component for the rest.
QList<ListedVolume> volumes(const QList<MountEntry>& mounts, bool network,
                            const std::function<VolumeIdentity(const MountEntry&)>& identify,
                            const QString& systemName);

} // namespace MountTable
