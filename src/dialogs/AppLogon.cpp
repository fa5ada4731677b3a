/*
 * Shows the logon controls, fills them in LoadConnection and logs on with their values on OK.
 * FControls moves the settings into and out of the edits, while TLogonDialog loads and confirms
 * them; the page itself keeps no copy.
 */
#include "AppLogon.h"

#include "Connection.h"
#include "UtilGlobals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TAppLogonForm::TAppLogonForm()
    : TAppForm(QStringLiteral("AppLogonForm"))
{
    setWindowTitle(QStringLiteral("Logon"));
    auto *layout = new QVBoxLayout(this);

    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    layout->addLayout(NewAppTitleBar(this, QStringLiteral("Logon"), FButtonCancel, FButtonOk));

    // Creates the page control and the edits, so it has to come before the layout and the
    // connections that use them.
    FControls.Build(this, true);
    layout->addWidget(FControls.PageControl, 1);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppLogonForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppLogonForm::ButtonCancelClick);
    // Return on the phone keyboard only finishes the edit.
    for (QLineEdit *edit :
         {FControls.EditUser.data(), FControls.EditPassword.data(), FControls.EditDatabase.data(),
          FControls.EditWorksheet.data(), FControls.EditHost.data()}) {
        connect(edit, &QLineEdit::returnPressed, edit, &QWidget::clearFocus);
    }
    WatchObject(GlobalConnection);

    FormCreate();
}

void TAppLogonForm::LoadConnection()
{
    FControls.SetValues(TLogonDialog::LoadConnection());
    // Comes before the focus is set, since a widget on a hidden tab page cannot take the focus.
    FControls.ShowUserPage();
    if (FControls.EditUser->text().isEmpty())
        FControls.EditUser->setFocus();
    else if (FControls.EditPassword->text().isEmpty())
        FControls.EditPassword->setFocus();
    else
        FButtonOk->setFocus();
}

void TAppLogonForm::ButtonOkClick()
{
    // Read from the controls on every press, so a second try after a failed logon uses what the
    // user has corrected. Only the failed case goes on to UpdateForgetCertificate, as the page
    // closes otherwise.
    TConnectionSettings values = FControls.Values();
    if (TLogonDialog::Confirm(values, false))
        close();
    else
        FControls.UpdateForgetCertificate();
}

void TAppLogonForm::ButtonCancelClick()
{
    close();
}
