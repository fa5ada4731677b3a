#pragma once

#include "EditorFrame.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

class TIntTable;

// The view filter of a record table as a grid of conditions: a column, an operator and a
// value per row. It edits a copy: OK replaces the table's whole list, Cancel leaves it as it was.
// Stored lines that name no column of the table or no known operator are not shown.
class TEditorViewFilterForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorViewFilterForm();
    void LoadTable(TIntTable *table);

    void ButtonOkClick() override;

    void MenuFiltersNewClick();
    void MenuFiltersDeleteClick();
    void MenuFiltersFirstClick();
    void MenuFiltersUpClick();
    void MenuFiltersDownClick();
    void MenuFiltersLastClick();

    QTableWidget *Grid() const { return FGrid; }
    // The three cells of a row as shown (field, translated operator, value).
    QStringList RowTexts(int row) const;
    // The view filter lines the rows stand for, as OK writes them.
    QStringList FilterLines() const;
    QStringList FieldChoices() const { return FFields; }
    QStringList OperatorChoices() const { return FOperatorTexts; }

private:
    void AppendRow(const QString &field, const QString &op, const QString &value);
    void SelectRow(int row);
    int SelectedRow() const;
    void MoveRow(int move);

    QPointer<TIntTable> FTable;
    QPointer<QTableWidget> FGrid;
    QPointer<QMenuBar> FMenuBar;
    QPointer<QMenu> FPopup;
    // The untranslated operator words and their translations, index for index.
    QStringList FOperators;
    QStringList FOperatorTexts;
    QStringList FFields;
};
