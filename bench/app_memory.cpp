// One apps-by-memory sample over this machine's /proc and desktop entries: every process's status,
// executable and cgroup, and the ranking. The counters give the number of process folders walked;
// the goal is under 5 ms for 300 processes.
#include "AppMemoryReader.h"
#include "KernelFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace {

double processCount() {
    const QStringList names = KernelFiles::entries(QStringLiteral("/proc")).value_or(QStringList());
    return double(std::count_if(names.cbegin(), names.cend(), [](const QString& name) {
        bool number = false;
        name.toUInt(&number);
        return number;
    }));
}

// Sleeping children that bring the machine up to a number of processes; they end with this.
class Sleepers {
public:
    explicit Sleepers(int count) {
        char program[] = "sleep";
        char duration[] = "600";
        char* arguments[] = {program, duration, nullptr};
        for (int index = 0; index < count; ++index) {
            pid_t pid = 0;
            if (::posix_spawnp(&pid, program, nullptr, nullptr, arguments, environ) == 0)
                m_pids.push_back(pid);
        }
    }
    ~Sleepers() {
        for (pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Sleepers(const Sleepers&) = delete;
    Sleepers& operator=(const Sleepers&) = delete;

private:
    std::vector<pid_t> m_pids;
};

// Samples as the model takes them every 5 s: the desktop entries are already read.
void repeatedSamples(benchmark::State& state) {
    AppMemoryReader reader;
    reader.sample(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.sample(5));
    state.counters["processes"] = processCount();
}

} // namespace

static void sample(benchmark::State& state) {
    repeatedSamples(state);
}
BENCHMARK(sample)->Unit(benchmark::kMillisecond);

// The same over at least 300 processes, each a user's process that is read to the end.
static void sampleOf300(benchmark::State& state) {
    const Sleepers sleepers(std::max(300 - int(processCount()), 0));
    repeatedSamples(state);
}
BENCHMARK(sampleOf300)->Unit(benchmark::kMillisecond);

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
