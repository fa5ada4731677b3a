#pragma once

#include "DialogFrame.h"
#include "FilterListView.h"
#include "TreeFilterDialog.h"

#include <QComboBox>
#include <QPointer>

#include <memory>

class QPushButton;
class QWidget;
class TIntTreeFilter;

// The phone tree filter page: the filter's tree as an indented list with check boxes down to
// the level chosen in its tool bar, with the list's own search box, All and None. Shown without
// waiting; it frees itself when closed, and closes when its filter goes away. A level chosen
// here is stored at once for the next page.
class TAppTreeFilterForm : public TAppForm
{
    Q_OBJECT

public:
    TAppTreeFilterForm();

    // Loads the filter; false when its tree could not be listed (the page is then closed).
    bool LoadFilter(TIntTreeFilter *filter);

    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonItemsAllClick();
    void ButtonItemsNoneClick();
    void EditItemsLevelChange();

    TTreeFilterDialog &Dialog() { return *FDialog; }
    TFilterListView *ListItems() const { return FListItems; }
    QComboBox *EditItemsLevel() const { return FEditItemsLevel; }

private:
    void ShowLevel(int level);

    QPointer<QWidget> FToolBarItems;
    QPointer<QPushButton> FButtonItemsAll;
    QPointer<QPushButton> FButtonItemsNone;
    QPointer<QComboBox> FEditItemsLevel;
    QPointer<TFilterListView> FListItems;
    QPointer<QWidget> FGridPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TTreeFilterDialog> FDialog;
};
