#pragma once

#include "DialogFrame.h"
#include "FilterListView.h"
#include "TreeFilterDialog.h"

#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

class QAction;
class QPushButton;
class QWidget;
class TIntTreeFilter;

// The desktop tree filter dialog: the filter's tree as an indented list with check boxes down
// to a chosen level, with the list's own search box, All and None in the menu bar and the
// pop-up menu, and the level in the menu bar's "Level" menu. It opens at the filter button,
// stays on top, keeps its size and remembers the last level shown.
class TDesktopTreeFilterForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopTreeFilterForm();

    // Loads the filter; false when its tree could not be listed (the dialog is then not shown).
    bool LoadFilter(TIntTreeFilter *filter);

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    void MenuItemsAllClick();
    void MenuItemsNoneClick();
    // A level entry: its position in the "Level" menu, 0 ("All Levels") to 10.
    void MenuItemsLevelClick(int position);

    TTreeFilterDialog &Dialog() { return *FDialog; }
    TFilterListView *ListItems() const { return FListItems; }
    QMenuBar *MenuBarItems() const { return FMenuBarItems; }
    QMenu *MenuItemsLevel() const { return FMenuItemsLevel; }
    QMenu *PopupItems() const { return FPopupItems; }

protected:
    void FormClose() override;

private:
    void ShowLevel(int level);

    QPointer<QMenuBar> FMenuBarItems;
    QPointer<QAction> FMenuItemsAll;
    QPointer<QAction> FMenuItemsNone;
    QPointer<QMenu> FMenuItemsLevel;
    QList<QPointer<QAction>> FMenuLevels; // MenuLevelAll, MenuLevel1 .. MenuLevel10
    QPointer<TFilterListView> FListItems;
    QPointer<QMenu> FPopupItems;
    QPointer<QAction> FPopupItemsAll;
    QPointer<QAction> FPopupItemsNone;
    QPointer<QWidget> FPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TTreeFilterDialog> FDialog;
};
