/*
 * Passes a column's group, sum and sort choices on to the table's columns; an index for which
 * Column gives null changes nothing.
 */
#include "TableColumnsDialog.h"

#include "IntTable.h"
#include "Language.h"

using namespace Qt::StringLiterals;

void TTableColumnsDialog::SetGroup(int index, bool value)
{
    if (TIntTableColumn *column = Column(index))
        column->SetIsGroup(value);
}

void TTableColumnsDialog::SetSum(int index, bool value)
{
    if (TIntTableColumn *column = Column(index))
        column->SetIsSum(value);
}

void TTableColumnsDialog::SetSort(int index, int sort)
{
    TIntTableColumn *column = Column(index);
    // The range is checked before the cast, so -1, the index of a combo box without a selection,
    // is ignored.
    if (column && sort >= soNone && sort <= soDesc)
        column->SetSortOrder(static_cast<TSortOrder>(sort));
}

void TTableColumnsDialog::UpdateView()
{
    if (TIntTable *table = Table())
        table->UpdateView();
}

QStringList TTableColumnsDialog::SortTexts()
{
    // The order must match TSortOrder, because SetSort casts the index.
    return {Ln(u"None"_s), Ln(u"Asc"_s), Ln(u"Desc"_s)};
}
