/*
 * Fills the shared column list with a visibility box and a width box per sparkline column. Each
 * change goes straight to FDialog under the column's index.
 */
#include "DesktopSpark.h"

#include "Language.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

TDesktopSparkForm::TDesktopSparkForm()
    : TDesktopColumnsForm(u"DesktopSparkForm"_s, {160, 64, 96})
{
    FormCreate();
}

void TDesktopSparkForm::LoadSpark(TIntSpark *spark)
{
    FDialog.LoadSpark(spark);
    FillColumns();
}

QStringList TDesktopSparkForm::SettingLabels() const
{
    // The order must match the cells 1 and 2 filled in AddColumnEntry and the last two widths
    // given to the constructor.
    return {Ln(u"Visible"_s), Ln(u"Width"_s)};
}

bool TDesktopSparkForm::MoveColumn(int index, int delta)
{
    return delta < 0 ? FDialog.MoveUp(index) : FDialog.MoveDown(index);
}

void TDesktopSparkForm::AddColumnEntry(int index)
{
    const TIntSparkColumn *column = FDialog.Column(index);
    auto *item = new QTreeWidgetItem(TreeColumns(), {column->FieldCaption()});
    auto *visible = new QCheckBox;
    visible->setChecked(column->ColumnVisible());
    connect(visible, &QCheckBox::toggled, this,
            [this, index](bool value) { FDialog.SetVisible(index, value); });
    SetEntryControl(item, 1, visible, index, true);
    // A column with ColumnWidth 0 and Width 80 shows 80.
    const double shown = column->ColumnWidth() > 0 ? column->ColumnWidth() : column->Width();
    SetEntryControl(item, 2,
                    WidthBox(shown, [this, index](int value) { FDialog.SetWidth(index, value); }),
                    index, false);
}
