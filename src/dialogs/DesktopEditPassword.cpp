/*
 * Collects the old, the new and the repeated password in a fixed-size window and passes the three
 * texts to TEditPasswordDialog::Confirm, whose result decides whether the dialog closes. FControls
 * builds the edits, so it has to run before the keys are bound and the focus is set.
 */
#include "DesktopEditPassword.h"

#include "LogonControls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDesktopEditPasswordForm::TDesktopEditPasswordForm()
    : TDesktopForm(QStringLiteral("DesktopEditPasswordForm"), false)
{
    setWindowTitle(QStringLiteral("Change Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(FControls.Build(this));

    auto *buttons = new QHBoxLayout;
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it cannot be resized but still grows when a
    // text needs more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopEditPasswordForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this,
            &TDesktopEditPasswordForm::ButtonCancelClick);
    BindEditKeys({FControls.EditOld, FControls.EditNew, FControls.EditRepeat});

    FormCreate();
    FControls.EditOld->setFocus();
}

void TDesktopEditPasswordForm::ButtonOkClick()
{
    // When Confirm returns false the dialog stays open with the entries in place, so the user can
    // correct them.
    if (TEditPasswordDialog::Confirm(FControls.EditOld->text(), FControls.EditNew->text(),
                                     FControls.EditRepeat->text(), false))
        done(mrOk);
}

void TDesktopEditPasswordForm::ButtonCancelClick()
{
    done(mrCancel);
}
