/*
 * Builds the common frame of the editors: a client panel above a row of buttons wired to virtual
 * handlers. A derived form fills ClientLayout() and may add "None" or remove "OK" once this
 * constructor has run. The child pointers are guarded, so a deleted button reads as null.
 */
#include "EditorFrame.h"

#include "Language.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>

namespace {

QPushButton *NewBottomButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, which would let Enter press one of them while an
    // edit has the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TEditorForm::TEditorForm(const QString &name, const QString &caption, bool storesGeometry)
    : TDesktopForm(name, storesGeometry)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    FPanelClient = new QWidget(this);
    FPanelClient->setObjectName(QStringLiteral("PanelClient"));
    FClientLayout = new QVBoxLayout(FPanelClient);
    FClientLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives all spare height to the client panel; the button row keeps its own.
    layout->addWidget(FPanelClient, 1);

    FPanelBottom = new QWidget(this);
    FPanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *buttons = new QHBoxLayout(FPanelBottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    FButtonOk = NewBottomButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), FPanelBottom);
    FButtonCancel =
        NewBottomButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), FPanelBottom);
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    layout->addWidget(FPanelBottom);
    // A pointer to a virtual member calls the override, so a derived form needs no connection of
    // its own.
    connect(FButtonOk, &QPushButton::clicked, this, &TEditorForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TEditorForm::ButtonCancelClick);
}

void TEditorForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TEditorForm::AddButtonNone()
{
    FButtonNone =
        NewBottomButton(QStringLiteral("ButtonNone"), QStringLiteral("None"), FPanelBottom);
    // The cast relies on the constructor having given the bottom panel a QHBoxLayout.
    auto *buttons = static_cast<QHBoxLayout *>(FPanelBottom->layout());
    buttons->insertWidget(buttons->indexOf(FButtonOk), FButtonNone);
    connect(FButtonNone, &QPushButton::clicked, this, &TEditorForm::ButtonNoneClick);
}

void TEditorForm::RemoveButtonOk()
{
    // Deleting the button also takes it out of the layout and drops its connection; ButtonOk()
    // returns null from then on.
    delete FButtonOk;
}

QWidget *NewHeaderListPanel(const QString &headerName, const QString &header, QListWidget *list,
                            QWidget *parent)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(Ln(header), panel);
    edit->setObjectName(headerName);
    edit->setEnabled(false);
    layout->addWidget(edit);
    // Adding the list to the layout makes the panel its parent and owner.
    layout->addWidget(list);
    return panel;
}
