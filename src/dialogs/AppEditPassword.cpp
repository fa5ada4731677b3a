/*
 * Shows the edits for the old, the new and the repeated password and passes their texts to
 * TEditPasswordDialog::Confirm. The page closes only when that returns true; otherwise it stays
 * open with the texts as entered.
 */
#include "AppEditPassword.h"

#include "Connection.h"

#include "LogonControls.h"
#include "UtilGlobals.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAppEditPasswordForm::TAppEditPasswordForm()
    : TAppForm(QStringLiteral("AppEditPasswordForm"))
{
    setWindowTitle(QStringLiteral("Change Password"));
    auto *layout = new QVBoxLayout(this);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    layout->addLayout(
        NewAppTitleBar(this, QStringLiteral("Change Password"), FButtonCancel, FButtonOk));
    // Build creates the three edits, so it has to run before the loop below connects them.
    layout->addLayout(FControls.Build(this));
    layout->addStretch(1);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppEditPasswordForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppEditPasswordForm::ButtonCancelClick);
    // Return on the phone keyboard only finishes the edit.
    for (QLineEdit *edit :
         {FControls.EditOld.data(), FControls.EditNew.data(), FControls.EditRepeat.data()})
        connect(edit, &QLineEdit::returnPressed, edit, &QWidget::clearFocus);
    // Watched from construction on, because this page has no load step that could do it.
    WatchObject(GlobalConnection);

    // Comes last, so that the controls made above exist when the common creation steps run.
    FormCreate();
}

void TAppEditPasswordForm::ButtonOkClick()
{
    if (TEditPasswordDialog::Confirm(FControls.EditOld->text(), FControls.EditNew->text(),
                                     FControls.EditRepeat->text(), true))
        close();
}

void TAppEditPasswordForm::ButtonCancelClick()
{
    close();
}
