/*
 * Turns the text of the kernel's mount table into the list of volumes to show. parse reads each
 * line into a MountEntry, and volumes filters the entries, picks one mount to stand for each known
 * device, asks the caller's identify for a UUID and label, and leaves the order and the removal of
 * repeated ids to VolumeCandidate::visible. The other functions hold the type, path and text rules
 * around those two. Only constant lookup tables outlive a call.
 */
#include "MountTable.h"

#include "TextFields.h"

#include <QFile>
#include <QHash>

namespace {

// The kernel writes space, tab, newline and backslash in paths as \ooo.
QString unescaped(QByteArrayView field) {
    // The bounds test comes first, so a backslash among the last three bytes is copied as it
    // stands instead of reading past the end.
    const auto octal = [&](qsizetype at) {
        return at < field.size() && field[at] >= '0' && field[at] <= '7';
    };
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
            bytes.append(
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            // With the loop's own step this passes all four bytes of the escape.
            i += 3;
        } else {
            bytes.append(field[i]);
        }
    }
    // An escape stands for one byte, so decoding waits until the whole name is gathered and
    // multibyte characters are complete.
    return QFile::decodeName(bytes);
}

// Compares whole path components: "/dev" and "/dev/shm" are under "/dev", "/devices" is not. The
// folder must come without a trailing slash.
bool under(QStringView path, QLatin1StringView folder) {
    return path == folder ||
           (path.startsWith(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

QString lastComponent(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// An os-release value: unquoted, or in single or double quotes (with backslash escapes in the
// latter).
QString shellValue(QByteArrayView value) {
    // The size test keeps a lone quote from counting as both the opening and the closing one,
    // which would ask for a slice of negative length.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return QString::fromUtf8(value.sliced(1, value.size() - 2));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        QByteArray text;
        const QByteArrayView inner = value.sliced(1, value.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // Drops the backslash and takes the next character literally; a backslash at the very
            // end has nothing to escape and is kept.
            if (inner[i] == '\\' && i + 1 < inner.size())
                ++i;
            text.append(inner[i]);
        }
        return QString::fromUtf8(text);
    }
    return QString::fromUtf8(value);
}

} // namespace

std::optional<QList<MountEntry>> MountTable::parse(QByteArrayView mountinfo) {
    QList<MountEntry> mounts;
    // Empty text is a table without mounts; the newline test below would otherwise turn it into a
    // failure.
    if (mountinfo.isEmpty())
        return mounts;
    if (!mountinfo.endsWith('\n'))
        return std::nullopt;
    // Mount id, parent id, major:minor, root, mount point, options, optional fields up to "-",
    // then type, source and the file system's own options.
    constexpr qsizetype firstOptional = 6;
    for (const QByteArrayView line : TextFields::split(mountinfo.chopped(1), '\n')) {
        const QList<QByteArrayView> fields = TextFields::split(line, ' ');
        // The number of optional fields varies and may be zero, so the separator has to be
        // searched for. In "29 1 8:2 / /home rw shared:1 - ext4 /dev/sda2 rw" it is field 7, which
        // puts the type at 8 and the source at 9.
        qsizetype dash = firstOptional;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // A missing separator leaves the index at or past the end and fails here too. Passing
        // means at least ten fields, so the fixed indexes below are in range. One bad line
        // discards the whole table.
        if (dash + 3 >= fields.size() || fields[4].isEmpty() || fields[dash + 1].isEmpty())
            return std::nullopt;
        // The values are matched to MountEntry's members by position: path, type, source, device,
        // root. Reordering that struct would silently mix them up.
        mounts.append({unescaped(fields[4]), unescaped(fields[dash + 1]),
                       unescaped(fields[dash + 2]), QString::fromLatin1(fields[2]),
                       unescaped(fields[3])});
    }
    return mounts;
}

// Types are compared whole and with case, so a FUSE subtype outside this table counts as local.
bool MountTable::isNetwork(QStringView type) {
    static const QStringList network = {
        QStringLiteral("nfs"),   QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"),  QStringLiteral("smbfs"),      QStringLiteral("9p"),
        QStringLiteral("ceph"),  QStringLiteral("glusterfs"),  QStringLiteral("afs"),
        QStringLiteral("davfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"),
    };
    return network.contains(type);
}

namespace {

// The program behind a FUSE mount: the type's subtype ("fuse.portal"), else, for a bare "fuse"
// type, the source the program named itself by.
QString fuseProgram(const MountEntry& mount) {
    // The prefixes include the dot, so a bare "fuse" falls through to the source below, and other
    // types end with an empty name that matches no program.
    for (const QLatin1StringView prefix :
         {QLatin1StringView("fuse."), QLatin1StringView("fuseblk.")})
        if (mount.type.startsWith(prefix))
            return mount.type.sliced(prefix.size());
    if (mount.type == u"fuse" || mount.type == u"fuseblk")
        return mount.source;
    return {};
}

// FUSE programs that show something other than storage a user filled: the document portal, the
// GVfs and KIO bridges to other locations, LXCFS's views of /proc and /sys, and snap images.
bool pseudoFuse(const MountEntry& mount) {
    static const QStringList programs = {
        QStringLiteral("portal"), QStringLiteral("gvfsd-fuse"), QStringLiteral("kio-fuse"),
        QStringLiteral("lxcfs"),  QStringLiteral("snapfuse"),   QStringLiteral("squashfuse"),
    };
    return programs.contains(fuseProgram(mount));
}

} // namespace

bool MountTable::skipped(const MountEntry& mount) {
    static const QStringList pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),      QStringLiteral("tmpfs"),      QStringLiteral("ramfs"),
        QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),    QStringLiteral("pstore"),
        QStringLiteral("bpf"),         QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),     QStringLiteral("configfs"),   QStringLiteral("fusectl"),
        QStringLiteral("mqueue"),      QStringLiteral("hugetlbfs"),  QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),   QStringLiteral("squashfs"),
        QStringLiteral("overlay"),     QStringLiteral("nsfs"),       QStringLiteral("erofs"),
        QStringLiteral("rpc_pipefs"),  QStringLiteral("nfsd"),       QStringLiteral("selinuxfs"),
        QStringLiteral("resctrl"),
    };
    static const QLatin1StringView system[] = {
        QLatin1StringView("/proc"), QLatin1StringView("/sys"),     QLatin1StringView("/dev"),
        QLatin1StringView("/run"),  QLatin1StringView("/snap"),    QLatin1StringView("/boot"),
        QLatin1StringView("/efi"),  QLatin1StringView("/var/lib"),
    };
    // These tests come before the exception for /run/media, so a squashfs image or a dot folder
    // mounted there is still skipped.
    if (pseudo.contains(mount.type) || pseudoFuse(mount) ||
        lastComponent(mount.path).startsWith(QLatin1Char('.')))
        return true;
    // Has to precede the loop, where "/run" would also catch removable media such as
    // /run/media/user/USB. The folder /run/media itself goes on to the loop and is skipped.
    if (under(mount.path, QLatin1StringView("/run/media")) && mount.path != "/run/media")
        return false;
    for (const QLatin1StringView folder : system) {
        if (under(mount.path, folder))
            return true;
    }
    return false;
}

bool MountTable::isDiskImage(QStringView source) {
    static const QLatin1StringView loop("/dev/loop");
    // The size test refuses a bare "/dev/loop", which the digit loop would accept for want of
    // characters. "/dev/loop7" passes, "/dev/loop7p1" does not.
    if (!source.startsWith(loop) || source.size() == loop.size())
        return false;
    for (const QChar digit : source.sliced(loop.size())) {
        if (!digit.isDigit())
            return false;
    }
    return true;
}

QString MountTable::linkText(QStringView name) {
    const QByteArray encoded = name.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        bool ok = false;
        // Both hex digits must be present. In "My\x20Disk" the escape at index 2 gives 32, a
        // space; if the two characters are not hexadecimal, ok stays false and the backslash is
        // copied literally.
        const int value = encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x'
                              ? encoded.mid(i + 2, 2).toInt(&ok, 16)
                              : 0;
        if (ok) {
            bytes.append(char(value));
            i += 3;
        } else {
            bytes.append(encoded[i]);
        }
    }
    return QString::fromUtf8(bytes);
}

QString MountTable::systemName(QByteArrayView osRelease) {
    QString name;
    for (const QByteArrayView line : TextFields::split(osRelease, '\n')) {
        // Matching from the start of the line leaves out keys such as PRETTY_NAME. The loop runs
        // on, so the last NAME line wins.
        if (line.startsWith("NAME="))
            name = shellValue(line.sliced(5).trimmed());
    }
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QList<ListedVolume>
MountTable::volumes(const QList<MountEntry>& mounts, bool network,
                    const std::function<VolumeIdentity(const MountEntry&)>& identify,
                    const QString& systemName) {
    const auto startup = [](const MountEntry& mount) { return mount.path == QLatin1String("/"); };
    // Holds pointers into mounts, which must stay unchanged until this function returns.
    QList<const MountEntry*> included;
    for (const MountEntry& mount : mounts) {
        const bool local = !isNetwork(mount.type);
        // The root is accepted before skipped is asked, so a root on an overlay file system stays
        // in the list.
        if (startup(mount) ||
            !(skipped(mount) || (local && isDiskImage(mount.source)) || (!local && !network)))
            included.append(&mount);
    }
    // The mount that stands for each file system: the root, else the first that shows all of it,
    // else the first.
    QHash<QString, const MountEntry*> standing;
    const auto rank = [&](const MountEntry* mount) {
        return startup(*mount) ? 0 : mount->root == QLatin1String("/") ? 1 : 2;
    };
    for (const MountEntry* mount : included) {
        // Without a device number a mount cannot be matched with others, so it stands for itself.
        if (mount->device.isEmpty())
            continue;
        // The first lookup of a device inserts a null pointer, and the reference lets the
        // assignment below write into the hash.
        const MountEntry*& chosen = standing[mount->device];
        // The strict comparison keeps the earlier of two equal mounts. If a device appears first
        // with its folder /data at /srv/a (rank 2) and then whole at /home (rank 1), /home takes
        // over.
        if (!chosen || rank(mount) < rank(chosen))
            chosen = mount;
    }

    QList<VolumeCandidate> candidates;
    QHash<QString, QString> paths;
    for (const MountEntry* mount : included) {
        if (!mount->device.isEmpty() && standing.value(mount->device) != mount)
            continue;
        const bool local = !isNetwork(mount->type);
        // identify is called for local mounts only; a network mount gets an empty identity and so
        // falls back to its path and last component.
        const VolumeIdentity identity = local ? identify(*mount) : VolumeIdentity();
        VolumeCandidate candidate;
        candidate.id = identity.uuid.value_or(mount->path);
        candidate.name =
            identity.label.value_or(startup(*mount) ? systemName : lastComponent(mount->path));
        candidate.startup = startup(*mount);
        candidate.local = local;
        candidates.append(candidate);
        paths.insert(candidate.id, mount->path);
    }
    QList<ListedVolume> listed;
    for (const VolumeCandidate& candidate : VolumeCandidate::visible(candidates, network))
        listed.append({candidate, paths.value(candidate.id)});
    return listed;
}
