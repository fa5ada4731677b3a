// The record table's columns in the user's own arrangement: order, view settings file.

#include "IntTable.h"

#include "ColumnOrder.h"

#include "RegistryIni.h"
#include "UtilCommand.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// SaveSettings and LoadSettings share these key texts. Changing one leaves values already stored
// under the old text unread, and the column then keeps its current value.
const QString KeyIndex = u"Index"_s;
const QString KeyIsGroup = u"IsGroup"_s;
const QString KeyIsSum = u"IsSum"_s;
const QString KeyName = u"Name"_s;
const QString KeySort = u"Sort"_s;
const QString KeyVisible = u"Visible"_s;
const QString KeyWidth = u"Width"_s;

// Null until a dialog is registered, and Customize then does nothing. The pointer is not owned
// here, so the dialog has to outlive its registration.
ITableColumnsDialog *RegisteredColumnsDialog = nullptr;

} // namespace

void SetTableColumnsDialog(ITableColumnsDialog *dialog)
{
    RegisteredColumnsDialog = dialog;
}

ITableColumnsDialog *TableColumnsDialog()
{
    return RegisteredColumnsDialog;
}

void TIntTable::Customize()
{
    if (ITableColumnsDialog *dialog = TableColumnsDialog())
        dialog->OpenTableColumns(this);
}

int TIntTable::ColumnIndex(const TIntTableColumn *column) const
{
    return FColumns.IndexOf(column);
}

void TIntTable::SetColumnIndex(TIntTableColumn *column, int index)
{
    FColumns.Move(column, index);
}

// Table "T1" on "Sales" with a column whose Uid is "5" gives "Table_T1_Sales_Column_5". The table
// name keeps arrangements of different tables apart, and the Uid keeps a column's section the same
// wherever the column is moved.
QString TIntTable::ColumnSection(const TIntTableColumn *column) const
{
    return u"Table_"_s + objectName() + u'_' + FTable + u"_Column_"_s + column->Uid();
}

// The Index written is the column's position at this moment, from which LoadSettings rebuilds the
// order.
void TIntTable::SaveSettings(TRegistryIni &ini)
{
    if (!FLoadSaveSettings)
        return;
    const QList<TIntTableColumn *> columns = Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const TIntTableColumn *column = columns.at(i);
        const QString section = ColumnSection(column);
        ini.WriteInteger(section, KeyIndex, i);
        ini.WriteBool(section, KeyIsGroup, column->IsGroup());
        ini.WriteBool(section, KeyIsSum, column->IsSum());
        ini.WriteString(section, KeyName, column->objectName());
        ini.WriteString(section, KeySort, SortOrderText(column->SortOrder()));
        ini.WriteBool(section, KeyVisible, column->Visible());
        ini.WriteFloat(section, KeyWidth, column->Width());
    }
}

void TIntTable::LoadSettings(TRegistryIni &ini)
{
    if (!FLoadSaveSettings)
        return;
    Disconnect();
    BeginUpdate();
    const QList<TIntTableColumn *> columns = Columns();
    const int count = static_cast<int>(columns.size());
    // Stored positions are collected first and applied after the loop, because each move shifts
    // other columns.
    TStoredColumnOrder order(count);
    for (int position = 0; position < count; ++position) {
        TIntTableColumn *column = columns.at(position);
        const QString section = ColumnSection(column);
        // A column without a stored section keeps its settings and is not entered in the order.
        if (!ini.SectionExists(section))
            continue;
        const int index = ini.ReadInteger(section, KeyIndex, position);
        // Each read falls back to the column's current value, so a missing key changes nothing.
        column->SetIsGroup(ini.ReadBool(section, KeyIsGroup, column->IsGroup()));
        column->SetIsSum(ini.ReadBool(section, KeyIsSum, column->IsSum()));
        const QString sort = ini.ReadString(section, KeySort, SortOrderText(column->SortOrder()));
        column->SetColumnVisible(ini.ReadBool(section, KeyVisible, column->Visible()));
        const double width = ini.ReadFloat(section, KeyWidth, column->Width());
        // A width that is not a number fails both comparisons and is left alone as well.
        if (width >= 0 && width <= 100000) // a width no grid has is left alone
            column->SetWidth(width);
        column->SetSortOrder(ParseSortOrder(sort));
        order.Add(index, column);
    }
    order.Apply([this](QObject *column, int index) {
        SetColumnIndex(static_cast<TIntTableColumn *>(column), index);
    });
    EndUpdate();
}
