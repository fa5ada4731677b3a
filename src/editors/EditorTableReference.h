#pragma once

#include "EditorReference.h"

// The table picker: the database's tables, shown with their first caption.
class TEditorTableReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorTableReferenceForm();
    void LoadTable(QObject *object, const QString &table);
};
