/*
 * Shows the information labels with a single Close button in a fixed-size window that stays on
 * top. The button, the form's OK and Cancel handlers and the keys caught in keyPressEvent all end
 * in ButtonCloseClick, so the result is mrCancel on each of these paths.
 */
#include "DesktopInfo.h"

#include "LogonControls.h"
#include "UtilForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TDesktopInfoForm::TDesktopInfoForm()
    : TDesktopForm(QStringLiteral("DesktopInfoForm"), false)
{
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(8);
    FLabels.Build(this, layout);
    layout->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    FButtonClose = NewButton(QStringLiteral("ButtonClose"), QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(FButtonClose);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Makes the window follow the size the labels need, with no resizing by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(FButtonClose, &QPushButton::clicked, this, &TDesktopInfoForm::ButtonCloseClick);

    // The common creation steps, with the four information labels left untranslated.
    SetMenuImages(this);
    TranslateComponents(this, FLabels.Untranslated());
    FButtonClose->setFocus();
}

void TDesktopInfoForm::ButtonCloseClick()
{
    done(mrCancel);
}

void TDesktopInfoForm::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the number pad, so both are listed. Other keys
    // go on to the base form, which keeps its own handling.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        ButtonCloseClick();
        return;
    default:
        TDesktopForm::keyPressEvent(event);
    }
}
