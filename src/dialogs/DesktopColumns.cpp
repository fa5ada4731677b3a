/*
 * Provides the common frame of a column settings dialog, while a derived class supplies the
 * entries, their controls and the actual moving of a column. FillColumns rebuilds the list through
 * the virtual methods, and Up, Down and Refresh all lead back to it, so the list follows the
 * grid's order rather than keeping its own. There is no step that confirms or discards: OK, Cancel
 * and Close all end in ButtonCloseClick, and a width change goes straight to the callback given to
 * WidthBox.
 */
#include "DesktopColumns.h"

#include "FilterDialogControls.h"
#include "GridColumnsDialog.h"
#include "Language.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Leaves the list empty. FillColumns calls pure virtual methods, which cannot be reached while the
// base class is being constructed, so a derived class has to call it once its own state is ready.
TDesktopColumnsForm::TDesktopColumnsForm(const QString &name, const QList<int> &widths)
    : TDesktopForm(name, true)
{
    setWindowTitle(u"Customize"_s);
    resize(600, 420);
    auto *layout = new QVBoxLayout(this);

    FMenuBarColumns = new QMenuBar(this);
    FMenuBarColumns->setObjectName(u"MenuBarColumns"_s);
    // Keeps the menu inside the dialog on platforms that would otherwise move it to the system's
    // menu bar, such as macOS.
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
    FTreeColumns->setColumnCount(static_cast<int>(widths.size()));
    FTreeColumns->setRootIsDecorated(false);
    FTreeColumns->setSelectionMode(QAbstractItemView::SingleSelection);
    FTreeColumns->setContextMenuPolicy(Qt::CustomContextMenu);
    FTreeColumns->header()->setStretchLastSection(false);
    for (int c = 0; c < widths.size(); ++c)
        FTreeColumns->setColumnWidth(c, widths.at(c));
    // The caption column takes whatever room the others leave, so the first entry of widths has no
    // lasting effect; the remaining columns keep theirs. The column count must be set before this,
    // as the section has to exist.
    FTreeColumns->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(FTreeColumns, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    FButtonClose = new QPushButton(u"Close"_s, this);
    FButtonClose->setObjectName(u"ButtonClose"_s);
    bottom->addWidget(FButtonClose);
    layout->addLayout(bottom);

    for (QAction *action : {up, popupUp})
        connect(action, &QAction::triggered, this, &TDesktopColumnsForm::MenuColumnsUpClick);
    for (QAction *action : {down, popupDown})
        connect(action, &QAction::triggered, this, &TDesktopColumnsForm::MenuColumnsDownClick);
    for (QAction *action : {refresh, popupRefresh})
        connect(action, &QAction::triggered, this, &TDesktopColumnsForm::MenuColumnsRefreshClick);
    connect(FButtonClose, &QPushButton::clicked, this, &TDesktopColumnsForm::ButtonCloseClick);
    connect(FTreeColumns, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        FPopupColumns->popup(FTreeColumns->viewport()->mapToGlobal(pos));
    });
}

int TDesktopColumnsForm::SelectedIndex() const
{
    // A tree can have a current item that is not selected, for instance after the selection was
    // cleared. That counts as no selection here, so Up and Down do not act on a row the user sees
    // unmarked.
    const QTreeWidgetItem *item = FTreeColumns->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return FTreeColumns->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
}

void TDesktopColumnsForm::FillColumns()
{
    FTreeColumns->setUpdatesEnabled(false);
    // The controls in the old rows go with them, so AddColumnEntry has to create new ones on each
    // fill, and pointers to earlier controls must not be kept.
    FTreeColumns->clear();
    FTreeColumns->setHeaderLabels(QStringList{QString()} + SettingLabels());
    for (int index = 0; index < EntryCount(); ++index)
        AddColumnEntry(index);
    // An index outside the list, such as -1, gives null here and leaves the list without a
    // selection. After a move, this is what lets the user press Up again for the same column,
    // provided FocusEntry follows it.
    if (QTreeWidgetItem *focus = FTreeColumns->topLevelItem(FocusEntry())) {
        FTreeColumns->setCurrentItem(focus);
        focus->setSelected(true);
    }
    FTreeColumns->setUpdatesEnabled(true);
}

void TDesktopColumnsForm::SetEntryControl(QTreeWidgetItem *item, int column, QWidget *control,
                                          int index, bool centred)
{
    // Set on the control itself and not on the wrapping cell, so a handler can read the position
    // from the control that sent the signal.
    control->setProperty("Tag", index);
    if (!centred) {
        FTreeColumns->setItemWidget(item, column, control);
        return;
    }
    // The tree takes ownership of the cell, and the cell owns the control through its layout. For
    // a centred control, itemWidget therefore returns this wrapper and not the control.
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(control, 0, Qt::AlignCenter);
    FTreeColumns->setItemWidget(item, column, cell);
}

QSpinBox *TDesktopColumnsForm::WidthBox(double width, const std::function<void(int)> &apply)
{
    auto *box = new QSpinBox;
    // The range comes before the value, because a new spin box stops at 99 and would cut a width
    // of 250 down to that.
    box->setRange(ColumnMinimumWidth, ColumnMaximumWidth);
    box->setSingleStep(10);
    box->setValue(static_cast<int>(width));
    // Connected after setValue, so showing the present width does not call apply; only later
    // changes do.
    connect(box, &QSpinBox::valueChanged, this, apply);
    return box;
}

void TDesktopColumnsForm::MenuColumnsUpClick()
{
    // With nothing selected the index is -1, which MoveColumn must accept. The list is rebuilt
    // only when the column really moved, so a refused move leaves the rows alone.
    if (MoveColumn(SelectedIndex(), -1))
        FillColumns();
}

void TDesktopColumnsForm::MenuColumnsDownClick()
{
    if (MoveColumn(SelectedIndex(), 1))
        FillColumns();
}

void TDesktopColumnsForm::MenuColumnsRefreshClick()
{
    FillColumns();
}

void TDesktopColumnsForm::ButtonCloseClick()
{
    done(mrOk);
}
