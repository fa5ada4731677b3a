#pragma once

#include "EditorContent.h"
#include "EditorListPage.h"

class TCellSizeCollection;
class TIntGrid;

// The content editor of a cell layout: its column and row definitions on two pages; the size
// style and value of the selected definition are edited in the inspector.
class TEditorGridForm : public TEditorContentForm
{
    Q_OBJECT

public:
    TEditorGridForm();
    void LoadGrid(TIntGrid *grid);

    QTabWidget *TabControl() const { return FTabs; }
    TEditorListPage *PageColumns() const { return FColumns; }
    TEditorListPage *PageRows() const { return FRows; }

    // The commands of a page (columns: true).
    void NewClick(bool columns);
    void DeleteClick(bool columns);
    void SamePercentClick(bool columns);
    void MoveClick(bool columns, TListMove move);

    // The line of a definition: its number from 1, " - ", the style word, ": " and the value
    // rounded to two decimals.
    static QString ItemText(int index, int style, double value);

protected:
    void Reload() override;
    void FormActivate() override;

private:
    QPointer<TIntGrid> FGrid;
    QPointer<QTabWidget> FTabs;
    QPointer<TEditorListPage> FColumns;
    QPointer<TEditorListPage> FRows;

    TEditorListPage *Page(bool columns) const { return columns ? FColumns : FRows; }
    TCellSizeCollection *Sizes(bool columns) const;
    void SyncInspector();
    void Changed();
};

// The opener of a layout's editor: brings an open one to the front, else opens one.
void OpenGridEditor(TIntGrid *grid);
