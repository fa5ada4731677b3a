#pragma once

#include "EditorGridContent.h"

class TIntTree;
class TIntTreeColumn;

// The designer's content editor of a tree: its options, its columns (the fixed first column of
// item captions may move but is neither copied nor deleted) and the worksheet filters it obeys.
// A dimension added to a tree becomes a number column that counts the dimension's items.
class TEditorTreeForm : public TEditorGridContentForm
{
    Q_OBJECT

public:
    TEditorTreeForm();
    void LoadTree(TIntTree *tree);

    TEditorListPage *PageColumns() const { return FColumns; }

    // The "Columns" page's commands: kind and aggregation of a new column on the field.
    void NewColumnClick(CommandEnums::TFieldKind kind, CommandEnums::TFieldCalc calc,
                        const QString &field);
    void NewCalculatedColumnClick(bool number);
    void CopyColumnClick();
    void DeleteColumnClick();
    void FormatClick();
    void VisualScriptClick();
    void MoveColumnClick(TListMove move);

    // A column's line: caption, kind and "/Fixed" for the fixed column, "/Group" for a column
    // with groups.
    static QString ColumnText(const TIntTreeColumn *column);

protected:
    TIntFilterItem *AddFilterEntry(const QString &name) override;
    void DeleteFilterEntry(int index) override;

private:
    QPointer<TIntTree> FTree;
    QPointer<TEditorListPage> FColumns;

    void AddOptions();
    void BuildNewMenu();
};

// The opener of a tree's editor: brings an open one to the front, else opens one.
void OpenTreeEditor(TIntTree *tree);
