#pragma once

#include "EditorFrame.h"
#include "EditorListPage.h"

#include <QTabWidget>

class TIntTableFilter;

// The chooser of a table filter's new members: the table's dimensions and time conversions that
// have no filter yet, each to be ticked and given a tree if wanted. OK creates the ticked ones
// (conversions first) and hands the last created filter back in DialogResultObject.
class TEditorTableFilterReferenceForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorTableFilterReferenceForm();
    void LoadTableFilter(TIntTableFilter *container);

    void ButtonOkClick() override;

    QTabWidget *TabControl() const { return FTabs; }
    TEditorListPage *PageDimensions() const { return FDimensions; }
    TEditorListPage *PageConversions() const { return FConversions; }
    // The page's commands (dimensions: true).
    void TreeClick(bool dimensions);
    void TickAll(bool dimensions, bool tick);

private:
    QPointer<TIntTableFilter> FTableFilterObject;
    QPointer<QTabWidget> FTabs;
    QPointer<TEditorListPage> FDimensions;
    QPointer<TEditorListPage> FConversions;

    TEditorListPage *Page(bool dimensions) const { return dimensions ? FDimensions : FConversions; }
    void AddEntry(QListWidget *list, const QString &dimension);
    void CreateTicked(QListWidget *list);
};
