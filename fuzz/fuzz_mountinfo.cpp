#include "FuzzCheck.h"
#include "MountTable.h"

#include <QFile>
#include <QSet>

namespace {

// The kernel's own escaping of the four characters that would end a field or a line.
QByteArray escaped(const QString& field) {
    QByteArray text;
    for (const char c : QFile::encodeName(field)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            text += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            text += c;
    }
    return text;
}

QByteArray formatted(const QList<MountEntry>& mounts) {
    QByteArray text;
    for (const MountEntry& mount : mounts)
        text += "1 2 " + mount.device.toLatin1() + ' ' + escaped(mount.root) + ' ' +
                escaped(mount.path) + " rw - " + escaped(mount.type) + ' ' + escaped(mount.source) +
                " rw\n";
    return text;
}

} // namespace

// The table written back in the kernel's format reads again as the same mounts, and the volume
// list made from it shows each volume once, at one of its mount points.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<QList<MountEntry>> mounts = MountTable::parse(fuzzInput(data, size));
    if (!mounts)
        return 0;
    FUZZ_REQUIRE(MountTable::parse(formatted(*mounts)) == mounts);

    QSet<QString> paths;
    for (const MountEntry& mount : *mounts)
        paths.insert(mount.path);
    const auto identify = [](const MountEntry& mount) {
        return VolumeIdentity{mount.source.startsWith(u'/') ? std::optional(mount.source)
                                                            : std::nullopt,
                              std::nullopt};
    };
    for (const bool network : {false, true}) {
        QSet<QString> ids;
        for (const ListedVolume& volume :
             MountTable::volumes(*mounts, network, identify, "Linux")) {
            FUZZ_REQUIRE(paths.contains(volume.path));
            FUZZ_REQUIRE(!ids.contains(volume.candidate.id));
            ids.insert(volume.candidate.id);
        }
    }
    return 0;
}
