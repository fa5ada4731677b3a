#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ReplyWriter.h"
#include "TestServer.h"

#include <QApplication>

#include <map>
#include <memory>
#include <utility>

// Fitting a record table's columns to its width (ColumnAutoWidth):
// - resized, with 20 columns beside 200: fitting touches each column a fixed number of times,
//   so the time per column should stay the same (the fitted complexity is reported as well);
// - queried, and sorted by a click on a header, with 20,000 and 1,000,000 rows, each beside the
//   same table without fitting (second argument 0). The fitted query should take at most 1.5
//   times the free one and the fitted sort at most twice: a query measures the widest number of
//   each column once, a sort measures nothing ("measured" counts the cells measured an
//   iteration).

namespace {

struct TFittedTable
{
    TIntFrame Frame;
    TIntTable *Table = nullptr;

    explicit TFittedTable(int columns)
    {
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1400, 700);
        Table = new TIntTable(&Frame);
        Table->setObjectName(QStringLiteral("Table1"));
        Table->SetTable(QStringLiteral("Sales"));
        for (int i = 0; i < columns; ++i) {
            auto *column = new TIntTableColumn(Table);
            const QString field = QStringLiteral("Field%1").arg(i);
            column->SetKind(i % 2 == 0 ? fkDimension : fkDouble);
            column->SetField(field);
            column->SetFieldCaption(field);
            column->SetColumnWidth(static_cast<float>(60 + i % 7 * 10));
        }
        Table->resize(1200, 600);
        Frame.show();
        QCoreApplication::processEvents();
        Table->SetColumnAutoWidth(true);
        QCoreApplication::processEvents();
    }
};

std::map<int, std::unique_ptr<TFittedTable>> Tables;

TFittedTable &TableOf(int columns)
{
    std::unique_ptr<TFittedTable> &table = Tables[columns];
    if (!table)
        table = std::make_unique<TFittedTable>(columns);
    return *table;
}

void FitColumnsOnResize(benchmark::State &state)
{
    const int columns = static_cast<int>(state.range(0));
    TFittedTable &fitted = TableOf(columns);
    if (fitted.Table->Columns().size() != columns) {
        state.SkipWithError("the table did not get its columns");
        return;
    }
    int width = 1200;
    for (auto _ : state) {
        width = width == 1200 ? 1250 : 1200;
        fitted.Table->resize(width, 600);
        QCoreApplication::processEvents();
    }
    state.SetComplexityN(columns);
    state.counters["per_column"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * columns,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reply of a sales table: two dimensions and three numbers of different sizes and signs.
QByteArray SalesReply(int records)
{
    ReplyWriter writer;
    writer.output({QStringLiteral("OK")});
    writer.fields({{QStringLiteral("Region"), QStringLiteral("String")},
                   {QStringLiteral("City"), QStringLiteral("String")},
                   {QStringLiteral("Revenue"), QStringLiteral("Double")},
                   {QStringLiteral("Units"), QStringLiteral("Double")},
                   {QStringLiteral("Growth"), QStringLiteral("Double")}});
    QList<ReplyRecord> rows;
    rows.reserve(records);
    for (int i = 0; i < records; ++i) {
        rows.append(ReplyRecord{QStringLiteral("Region %1").arg(i % 50),
                                QStringLiteral("City %1").arg(i),
                                double((qint64(i) * 7919) % 9999991) / 7, double(i % 4000),
                                double((i * 13) % 2000) / 10 - 100});
    }
    writer.records(rows);
    writer.end();
    return writer.bytes();
}

TestServer *Server = nullptr;

// A worksheet with one record table of the sales reply, fitted to its width or not.
struct TQueriedTable
{
    TIntFrame Frame;
    TIntTable *Table = nullptr;

    TQueriedTable(int records, bool fitted)
    {
        Frame.setObjectName(QStringLiteral("Frame_1"));
        Frame.resize(1000, 700);
        Table = new TIntTable(&Frame);
        Table->setObjectName(QStringLiteral("Table1"));
        Table->Init();
        Table->SetTable(QStringLiteral("Sales"));
        Table->SetMaxRecords(records);
        const auto add = [this](TFieldKind kind, const QString &field, const QString &format) {
            auto *column = new TIntTableColumn(Table);
            column->SetKind(kind);
            column->SetField(field);
            column->SetFieldCaption(field);
            column->SetColumnWidth(120);
            column->SetFormat(format);
        };
        add(fkDimension, QStringLiteral("Region"), QString());
        add(fkDimension, QStringLiteral("City"), QString());
        add(fkDouble, QStringLiteral("Revenue"), QStringLiteral("#,##0.00"));
        add(fkDouble, QStringLiteral("Units"), QStringLiteral("#,##0"));
        add(fkDouble, QStringLiteral("Growth"), QStringLiteral("0.0 %"));
        Table->SetColumnAutoWidth(fitted);
        Frame.show();
        QCoreApplication::processEvents();
        Table->Connect();
    }
};

// The tables of the present reply size, by fitting; the tables of another size are freed first
// (a million rows take room).
std::map<bool, std::unique_ptr<TQueriedTable>> Queried;
int QueriedRecords = 0;

// The table of state.range(0) records, fitted when state.range(1) is 1; null when it did not get
// its rows (the benchmark is skipped then).
TIntTable *QueriedTable(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    const bool fitted = state.range(1) != 0;
    if (records != QueriedRecords) {
        Queried.clear();
        Server->clearRules();
        Server->addRawReply(QStringLiteral("CONSOLIDATE RECORDS"), SalesReply(records));
        QueriedRecords = records;
    }
    std::unique_ptr<TQueriedTable> &table = Queried[fitted];
    if (!table)
        table = std::make_unique<TQueriedTable>(records, fitted);
    if (table->Table->RowCount() != records) {
        state.SkipWithError("the table did not get its rows");
        return nullptr;
    }
    state.SetLabel(fitted ? "fitted" : "free");
    return table->Table;
}

// Counts the cells measured an iteration.
void CountMeasured(benchmark::State &state, const TIntTable &table, qint64 before)
{
    state.counters["measured"] = benchmark::Counter(
        static_cast<double>(table.MeasuredCells() - before), benchmark::Counter::kAvgIterations);
}

void QueryTable(benchmark::State &state)
{
    TIntTable *table = QueriedTable(state);
    if (!table)
        return;
    const qint64 before = table->MeasuredCells();
    for (auto _ : state)
        table->Connect();
    CountMeasured(state, *table, before);
}

// A click on the Revenue header, as the grid hands it on: ascending, then descending.
void SortTable(benchmark::State &state)
{
    TIntTable *table = QueriedTable(state);
    if (!table)
        return;
    const qint64 before = table->MeasuredCells();
    for (auto _ : state)
        table->SourceHeaderClick(2);
    CountMeasured(state, *table, before);
}

void TableSizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int records : {20000, 1000000}) {
        benchmark->Args({records, 0});
        benchmark->Args({records, 1});
    }
}

} // namespace

BENCHMARK(FitColumnsOnResize)
    ->Arg(20)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(QueryTable)->Apply(TableSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(SortTable)->Apply(TableSizes)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunServerBenchmarks(
        argc, argv, [](TestServer &server) { Server = &server; },
        [] {
            Tables.clear();
            Queried.clear();
        });
}
