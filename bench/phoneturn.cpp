#include <benchmark/benchmark.h>

#include "BenchSandbox.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "IntFrame.h"
#include "IntVertScrollBox.h"
#include "SampleDatabase.h"
#include "Start.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "Wiring.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

// A phone turned between 450x800 and 800x450 while the demo's start worksheet is open, stacked
// (the Phone flag) beside its filter panel, with the demo's dashboard open in a second tab: the
// program's own start-up in its phone layout over the sample server on loopback. Side by side:
// - TurnInFront: the turn with the start worksheet in front; it lays itself out at the turn.
// - BringForwardAfterTurnBehind: the turn made with the dashboard in front (not timed), then the
//   start worksheet brought forward by its tab, where it lays itself out for the new size.
// - BringForwardUnturned: the same tab change with no turn between, the cost of the tab change
//   alone (what bringing forward cost when a worksheet turned behind kept its old layout).

namespace {

QPointer<TStartForm> Form;
TestServer *Server = nullptr;

// Lets the event loop do what it does after the turn or the tap: the posted layout and update
// requests are handled, and the shown window paints what changed.
void RunEventLoopOnce()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Turn(bool landscape)
{
    Form->resize(landscape ? QSize(800, 450) : QSize(450, 800));
    RunEventLoopOnce();
}

// Taps the tab of the worksheet.
void BringForward(const QString &file)
{
    TDesignTabControl *tabs = Form->TabControl();
    tabs->setCurrentWidget(tabs->FindFileTab(file));
    RunEventLoopOnce();
}

const QString StartFile = QStringLiteral("Start");
const QString DashboardFile = QStringLiteral("Reports\\Dashboard");

void TurnInFront(benchmark::State &state)
{
    BringForward(StartFile);
    bool landscape = Form->width() > Form->height();
    for (auto _ : state) {
        landscape = !landscape;
        Turn(landscape);
    }
}

void BringForwardAfterTurnBehind(benchmark::State &state)
{
    bool landscape = Form->width() > Form->height();
    for (auto _ : state) {
        state.PauseTiming();
        BringForward(DashboardFile);
        landscape = !landscape;
        Turn(landscape);
        state.ResumeTiming();
        BringForward(StartFile);
    }
}

void BringForwardUnturned(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BringForward(DashboardFile);
        state.ResumeTiming();
        BringForward(StartFile);
    }
}

BENCHMARK(TurnInFront)->Unit(benchmark::kMillisecond);
BENCHMARK(BringForwardAfterTurnBehind)->Unit(benchmark::kMillisecond);
BENCHMARK(BringForwardUnturned)->Unit(benchmark::kMillisecond);

// The program in its phone layout, logged on as Anna with the Phone flag, the start worksheet
// and the dashboard open.
bool OpenWorksheets()
{
    Form->TimerLogon()->stop();
    Form->resize(450, 800);
    GlobalConnection->SetHost(Server->host());
    GlobalConnection->SetPort(Server->port());
    GlobalConnection->SetUser(QStringLiteral("Anna"));
    GlobalConnection->SetPhone(true);
    GlobalConnection->SetWorksheet(StartFile);
    if (!Logon(true))
        return false;
    RunEventLoopOnce();
    Form->TabControl()->Load(DashboardFile, false);
    RunEventLoopOnce();
    const TDesignTab *start = Form->TabControl()->FindFileTab(StartFile);
    return start && start->Frame() && start->Frame()->findChild<TIntVertScrollBox *>() &&
           Form->TabControl()->FindFileTab(DashboardFile);
}

} // namespace

int main(int argc, char **argv)
{
    // A settings folder of its own, offscreen, in the phone layout as "--phone" starts it.
    const QTemporaryDir dataHome;
    UseOwnSettingsFolder(dataHome);
    std::vector<char *> arguments(argv, argv + argc);
    char phone[] = "--phone";
    arguments.push_back(phone);
    int count = static_cast<int>(arguments.size());

    const TMemorySpan startRoom = WireBeforeApplication();
    QApplication application(count, arguments.data());
    TestServer server;
    QStringList errors;
    const QString folder = QStringLiteral(KORVEL_SOURCE_DIR "/tools/sample-data");
    const std::shared_ptr<SampleDatabase> database = SampleDatabase::openFolder(folder, errors);
    if (!database || !server.loadFixtureFolder(folder) || !server.start())
        return 1;
    server.setFallback([database](const QStringList &lines) { return database->answer(lines); });
    Server = &server;
    Form = ShowMainWindow(startRoom);
    if (!Form || !OpenWorksheets())
        return 1;

    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Form;
    return 0;
}
