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
    scCaption,
    scVisible,
    scGroup,
    scSum,
    scWidth,
    scSort,
    scCount
};

constexpr int SettingWidths[scCount] = {160, 64, 64, 64, 96, 96};

// A control centred in its cell of the list.
QWidget *Cell(QWidget *control)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(control, 0, Qt::AlignCenter);
    return cell;
}

QLabel *NoSetting()
{
    return new QLabel(u" -"_s);
}

} // namespace

TDesktopTableForm::TDesktopTableForm()
    : TDesktopForm(u"DesktopTableForm"_s, true)
{
    setWindowTitle(u"Customize"_s);
    resize(600, 420);
    auto *layout = new QVBoxLayout(this);

    FMenuBarColumns = new QMenuBar(this);
    FMenuBarColumns->setObjectName(u"MenuBarColumns"_s);
    FMenuBarColumns->setNativeMenuBar(false);
    QAction *up = NewFilterAction(this, u"MenuColumnsUp"_s, u"Up"_s);
    QAction *down = NewFilterAction(this, u"MenuColumnsDown"_s, u"Down"_s);
    QAction *refresh = NewFilterAction(this, u"MenuColumnsRefresh"_s, u"Refresh"_s);
    FMenuBarColumns->addAction(up);
    FMenuBarColumns->addAction(down);
    FMenuBarColumns->addAction(refresh);
    layout->setMenuBar(FMenuBarColumns);

    FPopupColumns = new QMenu(this);
    FPopupColumns->setObjectName(u"PopupColumns"_s);
    QAction *popupUp = NewFilterAction(this, u"PopupColumnsUp"_s, u"Up"_s);
    QAction *popupDown = NewFilterAction(this, u"PopupColumnsDown"_s, u"Down"_s);
    QAction *popupRefresh = NewFilterAction(this, u"PopupColumnsRefresh"_s, u"Refresh"_s);
    FPopupColumns->addAction(popupUp);
    FPopupColumns->addAction(popupDown);
    FPopupColumns->addSeparator();
    FPopupColumns->addAction(popupRefresh);

    FTreeColumns = new QTreeWidget(this);
    FTreeColumns->setObjectName(u"TreeColumns"_s);
    FTreeColumns->setColumnCount(scCount);
    FTreeColumns->setRootIsDecorated(false);
    FTreeColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    FTreeColumns->setContextMenuPolicy(Qt::CustomContextMenu);
    FTreeColumns->header()->setStretchLastSection(false);
    for (int c = 0; c < scCount; ++c)
        FTreeColumns->setColumnWidth(c, SettingWidths[c]);
    FTreeColumns->header()->setSectionResizeMode(scCaption, QHeaderView::Stretch);
    layout->addWidget(FTreeColumns, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    FButtonClose = new QPushButton(u"Close"_s, this);
    FButtonClose->setObjectName(u"ButtonClose"_s);
    bottom->addWidget(FButtonClose);
    layout->addLayout(bottom);

    for (QAction *action : {up, popupUp})
        connect(action, &QAction::triggered, this, &TDesktopTableForm::MenuColumnsUpClick);
    for (QAction *action : {down, popupDown})
        connect(action, &QAction::triggered, this, &TDesktopTableForm::MenuColumnsDownClick);
    for (QAction *action : {refresh, popupRefresh})
        connect(action, &QAction::triggered, this, &TDesktopTableForm::MenuColumnsRefreshClick);
    connect(FButtonClose, &QPushButton::clicked, this, &TDesktopTableForm::ButtonCloseClick);
    connect(FTreeColumns, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        FPopupColumns->popup(FTreeColumns->viewport()->mapToGlobal(pos));
    });

    FormCreate();
}

void TDesktopTableForm::LoadTable(TIntTable *table)
{
    FDialog.LoadTable(table);
    FillColumns();
}

int TDesktopTableForm::SelectedIndex() const
{
    const QTreeWidgetItem *item = FTreeColumns->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return FTreeColumns->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
}

void TDesktopTableForm::FillColumns()
{
    FTreeColumns->setUpdatesEnabled(false);
    FTreeColumns->clear();
    FTreeColumns->setHeaderLabels(
        {QString(), Ln(u"Visible"_s), Ln(u"Group"_s), Ln(u"Sum"_s), Ln(u"Width"_s), Ln(u"Sort"_s)});
    for (int index = 0; index < FDialog.ColumnCount(); ++index)
        AddColumnEntry(index);
    if (QTreeWidgetItem *focus = FTreeColumns->topLevelItem(FDialog.FocusIndex())) {
        FTreeColumns->setCurrentItem(focus);
        focus->setSelected(true);
    }
    FTreeColumns->setUpdatesEnabled(true);
}

void TDesktopTableForm::AddColumnEntry(int index)
{
    const TIntTableColumn *column = FDialog.Column(index);
    auto *item = new QTreeWidgetItem(FTreeColumns, {column->FieldCaption()});
    // Every control carries the column's grid position, as the entry does.
    const auto tag = [index](QWidget *control) {
        control->setProperty("Tag", index);
        return control;
    };

    auto *visible = new QCheckBox;
    visible->setChecked(column->ColumnVisible());
    connect(visible, &QCheckBox::toggled, this,
            [this, index](bool value) { FDialog.SetVisible(index, value); });
    FTreeColumns->setItemWidget(item, scVisible, Cell(tag(visible)));

    if (column->IsDouble()) {
        FTreeColumns->setItemWidget(item, scGroup, Cell(tag(NoSetting())));
        auto *sum = new QCheckBox;
        sum->setChecked(column->IsSum());
        connect(sum, &QCheckBox::toggled, this,
                [this, index](bool value) { FDialog.SetSum(index, value); });
        FTreeColumns->setItemWidget(item, scSum, Cell(tag(sum)));
    } else {
        auto *group = new QCheckBox;
        group->setChecked(column->IsGroup());
        connect(group, &QCheckBox::toggled, this,
                [this, index](bool value) { FDialog.SetGroup(index, value); });
        FTreeColumns->setItemWidget(item, scGroup, Cell(tag(group)));
        FTreeColumns->setItemWidget(item, scSum, Cell(tag(NoSetting())));
    }

    auto *width = new QSpinBox;
    width->setRange(TTableColumnsDialog::MinimumWidth, TTableColumnsDialog::MaximumWidth);
    width->setSingleStep(10);
    // A column without a width of its own shows the width it has in the grid.
    const double shown = column->ColumnWidth() > 0 ? column->ColumnWidth() : column->Width();
    width->setValue(static_cast<int>(shown));
    connect(width, &QSpinBox::valueChanged, this,
            [this, index](int value) { FDialog.SetWidth(index, value); });
    FTreeColumns->setItemWidget(item, scWidth, tag(width));

    auto *sort = new QComboBox;
    sort->addItems(TTableColumnsDialog::SortTexts());
    sort->setCurrentIndex(column->SortOrder());
    sort->setEnabled(column->Sorting());
    connect(sort, &QComboBox::currentIndexChanged, this,
            [this, index](int value) { FDialog.SetSort(index, value); });
    FTreeColumns->setItemWidget(item, scSort, tag(sort));
}

void TDesktopTableForm::MenuColumnsUpClick()
{
    if (FDialog.MoveUp(SelectedIndex())) {
        FDialog.UpdateView();
        FillColumns();
    }
}

void TDesktopTableForm::MenuColumnsDownClick()
{
    if (FDialog.MoveDown(SelectedIndex())) {
        FDialog.UpdateView();
        FillColumns();
    }
}

void TDesktopTableForm::MenuColumnsRefreshClick()
{
    FillColumns();
}

void TDesktopTableForm::ButtonCloseClick()
{
    done(mrOk);
}
