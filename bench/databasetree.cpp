#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "WorkDatabase.h"

#include <QApplication>

#include <map>
#include <memory>

// The designer's database panel re-reading the database tree (the "ALIVE" check, the request,
// the reply and the items) for 1,000 and 100,000 records in one run: every record is read and
// placed once, so the time per record should stay the same and the two times differ by about
// the factor of 100 between their sizes.

namespace {

// A database of headers with tables beneath, each table with nine fields: depth-first, as the
// server sends it.
QString TreeFixture(int records)
{
    QString text = QStringLiteral("rule ALIVE\noutput OK\nrule SHOW DATABASE TREE\noutput OK\n"
                                  "field Level Integer\nfield Kind String\nfield Name String\n"
                                  "field Fixed Boolean\n");
    for (int i = 0; i < records; ++i) {
        if (i % 1000 == 0)
            text += QStringLiteral("record 1 | HeaderTables | Tables%1 | False\n").arg(i);
        else if (i % 10 == 1)
            text += QStringLiteral("record 2 | Table | Table%1 | False\n").arg(i);
        else
            text += QStringLiteral("record 3 | Double | Field%1 | False\n").arg(i);
    }
    return text;
}

struct TDatabasePanel
{
    TestServer Server;
    TConnection Connection;
    TWorkDatabase Tree;
    bool Ready = false;

    explicit TDatabasePanel(int records)
    {
        if (!Server.start() || !Server.loadFixtures(TreeFixture(records)))
            return;
        Server.setRecording(false);
        ConnectTo(Connection, Server);
        Connection.SetDesigner(true);
        Tree.resize(240, 600);
        Tree.show();
        Ready = true;
    }
};

std::map<int, std::unique_ptr<TDatabasePanel>> Panels;

void FillDatabasePanel(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    std::unique_ptr<TDatabasePanel> &panel = Panels[records];
    if (!panel)
        panel = std::make_unique<TDatabasePanel>(records);
    if (!panel->Ready) {
        state.SkipWithError("the test server did not start");
        return;
    }
    GlobalConnection = &panel->Connection;
    for (auto _ : state) {
        panel->Tree.UpdateDatabase();
        QCoreApplication::processEvents();
    }
    if (panel->Tree.topLevelItemCount() != (records + 999) / 1000)
        state.SkipWithError("the tree did not get its records");
    GlobalConnection = nullptr;
    state.SetComplexityN(records);
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(FillDatabasePanel)
    ->Arg(1000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TConsoleMessages messages;
    SetMessagePresenter(&messages);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Panels.clear();
    SetMessagePresenter(nullptr);
    return 0;
}
