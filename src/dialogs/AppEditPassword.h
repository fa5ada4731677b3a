#pragma once

#include "DialogFrame.h"
#include "EditPasswordDialog.h"

#include <QPointer>

class QPushButton;

// The phone page in which the logged-on user changes his password; it closes itself after a
// change and when the global connection goes away while it is open.
class TAppEditPasswordForm : public TAppForm
{
    Q_OBJECT

public:
    TAppEditPasswordForm();

    void ButtonOkClick();
    void ButtonCancelClick();

    const TEditPasswordControls &Controls() const { return FControls; }

private:
    TEditPasswordControls FControls;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};
