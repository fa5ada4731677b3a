#pragma once

#include "EditorReference.h"

#include <QPlainTextEdit>

// The table calculation picker: the calculations of the object's table, beside them the fields
// of the selected one.
class TEditorTablecalculationReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorTablecalculationReferenceForm();
    void LoadTablecalculation(QObject *object);
    QPlainTextEdit *MemoFields() const { return FMemoFields; }

private:
    void ShowFields();

    QPointer<QPlainTextEdit> FMemoFields;
    QString FTable;
};
