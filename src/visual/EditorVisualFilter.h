#pragma once

#include "EditorFrame.h"

#include <QListWidget>
#include <QPointer>

class TVisualItem;

// Picks the worksheet filter that a Filter node reads.
class TEditorVisualFilterForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorVisualFilterForm();
    // The node must outlive the dialog.
    void LoadFilter(TVisualItem &item);
    void ButtonOkClick() override;
    QListWidget *ListFilters() const { return FListFilters; }

private:
    QPointer<QListWidget> FListFilters;
    TVisualItem *FVisualItem = nullptr;
};
