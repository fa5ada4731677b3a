#pragma once

#include "UtilCommand.h"
#include "UtilDivision.h"
#include "UtilValue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TIntFilterCollection;
class TIntFilterItem;
class TIntGroupCollection;
class TMessenger;

// What the data objects that send "CONSOLIDATE RECORDS" (record tables, business charts) share:
// the lines of their request and the way they answer the worksheet's messages.

// "[" + text + "]".
QString Bracketed(const QString &text);

// The header of a consolidation request: the command word, the table, the subtable and table
// calculation when set, and the options.
struct TConsolidateHeader
{
    QString Table;
    QString Subtable;
    QString Tablecalculation;
    int MaxRecords = 0;
    bool NullFactor = true;
    bool Nulls = true;
    bool GroupsToFilters = false;
    bool Parallel = true;
};
void AddConsolidateHeader(const TConsolidateHeader &header, QStringList &lines);

// Stores the trimmed text when it differs from the field; false when nothing changed.
bool AssignTrimmed(QString &field, const QString &value);

// A filter name added in the designer: a new item made under that name, or nullptr when the
// collection already has one of it.
TIntFilterItem *AddFilterName(TIntFilterCollection &filters, const QString &name);

// Deletes the filter at the index; false when there is none there.
bool DeleteFilterAt(TIntFilterCollection &filters, int index);

// "DIMENSION=[field].[caption].[format]".
QString DimensionRequestLine(const QString &field, const QString &caption, const QString &format);

// A table and its subtable or table calculation set at once (a dropped table): both trimmed and
// stored; false when neither changed.
bool AssignTablePair(QString &table, QString &second, const QString &givenTable,
                     const QString &givenSecond);

// "SORT=[caption].[Asc|Desc]", the field standing for an empty caption; empty for soNone.
QString SortRequestLine(const QString &field, const QString &caption, TSortOrder sort);

// A value field of a column or series as its request line needs it.
struct TValueField
{
    TFieldKind Kind = fkNone;
    TFieldCalc Calc = fcSum;
    QString Field;
    QString Caption;
    TDivision Division = dvDefault;
    // Grouped fields send the grouped keyword, the date offset and calculation and the groups.
    bool Grouped = false;
    int DateOffset = 0;
    TDateCalc DateCalc = dcNone;
    const TIntGroupCollection *Groups = nullptr;
};
// The aggregation line of a number or text field, or the CALCDOUBLE/CALCSTRING line of a
// calculated one; empty for any other kind. The sender finds the filters the groups name.
QString ValueFieldLine(const TValueField &field, const QObject *sender);

// What the shared message handling needs of a querying data object.
class IDataObjectQuery
{
public:
    virtual ~IDataObjectQuery() = default;
    virtual bool Active() const = 0;
    // True connects, false disconnects (nothing while the worksheet is being read).
    virtual void SetActive(bool value) = 0;
    // Runs the query whether or not the object is active.
    virtual void Connect() = 0;
    // Runs the query when the object is active.
    virtual void CheckConnect() = 0;
    // The names of the filters the object obeys.
    virtual TIntFilterCollection *FilterNames() const = 0;
    // The item groups of its columns or series (their groups may follow filters too).
    virtual QList<TIntGroupCollection *> FilterGroups() const = 0;
    virtual QStringList VisualScript() const = 0;
};

// Whether the sender sits on the same worksheet as the object.
bool SameWorksheet(QObject *object, QObject *sender);

// Whether the object follows the filter of that name: by its filter names, by a group of its
// columns or series, or by a mention in its visual script (any case).
bool DataObjectNamesFilter(const IDataObjectQuery &query, const QString &name);

// The worksheet's messages to a querying data object: a renamed or removed filter of the same
// worksheet leaves its filter names and groups (re-query when it was there); an edited one
// re-queries an active object that follows it; a loaded worksheet activates it; a refresh
// re-queries it. Other kinds change nothing.
void DataObjectMessage(QObject *object, IDataObjectQuery &query, const TMessenger &messenger);

// The same for an object that ignores an unnamed sender's filter change too (no filter of it can
// bear an empty name).
void NamedDataObjectMessage(QObject *object, IDataObjectQuery &query, const TMessenger &messenger);
