/*
 * Checks how system and network figures are read from a folder laid out like /proc, /sys and /dev,
 * and how they become the texts and bars on screen. A Bench joins a StatsReader to such a folder,
 * a fake monitor that reports connections on demand, and a clock the test moves. The usual path is
 * begin(), wait, then one tick per sample() or prepared(), with files, clock or connection changed
 * in between. Processor usage and network rates are differences between two ticks, so the order of
 * writes and ticks matters. The last tests call the file reader, the processor list parser and the
 * grouping and interface rules directly.
 */
#include "Fixtures.h"
#include "NetworkPath.h"
#include "ProcessorClusters.h"
#include "StatsReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Stands in for the routing monitor: the test decides which interface is the network.
struct FakePaths {
    // Set by FakeMonitor::start() and emptied when that monitor is destroyed, so it is usable just
    // between the two.
    PathMonitor::Handler handler;
    // Answered from start(), as the real monitor answers its first look.
    std::optional<PathInfo> first;
    // The counts live here and not in the monitor, so a test can still read them after the reader
    // has let its monitor go.
    int created = 0;
    int destroyed = 0;

    // Runs the handler on the caller's thread before returning. A monitor must have been started,
    // so tests wait for begin() with the network half on before they call this.
    void deliver(const std::optional<PathInfo>& path) const { handler(path); }
};

// Shares its state with the test instead of owning it: the reader decides when the monitor dies,
// while the test keeps its own hold on FakePaths.
class FakeMonitor : public PathMonitor {
public:
    explicit FakeMonitor(std::shared_ptr<FakePaths> paths)
        : m_paths(std::move(paths)) {
        ++m_paths->created;
    }
    ~FakeMonitor() override {
        // Dropping the handler also releases whatever it captured, so nothing of the reader is
        // kept alive through FakePaths once the monitor is gone.
        m_paths->handler = {};
        ++m_paths->destroyed;
    }
    void start(Handler handler) override {
        // Stored before the first answer is given, because that answer goes out through the stored
        // handler.
        m_paths->handler = std::move(handler);
        if (m_paths->first)
            m_paths->handler(m_paths->first);
    }

private:
    std::shared_ptr<FakePaths> m_paths;
};

// VANTOREL_FIXTURES must be a string literal, since it is joined to the rest of the path at
// compile time. Tests with a local variable called machine reach this function as ::machine.
QString machine(const QString& name) {
    return QStringLiteral(VANTOREL_FIXTURES "/machines/") + name;
}

// The three roots sit side by side in one folder, so a fixture or a copy of it needs the same
// layout.
KernelRoots rootsOf(const QString& folder) {
    return {folder + QStringLiteral("/proc"), folder + QStringLiteral("/sys"),
            folder + QStringLiteral("/dev")};
}

// A writable copy of a fixture machine, so a test can move its counters between ticks.
bool copyMachine(const QString& name, const QString& target) {
    const QString source = machine(name);
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Cutting off the source prefix leaves the path inside the machine with its leading slash:
        // plain-4/proc/stat becomes /proc/stat, which is then appended to the target.
        const QString copy = target + file.mid(source.size());
        // QFile::copy neither creates folders nor overwrites, so the folder is made first and a
        // file already at the target makes the whole copy fail.
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

// Replaces the whole file and makes missing folders, so a test can also add a file the fixture
// lacks. A failed open is recorded as a test failure, but QVERIFY returns from this helper alone
// and the calling test runs on.
void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// user nice system idle iowait irq softirq steal guest guest_nice
using StatRow = std::array<quint64, 10>;

// Builds a /proc/stat with one line per row, the list position being the processor number. The
// summary line is all zeros, so the totals expected in the tests can come from nothing but the
// processor lines.
QByteArray statText(const QList<StatRow>& rows) {
    QByteArray text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (int i = 0; i < rows.size(); ++i) {
        text += "cpu" + QByteArray::number(i);
        for (quint64 value : rows[i])
            text += ' ' + QByteArray::number(value);
        text += '\n';
    }
    return text + "intr 1 0\nctxt 100\nbtime 1765700000\nprocesses 10\n";
}

// Processor i is i tenths busy over the step: user 6i, system 2i + irq i + softirq i,
// idle 95 - 10i + iowait 5.
QList<StatRow> advanced(QList<StatRow> rows, int steps) {
    for (int i = 0; i < rows.size(); ++i) {
        const quint64 k = quint64(i) * steps;
        rows[i][0] += 6 * k;
        rows[i][2] += 2 * k;
        rows[i][5] += k;
        rows[i][6] += k;
        rows[i][3] += quint64(95 * steps) - 10 * k;
        rows[i][4] += quint64(5 * steps);
    }
    return rows;
}

// The counters start well above zero and differ slightly in user time, so a reading taken as it
// stands, without subtracting the one before, would not give the shares the tests expect.
QList<StatRow> startRows(int count) {
    QList<StatRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({1000u + i, 10, 500, 9000, 50, 5, 5, 0, 0, 0});
    return rows;
}

// Arguments are byte totals since start, not rates. Loopback is present with fixed counters, so
// the reader has to pick its line by name and not by position.
QByteArray netDev(quint64 ethReceived, quint64 ethSent, quint64 wlanReceived, quint64 wlanSent) {
    // Each row has eight receive columns followed by eight transmit columns. The seven fixed
    // numbers after the received bytes keep the sent bytes in the ninth column, where the header
    // places them.
    const auto row = [](const char* name, quint64 received, quint64 sent) {
        return QByteArray(name) + ": " + QByteArray::number(received) + " 10 0 0 0 0 0 0 " +
               QByteArray::number(sent) + " 10 0 0 0 0 0 0\n";
    };
    return "Inter-|   Receive                                                |  Transmit\n"
           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
           "errs drop fifo colls carrier compressed\n" +
           row("    lo", 100, 100) + row("fixeth0", ethReceived, ethSent) +
           row("fixwlan0", wlanReceived, wlanSent);
}

using Capacities = QMap<int, quint64>;

// The index is part of an interface's identity beside its name; kindAloneKeepsTheRate changes the
// one and then the other part of this value to show which of them ends a rate.
const PathInfo wired{QStringLiteral("fixeth0"), QStringLiteral("Ethernet"), 2};
const PathInfo wireless{QStringLiteral("fixwlan0"), QStringLiteral("Wi-Fi"), 3};

// A reader on a fixture tree with a fake monitor and a clock the test sets.
struct Bench {
    // Held jointly by the bench, the factory given to the reader and the monitors it makes.
    std::shared_ptr<FakePaths> paths = std::make_shared<FakePaths>();
    // In seconds, starting at 100. It is atomic because the reader delivers through futures and
    // may load the time on a thread other than the one that stores it.
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(100.0);
    std::unique_ptr<StatsReader> reader;

    // The lambdas capture shares of the state and not the bench itself, so they stay valid
    // whatever happens to the bench's members.
    explicit Bench(const QString& folder) {
        reader = std::make_unique<StatsReader>(
            rootsOf(folder), [paths = paths] { return std::make_unique<FakeMonitor>(paths); },
            [clock = clock] { return clock->load(); });
    }
    // Blocks until the tick is done, so a file written before the call is in place for the read.
    // Both this and prepared() advance the same reader: a baseline taken by one serves the
    // difference reported by the other.
    std::optional<StatsSnapshot> sample() { return reader->sample().result(); }
    std::optional<PreparedStats> prepared() { return reader->prepared().result(); }
    void deliver(const std::optional<PathInfo>& path) { paths->deliver(path); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending.
class TestStatsReader : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Expected texts such as "7.5 / 16 GB" rely on a decimal point,
    // which another default locale could replace.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Performance comes first even where its processors have the higher numbers, as 4 to 7 do on
    // big-little-8. Equal or absent cluster data gives an empty list, not one group holding
    // everything.
    void clusters_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QList<CoreGroup>>("groups");
        QTest::newRow("Intel hybrid")
            << "hybrid-10"
            << QList<CoreGroup>{{"Performance", {0, 1, 2, 3}}, {"Efficiency", {4, 5, 6, 7, 8, 9}}};
        QTest::newRow("big.LITTLE")
            << "big-little-8"
            << QList<CoreGroup>{{"Performance", {4, 5, 6, 7}}, {"Efficiency", {0, 1, 2, 3}}};
        QTest::newRow("equal capacities") << "plain-4" << QList<CoreGroup>{};
        QTest::newRow("no cluster information") << "truncated-stat" << QList<CoreGroup>{};
    }

    // One tick is enough here, because groups do not depend on a difference between readings.
    void clusters() {
        QFETCH(QString, machine);
        QFETCH(QList<CoreGroup>, groups);
        Bench bench(::machine(machine));
        bench.reader->begin(true, false).waitForFinished();
        const std::optional<StatsSnapshot> snapshot = bench.sample();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->groups, groups);
    }

    // Here an empty grouping turns into a single group named "Cores", unlike the snapshot's empty
    // list in clusters().
    void coreGroupsOnScreen_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<CoreGroup>>("groups");
        QTest::newRow("Intel hybrid")
            << "hybrid-10" << 10
            << QList<CoreGroup>{{"Performance", {0, 1, 2, 3}}, {"Efficiency", {4, 5, 6, 7, 8, 9}}};
        QTest::newRow("no clusters") << "plain-4" << 4 << QList<CoreGroup>{{"Cores", {0, 1, 2, 3}}};
        // The clusters cover processors 0 to 9 while the stat text lists 12. Keeping the two
        // groups would leave 10 and 11 off the screen, so the whole set falls back to one group.
        QTest::newRow("clusters that miss processors")
            << "hybrid-10" << 12
            << QList<CoreGroup>{{"Cores", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
    }

    void coreGroupsOnScreen() {
        QFETCH(QString, machine);
        QFETCH(int, count);
        QFETCH(QList<CoreGroup>, groups);
        QTemporaryDir folder;
        QVERIFY(copyMachine(machine, folder.path()));
        write(folder.filePath("proc/stat"), statText(startRows(count)));
        Bench bench(folder.path());
        bench.reader->begin(true, false).waitForFinished();
        // This tick only lays down the baseline; the cores are filled by the next one, after the
        // counters have moved.
        QVERIFY(bench.prepared());
        write(folder.filePath("proc/stat"), statText(advanced(startRows(count), 1)));
        const std::optional<PreparedStats> second = bench.prepared();
        QVERIFY(second);
        QCOMPARE(second->cores.groups, groups);
        QCOMPARE(second->cores.values.size(), count);
    }

    // With several cards the busiest valid one counts: 20 and 60 give 0.6. A value above 100 is
    // left out and not clamped, otherwise 37 and 150 would give 1.
    void gpu_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<std::optional<double>>("busy");
        QTest::addColumn<QString>("text");
        QTest::newRow("37 and an out-of-range 150") << "hybrid-10" << std::optional(0.37) << "37%";
        QTest::newRow("20 and 60") << "big-little-8" << std::optional(0.6) << "60%";
        QTest::newRow("no counter") << "plain-4" << std::optional<double>() << "Unavailable";
    }

    void gpu() {
        QFETCH(QString, machine);
        QFETCH(std::optional<double>, busy);
        QFETCH(QString, text);
        Bench bench(::machine(machine));
        bench.reader->begin(true, false).waitForFinished();
        QCOMPARE(bench.sample()->gpu, busy);
        const std::optional<PreparedStats> prepared = bench.prepared();
        QCOMPARE(prepared->gpu, text);
        // A machine without a counter still gets one bar segment, of length zero, while the text
        // says "Unavailable".
        QCOMPARE(prepared->gpuBar, QList<double>{steppedFraction(busy.value_or(0))});
    }

    void gpuCardsAreLookedUpAgainAfterAFailedRead() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("hybrid-10", folder.path()));
        Bench bench(folder.path());
        bench.reader->begin(true, false).waitForFinished();
        QCOMPARE(bench.sample()->gpu, 0.37);
        // A card that appears later is not seen while the known cards read fine.
        write(folder.filePath("sys/class/drm/card2/device/gpu_busy_percent"), "80\n");
        QCOMPARE(bench.sample()->gpu, 0.37);
        // Text that is not a number makes the known card fail. That tick reports nothing, and the
        // one after it lists the cards again and finds card2 at 80, hence 0.8. The failure costs
        // exactly one tick.
        write(folder.filePath("sys/class/drm/card0/device/gpu_busy_percent"), "busy\n");
        QCOMPARE(bench.sample()->gpu, std::nullopt);
        QCOMPARE(bench.sample()->gpu, 0.8);
    }

    void gpuIsSoughtOncePerSessionOnAMachineWithoutOne() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("plain-4", folder.path()));
        // Gives the machine a card folder without a busy counter, so the search finds a card but
        // nothing to read from it.
        write(folder.filePath("sys/class/drm/card0/device/vendor"), "0x8086\n");
        Bench bench(folder.path());
        bench.reader->begin(true, false).waitForFinished();
        QCOMPARE(bench.sample()->gpu, std::nullopt);
        // No listing of the cards at every tick: a counter that appears is seen at the next open.
        write(folder.filePath("sys/class/drm/card0/device/gpu_busy_percent"), "50\n");
        QCOMPARE(bench.sample()->gpu, std::nullopt);
        // A second reader on the same folder stands for the next open. It searches afresh and
        // finds the counter the first reader went on ignoring.
        Bench reopened(folder.path());
        reopened.reader->begin(true, false).waitForFinished();
        QCOMPARE(reopened.sample()->gpu, 0.5);
    }

    // The used figure is the sum of the three parts, 5.0 + 1.0 + 1.5 = 7.5, with swap kept apart.
    // The bar does not divide by the printed total: 5.0 of 16 would be 160 steps of 512, but 164
    // are expected, which fits a whole of about 15.6. The same holds for plain-4, with 336 steps
    // where 5.0 of 8 would give 320.
    void memory_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("bar");
        QTest::newRow("with Zswap")
            << "hybrid-10"
            << QStringList{"7.5 / 16 GB", "App 5.0", "Wired 1.0", "Compressed 1.5", "Swap 0.5 GB"}
            << QList<double>{164 / 512.0, 33 / 512.0, 49 / 512.0};
        QTest::newRow("older kernel, no swap in use")
            << "plain-4"
            << QStringList{"6.0 / 8 GB", "App 5.0", "Wired 1.0", "Compressed 0.0", "Swap 0.0 GB"}
            << QList<double>{336 / 512.0, 67 / 512.0, 0};
    }

    void memory() {
        QFETCH(QString, machine);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, bar);
        Bench bench(::machine(machine));
        bench.reader->begin(true, false).waitForFinished();
        const std::optional<PreparedStats> prepared = bench.prepared();
        QVERIFY(prepared);
        // The extra parentheses stop the macro from splitting the braced list at its commas.
        QCOMPARE((QStringList{prepared->memory, prepared->app, prepared->wired,
                              prepared->compressed, prepared->swap}),
                 texts);
        QCOMPARE(prepared->memoryBar, bar);
    }

    // A missing pressure file must come out as unavailable, not as normal, so that lack of data is
    // never shown as good news.
    void pressure_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<MemoryPressure>("pressure");
        QTest::newRow("quiet") << "hybrid-10" << MemoryPressure::normal;
        QTest::newRow("some stalls") << "big-little-8" << MemoryPressure::warning;
        QTest::newRow("full stalls") << "truncated-stat" << MemoryPressure::critical;
        QTest::newRow("no pressure file") << "plain-4" << MemoryPressure::unavailable;
    }

    void pressure() {
        QFETCH(QString, machine);
        QFETCH(MemoryPressure, pressure);
        Bench bench(::machine(machine));
        bench.reader->begin(true, false).waitForFinished();
        QCOMPARE(bench.sample()->pressure, pressure);
    }

    // Unlike the GPU counter, a pressure file that was absent on one tick is looked for again on
    // the next, within the same session.
    void pressureFollowsTheFileEveryTick() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("plain-4", folder.path()));
        Bench bench(folder.path());
        bench.reader->begin(true, false).waitForFinished();
        QCOMPARE(bench.sample()->pressure, MemoryPressure::unavailable);
        // Some stalls at 11.00 with full stalls at 0.00 are enough for a warning.
        write(folder.filePath("proc/pressure/memory"),
              "some avg10=11.00 avg60=0 avg300=0 total=1\nfull avg10=0.00 avg60=0 avg300=0 "
              "total=1\n");
        QCOMPARE(bench.sample()->pressure, MemoryPressure::warning);
    }

    void processorUsageFromTheSecondTick() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("hybrid-10", folder.path()));
        write(folder.filePath("proc/stat"), statText(startRows(10)));
        Bench bench(folder.path());
        bench.reader->begin(true, false).waitForFinished();

        // Counters alone say nothing about current usage, so the first tick leaves the processor
        // block empty. Memory needs no earlier reading and is already filled in.
        const std::optional<PreparedStats> first = bench.prepared();
        QVERIFY(first);
        QCOMPARE(first->cpu, "Unavailable");
        QCOMPARE(first->user, "User Unavailable");
        QCOMPARE(first->system, "System Unavailable");
        QCOMPARE(first->cores, CorePresentation());
        QCOMPARE(first->memory, "7.5 / 16 GB");

        write(folder.filePath("proc/stat"), statText(advanced(startRows(10), 1)));
        // Processor i has 10i busy out of 100, so the cores read 0 to 0.9. The mean of i is 4.5:
        // total 0.45, user 6 x 4.5 = 27%, system 4 x 4.5 = 18% with irq and softirq counted in.
        // Processor 0 gains 5 iowait and still reads 0, so waiting counts as idle.
        const std::optional<StatsSnapshot> second = bench.sample();
        QVERIFY(second && second->cpu);
        QCOMPARE(second->cpu->cores.size(), 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(second->cpu->cores[i], i / 10.0);
        QCOMPARE(second->cpu->total, 0.45);
        QCOMPARE(second->cpu->user, 0.27);
        QCOMPARE(second->cpu->system, 0.18);

        // Another equal step, so the shares stay the same and now appear as text.
        write(folder.filePath("proc/stat"), statText(advanced(startRows(10), 2)));
        const std::optional<PreparedStats> third = bench.prepared();
        QCOMPARE(third->cpu, "45%");
        QCOMPARE(third->user, "User 27%");
        QCOMPARE(third->system, "System 18%");
        // Bars move in steps of 1/512: 0.27 x 512 = 138.24 becomes 138, and 0.18 x 512 = 92.16
        // becomes 92.
        QCOMPARE(third->cpuBar, (QList<double>{138 / 512.0, 92 / 512.0}));
        QCOMPARE(third->cores.labels, (QStringList{"0%", "10%", "20%", "30%", "40%", "50%", "60%",
                                                   "70%", "80%", "90%"}));
    }

    void truncatedStatBreaksTheChain() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("truncated-stat", folder.path()));
        QFile fixture(folder.filePath("proc/stat"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray truncated = fixture.readAll();
        // An empty fixture would also give no usage, and the test would then pass without trying a
        // cut-off text.
        QVERIFY(!truncated.isEmpty());
        Bench bench(folder.path());
        bench.reader->begin(true, false).waitForFinished();
        // Each call writes the file and takes one tick, so the calls below form one chain and
        // cannot be reordered.
        const auto usageAfter = [&](const QByteArray& stat) {
            write(folder.filePath("proc/stat"), stat);
            return bench.sample()->cpu.has_value();
        };
        QVERIFY(!usageAfter(truncated));
        // A complete text, but the reading before it was unusable, so there is nothing to subtract
        // from.
        QVERIFY(!usageAfter(statText(startRows(8))));
        QVERIFY(usageAfter(statText(advanced(startRows(8), 1))));
        QVERIFY(!usageAfter(truncated));
        // An older good reading exists, yet it is not used across the gap: after a broken text,
        // usage needs two good readings in a row again.
        QVERIFY(!usageAfter(statText(advanced(startRows(8), 2))));
        QVERIFY(usageAfter(statText(advanced(startRows(8), 3))));
    }

    // A tick asked for while the reader is still beginning (a busy machine) already knows the
    // connection the monitor found in its first look.
    void firstLookServesTheFirstTick() {
        Bench bench(machine("hybrid-10"));
        // Must be set before begin(), because start() looks at it just once.
        bench.paths->first = wired;
        // Deliberately not waited for. The tick asked for next has to queue behind the beginning,
        // so by the time its result is there, begin() must have finished too.
        const QFuture<void> begun = bench.reader->begin(false, true);
        const std::optional<PreparedStats> tick = bench.prepared();
        QVERIFY(begun.isFinished());
        QCOMPARE(tick->kind, "Ethernet");
    }

    void rateAndInterfaceSwitch() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("hybrid-10", folder.path()));
        write(folder.filePath("proc/net/dev"), netDev(1'000'000, 1'000'000, 5'000'000, 5'000'000));
        Bench bench(folder.path());
        bench.reader->begin(false, true).waitForFinished();
        QCOMPARE(bench.paths->created, 1);

        // Before the monitor has spoken there is no network block.
        std::optional<PreparedStats> tick = bench.prepared();
        QCOMPARE(tick->kind, "Unavailable");

        bench.deliver(wired);
        tick = bench.prepared();
        QCOMPARE(tick->kind, "Ethernet");
        // The first reading of an interface is only a baseline, so the rate shows a dash while the
        // kind is already known.
        QCOMPARE(tick->up, "—");
        QCOMPARE(tick->down, "—");
        QCOMPARE(tick->networkBar, (QList<double>{0, 0}));
        // fixeth0 has no address on this machine.
        QCOMPARE(tick->ipv4, "Unavailable");
        QCOMPARE(tick->ipv6, "");

        // One second passes while received grows by 4,000,000 and sent by 500,000 bytes, giving
        // 4.0 MB/s and 500.0 KB/s in decimal units. The bar lists up before down and scales both
        // by the peak: 0.5 / 4 = 0.125 and 4 / 4 = 1.
        bench.clock->store(101);
        write(folder.filePath("proc/net/dev"), netDev(5'000'000, 1'500'000, 5'000'000, 5'000'000));
        tick = bench.prepared();
        QCOMPARE(tick->down, "4.0 MB/s");
        QCOMPARE(tick->up, "500.0 KB/s");
        QCOMPARE(tick->networkBar, (QList<double>{0.125, 1}));

        // The connection moves to Wi-Fi: one tick without a rate, and the peak starts afresh.
        bench.deliver(wireless);
        // The clock moves on, so the missing rate below comes from the change of interface and not
        // from a step of zero seconds.
        bench.clock->store(102);
        tick = bench.prepared();
        QCOMPARE(tick->kind, "Wi-Fi");
        QCOMPARE(tick->down, "—");
        QCOMPARE(tick->networkBar, (QList<double>{0, 0}));

        // Wi-Fi gains 500,000 received and 100,000 sent bytes in one second. Against the floor of
        // 1 MB/s that is 0.5 and 0.1, the latter 51.2 steps and so 51 of 512.
        bench.clock->store(103);
        write(folder.filePath("proc/net/dev"), netDev(5'000'000, 1'500'000, 5'500'000, 5'100'000));
        tick = bench.prepared();
        QCOMPARE(tick->down, "500.0 KB/s");
        QCOMPARE(tick->up, "100.0 KB/s");
        // Scaled by the 1 MB/s floor, not by the 4 MB/s seen on Ethernet.
        QCOMPARE(tick->networkBar, (QList<double>{51 / 512.0, 0.5}));
    }

    void kindAloneKeepsTheRate() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("hybrid-10", folder.path()));
        write(folder.filePath("proc/net/dev"), netDev(1'000'000, 1'000'000, 0, 0));
        Bench bench(folder.path());
        bench.reader->begin(false, true).waitForFinished();
        bench.deliver(wired);
        QVERIFY(bench.prepared());
        // Name and index are unchanged, so the counters still belong to the same interface:
        // 200,000 bytes in one second remain a valid difference, shown under the new kind.
        bench.deliver(PathInfo{wired.name, QStringLiteral("Other"), wired.index});
        bench.clock->store(101);
        write(folder.filePath("proc/net/dev"), netDev(1'200'000, 1'000'000, 0, 0));
        const std::optional<PreparedStats> tick = bench.prepared();
        QCOMPARE(tick->kind, "Other");
        QCOMPARE(tick->down, "200.0 KB/s");

        // A new index under the same name is another interface.
        bench.deliver(PathInfo{wired.name, wired.kind, 7});
        bench.clock->store(102);
        write(folder.filePath("proc/net/dev"), netDev(1'400'000, 1'000'000, 0, 0));
        QCOMPARE(bench.prepared()->down, "—");
    }

    // When the tick comes, the connection equals that of the last tick, so comparing those two
    // would miss the change. Each delivery has to count by itself, including the ones between
    // ticks.
    void switchingAwayAndBackBetweenTicksGivesNoRate() {
        QTemporaryDir folder;
        QVERIFY(copyMachine("hybrid-10", folder.path()));
        write(folder.filePath("proc/net/dev"), netDev(1'000'000, 1'000'000, 0, 0));
        Bench bench(folder.path());
        bench.reader->begin(false, true).waitForFinished();
        bench.deliver(wired);
        QVERIFY(bench.prepared());
        bench.deliver(wireless);
        bench.deliver(wired);
        bench.clock->store(101);
        write(folder.filePath("proc/net/dev"), netDev(1'200'000, 1'000'000, 0, 0));
        QCOMPARE(bench.prepared()->down, "—");
    }

    // Losing the connection empties the network part alone; the reader goes on and still returns a
    // snapshot.
    void lostPathClearsTheNetworkBlock() {
        Bench bench(machine("hybrid-10"));
        bench.reader->begin(false, true).waitForFinished();
        bench.deliver(wired);
        QVERIFY(bench.sample()->network);
        bench.deliver(std::nullopt);
        const std::optional<StatsSnapshot> snapshot = bench.sample();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->network, std::nullopt);
    }

    // Addresses come from the running machine, not from the fixture folder, so the expected values
    // are gathered from its real loopback interface and the test is skipped where there is none.
    void addressesOfTheInterface() {
        const QNetworkInterface loopback = QNetworkInterface::interfaceFromName("lo");
        if (!loopback.isValid())
            QSKIP("this machine has no loopback interface named lo");
        QStringList ipv4;
        QStringList ipv6;
        for (const QNetworkAddressEntry& entry : loopback.addressEntries())
            (entry.ip().protocol() == QAbstractSocket::IPv4Protocol ? ipv4 : ipv6)
                .append(entry.ip().toString());
        // The first address in text order is the one expected, which makes the choice independent
        // of the order the system lists them in.
        std::sort(ipv4.begin(), ipv4.end());
        std::sort(ipv6.begin(), ipv6.end());

        Bench bench(machine("hybrid-10"));
        bench.reader->begin(false, true).waitForFinished();
        bench.deliver(PathInfo{"lo", "Other", quint32(loopback.index())});
        const std::optional<PreparedStats> tick = bench.prepared();
        // The two families differ when absent: a missing IPv4 address reads "Unavailable", a
        // missing IPv6 address is an empty text.
        QCOMPARE(tick->ipv4, ipv4.value(0, "Unavailable"));
        QCOMPARE(tick->ipv6, ipv6.value(0));
    }

    // The first flag of begin() turns on the system half, the second the network half. hybrid-10
    // has memory, GPU and cluster data, as other tests show, so the empty fields here come from
    // the flag and not from the fixture.
    void halvesCanBeLeftOut() {
        Bench network(machine("hybrid-10"));
        network.reader->begin(false, true).waitForFinished();
        network.deliver(wired);
        const std::optional<StatsSnapshot> onlyNetwork = network.sample();
        QVERIFY(onlyNetwork && onlyNetwork->network);
        QCOMPARE(onlyNetwork->memory, std::nullopt);
        QCOMPARE(onlyNetwork->gpu, std::nullopt);
        QCOMPARE(onlyNetwork->swap, std::nullopt);
        QCOMPARE(onlyNetwork->pressure, MemoryPressure::unavailable);
        QCOMPARE(onlyNetwork->groups, QList<CoreGroup>());

        Bench system(machine("hybrid-10"));
        system.reader->begin(true, false).waitForFinished();
        // With the network half off, the monitor factory is not even called.
        QCOMPARE(system.paths->created, 0);
        const std::optional<StatsSnapshot> onlySystem = system.sample();
        QVERIFY(onlySystem && onlySystem->memory);
        QCOMPARE(onlySystem->network, std::nullopt);
    }

    // Before begin() and after stop() a tick yields no snapshot at all, as opposed to one with
    // empty fields.
    void idleAndEndedReadersReadNothing() {
        Bench bench(machine("hybrid-10"));
        QCOMPARE(bench.sample(), std::nullopt);
        QCOMPARE(bench.prepared(), std::nullopt);
        bench.reader->begin(true, true).waitForFinished();
        QVERIFY(bench.sample());
        bench.reader->stop().waitForFinished();
        // The monitor is already gone when the future of stop() finishes.
        QCOMPARE(bench.paths->destroyed, 1);
        QCOMPARE(bench.sample(), std::nullopt);
        // Stopping is final: a later begin() completes but makes no second monitor, and ticks stay
        // empty.
        bench.reader->begin(true, true).waitForFinished();
        QCOMPARE(bench.paths->created, 1);
        QCOMPARE(bench.prepared(), std::nullopt);
    }

    // The kernel writes files such as /proc/net/dev, /proc/diskstats and mountinfo record by
    // record and hands out at most about a page per read, ending on a whole line: a text
    // longer than that must still be read to its end.
    void kernelFilesReadPastOnePage() {
        // Alternating protections keep neighbouring mappings apart, one maps line each.
        const long page = ::sysconf(_SC_PAGESIZE);
        const int count = 200;
        void* area =
            ::mmap(nullptr, size_t(page * count), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(area != MAP_FAILED);
        const auto address = [&](int i) { return quintptr(area) + quintptr(page * i); };
        for (int i = 0; i < count; i += 2)
            QCOMPARE(::mprotect(reinterpret_cast<void*>(address(i)), size_t(page),
                                PROT_READ | PROT_WRITE),
                     0);

        KernelFile file(QStringLiteral("/proc/self/maps"));
        // Reading twice through the same object checks that the second read starts again at the
        // top of the file and does not go on from its end.
        for (int read = 0; read < 2; ++read) {
            const std::optional<QByteArrayView> text = file.read();
            QVERIFY(text);
            // Makes sure the text really is several pages long, so a reader that stopped after one
            // read would be caught.
            QVERIFY(text->size() > 3 * page);
            QVERIFY(text->endsWith('\n'));
            // The first page may merge with a mapping just before the area that has the same
            // protection, so its line can start lower; every later page starts its own line.
            for (int i = 1; i < count; ++i)
                QVERIFY2(text->contains(QByteArray::number(address(i), 16) + '-'),
                         qPrintable(QString::number(i)));
        }
        // The one-off read has to reach the end as well, shown by the line of the last page.
        const std::optional<QByteArray> whole =
            KernelFiles::read(QStringLiteral("/proc/self/maps"));
        QVERIFY(whole);
        QVERIFY(whole->contains(QByteArray::number(address(count - 1), 16) + '-'));
        ::munmap(area, size_t(page * count));
    }

    // A file written in one piece is taken in one read when it fits the buffer; one that does
    // not, or that grows or shrinks between reads, is still read whole.
    void onePieceFilesReadWhole_data() {
        // The sizes in a row are written one after the other to the same file, with a read after
        // each.
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("small") << QList<int>{100, 100};
        QTest::newRow("empty") << QList<int>{0, 5};
        // One byte below, at and above 4096. A text that exactly fills a buffer must not be cut
        // short or mistaken for a failure.
        QTest::newRow("about the first buffer") << QList<int>{4095, 4096, 4097};
        QTest::newRow("growing past it") << QList<int>{100, 10000, 30000};
        // A shorter text after a long one must come without leftovers, and a file that has become
        // empty is a valid, empty result.
        QTest::newRow("shrinking") << QList<int>{30000, 10, 0};
    }
    void onePieceFilesReadWhole() {
        QFETCH(QList<int>, sizes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("piece"));
        // Kept across all sizes, so whatever the object retains from one read is put to the test
        // by the next.
        KernelFile file(path, KernelFile::Written::inOnePiece);
        // Each text uses another letter, so bytes left from an earlier read show up in the
        // comparison even where the lengths agree.
        char fill = 'a';
        for (int size : sizes) {
            QFile writer(path);
            QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray text(size, fill++);
            QCOMPARE(writer.write(text), qint64(size));
            // Closing flushes the buffered text; without it the read below could find the file
            // still incomplete.
            writer.close();
            const std::optional<QByteArrayView> read = file.read();
            QVERIFY(read);
            QCOMPARE(read->toByteArray(), text);
        }
        KernelFile status(QStringLiteral("/proc/self/status"), KernelFile::Written::inOnePiece);
        const std::optional<QByteArrayView> text = status.read();
        QVERIFY(text && text->startsWith("Name:") && text->endsWith('\n'));
    }

    // A list has to rise strictly and stay within 0 to 8191; one bad part refuses the whole text.
    // So "4,1" gives nothing although both numbers are valid, while a blank line is a valid list
    // with no processors.
    void processorLists_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QList<int>>>("list");
        QTest::newRow("ranges and singles")
            << QByteArray("0-3,8,10-11\n") << std::optional(QList<int>{0, 1, 2, 3, 8, 10, 11});
        QTest::newRow("one") << QByteArray("5") << std::optional(QList<int>{5});
        QTest::newRow("empty") << QByteArray("\n") << std::optional(QList<int>{});
        QTest::newRow("backwards range") << QByteArray("3-1") << std::optional<QList<int>>();
        QTest::newRow("not a number") << QByteArray("0-x") << std::optional<QList<int>>();
        QTest::newRow("negative") << QByteArray("-1") << std::optional<QList<int>>();
        QTest::newRow("last possible processor")
            << QByteArray("8190-8191") << std::optional(QList<int>{8190, 8191});
        QTest::newRow("beyond the processor limit")
            << QByteArray("0-8192") << std::optional<QList<int>>();
        QTest::newRow("overlapping ranges") << QByteArray("0-3,2-5") << std::optional<QList<int>>();
        QTest::newRow("out of order") << QByteArray("4,1") << std::optional<QList<int>>();
        // Such a range has to be refused by its bounds, before it is expanded into single numbers.
        QTest::newRow("range to the largest int (found by fuzzing)")
            << fixture("fuzz/cpu-list-huge-range") << std::optional<QList<int>>();
    }

    void processorLists() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QList<int>>, list);
        QCOMPARE(ProcessorClusters::parseList(text), list);
    }

    // Exactly two different capacities make groups, the larger one first. One size has nothing to
    // tell apart, and three sizes do not fit two names, so both give no groups.
    void capacities_data() {
        QTest::addColumn<Capacities>("capacities");
        QTest::addColumn<QList<CoreGroup>>("groups");
        QTest::newRow("two sizes, big first")
            << Capacities{{0, 1024}, {1, 1024}, {2, 512}}
            << QList<CoreGroup>{{"Performance", {0, 1}}, {"Efficiency", {2}}};
        QTest::newRow("one size") << Capacities{{0, 1024}, {1, 1024}} << QList<CoreGroup>{};
        QTest::newRow("three sizes")
            << Capacities{{0, 1024}, {1, 800}, {2, 400}} << QList<CoreGroup>{};
        QTest::newRow("none") << Capacities{} << QList<CoreGroup>{};
    }

    void capacities() {
        // The alias is needed because the comma in QMap<int, quint64> would split the macro's
        // arguments.
        QFETCH(Capacities, capacities);
        QFETCH(QList<CoreGroup>, groups);
        QCOMPARE(ProcessorClusters::fromCapacities(capacities), groups);
    }

    // The kind is read from the files under sys and not from the name: fixeth9 has no folder there
    // and gives "Other" despite its ethernet-like name.
    void interfaceKinds_data() {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("kind");
        QTest::newRow("wireless") << "fixwlan0"
                                  << "Wi-Fi";
        QTest::newRow("wired") << "fixeth0"
                               << "Ethernet";
        QTest::newRow("loopback") << "lo"
                                  << "Other";
        QTest::newRow("tun") << "fixtun0"
                             << "VPN";
        QTest::newRow("WireGuard") << "fixwg0"
                                   << "VPN";
        QTest::newRow("PPP") << "fixppp0"
                             << "VPN";
        QTest::newRow("tap: ethernet framing, but a tun device") << "fixtap0"
                                                                 << "VPN";
        QTest::newRow("gone") << "fixeth9"
                              << "Other";
    }

    void interfaceKinds() {
        QFETCH(QString, interface);
        QFETCH(QString, kind);
        QCOMPARE(NetworkPath::readKind(machine("hybrid-10") + "/sys", interface), kind);
    }

    // Rows that match two rules fix their order. A tap device has type 1 like ethernet but is a
    // VPN, so the tun mark goes first; a modem has type 65534 like a tunnel but is cellular, so
    // its DEVTYPE goes before the type. DEVTYPE may stand on any line, and a newline after the
    // type makes no difference.
    void kindRules_data() {
        QTest::addColumn<bool>("wireless");
        QTest::addColumn<bool>("tunDevice");
        QTest::addColumn<QByteArray>("uevent");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("kind");
        QTest::newRow("wireless folder")
            << true << false << QByteArray() << QByteArray("1\n") << "Wi-Fi";
        QTest::newRow("wlan devtype")
            << false << false << QByteArray("DEVTYPE=wlan\nINTERFACE=wlp2s0\n") << QByteArray("1")
            << "Wi-Fi";
        QTest::newRow("modem") << false << false << QByteArray("INTERFACE=wwan0\nDEVTYPE=wwan\n")
                               << QByteArray("65534") << "Cellular";
        QTest::newRow("ethernet") << false << false << QByteArray("INTERFACE=enp3s0\n")
                                  << QByteArray("1\n") << "Ethernet";
        QTest::newRow("bridge devtype is still ethernet framing")
            << false << false << QByteArray("DEVTYPE=bridge\n") << QByteArray("1") << "Ethernet";
        QTest::newRow("WireGuard")
            << false << false << QByteArray("DEVTYPE=wireguard\n") << QByteArray("65534") << "VPN";
        QTest::newRow("WireGuard by its devtype alone")
            << false << false << QByteArray("DEVTYPE=wireguard\n") << QByteArray() << "VPN";
        QTest::newRow("tun") << false << true << QByteArray("INTERFACE=tun0\n")
                             << QByteArray("65534\n") << "VPN";
        QTest::newRow("tap") << false << true << QByteArray("INTERFACE=tap0\n") << QByteArray("1\n")
                             << "VPN";
        QTest::newRow("no framing: xfrm IPsec")
            << false << false << QByteArray("INTERFACE=ipsec0\n") << QByteArray("65534\n") << "VPN";
        QTest::newRow("PPP") << false << false << QByteArray("DEVTYPE=ppp\nINTERFACE=ppp0\n")
                             << QByteArray("512\n") << "VPN";
        QTest::newRow("vti") << false << false << QByteArray("INTERFACE=vti0\n")
                             << QByteArray("768\n") << "VPN";
        QTest::newRow("vti6") << false << false << QByteArray("INTERFACE=ip6_vti0\n")
                              << QByteArray("769\n") << "VPN";
        QTest::newRow("infiniband")
            << false << false << QByteArray("INTERFACE=ib0\n") << QByteArray("32\n") << "Other";
        // The type is compared as a whole number: 5120 begins with the digits of 512 but is no PPP
        // link.
        QTest::newRow("a type that only starts like a tunnel's")
            << false << false << QByteArray() << QByteArray("5120") << "Other";
    }

    void kindRules() {
        QFETCH(bool, wireless);
        QFETCH(bool, tunDevice);
        QFETCH(QByteArray, uevent);
        QFETCH(QByteArray, type);
        QFETCH(QString, kind);
        // Takes file contents as arguments, so these rules are tried without any folder;
        // interfaceKinds() covers the reading of the files.
        QCOMPARE(NetworkPath::kind(wireless, tunDevice, uevent, type), kind);
    }
};

// Supplies a main() with a core application and no GUI, so no display is needed. The class with
// Q_OBJECT is declared in this source file, which is why the generated moc code is included below
// it.
QTEST_GUILESS_MAIN(TestStatsReader)
#include "tst_statsreader.moc"
