/*
 * Edits a table's view filter as rows of a grid. LoadTable splits each stored line at its tabs
 * into field, operator and value and shows the operator translated; FilterLines turns the rows
 * back into lines with the untranslated operator word. The menu commands change nothing but the
 * grid, and ButtonOkClick hands the result to the table. The grid is thus the only place the
 * edited conditions live, and row order becomes line order.
 */
#include "EditorViewFilter.h"

#include "EditorListPage.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "Language.h"
#include "UtilDesign.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// The values serve both as grid columns and as indexes into the list RowTexts returns. Loops run
// from ColumnField to ColumnValue, so the numbers must stay consecutive and match the three
// columns of the grid.
enum TFilterColumn
{
    ColumnField,
    ColumnOperator,
    ColumnValue
};

// These are the words stored in the filter lines, so they stay untranslated here; changing one
// would make lines already stored with it unknown to LoadTable.
const QStringList OperatorWords = {QStringLiteral("Equal"),    QStringLiteral("Not equal"),
                                   QStringLiteral("Less"),     QStringLiteral("Less or equal"),
                                   QStringLiteral("Greater"),  QStringLiteral("Greater or equal"),
                                   QStringLiteral("Contains"), QStringLiteral("Not contains")};

// A cell whose value is picked from a fixed list.
class TChoiceDelegate : public QStyledItemDelegate
{
public:
    TChoiceDelegate(const QStringList &choices, QObject *parent)
        : QStyledItemDelegate(parent)
        , FChoices(choices)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems(FChoices);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Stored lines match their column without regard to case, as loading does.
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 for a text that is not among the choices; the box then shows no choice
        // and setModelData leaves the cell alone.
        box->setCurrentIndex(box->findText(index.data().toString(), Qt::MatchFixedString));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // No choice made keeps what the cell holds rather than blanking it.
        const auto *box = static_cast<QComboBox *>(editor);
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

private:
    QStringList FChoices;
};

// Gives the position of the first match, or -1 when there is none.
int IndexNoCase(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

TEditorViewFilterForm::TEditorViewFilterForm()
    : TEditorForm(QStringLiteral("EditorViewFilterForm"), QStringLiteral("Filter"), true)
    , FOperators(OperatorWords)
{
    // Appending in the same order keeps both lists parallel: the translation of FOperators.at(2),
    // "Less", is FOperatorTexts.at(2).
    for (const QString &word : std::as_const(FOperators))
        FOperatorTexts.append(Ln(word));
    FMenuBar = new QMenuBar(PanelClient());
    FMenuBar->setObjectName(QStringLiteral("MenuBarFilters"));
    // Keeps the menu bar inside the form on platforms such as macOS that would move it to the top
    // of the screen.
    FMenuBar->setNativeMenuBar(false);
    ClientLayout()->addWidget(FMenuBar);
    FGrid = new QTableWidget(0, 3, PanelClient());
    FGrid->setObjectName(QStringLiteral("GridFilters"));
    FGrid->setHorizontalHeaderLabels(
        {Ln(QStringLiteral("Field")), Ln(QStringLiteral("Operator")), Ln(QStringLiteral("Value"))});
    FGrid->verticalHeader()->hide();
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns share the grid's width and are not resized by hand.
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    ClientLayout()->addWidget(FGrid, 1);
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupFilters"));
    // For a scroll area such as the grid the point is relative to the viewport, so the viewport
    // does the mapping.
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { FPopup->popup(FGrid->viewport()->mapToGlobal(point)); });
    // Menu bar and pop-up share one action per entry, so both run the same handler. The object
    // name keeps the untranslated text.
    const QList<std::pair<QString, void (TEditorViewFilterForm::*)()>> commands = {
        {QStringLiteral("New"), &TEditorViewFilterForm::MenuFiltersNewClick},
        {QStringLiteral("Delete"), &TEditorViewFilterForm::MenuFiltersDeleteClick},
        {QStringLiteral("First"), &TEditorViewFilterForm::MenuFiltersFirstClick},
        {QStringLiteral("Up"), &TEditorViewFilterForm::MenuFiltersUpClick},
        {QStringLiteral("Down"), &TEditorViewFilterForm::MenuFiltersDownClick},
        {QStringLiteral("Last"), &TEditorViewFilterForm::MenuFiltersLastClick}};
    for (const auto &[text, handler] : commands) {
        auto *action = new QAction(Ln(text), this);
        action->setObjectName(text);
        connect(action, &QAction::triggered, this, handler);
        FMenuBar->addAction(action);
        FPopup->addAction(action);
        if (text == u"Delete")
            FPopup->addSeparator();
    }
    // The operators are the same for every table, so this delegate is set once, after
    // FOperatorTexts is filled; the field delegate has to wait for LoadTable.
    FGrid->setItemDelegateForColumn(ColumnOperator, new TChoiceDelegate(FOperatorTexts, FGrid));
    resize(272, 394);
    FormCreate();
}

void TEditorViewFilterForm::LoadTable(TIntTable *table)
{
    // Stored even when null, in which case OK writes to no table.
    FTable = table;
    if (!table)
        return;
    setWindowTitle(Ln(QStringLiteral("Filter")) + u": " + table->objectName());
    FFields.clear();
    for (const TIntTableColumn *column : table->Columns())
        FFields.append(column->FieldCaption());
    // The delegate takes its own copy of the captions, so FFields must be complete by now.
    FGrid->setItemDelegateForColumn(ColumnField, new TChoiceDelegate(FFields, FGrid));
    FGrid->setUpdatesEnabled(false);
    FGrid->setRowCount(0);
    for (const QString &line : table->ViewFilter()) {
        // Empty parts are kept: a line with field, operator and an empty value still splits into
        // three parts and is accepted.
        const QStringList parts = line.split(u'\t');
        if (parts.size() != 3 || IndexNoCase(FFields, parts.at(0)) < 0)
            continue;
        // Looked up among the stored words, while the row receives the translation at the same
        // index.
        const int op = IndexNoCase(FOperators, parts.at(1));
        if (op < 0)
            continue;
        AppendRow(parts.at(0), FOperatorTexts.at(op), parts.at(2));
    }
    FGrid->setUpdatesEnabled(true);
}

void TEditorViewFilterForm::AppendRow(const QString &field, const QString &op, const QString &value)
{
    const int row = FGrid->rowCount();
    FGrid->insertRow(row);
    FGrid->setItem(row, ColumnField, new QTableWidgetItem(field));
    FGrid->setItem(row, ColumnOperator, new QTableWidgetItem(op));
    FGrid->setItem(row, ColumnValue, new QTableWidgetItem(value));
}

QStringList TEditorViewFilterForm::RowTexts(int row) const
{
    QStringList texts;
    for (int column = ColumnField; column <= ColumnValue; ++column) {
        // A cell without an item counts as empty text, so the list always has three entries.
        const QTableWidgetItem *item = FGrid->item(row, column);
        texts.append(item ? item->text() : QString());
    }
    return texts;
}

QStringList TEditorViewFilterForm::FilterLines() const
{
    QStringList lines;
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        const QStringList texts = RowTexts(row);
        // Goes back from the shown text to the stored word by index. A text that is no known
        // operator gives index -1, for which value() returns an empty string.
        const QString word = FOperators.value(FOperatorTexts.indexOf(texts.at(ColumnOperator)));
        lines.append(texts.at(ColumnField) + u'\t' + word + u'\t' + texts.at(ColumnValue));
    }
    return lines;
}

int TEditorViewFilterForm::SelectedRow() const
{
    // Only one whole row can be selected, so any selected cell tells the row.
    const QList<QTableWidgetItem *> selected = FGrid->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void TEditorViewFilterForm::SelectRow(int row)
{
    // A row outside the grid ends here and leaves nothing selected.
    FGrid->clearSelection();
    if (row < 0 || row >= FGrid->rowCount())
        return;
    FGrid->selectRow(row);
    FGrid->setCurrentCell(row, ColumnField);
    FGrid->scrollToItem(FGrid->item(row, ColumnField));
}

void TEditorViewFilterForm::MenuFiltersNewClick()
{
    // value(0) gives an empty text instead of failing when the table has no columns.
    AppendRow(FFields.value(0), FOperatorTexts.value(0), QString());
    SelectRow(FGrid->rowCount() - 1);
}

void TEditorViewFilterForm::MenuFiltersDeleteClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    FGrid->removeRow(row);
    // Selects the row above the deleted one; after deleting row 0, qMax(-1, 0) selects the new
    // first row.
    if (FGrid->rowCount() > 0)
        SelectRow(qMax(row - 1, 0));
}

void TEditorViewFilterForm::MoveRow(int move)
{
    const int row = SelectedRow();
    // The int parameter carries a TListMove value; a negative target means there is nothing to
    // move.
    const int target = MoveTarget(static_cast<TListMove>(move), row, FGrid->rowCount());
    if (target < 0)
        return;
    // An exchange: the rows in between keep their places.
    for (int column = ColumnField; column <= ColumnValue; ++column) {
        // takeItem releases a cell without deleting it, whereas setItem deletes the item it
        // replaces. Both cells must therefore be taken out before either is put back. With rows A,
        // B, C, D, exchanging 3 and 0 gives D, B, C, A.
        QTableWidgetItem *from = FGrid->takeItem(row, column);
        QTableWidgetItem *to = FGrid->takeItem(target, column);
        FGrid->setItem(row, column, to);
        FGrid->setItem(target, column, from);
    }
    SelectRow(target);
}

void TEditorViewFilterForm::MenuFiltersFirstClick()
{
    MoveRow(static_cast<int>(TListMove::First));
}

void TEditorViewFilterForm::MenuFiltersUpClick()
{
    MoveRow(static_cast<int>(TListMove::Up));
}

void TEditorViewFilterForm::MenuFiltersDownClick()
{
    MoveRow(static_cast<int>(TListMove::Down));
}

void TEditorViewFilterForm::MenuFiltersLastClick()
{
    MoveRow(static_cast<int>(TListMove::Last));
}

void TEditorViewFilterForm::ButtonOkClick()
{
    // FTable is a QPointer and is null if the table was destroyed while the form was open.
    if (FTable)
        FTable->SetViewFilter(FilterLines());
    DesignAddModified();
    done(mrOk);
}
