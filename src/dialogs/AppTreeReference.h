#pragma once

#include "AppChooser.h"

#include <QLineEdit>

// The phone page that chooses the dimension and the tree a tree shows.
class TAppTreeReferenceForm : public TAppChooserForm
{
    Q_OBJECT

public:
    TAppTreeReferenceForm();

    // Lists the dimensions of the tree's "Table" (date and time dimensions included), sorted,
    // with the dimension of its "Tree" selected, and that dimension's trees in the server's
    // order with its tree selected.
    void LoadTree(QObject *tree, QObject *sender);

    // The tree's "Tree" becomes the chosen dimension "=" tree; a button that asks for it shows
    // the tree's name.
    void ButtonOkClick() override;
    // Lists the trees of the dimension now selected, none of them selected.
    void ListDimensionsChange();

    QListWidget *ListDimensions() const { return FListDimensions; }
    QListWidget *ListTrees() const { return FListTrees; }

private:
    QLineEdit *AddHeading(const QString &name, const QString &text);
    void FillTrees(const QString &current);

    QPointer<QObject> FTree;
    QPointer<QLineEdit> FEditDimension;
    QPointer<QListWidget> FListDimensions;
    QPointer<QLineEdit> FEditTree;
    QPointer<QListWidget> FListTrees;
    bool FUpdate = false;
};
