#include <benchmark/benchmark.h>

#include "BenchSandbox.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Time from process start to the main window shown (offscreen) and the peak memory of the
// process, side by side in the same run with a plain Qt Widgets program (linked to QtWidgets
// alone) that shows a main window. Each iteration starts a child that builds its window, waits
// until the window is exposed and ends at once, so both sides pay the same process start and
// exit. The client's side is bench_startup_probe: the start-up code of main() in an executable
// linked to exactly what the program links. The "cpu_ms" counter is the child's processor time
// on all its threads, so work moved to another thread still shows there.

extern char **environ;

namespace {

struct TChildCost
{
    double peakKiB = 0;
    double cpuMs = 0;
};

double Milliseconds(const timeval &time)
{
    return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0;
}

// Starts the program and waits for it; false when it could not be run or failed. Adds the
// child's peak resident memory and processor time to cost.
bool RunOnce(const std::string &program, TChildCost &cost)
{
    std::vector<char *> args{const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    cost.peakKiB += double(usage.ru_maxrss);
    cost.cpuMs += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartUp(benchmark::State &state, const std::string &program)
{
    TChildCost cost;
    for (auto _ : state) {
        if (!RunOnce(program, cost)) {
            state.SkipWithError("the child did not start its window");
            break;
        }
    }
    if (state.iterations() > 0) {
        state.counters["peak_MiB"] = cost.peakKiB / 1024.0 / double(state.iterations());
        state.counters["cpu_ms"] = cost.cpuMs / double(state.iterations());
    }
}

void BM_PlainQtWindow(benchmark::State &state)
{
    StartUp(state, KORVEL_PLAIN_WINDOW);
}

void BM_KorvelMainWindow(benchmark::State &state)
{
    StartUp(state, KORVEL_STARTUP_PROBE);
}

BENCHMARK(BM_PlainQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_KorvelMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    // The children run offscreen on a settings folder of their own.
    const QTemporaryDir dataHome;
    UseOwnSettingsFolder(dataHome);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
