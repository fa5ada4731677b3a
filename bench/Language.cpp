#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include "Language.h"
#include "UtilText.h"

// Looking a text up in the text table through its sort-key index, side by side with the plain
// search from the top that the index replaces. Both give the same row.

namespace {

const TLanguage &Table()
{
    static const TLanguage table;
    return table;
}

int SearchFromTop(const TLanguage &table, const QString &text)
{
    for (int row = 0; row < table.RowCount(); ++row) {
        if (SameTextNoCase(table.KeyAt(row), text))
            return row;
    }
    return -1;
}

const QString HitLate = QStringLiteral("zoomonclick");
const QString Miss = QStringLiteral("Output is empty.");

void BM_FindRowIndexedHit(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Table().FindRow(HitLate));
}
BENCHMARK(BM_FindRowIndexedHit);

void BM_FindRowSearchFromTopHit(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFromTop(Table(), HitLate));
}
BENCHMARK(BM_FindRowSearchFromTopHit);

void BM_FindRowIndexedMiss(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Table().FindRow(Miss));
}
BENCHMARK(BM_FindRowIndexedMiss);

void BM_FindRowSearchFromTopMiss(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFromTop(Table(), Miss));
}
BENCHMARK(BM_FindRowSearchFromTopMiss);

void BM_BuildTable(benchmark::State &state)
{
    for (auto _ : state) {
        TLanguage table;
        benchmark::DoNotOptimize(table.RowCount());
    }
}
BENCHMARK(BM_BuildTable);

// The table orders its keys on the first search: what a program that searches pays in all.
void BM_BuildTableAndSearchOnce(benchmark::State &state)
{
    for (auto _ : state) {
        TLanguage table;
        benchmark::DoNotOptimize(table.FindRow(QStringLiteral("Zoom On Click")));
    }
}
BENCHMARK(BM_BuildTableAndSearchOnce);

} // namespace

KORVEL_BENCHMARK_MAIN()
