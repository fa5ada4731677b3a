#pragma once

#include "DialogFrame.h"
#include "LogonControls.h"

#include <QPointer>

class QPushButton;

// The phone logon page: edits the global connection, with the "Phone" switch and without
// recent connections, and logs on with it. It closes itself after a logon and when the global
// connection goes away while it is open.
class TAppLogonForm : public TAppForm
{
    Q_OBJECT

public:
    TAppLogonForm();

    // Fills the controls from the global connection and focuses the user edit when the user
    // name is empty, the password edit when only the password is, else the OK button.
    void LoadConnection();

    void ButtonOkClick();
    void ButtonCancelClick();

    const TLogonControls &Controls() const { return FControls; }

private:
    TLogonControls FControls;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};
