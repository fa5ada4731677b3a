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

constexpr std::array<TDivisionRow, 6> Divisions{{
    {dvDefault, u"Default", 1},
    {dvThousand, u"1000", 1000},
    {dvTenThousand, u"10000", 10000},
    {dvHundredThousand, u"100000", 100000},
    {dvMillion, u"1000000", 1000000},
    {dvBillion, u"1000000000", 1000000000},
}};

// The row of a division; values outside the enumeration fall back to the default's row.
const TDivisionRow &DivisionRow(TDivision iDivision)
{
    for (const TDivisionRow &row : Divisions) {
        if (row.Division == iDivision)
            return row;
    }
    return Divisions.front();
}

} // namespace

QString DivisionText(TDivision iDivision)
{
    return QString::fromUtf16(DivisionRow(iDivision).Key);
}

TDivision ParseDivision(const QString &iKey)
{
    for (const TDivisionRow &row : Divisions) {
        if (iKey == QStringView(row.Key))
            return row.Division;
    }
    return dvDefault;
}

void DivisionDisplayText(TDivision iDivision, QString &iKey, QString &iCaption)
{
    const TDivisionRow &row = DivisionRow(iDivision);
    iKey = QString::fromUtf16(row.Key);
    if (row.Division == dvDefault)
        iCaption = Ln(QStringLiteral("Default"));
    else
        iCaption = FormatNumber(QStringLiteral("#,##0"), static_cast<double>(row.Factor));
}

double DivisionFactor(TDivision iDivision)
{
    return static_cast<double>(DivisionRow(iDivision).Factor);
}

double DivideValue(double iValue, TDivision iDivision)
{
    const TDivisionRow &row = DivisionRow(iDivision);
    if (row.Division == dvDefault)
        return iValue;
    return iValue / static_cast<double>(row.Factor);
}

double TableCalcValue(const QString &iKind, double iA, double iB)
{
    const QString kind = iKind.trimmed();
    const auto is = [&kind](QLatin1StringView name) {
        return kind.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is("Addition"_L1))
        return iA + iB;
    if (is("Subtraction"_L1))
        return iA - iB;
    if (is("Multiplication"_L1))
        return iA * iB;
    if (is("Division"_L1))
        return iB == 0 ? 0 : iA / iB;
    if (is("Percent"_L1))
        return iB == 0 ? 0 : iA * 100 / iB;
    if (is("PercentDeviation"_L1))
        return iA == 0 ? 0 : (iB - iA) * 100 / iA;
    return 0;
}
