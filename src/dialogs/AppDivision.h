#pragma once

#include "AppChooser.h"

// The phone page that chooses the value division of one data object of the button's worksheet,
// or of all of them.
class TAppDivisionForm : public TAppChooserForm
{
    Q_OBJECT

public:
    TAppDivisionForm();

    // Keeps the button and the target's name (trimmed; blank: every data object of the
    // button's worksheet) and lists the six divisions, none of them selected.
    void LoadDivision(QObject *sender, const QString &name);

    // The chosen division goes to the target; a button that asks for it shows the choice in
    // square brackets.
    void ButtonOkClick() override;

    QListWidget *ListDivision() const { return FListDivision; }

private:
    QString FName;
    QPointer<QListWidget> FListDivision;
};
