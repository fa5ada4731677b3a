#pragma once

#include "AttributesFilterDialog.h"
#include "DialogFrame.h"

#include <QPointer>
#include <QTreeWidget>

#include <memory>

class QPushButton;
class TIntAttributesFilter;

// The phone attributes filter page: the standard attributes of the filter's dimension, each with
// an edit for the wanted value, and Delete (clear every value) in its tool bar. Shown without
// waiting; it frees itself when closed, and closes when its filter goes away.
class TAppAttributesFilterForm : public TAppForm
{
    Q_OBJECT

public:
    TAppAttributesFilterForm();

    // Loads the filter; false when the attributes could not be listed (the page is then
    // closed).
    bool LoadFilter(TIntAttributesFilter *filter);

    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonAttributesClearClick();

    TAttributesFilterDialog &Dialog() { return *FDialog; }
    QTreeWidget *TreeAttributes() const { return FTreeAttributes; }

private:
    QPointer<QWidget> FToolBarAttributes;
    QPointer<QPushButton> FButtonAttributesClear;
    QPointer<QTreeWidget> FTreeAttributes;
    QPointer<QWidget> FGridPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TAttributesFilterDialog> FDialog;
};
