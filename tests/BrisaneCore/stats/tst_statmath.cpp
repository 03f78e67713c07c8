/*
 * Exercises the arithmetic and decoding behind the statistics: bar fractions, processor use,
 * memory, swap, memory pressure and network rates. Helpers build raw little-endian records and
 * counter samples, data functions turn them into rows, and the test of the same name feeds each
 * row to one function and compares the result. Most rows sit on a boundary, such as a wrapping
 * counter, a sum that overflows or a buffer cut short. Where a result is optional, input that
 * cannot give a trustworthy figure is expected to yield an empty optional, not zero.
 */
#include "StatMath.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>

using OptionalUsage = std::optional<CPUUsage>;
using OptionalReading = std::optional<MemoryReading>;
using OptionalBytes = std::optional<quint64>;
using OptionalCounters = std::optional<InterfaceCounters>;
using OptionalSample = std::optional<CounterSample>;
using OptionalRate = std::optional<ByteRate>;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();
constexpr quint64 maxWord = std::numeric_limits<quint64>::max();

// Packs the values as consecutive 64-bit little-endian fields at offsets 0, 8, 16 and so on,
// leaving the rest zero. The writes are unchecked, so size must be at least 8 times the number of
// values; it need not be a multiple of 8, which lets a row build a 31-byte record.
QByteArray words(std::initializer_list<quint64> values, qsizetype size) {
    QByteArray record(size, '\0');
    qsizetype offset = 0;
    for (quint64 value : values) {
        qToLittleEndian(value, record.data() + offset);
        offset += 8;
    }
    return record;
}

// One routing-socket message: length, type at offset 3, 16-bit index at 12, byte counters at
// 96 and 104 when they fit.
QByteArray message(quint16 length, quint8 type, quint16 index = 0, quint64 received = 0,
                   quint64 sent = 0) {
    // The stated length is also the real size of the buffer, so a row that needs the two to
    // disagree has to cut the result afterwards. Length must be at least 2 to hold the length
    // field itself.
    QByteArray bytes(length, '\0');
    qToLittleEndian(length, bytes.data());
    if (length > 3)
        bytes[3] = char(type);
    if (length >= 14)
        qToLittleEndian(index, bytes.data() + 12);
    // The second counter starts at 104 and takes 8 bytes, so 112 is the smallest length that holds
    // both.
    if (length >= 112) {
        qToLittleEndian(received, bytes.data() + 96);
        qToLittleEndian(sent, bytes.data() + 104);
    }
    return bytes;
}

constexpr quint8 interfaceInfo = 18;
constexpr quint8 addressMessage = 12;

// The default name and index are the same for all samples, so a row differs only in time and
// counters unless it names another interface on purpose.
CounterSample sample(double time, quint64 received, quint64 sent, QString name = "en0",
                     quint32 index = 4) {
    return CounterSample{name, index, time, {received, sent}};
}

} // namespace

class TestStatMath : public QObject {
    Q_OBJECT
private slots:
    // The result is expected in steps of 1/512, rounded half away from zero and held within 0 to
    // 1. For example 0.0009 * 512 is 0.46 and gives 0, while 0.001 * 512 is 0.512 and gives one
    // step. NaN gives 0, so the bar gets a drawable value even then.
    void steppedFraction_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("bar");
        QTest::newRow("below half a step") << 0.0009 << 0.0;
        QTest::newRow("just over half a step") << 0.001 << 1 / 512.0;
        QTest::newRow("half a step rounds away from zero") << 0.5 / 512 << 1 / 512.0;
        QTest::newRow("one and a half steps") << 1.5 / 512 << 2 / 512.0;
        QTest::newRow("exact step") << 0.25 << 0.25;
        QTest::newRow("half a step below one") << 1 - 0.5 / 512 << 1.0;
        QTest::newRow("above one") << 1.3 << 1.0;
        QTest::newRow("infinite") << endless << 1.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("negative half a step") << -0.5 / 512 << 0.0;
        QTest::newRow("minus infinity") << -endless << 0.0;
        QTest::newRow("not a number") << notANumber << 0.0;
    }

    void steppedFraction() {
        QFETCH(double, fraction);
        QFETCH(double, bar);
        // The leading :: is needed because the test method has the same name and would otherwise
        // hide the free function.
        QCOMPARE(::steppedFraction(fraction), bar);
    }

    void cpuDelta_data() {
        QTest::addColumn<QList<CPUTicks>>("from");
        QTest::addColumn<QList<CPUTicks>>("to");
        QTest::addColumn<OptionalUsage>("expected");

        // The fields of a processor are user, system, idle and nice ticks, as the expected
        // fractions in the rows below show.
        const QList<CPUTicks> busy{{100, 50, 800, 10}, {300, 100, 600, 0}};
        QTest::newRow("identical arrays") << busy << busy << OptionalUsage();
        // The second processor gained no ticks, so its share would be 0 / 0. The whole result is
        // dropped, not just that processor's entry.
        QTest::newRow("one idle processor among busy ones")
            << busy << QList<CPUTicks>{{110, 60, 900, 10}, {300, 100, 600, 0}} << OptionalUsage();
        QTest::newRow("previous empty") << QList<CPUTicks>() << busy << OptionalUsage();
        QTest::newRow("both empty") << QList<CPUTicks>() << QList<CPUTicks>() << OptionalUsage();
        QTest::newRow("processor went offline")
            << busy << QList<CPUTicks>{{200, 50, 800, 10}} << OptionalUsage();
        // The first processor moved, so a delta that did not compare the lengths would go on to
        // the second; the earlier list keeps room for one, whose stale counters it would take.
        QList<CPUTicks> beforeOnline{{100, 50, 800, 10}, {0, 0, 0, 0}};
        beforeOnline.resize(1);
        QTest::newRow("processor came online")
            << beforeOnline << QList<CPUTicks>{{110, 60, 900, 10}, {300, 100, 600, 0}}
            << OptionalUsage();
        // Ticks are 32-bit and their difference is taken modulo 2^32: idle goes from 4294967290 to
        // 10, a gain of 16. With 16 user ticks that makes 16 / 32 = 0.5.
        QTest::newRow("idle wraps at 2^32")
            << QList<CPUTicks>{{0, 0, 4'294'967'290u, 0}} << QList<CPUTicks>{{16, 0, 10, 0}}
            << OptionalUsage(CPUUsage{0.5, 0.5, 0, {0.5}});
        // User gains 1 and system 2 across the wrap, idle gains 5, so the total is 8 ticks and 3
        // of them are busy.
        QTest::newRow("user and system wrap")
            << QList<CPUTicks>{{4'294'967'295u, 4'294'967'294u, 0, 0}}
            << QList<CPUTicks>{{0, 0, 5, 0}}
            << OptionalUsage(CPUUsage{3.0 / 8, 1.0 / 8, 2.0 / 8, {3.0 / 8}});
        // The first processor has 10 + 20 + 10 busy ticks of 100, or 0.4. The machine has 40 of
        // 200, or 0.2, split into user (10 + 10) / 200 and system 20 / 200.
        QTest::newRow("nice counts as user; machine total weighs by ticks")
            << QList<CPUTicks>{{0, 0, 0, 0}, {0, 0, 0, 0}}
            << QList<CPUTicks>{{10, 20, 60, 10}, {0, 0, 100, 0}}
            << OptionalUsage(CPUUsage{0.2, 0.1, 0.1, {0.4, 0}});
        QTest::newRow("fully busy")
            << QList<CPUTicks>{{1, 1, 1, 1}} << QList<CPUTicks>{{51, 51, 1, 1}}
            << OptionalUsage(CPUUsage{1, 0.5, 0.5, {1}});
    }
    void cpuDelta() {
        QFETCH(QList<CPUTicks>, from);
        QFETCH(QList<CPUTicks>, to);
        QFETCH(OptionalUsage, expected);
        const OptionalUsage usage = CPUUsage::delta(from, to);
        // Presence is compared first, since the fields below may be read only when both optionals
        // hold a value.
        QCOMPARE(usage.has_value(), expected.has_value());
        if (!expected)
            return;
        QCOMPARE(usage->total, expected->total);
        QCOMPARE(usage->user, expected->user);
        QCOMPARE(usage->system, expected->system);
        QCOMPARE(usage->cores, expected->cores);
    }

    void memoryParse_data() {
        QTest::addColumn<quint64>("internal");
        QTest::addColumn<quint64>("purgeable");
        QTest::addColumn<quint64>("wired");
        QTest::addColumn<quint64>("compressed");
        QTest::addColumn<quint64>("pageSize");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<OptionalReading>("expected");

        const quint64 page = 16384;
        // With 16384-byte pages this total is 1,048,576 pages, the figure to hold the page counts
        // below against.
        const quint64 total = 17'179'869'184ull;
        // The expected fields are used, total, internal minus purgeable, wired and compressed.
        // Used is the sum of the last three: 280,000 + 150,000 + 50,000 = 480,000 pages.
        QTest::newRow("ordinary") << 300'000ull << 20'000ull << 150'000ull << 50'000ull << page
                                  << total
                                  << OptionalReading(MemoryReading{480'000 * page, total,
                                                                   280'000 * page, 150'000 * page,
                                                                   50'000 * page});
        // 100 - 101 would wrap to a huge unsigned number; the difference stops at 0 instead,
        // leaving 10 + 5 pages in use.
        QTest::newRow("purgeable above internal")
            << 100ull << 101ull << 10ull << 5ull << page << total
            << OptionalReading(MemoryReading{15 * page, total, 0, 10 * page, 5 * page});
        // 1,600,000 pages exceed the 1,048,576 of the machine, so used is cut to the total. The
        // parts keep their own values and can add up to more than used.
        QTest::newRow("used capped, parts not")
            << 0ull << 0ull << 1'000'000ull << 600'000ull << page << total
            << OptionalReading(MemoryReading{total, total, 0, 1'000'000 * page, 600'000 * page});
        QTest::newRow("no physical memory")
            << 1ull << 0ull << 1ull << 1ull << page << 0ull << OptionalReading();
        QTest::newRow("no page size")
            << 1ull << 0ull << 1ull << 1ull << 0ull << total << OptionalReading();
        // A page size of 1 keeps the multiplication within range, so only the addition of pages
        // can overflow here and in the next row.
        QTest::newRow("page sum overflows")
            << maxWord << 0ull << 1ull << 0ull << 1ull << total << OptionalReading();
        QTest::newRow("compressed sum overflows")
            << 0ull << 0ull << maxWord << 1ull << 1ull << total << OptionalReading();
        // maxWord / page + 1 is 2^50 pages, and 2^50 * 2^14 is 2^64, one more than 64 bits can
        // hold. One page fewer fits, as the last row shows.
        QTest::newRow("bytes overflow")
            << (maxWord / page + 1) << 0ull << 0ull << 0ull << page << total << OptionalReading();
        QTest::newRow("largest product that fits")
            << (maxWord / page) << 0ull << 0ull << 0ull << page << total
            << OptionalReading(MemoryReading{total, total, maxWord / page * page, 0, 0});
    }
    void memoryParse() {
        QFETCH(quint64, internal);
        QFETCH(quint64, purgeable);
        QFETCH(quint64, wired);
        QFETCH(quint64, compressed);
        QFETCH(quint64, pageSize);
        QFETCH(quint64, total);
        QFETCH(OptionalReading, expected);
        QCOMPARE(MemoryReading::parse(internal, purgeable, wired, compressed, pageSize, total),
                 expected);
    }

    void swapRecord_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<OptionalBytes>("expected");
        // The fields are total, available and used, and the third is returned: 2,147,483,648 -
        // 1,610,612,736 = 536,870,912.
        QTest::newRow("ordinary") << words({2'147'483'648ull, 1'610'612'736ull, 536'870'912ull}, 32)
                                  << OptionalBytes(536'870'912ull);
        // The three fields end at byte 24, but a record under 32 bytes is still refused; a longer
        // one is accepted.
        QTest::newRow("31 bytes") << words({100, 60, 40}, 31) << OptionalBytes();
        QTest::newRow("empty") << QByteArray() << OptionalBytes();
        QTest::newRow("trailing fields ignored")
            << words({100, 60, 40, maxWord, maxWord}, 40) << OptionalBytes(40ull);
        QTest::newRow("no swap") << words({0, 0, 0}, 32) << OptionalBytes(0ull);
        // Used or available above the total marks the record as inconsistent and gives no value,
        // whereas used equal to the total is accepted.
        QTest::newRow("used above total") << words({100, 0, 101}, 32) << OptionalBytes();
        QTest::newRow("available above total") << words({100, 101, 0}, 32) << OptionalBytes();
        QTest::newRow("all of it used") << words({100, 0, 100}, 32) << OptionalBytes(100ull);
    }
    void swapRecord() {
        QFETCH(QByteArray, record);
        QFETCH(OptionalBytes, expected);
        QCOMPARE(MemoryReading::swapUsed(record), expected);
    }

    void pressureDecode_data() {
        QTest::addColumn<quint32>("level");
        QTest::addColumn<MemoryPressure>("expected");
        QTest::newRow("0") << 0u << MemoryPressure::unavailable;
        QTest::newRow("1") << 1u << MemoryPressure::normal;
        QTest::newRow("2") << 2u << MemoryPressure::warning;
        // Levels are matched as whole values, not as bit flags: 3 is not read as 1 and 2 together.
        QTest::newRow("3") << 3u << MemoryPressure::unavailable;
        QTest::newRow("4") << 4u << MemoryPressure::critical;
        QTest::newRow("5") << 5u << MemoryPressure::unavailable;
        QTest::newRow("8") << 8u << MemoryPressure::unavailable;
        QTest::newRow("max") << 0xFFFF'FFFFu << MemoryPressure::unavailable;
    }
    void pressureDecode() {
        QFETCH(quint32, level);
        QFETCH(MemoryPressure, expected);
        QCOMPARE(MemoryPressures::decode(level), expected);
    }

    void pressureRawValue_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<MemoryPressure>>("expected");
        QTest::newRow("Normal") << "Normal" << std::optional(MemoryPressure::normal);
        QTest::newRow("Warning") << "Warning" << std::optional(MemoryPressure::warning);
        QTest::newRow("Critical") << "Critical" << std::optional(MemoryPressure::critical);
        QTest::newRow("Unavailable") << "Unavailable" << std::optional(MemoryPressure::unavailable);
        // The text must match exactly; case is not folded and spaces are not trimmed.
        QTest::newRow("lower case") << "normal" << std::optional<MemoryPressure>();
        QTest::newRow("padded") << "Normal " << std::optional<MemoryPressure>();
        QTest::newRow("empty") << "" << std::optional<MemoryPressure>();
    }
    void pressureRawValue() {
        QFETCH(QString, raw);
        QFETCH(std::optional<MemoryPressure>, expected);
        QCOMPARE(MemoryPressures::fromRawValue(raw), expected);
        // Only a recognised text has a value to turn back, and it must return to the same
        // spelling.
        if (expected)
            QCOMPARE(MemoryPressures::rawValue(*expected), raw);
    }

    void interfaceList_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<quint32>("index");
        QTest::addColumn<OptionalCounters>("expected");
        const QByteArray address = message(56, addressMessage, 4);
        const QByteArray en0 = message(168, interfaceInfo, 4, 9'000'000'000ull, 12'345ull);
        const QByteArray lo0 = message(168, interfaceInfo, 1, 777, 777);

        QTest::newRow("empty") << QByteArray() << 4u << OptionalCounters();
        QTest::newRow("only address messages")
            << address + message(40, addressMessage, 4) << 4u << OptionalCounters();
        // The walk has to step by each message's own length, 168 and then 56 here, and pass over
        // other types and other indexes before it reaches the match. The counter above 2^32 shows
        // that all 64 bits are read.
        QTest::newRow("found after others")
            << lo0 + address + en0 + address << 4u
            << OptionalCounters(InterfaceCounters{9'000'000'000ull, 12'345ull});
        QTest::newRow("shortest usable message") << message(160, interfaceInfo, 4, 5, 6) << 4u
                                                 << OptionalCounters(InterfaceCounters{5, 6});
        // At 150 bytes the counters would fit, but the message is below the usable size. It stops
        // the search even though its index is 9 and a valid match for 4 follows.
        QTest::newRow("short interface message ends the walk")
            << lo0 + message(150, interfaceInfo, 9) + en0 << 4u << OptionalCounters();
        // The message index has 16 bits. Cutting 65540 down to that width would give 4 and wrongly
        // match en0, so the comparison must use the full requested index.
        QTest::newRow("index above 16 bits never matches")
            << en0 << quint32(65'536 + 4) << OptionalCounters();
        QTest::newRow("no such index") << lo0 + en0 << 7u << OptionalCounters();
        // A stated length under 4 does not cover the type byte, so the walk stops there and the
        // valid message behind it is not reached.
        QTest::newRow("length below 4") << message(2, 0) + en0 << 4u << OptionalCounters();
        // The message claims 168 bytes but 120 remain. Its counters lie within those 120, yet it
        // is not used because it runs past the buffer.
        QTest::newRow("length beyond the buffer")
            << address + en0.first(120) << 4u << OptionalCounters();
        QTest::newRow("trailing fragment") << lo0 + QByteArray(3, '\0') << 4u << OptionalCounters();
    }
    void interfaceList() {
        QFETCH(QByteArray, list);
        QFETCH(quint32, index);
        QFETCH(OptionalCounters, expected);
        QCOMPARE(InterfaceCounters::parse(list, index), expected);
    }

    void byteRate_data() {
        QTest::addColumn<OptionalSample>("from");
        QTest::addColumn<CounterSample>("to");
        QTest::addColumn<OptionalRate>("expected");
        const CounterSample start = sample(100, 1'000, 5'000);
        QTest::newRow("first sample") << OptionalSample() << start << OptionalRate();
        // Each rate is the counter's gain divided by the elapsed seconds; in the next row, 1,000
        // bytes over 0.5 s become 2,000 per second.
        QTest::newRow("one second") << OptionalSample(start) << sample(101, 3'000, 5'500)
                                    << OptionalRate(ByteRate{2'000, 500});
        QTest::newRow("half a second") << OptionalSample(start) << sample(100.5, 2'000, 5'000)
                                       << OptionalRate(ByteRate{2'000, 0});
        // The longest accepted gap is 5 s inclusive: 5,000 bytes / 5 s is 1,000, and a microsecond
        // more gives no rate.
        QTest::newRow("exactly 5 s") << OptionalSample(start) << sample(105, 6'000, 5'000)
                                     << OptionalRate(ByteRate{1'000, 0});
        QTest::newRow("just over 5 s")
            << OptionalSample(start) << sample(105.000001, 6'000, 5'000) << OptionalRate();
        QTest::newRow("same time")
            << OptionalSample(start) << sample(100, 6'000, 5'000) << OptionalRate();
        QTest::newRow("clock went back")
            << OptionalSample(start) << sample(99, 6'000, 5'000) << OptionalRate();
        // A fall in either counter discards both rates, even though the other direction grew.
        // Unlike the processor ticks, a smaller value is not taken as a wrap.
        QTest::newRow("received went back")
            << OptionalSample(start) << sample(101, 999, 6'000) << OptionalRate();
        QTest::newRow("sent went back")
            << OptionalSample(start) << sample(101, 2'000, 4'999) << OptionalRate();
        // Name and index must both match the earlier sample, as counters of different interfaces
        // cannot be subtracted meaningfully; the next row changes the index alone.
        QTest::newRow("other interface")
            << OptionalSample(start) << sample(101, 2'000, 6'000, "en1") << OptionalRate();
        QTest::newRow("other index")
            << OptionalSample(start) << sample(101, 2'000, 6'000, "en0", 5) << OptionalRate();
        // Ordered comparisons with NaN are false, so a check that merely rejects gaps of 0 or less
        // and gaps above 5 would let this one through.
        QTest::newRow("previous time not finite") << OptionalSample(sample(notANumber, 0, 0))
                                                  << sample(101, 2'000, 6'000) << OptionalRate();
        QTest::newRow("current time infinite")
            << OptionalSample(start) << sample(endless, 2'000, 6'000) << OptionalRate();
        QTest::newRow("previous time minus infinity")
            << OptionalSample(sample(-endless, 0, 0)) << sample(101, 2'000, 6'000)
            << OptionalRate();
        // The gain is above the signed 64-bit range, so it must be subtracted as unsigned before
        // the conversion to double. The division by 4 s then gives about 2^62 bytes per second.
        QTest::newRow("whole 64-bit range")
            << OptionalSample(sample(0, 0, 0)) << sample(4, maxWord - 3, 0)
            << OptionalRate(ByteRate{double(maxWord - 3) / 4, 0});
    }
    void byteRate() {
        QFETCH(OptionalSample, from);
        QFETCH(CounterSample, to);
        QFETCH(OptionalRate, expected);
        QCOMPARE(ByteRate::delta(from, to), expected);
    }
};

QTEST_GUILESS_MAIN(TestStatMath)
#include "tst_statmath.moc"
