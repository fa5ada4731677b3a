/*
 * Lets the user choose a tree's opening level and set up its columns, with each change applied
 * through FDialog at once. LoadTree hands over the tree, then fills the level list and the column
 * list from FDialog. The rows of the column list stand in the order of FDialog's column indexes,
 * and the controls in them capture those indexes. A successful move therefore rebuilds the whole
 * list. Closing has nothing left to apply, so all the ways out share one handler.
 */
#include "DesktopTree.h"

#include "FilterDialogControls.h"
#include "Language.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The columns of the column list: the caption, then "Visible" and "Width" at the header's widths.
enum TTreeSetting
{
    // The values are column numbers of FTreeColumns; their order must match TreeSettingWidths and
    // the header labels set in FillColumns.
    tsCaption,
    tsVisible,
    tsWidth,
    tsCount
};

constexpr int TreeSettingWidths[tsCount] = {200, 64, 96};

} // namespace

TDesktopTreeForm::TDesktopTreeForm()
    : TDesktopForm(u"DesktopTreeForm"_s, true)
{
    setWindowTitle(u"Customize"_s);
    resize(460, 420);
    auto *layout = new QVBoxLayout(this);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(u"PageControl"_s);
    layout->addWidget(FPageControl, 1);

    FListLevels = new QListWidget;
    FListLevels->setObjectName(u"ListLevels"_s);
    FPageControl->addTab(FListLevels, u"Levels"_s);

    auto *columns = new QWidget;
    auto *columnsLayout = new QVBoxLayout(columns);
    FMenuBarColumns = new QMenuBar(columns);
    FMenuBarColumns->setObjectName(u"MenuBarColumns"_s);
    FMenuBarColumns->setNativeMenuBar(false);
    // The menu bar and the pop-up menu have actions of their own with separate object names; each
    // pair is connected to one handler below.
    QAction *up = NewFilterAction(this, u"MenuColumnsUp"_s, u"Up"_s);
    QAction *down = NewFilterAction(this, u"MenuColumnsDown"_s, u"Down"_s);
    QAction *refresh = NewFilterAction(this, u"MenuColumnsRefresh"_s, u"Refresh"_s);
    FMenuBarColumns->addActions({up, down, refresh});
    columnsLayout->setMenuBar(FMenuBarColumns);
    FPopupColumns = new QMenu(this);
    FPopupColumns->setObjectName(u"PopupColumns"_s);
    QAction *popupUp = NewFilterAction(this, u"PopupColumnsUp"_s, u"Up"_s);
    QAction *popupDown = NewFilterAction(this, u"PopupColumnsDown"_s, u"Down"_s);
    QAction *popupRefresh = NewFilterAction(this, u"PopupColumnsRefresh"_s, u"Refresh"_s);
    FPopupColumns->addActions({popupUp, popupDown});
    FPopupColumns->addSeparator();
    FPopupColumns->addAction(popupRefresh);
    FTreeColumns = new QTreeWidget(columns);
    FTreeColumns->setObjectName(u"TreeColumns"_s);
    FTreeColumns->setColumnCount(tsCount);
    FTreeColumns->setRootIsDecorated(false);
    FTreeColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    FTreeColumns->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the last section no longer stretching, "Width" keeps its 96 pixels.
    FTreeColumns->header()->setStretchLastSection(false);
    for (int c = 0; c < tsCount; ++c)
        FTreeColumns->setColumnWidth(c, TreeSettingWidths[c]);
    // The caption takes the space that the 64 and 96 of the other two columns leave free, so its
    // own 200 gives way to the stretch.
    FTreeColumns->header()->setSectionResizeMode(tsCaption, QHeaderView::Stretch);
    columnsLayout->addWidget(FTreeColumns, 1);
    FPageControl->addTab(columns, u"Columns"_s);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    FButtonClose = new QPushButton(u"Close"_s, this);
    FButtonClose->setObjectName(u"ButtonClose"_s);
    bottom->addWidget(FButtonClose);
    layout->addLayout(bottom);

    for (QAction *action : {up, popupUp})
        connect(action, &QAction::triggered, this, &TDesktopTreeForm::MenuColumnsUpClick);
    for (QAction *action : {down, popupDown})
        connect(action, &QAction::triggered, this, &TDesktopTreeForm::MenuColumnsDownClick);
    for (QAction *action : {refresh, popupRefresh})
        connect(action, &QAction::triggered, this, &TDesktopTreeForm::MenuColumnsRefreshClick);
    connect(FButtonClose, &QPushButton::clicked, this, &TDesktopTreeForm::ButtonCloseClick);
    connect(FTreeColumns, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The position arrives in viewport coordinates, below the header, so it is mapped from the
        // viewport and not from the tree widget.
        FPopupColumns->popup(FTreeColumns->viewport()->mapToGlobal(pos));
    });
    connect(FListLevels, &QListWidget::currentRowChanged, this,
            &TDesktopTreeForm::ListLevelsChange);

    FormCreate();
    FPageControl->setCurrentIndex(0);
}

void TDesktopTreeForm::LoadTree(TIntTree *tree)
{
    FDialog.LoadTree(tree);
    {
        // Clearing the list and setting the row would emit currentRowChanged and run
        // ListLevelsChange, which would apply a level just by opening the dialog. The inner block
        // ends the blocking before the columns are filled.
        const QSignalBlocker blocker(FListLevels);
        FListLevels->clear();
        const QStringList levels = TTreeSettingsDialog::LevelTexts();
        for (int level = 0; level < levels.size(); ++level) {
            auto *item = new QListWidgetItem(levels.at(level), FListLevels);
            item->setData(Qt::UserRole, level); // the data item "Level"
        }
        FListLevels->setCurrentRow(FDialog.LevelIndex());
    }
    FillColumns();
}

void TDesktopTreeForm::ListLevelsChange()
{
    // There is no current item when the list is empty, and then no level is applied.
    const QListWidgetItem *item = FListLevels->currentItem();
    if (item)
        FDialog.ApplyLevel(item->data(Qt::UserRole).toInt());
}

int TDesktopTreeForm::SelectedIndex() const
{
    const QTreeWidgetItem *item = FTreeColumns->currentItem();
    // An item can stay current after its selection is taken away, for example by Ctrl+click, so
    // being current isn't enough.
    if (!item || !item->isSelected())
        return -1;
    // The cast only satisfies the Qt signature; the item isn't changed. Its row is the column
    // index because FillColumns adds the rows in index order.
    return FTreeColumns->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
}

void TDesktopTreeForm::FillColumns()
{
    FTreeColumns->setUpdatesEnabled(false);
    // This also deletes the check boxes and spin boxes of the old rows, and with them the
    // connections that hold old indexes.
    FTreeColumns->clear();
    FTreeColumns->setHeaderLabels({QString(), Ln(u"Visible"_s), Ln(u"Width"_s)});
    for (int index = 0; index < FDialog.ColumnCount(); ++index)
        AddColumnEntry(index);
    // The selection is restored from FocusIndex, not from the row selected before. topLevelItem
    // returns null for an index out of range, and then nothing is selected.
    if (QTreeWidgetItem *focus = FTreeColumns->topLevelItem(FDialog.FocusIndex())) {
        FTreeColumns->setCurrentItem(focus);
        focus->setSelected(true);
    }
    FTreeColumns->setUpdatesEnabled(true);
}

void TDesktopTreeForm::AddColumnEntry(int index)
{
    const TIntTreeColumn *column = FDialog.Column(index);
    auto *item = new QTreeWidgetItem(FTreeColumns, {column->FieldCaption()});
    auto *visible = new QCheckBox;
    visible->setProperty("Tag", index);
    // The state is set before the signal is connected, so showing a column doesn't write to it.
    visible->setChecked(column->ColumnVisible());
    connect(visible, &QCheckBox::toggled, this,
            [this, index](bool value) { FDialog.SetVisible(index, value); });
    // The tree takes ownership of the widget.
    FTreeColumns->setItemWidget(item, tsVisible, visible);
    auto *width = new QSpinBox;
    width->setProperty("Tag", index);
    // The range has to come before the value, because a spin box starts with 0 to 99 and would cut
    // a larger width down to 99.
    width->setRange(TTreeSettingsDialog::MinimumWidth, TTreeSettingsDialog::MaximumWidth);
    width->setSingleStep(10);
    const double shown = column->ColumnWidth() > 0 ? column->ColumnWidth() : column->Width();
    // The cast drops the fraction, so 84.6 shows as 84. As the connection follows, neither this
    // nor the clamping to the range is written back to the column.
    width->setValue(static_cast<int>(shown));
    connect(width, &QSpinBox::valueChanged, this,
            [this, index](int value) { FDialog.SetWidth(index, value); });
    FTreeColumns->setItemWidget(item, tsWidth, width);
}

void TDesktopTreeForm::MenuColumnsUpClick()
{
    // SelectedIndex may be -1 here and is passed on as it is; the list is rebuilt only when MoveUp
    // reports a move.
    if (FDialog.MoveUp(SelectedIndex()))
        FillColumns();
}

void TDesktopTreeForm::MenuColumnsDownClick()
{
    if (FDialog.MoveDown(SelectedIndex()))
        FillColumns();
}

void TDesktopTreeForm::MenuColumnsRefreshClick()
{
    // Reads captions, visibility and widths again from FDialog's columns, dropping the present
    // rows.
    FillColumns();
}

void TDesktopTreeForm::ButtonCloseClick()
{
    // OK and Cancel end here too: the changes are already in effect, so Cancel takes nothing back.
    done(mrOk);
}
