#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "CommandTable.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntSpark.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

// A sparkline grid of 10,000 rows x 24 keys x 2 series beside one of 100 rows: painting its
// first and its last page touches only the rows in sight, so both should cost about the same.
// Folding the reply into the matrix (240,000 records, shuffled, beside 2,400) sorts rows and
// keys once, so it should grow as n log n at most.

namespace {

constexpr int Keys = 24;

// The records of rows x keys, in a shuffled order (the server sends no particular order).
QList<std::tuple<QString, QString, double, double>> SparkRecords(int rows)
{
    QList<std::tuple<QString, QString, double, double>> records;
    records.reserve(qsizetype(rows) * Keys);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < Keys; ++k)
            records.append({QStringLiteral("R%1=Row %1").arg(r),
                            QStringLiteral("M%1=Month %1").arg(k, 2, 10, QChar(u'0')),
                            double((r * 37 + k * 11) % 200) - 40, double((r + k) % 30)});
    }
    std::mt19937 random(4711);
    std::shuffle(records.begin(), records.end(), random);
    return records;
}

QByteArray SparkReply(int rows)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("Month"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Units"), QStringLiteral("Double")}});
    QList<ReplyRecord> records;
    for (const auto &[region, month, revenue, units] : SparkRecords(rows))
        records.append(ReplyRecord{region, month, revenue, units});
    writer.records(records);
    writer.end();
    return writer.bytes();
}

// A worksheet with one sparkline grid over a reply of the given rows, queried once.
struct TPaintedSpark
{
    TIntFrame Frame;
    TIntSpark *Spark = nullptr;

    TPaintedSpark(TestServer &server, int rows)
    {
        server.clearRules();
        server.addRawReply(QStringLiteral("CONSOLIDATE RECORDS"), SparkReply(rows));
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1000, 700);
        Spark = new TIntSpark(&Frame);
        Spark->setObjectName(QStringLiteral("Spark1"));
        Spark->Init();
        Spark->SetRowHeight(48);
        Spark->SetTable(QStringLiteral("Sales"));
        Spark->resize(1000, 700);
        Spark->AddColumn(QStringLiteral("Region"), QString());
        Spark->AddColumn(QStringLiteral("Month"), QString())->SetChart(true);
        Spark->AddValue(fkDouble, fcSum, QStringLiteral("Revenue"), QString());
        Spark->AddValue(fkDouble, fcSum, QStringLiteral("Units"), QString());
        Spark->Connect();
    }
};

TestServer *Server = nullptr;
std::map<int, std::unique_ptr<TPaintedSpark>> Grids;

TPaintedSpark &GridOf(int rows)
{
    std::unique_ptr<TPaintedSpark> &grid = Grids[rows];
    if (!grid)
        grid = std::make_unique<TPaintedSpark>(*Server, rows);
    return *grid;
}

// Arguments: rows, and 0 for the first page or 1 for the last.
void PaintSpark(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    TPaintedSpark &painted = GridOf(rows);
    if (painted.Spark->RowCount() != rows || painted.Spark->Data()->KeyCount() != Keys) {
        state.SkipWithError("the grid did not get its rows");
        return;
    }
    painted.Spark->Grid()->SetTopRow(state.range(1) == 0 ? 0 : rows - 1);
    QImage image(painted.Spark->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painted.Spark->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = painted.Spark->RowCount();
}

// Folding a reply of rows x 24 keys x 2 series into the matrix.
void LoadSpark(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    TCommandTable table;
    table.AddField({0, QStringLiteral("Region"), ftString, nullptr});
    table.AddField({1, QStringLiteral("Month"), ftString, nullptr});
    table.AddField({2, QStringLiteral("Revenue"), ftDouble, nullptr});
    table.AddField({3, QStringLiteral("Units"), ftDouble, nullptr});
    for (const auto &[region, month, revenue, units] : SparkRecords(rows))
        table.AddRecord({TVariant(region), TVariant(month), TVariant(revenue), TVariant(units)});
    TIntSpark spark;
    TIntSparkColumn region(&spark);
    region.FieldIndex = 0;
    TIntSparkColumn month(&spark);
    month.FieldIndex = 1;
    TIntSparkItem *revenue = spark.Values()->Add();
    revenue->FieldIndex = 2;
    TIntSparkItem *units = spark.Values()->Add();
    units->FieldIndex = 3;
    TIntSparkData &data = *spark.Data();
    for (auto _ : state) {
        data.Clear();
        data.SetChartColumn(&month);
        data.AddColumn(&region);
        data.AddValue(revenue);
        data.AddValue(units);
        benchmark::DoNotOptimize(data.Load(table));
    }
    if (data.RowCount() != rows || data.KeyCount() != Keys)
        state.SkipWithError("the matrix did not get its rows");
    state.counters["records"] = table.RecordCount();
}

} // namespace

BENCHMARK(PaintSpark)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSpark)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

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

    Grids.clear();
    GlobalConnection = nullptr;
    SetMessagePresenter(nullptr);
    return 0;
}
