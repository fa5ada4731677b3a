#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "UtilMessage.h"
#include "WorksheetClasses.h"

#include <QApplication>

#include <map>
#include <memory>

// A record table whose columns fit its width (ColumnAutoWidth) being resized, with 20 columns
// beside 200: fitting touches each column a fixed number of times, so the time per column
// should stay the same (the fitted complexity is reported as well).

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

} // namespace

BENCHMARK(FitColumnsOnResize)
    ->Arg(20)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    SetUpProcess(); // as the program's main() does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterWorksheetClasses();
    TConsoleMessages messages;
    SetMessagePresenter(&messages);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Tables.clear();
    SetMessagePresenter(nullptr);
    return 0;
}
