#pragma once

#include "DialogFrame.h"
#include "EditPasswordDialog.h"

#include <QPointer>

class QPushButton;

// The desktop dialog in which the logged-on user changes his password: modal, fixed size,
// centred, no stored geometry. Enter in an edit runs OK, Escape Cancel.
class TDesktopEditPasswordForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopEditPasswordForm();

    void ButtonOkClick() override;
    void ButtonCancelClick() override;

    const TEditPasswordControls &Controls() const { return FControls; }

private:
    TEditPasswordControls FControls;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};
