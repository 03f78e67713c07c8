/*
 * Times the KernelText parsers on recorded /proc texts, first one by one and then together as a
 * single tick. Two further benchmarks only read the live files, once into reused buffers and once
 * through QFile, and the last one reads and parses them in the same pass. The recorded texts are
 * loaded once and shared, so the parser timings do not depend on this machine's state, while the
 * live ones do.
 */
#include "KernelText.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(VANTOREL_FIXTURES "/proc/") + QLatin1String(name));
    // qFatal ends the process, so a missing file cannot pass for a very fast parse of an empty
    // text.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

struct Fixtures {
    QByteArray stat = fixture("stat");
    QByteArray meminfo = fixture("meminfo");
    QByteArray pressure = fixture("pressure-memory-warning");
    QByteArray netDev = fixture("net-dev");
    QByteArray diskstats = fixture("diskstats");
};

const Fixtures& fixtures() {
    // The files are read on the first call; later calls return the same texts.
    static const Fixtures texts;
    return texts;
}

const QStringList disks{"nvme0n1", "sda"};

// One tick's parsing, as the stats and storage readers do it each second.
void parseTick(QByteArrayView stat, QByteArrayView meminfo, QByteArrayView pressure,
               QByteArrayView netDev, QByteArrayView diskstats, QStringView interface,
               const QStringList& wholeDisks) {
    benchmark::DoNotOptimize(KernelText::processorTicks(stat));
    benchmark::DoNotOptimize(KernelText::memory(meminfo));
    benchmark::DoNotOptimize(KernelText::swapUsed(meminfo));
    benchmark::DoNotOptimize(KernelText::memoryPressure(pressure));
    benchmark::DoNotOptimize(KernelText::interfaceCounters(netDev, interface));
    benchmark::DoNotOptimize(KernelText::diskTotals(diskstats, wholeDisks));
}

// /proc files report no size, so read until the end like a reader must.
void readWhole(const char* path, QByteArray& buffer) {
    // The buffer must come with reserved room: at capacity 0 the doubling below stays at 0 and the
    // text ends up empty. Shrinking at the end keeps the capacity, so the next call reuses it.
    buffer.resize(buffer.capacity());
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    qsizetype used = 0;
    if (fd >= 0) {
        for (;;) {
            // A read into no room returns 0 and would look like the end of the file, so a full
            // buffer grows first, for example from 16384 to 32768 bytes.
            if (used == buffer.size())
                buffer.resize(buffer.size() * 2);
            const ssize_t got = ::read(fd, buffer.data() + used, size_t(buffer.size() - used));
            if (got <= 0)
                break;
            used += got;
        }
        ::close(fd);
    }
    // Drops the unused tail; a file that could not be opened leaves an empty text.
    buffer.resize(used);
}

// The order is fixed: readAndParseLive passes the buffers to parseTick by these positions, and
// fills 3 and 4 by hand.
constexpr std::array<const char*, 5> livePaths{
    "/proc/stat", "/proc/meminfo", "/proc/pressure/memory", "/proc/net/dev", "/proc/diskstats"};

} // namespace

static void processorTicks(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(KernelText::processorTicks(fixtures().stat));
}
BENCHMARK(processorTicks);

static void memory(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(KernelText::memory(fixtures().meminfo));
}
BENCHMARK(memory);

static void swapUsed(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(KernelText::swapUsed(fixtures().meminfo));
}
BENCHMARK(swapUsed);

static void memoryPressure(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(KernelText::memoryPressure(fixtures().pressure));
}
BENCHMARK(memoryPressure);

static void interfaceCounters(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(KernelText::interfaceCounters(fixtures().netDev, u"wlp4s0"));
}
BENCHMARK(interfaceCounters);

static void diskTotals(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(KernelText::diskTotals(fixtures().diskstats, disks));
}
BENCHMARK(diskTotals);

static void fullTick(benchmark::State& state) {
    // Taken before the loop, so loading the fixtures is not timed.
    const Fixtures& texts = fixtures();
    for (auto _ : state)
        parseTick(texts.stat, texts.meminfo, texts.pressure, texts.netDev, texts.diskstats,
                  u"wlp4s0", disks);
}
BENCHMARK(fullTick);

// What the files of one tick cost to read on this machine before any parsing.
static void rawReadFloor(benchmark::State& state) {
    std::array<QByteArray, livePaths.size()> buffers;
    for (QByteArray& buffer : buffers)
        buffer.reserve(16384);
    for (auto _ : state) {
        for (std::size_t i = 0; i < livePaths.size(); ++i)
            readWhole(livePaths[i], buffers[i]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(rawReadFloor);

static void rawReadQFile(benchmark::State& state) {
    for (auto _ : state) {
        // Unlike readWhole, each file gets a new QFile and a new byte array on every pass.
        for (const char* path : livePaths) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::ReadOnly))
                benchmark::DoNotOptimize(file.readAll());
        }
    }
}
BENCHMARK(rawReadQFile);

static void readAndParseLive(benchmark::State& state) {
    std::array<QByteArray, livePaths.size()> buffers;
    for (QByteArray& buffer : buffers)
        buffer.reserve(16384);
    // Whatever disks and interface this machine has, so the parse finds its rows.
    readWhole("/proc/diskstats", buffers[4]);
    readWhole("/proc/net/dev", buffers[3]);
    QStringList liveDisks;
    for (const QByteArray& row : buffers[4].split('\n')) {
        const QList<QByteArray> words = row.simplified().split(' ');
        // The third word is the device name, as in "259 0 nvme0n1". The size check skips the empty
        // row after the last newline.
        if (words.size() > 2 && KernelText::countsAsDisk(QString::fromUtf8(words[2])))
            liveDisks.append(QString::fromUtf8(words[2]));
    }
    // Two header rows come first, so row 2 is the first interface: "  lo: 1234" gives "lo". A
    // missing row gives an empty name.
    const QString interface =
        QString::fromUtf8(buffers[3].split('\n').value(2).split(':').value(0).trimmed());
    for (auto _ : state) {
        for (std::size_t i = 0; i < livePaths.size(); ++i)
            readWhole(livePaths[i], buffers[i]);
        parseTick(buffers[0], buffers[1], buffers[2], buffers[3], buffers[4], interface, liveDisks);
    }
}
BENCHMARK(readAndParseLive);

BENCHMARK_MAIN();
