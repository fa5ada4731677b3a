#pragma once

#include "EditorReference.h"

// The dimension picker of an items or attributes filter: every dimension of the database.
class TEditorDimensionReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorDimensionReferenceForm();
    void LoadDimension(QObject *object, const QString &dimension);
};
