#pragma once

#include "DialogFrame.h"
#include "FilterListView.h"
#include "ItemsFilterDialog.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

class QAction;
class QPushButton;
class QWidget;
class TIntItemsFilter;

// The desktop items filter dialog: the items of the filter's dimension with check boxes, a find
// box that asks the server again, All, None and Invert in the menu bar and the list's pop-up
// menu. It opens at the filter button, stays on top and keeps its size in the settings.
class TDesktopItemsFilterForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopItemsFilterForm();

    // Loads the filter; false when its items could not be listed (the dialog is then not shown).
    bool LoadFilter(TIntItemsFilter *filter);

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    void MenuItemsAllClick();
    void MenuItemsNoneClick();
    void MenuItemsInvertClick();

    TItemsFilterDialog &Dialog() { return *FDialog; }
    TFilterListView *ListItems() const { return FListItems; }
    QLineEdit *EditFind() const { return FEditFind; }
    QMenuBar *MenuBarItems() const { return FMenuBarItems; }
    QMenu *PopupItems() const { return FPopupItems; }

private:
    void PlaceAtFilter(QWidget *filter);

    QPointer<QMenuBar> FMenuBarItems;
    QPointer<QAction> FMenuItemsAll;
    QPointer<QAction> FMenuItemsNone;
    QPointer<QAction> FMenuItemsInvert;
    QPointer<QLineEdit> FEditFind;
    QPointer<TFilterListView> FListItems;
    QPointer<QMenu> FPopupItems;
    QPointer<QAction> FPopupItemsAll;
    QPointer<QAction> FPopupItemsNone;
    QPointer<QAction> FPopupItemsDeleteLine;
    QPointer<QAction> FPopupItemsInvert;
    QPointer<QWidget> FPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TItemsFilterDialog> FDialog;
};
