/*
 * Turns the text of Linux's /proc files into processor ticks, memory, swap and pressure readings,
 * network counters and disk totals. The parsers keep no state between calls: they walk the text
 * line by line, split the lines they need into words and convert those to numbers. A needed line
 * that is malformed, repeated or cut short gives no reading instead of a partial figure, since
 * callers could not tell a partial one from a real change. The meminfo readers share one key
 * lookup and differ in the keys they ask for and in what they do when one is absent.
 */
#include "KernelText.h"

#include "TextFields.h"

#include <QtNumeric>

#include <algorithm>
#include <array>

namespace {

// The first N numbers among the rest of a line's words; none when fewer are left or any word,
// kept or not, is not a number.
template <std::size_t N>
std::optional<std::array<quint64, N>> leadingNumbers(TextFields::Words& words) {
    std::array<quint64, N> values{};
    std::size_t count = 0;
    for (QByteArrayView word = words.next(); !word.isEmpty(); word = words.next(), ++count) {
        const std::optional<quint64> value = TextFields::decimal(word);
        if (!value)
            return std::nullopt;
        // Numbers past the first N are checked but dropped, so a line that has more columns than
        // the caller needs is still accepted.
        if (count < N)
            values[count] = *value;
    }
    if (count < N)
        return std::nullopt;
    return values;
}

// /proc/meminfo values (in kB) of the given keys. A needed line that is malformed or cut
// short makes the whole reading unusable; keys that do not occur stay absent.
template <std::size_t N>
std::optional<std::array<std::optional<quint64>, N>>
meminfoValues(QByteArrayView text, const std::array<QByteArrayView, N>& keys) {
    std::array<std::optional<quint64>, N> values;
    std::size_t found = 0;
    TextFields::Lines lines(text);
    TextFields::Line line;
    // The walk ends once every key is found, so lines after the last needed one are neither read
    // nor checked. An absent key makes it run to the end of the text.
    while (found < N && lines.next(line)) {
        const qsizetype colon = line.text.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArrayView key = line.text.first(colon);
        const auto match = std::find(keys.begin(), keys.end(), key);
        if (match == keys.end())
            continue;
        std::optional<quint64>& value = values[std::size_t(match - keys.begin())];
        // A second line for the same key leaves no way to choose between the two. A cut line may
        // have lost digits: "MemTotal: 163" could be the start of 16384000.
        if (value || !line.complete)
            return std::nullopt;
        value = TextFields::kibibyteCount(line.text.sliced(colon + 1));
        if (!value)
            return std::nullopt;
        ++found;
    }
    return values;
}

// Adds up the values, with none as the result when one is absent or the total passes 64 bits. A
// missing counter is thus not mistaken for 0.
std::optional<quint64> sum(std::initializer_list<std::optional<quint64>> values) {
    quint64 total = 0;
    for (const std::optional<quint64>& value : values) {
        if (!value || qAddOverflow(total, *value, &total))
            return std::nullopt;
    }
    return total;
}

// Whether a pressure average such as "12.34" reaches 10 percent; absent when it is not a number.
std::optional<bool> reachesTen(QByteArrayView average) {
    // The whole part alone decides: "9.99" gives 9 and false, "10.00" gives 10 and true. The
    // fraction is parsed only to reject text such as "10.x".
    const qsizetype point = average.indexOf('.');
    const std::optional<quint64> whole =
        TextFields::decimal(point < 0 ? average : average.first(point));
    if (!whole || (point >= 0 && !TextFields::decimal(average.sliced(point + 1))))
        return std::nullopt;
    return *whole >= 10;
}

// The "some" or "full" line's avg10 against the 10 percent threshold.
std::optional<bool> pressureLine(QByteArrayView line) {
    TextFields::Words words(line);
    // The leading "some" or "full" holds no '=' and would fail the check below, so it is skipped
    // first.
    words.next();
    std::optional<bool> reached;
    for (QByteArrayView word = words.next(); !word.isEmpty(); word = words.next()) {
        const qsizetype equals = word.indexOf('=');
        if (equals <= 0)
            return std::nullopt;
        if (word.first(equals) == "avg10") {
            reached = reachesTen(word.sliced(equals + 1));
            if (!reached)
                return std::nullopt;
        }
    }
    // Still absent when the line had no avg10, which the caller reports as unavailable.
    return reached;
}

} // namespace

namespace KernelText {

std::optional<QList<CPUTicks>> processorTicks(QByteArrayView procStat) {
    constexpr std::size_t fieldCount = 8; // user nice system idle iowait irq softirq steal
    QList<CPUTicks> ticks;
    std::optional<quint64> previous;
    TextFields::Lines lines(procStat);
    TextFields::Line line;
    while (lines.next(line)) {
        if (!line.text.startsWith("cpu")) {
            // A cut-short "c" or "cp" may be the start of another processor line.
            if (!line.complete && QByteArrayView("cpu").startsWith(line.text))
                return std::nullopt;
            // The processor lines come first; anything after them shows the block is whole.
            if (!ticks.isEmpty())
                return ticks;
            continue;
        }
        TextFields::Words words(line.text);
        const QByteArrayView name = words.next();
        if (name == "cpu")
            continue; // the whole machine, not a processor
        // The digits after "cpu" are the processor's number, which must rise from line to line.
        // Gaps are fine, as an offline processor has no line: cpu0 then cpu2 passes, cpu2 then
        // cpu1 gives no reading.
        const std::optional<quint64> cpu = TextFields::decimal(name.sliced(3));
        if (!cpu || !line.complete || (previous && *cpu <= *previous))
            return std::nullopt;
        previous = cpu;
        const auto fields = leadingNumbers<fieldCount>(words);
        if (!fields)
            return std::nullopt;
        // Eight fields become four sums: user; system with irq, softirq and steal; idle with
        // iowait; and nice. A line "cpu0 10 1 5 100 3 1 2 0" gives 10, 8, 103 and 1.
        const std::array<quint64, fieldCount>& field = *fields;
        // Unsigned sums wrap, which leaves the low 32 bits exact.
        ticks.append(CPUTicks{quint32(field[0]), quint32(field[2] + field[5] + field[6] + field[7]),
                              quint32(field[3] + field[4]), quint32(field[1])});
    }
    // Ending on the processor lines means the text was cut: more processors may follow.
    return std::nullopt;
}

std::optional<MemoryReading> memory(QByteArrayView procMeminfo) {
    static constexpr std::array<QByteArrayView, 7> keys{
        "MemTotal", "AnonPages", "Shmem", "SUnreclaim", "KernelStack", "PageTables", "Zswap"};
    const auto values = meminfoValues(procMeminfo, keys);
    if (!values)
        return std::nullopt;
    const auto& [total, anon, shmem, unreclaimable, kernelStack, pageTables, zswap] = *values;
    const std::optional<quint64> app = sum({anon, shmem});
    const std::optional<quint64> wired = sum({unreclaimable, kernelStack, pageTables});
    const std::optional<quint64> totalBytes = TextFields::bytesFromKibibytes(total);
    // Zswap is not checked here because kernels without it leave the line out; it then counts as 0
    // below. The other keys are required.
    if (!app || !wired || !totalBytes)
        return std::nullopt;
    // The app, wired and zswap figures are still in kibibytes and go in with the factor 1024,
    // while the total is already in bytes.
    return MemoryReading::parse(*app, 0, *wired, zswap.value_or(0), 1024, *totalBytes);
}

std::optional<quint64> physicalMemory(QByteArrayView procMeminfo) {
    static constexpr std::array<QByteArrayView, 1> keys{"MemTotal"};
    const auto values = meminfoValues(procMeminfo, keys);
    return values ? TextFields::bytesFromKibibytes((*values)[0]) : std::nullopt;
}

std::optional<quint64> swapUsed(QByteArrayView procMeminfo) {
    static constexpr std::array<QByteArrayView, 2> keys{"SwapTotal", "SwapFree"};
    const auto values = meminfoValues(procMeminfo, keys);
    if (!values)
        return std::nullopt;
    const std::optional<quint64> total = TextFields::bytesFromKibibytes((*values)[0]);
    const std::optional<quint64> free = TextFields::bytesFromKibibytes((*values)[1]);
    // Free above total would wrap the unsigned subtraction into a huge figure. With 2048 kB total
    // and 512 kB free the result is 1572864 bytes; a machine without swap gives 0.
    if (!total || !free || *free > *total)
        return std::nullopt;
    return *total - *free;
}

MemoryPressure memoryPressure(QByteArrayView procPressureMemory) {
    std::optional<bool> some, full;
    TextFields::Lines lines(procPressureMemory);
    TextFields::Line line;
    while (lines.next(line)) {
        std::optional<bool>* target = line.text.startsWith("some ")   ? &some
                                      : line.text.startsWith("full ") ? &full
                                                                      : nullptr;
        if (!target)
            continue;
        if (*target || !line.complete)
            return MemoryPressure::unavailable;
        *target = pressureLine(line.text);
        if (!*target)
            return MemoryPressure::unavailable;
    }
    // Both lines are needed, in either order, before a level is chosen. "full" is tested first
    // because it is the graver state: some at 12.34 with full at 3.00 is a warning, full at 10.00
    // is critical whatever "some" says.
    if (!some || !full)
        return MemoryPressure::unavailable;
    if (*full)
        return MemoryPressure::critical;
    return *some ? MemoryPressure::warning : MemoryPressure::normal;
}

std::optional<InterfaceCounters> interfaceCounters(QByteArrayView procNetDev,
                                                   QStringView interface) {
    constexpr int fieldCount = 16;
    const QByteArray wanted = interface.toUtf8();
    if (wanted.isEmpty())
        return std::nullopt;
    TextFields::Lines lines(procNetDev);
    TextFields::Line line;
    while (lines.next(line)) {
        // Counters never contain a colon, so the last one ends the name.
        const qsizetype colon = line.text.lastIndexOf(':');
        // The whole name must match, so asking for "eth0" does not pick up a row named "eth0:1".
        // The header lines have no colon and are skipped here.
        if (colon < 0 || TextFields::trimmedBlanks(line.text.first(colon)) != wanted)
            continue;
        if (!line.complete)
            return std::nullopt;
        std::array<quint64, fieldCount> field{};
        int count = 0;
        TextFields::Words words(line.text.sliced(colon + 1));
        for (QByteArrayView word = words.next(); !word.isEmpty(); word = words.next(), ++count) {
            const std::optional<quint64> value = TextFields::decimal(word);
            // A seventeenth number is refused before it could be written past the end of the
            // array.
            if (!value || count == fieldCount)
                return std::nullopt;
            field[std::size_t(count)] = *value;
        }
        if (count < fieldCount)
            return std::nullopt;
        // Columns 0 and 8 are the bytes received and the bytes sent; eight receive columns come
        // before the transmit ones.
        return InterfaceCounters{field[0], field[8]};
    }
    return std::nullopt;
}

// Loop, device-mapper and md devices pass their traffic on to other devices, which would count it
// twice, and ram and zram live in memory. Only the prefix is tested, so a partition such as "sda1"
// counts too.
bool countsAsDisk(QStringView blockName) {
    for (const char* layer : {"loop", "ram", "zram", "dm-", "md"}) {
        if (blockName.startsWith(QLatin1String(layer)))
            return false;
    }
    return !blockName.isEmpty();
}

// Everything after the stem must be a number: with the stem "cpu", "cpu12" gives 12 and "cpufreq"
// gives none.
std::optional<int> entryNumber(QStringView name, QStringView stem) {
    if (!name.startsWith(stem))
        return std::nullopt;
    return TextFields::decimal<int>(name.sliced(stem.size()));
}

std::optional<DiskTotals> diskTotals(QByteArrayView procDiskstats, const QStringList& wholeDisks) {
    // Reads completed, reads merged, sectors read, time reading, writes completed, writes
    // merged, sectors written, time writing, in flight, time doing I/O, weighted time.
    constexpr std::size_t fieldCount = 11;
    // The kernel counts in units of 512 bytes here, whatever sector size the disk itself has.
    constexpr quint64 sectorSize = 512;
    QList<QByteArray> wanted;
    for (const QString& disk : wholeDisks) {
        const QByteArray name = disk.toUtf8();
        // Each name is kept once, since a disk listed twice would have only one row and fail the
        // count check at the end.
        if (!wanted.contains(name))
            wanted.append(name);
    }
    if (wanted.isEmpty())
        return std::nullopt;
    QList<bool> seen(wanted.size(), false);
    QList<std::pair<quint64, quint64>> devices;
    quint64 read = 0, written = 0;
    TextFields::Lines lines(procDiskstats);
    TextFields::Line line;
    while (lines.next(line)) {
        TextFields::Words words(line.text);
        const std::optional<quint64> major = TextFields::decimal(words.next());
        const std::optional<quint64> minor = TextFields::decimal(words.next());
        const qsizetype disk = wanted.indexOf(words.next());
        if (disk < 0)
            continue;
        // The device numbers are judged only after the name has matched, so an odd row of another
        // device does no harm. A repeated row would add the same disk twice.
        if (!major || !minor || !line.complete || seen[disk])
            return std::nullopt;
        seen[disk] = true;
        const auto field = leadingNumbers<fieldCount>(words);
        quint64 readBytes = 0, writtenBytes = 0;
        // Fields 2 and 6 are the sectors read and written: 2048 sectors are 1048576 bytes.
        // Overflow in the product or the running sums gives no reading.
        if (!field || qMulOverflow((*field)[2], sectorSize, &readBytes) ||
            qMulOverflow((*field)[6], sectorSize, &writtenBytes) ||
            qAddOverflow(read, readBytes, &read) || qAddOverflow(written, writtenBytes, &written))
            return std::nullopt;
        devices.append({*major, *minor});
    }
    // A listed disk without a row gives no reading, as a half sum would look like a rate drop.
    if (devices.size() != wanted.size())
        return std::nullopt;
    // Sorting as numbers makes the text the same for the same disks in whatever order their rows
    // come: 259:0 and 8:0 always give "8:0,259:0".
    std::sort(devices.begin(), devices.end());
    QStringList numbers;
    for (const auto& [major, minor] : devices)
        numbers.append(QString::number(major) + QLatin1Char(':') + QString::number(minor));
    return DiskTotals{{read, written}, numbers.join(QLatin1Char(','))};
}

} // namespace KernelText
