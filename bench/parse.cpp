// The bracket-aware list parser against the plain split it replaces, on a filter list of the
// size a large items filter sends.
#include "UtilParse.h"

#include <QStringList>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

QString makeList(int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("[Customer %1, Ltd.]").arg(i));
    return items.join(QStringLiteral(", "));
}

QString makeDottedList(int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("[Month].[2024.%1]").arg(i % 12 + 1));
    return items.join(QStringLiteral(", "));
}

void SplitListBracketAware(benchmark::State &state)
{
    const QString text = makeList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TStringArray items;
        SplitList(text, items);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: QString::split at "," with trimming and bracket removal, which is wrong for values
// holding a comma but shows what the bracket state costs.
void SplitListPlainBaseline(benchmark::State &state)
{
    const QString text = makeList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList items = text.split(u',');
        for (QString &item : items) {
            item = item.trimmed();
            if (item.startsWith(u'[') && item.endsWith(u']'))
                item = item.mid(1, item.size() - 2).trimmed();
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SplitDottedListBracketAware(benchmark::State &state)
{
    const QString text = makeDottedList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TParseArray rows;
        SplitDottedList(text, rows);
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(SplitListBracketAware)->Arg(10)->Arg(1000);
BENCHMARK(SplitListPlainBaseline)->Arg(10)->Arg(1000);
BENCHMARK(SplitDottedListBracketAware)->Arg(10)->Arg(1000);

KORVEL_BENCHMARK_MAIN()
