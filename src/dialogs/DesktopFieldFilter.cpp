/*
 * Puts an operator list and two value editors into a window and leaves their meaning to a
 * TFieldFilterDialog, which loads the filter, confirms the condition or clears it. LoadFilter
 * belongs before showing the form, as it sets title and position. OK and None both close with
 * mrOk, so a caller cannot tell them apart by the result; Cancel gives mrCancel.
 */
#include "DesktopFieldFilter.h"

#include "FilterDialogControls.h"
#include "IntFieldFilter.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int ClientHeight = 152;
constexpr int EditorHeight = 24;

} // namespace

TDesktopFieldFilterForm::TDesktopFieldFilterForm()
    : TDesktopForm(u"DesktopFieldFilterForm"_s, false)
{
    setWindowTitle(u"Filter"_s);
    QVBoxLayout *layout = SetUpDesktopFilterForm(this, ClientHeight);

    TFieldFilterEditors editors;
    editors.Build(this, DesktopFilterFormWidth, EditorHeight, EditorDistance);
    FPanelClient = editors.PanelClient;
    FEditCompare = editors.EditCompare;
    FEditDouble = editors.EditDouble;
    FEditString = editors.EditString;
    layout->addWidget(FPanelClient, 1);

    TFilterButtonPanel buttons;
    buttons.BuildDesktop(this, true);
    FPanelBottom = buttons.Panel;
    FPanelBottom->setFixedHeight(40);
    FButtonNone = buttons.ButtonNone;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FPanelBottom);

    // The two callbacks let the helper trigger OK and Cancel through the same handlers as the
    // buttons, so closing takes one path.
    FDialog = new TFieldFilterDialog(
        this, FEditCompare, FEditDouble, FEditString, [this] { ButtonOkClick(); },
        [this] { ButtonCancelClick(); });

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopFieldFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this,
            &TDesktopFieldFilterForm::ButtonCancelClick);
    connect(FButtonNone, &QPushButton::clicked, this, &TDesktopFieldFilterForm::ButtonNoneClick);

    FormCreate();
}

bool TDesktopFieldFilterForm::LoadFilter(TIntFieldFilter *filter)
{
    // Null returns false before title, position or editors are touched.
    if (!filter)
        return false;
    setWindowTitle(filter->Header());
    PlaceFilterForm(this, filter);
    return FDialog->LoadFilter(filter, EditorDistance);
}

void TDesktopFieldFilterForm::ButtonOkClick()
{
    // Taking the focus from the number box makes it interpret text still being typed, so this has
    // to come before Confirm.
    FButtonOk->setFocus();
    FDialog->Confirm();
    done(mrOk);
}

void TDesktopFieldFilterForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopFieldFilterForm::ButtonNoneClick()
{
    FDialog->ClearCondition();
    done(mrOk);
}
