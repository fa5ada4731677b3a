#pragma once

#include "EditorGridContent.h"
#include "IntSpark.h"

class TIntSparkColumn;
class TIntSparkItem;

// The designer's content editor of a sparkline grid: its options, its key columns (one of them
// the chart column), the value series its small charts show, and the worksheet filters it obeys.
// Moving a value re-queries the grid, since the value order is part of its request.
class TEditorSparkForm : public TEditorGridContentForm
{
    Q_OBJECT

public:
    TEditorSparkForm();
    void LoadSpark(TIntSpark *spark);

    TEditorListPage *PageColumns() const { return FColumns; }
    TEditorListPage *PageValues() const { return FValues; }

    // The "Columns" page's commands.
    void NewColumnClick(const QString &field);
    void DeleteColumnClick();
    void FormatClick();
    void ActivateClick();
    void MoveColumnClick(TListMove move);
    // The "Values" page's commands.
    void NewValueClick(CommandEnums::TFieldCalc calc, const QString &field);
    void NewCalculatedValueClick();
    void CopyValueClick();
    void DeleteValueClick();
    void VisualScriptClick();
    void MoveValueClick(TListMove move);

    // The lines: a column's caption (and the translated "Chart" for the chart column); a value's
    // caption, kind and "/Group" when it has groups.
    static QString ColumnText(const TIntSparkColumn *column);
    static QString ValueText(const TIntSparkItem *value);

protected:
    TIntFilterItem *AddFilterEntry(const QString &name) override;
    void DeleteFilterEntry(int index) override;

private:
    QPointer<TIntSpark> FSpark;
    QPointer<TEditorListPage> FColumns;
    QPointer<TEditorListPage> FValues;

    void AddColumnsPage();
    void AddValuesPage();
    void BuildNewMenus();
};

// What a sparkline grid opens of the editors library: the table and field pickers of a newly
// placed grid and its content editor.
class TSparkEditors : public ISparkEditors
{
public:
    bool EditSparkTable(TIntSpark *spark) override;
    bool EditSparkFields(TIntSpark *spark) override;
    void OpenSparkEditor(TIntSpark *spark) override;
};
