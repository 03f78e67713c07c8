/*
 * Checks the KernelText parsers, which turn text from /proc into processor ticks, memory and swap
 * figures, memory pressure, network counters and disk totals, along with two helpers that judge
 * device and folder names. Whole files come from fixture(); edge cases are short texts built in
 * place from shared pieces such as statTail and meminfo(). One rule runs through the tables:
 * needed text that is cut, malformed or contradictory yields an empty optional or `unavailable`,
 * not a partial or guessed figure. truncatedTexts applies that rule to fixture files at each
 * possible cut.
 */
#include "KernelText.h"

#include <QFile>
#include <QtTest>

using Ticks = std::optional<QList<CPUTicks>>;
using OptionalReading = std::optional<MemoryReading>;
using OptionalBytes = std::optional<quint64>;
using OptionalCounters = std::optional<InterfaceCounters>;
using OptionalTotals = std::optional<KernelText::DiskTotals>;

namespace {

// Aborts the whole run on a missing file. Returning empty text instead would be misleading,
// because the parsers treat empty text as a valid case with no reading.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/proc/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The kernel's kB in meminfo means 1024 bytes, and the expected results are in bytes.
constexpr quint64 KiB = 1024;

// Lines that follow the processor list in /proc/stat. processorTicks needs something after the
// last processor line to know the list is complete, so good texts end with this.
const QByteArray statTail = "intr 1 0 0\nctxt 10\nbtime 1765704300\n";

// Puts a fixed total of 16000000 kB in front of the given lines. Rows that need a different or
// missing MemTotal spell out their text instead.
QByteArray meminfo(const QByteArray& lines) {
    return "MemTotal:       16000000 kB\nMemFree:         8000000 kB\n" + lines;
}
// The order matters to two rows in memory_data: one slices from Shmem onwards to replace the first
// line, another cuts characters off the PageTables value at the end.
const QByteArray memoryParts = "AnonPages:       1000000 kB\nShmem:            200000 kB\n"
                               "SUnreclaim:       100000 kB\nKernelStack:       20000 kB\n"
                               "PageTables:        30000 kB\n";

const QByteArray netDevHeader =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n";

} // namespace

// Qt Test pairs a slot with its _data twin: the twin fills a table, the slot runs once per row,
// and QFETCH finds the columns by name and exact type. A changed column type therefore has to
// match in both places.
class TestKernelText : public QObject {
    Q_OBJECT
private slots:
    void processorFixture() {
        const QByteArray text = fixture("stat");
        const Ticks ticks = KernelText::processorTicks(text);
        QVERIFY(ticks);
        QCOMPARE(ticks->size(), 10);
        // CPUTicks holds user, system, idle and nice in that order. Interrupt and steal time are
        // added to system, and waiting for disk is added to idle, which is where the sums come
        // from.
        QCOMPARE(ticks->first(), (CPUTicks{464890, 141750 + 12373 + 29911, 2441277 + 3582, 617}));
        QCOMPARE(ticks->last(),
                 (CPUTicks{185123, 121994 + 1075 + 19223 + 412, 2142915 + 11838, 736}));
        // The per-processor lines add up to the machine line the parser skips.
        CPUTicks sum;
        for (const CPUTicks& processor : *ticks) {
            sum.user += processor.user;
            sum.system += processor.system;
            sum.idle += processor.idle;
            sum.nice += processor.nice;
        }
        QCOMPARE(sum,
                 (CPUTicks{2316341, 1241987 + 18217 + 185233 + 412, 23118806 + 115962, 14773}));
    }

    void processorTicks_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Ticks>("expected");
        const QByteArray machine = "cpu  30 0 20 200 4 0 2 0 0 0\n";
        // With fields user, nice, system, idle, iowait, irq, softirq, steal, the cpu0 line gives
        // system 5 + 1 + 1 + 1 = 8 and idle 100 + 2 = 102.
        QTest::newRow("two processors")
            << machine + "cpu0 10 1 5 100 2 1 1 1 0 0\ncpu1 20 0 9 90 0 0 0 0 0 0\n" + statTail
            << Ticks(QList<CPUTicks>{{10, 8, 102, 1}, {20, 9, 90, 0}});
        QTest::newRow("eight fields, as before guest time")
            << machine + "cpu0 10 1 5 100 2 1 1 1\n" + statTail
            << Ticks(QList<CPUTicks>{{10, 8, 102, 1}});
        // A gap in the numbers is fine, so a position in the list is not a processor number: the
        // second entry here is cpu2.
        QTest::newRow("offline processor skipped")
            << machine + "cpu0 1 0 0 1 0 0 0 0 0 0\ncpu2 2 0 0 2 0 0 0 0 0 0\n" + statTail
            << Ticks(QList<CPUTicks>{{1, 0, 1, 0}, {2, 0, 2, 0}});
        // User 2^32 + 5 keeps 5. System adds 4294967295 and 1, which wraps to 0. Idle adds 2^33
        // and 1, which leaves 1.
        QTest::newRow("counters beyond 32 bits keep their low bits")
            << machine + "cpu0 4294967301 0 4294967295 8589934592 1 1 0 0 0 0\n" + statTail
            << Ticks(QList<CPUTicks>{{5, 0, 1, 0}});
        QTest::newRow("no machine line")
            << "cpu0 1 0 0 1 0 0 0 0 0 0\n" + statTail << Ticks(QList<CPUTicks>{{1, 0, 1, 0}});
        QTest::newRow("tabs between fields")
            << machine + "cpu0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t0\n" + statTail
            << Ticks(QList<CPUTicks>{{1, 0, 1, 0}});
        QTest::newRow("empty") << QByteArray() << Ticks();
        QTest::newRow("machine line only") << machine + statTail << Ticks();
        QTest::newRow("too few fields")
            << machine + "cpu0 10 1 5 100 2 1 1\n" + statTail << Ticks();
        // A single bad line voids the reading, since dropping it would look just like an offline
        // processor.
        QTest::newRow("one short line among good ones")
            << machine + "cpu0 10 1 5 100 2 1 1 1 0 0\ncpu1 10 1 5 100 2 1 1\n" + statTail
            << Ticks();
        QTest::newRow("field not a number")
            << machine + "cpu0 10 1 5 1O0 2 1 1 1 0 0\n" + statTail << Ticks();
        QTest::newRow("negative field")
            << machine + "cpu0 10 1 5 -100 2 1 1 1 0 0\n" + statTail << Ticks();
        // This is 2^64, one more than an unsigned 64-bit number holds. Keeping the low 32 bits
        // applies to values that fit 64 bits first.
        QTest::newRow("field beyond 64 bits")
            << machine + "cpu0 18446744073709551616 1 5 100 2 1 1 1 0 0\n" + statTail << Ticks();
        QTest::newRow("processor number missing")
            << machine + "cpux 10 1 5 100 2 1 1 1 0 0\n" + statTail << Ticks();
        QTest::newRow("processors out of order")
            << machine + "cpu1 1 0 0 1 0 0 0 0 0 0\ncpu0 1 0 0 1 0 0 0 0 0 0\n" + statTail
            << Ticks();
        QTest::newRow("processor twice")
            << machine + "cpu0 1 0 0 1 0 0 0 0 0 0\ncpu0 1 0 0 1 0 0 0 0 0 0\n" + statTail
            << Ticks();
        // Both lines are complete, yet nothing follows them, so a third processor may have been
        // cut off.
        QTest::newRow("cut after a whole processor line")
            << machine + "cpu0 1 0 0 1 0 0 0 0 0 0\ncpu1 1 0 0 1 0 0 0 0 0 0\n"
            << Ticks();
        QTest::newRow("cut inside the last field")
            << machine + "cpu0 1 0 0 1 0 0 0 0 0 0\ncpu1 1 0 0 1 0 0 0 0 0 1" << Ticks();
    }
    void processorTicks() {
        QFETCH(QByteArray, text);
        QFETCH(Ticks, expected);
        QCOMPARE(KernelText::processorTicks(text), expected);
    }

    // A partial read of any length gives either nothing or the whole reading, never a shorter
    // processor list or a number missing its last digits.
    void truncatedTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("stat") << "stat";
        QTest::newRow("meminfo") << "meminfo";
        QTest::newRow("meminfo without zswap") << "meminfo-nozswap";
        QTest::newRow("pressure") << "pressure-memory-warning";
        QTest::newRow("net/dev") << "net-dev";
        QTest::newRow("diskstats") << "diskstats";
    }
    void truncatedTexts() {
        QFETCH(QString, name);
        const QByteArray text = fixture(name);
        const QStringList disks{"nvme0n1", "sda"};
        // Each text goes through all six parsers, including those it was not meant for, so foreign
        // text is tested along the way.
        const auto read = [&](QByteArrayView view) {
            return std::tuple(KernelText::processorTicks(view), KernelText::memory(view),
                              KernelText::swapUsed(view), KernelText::memoryPressure(view),
                              KernelText::interfaceCounters(view, u"wlp4s0"),
                              KernelText::diskTotals(view, disks));
        };
        const auto whole = read(text);
        const auto& [wholeTicks, wholeMemory, wholeSwap, wholePressure, wholeCounters, wholeDisk] =
            whole;
        // Guards against an empty test: if no parser could read the whole text, the loop would
        // pass even for parsers that reject everything.
        QVERIFY(wholeTicks || wholeMemory || wholePressure != MemoryPressure::unavailable ||
                wholeCounters || wholeDisk);
        // Stops one byte short of the full text. A cut may still give a reading when it falls
        // after the last line the parser needs, and then it must equal the whole one.
        for (qsizetype length = 0; length < text.size(); ++length) {
            const auto [ticks, memory, swap, pressure, counters, disk] = read(text.first(length));
            const QByteArray cut = QByteArray::number(length);
            QVERIFY2(!ticks || ticks == wholeTicks, cut.constData());
            QVERIFY2(!memory || memory == wholeMemory, cut.constData());
            QVERIFY2(!swap || swap == wholeSwap, cut.constData());
            QVERIFY2(pressure == MemoryPressure::unavailable || pressure == wholePressure,
                     cut.constData());
            QVERIFY2(!counters || counters == wholeCounters, cut.constData());
            QVERIFY2(!disk || disk == wholeDisk, cut.constData());
        }
    }

    void memoryFixtures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptionalReading>("expected");
        QTest::addColumn<OptionalBytes>("swap");
        // App memory is AnonPages plus Shmem; wired is SUnreclaim, KernelStack and PageTables. A
        // MemoryReading lists used, total, app, wired and zswap, where used is the sum of the last
        // three.
        const quint64 total = 32537208 * KiB;
        const quint64 app = (6352100 + 584692) * KiB;
        const quint64 wired = (408852 + 29584 + 68120) * KiB;
        const quint64 zswap = 61952 * KiB;
        QTest::newRow("with zswap")
            << "meminfo"
            << OptionalReading(MemoryReading{app + wired + zswap, total, app, wired, zswap})
            << OptionalBytes((8388604 - 8130556) * KiB);
        // A missing Zswap line counts as zero, while the other parts are required.
        QTest::newRow("older kernel without zswap")
            << "meminfo-nozswap"
            << OptionalReading(MemoryReading{app + wired, total, app, wired, 0})
            << OptionalBytes((8388604 - 8130556) * KiB);
    }
    void memoryFixtures() {
        QFETCH(QString, name);
        QFETCH(OptionalReading, expected);
        QFETCH(OptionalBytes, swap);
        const QByteArray text = fixture(name);
        QCOMPARE(KernelText::memory(text), expected);
        QCOMPARE(KernelText::swapUsed(text), swap);
    }

    void memory_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalReading>("expected");
        const quint64 app = 1200000 * KiB, wired = 150000 * KiB;
        QTest::newRow("ordinary") << meminfo(memoryParts)
                                  << OptionalReading(
                                         MemoryReading{app + wired, 16000000 * KiB, app, wired, 0});
        // 900 + 120 + 50 is 1070 kB, above the total of 1000, so used becomes 1000. The parts keep
        // their own values and no longer add up to it.
        QTest::newRow("used capped at total")
            << QByteArray("MemTotal: 1000 kB\nAnonPages: 900 kB\nShmem: 0 kB\nSUnreclaim: 100 kB\n"
                          "KernelStack: 10 kB\nPageTables: 10 kB\nZswap: 50 kB\n")
            << OptionalReading(
                   MemoryReading{1000 * KiB, 1000 * KiB, 900 * KiB, 120 * KiB, 50 * KiB});
        QTest::newRow("empty") << QByteArray() << OptionalReading();
        QTest::newRow("total missing")
            << QByteArray("MemFree: 1 kB\n" + memoryParts) << OptionalReading();
        QTest::newRow("part missing")
            << meminfo("AnonPages: 1 kB\nShmem: 1 kB\nSUnreclaim: 1 kB\nKernelStack: 1 kB\n")
            << OptionalReading();
        QTest::newRow("zero total") << "MemTotal: 0 kB\n" + memoryParts << OptionalReading();
        // 2^54 kB times 1024 is 2^64 bytes, which would wrap to zero.
        QTest::newRow("total beyond 64 bits in bytes")
            << "MemTotal: 18014398509481984 kB\n" + memoryParts << OptionalReading();
        QTest::newRow("value not a number")
            << meminfo(memoryParts + "Zswap: 12x kB\n") << OptionalReading();
        // Only AnonPages lacks its unit; the slice supplies the other parts unchanged, so nothing
        // else can cause the failure.
        QTest::newRow("unit missing")
            << meminfo("AnonPages: 1000000\n" + memoryParts.sliced(memoryParts.indexOf("Shmem")))
            << OptionalReading();
        QTest::newRow("needed key twice")
            << meminfo(memoryParts + "Shmem: 1 kB\n") << OptionalReading();
        // Six characters fewer leaves PageTables at 300 with no unit or line end. Accepting it
        // would report 300 kB in place of 30000.
        QTest::newRow("cut inside a needed value")
            << meminfo(memoryParts.first(memoryParts.size() - 6)) << OptionalReading();
        // One line has no unit and the other no colon. Strictness covers the needed keys, so lines
        // of this kind must not spoil a reading.
        QTest::newRow("unneeded lines may be odd")
            << meminfo(memoryParts + "HugePages_Total:       0\nOddLine\n")
            << OptionalReading(MemoryReading{app + wired, 16000000 * KiB, app, wired, 0});
    }
    void memory() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalReading, expected);
        QCOMPARE(KernelText::memory(text), expected);
    }

    void physicalMemory_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalBytes>("expected");
        QTest::newRow("first line") << meminfo(memoryParts) << OptionalBytes(16000000 * KiB);
        QTest::newRow("later line")
            << QByteArray("MemFree: 1 kB\nMemTotal: 2048 kB\n") << OptionalBytes(2048 * KiB);
        QTest::newRow("missing") << QByteArray("MemFree: 1 kB\n") << OptionalBytes();
        QTest::newRow("not in kB") << QByteArray("MemTotal: 2048 MB\n") << OptionalBytes();
        QTest::newRow("cut in the value") << QByteArray("MemTotal: 20") << OptionalBytes();
        QTest::newRow("past 64 bits")
            << QByteArray("MemTotal: 18014398509481984 kB\n") << OptionalBytes();
    }
    void physicalMemory() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalBytes, expected);
        QCOMPARE(KernelText::physicalMemory(text), expected);
    }

    void swapUsed_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalBytes>("expected");
        QTest::newRow("in use") << meminfo("SwapTotal: 2048 kB\nSwapFree: 1024 kB\n")
                                << OptionalBytes(1024 * KiB);
        // A machine without swap has a true reading of zero, distinct from the empty optional for
        // an unreadable one.
        QTest::newRow("no swap") << meminfo("SwapTotal: 0 kB\nSwapFree: 0 kB\n")
                                 << OptionalBytes(0);
        // 1024 minus 1025 in unsigned arithmetic would wrap to almost 2^64, so this must give no
        // reading.
        QTest::newRow("free above total")
            << meminfo("SwapTotal: 1024 kB\nSwapFree: 1025 kB\n") << OptionalBytes();
        QTest::newRow("free missing") << meminfo("SwapTotal: 1024 kB\n") << OptionalBytes();
        QTest::newRow("total missing") << meminfo("SwapFree: 1024 kB\n") << OptionalBytes();
        QTest::newRow("cut in the free value")
            << meminfo("SwapTotal: 2048 kB\nSwapFree: 10") << OptionalBytes();
        QTest::newRow("empty") << QByteArray() << OptionalBytes();
    }
    void swapUsed() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalBytes, expected);
        QCOMPARE(KernelText::swapUsed(text), expected);
    }

    void pressureFixtures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MemoryPressure>("expected");
        QTest::newRow("idle") << "pressure-memory-idle" << MemoryPressure::normal;
        QTest::newRow("some stalls") << "pressure-memory-warning" << MemoryPressure::warning;
        QTest::newRow("full stalls") << "pressure-memory-critical" << MemoryPressure::critical;
    }
    void pressureFixtures() {
        QFETCH(QString, name);
        QFETCH(MemoryPressure, expected);
        QCOMPARE(KernelText::memoryPressure(fixture(name)), expected);
    }

    void memoryPressure_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<MemoryPressure>("expected");
        // Varies the two avg10 values and holds the rest still, because the level rests on avg10:
        // full at 10 or more is critical, otherwise some at 10 or more is warning, otherwise
        // normal.
        const auto lines = [](const char* some, const char* full) {
            return "some avg10=" + QByteArray(some) + " avg60=0.00 avg300=0.00 total=1\n" +
                   "full avg10=" + QByteArray(full) + " avg60=0.00 avg300=0.00 total=1\n";
        };
        QTest::newRow("some just below 10") << lines("9.99", "0.00") << MemoryPressure::normal;
        QTest::newRow("some at 10") << lines("10.00", "9.99") << MemoryPressure::warning;
        QTest::newRow("full at 10") << lines("10.00", "10.00") << MemoryPressure::critical;
        QTest::newRow("everything stalled")
            << lines("100.00", "100.00") << MemoryPressure::critical;
        QTest::newRow("whole numbers") << lines("12", "3") << MemoryPressure::warning;
        QTest::newRow("empty") << QByteArray() << MemoryPressure::unavailable;
        // The some line would justify a warning, but without the full line critical cannot be
        // ruled out.
        QTest::newRow("full line missing")
            << QByteArray("some avg10=50.00 avg60=0.00 avg300=0.00 total=1\n")
            << MemoryPressure::unavailable;
        QTest::newRow("avg10 missing")
            << QByteArray("some avg60=0.00 avg300=0.00 total=1\nfull avg10=0.00 total=1\n")
            << MemoryPressure::unavailable;
        QTest::newRow("avg10 not a number") << lines("abc", "0.00") << MemoryPressure::unavailable;
        QTest::newRow("avg10 empty") << lines("", "0.00") << MemoryPressure::unavailable;
        QTest::newRow("negative") << lines("-1.00", "0.00") << MemoryPressure::unavailable;
        // The lone 1 may be the start of 1.00, 10.00 or 100.00, that is normal or critical.
        QTest::newRow("cut inside full avg10")
            << QByteArray("some avg10=0.00 avg60=0.00 avg300=0.00 total=1\nfull avg10=1")
            << MemoryPressure::unavailable;
        QTest::newRow("line twice")
            << lines("0.00", "0.00") + lines("50.00", "50.00") << MemoryPressure::unavailable;
        QTest::newRow("not pressure text")
            << QByteArray("Operation not supported\n") << MemoryPressure::unavailable;
    }
    void memoryPressure() {
        QFETCH(QByteArray, text);
        QFETCH(MemoryPressure, expected);
        QCOMPARE(KernelText::memoryPressure(text), expected);
    }

    void netDevFixture_data() {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<OptionalCounters>("expected");
        // The counters are bytes received, then bytes sent: the first and ninth numbers of a row.
        // Loopback receives what it sends, so its two are equal.
        QTest::newRow("loopback") << "lo"
                                  << OptionalCounters(InterfaceCounters{48213304, 48213304});
        // Too large for a signed 64-bit number, so the value must be parsed as unsigned.
        QTest::newRow("near the 64-bit limit")
            << "enp5s0" << OptionalCounters(InterfaceCounters{18446744000000000000ull, 912734112});
        QTest::newRow("wireless") << "wlp4s0"
                                  << OptionalCounters(InterfaceCounters{29187432211, 3120994301});
        QTest::newRow("long name flush left")
            << "docker0" << OptionalCounters(InterfaceCounters{0, 61412});
        QTest::newRow("short name")
            << "wg0" << OptionalCounters(InterfaceCounters{8812236, 2210456});
        // The whole name has to match, or wlp4 would pick up the counters of wlp4s0.
        QTest::newRow("prefix of a name") << "wlp4" << OptionalCounters();
        QTest::newRow("missing") << "eth0" << OptionalCounters();
        QTest::newRow("empty name") << "" << OptionalCounters();
        // A header line has no colon; this name repeats the text of one, so a parser that took a
        // full line as a name would match it.
        QTest::newRow("header word") << "face |bytes    packets errs drop fifo frame compressed "
                                        "multicast|bytes    packets errs drop fifo colls carrier "
                                        "compressed"
                                     << OptionalCounters();
    }
    void netDevFixture() {
        QFETCH(QString, interface);
        QFETCH(OptionalCounters, expected);
        QCOMPARE(KernelText::interfaceCounters(fixture("net-dev"), interface), expected);
    }

    void netDev_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalCounters>("expected");
        const QByteArray counters = "100 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0";
        QTest::newRow("ordinary") << netDevHeader + "  eth0: " + counters + "\n"
                                  << OptionalCounters(InterfaceCounters{100, 200});
        // The colon ends the name, so splitting at spaces alone would join eth0: and 100 into one
        // word.
        QTest::newRow("no space after the colon") << netDevHeader + "  eth0:" + counters + "\n"
                                                  << OptionalCounters(InterfaceCounters{100, 200});
        // A row needs exactly sixteen counters; this one has one too few and the next one too
        // many.
        QTest::newRow("fifteen counters")
            << netDevHeader + "  eth0: 100 2 0 0 0 0 0 0 200 3 0 0 0 0 0\n"
            << OptionalCounters();
        QTest::newRow("seventeen counters") << netDevHeader + "  eth0: " + counters + " 9\n"
                                            << OptionalCounters();
        QTest::newRow("counter not a number")
            << netDevHeader + "  eth0: 100 2 0 0 0 0 0 0 2OO 3 0 0 0 0 0 0\n"
            << OptionalCounters();
        // All sixteen counters are there, but without a line end the last may have lost digits.
        QTest::newRow("cut inside the row")
            << netDevHeader + "  eth0: " + counters << OptionalCounters();
        QTest::newRow("header only") << netDevHeader << OptionalCounters();
        QTest::newRow("empty") << QByteArray() << OptionalCounters();
    }
    void netDev() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalCounters, expected);
        QCOMPARE(KernelText::interfaceCounters(text, u"eth0"), expected);
    }

    void diskFixture_data() {
        QTest::addColumn<QStringList>("disks");
        QTest::addColumn<OptionalTotals>("expected");
        // Sectors in diskstats are 512 bytes whatever the disk, and reads and writes are summed
        // over the listed disks. The string joins the device numbers, which shows which disks the
        // totals cover.
        QTest::newRow("two disks")
            << QStringList{"sda", "nvme0n1"}
            << OptionalTotals(
                   {{(98122314ull + 6612344) * 512, (221334120ull + 991234) * 512}, "8:0,259:0"});
        QTest::newRow("one disk") << QStringList{"nvme0n1"}
                                  << OptionalTotals(
                                         {{98122314ull * 512, 221334120ull * 512}, "259:0"});
        // A repeated name counts once; counting it again would double the bytes.
        QTest::newRow("listed twice")
            << QStringList{"sda", "sda"}
            << OptionalTotals({{6612344ull * 512, 991234ull * 512}, "8:0"});
        // sda is present, yet a sum over half the list would pass for the full total, so there is
        // none.
        QTest::newRow("listed disk missing") << QStringList{"sda", "sdb"} << OptionalTotals();
        QTest::newRow("nothing listed") << QStringList() << OptionalTotals();
    }
    void diskFixture() {
        QFETCH(QStringList, disks);
        QFETCH(OptionalTotals, expected);
        QCOMPARE(KernelText::diskTotals(fixture("diskstats"), disks), expected);
    }

    void diskRows_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<OptionalTotals>("expected");
        // Three identifying fields and eleven counters. The third counter is sectors read, 10 x
        // 512 = 5120, and the seventh sectors written, 20 x 512 = 10240.
        QTest::newRow("fourteen fields, as before discard counters")
            << QByteArray("   8       0 sda 1 0 10 0 1 0 20 0 0 0 0\n")
            << OptionalTotals({{5120, 10240}, "8:0"});
        // Ten counts the numbers after the name, whereas the fourteen above includes the three
        // leading fields; this row is one short.
        QTest::newRow("ten fields")
            << QByteArray("   8       0 sda 1 0 10 0 1 0 20 0 0 0\n") << OptionalTotals();
        QTest::newRow("device number not a number")
            << QByteArray("   8       x sda 1 0 10 0 1 0 20 0 0 0 0\n") << OptionalTotals();
        QTest::newRow("field not a number")
            << QByteArray("   8       0 sda 1 0 1O 0 1 0 20 0 0 0 0\n") << OptionalTotals();
        // Unlike a name listed twice, a row found twice is ambiguous and voids the reading.
        QTest::newRow("row twice") << QByteArray("   8       0 sda 1 0 10 0 1 0 20 0 0 0 0\n"
                                                 "   8       0 sda 1 0 10 0 1 0 20 0 0 0 0\n")
                                   << OptionalTotals();
        QTest::newRow("cut inside the row")
            << QByteArray("   8       0 sda 1 0 10 0 1 0 20 0 0 0 0") << OptionalTotals();
        // 2^55 sectors times 512 is 2^64 bytes, one past the largest value that fits.
        QTest::newRow("bytes beyond 64 bits")
            << QByteArray("   8       0 sda 1 0 36028797018963968 0 1 0 20 0 0 0 0\n")
            << OptionalTotals();
        QTest::newRow("empty") << QByteArray() << OptionalTotals();
    }
    void diskRows() {
        QFETCH(QByteArray, text);
        QFETCH(OptionalTotals, expected);
        QCOMPARE(KernelText::diskTotals(text, {"sda"}), expected);
    }

    // Loop devices, RAM disks, device mapper and software RAID sit on top of other disks or
    // memory; counting them would count the same traffic again or add what reached no disk.
    void countsAsDisk_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nvme") << "nvme0n1" << true;
        QTest::newRow("sata") << "sda" << true;
        QTest::newRow("virtio") << "vda" << true;
        QTest::newRow("memory card") << "mmcblk0" << true;
        QTest::newRow("loop") << "loop0" << false;
        QTest::newRow("ram disk") << "ram0" << false;
        QTest::newRow("zram") << "zram0" << false;
        QTest::newRow("device mapper") << "dm-0" << false;
        QTest::newRow("software raid") << "md127" << false;
        QTest::newRow("empty") << "" << false;
    }
    void countsAsDisk() {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(KernelText::countsAsDisk(name), expected);
    }

    // The name must be the stem followed by plain decimal digits and nothing else, with the number
    // fitting an int. So cpufreq and card0-eDP-1 start like a real entry and still give no number.
    void entryNumber_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("processor") << "cpu12"
                                   << "cpu" << std::optional(12);
        QTest::newRow("first card") << "card0"
                                    << "card" << std::optional(0);
        QTest::newRow("frequency folder") << "cpufreq"
                                          << "cpu" << std::optional<int>();
        QTest::newRow("stem alone") << "cpu"
                                    << "cpu" << std::optional<int>();
        QTest::newRow("connector") << "card0-eDP-1"
                                   << "card" << std::optional<int>();
        QTest::newRow("render node") << "renderD128"
                                     << "card" << std::optional<int>();
        // QString::toInt would accept this sign, so conversion alone is not a sufficient check.
        QTest::newRow("sign") << "cpu+1"
                              << "cpu" << std::optional<int>();
        // U+0663 is the Arabic-Indic digit three, which QChar::isDigit accepts; just 0 to 9 may
        // count.
        QTest::newRow("other script digits") << "cpu\u0663"
                                             << "cpu" << std::optional<int>();
        // Beyond 2147483647, the largest 32-bit int, so it gives nothing rather than a wrapped
        // number.
        QTest::newRow("too large") << "cpu99999999999"
                                   << "cpu" << std::optional<int>();
    }
    void entryNumber() {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(KernelText::entryNumber(name, stem), expected);
    }
};

QTEST_GUILESS_MAIN(TestKernelText)
#include "tst_kerneltext.moc"
