#include <benchmark/benchmark.h>

#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "Start.h"
#include "WorkbenchRegistration.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// Time from process start to the main window shown (offscreen), side by side with a bare Qt
// window in the same run. Each iteration starts this program again as a child that builds its
// window, waits until the window is exposed and ends at once, so both sides pay the same
// process start and exit.

extern char **environ;

namespace {

const char *const ChildBare = "--child-bare";
const char *const ChildKorvel = "--child-korvel";

void WaitExposed(QWidget *window)
{
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int RunChild(int argc, char **argv, bool korvel)
{
    if (korvel) {
        // As main() starts the program.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
    }
    QApplication app(argc, argv);
    if (korvel) {
        auto *form = new TStartForm;
        RegisterWorkbench(*form);
        form->Build();
        form->show();
        WaitExposed(form);
    } else {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Korvel"));
        window.resize(921, 682);
        window.show();
        WaitExposed(&window);
    }
    std::_Exit(0);
}

std::string Self;

// Starts the child and waits for it; false when it could not be run or failed.
bool RunOnce(const char *mode)
{
    std::vector<char *> args{Self.data(), const_cast<char *>(mode), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, Self.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartUp(benchmark::State &state, const char *mode)
{
    for (auto _ : state) {
        if (!RunOnce(mode)) {
            state.SkipWithError("the child did not start its window");
            break;
        }
    }
}

void BM_BareQtWindow(benchmark::State &state)
{
    StartUp(state, ChildBare);
}

void BM_KorvelMainWindow(benchmark::State &state)
{
    StartUp(state, ChildKorvel);
}

BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_KorvelMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], ChildBare) == 0)
            return RunChild(argc, argv, false);
        if (std::strcmp(argv[i], ChildKorvel) == 0)
            return RunChild(argc, argv, true);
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
