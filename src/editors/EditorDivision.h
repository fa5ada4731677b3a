#pragma once

#include "EditorReference.h"

// The desktop's value-division dialog of a worksheet button: the six divisions, none chosen; OK
// gives the chosen one to the object the button names, or to every data object of its worksheet.
class TEditorDivisionForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorDivisionForm();
    // sender: the button; name: the object it targets, blank for all data objects.
    void LoadDivision(QObject *sender, const QString &name);

    void ButtonOkClick() override;

private:
    QPointer<QObject> FSender;
    QString FName;
};
