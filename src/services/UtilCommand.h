#pragma once

#include "CommandTable.h" // TFieldType, TField, TFieldFilter belong to this vocabulary too

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TIntFilterCollection;

// The shared request vocabulary of the data objects: field kinds, aggregations, sort orders,
// and the collection of the request lines of the filters an object obeys.
namespace CommandEnums {
Q_NAMESPACE

// The kind of a column or series field. The names are the identifiers of the stored worksheet
// format; the ordinal values are fixed.
enum TFieldKind : int
{
    fkNone,
    fkDimension,
    fkDouble,
    fkString,
    fkCalcDouble,
    fkCalcString
};
Q_ENUM_NS(TFieldKind)

// How a number field is aggregated.
enum TFieldCalc : int
{
    fcAverage,
    fcCount,
    fcCountItems,
    fcMax,
    fcMin,
    fcSum
};
Q_ENUM_NS(TFieldCalc)

enum TSortOrder : int
{
    soNone,
    soAsc,
    soDesc
};
Q_ENUM_NS(TSortOrder)

} // namespace CommandEnums

using CommandEnums::TFieldCalc;
using CommandEnums::TFieldKind;
using CommandEnums::TSortOrder;
using enum CommandEnums::TFieldKind;
using enum CommandEnums::TFieldCalc;
using enum CommandEnums::TSortOrder;

using TFieldKindArray = QList<TFieldKind>;

// True when the array is empty or holds the kind.
bool InFieldKinds(TFieldKind kind, const TFieldKindArray &kinds);

// The translated display text of a kind ("Dimension", "Number", "Text", "Calculated Number",
// "Calculated Text"); fkNone and values outside the enumeration give "Unknown", untranslated.
QString FieldKindText(TFieldKind kind);

// The aggregation keyword ("AVERAGE" ... "SUM"); a value outside the enumeration gives "SUM".
QString FieldCalcKeyword(TFieldCalc calc);

// The group keyword ("GROUPAVERAGE" ... "GROUPSUM"); outside the enumeration "GROUPSUM".
QString FieldCalcGroupKeyword(TFieldCalc calc);

// "None", "Asc" or "Desc"; a value outside the enumeration gives "None". Also the form in which
// view settings store a column's sort order.
QString SortOrderText(TSortOrder order);

// The text trimmed and compared without regard to case with "None", "Asc" and "Desc"; any
// other text gives soNone.
TSortOrder ParseSortOrder(const QString &givenText);

// AddFilterLinesFor without a filter to skip.
bool AddFilterLines(const QObject *owner, const TIntFilterCollection &filters, QStringList &lines);

// Adds the request lines of every filter named in the collection, in its order, to lines.
// owner is the data object's owner, which must be a worksheet frame. A name that names no
// component, a component that is not a filter, or a filter that refuses its empty selection is
// reported through ShowError and ends the collection with false; the lines of the filters
// before it stay in lines, and the caller does not send the request. skip, a filter that the
// caller handles itself, takes part in the checks but adds no lines.
bool AddFilterLinesFor(const QObject *owner, const TIntFilterCollection &filters,
                       const QObject *skip, QStringList &lines);
