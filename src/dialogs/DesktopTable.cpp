/*
 * Shows one row per table column in the shared column list and writes each change through FDialog
 * as it is made. LoadTable sets the table first and then fills the list, because the rows are read
 * from FDialog. The cells are bound to column indexes, so they hold only for the order in which
 * they were filled.
 */
#include "DesktopTable.h"

#include "FilterDialogControls.h"
#include "IntTable.h"
#include "Language.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The columns of the list: the caption, then the five settings at the header's widths.
enum TSettingColumn
{
    // These values index SettingWidths and the cells of a row, and SettingLabels lists its texts
    // in the same order; a new setting has to be added at the same place in all three.
    scCaption,
    scVisible,
    scGroup,
    scSum,
    scWidth,
    scSort,
    scCount
};

constexpr int SettingWidths[scCount] = {160, 64, 64, 64, 96, 96};

// Fills the cell of a setting that the column doesn't have. Each call makes a new label, since a
// widget can sit in only one cell.
QLabel *NoSetting()
{
    return new QLabel(u" -"_s);
}

} // namespace

TDesktopTableForm::TDesktopTableForm()
    : TDesktopColumnsForm(u"DesktopTableForm"_s,
                          QList<int>(std::begin(SettingWidths), std::end(SettingWidths)))
{
    FormCreate();
}

void TDesktopTableForm::LoadTable(TIntTable *table)
{
    FDialog.LoadTable(table);
    FillColumns();
}

QStringList TDesktopTableForm::SettingLabels() const
{
    return {Ln(u"Visible"_s), Ln(u"Group"_s), Ln(u"Sum"_s), Ln(u"Width"_s), Ln(u"Sort"_s)};
}

bool TDesktopTableForm::MoveColumn(int index, int delta)
{
    // Only the sign of delta counts, and a move that FDialog turns down returns before the view is
    // updated.
    if (!(delta < 0 ? FDialog.MoveUp(index) : FDialog.MoveDown(index)))
        return false;
    FDialog.UpdateView();
    return true;
}

void TDesktopTableForm::AddColumnEntry(int index)
{
    const TIntTableColumn *column = FDialog.Column(index);
    auto *item = new QTreeWidgetItem(TreeColumns(), {column->FieldCaption()});

    auto *visible = new QCheckBox;
    visible->setChecked(column->ColumnVisible());
    connect(visible, &QCheckBox::toggled, this,
            [this, index](bool value) { FDialog.SetVisible(index, value); });
    SetEntryControl(item, scVisible, visible, index, true);

    // A column offers either a sum or grouping, never both: number columns get the sum box, the
    // others the group box.
    if (column->IsDouble()) {
        SetEntryControl(item, scGroup, NoSetting(), index, true);
        auto *sum = new QCheckBox;
        sum->setChecked(column->IsSum());
        connect(sum, &QCheckBox::toggled, this,
                [this, index](bool value) { FDialog.SetSum(index, value); });
        SetEntryControl(item, scSum, sum, index, true);
    } else {
        auto *group = new QCheckBox;
        group->setChecked(column->IsGroup());
        connect(group, &QCheckBox::toggled, this,
                [this, index](bool value) { FDialog.SetGroup(index, value); });
        SetEntryControl(item, scGroup, group, index, true);
        SetEntryControl(item, scSum, NoSetting(), index, true);
    }

    // A column without a width of its own shows the width it has in the grid.
    const double shown = column->ColumnWidth() > 0 ? column->ColumnWidth() : column->Width();
    SetEntryControl(item, scWidth,
                    WidthBox(shown, [this, index](int value) { FDialog.SetWidth(index, value); }),
                    index, false);

    auto *sort = new QComboBox;
    sort->addItems(TTableColumnsDialog::SortTexts());
    // SortOrder doubles as the position in SortTexts, and SetSort gets the same kind of position
    // back. It is set before the signal is connected, so filling the row changes no sort.
    sort->setCurrentIndex(column->SortOrder());
    sort->setEnabled(column->Sorting());
    connect(sort, &QComboBox::currentIndexChanged, this,
            [this, index](int value) { FDialog.SetSort(index, value); });
    SetEntryControl(item, scSort, sort, index, false);
}
