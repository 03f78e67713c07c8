#include "DisplayValue.h"
#include "StatsSignpost.h"

#include <benchmark/benchmark.h>

// No trace sink is installed in this process, which is the cost every reader stage pays in normal
// use.
static void signpostBeginEndTracingOff(benchmark::State& state) {
    for (auto _ : state) {
        const quint64 id = StatsSignpost::begin("CPU");
        benchmark::DoNotOptimize(id);
        StatsSignpost::end("CPU", id);
    }
}
BENCHMARK(signpostBeginEndTracingOff);

// The once-a-second common case: the new text equals the shown one. The two strings are built
// separately so the comparison reads the characters instead of matching shared data.
static void assignEqualString(benchmark::State& state) {
    DisplayValue<QString> cell(QString("Swap 1.25 GB"));
    const QString equal = QString("Swap 1.25") + QString(" GB");
    for (auto _ : state)
        benchmark::DoNotOptimize(cell.assign(equal));
}
BENCHMARK(assignEqualString);

static QList<double> fractions() {
    QList<double> values;
    for (int i = 0; i < 10; ++i)
        values.append(double(i * 37 % 512) / 512);
    return values;
}

static void assignEqualFractions(benchmark::State& state) {
    DisplayValue<QList<double>> cell(fractions());
    const QList<double> equal = fractions();
    for (auto _ : state)
        benchmark::DoNotOptimize(cell.assign(equal));
}
BENCHMARK(assignEqualFractions);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
