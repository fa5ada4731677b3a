#pragma once

#include "DialogFrame.h"
#include "FilterListView.h"
#include "ItemsFilterDialog.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class QPushButton;
class QWidget;
class TIntItemsFilter;

// The phone items filter page: the items of the filter's dimension with check boxes, a find box
// that asks the server again, and All, None and Invert in its tool bar. Shown without waiting;
// it frees itself when closed, and closes when its filter goes away.
class TAppItemsFilterForm : public TAppForm
{
    Q_OBJECT

public:
    TAppItemsFilterForm();

    // Loads the filter; false when its items could not be listed (the page is then closed).
    bool LoadFilter(TIntItemsFilter *filter);

    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonItemsAllClick();
    void ButtonItemsNoneClick();
    void ButtonItemsInvertClick();

    TItemsFilterDialog &Dialog() { return *FDialog; }
    TFilterListView *ListItems() const { return FListItems; }
    QLineEdit *EditFind() const { return FEditFind; }

private:
    QPointer<QWidget> FToolBarItems;
    QPointer<QPushButton> FButtonItemsAll;
    QPointer<QPushButton> FButtonItemsNone;
    QPointer<QPushButton> FButtonItemsInvert;
    QPointer<QLineEdit> FEditFind;
    QPointer<TFilterListView> FListItems;
    QPointer<QWidget> FGridPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TItemsFilterDialog> FDialog;
};
