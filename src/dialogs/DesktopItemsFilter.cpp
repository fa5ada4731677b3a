/*
 * Builds the window for picking items of a dimension and forwards its events to a
 * TItemsFilterDialog, which works on the list and the find box. LoadFilter adapts the form to the
 * filter first, with taller rows for details and fewer actions for single selection, and only then
 * has the helper load the items. The menu bar and the pop-up menu have separate actions that share
 * handlers. OK closes the form only if the helper's Confirm agrees, while Cancel closes it at
 * once.
 */
#include "DesktopItemsFilter.h"

#include "FilterDialogControls.h"
#include "FilterListView.h"
#include "IntItemsFilter.h"
#include "Language.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

TDesktopItemsFilterForm::TDesktopItemsFilterForm()
    : TDesktopForm(QStringLiteral("DesktopItemsFilterForm"), true)
{
    setWindowTitle(QStringLiteral("Filter"));
    QVBoxLayout *layout = SetUpDesktopFilterForm(this, 394);

    FMenuBarItems = new QMenuBar(this);
    FMenuBarItems->setObjectName(QStringLiteral("MenuBarItems"));
    FMenuItemsAll = NewFilterAction(this, QStringLiteral("MenuItemsAll"), QStringLiteral("All"));
    FMenuItemsNone = NewFilterAction(this, QStringLiteral("MenuItemsNone"), QStringLiteral("None"));
    FMenuItemsInvert =
        NewFilterAction(this, QStringLiteral("MenuItemsInvert"), QStringLiteral("Invert"));
    FMenuBarItems->addActions({FMenuItemsAll, FMenuItemsNone, FMenuItemsInvert});
    layout->setMenuBar(FMenuBarItems);

    FEditFind = new QLineEdit(this);
    FEditFind->setObjectName(QStringLiteral("EditFind"));
    FEditFind->setFixedHeight(32);
    FEditFind->setClearButtonEnabled(true);
    FEditFind->setPlaceholderText(Ln(QStringLiteral("Search")));
    layout->addWidget(FEditFind);

    FListItems = new TFilterListView(this, false);
    FListItems->SetRowHeight(FilterRowHeight);
    FListItems->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FListItems, 1);

    TFilterPopup popup;
    // Supplies the menu with All and None; Invert and the separator before it are added below,
    // because this form offers one action more.
    popup.Build(this);
    FPopupItems = popup.Menu;
    FPopupItemsAll = popup.All;
    FPopupItemsNone = popup.None;
    FPopupItemsInvert =
        NewFilterAction(this, QStringLiteral("PopupItemsInvert"), QStringLiteral("Invert"), 70);
    FPopupItemsDeleteLine = FPopupItems->addSeparator();
    FPopupItemsDeleteLine->setObjectName(QStringLiteral("PopupItemsDeleteLine"));
    FPopupItems->addAction(FPopupItemsInvert);

    TFilterButtonPanel buttons;
    buttons.BuildDesktop(this);
    FPanelBottom = buttons.Panel;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FPanelBottom);

    // Created after the list and the find box, which it is given, and before the connections,
    // whose handlers use FDialog without a test.
    FDialog = std::make_unique<TItemsFilterDialog>(this, FListItems, FEditFind, true);

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopItemsFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this,
            &TDesktopItemsFilterForm::ButtonCancelClick);
    for (QAction *all : {FMenuItemsAll.data(), FPopupItemsAll.data()})
        connect(all, &QAction::triggered, this, &TDesktopItemsFilterForm::MenuItemsAllClick);
    for (QAction *none : {FMenuItemsNone.data(), FPopupItemsNone.data()})
        connect(none, &QAction::triggered, this, &TDesktopItemsFilterForm::MenuItemsNoneClick);
    for (QAction *invert : {FMenuItemsInvert.data(), FPopupItemsInvert.data()})
        connect(invert, &QAction::triggered, this, &TDesktopItemsFilterForm::MenuItemsInvertClick);
    // editingFinished comes on Return or when the box loses the focus, not on each key, so typing
    // "abc" leads to one call instead of three. Emptying the box with its clear button likewise
    // takes effect only then.
    connect(FEditFind, &QLineEdit::editingFinished, this, [this] { FDialog->EditFindChange(); });
    // Qt emits itemChanged for changes made by code as well as for the user's clicks, so code that
    // fills or checks rows reaches this handler too unless the list's signals are blocked.
    connect(FListItems, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *row) { FDialog->ListItemsButtonChange(row); });
    connect(FListItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        FPopupItems->popup(FListItems->viewport()->mapToGlobal(pos));
    });

    FormCreate();
}

bool TDesktopItemsFilterForm::LoadFilter(TIntItemsFilter *filter)
{
    if (!filter)
        return false;
    setWindowTitle(filter->Header());
    // Set before the helper loads the items, so the rows are filled with the height for details
    // already in force. Neither this height nor the hiding of actions below is undone by a later
    // load.
    if (filter->DetailsMask() != 0)
        FListItems->SetRowHeight(FilterDetailRowHeight);
    // All and Invert could leave several items checked: inverting one checked item of five gives
    // four. None stays visible, since an empty choice also fits single selection.
    if (!filter->MultiSelect()) {
        for (QAction *action : {FMenuItemsAll.data(), FMenuItemsInvert.data(),
                                FPopupItemsAll.data(), FPopupItemsInvert.data()}) {
            action->setVisible(false);
        }
    }
    PlaceFilterForm(this, filter);
    return FDialog->LoadFilter(filter);
}

void TDesktopItemsFilterForm::ButtonOkClick()
{
    // A false result keeps the dialog open with the user's choice still in the list.
    if (FDialog->Confirm())
        done(mrOk);
}

void TDesktopItemsFilterForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopItemsFilterForm::MenuItemsAllClick()
{
    FDialog->ItemsAll();
}

void TDesktopItemsFilterForm::MenuItemsNoneClick()
{
    FDialog->ItemsNone();
}

void TDesktopItemsFilterForm::MenuItemsInvertClick()
{
    FDialog->ItemsInvert();
}
