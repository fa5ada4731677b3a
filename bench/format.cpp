// The number pattern formatter against the locale's own number writer, on the cell values of a
// table column ("#,##0.0"), the formatter parsing its mask on every call as a cell does.
#include "UtilFormat.h"

#include <QLocale>
#include <QString>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

double Value(int i)
{
    return (i % 2 ? -1 : 1) * (i * 1234.5678 + 0.05);
}

void FormatMask(benchmark::State &state)
{
    const QString mask = QStringLiteral("#,##0.0");
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    int i = 0;
    for (auto _ : state) {
        QString text = FormatNumber(mask, Value(i++ % 1000), frHalfAwayFromZero, locale);
        benchmark::DoNotOptimize(text);
    }
}

// Baseline: QLocale::toString with one decimal and group separators; it rounds the binary value
// and knows no masks, sections or literals.
void LocaleToString(benchmark::State &state)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    int i = 0;
    for (auto _ : state) {
        QString text = locale.toString(Value(i++ % 1000), 'f', 1);
        benchmark::DoNotOptimize(text);
    }
}

} // namespace

BENCHMARK(FormatMask);
BENCHMARK(LocaleToString);

KORVEL_BENCHMARK_MAIN()
