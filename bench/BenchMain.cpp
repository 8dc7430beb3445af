// The benchmarks' main: runs them, then ends the application they shared
// while main still runs.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::ProgramSlot().reset();
    return 0;
}
