#pragma once

#include "EditorTreeReference.h"

// The tree picker of a tree filter: any dimension of the database and one of its trees; OK sets
// the filter's "Reference" to dimension=tree.
class TEditorTreeFilterReferenceForm : public TEditorTreeReferenceForm
{
    Q_OBJECT

public:
    TEditorTreeFilterReferenceForm();
    void LoadFilter(QObject *filter);

protected:
    QStringList Dimensions() const override;
};
