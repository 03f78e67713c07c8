/*
 * Feeds mount-table text in the layout of Linux's mountinfo, and hand-made mount entries, to
 * MountTable's functions and compares what comes back. The single steps (parsing, skipping,
 * recognising network types and loop devices, decoding names) are checked alone with plain values.
 * The volumes test then sends whole tables through the assembled list, where a lambda supplies the
 * ids and labels. Each test takes its rows from the _data slot of the same name.
 */
#include "MountTable.h"

#include <QtTest>

using Mounts = QList<MountEntry>;

namespace {

// Writes one row per volume as id|name|path|flags, so a single string comparison covers the order
// as well as the fields. No separator stands between the two flags. The texts go to one arg()
// call, which replaces its markers in one pass, so a %1 inside a name would stay as it is.
QString describe(const QList<ListedVolume>& volumes) {
    QStringList rows;
    for (const ListedVolume& volume : volumes)
        rows.append(QStringLiteral("%1|%2|%3|%4%5")
                        .arg(volume.candidate.id, volume.candidate.name, volume.path,
                             volume.candidate.startup ? "startup" : "",
                             volume.candidate.local ? "" : "network"));
    return rows.join(u'\n');
}

} // namespace

// Qt Test runs the private slots by itself, so a helper added as one would be run as a test.
class MountTableTest : public QObject {
    Q_OBJECT

private slots:
    // An optional without a value means the text is refused; one holding an empty list means a
    // readable table without mounts. The expected entries give mount point, type, source, device
    // numbers and the root inside the file system, which is not the order of the text.
    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<Mounts>>("expected");
        QTest::newRow("empty") << QByteArray() << std::optional<Mounts>(Mounts{});
        // A varying number of tagged fields may stand before the lone "-", here two, so type and
        // source have to be found by looking for that separator, not by counting from the start.
        QTest::newRow("optional fields")
            << QByteArray("28 1 254:1 / / rw,relatime shared:1 master:2 - ext4 /dev/vda1 rw\n")
            << std::optional<Mounts>(Mounts{{"/", "ext4", "/dev/vda1", "254:1", "/"}});
        QTest::newRow("no optional fields")
            << QByteArray("40 28 0:45 / /srv/nas rw - nfs4 fileserver:/export rw,vers=4.2\n")
            << std::optional<Mounts>(
                   Mounts{{"/srv/nas", "nfs4", "fileserver:/export", "0:45", "/"}});
        // The parser sees \040, \011 and \134, octal for 32 (space), 9 (tab) and 92 (backslash).
        // Exactly three digits belong to an escape, so the A and B that follow are kept. The
        // source is decoded as well as the path.
        QTest::newRow("escaped space, tab and backslash")
            << QByteArray("36 28 254:17 / /mnt/My\\040Disk\\011A\\134B rw - ext4 /dev/x\\040y rw\n")
            << std::optional<Mounts>(
                   Mounts{{"/mnt/My Disk\tA\\B", "ext4", "/dev/x y", "254:17", "/"}});
        QTest::newRow("bind mount of a folder")
            << QByteArray("37 28 254:1 /home/ann/My\\040Web /srv/www rw - ext4 /dev/vda1 rw\n")
            << std::optional<Mounts>(
                   Mounts{{"/srv/www", "ext4", "/dev/vda1", "254:1", "/home/ann/My Web"}});
        // 9 is no octal digit, so \09 is copied unchanged instead of being decoded in part or
        // making the line invalid.
        QTest::newRow("backslash not followed by three octal digits stays")
            << QByteArray("36 28 254:17 / /mnt/a\\09 rw - ext4 /dev/x rw\n")
            << std::optional<Mounts>(Mounts{{"/mnt/a\\09", "ext4", "/dev/x", "254:17", "/"}});
        QTest::newRow("two lines")
            << QByteArray("1 0 0:1 / / rw - ext4 /dev/a rw\n"
                          "2 1 0:2 / /b rw - xfs /dev/b rw\n")
            << std::optional<Mounts>(Mounts{{"/", "ext4", "/dev/a", "0:1", "/"},
                                            {"/b", "xfs", "/dev/b", "0:2", "/"}});
        // The fields are complete and just the final newline is lacking. Without it the last field
        // might be shortened, so the parser gives no table.
        QTest::newRow("cut short")
            << QByteArray("1 0 0:1 / / rw - ext4 /dev/a rw") << std::optional<Mounts>();
        QTest::newRow("no separator")
            << QByteArray("1 0 0:1 / / rw shared:1 ext4 /dev/a rw\n") << std::optional<Mounts>();
        QTest::newRow("missing source")
            << QByteArray("1 0 0:1 / / rw - ext4\n") << std::optional<Mounts>();
        // The first line is good, yet the result has no value: the caller gets the whole table or
        // none, not a list that silently lacks mounts.
        QTest::newRow("one bad line spoils the table")
            << QByteArray("1 0 0:1 / / rw - ext4 /dev/a rw\ngarbage\n") << std::optional<Mounts>();
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<Mounts>, expected);
        QCOMPARE(MountTable::parse(text), expected);
    }

    void skipped_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("expected");
        QTest::newRow("data disk") << "/mnt/data"
                                   << "ext4" << false;
        QTest::newRow("home") << "/home"
                              << "btrfs" << false;
        // /run is skipped except for what lies below /run/media, so this exception has to win over
        // the /run rule. It does not cover /run/media itself.
        QTest::newRow("removable media") << "/run/media/ann/STICK"
                                         << "vfat" << false;
        QTest::newRow("run") << "/run/user/1000/doc"
                             << "fuse.portal" << true;
        QTest::newRow("run media itself") << "/run/media"
                                          << "ext4" << true;
        QTest::newRow("systemd's EFI mount point") << "/efi"
                                                   << "vfat" << true;
        QTest::newRow("boot") << "/boot"
                              << "ext4" << true;
        QTest::newRow("efi") << "/boot/efi"
                             << "vfat" << true;
        // A folder rule matches whole path components: /boot covers /boot/efi, but a bare prefix
        // test would also catch this path.
        QTest::newRow("bootstrap is not boot") << "/bootstrap"
                                               << "ext4" << false;
        QTest::newRow("snap") << "/snap/core/17"
                              << "ext4" << true;
        QTest::newRow("var lib") << "/var/lib/docker"
                                 << "ext4" << true;
        QTest::newRow("var log") << "/var/log"
                                 << "ext4" << false;
        QTest::newRow("proc") << "/proc"
                              << "proc" << true;
        QTest::newRow("dev shm") << "/dev/shm"
                                 << "tmpfs" << true;
        QTest::newRow("tmpfs anywhere") << "/mnt/scratch"
                                        << "tmpfs" << true;
        QTest::newRow("overlay") << "/mnt/merged"
                                 << "overlay" << true;
        QTest::newRow("squashfs") << "/mnt/image"
                                  << "squashfs" << true;
        QTest::newRow("autofs") << "/net"
                                << "autofs" << true;
        QTest::newRow("image of composefs") << "/mnt/image"
                                            << "erofs" << true;
        QTest::newRow("NFS client pipes") << "/srv/rpc_pipefs"
                                          << "rpc_pipefs" << true;
        QTest::newRow("NFS server's control files") << "/srv/nfsd"
                                                    << "nfsd" << true;
        QTest::newRow("SELinux") << "/selinux"
                                 << "selinuxfs" << true;
        // btrfs is kept at /home above, so here the dot at the start of the last path component
        // decides. Dots in parent folders do not count, as the next row shows.
        QTest::newRow("dot-named mount point") << "/mnt/.snapshots"
                                               << "btrfs" << true;
        QTest::newRow("dot in a parent only") << "/home/ann/.local/vault"
                                              << "ext4" << false;
    }
    void skipped() {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(bool, expected);
        QCOMPARE(MountTable::skipped({path, type, "/dev/x", "254:1", "/"}), expected);
    }

    // FUSE carries both desktop plumbing, which is skipped, and file systems with the user's
    // files, which are kept. The paths lie outside /run, so that rule cannot hide a missing check
    // of the type.
    void fuseMounts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("expected");
        QTest::newRow("document portal without a runtime folder") << "/home/ann/.cache/doc"
                                                                  << "fuse.portal"
                                                                  << "portal" << true;
        QTest::newRow("document portal in a runtime folder outside /run") << "/tmp/runtime-ann/doc"
                                                                          << "fuse.portal"
                                                                          << "portal" << true;
        QTest::newRow("portal named only by its source") << "/tmp/runtime-ann/doc"
                                                         << "fuse"
                                                         << "portal" << true;
        QTest::newRow("GVfs bridge") << "/tmp/runtime-ann/gvfs"
                                     << "fuse.gvfsd-fuse"
                                     << "gvfsd-fuse" << true;
        QTest::newRow("KIO bridge") << "/tmp/runtime-ann/kio-fuse-AbCdEf"
                                    << "fuse.kio-fuse"
                                    << "kio-fuse" << true;
        QTest::newRow("LXCFS") << "/srv/lxcfs"
                               << "fuse.lxcfs"
                               << "lxcfs" << true;
        QTest::newRow("snap image through FUSE") << "/srv/snap-core"
                                                 << "fuse.snapfuse"
                                                 << "snapfuse" << true;
        // The source has a dot-name, but the dot rule looks at the mount point, which is
        // "Private".
        QTest::newRow("encrypted folder") << "/home/ann/Private"
                                          << "fuse.gocryptfs"
                                          << "/home/ann/.private" << false;
        // fuseblk is the type of FUSE file systems on a block device, so skipping whatever begins
        // with "fuse" would drop real disks.
        QTest::newRow("NTFS disk") << "/mnt/windows"
                                   << "fuseblk"
                                   << "/dev/sdb1" << false;
        // The type already names the program after "fuse.", so a source that happens to be called
        // "portal" has no say.
        QTest::newRow("source alone counts only for a bare fuse type") << "/mnt/portal"
                                                                       << "fuse.sshfs"
                                                                       << "portal" << false;
    }
    void fuseMounts() {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(bool, expected);
        QCOMPARE(MountTable::skipped({path, type, source, "0:52", "/"}), expected);
    }

    void network_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("expected");
        for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "ceph", "glusterfs",
                                 "afs", "davfs", "fuse.sshfs", "fuse.rclone"})
            QTest::newRow(type) << type << true;
        // nfsd begins with nfs but is the server's local control file system, so a prefix test in
        // place of whole names would break this row.
        for (const char* type : {"ext4", "btrfs", "fuse", "fuse.portal", "nfsd", "vfat"})
            QTest::newRow(type) << type << false;
    }
    void network() {
        QFETCH(QString, type);
        QFETCH(bool, expected);
        QCOMPARE(MountTable::isNetwork(type), expected);
    }

    // A loop device is /dev/loop plus a number. The control node has other text after the prefix,
    // the bare name has none, and the last path has the prefix in the middle.
    void diskImage_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("expected");
        QTest::newRow("loop0") << "/dev/loop0" << true;
        QTest::newRow("loop12") << "/dev/loop12" << true;
        QTest::newRow("loop control") << "/dev/loop-control" << false;
        QTest::newRow("bare loop") << "/dev/loop" << false;
        QTest::newRow("disk") << "/dev/sda1" << false;
        QTest::newRow("elsewhere") << "/mnt/dev/loop0" << false;
    }
    void diskImage() {
        QFETCH(QString, source);
        QFETCH(bool, expected);
        QCOMPARE(MountTable::isDiskImage(source), expected);
    }

    // Names of links under /dev/disk are escaped as \x and two hexadecimal digits, unlike the
    // three octal digits in the mount table.
    void linkText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "DATA"
                               << "DATA";
        QTest::newRow("space") << "My\\x20Disk"
                               << "My Disk";
        QTest::newRow("slash") << "a\\x2fb"
                               << "a/b";
        // c3 a9 is one character in UTF-8, so the escapes have to become bytes first and text
        // afterwards; turning each into a character would give two.
        QTest::newRow("utf-8 bytes") << "Caf\\xc3\\xa9"
                                     << "Café";
        QTest::newRow("not an escape") << "a\\xZZ"
                                       << "a\\xZZ";
        QTest::newRow("cut short") << "a\\x2"
                                   << "a\\x2";
    }
    void linkText() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(MountTable::linkText(name), expected);
    }

    void systemName_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // PRETTY_NAME comes first and ends in NAME, so the key has to be matched as a whole from
        // the start of the line.
        QTest::newRow("quoted") << QByteArray(
                                       "PRETTY_NAME=\"Debian 12\"\nNAME=\"Debian GNU/Linux\"\n")
                                << "Debian GNU/Linux";
        QTest::newRow("unquoted") << QByteArray("NAME=Fedora\nVERSION=40\n") << "Fedora";
        QTest::newRow("single quotes") << QByteArray("NAME='Arch Linux'\n") << "Arch Linux";
        QTest::newRow("escape") << QByteArray("NAME=\"A \\\"B\\\"\"\n") << "A \"B\"";
        QTest::newRow("pretty name only") << QByteArray("PRETTY_NAME=\"X\"\n") << "Linux";
        QTest::newRow("empty name") << QByteArray("NAME=\"\"\n") << "Linux";
        QTest::newRow("nothing") << QByteArray() << "Linux";
    }
    void systemName() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(MountTable::systemName(text), expected);
    }

    // A volume without an identity gets its mount path as id and the last path component as name,
    // as /mnt/plain does.
    void volumes_data() {
        QTest::addColumn<Mounts>("mounts");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("expected");
        // The root stands third, so the results show that it is moved to the front while the
        // others keep their order. The proc mount, the dot-named one and the loop device image are
        // missing from both results below; the share depends on the network switch.
        const Mounts table{
            {"/proc", "proc", "proc", "0:21", "/"},
            {"/srv/nas", "nfs4", "server:/nas", "0:45", "/"},
            {"/", "ext4", "/dev/vda1", "254:1", "/"},
            {"/mnt/data", "ext4", "/dev/vdb1", "254:17", "/"},
            {"/mnt/.hidden", "ext4", "/dev/vdc1", "254:33", "/"},
            {"/media/image", "iso9660", "/dev/loop0", "7:0", "/"},
            {"/mnt/plain", "xfs", "/dev/vde1", "254:65", "/"},
        };
        QTest::newRow("local only") << table << false
                                    << "root-uuid|Fixture|/|startup\n"
                                       "data-uuid|Data|/mnt/data|\n"
                                       "/mnt/plain|plain|/mnt/plain|";
        QTest::newRow("with network") << table << true
                                      << "root-uuid|Fixture|/|startup\n"
                                         "/srv/nas|nas|/srv/nas|network\n"
                                         "data-uuid|Data|/mnt/data|\n"
                                         "/mnt/plain|plain|/mnt/plain|";
        // The network switch is off and the root is remote, yet it is listed; both flags are set,
        // which describe() joins.
        QTest::newRow("network root is still the startup volume")
            << Mounts{{"/", "nfs4", "server:/root", "0:50", "/"}} << false
            << "/|Fixture|/|startupnetwork";
        // Two mounts of one file system are one volume, read at its first mount.
        QTest::newRow("bind mount of the data disk")
            << Mounts{{"/", "ext4", "/dev/vda1", "254:1", "/"},
                      {"/mnt/data", "ext4", "/dev/vdb1", "254:17", "/"},
                      {"/srv/data", "ext4", "/dev/vdb1", "254:17", "/"}}
            << false
            << "root-uuid|Fixture|/|startup\n"
               "data-uuid|Data|/mnt/data|";
        QTest::newRow("no root") << Mounts{{"/mnt/data", "ext4", "/dev/vdb1", "254:17", "/"}}
                                 << false << "data-uuid|Data|/mnt/data|";
        // Without /dev/disk links (containers, some VMs) only the device numbers tell that a
        // mount shows a file system already listed.
        QTest::newRow("bind mounts of the root's folder and file")
            << Mounts{{"/", "ext4", "/dev/vdx1", "254:1", "/"},
                      {"/srv/www", "ext4", "/dev/vdx1", "254:1", "/home/ann/www"},
                      {"/etc/hostname", "ext4", "/dev/vdx1", "254:1", "/var/lib/ct/hostname"}}
            << false << "/|Fixture|/|startup";
        // No identity is found for either mount, so the shared numbers 254:65 mark them as one
        // volume.
        QTest::newRow("a disk mounted twice is listed at its first mount")
            << Mounts{{"/", "ext4", "/dev/vdx1", "254:1", "/"},
                      {"/mnt/a", "xfs", "/dev/vde1", "254:65", "/"},
                      {"/mnt/b", "xfs", "/dev/vde1", "254:65", "/"}}
            << false
            << "/|Fixture|/|startup\n"
               "/mnt/a|a|/mnt/a|";
        // Both xfs entries have 254:65. The first shows just /photos, the second "/", so the later
        // one represents the disk: the root field counts before the order.
        QTest::newRow("the whole file system rather than a folder of it")
            << Mounts{{"/", "ext4", "/dev/vdx1", "254:1", "/"},
                      {"/srv/photos", "xfs", "/dev/vde1", "254:65", "/photos"},
                      {"/mnt/e", "xfs", "/dev/vde1", "254:65", "/"}}
            << false
            << "/|Fixture|/|startup\n"
               "/mnt/e|e|/mnt/e|";
        // No entry for 0:40 has the root "/". The first of them then stands for the disk, which
        // must not vanish because a full mount is lacking.
        QTest::newRow("a subvolume of another disk")
            << Mounts{{"/", "ext4", "/dev/vdx1", "254:1", "/"},
                      {"/data", "btrfs", "/dev/vdf1", "0:40", "/@data"},
                      {"/srv/data", "btrfs", "/dev/vdf1", "0:40", "/@data/shared"}}
            << false
            << "/|Fixture|/|startup\n"
               "/data|data|/data|";
        // /boot/x comes first and shows the whole file system, but it is skipped. Filtering has to
        // come before the choice of one mount per device, or the disk would disappear with it.
        QTest::newRow("a skipped mount does not stand for its disk")
            << Mounts{{"/", "ext4", "/dev/vdx1", "254:1", "/"},
                      {"/boot/x", "xfs", "/dev/vde1", "254:65", "/"},
                      {"/mnt/e", "xfs", "/dev/vde1", "254:65", "/"}}
            << false
            << "/|Fixture|/|startup\n"
               "/mnt/e|e|/mnt/e|";
    }
    void volumes() {
        QFETCH(Mounts, mounts);
        QFETCH(bool, network);
        QFETCH(QString, expected);
        QStringList identified;
        // Gives fixed identities by source and notes each path it is asked for. Both mounts of
        // /dev/vdb1 thus get "data-uuid", as one real device would.
        const auto identify = [&](const MountEntry& mount) {
            identified.append(mount.path);
            if (mount.source == "/dev/vda1")
                return VolumeIdentity{"root-uuid", std::nullopt};
            if (mount.source == "/dev/vdb1")
                return VolumeIdentity{"data-uuid", "Data"};
            return VolumeIdentity();
        };
        // The call fills identified through the reference capture, so it has to come before the
        // check below.
        QCOMPARE(describe(MountTable::volumes(mounts, network, identify, "Fixture")), expected);
        // Network shares are never looked up as devices.
        QVERIFY(!identified.contains("/srv/nas"));
    }
};

// This main creates a QCoreApplication, so the tests need no display. The include after it brings
// in the meta-object code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(MountTableTest)
#include "tst_mounttable.moc"
