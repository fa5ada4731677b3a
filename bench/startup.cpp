#include <benchmark/benchmark.h>

#include "Start.h"
#include "Wiring.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Time from process start to the main window shown (offscreen) and the peak memory of the
// process, side by side in the same run with a plain Qt Widgets program (linked to QtWidgets
// alone) that shows a main window. Each iteration starts a child that builds its window, waits
// until the window is exposed and ends at once, so both sides pay the same process start and
// exit. The client's side is this program again, running the start-up code of main().

extern char **environ;

namespace {

const char *const ChildKorvel = "--child-korvel";

void WaitExposed(QWidget *window)
{
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The start-up of the program's main() (the same wiring code), ending once the main window is
// exposed.
int RunChild(int argc, char **argv)
{
    WireBeforeApplication();
    QApplication app(argc, argv);
    WaitExposed(ShowMainWindow());
    std::_Exit(0);
}

std::string Self;

// Starts the program and waits for it; false when it could not be run or failed. Adds the
// child's peak resident memory (KiB) to peakKiB.
bool RunOnce(const std::string &program, const char *mode, double &peakKiB)
{
    std::vector<char *> args{const_cast<char *>(program.c_str()), const_cast<char *>(mode),
                             nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    peakKiB += double(usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartUp(benchmark::State &state, const std::string &program, const char *mode)
{
    double peakKiB = 0;
    for (auto _ : state) {
        if (!RunOnce(program, mode, peakKiB)) {
            state.SkipWithError("the child did not start its window");
            break;
        }
    }
    if (state.iterations() > 0)
        state.counters["peak_MiB"] = peakKiB / 1024.0 / double(state.iterations());
}

void BM_PlainQtWindow(benchmark::State &state)
{
    StartUp(state, KORVEL_PLAIN_WINDOW, nullptr);
}

void BM_KorvelMainWindow(benchmark::State &state)
{
    StartUp(state, Self, ChildKorvel);
}

BENCHMARK(BM_PlainQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_KorvelMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], ChildKorvel) == 0)
            return RunChild(argc, argv);
    }
    std::error_code error;
    Self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error || Self.empty())
        Self = argv[0];
    // The children run offscreen on a settings folder of their own.
    QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().toUtf8().constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
