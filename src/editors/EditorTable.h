#pragma once

#include "EditorGridContent.h"

class TIntTable;
class TIntTableColumn;

// The designer's content editor of a record table: its options, its columns in grid order and the
// worksheet filters it obeys. Moving a column rebuilds the rows from the reply held.
class TEditorTableForm : public TEditorGridContentForm
{
    Q_OBJECT

public:
    TEditorTableForm();
    void LoadTable(TIntTable *table);

    TEditorListPage *PageColumns() const { return FColumns; }

    // The "Columns" page's commands.
    void NewColumnClick(CommandEnums::TFieldKind kind, const QString &field);
    void NewCalculatedColumnClick(bool number);
    void CopyColumnClick();
    void DeleteColumnClick();
    void FormatClick();
    void VisualScriptClick();
    void MoveColumnClick(TListMove move);

    // A column's line: caption, kind and "/Group" when it has groups.
    static QString ColumnText(const TIntTableColumn *column);

protected:
    TIntFilterItem *AddFilterEntry(const QString &name) override;
    void DeleteFilterEntry(int index) override;

private:
    QPointer<TIntTable> FTable;
    QPointer<TEditorListPage> FColumns;

    void BuildNewMenu();
};

// The table's designer operations that the editor needs beyond those of the table itself: a copy
// of a column under a new caption (its visual calculation group copied too), the removal of a
// column (and its group) and of a filter entry. Each re-queries an active table and flags the
// worksheet.
TIntTableColumn *CopyTableColumn(TIntTable *table, TIntTableColumn *old, const QString &caption);
void DeleteTableColumn(TIntTable *table, int index);
void DeleteTableFilter(TIntTable *table, int index);

// The opener of a table's editor: brings an open one to the front, else opens one.
void OpenTableEditor(TIntTable *table);
