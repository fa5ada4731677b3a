#pragma once

#include "EditorFrame.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>

// The tree picker of a tree object: a dimension of its table on the left, a tree of that
// dimension on the right; OK sets the object's "Tree" to dimension=tree.
class TEditorTreeReferenceForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorTreeReferenceForm();
    // sender: the worksheet button that opened the picker, or none.
    void LoadTree(QObject *tree, QObject *sender);

    void ButtonOkClick() override;

    QListWidget *ListDimensions() const { return FListDimensions; }
    QListWidget *ListTrees() const { return FListTrees; }
    QString SelectedDimension() const;
    QString SelectedTree() const;

protected:
    TEditorTreeReferenceForm(const QString &name, const QString &property);
    // Fills the lists from the object's current reference.
    void LoadReference(QObject *object, QObject *sender);
    // The dimensions offered for the object.
    virtual QStringList Dimensions() const;
    void FormClose() override;

private:
    void FillTrees();
    void Select(QListWidget *list, const QString &name);

    QPointer<QSplitter> FSplitter;
    QPointer<QWidget> FPanelLeft;
    QPointer<QListWidget> FListDimensions;
    QPointer<QListWidget> FListTrees;
    QPointer<QObject> FObject;
    QPointer<QObject> FSender;
    QString FProperty;
};
