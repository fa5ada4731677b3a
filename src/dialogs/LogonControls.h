#pragma once

#include "LogonDialog.h"

#include <QPointer>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The controls that both logon views show, on the two pages "User" and "Connection", with the
// component names and limits the views share.
struct TLogonControls
{
    QPointer<QTabWidget> PageControl;
    QPointer<QLineEdit> EditUser;
    QPointer<QLineEdit> EditPassword;
    QPointer<QCheckBox> EditSavePassword;
    QPointer<QLineEdit> EditDatabase;
    QPointer<QLineEdit> EditWorksheet;
    QPointer<QCheckBox> EditPhone; // phone only
    QPointer<QLineEdit> EditHost;
    QPointer<QSpinBox> EditPort;
    QPointer<QSpinBox> EditTimeout;
    QPointer<QCheckBox> EditTls;
    // Removes the kept key of the server named by host and port; enabled while one is kept.
    QPointer<QPushButton> ButtonForgetCertificate;

    // Builds the pages in parent; the phone flag adds the "Phone" switch.
    void Build(QWidget *parent, bool phone);
    void SetValues(const TConnectionSettings &values);
    TConnectionSettings Values() const;
    // Activates the "User" page.
    void ShowUserPage();
    // Enables "Forget Certificate" when a key is kept for the host and port shown.
    void UpdateForgetCertificate();
};

QPushButton *NewButton(const QString &name, const QString &text, QWidget *parent);
