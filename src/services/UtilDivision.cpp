/*
 * Maps value divisions to their keys, captions and factors through one constant table, and
 * computes table calculations on two numbers. Text, caption and factor functions all go through
 * DivisionRow, so they share its fallback for unknown values. TableCalcValue stands apart from the
 * table and picks its formula by name.
 */
#include "UtilDivision.h"

#include "Language.h"
#include "UtilFormat.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct TDivisionRow
{
    TDivision Division;
    const char16_t *Key;
    qint64 Factor;
};

// The default must stay the first row, because DivisionRow falls back to the front of the table.
constexpr std::array<TDivisionRow, 6> Divisions{{
    {dvDefault, u"Default", 1},
    {dvThousand, u"1000", 1000},
    {dvTenThousand, u"10000", 10000},
    {dvHundredThousand, u"100000", 100000},
    {dvMillion, u"1000000", 1000000},
    {dvBillion, u"1000000000", 1000000000},
}};

// The row of a division; values outside the enumeration fall back to the default's row.
const TDivisionRow &DivisionRow(TDivision division)
{
    for (const TDivisionRow &row : Divisions) {
        if (row.Division == division)
            return row;
    }
    return Divisions.front();
}

} // namespace

QString DivisionText(TDivision division)
{
    return QString::fromUtf16(DivisionRow(division).Key);
}

TDivision ParseDivision(const QString &key)
{
    for (const TDivisionRow &row : Divisions) {
        if (key == QStringView(row.Key))
            return row.Division;
    }
    return dvDefault;
}

void DivisionDisplayText(TDivision division, QString &key, QString &caption)
{
    const TDivisionRow &row = DivisionRow(division);
    key = QString::fromUtf16(row.Key);
    // The default is captioned by word, since its factor would otherwise show as a plain "1".
    if (row.Division == dvDefault)
        caption = Ln(QStringLiteral("Default"));
    else
        caption = FormatNumber(QStringLiteral("#,##0"), static_cast<double>(row.Factor));
}

QList<QPair<QString, QString>> DivisionChoices()
{
    QList<QPair<QString, QString>> choices;
    // This list is separate from the table above: a new division must be added in both places to
    // appear in the choosers.
    for (const TDivision division :
         {dvDefault, dvThousand, dvTenThousand, dvHundredThousand, dvMillion, dvBillion}) {
        QString key;
        QString caption;
        DivisionDisplayText(division, key, caption);
        choices.append({key, caption});
    }
    return choices;
}

double DivisionFactor(TDivision division)
{
    return static_cast<double>(DivisionRow(division).Factor);
}

double DivideValue(double value, TDivision division)
{
    const TDivisionRow &row = DivisionRow(division);
    if (row.Division == dvDefault)
        return value;
    // For example, 2500000 with dvMillion gives 2.5.
    return value / static_cast<double>(row.Factor);
}

double TableCalcValue(const QString &givenKind, double a, double b)
{
    const QString kind = givenKind.trimmed();
    const auto is = [&kind](QLatin1StringView name) {
        return kind.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is("Addition"_L1))
        return a + b;
    if (is("Subtraction"_L1))
        return a - b;
    if (is("Multiplication"_L1))
        return a * b;
    if (is("Division"_L1))
        return b == 0 ? 0 : a / b;
    // The share of a in b: a = 30 and b = 120 give 30 * 100 / 120 = 25.
    if (is("Percent"_L1))
        return b == 0 ? 0 : a * 100 / b;
    // The change from a to b, measured against a, so here a is the divisor tested for zero: a = 80
    // and b = 100 give 20 * 100 / 80 = 25.
    if (is("PercentDeviation"_L1))
        return a == 0 ? 0 : (b - a) * 100 / a;
    return 0;
}
