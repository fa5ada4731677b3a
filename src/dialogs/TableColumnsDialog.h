#pragma once

#include "UtilCommand.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include "IntTable.h"

// What both views of the column settings dialog do to a record table: every change is applied
// to the table at once (its client-side view), nothing is sent to the server. Columns are
// addressed by their position in the grid.
class TTableColumnsDialog
{
public:
    void LoadTable(TIntTable *table);
    TIntTable *Table() const { return FTable; }

    // The table's columns in grid order (none without a table).
    QList<TIntTableColumn *> Columns() const;
    TIntTableColumn *Column(int index) const;
    int ColumnCount() const { return static_cast<int>(Columns().size()); }

    // The column whose entry is selected after the list is rebuilt; -1 when none.
    int FocusIndex() const;

    // Moves the column at the index one place up or down; false (nothing changed) at the edge
    // or for an index that names no column. The moved column keeps the focus.
    bool MoveUp(int index);
    bool MoveDown(int index);

    void SetVisible(int index, bool value);
    void SetGroup(int index, bool value);
    void SetSum(int index, bool value);
    void SetWidth(int index, int value);
    // From the sort box's index: 0 "None", 1 "Asc", 2 "Desc".
    void SetSort(int index, int sort);

    // Rebuilds the table's rows from the reply it holds.
    void UpdateView();

    // The sort box's entries, translated.
    static QStringList SortTexts();
    static constexpr int MinimumWidth = 10;
    static constexpr int MaximumWidth = 1000;

private:
    bool Move(int index, int delta);

    QPointer<TIntTable> FTable;
    QPointer<TIntTableColumn> FFocus;
};
