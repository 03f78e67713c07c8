// One sampling tick of the live loop on this machine: everything the reader does each second,
// from reading the kernel's counters to the finished display texts, including the hop onto the
// reader's executor and back.
#include "FutureDelivery.h"
#include "InterfaceAddresses.h"
#include "NetlinkPathMonitor.h"
#include "SerialExecutor.h"
#include "StatsReader.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each iteration is one call made 20 ms after the previous one, so the executor's thread is at
// rest as it is between the loop's ticks and the processor counters have moved; the counters give
// the median and 90th percentile of single calls.
template <class Call> void timeCalls(benchmark::State& state, Call&& call) {
    std::vector<double> seconds;
    for (auto _ : state) {
        QThread::msleep(20);
        const auto start = Clock::now();
        call();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
    state.counters["p90_us"] = seconds[seconds.size() * 9 / 10] * 1e6;
}

double mainThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The tick as the loop runs it, on this machine's counters and default route.
void preparedTick(benchmark::State& state) {
    StatsReader reader;
    reader.begin(true, true).waitForFinished();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<PreparedStats> prepared = reader.prepared().result();
        if (prepared && prepared->kind != QLatin1String("Unavailable"))
            break;
        QThread::msleep(10);
    }
    timeCalls(state, [&] {
        const std::optional<PreparedStats> prepared = reader.prepared().result();
        if (!prepared || prepared->cpu == QLatin1String("Unavailable"))
            state.SkipWithError("the tick read no processor usage");
        benchmark::DoNotOptimize(prepared);
    });
}
BENCHMARK(preparedTick)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The part of a tick that is only the hop onto a resting executor thread and back.
void executorHop(benchmark::State& state) {
    QThreadPool executor;
    executor.setMaxThreadCount(1);
    timeCalls(state, [&] { SerialExecutor::run(&executor, [] {}).waitForFinished(); });
}
BENCHMARK(executorHop)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same hop with the answer handed back to the main thread's event loop, as the loops receive
// every tick; main_cpu_us is the main thread's processor time for it.
void executorHopHandedBack(benchmark::State& state) {
    QThreadPool executor;
    executor.setMaxThreadCount(1);
    QObject context;
    std::vector<double> mainSeconds;
    timeCalls(state, [&] {
        const double before = mainThreadSeconds();
        bool delivered = false;
        whenFinished(SerialExecutor::run(&executor, [] { return 1; }), &context,
                     [&](int) { delivered = true; });
        while (!delivered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        mainSeconds.push_back(mainThreadSeconds() - before);
    });
    std::sort(mainSeconds.begin(), mainSeconds.end());
    state.counters["main_cpu_us"] = mainSeconds[mainSeconds.size() / 2] * 1e6;
}
BENCHMARK(executorHopHandedBack)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The tick's four kernel files and nothing else, at the same cadence: what a tick cannot go below
// on this machine, with the caches as cold as the loop finds them.
void kernelFilesAtTickCadence(benchmark::State& state) {
    constexpr auto whole = KernelFile::Written::inOnePiece;
    KernelFile files[] = {KernelFile("/proc/stat", whole), KernelFile("/proc/meminfo", whole),
                          KernelFile("/proc/pressure/memory", whole), KernelFile("/proc/net/dev")};
    timeCalls(state, [&] {
        for (KernelFile& file : files)
            benchmark::DoNotOptimize(file.read());
    });
}
BENCHMARK(kernelFilesAtTickCadence)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The address walk the reader keeps between routing changes.
void addressWalk(benchmark::State& state) {
    const std::optional<PathInfo> path = NetlinkPathMonitor::current(QStringLiteral("/sys"));
    if (!path) {
        state.SkipWithError("this machine has no default route");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(InterfaceAddresses::read(path->name));
}
BENCHMARK(addressWalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The path monitor's thread needs an application object.
    QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
