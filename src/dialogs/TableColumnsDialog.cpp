#include "TableColumnsDialog.h"

#include "IntTable.h"
#include "Language.h"

using namespace Qt::StringLiterals;

void TTableColumnsDialog::LoadTable(TIntTable *table)
{
    FTable = table;
    FFocus = nullptr;
}

QList<TIntTableColumn *> TTableColumnsDialog::Columns() const
{
    return FTable ? FTable->Columns() : QList<TIntTableColumn *>();
}

TIntTableColumn *TTableColumnsDialog::Column(int index) const
{
    const QList<TIntTableColumn *> columns = Columns();
    return index >= 0 && index < columns.size() ? columns.at(index) : nullptr;
}

int TTableColumnsDialog::FocusIndex() const
{
    return FFocus ? static_cast<int>(Columns().indexOf(FFocus.data())) : -1;
}

bool TTableColumnsDialog::Move(int index, int delta)
{
    TIntTableColumn *column = Column(index);
    const int target = index + delta;
    if (!column || target < 0 || target >= ColumnCount())
        return false;
    FFocus = column;
    FTable->SetColumnIndex(column, target);
    return true;
}

bool TTableColumnsDialog::MoveUp(int index)
{
    return Move(index, -1);
}

bool TTableColumnsDialog::MoveDown(int index)
{
    return Move(index, 1);
}

void TTableColumnsDialog::SetVisible(int index, bool value)
{
    if (TIntTableColumn *column = Column(index))
        column->SetColumnVisible(value);
}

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

void TTableColumnsDialog::SetWidth(int index, int value)
{
    if (TIntTableColumn *column = Column(index))
        column->SetColumnWidth(static_cast<float>(std::max(value, MinimumWidth)));
}

void TTableColumnsDialog::SetSort(int index, int sort)
{
    TIntTableColumn *column = Column(index);
    if (column && sort >= soNone && sort <= soDesc)
        column->SetSortOrder(static_cast<TSortOrder>(sort));
}

void TTableColumnsDialog::UpdateView()
{
    if (FTable)
        FTable->UpdateView();
}

QStringList TTableColumnsDialog::SortTexts()
{
    return {Ln(u"None"_s), Ln(u"Asc"_s), Ln(u"Desc"_s)};
}
