#pragma once

#include "DialogFrame.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// What the modal property editors share: a client panel above a bottom panel with "OK" and
// "Cancel" (some add "None"), stay-on-top, centred. Fixed prompts keep no geometry; the others
// keep theirs in the settings section named after the form (the class name less its "T").
class TEditorForm : public TDesktopForm
{
    Q_OBJECT

public:
    TEditorForm(const QString &name, const QString &caption, bool storesGeometry);

    QWidget *PanelClient() const { return FPanelClient; }
    QPushButton *ButtonOk() const { return FButtonOk; }
    QPushButton *ButtonCancel() const { return FButtonCancel; }
    QPushButton *ButtonNone() const { return FButtonNone; }

    void ButtonCancelClick() override;
    // "None" where the form offers it; nothing by default.
    virtual void ButtonNoneClick() {}

protected:
    // The client panel's layout (vertical, no margins).
    QVBoxLayout *ClientLayout() const { return FClientLayout; }
    // Adds "None" to the bottom panel, left of "OK".
    void AddButtonNone();
    // Removes "OK" (forms that close on a choice).
    void RemoveButtonOk();

private:
    QPointer<QWidget> FPanelClient;
    QPointer<QVBoxLayout> FClientLayout;
    QPointer<QWidget> FPanelBottom;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QPointer<QPushButton> FButtonNone;
};

class QListWidget;

// A panel of a list under a disabled header edit (component name headerName, translated
// header): the left and right halves of the two-list pickers.
QWidget *NewHeaderListPanel(const QString &headerName, const QString &header, QListWidget *list,
                            QWidget *parent);
