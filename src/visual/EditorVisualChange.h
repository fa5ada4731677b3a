#pragma once

#include "EditorVisualChoice.h"

class TVisualItem;

// The entries an operator may become: the node's family ("Addition": "+", ...), name and
// shown text; empty for a name of no family (compared exactly).
QList<std::pair<QString, QString>> VisualOperatorFamily(const QString &name);

// Swaps an operator node for another of its family.
class TEditorVisualChangeForm : public TEditorVisualChoiceForm
{
    Q_OBJECT

public:
    TEditorVisualChangeForm();
    // The node must outlive the dialog.
    void LoadItem(TVisualItem &item);
    void ButtonOkClick() override;
    QListWidget *ListFunctions() const { return Choices(); }

private:
    TVisualItem *FItem = nullptr;
};
