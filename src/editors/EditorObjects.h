#pragma once

#include "EditorFrame.h"

#include <QPointer>
#include <QTreeWidget>

class TIntFrame;

// The worksheet's layout objects as a tree, objects of a tab control under their tab pages;
// "Select" selects the chosen object in the designer.
class TEditorObjectsForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorObjectsForm();
    void LoadFrame(TIntFrame *frame);

    // "Select".
    void ButtonOkClick() override;

    QTreeWidget *TreeObjects() const { return FTreeObjects; }

private:
    void AddChildren(QTreeWidgetItem *parent, QWidget *control);

    QPointer<TIntFrame> FFrame;
    QPointer<QTreeWidget> FTreeObjects;
};
