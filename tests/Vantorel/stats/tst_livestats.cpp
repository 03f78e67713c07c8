/*
 * Tests the sampling loop of LiveStats: when it asks its reader, how answers reach the display
 * cells, and what happens to them on stop, reconfiguration and destruction. LiveStats gets readers
 * from a factory, asks them for prepared values and enqueues updates in a FramePublication, which
 * passes them on as a batch once its window has run out. Most tests use the Panel below, whose
 * scripted readers answer at once or when told to, and move the clock by hand. A value therefore
 * shows up only after the clock has passed the window. The last test puts the real StatsReader on
 * a recorded machine instead.
 */
#include "CellWatch.h"
#include "LiveStats.h"
#include "ManualClock.h"
#include "QuietStorage.h"
#include "StatsReader.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <deque>

namespace {

// Script keeps pointers to readers, and the readers write into Script, so one of them has to be
// declared ahead.
class ScriptedReader;

// What the scripted readers did, and the answers the test hands them.
struct Script {
    // The counters live here and not in the readers, so that they can still be read after a reader
    // is destroyed.
    int created = 0;
    int begun = 0;
    int stopped = 0;
    int destroyed = 0;
    // Must be set before the first prepared() call, which follows it without a check.
    const Clock* clock = nullptr;
    QList<double> askedAt;                  // wall-clock seconds of every prepared() call
    std::optional<PreparedStats> automatic; // answered at once when set
    QList<ScriptedReader*> readers;         // alive ones, oldest first
};

// A reader whose answers the test controls: at once (automatic) or when the test resolves them.
class ScriptedReader : public StatsSource {
public:
    explicit ScriptedReader(Script* script)
        : m_script(script) {
        ++m_script->created;
        m_script->readers.append(this);
    }
    // Writes to the script one last time, so the script has to outlive its readers.
    ~ScriptedReader() override {
        ++m_script->destroyed;
        m_script->readers.removeOne(this);
    }

    // Notes which halves were asked for and is finished at once, so a loop can go on to its first
    // prepared() without the event loop.
    QFuture<void> begin(bool system, bool network) override {
        ++m_script->begun;
        flags = {system, network};
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<PreparedStats>> prepared() override {
        // The time is noted before the answer is chosen, so requests that stay unanswered count as
        // well.
        m_script->askedAt.append(m_script->clock->wallTime());
        if (m_script->automatic)
            return QtFuture::makeReadyFuture(m_script->automatic);
        m_pending.emplace_back();
        // Marks the promise as running before its future is handed out; the loop then waits until
        // resolve() finishes it.
        m_pending.back().start();
        return m_pending.back().future();
    }
    QFuture<void> stop() override {
        ++m_script->stopped;
        return QtFuture::makeReadyFuture();
    }

    int pending() const { return int(m_pending.size()); }
    // Answers the oldest open request; there must be one, see pending(). The promise is moved out
    // and removed from the queue before it finishes, because finishing can run the loop's
    // continuation, which may ask again or let go of this reader.
    void resolve(const std::optional<PreparedStats>& value) {
        QPromise<std::optional<PreparedStats>> promise = std::move(m_pending.front());
        m_pending.pop_front();
        promise.addResult(value);
        promise.finish();
    }

    // The arguments of the latest begin(): system first, then network.
    std::pair<bool, bool> flags;

private:
    Script* m_script;
    // Open requests, oldest first. Promises destroyed along with the reader while still unfinished
    // cancel their futures.
    std::deque<QPromise<std::optional<PreparedStats>>> m_pending;
};

// Fills some fields of both halves and leaves the rest, such as gpu, at their empty values. Tests
// use this to see that a half switched off stays empty and that an untouched cell does not notify.
PreparedStats busy(const QString& cpu) {
    PreparedStats value;
    value.cpu = cpu;
    value.memory = QStringLiteral("7.5 / 16 GB");
    value.cpuBar = {0.25, 0.125};
    value.kind = QStringLiteral("Ethernet");
    value.ipv4 = QStringLiteral("192.0.2.2");
    return value;
}

// A tick in which every System and Network field differs from the empty value.
PreparedStats everyFieldRead() {
    // A new cell needs a value here as well; otherwise the test that watches the cells would find
    // it unchanged after a tick.
    PreparedStats value;
    value.cpu = QStringLiteral("45%");
    value.user = QStringLiteral("User 30%");
    value.system = QStringLiteral("System 15%");
    value.gpu = QStringLiteral("37%");
    value.memory = QStringLiteral("12.3 / 16 GB");
    value.app = QStringLiteral("App 8.0");
    value.wired = QStringLiteral("Wired 2.0");
    value.compressed = QStringLiteral("Compressed 1.0");
    value.pressure = MemoryPressure::warning;
    value.swap = QStringLiteral("Swap 1.5 GB");
    value.cpuBar = {0.25, 0.125};
    value.gpuBar = {0.375};
    value.memoryBar = {0.5, 0.125, 0.0625};
    // The group refers to cores 0 and 1, which are the positions in the two lists below: 0.25 goes
    // with 25% and 0.5 with 50%.
    value.cores.groups = {{QStringLiteral("Cores"), {0, 1}}};
    value.cores.values = {0.25, 0.5};
    value.cores.labels = {QStringLiteral("25%"), QStringLiteral("50%")};
    value.up = QStringLiteral("1.2 KB/s");
    value.down = QStringLiteral("3.4 MB/s");
    value.networkBar = {0.125, 0.75};
    value.kind = QStringLiteral("Wi-Fi");
    value.ipv4 = QStringLiteral("192.0.2.7");
    value.ipv6 = QStringLiteral("2001:db8::7");
    return value;
}

// The ways the cells go back to their empty values.
enum class Clearing { stop, reset, bothHalvesOff };

// How far the clock has to move before enqueued updates are handed over.
constexpr qint64 window = FramePublication::windowMilliseconds;

// The panel model's part: a publication that applies each batch, counting them, on a clock the
// test moves.
struct Panel {
    // The readers take the time of each request from this clock.
    Panel() { script.clock = &clock; }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // sampler and its readers go while the publication, the script and the clock still exist.
    ManualClock clock;
    Script script;
    int batches = 0;
    // The function captures this, so a Panel must stay where it was built.
    FramePublication publication{clock, [this](const QList<FramePublication::Update>& updates) {
                                     ++batches;
                                     for (const auto& update : updates)
                                         update();
                                 }};
    LiveStats live{&publication,
                   ModuleSources{[this] { return std::make_unique<ScriptedReader>(&script); },
                                 std::make_unique<QuietStorage>(),
                                 nullptr,
                                 nullptr,
                                 {}},
                   clock};
};

class FakeMonitor : public PathMonitor {
public:
    // Reports a single path from inside start(), so the network kind is known without asking the
    // machine that runs the test.
    void start(Handler handler) override {
        handler(PathInfo{QStringLiteral("fixeth0"), QStringLiteral("Ethernet"), 2});
    }
};

} // namespace

// Lets the test data carry the enum in a QVariant. It has to stand outside the unnamed namespace,
// because it specializes a Qt template.
Q_DECLARE_METATYPE(Clearing)

class TestLiveStats : public QObject {
    Q_OBJECT

private slots:
    void nothingRunsUntilStarted() {
        Panel panel;
        // Configuring just records the halves; 1200 ms is long enough to cross a whole second,
        // where a running loop would have ticked.
        panel.live.configure(true, false);
        panel.clock.advance(1200);
        QCOMPARE(panel.script.created, 0);
        QCOMPARE(panel.live.displayed(), PreparedStats());
    }

    void ticksReachTheCellsThroughThePublication() {
        Panel panel;
        panel.script.automatic = busy("42%");
        panel.live.start();
        // Checked without moving the clock: start() itself creates the reader and begins it.
        QCOMPARE(panel.script.created, 1);
        QCOMPARE(panel.script.begun, 1);
        // The first answer is already in, but only the publication's window assigns it.
        QCOMPARE(panel.live.system()->cpu.value(), "Unavailable");
        panel.clock.advance(window);
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
        QCOMPARE(panel.live.displayed(), busy("42%"));
    }

    void ticksFollowWholeSeconds() {
        Panel panel;
        // Started at an odd moment: the first tick is at once, the next on the whole second.
        panel.clock.wallOffset += 0.375;
        panel.script.automatic = busy("42%");
        panel.live.start();
        // Counting from the offset alone, the loop starts at 0.375 s and the clock ends at 2.375
        // s. That crosses two whole seconds, so with the immediate first tick there are three
        // requests.
        panel.clock.advance(2000);
        QCOMPARE(panel.script.askedAt.size(), 3);
        for (int i = 1; i < 3; ++i) {
            // A tick may come up to a quarter of a second late but not early: 2.01 leaves 0.01 and
            // passes, while 1.99 leaves 0.99 and fails.
            const double fraction = panel.script.askedAt[i] - std::floor(panel.script.askedAt[i]);
            QVERIFY2(fraction < 0.25, qPrintable(QString::number(panel.script.askedAt[i], 'f', 3)));
        }
        // Rules out two ticks around the same second.
        QVERIFY(panel.script.askedAt[2] - panel.script.askedAt[1] > 0.75);
    }

    void equalTicksNotifyOnce() {
        Panel panel;
        panel.script.automatic = busy("42%");
        // The spies are attached before start(), so that the first assignment is counted too.
        QSignalSpy cpu(&panel.live.system()->cpu, &DisplayCell::changed);
        QSignalSpy gpu(&panel.live.system()->gpu, &DisplayCell::changed);
        panel.live.start();
        // Long enough for the first tick's window, for the tick on the next whole second and for
        // that one's window.
        panel.clock.advance(1000 + window);
        QCOMPARE(panel.batches, 2);
        // Two batches were applied, but the second brought an equal value and a cell notifies on a
        // change alone. The gpu cell was given its empty value both times.
        QCOMPARE(cpu.count(), 1);
        QCOMPARE(gpu.count(), 0);
    }

    void lateAnswerOfAStoppedLoopIsDropped() {
        Panel panel;
        panel.live.start();
        QCOMPARE(panel.script.readers.size(), 1);
        ScriptedReader* reader = panel.script.readers.first();
        // No automatic answer is set, so the loop is left waiting on its first request.
        QCOMPARE(reader->pending(), 1);
        panel.live.stop(false);
        QCOMPARE(panel.script.stopped, 0); // still waiting for its answer
        reader->resolve(busy("42%"));
        // The answer frees the old loop to stop its reader and let it go, which takes a turn of
        // the event loop.
        QTRY_COMPARE(panel.script.destroyed, 1);
        QCOMPARE(panel.script.stopped, 1);
        panel.clock.advance(100);
        // Not one batch was published: the late answer was dropped before it was enqueued.
        QCOMPARE(panel.batches, 0);
        QCOMPARE(panel.live.displayed(), PreparedStats());
    }

    void lateAnswerOfAReconfiguredLoopIsDropped() {
        Panel panel;
        panel.live.start();
        // Both halves were on, so this is a change. The new loop starts at once with a reader of
        // its own, while the old reader still waits for its answer.
        panel.live.configure(true, false);
        QCOMPARE(panel.script.readers.size(), 2);
        ScriptedReader* old = panel.script.readers[0];
        ScriptedReader* current = panel.script.readers[1];
        QCOMPARE(current->flags, std::make_pair(true, false));

        // The current loop answers first and the old one last, so a stale answer that got through
        // would overwrite 30% with 99%.
        current->resolve(busy("30%"));
        old->resolve(busy("99%"));
        // That is the old reader; the one in use must keep running, which the last line checks
        // again.
        QTRY_COMPARE(panel.script.stopped, 1);
        panel.clock.advance(window);
        QCOMPARE(panel.batches, 1);
        panel.clock.advance(100);
        QCOMPARE(panel.live.system()->cpu.value(), "30%");
        // The network half is off in this loop, so its cells keep their empty values.
        QCOMPARE(panel.live.network()->kind.value(), "Unavailable");
        QCOMPARE(panel.live.network()->ipv4.value(), "Unavailable");
        QCOMPARE(panel.script.stopped, 1);
    }

    void enqueuedUpdateOfAStoppedLoopIsNotApplied() {
        ManualClock clock;
        Script script;
        script.clock = &clock;
        script.automatic = busy("42%");
        // Holds the updates back instead of applying them, so the test can run them after their
        // loop has ended.
        QList<FramePublication::Update> held;
        FramePublication publication(
            clock, [&](const QList<FramePublication::Update>& updates) { held.append(updates); });
        LiveStats live(&publication,
                       ModuleSources{[&] { return std::make_unique<ScriptedReader>(&script); },
                                     std::make_unique<QuietStorage>(),
                                     nullptr,
                                     nullptr,
                                     {}},
                       clock);
        live.start();
        clock.advance(window);
        QVERIFY(!held.isEmpty());
        // While the loop is current its updates land.
        held.takeLast()();
        // Shows that a held update does work, so the empty result at the end cannot come from an
        // update that does nothing.
        QCOMPARE(live.system()->cpu.value(), "42%");
        held.clear();
        // Clears the cells without stopping the loop, so the next second brings new updates to
        // hold.
        live.resetDisplays();
        QCOMPARE(live.displayed(), PreparedStats());

        clock.advance(1000);
        QVERIFY(!held.isEmpty());
        // The stop comes between enqueueing and applying. The updates must notice when they run
        // that their loop is over, because the publication applies what it has been given.
        live.stop(false);
        for (const auto& update : held)
            update();
        QCOMPARE(live.displayed(), PreparedStats());
    }

    void configureOffWhileVisibleLeavesEmptyValues() {
        Panel panel;
        panel.script.automatic = busy("42%");
        panel.live.start();
        panel.clock.advance(window);
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
        // The cells are empty as soon as configure() returns; the reader is stopped a little
        // later, hence the wait below.
        panel.live.configure(false, false);
        QCOMPARE(panel.live.displayed(), PreparedStats());
        QTRY_COMPARE(panel.script.stopped, 1);
        // Crosses at least one whole second, so a loop still running would have ticked again.
        panel.clock.advance(1500);
        QCOMPARE(panel.script.created, 1);
        QCOMPARE(panel.live.displayed(), PreparedStats());

        // Turning a half back on while visible starts a fresh loop.
        panel.live.configure(false, true);
        // There was no second start(): the sampler remembers that it was started and needs just a
        // half to be switched on.
        QCOMPARE(panel.script.created, 2);
        panel.clock.advance(window);
        QCOMPARE(panel.live.network()->kind.value(), "Ethernet");
        // The reader's answer holds 42% here too, but the system half is off and its cells ignore
        // it.
        QCOMPARE(panel.live.system()->cpu.value(), "Unavailable");
    }

    void unchangedConfigurationKeepsTheLoop() {
        Panel panel;
        panel.script.automatic = busy("42%");
        panel.live.start();
        panel.clock.advance(window);
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
        // Both halves are already on and the loop is running, so neither call may replace the
        // reader or clear the cells.
        panel.live.configure(true, true);
        panel.live.start();
        QCOMPARE(panel.script.created, 1);
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
    }

    void stopAndReset() {
        Panel panel;
        panel.script.automatic = busy("42%");
        panel.live.start();
        panel.clock.advance(window);
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
        panel.live.stop(false);
        // stop(false) leaves the last values on show; resetDisplays() or stop(true) clears them.
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
        panel.live.resetDisplays();
        QCOMPARE(panel.live.displayed(), PreparedStats());

        panel.live.start();
        QCOMPARE(panel.script.created, 2);
        panel.clock.advance(window);
        QCOMPARE(panel.live.system()->cpu.value(), "42%");
        panel.live.stop(true);
        QCOMPARE(panel.live.displayed(), PreparedStats());
        // Two loops ran, and both readers are let go in the end.
        QTRY_COMPARE(panel.script.destroyed, 2);
    }

    void goingAwayWhileAReaderIsBusy() {
        // Declared outside the block so that the reader can still report its destruction and the
        // count can be read afterwards.
        Script script;
        {
            ManualClock clock;
            script.clock = &clock;
            FramePublication publication(clock, [](const QList<FramePublication::Update>&) {});
            LiveStats live(&publication,
                           ModuleSources{[&] { return std::make_unique<ScriptedReader>(&script); },
                                         std::make_unique<QuietStorage>(),
                                         nullptr,
                                         nullptr,
                                         {}},
                           clock);
            live.start();
            QCOMPARE(script.readers.first()->pending(), 1);
        }
        // Compared without waiting: the reader must be gone by the time the sampler's destructor
        // is done, even with a request still open.
        QCOMPARE(script.destroyed, 1);
    }

    // The views bind these names; a cell renamed or dropped breaks them.
    void cellsKeepTheirNames_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // The lists are compared as a whole, order included, so a new cell has to be added at its
        // alphabetical place.
        QTest::newRow("System") << cellPropertyNames(SystemStats::staticMetaObject)
                                << QStringList{"app",       "compressed", "cores",  "cpu",
                                               "cpuBar",    "gpu",        "gpuBar", "memory",
                                               "memoryBar", "pressure",   "swap",   "system",
                                               "user",      "wired"};
        // The bar cell is filled from the networkBar field; cell names and field names are not the
        // same throughout.
        QTest::newRow("Network") << cellPropertyNames(NetworkStats::staticMetaObject)
                                 << QStringList{"bar", "down", "ipv4", "ipv6", "kind", "up"};
    }

    void cellsKeepTheirNames() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(names, expected);
    }

    // Every cell the views can bind takes its value from a tick and gives it back when cleared.
    void everyCellFollowsATickAndItsClearing_data() {
        QTest::addColumn<Clearing>("clearing");
        QTest::newRow("stop, clearing") << Clearing::stop;
        QTest::newRow("panel closed") << Clearing::reset;
        QTest::newRow("both halves off") << Clearing::bothHalvesOff;
    }

    void everyCellFollowsATickAndItsClearing() {
        QFETCH(Clearing, clearing);
        Panel panel;
        panel.script.automatic = everyFieldRead();
        // The watching starts before the first tick, so initial holds the empty value and the
        // change counts start at zero.
        std::vector<WatchedCell> cells = watchCells(panel.live.system());
        for (WatchedCell& cell : watchCells(panel.live.network()))
            cells.push_back(std::move(cell));
        // 14 cells of the system half and 6 of the network half. A new cell changes this number.
        QCOMPARE(int(cells.size()), 20);
        panel.live.start();
        panel.clock.advance(window);
        QCOMPARE(panel.batches, 1);
        for (const WatchedCell& cell : cells) {
            // Exactly one notification for each cell, so no cell passes through an intermediate
            // value within the tick.
            QVERIFY2(cell.changes->count() == 1, qPrintable(cell.name));
            QVERIFY2(cell.cell->variant() != cell.initial, qPrintable(cell.name));
        }
        QCOMPARE(panel.live.displayed(), everyFieldRead());

        switch (clearing) {
        case Clearing::stop:
            panel.live.stop(true);
            break;
        case Clearing::reset:
            // Closing the panel takes two steps: the first keeps the values, the second clears
            // them.
            panel.live.stop(false);
            panel.live.resetDisplays();
            break;
        case Clearing::bothHalvesOff:
            panel.live.configure(false, false);
            break;
        }
        for (const WatchedCell& cell : cells) {
            // The second notification is the clearing itself; a third would mean that a cell was
            // cleared twice or filled again.
            QVERIFY2(cell.changes->count() == 2, qPrintable(cell.name));
            QVERIFY2(cell.cell->variant() == cell.initial, qPrintable(cell.name));
        }
        QCOMPARE(panel.live.displayed(), PreparedStats());
    }

    void machineReaderOnAFixture() {
        // The expected texts, such as 7.5 / 16 GB, need a decimal point, whatever locale the
        // machine uses.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString root = QStringLiteral(VANTOREL_FIXTURES "/machines/hybrid-10");
        int batches = 0;
        ManualClock clock;
        FramePublication publication(clock, [&](const QList<FramePublication::Update>& updates) {
            ++batches;
            for (const auto& update : updates)
                update();
        });
        LiveStats live(
            &publication,
            ModuleSources{[&] {
                              // The readings come from the fixture's folders and the network path
                              // from the fake monitor, so the expected values do not depend on
                              // this machine.
                              return std::make_unique<StatsReader>(
                                  KernelRoots{root + "/proc", root + "/sys", root + "/dev"},
                                  [] { return std::make_unique<FakeMonitor>(); });
                          },
                          std::make_unique<QuietStorage>(),
                          nullptr,
                          nullptr,
                          {}},
            clock);
        live.start();
        // The reader answers from its own thread; meanwhile the clock moves a millisecond per
        // look, far from the next second.
        const auto published = [&] {
            clock.advance(1);
            return batches;
        };
        // The macro evaluates its expression again and again. Each look moves the clock on, so the
        // window can run out once the answer is in.
        QTRY_COMPARE(published(), 1);
        const PreparedStats first = live.displayed();
        // No earlier ticks yet: no processor usage and no rate, everything else already read.
        QCOMPARE(first.cpu, "Unavailable");
        QCOMPARE(first.user, "User Unavailable");
        QCOMPARE(first.up, "—");
        QCOMPARE(first.memory, "7.5 / 16 GB");
        QCOMPARE(first.gpu, "37%");
        QCOMPARE(first.pressure, MemoryPressure::normal);
        QCOMPARE(first.kind, "Ethernet");
        live.stop(true);
        QCOMPARE(live.displayed(), PreparedStats());
    }
};

// The cells need no window system, but the waits above do need the event loop of a core
// application.
QTEST_GUILESS_MAIN(TestLiveStats)
#include "tst_livestats.moc"
