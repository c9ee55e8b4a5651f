// The main() of the benchmark binaries: the benchmarks run on this thread,
// with one engine runtime for the whole run, as the game has.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"

int main(int argc, char** argv) {
    engine::OwnRuntime runtime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
