#pragma once

#include "EditorVisualChoice.h"

class TVisualItem;

// Picks the worksheet filter that a Filter node reads.
class TEditorVisualFilterForm : public TEditorVisualChoiceForm
{
    Q_OBJECT

public:
    TEditorVisualFilterForm();
    // The node must outlive the dialog.
    void LoadFilter(TVisualItem &item);
    void ButtonOkClick() override;
    QListWidget *ListFilters() const { return Choices(); }

private:
    TVisualItem *FVisualItem = nullptr;
};
