#pragma once

#include "DialogFrame.h"
#include "IntItemFilter.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <memory>

// The request for the items of the dimension that match the find text (line breaks removed),
// at most 1000 of them.
QStringList ItemFilterRequest(const QString &dimension, const QString &find);
// Whether new items may be made in the dimension: not when the server says it is fixed or the
// user may not write it. A failed request or a reply without the fields leaves it allowed.
bool ItemFilterNewAllowed(const QString &dimension);

// The logic that the desktop item filter dialog and the phone item filter page share: the list
// of the dimension's items (no check boxes: the chosen item is the selected row), the find box,
// and OK, which writes the chosen item into the single-item filter.
class TItemFilterDialog
{
public:
    TItemFilterDialog(QListWidget *list, QLineEdit *find);

    // Takes the filter and fills the list, selecting its item. False when the items could not be
    // listed (the user has been told): the dialog must not be shown.
    bool LoadFilter(TIntItemFilter *filter);
    // Asks for the items again and selects the row of the item named by the name part of
    // selected; false when the request failed.
    bool UpdateList(const QString &selected);
    // The find text changed: the list is asked for again, keeping the selected item.
    void EditFindChange();
    // OK: without a selected row "Filter is empty." and false; otherwise the filter takes the
    // row's item and the result is true.
    bool Confirm();

    TIntItemFilter *Filter() const { return FFilter; }
    // The selected row's item (name "=" first caption); empty without one.
    QString SelectedText() const;

private:
    QPointer<QListWidget> FList;
    QPointer<QLineEdit> FFind;
    QPointer<TIntItemFilter> FFilter;
    bool FUpdate = false;
};

// The desktop item filter dialog: "New" in the menu bar and the list's pop-up menu (unless the
// dimension takes no new items), the find box, the items, OK and Cancel. It opens at the filter.
class TDesktopItemFilterForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopItemFilterForm();

    bool LoadFilter(TIntItemFilter *filter);

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    void MenuItemsNewClick();

    TItemFilterDialog &Dialog() { return *FDialog; }
    QListWidget *ListItems() const { return FListItems; }
    QLineEdit *EditFind() const { return FEditFind; }
    QMenuBar *MenuBarItems() const { return FMenuBarItems; }
    QMenu *PopupItems() const { return FPopupItems; }

private:
    QPointer<QMenuBar> FMenuBarItems;
    QPointer<QAction> FMenuItemsNew;
    QPointer<QLineEdit> FEditFind;
    QPointer<QListWidget> FListItems;
    QPointer<QMenu> FPopupItems;
    QPointer<QAction> FPopupItemsNew;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TItemFilterDialog> FDialog;
};

// The phone item filter page: "New" in its tool bar, the find box, the items, Cancel and OK.
class TAppItemFilterForm : public TAppForm
{
    Q_OBJECT

public:
    TAppItemFilterForm();

    bool LoadFilter(TIntItemFilter *filter);
    // Called by the phone new item page with the item it made.
    bool UpdateList(const QString &selected) { return FDialog->UpdateList(selected); }

    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonItemsNewClick();

    TItemFilterDialog &Dialog() { return *FDialog; }
    QListWidget *ListItems() const { return FListItems; }
    QLineEdit *EditFind() const { return FEditFind; }
    QWidget *ToolBarItems() const { return FToolBarItems; }

private:
    QPointer<QWidget> FToolBarItems;
    QPointer<QPushButton> FButtonItemsNew;
    QPointer<QLineEdit> FEditFind;
    QPointer<QListWidget> FListItems;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TItemFilterDialog> FDialog;
};

// Opens the item filter dialog of the layout in force; registered by RegisterInputDialogs.
class TItemFilterDialogOpener : public IItemFilterDialog
{
public:
    bool OpenItemFilter(TIntItemFilter *filter) override;
};
