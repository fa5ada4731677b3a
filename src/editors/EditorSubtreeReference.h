#pragma once

#include "EditorReference.h"

// The subtree picker: the subtrees of the tree that a tree object ("Tree") or a tree filter
// ("Reference") names as dimension=tree.
class TEditorSubtreeReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorSubtreeReferenceForm();
    void LoadSubtree(QObject *object, QObject *sender);
};
