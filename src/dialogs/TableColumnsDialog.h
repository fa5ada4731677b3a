#pragma once

#include "GridColumnsDialog.h"
#include "IntTable.h"
#include "UtilCommand.h"

#include <QStringList>

// What both views of the column settings dialog do to a record table: besides visibility, width
// and order, a column's grouping, sum and sort, shown at once in the table's client-side view.
class TTableColumnsDialog : public TGridColumnsDialog<TIntTable, TIntTableColumn>
{
public:
    void LoadTable(TIntTable *table) { Load(table); }
    TIntTable *Table() const { return Grid(); }

    void SetGroup(int index, bool value);
    void SetSum(int index, bool value);
    // From the sort box's index: 0 "None", 1 "Asc", 2 "Desc".
    void SetSort(int index, int sort);

    // Rebuilds the table's rows from the reply it holds.
    void UpdateView();

    // The sort box's entries, translated.
    static QStringList SortTexts();
};
