/*
 * Edits the columns of a sparkline grid through FDialog, which holds the columns and carries out
 * the changes. LoadSpark hands over the grid, fills the list and shows the first column; from then
 * on a new current row runs ListColumnsChange, which copies that column into the two controls.
 * User edits travel the other way, from a control to FDialog. FUpdate is set while the page itself
 * fills the controls, so that their signals write nothing back.
 */
#include "AppSpark.h"

#include "Language.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAppSparkForm::TAppSparkForm()
    : TAppForm(u"AppSparkForm"_s)
{
    setWindowTitle(u"Customize"_s);
    auto *layout = new QVBoxLayout(this);
    auto *toolBar = new QHBoxLayout;
    auto *title = new QLabel(u"Customize"_s, this);
    title->setObjectName(u"LabelTitle"_s);
    toolBar->addWidget(title, 1);
    for (const auto &[name, text, click] :
         {std::tuple{u"ButtonColumnsUp"_s, u"Up"_s, &TAppSparkForm::ButtonColumnsUpClick},
          std::tuple{u"ButtonColumnsDown"_s, u"Down"_s, &TAppSparkForm::ButtonColumnsDownClick}}) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        connect(button, &QToolButton::clicked, this, click);
        toolBar->addWidget(button);
    }
    layout->addLayout(toolBar);

    FListColumns = new QListWidget(this);
    FListColumns->setObjectName(u"ListColumns"_s);
    layout->addWidget(FListColumns, 1);

    auto *settings = new QFormLayout;
    FEditColumnVisible = new QCheckBox(this);
    FEditColumnVisible->setObjectName(u"EditColumnVisible"_s);
    FEditColumnWidth = new QSpinBox(this);
    FEditColumnWidth->setObjectName(u"EditColumnWidth"_s);
    FEditColumnWidth->setRange(ColumnMinimumWidth, ColumnMaximumWidth);
    FEditColumnWidth->setSingleStep(10);
    settings->addRow(new QLabel(u"Visible"_s, this), FEditColumnVisible);
    settings->addRow(new QLabel(u"Width"_s, this), FEditColumnWidth);
    layout->addLayout(settings);

    FButtonOk = new QPushButton(u"OK"_s, this);
    FButtonOk->setObjectName(u"ButtonOk"_s);
    layout->addWidget(FButtonOk);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppSparkForm::ButtonOkClick);
    connect(FListColumns, &QListWidget::currentRowChanged, this, &TAppSparkForm::ListColumnsChange);
    connect(FEditColumnVisible, &QCheckBox::toggled, this, &TAppSparkForm::EditColumnVisibleSwitch);
    connect(FEditColumnWidth, &QSpinBox::valueChanged, this, &TAppSparkForm::EditColumnWidthChange);
    FormCreate();
}

void TAppSparkForm::LoadSpark(TIntSpark *spark)
{
    FDialog.LoadSpark(spark);
    WatchObject(spark);
    FillColumns();
    if (FListColumns->count() > 0)
        FListColumns->setCurrentRow(0);
    // Called directly because setCurrentRow(0) emits nothing when row 0 is already current, as it
    // is after FillColumns with a FocusIndex of 0.
    ListColumnsChange();
}

void TAppSparkForm::FillColumns()
{
    // Clearing and refilling moves the current row; unblocked, that would run ListColumnsChange
    // while the list is still incomplete.
    const QSignalBlocker blocker(FListColumns);
    FListColumns->clear();
    for (const TIntSparkColumn *column : FDialog.Columns())
        FListColumns->addItem(column->FieldCaption());
    FListColumns->setCurrentRow(FDialog.FocusIndex());
}

void TAppSparkForm::ListColumnsChange()
{
    const TIntSparkColumn *column = FDialog.Column(FListColumns->currentRow());
    if (!column)
        return;
    // The setters below emit when they change a value. The spin box also clamps to its range, so a
    // width under ColumnMinimumWidth shows as the minimum, and the flag keeps that shown value
    // from reaching the column.
    FUpdate = true;
    FEditColumnVisible->setChecked(column->ColumnVisible());
    FEditColumnWidth->setValue(static_cast<int>(column->Width()));
    FUpdate = false;
}

void TAppSparkForm::EditColumnVisibleSwitch()
{
    if (!FUpdate)
        FDialog.SetVisible(FListColumns->currentRow(), FEditColumnVisible->isChecked());
}

void TAppSparkForm::EditColumnWidthChange()
{
    if (!FUpdate)
        FDialog.SetWidth(FListColumns->currentRow(), FEditColumnWidth->value());
}

void TAppSparkForm::ButtonColumnsUpClick()
{
    // The rows are rebuilt only when MoveUp returns true; the current row then comes from
    // FDialog.FocusIndex().
    if (FDialog.MoveUp(FListColumns->currentRow()))
        FillColumns();
}

void TAppSparkForm::ButtonColumnsDownClick()
{
    if (FDialog.MoveDown(FListColumns->currentRow()))
        FillColumns();
}

void TAppSparkForm::ButtonOkClick()
{
    close();
}
