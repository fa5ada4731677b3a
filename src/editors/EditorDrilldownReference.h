#pragma once

#include "EditorReference.h"

// The drill-down picker: the items and tree filters of the object's own worksheet.
class TEditorDrilldownReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorDrilldownReferenceForm();
    void LoadDrilldown(QObject *object, const QString &filter);
};
