#pragma once

#include "AppChooser.h"

// The phone page that chooses the subtable a data object shows (or none).
class TAppSubtableReferenceForm : public TAppChooserForm
{
    Q_OBJECT

public:
    TAppSubtableReferenceForm();

    // Lists the subtables of the object's "Table", sorted, its current "Subtable" selected; an
    // empty table lists none.
    void LoadSubtable(QObject *object, QObject *sender);

    // The chosen subtable becomes the object's "Subtable"; a button that asks for it shows the
    // name.
    void ButtonOkClick() override;
    // The object shows no subtable; a button that asks for it shows "Subtable".
    void ButtonNoneClick() override;

    QListWidget *ListSubtables() const { return FListSubtables; }

private:
    QPointer<QObject> FObject;
    QPointer<QListWidget> FListSubtables;
};
