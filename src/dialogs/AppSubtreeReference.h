#pragma once

#include "AppChooser.h"

// The phone page that chooses the subtree a tree shows (or none).
class TAppSubtreeReferenceForm : public TAppChooserForm
{
    Q_OBJECT

public:
    TAppSubtreeReferenceForm();

    // Lists the subtrees of the tree's "Tree" (dimension "=" tree), sorted, its current
    // "Subtree" selected; a "Tree" without both parts lists none.
    void LoadTree(QObject *tree, QObject *sender);

    // The chosen subtree becomes the tree's "Subtree"; a button that asks for it shows the name.
    void ButtonOkClick() override;
    // The tree shows no subtree; a button that asks for it shows "Subtree".
    void ButtonNoneClick() override;

    QListWidget *ListSubtrees() const { return FListSubtrees; }

private:
    QPointer<QObject> FTree;
    QPointer<QListWidget> FListSubtrees;
};
