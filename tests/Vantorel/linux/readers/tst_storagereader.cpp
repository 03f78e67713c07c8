#include "FileTesting.h"
#include "PrivateMounts.h"
#include "StorageReader.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

Q_DECLARE_METATYPE(BackupReading)

namespace {

const QString fixtures = QStringLiteral(VANTOREL_FIXTURES "/storage");
constexpr qint64 now = 1'797'325'200;

const QString rootId = QStringLiteral("3f1c9a52-7d4e-4b0a-9e21-5c8d7f6a1b30");
const QString dataId = QStringLiteral("8b2e4d61-1a3c-4f5e-b7d9-0c2a4e6f8a91");
const QString vaultId = QStringLiteral("c4d5e6f7-0a1b-4c2d-8e3f-405162738495");

// Sizes the fake statvfs reports; the root's free space comes from the probe instead.
const QMap<QString, VolumeSpace> sizes{
    {"/", {1'000'000'000, 250'000'000'000}},
    {"/mnt/Data Disk", {1'500'000'000'000, 2'000'000'000'000}},
    {"/srv/vault", {10'000'000'000, 40'000'000'000}},
    {"/srv/nas", {3'000'000'000'000, 4'000'000'000'000}},
};

template <class T> T await(QFuture<T> future) {
    future.waitForFinished();
    return future.result();
}

void await(QFuture<void> future) {
    future.waitForFinished();
}

// One /proc/diskstats row with the given sectors read and written.
QByteArray diskRow(int major, int minor, const char* name, quint64 read, quint64 written) {
    return QStringLiteral("%1 %2 %3 100 0 %4 50 80 0 %5 60 0 70 110 0 0 0 0 0 0\n")
        .arg(major, 4)
        .arg(minor, 7)
        .arg(QLatin1String(name))
        .arg(read)
        .arg(written)
        .toLatin1();
}

// A backup source that answers with a set reading and counts its reads; a gated one waits
// until the test opens the gate.
class FakeBackups : public BackupSource {
public:
    BackupReading answer;
    bool gated = false;
    QSemaphore gate;
    std::atomic<int> reads = 0;

    BackupReading read() override {
        ++reads;
        if (gated)
            gate.acquire();
        return answer;
    }
};

BackupReading dejaDup() {
    BackupReading reading(BackupReading::State::idle, "Déjà Dup");
    reading.destination = "Local folder";
    reading.lastBackup = now - 2 * 3600;
    return reading;
}

// A reader over the fixture tree with a fake clock, statvfs, probe and backup source.
struct Harness {
    QTemporaryDir dir;
    double clock = 1000;
    StorageReaderSetup setup;
    std::shared_ptr<FakeBackups> backups = std::make_shared<FakeBackups>();

    Harness() {
        setup.roots = {fixtures + "/proc", fixtures + "/sys", fixtures + "/dev"};
        setup.etc = fixtures + "/etc";
        setup.executable = script("probe", "echo 60000000000");
        setup.backups = backups;
        setup.wallClock = [] { return now; };
        setup.space = [](const QString& path) -> std::optional<VolumeSpace> {
            if (!sizes.contains(path))
                return std::nullopt;
            return sizes.value(path);
        };
        setup.uptime = [this] { return clock; };
    }

    QString script(const QString& name, const QByteArray& body) {
        const QString path = dir.filePath(name);
        writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A private proc root whose mount table and disk counters the test rewrites.
    QString ownProc() {
        const QString proc = dir.filePath("proc");
        QDir().mkpath(proc + "/self");
        writeFile(proc + "/self/mountinfo", contents(fixtures + "/proc/self/mountinfo"));
        writeFile(proc + "/diskstats", contents(fixtures + "/proc/diskstats"));
        setup.roots.proc = proc;
        return proc;
    }
};

} // namespace

class StorageReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void volumeList_data();
    void volumeList();
    void systemNameFallback();
    void startupProbe_data();
    void startupProbe();
    void sampleWhileProbing();
    void closingWhileProbingLeavesNoChild();
    void diskRates();
    void mountChangeNeverSpikes();
    void noDiskCounters();
    void unpluggedDiskIsLookedUpAgain();
    void staleSessions();
    void backupRunning();
    void backupIdleAndNotSetUp_data();
    void backupIdleAndNotSetUp();
    void backupBusy();
    void machineStartupVolume();
    void bindMountIsNotListed();
};

void StorageReaderTest::volumeList_data() {
    QTest::addColumn<bool>("network");
    QTest::addColumn<QList<VolumePresentation>>("expected");
    const QList<VolumePresentation> local{
        {rootId, "Fixture OS", "60 GB free of 250 GB", 389.0 / 512},
        {dataId, "Data Disk", "1,500 GB free of 2,000 GB", 0.25},
        {vaultId, "Vault", "10 GB free of 40 GB", 0.75},
    };
    QTest::newRow("local volumes") << false << local;
    QList<VolumePresentation> all = local;
    all.append({"/srv/nas", "nas", "3,000 GB free of 4,000 GB", 0.25});
    QTest::newRow("with network volumes") << true << all;
}

void StorageReaderTest::volumeList() {
    QFETCH(bool, network);
    QFETCH(QList<VolumePresentation>, expected);
    Harness harness;
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(network, 1)));
    const std::optional<StoragePresentation> shown = await(reader.sample(1));
    QVERIFY(shown);
    QCOMPARE(shown->volumes, expected);

    // Turning network volumes on or off rebuilds the list at the next refresh.
    QVERIFY(await(reader.refreshSpaces(!network, 1)));
    QCOMPARE(await(reader.sample(1))->volumes.size(), 3 + (network ? 0 : 1));
}

void StorageReaderTest::systemNameFallback() {
    Harness harness;
    harness.setup.etc = harness.dir.filePath("etc-without-os-release");
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    const QList<VolumePresentation> volumes = await(reader.sample(1))->volumes;
    QCOMPARE(volumes.value(0).id, rootId);
    QCOMPARE(volumes.value(0).name, "Linux");
}

void StorageReaderTest::startupProbe_data() {
    QTest::addColumn<QByteArray>("probe");
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<double>("used");
    QTest::newRow("number") << QByteArray("echo 60000000000") << "60 GB free of 250 GB"
                            << 389.0 / 512;
    QTest::newRow("sign and white space")
        << QByteArray("printf '  +125000000000 \\n\\n'") << "125 GB free of 250 GB" << 0.5;
    QTest::newRow("negative") << QByteArray("echo -5") << "Unavailable" << 0.0;
    QTest::newRow("not a number") << QByteArray("echo 12GB") << "Unavailable" << 0.0;
    QTest::newRow("nothing") << QByteArray("true") << "Unavailable" << 0.0;
    QTest::newRow("invalid UTF-8") << QByteArray("printf '1\\377'") << "Unavailable" << 0.0;
    QTest::newRow("too large") << QByteArray("echo 99999999999999999999") << "Unavailable" << 0.0;
    QTest::newRow("failure") << QByteArray("echo 60000000000; exit 1") << "Unavailable" << 0.0;
    QTest::newRow("no such program") << QByteArray() << "Unavailable" << 0.0;
}

void StorageReaderTest::startupProbe() {
    QFETCH(QByteArray, probe);
    QFETCH(QString, capacity);
    QFETCH(double, used);
    Harness harness;
    harness.setup.executable =
        probe.isEmpty() ? harness.dir.filePath("missing") : harness.script("probe", probe);
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    const VolumePresentation root = await(reader.sample(1))->volumes.value(0);
    QCOMPARE(root.id, rootId);
    QCOMPARE(root.capacity, capacity);
    QCOMPARE(root.used, used);
}

// The reader goes on sampling while the probe runs. The startup volume never shows a gap for it:
// until the probe's first answer statvfs's free space stands in (what the probe measures on
// Linux), and a new session starts with the last answer while its own probe runs.
void StorageReaderTest::sampleWhileProbing() {
    Harness harness;
    const QString gate = harness.dir.filePath("gate");
    harness.setup.executable = harness.script(
        "probe", QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done; echo 60000000000")
                     .arg(gate)
                     .toUtf8());
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QFuture<bool> refresh = reader.refreshSpaces(false, 1);
    QList<VolumePresentation> volumes;
    QTRY_VERIFY((volumes = await(reader.sample(1))->volumes).size() == 3);
    QCOMPARE(volumes[0].capacity, "1 GB free of 250 GB");
    QCOMPARE(volumes[1].capacity, "1,500 GB free of 2,000 GB");
    // A second refresh while the first is still out does nothing.
    QVERIFY(!await(reader.refreshSpaces(false, 1)));
    QVERIFY(!refresh.isFinished());
    writeFile(gate, "");
    QVERIFY(await(refresh));
    QCOMPARE(await(reader.sample(1))->volumes[0].capacity, "60 GB free of 250 GB");

    QVERIFY(QFile::remove(gate));
    await(reader.claim(2));
    refresh = reader.refreshSpaces(false, 2);
    QCOMPARE(await(reader.sample(2))->volumes[0].capacity, "60 GB free of 250 GB");
    QVERIFY(!refresh.isFinished());
    writeFile(gate, "");
    QVERIFY(await(refresh));
}

// The program ending (SIGTERM included) closes the reader while a probe runs: the probe is
// killed and reaped before the reader is gone, so no child outlives the program.
void StorageReaderTest::closingWhileProbingLeavesNoChild() {
    Harness harness;
    const QString pidFile = harness.dir.filePath("probe.pid");
    harness.setup.executable = harness.script(
        "probe", QStringLiteral("echo $$ > '%1'; exec sleep 60").arg(pidFile).toUtf8());
    pid_t probe = 0;
    {
        StorageReader reader(harness.setup);
        await(reader.claim(1));
        const QFuture<bool> refresh = reader.refreshSpaces(false, 1);
        QTRY_VERIFY(QFile(pidFile).size() > 0);
        probe = pid_t(contents(pidFile).trimmed().toInt());
        QVERIFY(probe > 0);
        QVERIFY(::kill(probe, 0) == 0);
        QVERIFY(!refresh.isFinished());
    }
    // Reaped, not a zombie waiting for a parent: the process id names no process any more.
    QCOMPARE(::kill(probe, 0), -1);
    QCOMPARE(errno, ESRCH);
}

void StorageReaderTest::diskRates() {
    Harness harness;
    const QString proc = harness.ownProc();
    const auto counters = [&](quint64 vdaRead, quint64 vdaWritten, quint64 vdbRead) {
        // Partitions, loop, zram and device-mapper rows would count bytes twice or not at all.
        writeFile(proc + "/diskstats", diskRow(254, 0, "vda", vdaRead, vdaWritten) +
                                           diskRow(254, 1, "vda1", 9'000'000, 9'000'000) +
                                           diskRow(254, 16, "vdb", vdbRead, 0) +
                                           diskRow(7, 0, "loop0", 9'000'000, 0) +
                                           diskRow(252, 0, "zram0", 9'000'000, 0) +
                                           diskRow(253, 0, "dm-0", 9'000'000, 9'000'000));
    };
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    counters(1'000'000, 2'000'000, 500'000);
    std::optional<StoragePresentation> shown = await(reader.sample(1));
    QCOMPARE(shown->read, "—");
    QCOMPARE(shown->write, "—");
    QCOMPARE(shown->bar, (QList<double>{0, 0}));

    // 10,000 sectors read in one second: 5.12 MB/s, about half the 10 MB/s floor of the bar.
    harness.clock += 1;
    counters(1'006'000, 2'000'000, 504'000);
    shown = await(reader.sample(1));
    QCOMPARE(shown->read, "5.1 MB/s");
    QCOMPARE(shown->write, "0 KB/s");
    QCOMPARE(shown->bar, (QList<double>{262.0 / 512, 0}));

    // Above the floor, the busiest second of the minute is the full bar.
    harness.clock += 1;
    counters(1'006'000, 2'040'000, 504'000);
    shown = await(reader.sample(1));
    QCOMPARE(shown->read, "0 KB/s");
    QCOMPARE(shown->write, "20.5 MB/s");
    QCOMPARE(shown->bar, (QList<double>{0, 1}));

    // A gap of more than five seconds gives no rate.
    harness.clock += 6;
    counters(1'106'000, 2'040'000, 504'000);
    shown = await(reader.sample(1));
    QCOMPARE(shown->read, "0 KB/s");
    QCOMPARE(shown->bar, (QList<double>{0, 0}));
}

// After a mount event the first sample starts the rates afresh: the bytes moved meanwhile never
// show as one huge second.
void StorageReaderTest::mountChangeNeverSpikes() {
    Harness harness;
    const QString proc = harness.ownProc();
    const auto counters = [&](quint64 read) {
        writeFile(proc + "/diskstats",
                  diskRow(254, 0, "vda", read, 0) + diskRow(254, 16, "vdb", 0, 0));
    };
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    counters(0);
    await(reader.sample(1));
    harness.clock += 1;
    counters(2000);
    QCOMPARE(await(reader.sample(1))->read, "1.0 MB/s");

    writeFile(proc + "/self/mountinfo",
              contents(fixtures + "/proc/self/mountinfo") +
                  "50 28 254:65 / /mnt/usb rw,relatime - exfat /dev/vde1 rw\n");
    await(reader.mountsChanged(1));
    harness.clock += 1;
    counters(200'000'000);
    std::optional<StoragePresentation> shown = await(reader.sample(1));
    QCOMPARE(shown->read, "0 KB/s");
    QCOMPARE(shown->bar, (QList<double>{0, 0}));
    harness.clock += 1;
    counters(200'002'000);
    QCOMPARE(await(reader.sample(1))->read, "1.0 MB/s");

    // The next space refresh lists the new volume.
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    QStringList names;
    const QList<VolumePresentation> volumes = await(reader.sample(1))->volumes;
    for (const VolumePresentation& volume : volumes)
        names.append(volume.name);
    QCOMPARE(names, (QStringList{"Fixture OS", "Data Disk", "Vault", "usb"}));
}

void StorageReaderTest::noDiskCounters() {
    Harness harness;
    harness.setup.roots.sys = harness.dir.filePath("empty-sys");
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QCOMPARE(await(reader.sample(1))->read, "—");
    harness.clock += 1;
    const std::optional<StoragePresentation> shown = await(reader.sample(1));
    QCOMPARE(shown->read, "Unavailable");
    QCOMPARE(shown->write, "Unavailable");
    QCOMPARE(shown->bar, (QList<double>{0, 0}));
}

// A disk unplugged after its volume was unmounted leaves no mount event behind; the disks are
// looked up again rather than staying unavailable.
void StorageReaderTest::unpluggedDiskIsLookedUpAgain() {
    Harness harness;
    const QString proc = harness.ownProc();
    const QString sys = harness.dir.filePath("sys");
    QDir().mkpath(sys + "/block/vda");
    QDir().mkpath(sys + "/block/vdb");
    harness.setup.roots.sys = sys;
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    writeFile(proc + "/diskstats", diskRow(254, 0, "vda", 0, 0) + diskRow(254, 16, "vdb", 0, 0));
    await(reader.sample(1));
    QDir(sys + "/block/vdb").removeRecursively();
    writeFile(proc + "/diskstats", diskRow(254, 0, "vda", 2000, 0));
    harness.clock += 1;
    QCOMPARE(await(reader.sample(1))->read, "Unavailable");
    harness.clock += 1;
    QCOMPARE(await(reader.sample(1))->read, "0 KB/s");
    harness.clock += 1;
    writeFile(proc + "/diskstats", diskRow(254, 0, "vda", 4000, 0));
    QCOMPARE(await(reader.sample(1))->read, "1.0 MB/s");
}

// Calls of a session the reader no longer serves do nothing and answer empty.
void StorageReaderTest::staleSessions() {
    Harness harness;
    harness.backups->answer = dejaDup();
    StorageReader reader(harness.setup);
    QVERIFY(!await(reader.sample(1)));
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    QCOMPARE(await(reader.refreshBackup(1)), 60.0);
    QCOMPARE(await(reader.sample(1))->backup, "Last backup 2 h ago");

    await(reader.claim(2));
    QVERIFY(!await(reader.sample(1)));
    QVERIFY(!await(reader.refreshSpaces(false, 1)));
    QCOMPARE(await(reader.refreshBackup(1)), 60.0);
    await(reader.mountsChanged(1));
    await(reader.release(1));
    // The new session starts afresh but for the backup state, which stays until the next read
    // (the block would vanish and come back at every open); an old release leaves it alone.
    const std::optional<StoragePresentation> fresh = await(reader.sample(2));
    QVERIFY(fresh);
    QCOMPARE(fresh->volumes, QList<VolumePresentation>());
    QCOMPARE(fresh->read, "—");
    QCOMPARE(fresh->backup, "Last backup 2 h ago");
    QCOMPARE(harness.backups->reads, 1);

    await(reader.release(2));
    QVERIFY(!await(reader.sample(2)));
}

void StorageReaderTest::backupRunning() {
    Harness harness;
    BackupReading running(BackupReading::State::running, "borgmatic");
    running.fraction = 0.6;
    running.copied = 7'340'032'000;
    running.total = 14'680'064'000;
    harness.backups->answer = running;
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QCOMPARE(await(reader.refreshBackup(1)), 5.0);
    const std::optional<StoragePresentation> shown = await(reader.sample(1));
    QCOMPARE(shown->backup, "Backing up · 60%");
    // 0.6 in steps of 1/512.
    QCOMPARE(shown->progress, 307 / 512.0);
    QCOMPARE(shown->bytes, "7.3 GB of 14.7 GB");
    QCOMPARE(shown->destination, "borgmatic");
}

void StorageReaderTest::backupIdleAndNotSetUp_data() {
    QTest::addColumn<BackupReading>("reading");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("destination");
    QTest::newRow("idle") << dejaDup() << "Last backup 2 h ago"
                          << "Déjà Dup · Local folder";
    QTest::newRow("no tool set up: hidden") << BackupReading() << ""
                                            << "";
}

void StorageReaderTest::backupIdleAndNotSetUp() {
    QFETCH(BackupReading, reading);
    QFETCH(QString, backup);
    QFETCH(QString, destination);
    Harness harness;
    harness.backups->answer = reading;
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QCOMPARE(await(reader.refreshBackup(1)), 60.0);
    const std::optional<StoragePresentation> shown = await(reader.sample(1));
    QCOMPARE(shown->backup, backup);
    QCOMPARE(shown->destination, destination);
    QCOMPARE(shown->progress, std::nullopt);
    QCOMPARE(shown->bytes, "");
}

// A read still out keeps a second one from starting; the disk samples go on meanwhile.
void StorageReaderTest::backupBusy() {
    Harness harness;
    harness.backups->answer = dejaDup();
    harness.backups->gated = true;
    StorageReader reader(harness.setup);
    await(reader.claim(1));
    QFuture<double> first = reader.refreshBackup(1);
    QCOMPARE(await(reader.refreshBackup(1)), 1.0);
    QVERIFY(await(reader.sample(1)));
    QVERIFY(!first.isFinished());
    harness.backups->gate.release();
    QCOMPARE(await(first), 60.0);
    QCOMPARE(harness.backups->reads, 1);
}

// This machine's own tables: "/" is listed first, with the free space statvfs reports, measured
// by the vantorel program's own probe.
void StorageReaderTest::machineStartupVolume() {
    const QString program = QStringLiteral(VANTOREL_BIN_DIR "/vantorel");
    if (!QFile::exists(program))
        QSKIP("the vantorel program is not built");
    StorageReaderSetup setup;
    setup.executable = program;
    StorageReader reader(setup);
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    const QList<VolumePresentation> volumes = await(reader.sample(1))->volumes;
    QVERIFY(!volumes.isEmpty());
    const std::optional<VolumeSpace> root = VolumeCapacity::space("/");
    QVERIFY(root);
    QCOMPARE(volumes[0].capacity, StorageFormat::capacity(root->free, root->total));
}

// Without /dev/disk links (as in containers and some VMs) the volumes are told apart by device
// numbers: a bind mount of a folder, or of a single file, of a listed volume is that volume again.
void StorageReaderTest::bindMountIsNotListed() {
    if (!privateMounts())
        QSKIP("no permission to make a mount namespace");
    Harness harness;
    StorageReaderSetup setup;
    setup.executable = harness.dir.filePath("no-probe");
    StorageReader reader(setup);
    await(reader.claim(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    const QList<VolumePresentation> before = await(reader.sample(1))->volumes;
    QVERIFY(!before.isEmpty());

    const QString folder = harness.dir.filePath("folder");
    const QString file = harness.dir.filePath("file");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(file, "x"));
    const QString folderMount = harness.dir.filePath("vantorel-bind");
    const QString fileMount = harness.dir.filePath("vantorel-file");
    QVERIFY(QDir().mkpath(folderMount));
    QVERIFY(writeFile(fileMount, ""));
    QVERIFY(::mount(QFile::encodeName(folder), QFile::encodeName(folderMount), nullptr, MS_BIND,
                    nullptr) == 0);
    QVERIFY(::mount(QFile::encodeName(file), QFile::encodeName(fileMount), nullptr, MS_BIND,
                    nullptr) == 0);
    QVERIFY(contents("/proc/self/mountinfo").contains("vantorel-file"));

    QVERIFY(!await(reader.checkMounts(false, 1)));
    await(reader.mountsChanged(1));
    QVERIFY(await(reader.refreshSpaces(false, 1)));
    QCOMPARE(await(reader.sample(1))->volumes, before);
    QVERIFY(::umount(QFile::encodeName(fileMount)) == 0);
    QVERIFY(::umount(QFile::encodeName(folderMount)) == 0);
}

int main(int argc, char* argv[]) {
    privateMounts();
    QCoreApplication application(argc, argv);
    StorageReaderTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storagereader.moc"
