// One apps-by-memory sample over this machine's /proc and desktop entries: every process's status,
// executable and cgroup, and the ranking. The counters give the number of process folders walked.
#include "AppMemoryReader.h"
#include "KernelFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

double processCount() {
    const QStringList names = KernelFiles::entries(QStringLiteral("/proc")).value_or(QStringList());
    return double(std::count_if(names.cbegin(), names.cend(), [](const QString& name) {
        bool number = false;
        name.toUInt(&number);
        return number;
    }));
}

} // namespace

// A sample as the model takes it every 5 s: the desktop entries are already read.
static void sample(benchmark::State& state) {
    AppMemoryReader reader;
    reader.sample(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.sample(5));
    state.counters["processes"] = processCount();
}
BENCHMARK(sample)->Unit(benchmark::kMillisecond);

// The first sample of a reader, which also reads every desktop entry.
static void firstSample(benchmark::State& state) {
    for (auto _ : state) {
        AppMemoryReader reader;
        benchmark::DoNotOptimize(reader.sample(5));
    }
    state.counters["processes"] = processCount();
}
BENCHMARK(firstSample)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
