/*
 * Builds the page from the shared filter controls and leaves the work on the condition to a
 * TFieldFilterDialog. LoadFilter hands the filter to it, OK confirms the condition and None clears
 * it, and both then close the page; Cancel closes without calling the dialog.
 */
#include "AppFieldFilter.h"

#include "FilterDialogControls.h"
#include "IntFieldFilter.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int EditorHeight = 33;

} // namespace

TAppFieldFilterForm::TAppFieldFilterForm()
    : TAppForm(u"AppFieldFilterForm"_s)
{
    setWindowTitle(u"Filter"_s);
    QVBoxLayout *layout = SetUpPhoneFilterForm(this);

    TFieldFilterEditors editors;
    editors.Build(this, PhoneFilterFormWidth, EditorHeight, EditorDistance);
    FPanelClient = editors.PanelClient;
    FEditCompare = editors.EditCompare;
    FEditDouble = editors.EditDouble;
    FEditString = editors.EditString;
    layout->addWidget(FPanelClient, 1);

    TFilterButtonPanel buttons;
    buttons.BuildPhone(this, true);
    FGridPanelButtons = buttons.Panel;
    FGridPanelButtons->setObjectName(u"GridPanelButtons"_s);
    FButtonNone = buttons.ButtonNone;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FGridPanelButtons);

    // Created after the edits it receives. The two callbacks lead to the same handlers as the
    // buttons, so a confirm or cancel raised by the dialog also closes the page.
    FDialog = new TFieldFilterDialog(
        this, FEditCompare, FEditDouble, FEditString, [this] { ButtonOkClick(); },
        [this] { ButtonCancelClick(); });

    connect(FButtonOk, &QPushButton::clicked, this, &TAppFieldFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppFieldFilterForm::ButtonCancelClick);
    connect(FButtonNone, &QPushButton::clicked, this, &TAppFieldFilterForm::ButtonNoneClick);

    FormCreate();
}

bool TAppFieldFilterForm::LoadFilter(TIntFieldFilter *filter)
{
    // A null filter is refused before anything is watched or loaded.
    if (!filter)
        return false;
    WatchObject(filter);
    setWindowTitle(filter->Header());
    // A page fills the main window: there is no form height to shrink.
    return FDialog->LoadFilter(filter, 0);
}

void TAppFieldFilterForm::ButtonOkClick()
{
    // Takes the focus from the editors, which ends an edit in progress: a number still being typed
    // is settled in the spin box before Confirm runs.
    FButtonOk->setFocus();
    FDialog->Confirm();
    close();
}

void TAppFieldFilterForm::ButtonCancelClick()
{
    close();
}

void TAppFieldFilterForm::ButtonNoneClick()
{
    FDialog->ClearCondition();
    close();
}
