#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTree.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <map>
#include <memory>

// A tree whose reply holds a million nodes beside one of a thousand: painting its first and its
// last page touches only the rows in sight, so both should cost about the same. Putting the sums
// below their items (SumsBottom) and binding the reply grows with the rows, linearly; a whole
// query adds reading the reply off the wire.

namespace {

// Nodes of a regular tree four levels deep: one sum per 10 of the level below.
QByteArray TreeReply(int givenRecords)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("TreeLevel"), QStringLiteral("Integer")},
                   {QStringLiteral("TreeKind"), QStringLiteral("String")},
                   {QStringLiteral("TreeItem"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Trend"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    records.reserve(givenRecords);
    for (int i = 0; i < givenRecords; ++i) {
        const int level = i % 1000 == 0 ? 1 : i % 100 == 0 ? 2 : i % 10 == 0 ? 3 : 4;
        records.append(ReplyRecord{level,
                                   level < 4 ? QStringLiteral("Sum") : QStringLiteral("Item"),
                                   QStringLiteral("N%1=Node %1").arg(i),
                                   double(1000 + (i * 37) % 100000) / 10, double(i % 7) - 3});
    }
    writer.records(records);
    writer.end();
    return writer.bytes();
}

struct TPaintedTree
{
    TIntFrame Frame;
    TIntTree *Tree = nullptr;

    TPaintedTree(TestServer &server, int records, bool sumsBottom)
    {
        server.clearRules();
        server.addRawReply(QStringLiteral("CONSOLIDATE TREE"), TreeReply(records));
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1000, 700);
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(QStringLiteral("Tree1"));
        Tree->SetTable(QStringLiteral("Sales"));
        Tree->SetTree(QStringLiteral("Region=Areas"));
        Tree->SetSumsBottom(sumsBottom);
        Tree->Init();
        Tree->AddColumn(fkDouble, fcSum, QStringLiteral("Revenue"));
        TIntTreeColumn *arrow = Tree->AddColumn(fkDouble, fcSum, QStringLiteral("Trend"));
        arrow->SetLayout(clArrow);
        arrow->SetLessValue(-1);
        Tree->resize(1000, 700);
    }
};

TestServer *Server = nullptr;
std::map<int, std::unique_ptr<TPaintedTree>> Trees;

TPaintedTree &TreeOf(int records)
{
    std::unique_ptr<TPaintedTree> &tree = Trees[records];
    if (!tree) {
        tree = std::make_unique<TPaintedTree>(*Server, records, false);
        tree->Tree->Connect();
    }
    return *tree;
}

void Paint(benchmark::State &state, bool lastPage)
{
    const int records = static_cast<int>(state.range(0));
    TPaintedTree &painted = TreeOf(records);
    if (painted.Tree->RowCount() != records) {
        state.SkipWithError("the tree did not get its rows");
        return;
    }
    painted.Tree->SetTopRow(lastPage ? records - 1 : 0);
    QImage image(painted.Tree->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painted.Tree->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = painted.Tree->RowCount();
}

void PaintFirstPage(benchmark::State &state)
{
    Paint(state, false);
}

void PaintLastPage(benchmark::State &state)
{
    Paint(state, true);
}

// The order of sums below their items alone, as the tree computes it from the levels.
void SumsBottomOrdering(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    QList<int> levels;
    levels.reserve(records);
    for (int i = 0; i < records; ++i)
        levels.append(i % 1000 == 0 ? 1 : i % 100 == 0 ? 2 : i % 10 == 0 ? 3 : 4);
    for (auto _ : state) {
        const QList<int> order = SumsBottomOrder(levels);
        benchmark::DoNotOptimize(order.constData());
    }
}

// Ordering and binding a reply already read, with SumsBottom.
void SumsBottomBind(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    TPaintedTree tree(*Server, records, true);
    tree.Tree->Connect();
    for (auto _ : state) {
        tree.Tree->Bind();
        benchmark::DoNotOptimize(tree.Tree->RowCount());
    }
    state.counters["rows"] = tree.Tree->RowCount();
}

// A whole query with SumsBottom: reading the reply, ordering and binding the rows.
void SumsBottomQuery(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    TPaintedTree tree(*Server, records, true);
    for (auto _ : state) {
        tree.Tree->Connect();
        benchmark::DoNotOptimize(tree.Tree->RowCount());
    }
    state.counters["rows"] = tree.Tree->RowCount();
}

} // namespace

BENCHMARK(PaintFirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLastPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SumsBottomOrdering)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SumsBottomBind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SumsBottomQuery)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterWorksheetClasses();
    TConsoleMessages messages;
    SetMessagePresenter(&messages);
    TestServer server;
    if (!server.start())
        return 1;
    Server = &server;
    TConnection connection;
    ConnectTo(connection, server);
    GlobalConnection = &connection;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Trees.clear();
    GlobalConnection = nullptr;
    SetMessagePresenter(nullptr);
    return 0;
}
