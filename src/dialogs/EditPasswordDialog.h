#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QFormLayout;
class QLineEdit;
class QWidget;

// The masked edits that both password views show, with their component names.
struct TEditPasswordControls
{
    QPointer<QLineEdit> EditOld;
    QPointer<QLineEdit> EditNew;
    QPointer<QLineEdit> EditRepeat;

    // Builds the three labelled edits in parent and returns their layout.
    QFormLayout *Build(QWidget *parent);
};

// The logic that the desktop password dialog and the phone password page share: the logged-on
// user changes his own password on the server.
class TEditPasswordDialog
{
public:
    // The request lines: the values as typed, without brackets.
    static QStringList Input(const QString &oldPassword, const QString &newPassword);

    // OK: the new and the repeated password must be equal exactly ("Repeat is wrong." otherwise,
    // and nothing is sent); then the change is sent, with the busy glyph when `wait` is set. A
    // refusal has been shown by the channel. After a change, a password the settings keep (the
    // connection's and those of its recent entries) becomes the new one, so that the next logon
    // with it succeeds. True when the server changed the password.
    static bool Confirm(const QString &oldPassword, const QString &newPassword,
                        const QString &repeat, bool wait);

private:
    static void KeepSavedPassword(const QString &oldPassword, const QString &newPassword);
};
