#pragma once

#include "DialogFrame.h"
#include "InfoLabels.h"

#include <QPointer>

class QPushButton;

// The information box: product name, version, copyright and the maker's web address. Modal,
// fixed size, centred, on top; Enter or Escape anywhere closes it.
class TDesktopInfoForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopInfoForm();

    const TInfoLabels &Labels() const { return FLabels; }

    void ButtonCloseClick();
    // Enter and Escape close the box like its button.
    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TInfoLabels FLabels;
    QPointer<QPushButton> FButtonClose;
};
