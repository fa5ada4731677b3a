#pragma once

#include "CommandTable.h"
#include "UtilTypes.h"
#include "UtilVariant.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What the client-side view needs of a column bound to a result field (TField::Link). The
// record table's columns implement it; the view finds it by qobject_cast, so the foundation
// never depends on the worksheet layer.
class IViewColumn
{
public:
    enum class TViewKind
    {
        None,      // takes part in nothing but grouping/sorting by its text
        Dimension, // dimension column: texts reduced to their caption part for grouping
        Number,    // number column (plain or calculated)
        Text       // text column (plain or calculated)
    };
    enum class TViewSort
    {
        None,
        Asc,
        Desc
    };

    virtual ~IViewColumn() = default;
    virtual TViewKind ViewKind() const = 0;
    // The result field the column reads; -1 for none.
    virtual int ViewFieldIndex() const = 0;
    virtual bool ViewIsGroup() const = 0;
    virtual bool ViewIsSum() const = 0;
    // The three-line summary calculation ("Column=a", "Calculation=kind", "Column=b").
    virtual QStringList ViewSummaryCalc() const = 0;
    virtual TViewSort ViewSortOrder() const = 0;
    // Combines two numbers by the named table calculation (Percent, Addition, ...).
    virtual double ViewCalculation(const QString &kind, double a, double b) const = 0;
};

#define IViewColumn_iid "korvel.IViewColumn"
Q_DECLARE_INTERFACE(IViewColumn, IViewColumn_iid)

// One view filter: the column's field, the operator text and the value (a number for a number
// column, text otherwise).
struct TViewFilter
{
    QPointer<QObject> Column;
    int FieldIndex = -1;
    IViewColumn::TViewKind Kind = IViewColumn::TViewKind::None;
    QString Operator;
    TVariant Value;
};
using TViewFilterArray = QList<TViewFilter>;

// One output row of the view: a group row made by the view, or a record of the result table
// (Index is then its record number; -1 for a group row).
struct TViewRecord
{
    bool Group = false;
    int Index = -1;
    TVariantArray Values;
};
using TViewRecordArray = QList<TViewRecord>;

// A node of the grouping tree, alive only while Load runs.
struct TViewList
{
    bool Group = false;
    int Index = -1;
    QString Item;
    TVariantArray Values;
    std::vector<std::unique_ptr<TViewList>> List; // children, owned
};

namespace CommandViewDetail {
struct TTree;
} // namespace CommandViewDetail

// The rows a record table shows: the result table's records under the view filters, grouped by
// the group columns with sums in every group row and a total row, calculated columns in group
// rows, sorted within each group by the columns that carry a sort order, flattened into rows.
// Nothing is asked of the server.
class TCommandView
{
public:
    TCommandView();
    ~TCommandView();
    TCommandView(const TCommandView &) = delete;
    TCommandView &operator=(const TCommandView &) = delete;

    // Builds the rows of table under the view filter lines ("field<TAB>operator<TAB>value")
    // and returns RecordCount(). Every field of table carries its column in Link; a field
    // without a column that implements IViewColumn takes part in nothing.
    int Load(const TCommandTable *table, const QStringList &filters);
    // Empties the output rows.
    void Clear();
    // Stores the value in the output row's field (an edited cell); nothing outside the rows.
    void SetValue(int row, int field, const TVariant &value);

    const TCommandTable *Table() const { return FTable; }
    const TIntegerArray &Dimensions() const { return FDimensions; }
    const TIntegerArray &Doubles() const { return FDoubles; }
    const TIntegerArray &Strings() const { return FStrings; }
    const TViewFilterArray &Filters() const { return FFilters; }
    const TIntegerArray &Groups() const { return FGroups; }
    const TIntegerArray &Sums() const { return FSums; }
    const QList<QPointer<QObject>> &Calcs() const { return FCalcs; }
    const QList<QPointer<QObject>> &Sorts() const { return FSorts; }
    const TViewRecordArray &Values() const { return FValues; }

    int FieldCount() const { return FTable ? FTable->FieldCount() : 0; }
    int DimensionCount() const { return static_cast<int>(FDimensions.size()); }
    int DoubleCount() const { return static_cast<int>(FDoubles.size()); }
    int StringCount() const { return static_cast<int>(FStrings.size()); }
    int FilterCount() const { return static_cast<int>(FFilters.size()); }
    int GroupCount() const { return static_cast<int>(FGroups.size()); }
    int SumCount() const { return static_cast<int>(FSums.size()); }
    int CalcCount() const { return static_cast<int>(FCalcs.size()); }
    int SortCount() const { return static_cast<int>(FSorts.size()); }
    int RecordCount() const { return static_cast<int>(FValues.size()); }

private:
    const TCommandTable *FTable = nullptr;
    TIntegerArray FDimensions;
    TIntegerArray FDoubles;
    TIntegerArray FStrings;
    TViewFilterArray FFilters;
    TIntegerArray FGroups;
    TIntegerArray FSums;
    QList<QPointer<QObject>> FCalcs;
    QList<QPointer<QObject>> FSorts;
    // The grouping tree; its nodes live only while Load runs.
    std::unique_ptr<CommandViewDetail::TTree> FList;
    TViewRecordArray FValues;

    void LoadColumns();
    void LoadFilters(const QStringList &filters);
};
