/*
 * Supplies a complete main() for benchmarks that create no QApplication and start no test server,
 * with the process set up before the benchmark library reads its flags.
 */
#pragma once

// A benchmark's main() sets the process up as the program's main() does, and no other way.

#include "UtilStartup.h"

#include <benchmark/benchmark.h>

// Initialize() removes the flags it knows from argv: given "prog --benchmark_filter=Sort --foo",
// argc falls from 3 to 2, and the leftover --foo ends the run with 1 before anything is timed.
#define KORVEL_BENCHMARK_MAIN()                                                                    \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        SetUpProcess();                                                                            \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                    \
            return 1;                                                                              \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
