#pragma once

#include "IntTableColumn.h"
#include "RequestLine.h" // EscapeInputText, which every typed cell value passes
#include "UtilCommand.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TCommandTable;
class TIntFilterCollection;
class TIntGroupCollection;
class TIntTable;

// How an edited sum cell of a tree is written back: spread by one of the spreading rules, or,
// with seNone, spread as a plain value (and a "Sum" row of such a column cannot be edited).
namespace SumEditingEnums {
Q_NAMESPACE
enum TSumEditing : int
{
    seDistribution,
    seDistributionCreate,
    seFactor,
    sePercent,
    seTarget,
    seValue,
    seValueCreate,
    seNone
};
Q_ENUM_NS(TSumEditing)
} // namespace SumEditingEnums

using SumEditingEnums::TSumEditing;
using enum SumEditingEnums::TSumEditing;

// For a number (number true) the text loses its line breaks and tabs and takes "." for every
// ",", and must then read as a finite number; otherwise "Invalid number." is shown and the
// result is false. Any text passes when number is false.
bool CheckNumberInput(bool number, QString &text);

// One column of a grid object as write-back sees it.
struct TInputColumn
{
    TFieldKind Kind = fkNone;
    QString Field;
    // The column's field in the object's result table.
    int FieldIndex = -1;
    TItemEditing ItemEditing = ieRecord;
    TSumEditing SumEditing = seNone;
    int DateOffset = 0;
    const TIntGroupCollection *Groups = nullptr;
    // The tree's fixed caption column, which is never written.
    bool Fixed = false;

    bool IsDouble() const { return Kind == fkDouble || Kind == fkCalcDouble; }
    bool IsInput() const { return Kind == fkDouble || Kind == fkString; }
};

// What write-back needs of a tree: the tree object implements it and is found by dynamic_cast.
// Records are those of the tree's result table, which carries the fields "TreeKind" and
// "TreeItem".
class IInputTree
{
public:
    virtual ~IInputTree() = default;
    // The tree's dimension, "=" and the tree's name.
    virtual QString InputTreeReference() const = 0;
    virtual QString InputTable() const = 0;
    virtual QString InputSubtable() const = 0;
    virtual int InputColumnCount() const = 0;
    // The grid column at the index; false when there is none.
    virtual bool InputColumn(int column, TInputColumn &result) const = 0;
    virtual TCommandTable &InputResult() = 0;
    virtual const TIntFilterCollection &InputFilters() const = 0;
};

// Writes the typed text of a record table's cell (grid column, view row) to the server with one
// "SET RECORD" or "SPREAD RECORDS" request; on success the value also lands in the result table
// and the view row, without a new query. True when the server took it.
bool WriteTableCell(TIntTable *table, int column, int row, const QString &givenText);
// The same for a tree's cell (grid column, record of the tree's result table: the tree maps
// its rows). A record beyond the result shows "Invalid row." and writes nothing.
bool WriteTreeCell(QObject *tree, int column, int record, const QString &givenText);
// WriteTableCell or WriteTreeCell by the kind of object; false for any other object.
bool WriteInputCell(QObject *object, int column, int row, const QString &text);

// The result table field of the first number or text column bound to the field (trimmed, any
// case); -1 when there is none or the object is neither a record table nor a tree.
int FindInputColumn(QObject *object, const QString &givenField);
// The item of the dimension that describes the record of the object's result table: the record's
// own item, else the first selected item of one of the object's filters on that dimension; empty
// when the record lies outside the result or nothing matches.
QString GetCellFilterTexts(QObject *object, int record, const QString &dimension);
