#pragma once

#include "AttributesFilterDialog.h"
#include "DialogFrame.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

class QAction;
class QPushButton;
class TIntAttributesFilter;

// The desktop attributes filter dialog: the standard attributes of the filter's dimension, each
// with an edit for the wanted value, and Clear in the menu bar and the list's pop-up menu. It
// opens at the filter button, stays on top and keeps its size in the settings.
class TDesktopAttributesFilterForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopAttributesFilterForm();

    // Loads the filter; false when the attributes could not be listed (the dialog is then not
    // shown).
    bool LoadFilter(TIntAttributesFilter *filter);

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    void MenuAttributesClearClick();

    TAttributesFilterDialog &Dialog() { return *FDialog; }
    QTreeWidget *TreeAttributes() const { return FTreeAttributes; }
    QMenu *PopupAttributes() const { return FPopupAttributes; }

private:
    QPointer<QMenuBar> FMenuBarAttributes;
    QPointer<QAction> FMenuAttributesClear;
    QPointer<QTreeWidget> FTreeAttributes;
    QPointer<QMenu> FPopupAttributes;
    QPointer<QAction> FPopupAttributesClear;
    QPointer<QWidget> FPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    std::unique_ptr<TAttributesFilterDialog> FDialog;
};
