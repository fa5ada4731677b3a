/*
 * Edits a connection in the shared controls of FControls and logs on with it. LoadConnection fills
 * the controls, OK copies them into a settings value for TLogonDialog::Confirm, and the form
 * closes with mrOk only when that returns true. Choosing a recent connection refills the same
 * controls and leaves the logon to OK. The recent menu is rebuilt from GlobalConnection each time
 * its button is clicked.
 */
#include "DesktopLogon.h"

#include "Connection.h"
#include "UtilGlobals.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TDesktopLogonForm::TDesktopLogonForm()
    : TDesktopForm(QStringLiteral("DesktopLogonForm"), false)
{
    setWindowTitle(QStringLiteral("Logon"));
    // CustomizeWindowHint switches off the default title bar hints, so the window gets only the
    // parts listed here and no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    // SetFixedSize holds the window at the layout's size hint: the user can't resize it, but it
    // still follows its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FControls.Build(this, false);
    FControls.PageControl->setMinimumWidth(360);
    layout->addWidget(FControls.PageControl);

    auto *buttons = new QHBoxLayout;
    FButtonRecent = NewButton(QStringLiteral("ButtonRecent"), QStringLiteral("Recent"), this);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    buttons->addWidget(FButtonRecent);
    buttons->addStretch();
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    layout->addLayout(buttons);

    FPopupRecent = new QMenu(this);
    FPopupRecent->setObjectName(QStringLiteral("PopupRecent"));
    // The separator and "Clear List" are the permanent tail of the menu; RebuildRecentMenu spares
    // both and puts the entries in front of them.
    FPopupRecentClearLine = FPopupRecent->addSeparator();
    FPopupRecentClearLine->setObjectName(QStringLiteral("PopupRecentClearLine"));
    FPopupRecentClearLine->setEnabled(false);
    FPopupRecentClear = FPopupRecent->addAction(QStringLiteral("Clear List"));
    FPopupRecentClear->setObjectName(QStringLiteral("PopupRecentClear"));

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopLogonForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesktopLogonForm::ButtonCancelClick);
    connect(FButtonRecent, &QPushButton::clicked, this, &TDesktopLogonForm::ButtonRecentClick);
    connect(FPopupRecentClear, &QAction::triggered, this,
            &TDesktopLogonForm::PopupRecentClearClick);
    BindEditKeys({FControls.EditHost, FControls.EditUser, FControls.EditPassword,
                  FControls.EditDatabase, FControls.EditWorksheet});

    FormCreate();
}

void TDesktopLogonForm::LoadConnection()
{
    FControls.SetValues(TLogonDialog::LoadConnection());
    FControls.ShowUserPage();
    if (!FControls.EditUser->text().isEmpty()) {
        FControls.EditPassword->setFocus();
        FControls.EditPassword->selectAll();
    } else {
        FControls.EditUser->setFocus();
    }
}

void TDesktopLogonForm::ButtonOkClick()
{
    TConnectionSettings values = FControls.Values();
    // Confirm may change this local copy, so the host is written back below whether or not the
    // logon succeeded.
    const bool success = TLogonDialog::Confirm(values, true);
    // An empty host was replaced by the default: the edit shows what was used.
    FControls.EditHost->setText(values.Host);
    // The logon may have kept the server's key.
    FControls.UpdateForgetCertificate();
    if (success)
        done(mrOk);
}

void TDesktopLogonForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopLogonForm::RebuildRecentMenu()
{
    // actions() returns the list by value, so taking entries out of the menu doesn't disturb the
    // loop.
    const QList<QAction *> items = FPopupRecent->actions();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QAction *item = items.at(i);
        if (item != FPopupRecentClearLine && item != FPopupRecentClear) {
            // The form is the parent of these actions, so removeAction alone would leave them
            // alive until the form goes.
            FPopupRecent->removeAction(item);
            delete item;
        }
    }
    const TRecentArray recent = GlobalConnection ? GlobalConnection->Recent() : TRecentArray();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        auto *item = new QAction(TLogonDialog::RecentCaption(recent.at(i)), this);
        // The index is a position in Recent() at the time of the rebuild, so the menu must be
        // rebuilt before it is shown again.
        connect(item, &QAction::triggered, this,
                [this, index = int(i)] { PopupRecentItemClick(index); });
        // Position i is the separator at this point, so order is kept: with two entries the menu
        // grows from line, clear to r0, line, clear and then r0, r1, line, clear.
        FPopupRecent->insertAction(FPopupRecent->actions().at(i), item);
    }
    FPopupRecentClearLine->setVisible(!recent.isEmpty());
}

void TDesktopLogonForm::ButtonRecentClick()
{
    RebuildRecentMenu();
    FPopupRecent->popup(FButtonRecent->mapToGlobal(FButtonRecent->rect().bottomLeft()));
}

void TDesktopLogonForm::PopupRecentClearClick()
{
    TLogonDialog::ClearRecent();
}

void TDesktopLogonForm::PopupRecentItemClick(int index)
{
    // Starting from the current controls keeps the user's input in whatever ApplyRecent doesn't
    // set; if it returns false the controls stay untouched.
    TConnectionSettings values = FControls.Values();
    if (!TLogonDialog::ApplyRecent(index, values))
        return;
    FControls.SetValues(values);
    FControls.ShowUserPage();
    FControls.EditPassword->setFocus();
    FControls.EditPassword->selectAll();
}
