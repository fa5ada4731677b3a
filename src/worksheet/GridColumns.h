#pragma once

// What the grid objects (record table, tree) share: their column list, the stored order of
// their columns, the filters they use, and their printed pages and shared picture.

#include "IntFilterCollection.h"
#include "IntGroupCollection.h"
#include "PrinterOrientation.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilPrint.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

// The columns of a grid object (record table, tree): its children of the column class, in grid
// order. The grid order is the order of the object's children; the list is gathered lazily,
// because a column announces itself while it is still being made, before it can be told from
// the object's other children.
template<class Column>
class TGridColumns
{
public:
    explicit TGridColumns(QObject *owner)
        : FOwner(owner)
    {
    }

    // A child came or went.
    void Invalidate() { FStale = true; }

    QList<Column *> All() const
    {
        if (FStale) {
            FColumns.clear();
            for (QObject *child : FOwner->children()) {
                if (auto *column = qobject_cast<Column *>(child))
                    FColumns.append(column);
            }
            FStale = false;
        }
        return FColumns;
    }

    Column *At(int index) const
    {
        const QList<Column *> columns = All();
        return index >= 0 && index < columns.size() ? columns.at(index) : nullptr;
    }

    int IndexOf(const Column *column) const
    {
        return static_cast<int>(All().indexOf(const_cast<Column *>(column)));
    }

    // Moves the column to the position (clamped to the columns); its neighbours shift.
    void Move(Column *column, int index)
    {
        QList<Column *> columns = All();
        const qsizetype from = columns.indexOf(column);
        if (from < 0)
            return;
        const qsizetype to = std::clamp<qsizetype>(index, 0, columns.size() - 1);
        if (from == to)
            return;
        columns.move(from, to);
        // Take the columns out and put them back in their new order behind the other children.
        for (Column *each : std::as_const(columns)) {
            each->setParent(nullptr);
            each->setParent(FOwner);
        }
    }

    // The first column whose FieldCaption equals the caption (both trimmed, any case).
    Column *FindCaption(const QString &givenCaption) const
    {
        const QString caption = givenCaption.trimmed();
        for (Column *column : All()) {
            if (column->FieldCaption().trimmed().compare(caption, Qt::CaseInsensitive) == 0)
                return column;
        }
        return nullptr;
    }

    // Moves the columns read from view settings to their stored positions, in the order of the
    // positions written with five digits (so that 7 comes before 12), as the settings file has
    // always sorted them.
    void MoveToStoredIndexes(const QList<std::pair<int, Column *>> &stored)
    {
        QList<std::pair<QString, Column *>> moves;
        for (const auto &[index, column] : stored)
            moves.append({QString::number(index).rightJustified(5, u'0'), column});
        std::stable_sort(moves.begin(), moves.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[key, column] : std::as_const(moves))
            Move(column, key.toInt());
    }

private:
    QObject *FOwner;
    mutable QList<Column *> FColumns;
    mutable bool FStale = true;
};

// What the page renderer prints of a grid object (record table, tree): its visible columns of
// nonzero width and its rows; an inactive object prints and shares nothing. The object draws
// each cell (DrawPageCell with its column).
template<class Object, class Column>
class TGridObjectPage : public IPageGrid
{
public:
    explicit TGridObjectPage(const Object &object)
        : FObject(object)
    {
        if (!object.Active())
            return;
        for (Column *column : object.Columns()) {
            if (column->Visible() && column->Width() > 0)
                FColumns.append(column);
        }
    }
    int PageColumnCount() const override { return static_cast<int>(FColumns.size()); }
    double PageColumnWidth(int column) const override { return FColumns.at(column)->Width(); }
    int PageRowCount() const override { return FColumns.isEmpty() ? 0 : FObject.RowCount(); }
    void DrawPageCell(QPainter &painter, const QRectF &rect, int column, int row) override
    {
        FObject.DrawPageCell(painter, rect, FColumns.at(column), row);
    }

private:
    const Object &FObject;
    QList<const Column *> FColumns;
};

// Whether a data object uses the filter of that name: in its filter list, in an item group of one
// of its columns, or named (any case) in a line of its visual script.
template<class Column>
bool UsesFilter(const TIntFilterCollection &filters, const QList<Column *> &columns,
                const QStringList &script, const QString &name)
{
    if (filters.FindName(name) != -1)
        return true;
    for (const Column *column : columns) {
        if (column->Groups()->FindFilter(name))
            return true;
    }
    for (const QString &line : script) {
        if (line.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Removes a filter's name from the filter list and from the item groups of the columns; true
// when anything was removed.
template<class Column>
bool DropFilter(TIntFilterCollection &filters, const QList<Column *> &columns, const QString &name)
{
    bool removed = filters.DeleteName(name);
    for (Column *column : columns)
        removed = column->Groups()->DeleteFilter(name) || removed;
    return removed;
}

// The head of a grid object's printed pages and shared picture: its caption, the print texts of
// its filters, its orientation and its row height.
template<class Object>
TPageHead GridObjectPageHead(Object &object)
{
    TPageHead head;
    head.Caption = object.PrinterCaption();
    LoadFilterPrintTexts(&object, *object.Filters(), head.FilterLines);
    head.Landscape = object.PrinterOrientation() == poLandscape;
    head.GridRowHeight = object.RowHeight();
    return head;
}

// An active grid object's pages, as one object of the job.
template<class Object, class Column>
void PrintGridObjectPages(Object &object, TPrintJob &job)
{
    if (!object.Active())
        return;
    TGridObjectPage<Object, Column> page(object);
    PrintGridPages(job, page, GridObjectPageHead(object));
}

// Desktop layout and an active object only: prints it on the printer in its orientation (after
// the print dialog when asked to).
template<class Object, class Column>
void PrintGridObjectOnPrinter(Object &object, bool dialog)
{
    if (!DesktopMode || !object.Active())
        return;
    PrintOnOwn(object.PrinterOrientation() == poLandscape, dialog,
               [&object](TPrintJob &job) { PrintGridObjectPages<Object, Column>(object, job); });
}

// The picture of the whole grid object that sharing exports; null (with the message shown) when
// it cannot be made.
template<class Object, class Column>
QImage GridObjectPicture(Object &object)
{
    TGridObjectPage<Object, Column> page(object);
    return GridPicture(page, GridObjectPageHead(object), object.Filters()->Count());
}
