#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// Value divisions (numbers shown in thousands, millions, ...) and the table calculations that
// combine two numbers of a row.
namespace DivisionEnums {
Q_NAMESPACE

// How a number column, series or value item divides its values before display. The names are
// the identifiers of the stored worksheet format; the ordinal values are fixed.
enum TDivision : int
{
    dvDefault,
    dvThousand,
    dvTenThousand,
    dvHundredThousand,
    dvMillion,
    dvBillion
};
Q_ENUM_NS(TDivision)

} // namespace DivisionEnums

using DivisionEnums::TDivision;
using enum DivisionEnums::TDivision;

// The key of a division ("Default", "1000", ... "1000000000"); a value outside the enumeration
// gives "Default". Request builders send it.
QString DivisionText(TDivision division);

// The division whose key equals the text exactly (case-sensitive); any other text, "Default"
// among them, gives dvDefault.
TDivision ParseDivision(const QString &key);

// The key and the caption shown in division choosers: the translated "Default", or the factor
// with thousands separators of the user's locale. A value outside the enumeration gives the
// default's key and caption.
void DivisionDisplayText(TDivision division, QString &key, QString &caption);

// What the division choosers list, in this order: the key and caption of each division from
// dvDefault to dvBillion.
QList<QPair<QString, QString>> DivisionChoices();

// The factor of a division (1 for dvDefault and for values outside the enumeration).
double DivisionFactor(TDivision division);

// The number divided by the division's factor (unchanged for dvDefault).
double DivideValue(double value, TDivision division);

// Combines a and b by the kind "Addition", "Subtraction", "Multiplication", "Division",
// "Percent" or "PercentDeviation" (trimmed, any case). A division by zero and an unknown kind
// give 0.
double TableCalcValue(const QString &givenKind, double a, double b);
