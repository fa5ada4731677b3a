#pragma once

#include "EditorReference.h"

// The subtable picker: the subtables of the object's table.
class TEditorSubtableReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorSubtableReferenceForm();
    // sender: the worksheet button that opened the picker, or none.
    void LoadSubtable(QObject *object, QObject *sender);
};
