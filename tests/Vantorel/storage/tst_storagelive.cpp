#include "AutostartEntry.h"
#include "CellWatch.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "FileTesting.h"
#include "LiveStats.h"
#include "ManualClock.h"
#include "PanelModel.h"
#include "PrivateMounts.h"
#include "QuietStats.h"
#include "StorageLive.h"
#include "StorageReader.h"
#include "VolumeEvents.h"

#include <QDir>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <deque>

namespace {

const QString fixtures = QStringLiteral(VANTOREL_FIXTURES "/storage");
const KernelRoots fixtureRoots{fixtures + "/proc", fixtures + "/sys", fixtures + "/dev"};

// What the loop asked of its reader, in order.
struct Call {
    QString name;
    qint64 session = 0;
    bool network = false;
};

// A reader whose samples answer at once and whose refreshes answer at once or when the test
// resolves them.
class FakeStorage : public StorageSource {
public:
    QList<Call> calls;
    StoragePresentation answer;
    bool holdRefreshes = false;
    bool mountsDiffer = true;
    std::deque<QPromise<bool>> spaces;
    std::deque<QPromise<double>> backups;

    QFuture<void> claim(qint64 session) override { return note("claim", session); }
    QFuture<void> release(qint64 session) override { return note("release", session); }
    QFuture<bool> checkMounts(bool, qint64 session) override {
        calls.append({"check", session});
        return QtFuture::makeReadyFuture(mountsDiffer);
    }
    QFuture<void> mountsChanged(qint64 session) override { return note("mounts", session); }
    QFuture<void> namesChanged(qint64 session) override { return note("names", session); }
    QFuture<bool> refreshSpaces(bool networkVolumes, qint64 session) override {
        calls.append({"space", session, networkVolumes});
        if (!holdRefreshes)
            return QtFuture::makeReadyFuture(true);
        spaces.emplace_back();
        spaces.back().start();
        return spaces.back().future();
    }
    QFuture<double> refreshBackup(qint64 session) override {
        calls.append({"backup", session});
        if (!holdRefreshes)
            return QtFuture::makeReadyFuture(60.0);
        backups.emplace_back();
        backups.back().start();
        return backups.back().future();
    }
    QFuture<std::optional<StoragePresentation>> sample(qint64 session) override {
        calls.append({"sample", session});
        return QtFuture::makeReadyFuture(std::optional<StoragePresentation>(answer));
    }

    // The calls named `name`, as "name session" texts.
    QStringList named(const QString& name) const {
        QStringList found;
        for (const Call& call : calls) {
            if (call.name == name)
                found.append(QStringLiteral("%1 %2").arg(name).arg(call.session));
        }
        return found;
    }
    int count(const QString& name) const { return int(named(name).size()); }

private:
    QFuture<void> note(const char* name, qint64 session) {
        calls.append({name, session});
        return QtFuture::makeReadyFuture();
    }
};

// The answer reaches the model through its event loop, as a reader's does from the reader's
// thread.
template <class Result> void resolve(std::deque<QPromise<Result>>& pending, Result result) {
    QPromise<Result> promise = std::move(pending.front());
    pending.pop_front();
    promise.addResult(result);
    promise.finish();
    QCoreApplication::processEvents();
}

StoragePresentation busy() {
    StoragePresentation value;
    value.volumes = {{"root", "Debian GNU/Linux", "60 GB free of 250 GB", 0.75}};
    value.read = "1.2 MB/s";
    value.write = "0 KB/s";
    value.bar = {0.125, 0};
    value.backup = "Idle";
    value.destination = "Archive";
    return value;
}

// A sample in which every field differs from the empty value.
StoragePresentation everyFieldShown() {
    StoragePresentation value = busy();
    value.progress = 0.25;
    value.bytes = "1.5 GB of 6 GB";
    return value;
}

// The ways the cells go back to their empty values.
enum class Clearing { stop, disabled, shutDown };

// A clock the test moves, with a monotonic time set by hand apart from it.
class UptimeClock : public ManualClock {
public:
    double uptime = 500;
    double monotonicTime() const override { return uptime; }
};

// A storage model over a fake reader and clock, publishing the way the panel model does.
struct Model {
    explicit Model(const KernelRoots& roots = fixtureRoots) {
        auto owned = std::make_unique<FakeStorage>();
        reader = owned.get();
        reader->answer = busy();
        stats = std::make_unique<StorageStats>(&publication, std::move(owned),
                                               std::make_unique<VolumeEvents>(roots), clock);
    }

    UptimeClock clock;
    int batches = 0;
    FramePublication publication{clock, [this](const QList<FramePublication::Update>& updates) {
                                     ++batches;
                                     for (const auto& update : updates)
                                         update();
                                 }};
    FakeStorage* reader = nullptr;
    std::unique_ptr<StorageStats> stats;
};

constexpr qint64 window = FramePublication::windowMilliseconds;

// Moves the clock on to each of the loop's next `ticks` ticks, which come on whole seconds, and
// waits for their samples; the last tick's publication window is still open.
bool ticks(Model& model, int ticks) {
    const int target = model.reader->count("sample") + ticks;
    for (int tick = 0; tick < ticks; ++tick)
        model.clock.advance(1000 - model.clock.now % 1000);
    return QTest::qWaitFor([&] { return model.reader->count("sample") >= target; });
}

// Moves `clock` on a second at a time while a real reader's thread works: each look at
// `condition` lets the loop take one more tick and the publication apply it.
template <class Condition> auto eachSecond(ManualClock& clock, Condition condition) {
    return [&clock, condition] {
        clock.advance(1000);
        return condition();
    };
}

} // namespace

Q_DECLARE_METATYPE(Clearing)

class StorageLiveTest : public QObject {
    Q_OBJECT

private slots:
    void cellsKeepTheirNames();
    void everyCellFollowsASampleAndItsClearing_data();
    void everyCellFollowsASampleAndItsClearing();
    void firstTickRunsEveryJob();
    void configureOnlyOnChange();
    void disablingClearsAndStops();
    void stopKeepsOrClears();
    void staleCompletionsKeepTheNewJobsBusy();
    void backupIntervalFromTheReader();
    void mountEventsRelist();
    void mountChurnKeepsTheRates();
    void renameEventsRelist();
    void renameWatchFollowsLateLabels();
    void liveStatsHooks();
    void panelModelStep();
};

// The views bind these names; a cell renamed or dropped breaks them.
void StorageLiveTest::cellsKeepTheirNames() {
    QCOMPARE(cellPropertyNames(StorageStats::staticMetaObject),
             (QStringList{"backup", "bar", "bytes", "destination", "progress", "read", "volumes",
                          "write"}));
}

// Every cell the views can bind takes its value from a sample and gives it back when cleared.
void StorageLiveTest::everyCellFollowsASampleAndItsClearing_data() {
    QTest::addColumn<Clearing>("clearing");
    QTest::newRow("stop, clearing") << Clearing::stop;
    QTest::newRow("disabled") << Clearing::disabled;
    QTest::newRow("shut down") << Clearing::shutDown;
}

void StorageLiveTest::everyCellFollowsASampleAndItsClearing() {
    QFETCH(Clearing, clearing);
    Model model;
    model.reader->answer = everyFieldShown();
    const std::vector<WatchedCell> cells = watchCells(model.stats.get());
    QCOMPARE(int(cells.size()), 8);
    model.stats->start();
    QVERIFY(ticks(model, 1));
    QTRY_COMPARE(model.stats->displayed(), everyFieldShown());
    for (const WatchedCell& cell : cells) {
        QVERIFY2(cell.changes->count() == 1, qPrintable(cell.name));
        QVERIFY2(cell.cell->variant() != cell.initial, qPrintable(cell.name));
    }

    switch (clearing) {
    case Clearing::stop:
        model.stats->stop(true);
        break;
    case Clearing::disabled:
        model.stats->configure(false, false);
        break;
    case Clearing::shutDown:
        model.stats->shutdown();
        break;
    }
    for (const WatchedCell& cell : cells) {
        QVERIFY2(cell.changes->count() == 2, qPrintable(cell.name));
        QVERIFY2(cell.cell->variant() == cell.initial, qPrintable(cell.name));
    }
    QCOMPARE(model.stats->displayed(), StoragePresentation());
}

void StorageLiveTest::firstTickRunsEveryJob() {
    Model model;
    QCOMPARE(model.stats->displayed(), StoragePresentation());
    model.stats->start();
    QVERIFY(ticks(model, 1));
    // The first tick's calls only, without the second tick's sample.
    QStringList order;
    for (const Call& call : model.reader->calls.first(5)) {
        order.append(call.name);
        QCOMPARE(call.session, 1);
    }
    QCOMPARE(order, (QStringList{"claim", "mounts", "space", "backup", "sample"}));
    QTRY_COMPARE(model.stats->displayed(), busy());

    // Later ticks only sample: free space is due again after 30 s, the backup after 60.
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->count("space"), 1);
    QCOMPARE(model.reader->count("backup"), 1);
    model.clock.uptime += 30;
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->count("space"), 2);
    QCOMPARE(model.reader->count("backup"), 1);
}

void StorageLiveTest::configureOnlyOnChange() {
    Model model;
    model.stats->start();
    QVERIFY(ticks(model, 1));
    model.stats->configure(true, false);
    QCOMPARE(model.reader->count("claim"), 1);
    QTRY_COMPARE(model.stats->displayed(), busy());

    // Only the network flag changes: the cells clear and a new loop lists again with it.
    model.stats->configure(true, true);
    QCOMPARE(model.stats->displayed(), StoragePresentation());
    QCOMPARE(model.reader->named("release"), QStringList{"release 1"});
    QTRY_COMPARE(model.reader->named("claim"), (QStringList{"claim 1", "claim 3"}));
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->named("space"), (QStringList{"space 1", "space 3"}));
    QVERIFY(model.reader->calls.last().session == 3);
    QVERIFY(std::any_of(model.reader->calls.cbegin(), model.reader->calls.cend(),
                        [](const Call& call) { return call.name == "space" && call.network; }));
}

void StorageLiveTest::disablingClearsAndStops() {
    Model model;
    model.stats->start();
    QVERIFY(ticks(model, 1));
    QTRY_COMPARE(model.stats->displayed(), busy());
    model.stats->configure(false, false);
    QCOMPARE(model.stats->displayed(), StoragePresentation());
    const int samples = model.reader->count("sample");
    model.clock.advance(1500);
    QCOMPARE(model.reader->count("sample"), samples);
    QCOMPARE(model.reader->named("release"), QStringList{"release 1"});
    QCOMPARE(model.stats->displayed(), StoragePresentation());

    // Enabling it again while the panel still samples starts a loop at once.
    model.stats->configure(true, false);
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->named("claim").size(), 2);
}

void StorageLiveTest::stopKeepsOrClears() {
    Model model;
    model.stats->start();
    QVERIFY(ticks(model, 1));
    QTRY_COMPARE(model.stats->displayed(), busy());
    model.stats->stop(false);
    QCOMPARE(model.stats->displayed(), busy());
    const int samples = model.reader->count("sample");
    model.clock.advance(1500);
    QCOMPARE(model.reader->count("sample"), samples);

    // A sample enqueued before the stop never lands.
    model.stats->start();
    QVERIFY(ticks(model, 1));
    model.reader->answer.read = "9 MB/s";
    QVERIFY(ticks(model, 1));
    model.stats->stop(true);
    QCOMPARE(model.stats->displayed(), StoragePresentation());
    model.clock.advance(100);
    QCOMPARE(model.stats->displayed(), StoragePresentation());
}

// A refresh that comes back after the loop was restarted belongs to the old schedule: it must
// not mark the new loop's refresh as done, or a second one would start while the first is out.
void StorageLiveTest::staleCompletionsKeepTheNewJobsBusy() {
    Model model;
    model.reader->holdRefreshes = true;
    model.stats->start();
    QVERIFY(ticks(model, 1));
    model.stats->configure(true, true);
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->named("space"), (QStringList{"space 1", "space 3"}));
    QCOMPARE(model.reader->named("backup"), (QStringList{"backup 1", "backup 3"}));

    // The old loop's answers: its refresh failed (retry at once), its backup is due in 1 s.
    resolve(model.reader->spaces, false);
    resolve(model.reader->backups, 1.0);
    QVERIFY(ticks(model, 2));
    QCOMPARE(model.reader->count("space"), 2);
    QCOMPARE(model.reader->count("backup"), 2);

    // The new loop's own answers do count.
    resolve(model.reader->spaces, false);
    resolve(model.reader->backups, 1.0);
    model.clock.uptime += 1;
    QVERIFY(ticks(model, 2));
    QCOMPARE(model.reader->named("space"), (QStringList{"space 1", "space 3", "space 3"}));
    QCOMPARE(model.reader->named("backup"), (QStringList{"backup 1", "backup 3", "backup 3"}));
}

void StorageLiveTest::backupIntervalFromTheReader() {
    Model model;
    model.reader->holdRefreshes = true;
    model.stats->start();
    QVERIFY(ticks(model, 1));
    // A running backup: the next refresh is due 5 s after this one was issued.
    model.clock.uptime += 2;
    resolve(model.reader->backups, 5.0);
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->count("backup"), 1);
    model.clock.uptime += 3;
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->count("backup"), 2);
}

// A tmpfs mounted and unmounted for real: the kernel's mount table event makes the loop ask its
// reader whether the volumes changed; only a change makes the next tick run the mounts-changed
// step and a space refresh.
void StorageLiveTest::mountEventsRelist() {
    if (!privateMounts())
        QSKIP("no permission to make a mount namespace");
    QTemporaryDir dir;
    Model model(KernelRoots{});
    model.stats->start();
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->count("mounts"), 1);
    QCOMPARE(model.reader->count("space"), 1);
    model.reader->mountsDiffer = false;
    QVERIFY(::mount("vantorel-test", QFile::encodeName(dir.path()), "tmpfs", 0, "size=1m") == 0);
    const auto checks = eachSecond(model.clock, [&] { return model.reader->count("check"); });
    QTRY_COMPARE_WITH_TIMEOUT(checks(), 1, 3000);
    QVERIFY(ticks(model, 2));
    QCOMPARE(model.reader->count("mounts"), 1);
    QCOMPARE(model.reader->count("space"), 1);

    model.reader->mountsDiffer = true;
    QVERIFY(::umount(QFile::encodeName(dir.path())) == 0);
    const auto mounts = eachSecond(model.clock, [&] { return model.reader->count("mounts"); });
    QTRY_COMPARE_WITH_TIMEOUT(mounts(), 2, 3000);
    QCOMPARE(model.reader->count("check"), 2);
    QCOMPARE(model.reader->count("space"), 2);
    QCOMPARE(model.reader->named("mounts").last(), "mounts 1");
}

namespace {

// The storage model over a real reader on a private copy of the fixture tables, with mount
// events sent by hand; the reader's clock follows the test's.
struct ReaderModel {
    QTemporaryDir dir;
    ManualClock clock;
    std::atomic<double> uptime{0};
    QStringList writes;
    FramePublication publication{clock, [this](const QList<FramePublication::Update>& updates) {
                                     for (const auto& update : updates)
                                         update();
                                     writes.append(stats->write.value());
                                 }};
    VolumeEventSource* events = nullptr;
    std::unique_ptr<StorageStats> stats;

    ReaderModel() {
        QDir().mkpath(dir.filePath("proc/self"));
        QDir().mkpath(dir.filePath("sys/block/vda"));
        writeFile(proc("self/mountinfo"), contents(fixtures + "/proc/self/mountinfo"));
        StorageReaderSetup setup;
        setup.roots = {dir.filePath("proc"), dir.filePath("sys"), fixtures + "/dev"};
        setup.etc = fixtures + "/etc";
        setup.executable = dir.filePath("probe");
        writeFile(setup.executable, QStringLiteral("#!/bin/sh\necho >> '%1'\necho 60000000000\n")
                                        .arg(dir.filePath("probes"))
                                        .toUtf8());
        QFile::setPermissions(setup.executable, QFile::ReadOwner | QFile::ExeOwner);
        setup.space = [](const QString&) { return VolumeSpace{1'000'000'000, 4'000'000'000}; };
        setup.uptime = [this] { return uptime.load(); };
        auto owned = std::make_unique<VolumeEventSource>();
        events = owned.get();
        stats = std::make_unique<StorageStats>(&publication, std::make_unique<StorageReader>(setup),
                                               std::move(owned), clock);
    }

    QString proc(const QString& name) const { return dir.filePath("proc/" + name); }
    int probes() const { return int(contents(dir.filePath("probes")).count('\n')); }

    // Lets the loop take its next tick on the whole second and waits until it is published.
    bool tick() {
        const qint64 second = 1000 - clock.now % 1000;
        uptime = double(clock.now + second) / 1000;
        const qsizetype published = writes.size();
        clock.advance(second);
        return QTest::qWaitFor([&] {
            clock.advance(FramePublication::windowMilliseconds);
            return writes.size() > published;
        });
    }
};

} // namespace

// Mounts that the list never shows (a tmpfs, a container's overlay, a FUSE mount) come and go
// under steady disk writes: the rates go on, and the startup probe runs on its 30 s cadence only.
void StorageLiveTest::mountChurnKeepsTheRates() {
    ReaderModel model;
    const QByteArray table = contents(model.proc("self/mountinfo"));
    quint64 written = 0;
    const auto writeOn = [&] {
        written += 3'000'000; // sectors a second: 1.5 GB/s
        writeFile(model.proc("diskstats"),
                  QStringLiteral("254 0 vda 100 0 0 50 80 0 %1 60 0 70 110 0 0 0 0 0 0\n")
                      .arg(written)
                      .toLatin1());
    };
    writeOn();
    model.stats->start();
    QVERIFY(model.tick());
    for (int tick = 0; tick < 14; ++tick) {
        writeFile(model.proc("self/mountinfo"),
                  tick % 2 == 0
                      ? table + "60 28 0:99 / /mnt/scratch rw - tmpfs tmpfs rw,size=1024k\n"
                      : table);
        emit model.events->mountsChanged();
        writeOn();
        QVERIFY(model.tick());
    }
    QCOMPARE(model.writes.first(), "—");
    QCOMPARE(model.writes.mid(1), QStringList(14, "1.5 GB/s"));
    QCOMPARE(model.probes(), 1);

    // A volume the list shows does count as a change: it is listed from the next ticks on.
    writeFile(model.proc("self/mountinfo"),
              table + "50 28 254:65 / /mnt/usb rw,relatime - exfat /dev/vde1 rw\n");
    emit model.events->mountsChanged();
    const auto listsUsb = [&] {
        const QList<VolumePresentation> volumes = model.stats->volumes.value();
        return !volumes.isEmpty() && volumes.last().name == "usb";
    };
    for (int tick = 0; tick < 3 && !listsUsb(); ++tick)
        QVERIFY(model.tick());
    QVERIFY(listsUsb());
}

// udev rewrites the label links when a volume is renamed; the next tick lists names again.
void StorageLiveTest::renameEventsRelist() {
    QTemporaryDir dev;
    QVERIFY(QDir().mkpath(dev.filePath("disk/by-label")));
    Model model(KernelRoots{fixtures + "/proc", fixtures + "/sys", dev.path()});
    model.stats->start();
    QVERIFY(ticks(model, 1));
    QCOMPARE(model.reader->count("names"), 0);
    QVERIFY(QFile::link("../../vdb1", dev.filePath("disk/by-label/Photos")));
    QTRY_COMPARE_WITH_TIMEOUT(
        eachSecond(model.clock, [&] { return model.reader->count("names"); })(), 1, 3000);
    QCOMPARE(model.reader->count("space"), 2);
    QCOMPARE(model.reader->count("mounts"), 1);

    // After shutdown the model shows nothing and no longer watches.
    QTRY_COMPARE(model.stats->displayed(), busy());
    model.stats->shutdown();
    QCOMPARE(model.stats->displayed(), StoragePresentation());
    QVERIFY(QFile::link("../../vdc1", dev.filePath("disk/by-label/Music")));
    QTest::qWait(200);
    model.stats->start();
    QVERIFY(ticks(model, 2));
    QCOMPARE(model.reader->count("names"), 1);
}

// udev makes /dev/disk/by-label with the first labelled device, and drops it with the last; the
// watch follows it from wherever the folder tree ends.
void StorageLiveTest::renameWatchFollowsLateLabels() {
    QTemporaryDir dev;
    VolumeEvents events(KernelRoots{fixtures + "/proc", fixtures + "/sys", dev.path()});
    QSignalSpy renamed(&events, &VolumeEventSource::namesChanged);
    QVERIFY(QDir().mkpath(dev.filePath("disk/by-uuid")));
    QVERIFY(QDir().mkpath(dev.filePath("disk/by-label")));
    QVERIFY(QFile::link("../../vdb1", dev.filePath("disk/by-label/Photos")));
    QTRY_VERIFY(renamed.count() > 0);
    renamed.clear();
    QVERIFY(QFile::link("../../vdc1", dev.filePath("disk/by-label/Music")));
    QTRY_VERIFY(renamed.count() > 0);

    QVERIFY(QDir(dev.filePath("disk/by-label")).removeRecursively());
    QTRY_VERIFY(renamed.count() > 0);
    renamed.clear();
    QVERIFY(QDir().mkpath(dev.filePath("disk/by-label")));
    QVERIFY(QFile::link("../../vdb1", dev.filePath("disk/by-label/Films")));
    QTRY_VERIFY(renamed.count() > 0);
}

// The live sampler starts, stops and resets the storage model with the system statistics.
void StorageLiveTest::liveStatsHooks() {
    ManualClock clock;
    FramePublication publication(clock, [](const QList<FramePublication::Update>& updates) {
        for (const auto& update : updates)
            update();
    });
    auto owned = std::make_unique<FakeStorage>();
    FakeStorage* reader = owned.get();
    reader->answer = busy();
    LiveStats live(
        &publication,
        ModuleSources{
            [] { return std::make_unique<QuietStats>(); }, std::move(owned), nullptr, nullptr, {}},
        clock);
    live.start();
    clock.advance(window);
    QCOMPARE(live.storage()->displayed(), busy());
    live.stop(false);
    QCOMPARE(live.storage()->displayed(), busy());
    QCOMPARE(reader->named("release"), QStringList{"release 1"});
    live.resetDisplays();
    QCOMPARE(live.storage()->displayed(), StoragePresentation());

    live.start();
    clock.advance(window);
    QCOMPARE(live.storage()->displayed(), busy());
    QCOMPARE(reader->named("claim"), (QStringList{"claim 1", "claim 3"}));
    live.stop(true);
    QCOMPARE(live.storage()->displayed(), StoragePresentation());
}

// The panel model enables the module from the module list and passes the network setting on,
// here with this machine's own reader.
void StorageLiveTest::panelModelStep() {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    DefaultsFile defaults("studio.hushwell.vantorel", dir.path());
    ModuleSources sources = DesktopPlatform::moduleSources();
    sources.stats = [] { return std::make_unique<QuietStats>(); };
    sources.weather = {};
    ManualClock clock;
    PanelModel model(defaults,
                     std::make_unique<AutostartEntry>(dir.filePath("autostart"), "/bin/true"),
                     std::move(sources), clock);
    StorageStats* storage = model.storageStats();
    model.stats().start();
    model.setSampling(true);
    model.configureSampling();
    const auto listed = eachSecond(clock, [&] { return !storage->volumes.value().isEmpty(); });
    QTRY_VERIFY_WITH_TIMEOUT(listed(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(eachSecond(clock, [&] { return storage->read.value() != "—"; })(),
                             3000);

    model.setHidden("storage", true);
    QCOMPARE(storage->displayed(), StoragePresentation());
    clock.advance(1500);
    QCOMPARE(storage->displayed(), StoragePresentation());

    model.setHidden("storage", false);
    QTRY_VERIFY_WITH_TIMEOUT(listed(), 3000);
    // A network setting change restarts the loop: cleared, then listed again.
    model.setShowNetworkVolumes(true);
    QCOMPARE(storage->volumes.value(), QList<VolumePresentation>());
    QTRY_VERIFY_WITH_TIMEOUT(listed(), 3000);

    // Closing the panel keeps what is shown.
    model.stopSampling();
    const StoragePresentation shown = storage->displayed();
    clock.advance(1200);
    QCOMPARE(storage->displayed(), shown);
}

int main(int argc, char* argv[]) {
    privateMounts();
    QCoreApplication application(argc, argv);
    StorageLiveTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storagelive.moc"
