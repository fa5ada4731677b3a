/*
 * Edits a tree's level and columns through FDialog, with two different timings. The row in the
 * level list is only a choice until ButtonOkClick passes it to ApplyLevel, while column edits go
 * to FDialog as soon as a control changes. LoadTree hands over the tree and fills both lists; a
 * new current column row then runs ListColumnsChange to refresh the controls, with FUpdate set so
 * that this does not count as an edit.
 */
#include "AppTree.h"

#include "Language.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAppTreeForm::TAppTreeForm()
    : TAppForm(u"AppTreeForm"_s)
{
    setWindowTitle(u"Customize"_s);
    auto *layout = new QVBoxLayout(this);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(u"PageControl"_s);
    layout->addWidget(FPageControl, 1);

    // Created without a parent; addTab makes the tab widget its owner.
    FListLevels = new QListWidget;
    FListLevels->setObjectName(u"ListLevels"_s);
    FPageControl->addTab(FListLevels, u"Levels"_s);

    auto *columns = new QWidget;
    auto *columnsLayout = new QVBoxLayout(columns);
    auto *toolBar = new QHBoxLayout;
    toolBar->addStretch();
    auto *up = new QToolButton(columns);
    up->setObjectName(u"ButtonColumnsUp"_s);
    up->setText(u"Up"_s);
    auto *down = new QToolButton(columns);
    down->setObjectName(u"ButtonColumnsDown"_s);
    down->setText(u"Down"_s);
    toolBar->addWidget(up);
    toolBar->addWidget(down);
    columnsLayout->addLayout(toolBar);
    FListColumns = new QListWidget(columns);
    FListColumns->setObjectName(u"ListColumns"_s);
    columnsLayout->addWidget(FListColumns, 1);
    auto *settings = new QFormLayout;
    FEditColumnsColumnVisible = new QCheckBox(columns);
    FEditColumnsColumnVisible->setObjectName(u"EditColumnsColumnVisible"_s);
    FEditColumnsColumnWidth = new QSpinBox(columns);
    FEditColumnsColumnWidth->setObjectName(u"EditColumnsColumnWidth"_s);
    FEditColumnsColumnWidth->setRange(TTreeSettingsDialog::MinimumWidth,
                                      TTreeSettingsDialog::MaximumWidth);
    FEditColumnsColumnWidth->setSingleStep(10);
    settings->addRow(new QLabel(u"Visible"_s, columns), FEditColumnsColumnVisible);
    settings->addRow(new QLabel(u"Width"_s, columns), FEditColumnsColumnWidth);
    columnsLayout->addLayout(settings);
    FPageControl->addTab(columns, u"Columns"_s);

    FButtonOk = new QPushButton(u"OK"_s, this);
    FButtonOk->setObjectName(u"ButtonOk"_s);
    layout->addWidget(FButtonOk);

    connect(up, &QToolButton::clicked, this, &TAppTreeForm::ButtonColumnsUpClick);
    connect(down, &QToolButton::clicked, this, &TAppTreeForm::ButtonColumnsDownClick);
    connect(FButtonOk, &QPushButton::clicked, this, &TAppTreeForm::ButtonOkClick);
    connect(FListColumns, &QListWidget::currentRowChanged, this, &TAppTreeForm::ListColumnsChange);
    // Acts on the row current at the time of the signal: clearing the box with row 1 selected
    // calls FDialog.SetVisible(1, false).
    connect(FEditColumnsColumnVisible, &QCheckBox::toggled, this, [this](bool value) {
        if (!FUpdate)
            FDialog.SetVisible(SelectedIndex(), value);
    });
    connect(FEditColumnsColumnWidth, &QSpinBox::valueChanged, this, [this](int value) {
        if (!FUpdate)
            FDialog.SetWidth(SelectedIndex(), value);
    });

    FormCreate();
    // Set after FormCreate, so the page opens on "Levels" whichever tab FormCreate leaves current.
    FPageControl->setCurrentIndex(0);
}

void TAppTreeForm::LoadTree(TIntTree *tree)
{
    FDialog.LoadTree(tree);
    // Once the tree is destroyed FDialog must not keep its pointer, as the page can still call
    // into FDialog. The connection precedes WatchObject because Qt runs slots in the order they
    // were connected.
    if (tree)
        connect(tree, &QObject::destroyed, this, [this] { FDialog.LoadTree(nullptr); });
    WatchObject(tree);
    FListLevels->clear();
    const QStringList levels = TTreeSettingsDialog::LevelTexts();
    for (int level = 0; level < levels.size(); ++level) {
        // Passing the list to the constructor adds the item and makes the list its owner.
        auto *item = new QListWidgetItem(levels.at(level), FListLevels);
        // ButtonOkClick reads the level from this data, not from the row number or the text; the
        // third text carries level 2.
        item->setData(Qt::UserRole, level);
    }
    FListLevels->setCurrentRow(FDialog.LevelIndex());
    FillColumns();
    if (FListColumns->count() > 0)
        FListColumns->setCurrentRow(0);
    // setCurrentRow(0) emits nothing if row 0 is already current, so the controls are filled by
    // this call.
    ListColumnsChange();
}

int TAppTreeForm::SelectedIndex() const
{
    return FListColumns->currentRow();
}

void TAppTreeForm::FillColumns()
{
    // Keeps ListColumnsChange from running for the row changes that clearing and refilling cause.
    const QSignalBlocker blocker(FListColumns);
    FListColumns->clear();
    for (const TIntTreeColumn *column : FDialog.Columns())
        FListColumns->addItem(column->FieldCaption());
    FListColumns->setCurrentRow(FDialog.FocusIndex());
}

void TAppTreeForm::ListColumnsChange()
{
    const TIntTreeColumn *column = FDialog.Column(SelectedIndex());
    if (!column)
        return;
    // The spin box clamps a width outside its range; with the flag set, the clamped number is
    // shown but not stored in the column.
    FUpdate = true;
    FEditColumnsColumnVisible->setChecked(column->ColumnVisible());
    FEditColumnsColumnWidth->setValue(static_cast<int>(column->Width()));
    FUpdate = false;
}

void TAppTreeForm::ButtonColumnsUpClick()
{
    if (FDialog.MoveUp(SelectedIndex()))
        FillColumns();
}

void TAppTreeForm::ButtonColumnsDownClick()
{
    if (FDialog.MoveDown(SelectedIndex()))
        FillColumns();
}

void TAppTreeForm::ButtonOkClick()
{
    // With no current level nothing is applied, but the page still closes.
    if (const QListWidgetItem *item = FListLevels->currentItem())
        FDialog.ApplyLevel(item->data(Qt::UserRole).toInt());
    close();
}
