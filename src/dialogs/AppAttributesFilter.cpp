/*
 * Builds a phone form that edits an attributes filter in a tree, between a tool bar and a bottom
 * panel of buttons. The form owns the widgets' arrangement and the window title, while FDialog,
 * working on the same tree, does the loading, clearing and confirming. LoadFilter hands the filter
 * over; after that OK confirms through FDialog and closes, and Cancel closes without confirming.
 */
#include "AppAttributesFilter.h"

#include "FilterDialogControls.h"
#include "IntAttributesFilter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The room left of the edits for the attribute names.
constexpr int NameWidth = 200;

} // namespace

TAppAttributesFilterForm::TAppAttributesFilterForm()
    : TAppForm(u"AppAttributesFilterForm"_s)
{
    setWindowTitle(u"Filter"_s);
    QVBoxLayout *layout = SetUpPhoneFilterForm(this);

    FToolBarAttributes = new QWidget(this);
    FToolBarAttributes->setObjectName(u"ToolBarAttributes"_s);
    FToolBarAttributes->setFixedHeight(48);
    auto *bar = new QHBoxLayout(FToolBarAttributes);
    bar->setContentsMargins(4, 4, 4, 4);
    FButtonAttributesClear =
        NewFilterToolButton(FToolBarAttributes, u"ButtonAttributesClear"_s, u"Delete"_s);
    bar->addWidget(FButtonAttributesClear);
    bar->addStretch();
    layout->addWidget(FToolBarAttributes);

    FTreeAttributes = new QTreeWidget(this);
    FTreeAttributes->setObjectName(u"TreeAttributes"_s);
    // The stretch of 1 gives the tree the height left over by the 48-pixel tool bar and the
    // buttons.
    layout->addWidget(FTreeAttributes, 1);

    TFilterButtonPanel buttons;
    buttons.BuildPhone(this);
    FGridPanelBottom = buttons.Panel;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FGridPanelBottom);

    // Needs the tree to exist already, and comes before the connections because the OK and clear
    // handlers use FDialog unchecked.
    FDialog = std::make_unique<TAttributesFilterDialog>(FTreeAttributes, NameWidth, true);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppAttributesFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this,
            &TAppAttributesFilterForm::ButtonCancelClick);
    connect(FButtonAttributesClear, &QPushButton::clicked, this,
            &TAppAttributesFilterForm::ButtonAttributesClearClick);

    FormCreate();
}

bool TAppAttributesFilterForm::LoadFilter(TIntAttributesFilter *filter)
{
    // A null filter leaves the title and the tree as they were.
    if (!filter)
        return false;
    WatchObject(filter);
    setWindowTitle(filter->Header());
    return FDialog->LoadFilter(filter);
}

void TAppAttributesFilterForm::ButtonOkClick()
{
    FDialog->Confirm();
    close();
}

void TAppAttributesFilterForm::ButtonCancelClick()
{
    close();
}

void TAppAttributesFilterForm::ButtonAttributesClearClick()
{
    FDialog->ClearValues();
}
