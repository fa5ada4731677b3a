#pragma once

#include "EditorReference.h"

// The dimension picker of a map chart: the dimension fields of its table.
class TEditorTableDimensionReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorTableDimensionReferenceForm();
    void LoadDimension(QObject *object, const QString &dimension);
};
