#pragma once

#include <QList>
#include <QPointer>

#include <algorithm>

// The width a column settings dialog offers.
inline constexpr int ColumnMinimumWidth = 10;
inline constexpr int ColumnMaximumWidth = 1000;

// What the column settings dialogs of the grid objects (record table, sparkline grid) do to
// their grid's columns: every change is applied at once, nothing is sent to the server. Columns
// are addressed by their position in the grid; the grid offers Columns() and SetColumnIndex(),
// a column SetColumnVisible() and SetColumnWidth().
template<typename TGrid, typename TColumn>
class TGridColumnsDialog
{
public:
    void Load(TGrid *grid)
    {
        FGrid = grid;
        FFocus = nullptr;
    }
    TGrid *Grid() const { return FGrid; }

    // The grid's columns in grid order (none without a grid).
    QList<TColumn *> Columns() const { return FGrid ? FGrid->Columns() : QList<TColumn *>(); }
    TColumn *Column(int index) const
    {
        const QList<TColumn *> columns = Columns();
        return index >= 0 && index < columns.size() ? columns.at(index) : nullptr;
    }
    int ColumnCount() const { return static_cast<int>(Columns().size()); }

    // The column whose entry is selected after the list is rebuilt; -1 when none.
    int FocusIndex() const
    {
        return FFocus ? static_cast<int>(Columns().indexOf(FFocus.data())) : -1;
    }

    // Moves the column at the index one place up or down; false (nothing changed) at the edge
    // or for an index that names no column. The moved column keeps the focus.
    bool MoveUp(int index) { return Move(index, -1); }
    bool MoveDown(int index) { return Move(index, 1); }

    void SetVisible(int index, bool value)
    {
        if (TColumn *column = Column(index))
            column->SetColumnVisible(value);
    }
    void SetWidth(int index, int value)
    {
        if (TColumn *column = Column(index))
            column->SetColumnWidth(static_cast<float>(std::max(value, MinimumWidth)));
    }

    static constexpr int MinimumWidth = ColumnMinimumWidth;
    static constexpr int MaximumWidth = ColumnMaximumWidth;

private:
    bool Move(int index, int delta)
    {
        TColumn *column = Column(index);
        const int target = index + delta;
        if (!column || target < 0 || target >= ColumnCount())
            return false;
        FFocus = column;
        FGrid->SetColumnIndex(column, target);
        return true;
    }

    QPointer<TGrid> FGrid;
    QPointer<TColumn> FFocus;
};
