/*
 * Checks a password change, sends it to the server and then brings the locally saved copies into
 * line. The views build their edits through the controls struct and pass the typed texts to
 * Confirm, which does the checks, the request and the saved settings in that order. Nothing is
 * stored locally before the server has agreed, so a refused change leaves the saved passwords as
 * they were.
 */
#include "EditPasswordDialog.h"

#include "Command.h"
#include "Connection.h"
#include "Language.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit *NewPasswordEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Whether the recent entry stands for the connection's own logon.
bool SameLogon(const TConnectionSettings &recent, const TConnection &connection)
{
    // Host, user and database match without regard to case, the port exactly: "DB1" and "db1" on
    // one port are the same logon, two ports on one host are not.
    return SameTextNoCase(recent.Host, connection.Host()) && recent.Port == connection.Port() &&
           SameTextNoCase(recent.User, connection.User()) &&
           SameTextNoCase(recent.Database, connection.Database());
}

} // namespace

QFormLayout *TEditPasswordControls::Build(QWidget *parent)
{
    EditOld = NewPasswordEdit(QStringLiteral("EditOld"), parent);
    EditNew = NewPasswordEdit(QStringLiteral("EditNew"), parent);
    EditRepeat = NewPasswordEdit(QStringLiteral("EditRepeat"), parent);
    auto *layout = new QFormLayout;
    const auto row = [parent, layout](const QString &caption, QLineEdit *edit) {
        auto *label = new QLabel(caption, parent);
        label->setBuddy(edit);
        layout->addRow(label, edit);
    };
    row(QStringLiteral("Old Password"), EditOld);
    row(QStringLiteral("New Password"), EditNew);
    row(QStringLiteral("Repeat"), EditRepeat);
    return layout;
}

QStringList TEditPasswordDialog::Input(const QString &oldPassword, const QString &newPassword)
{
    return {QStringLiteral("EDIT PASSWORD"), QStringLiteral("OLD=") + oldPassword,
            QStringLiteral("NEW=") + newPassword};
}

bool TEditPasswordDialog::Confirm(const QString &oldPassword, const QString &newPassword,
                                  const QString &repeat, bool wait)
{
    if (newPassword != repeat) {
        ShowError(Ln(QStringLiteral("Repeat is wrong.")));
        return false;
    }
    // A password goes to the server exactly as typed or not at all.
    if (HasLineBreak(oldPassword) || HasLineBreak(newPassword)) {
        // Each value fills one line of the request, so a break inside it would split that line in
        // two.
        ShowError(Ln(QStringLiteral("User, password and database must not contain line breaks.")));
        return false;
    }
    TCommand command;
    if (wait)
        ShowWait();
    const bool success = command.Run(Input(oldPassword, newPassword), true);
    if (wait)
        HideWait();
    if (success)
        KeepSavedPassword(oldPassword, newPassword);
    return success;
}

void TEditPasswordDialog::KeepSavedPassword(const QString &oldPassword, const QString &newPassword)
{
    TConnection *connection = GlobalConnection;
    if (!connection)
        return;
    bool kept = true;
    if (connection->SavePassword()) {
        connection->SetPassword(newPassword);
        kept = connection->SaveRegistry();
    }
    bool recentChanged = false;
    // An entry for the same logon that holds some other password than the old one is left alone,
    // as are entries that keep none.
    for (TConnectionSettings &recent : connection->Recent()) {
        if (recent.SavePassword && recent.Password == oldPassword &&
            SameLogon(recent, *connection)) {
            recent.Password = newPassword;
            recentChanged = true;
        }
    }
    // The save stands before && so that it runs even when the connection's own save has failed;
    // with the operands swapped it would be skipped.
    if (recentChanged)
        kept = connection->SaveRecentRegistry() && kept;
    // The server has already changed the password here, so a failed save is only reported and
    // Confirm still returns true.
    if (!kept)
        ShowError(PasswordNotKeptText(connection->Settings()));
}
