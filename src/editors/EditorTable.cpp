/*
 * Lets the designer edit a record table's grid options, columns and filters. The shared base runs
 * the pages and dialogs, and this form hands it callbacks that act on the table. Copying and
 * deleting a column go through Requery, which disconnects the table for the change and connects it
 * again afterwards if it was active. Moving a column needs no new query and only updates the view.
 * The table must be stored before the "New" menu is built, because the menu's fields depend on its
 * name.
 */
#include "EditorTable.h"

#include "IntFilterCollection.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "Language.h"
#include "UtilComponents.h"
#include "UtilValue.h"
#include "UtilVisual.h"

namespace {

// Maps a database panel kind to the kind of column it creates. The result fkNone doubles as
// "cannot be a column": the drop test and NewColumnClick both refuse it.
CommandEnums::TFieldKind ColumnKindOf(int databaseKind)
{
    switch (databaseKind) {
    case DatabaseDimensionKind:
        return fkDimension;
    case DatabaseNumberKind:
        return fkDouble;
    case DatabaseTextKind:
        return fkString;
    default:
        return fkNone;
    }
}

// Runs change on the table with its query dropped, and queries again when it was active.
void Requery(TIntTable *table, const std::function<void()> &change)
{
    // Read before Disconnect, so that editing an inactive table does not start a query.
    const bool active = table->Active();
    table->Disconnect();
    change();
    if (active)
        table->Connect();
    table->UpdateColumnAutoWidth();
    DesignAddModified();
}

} // namespace

TIntTableColumn *CopyTableColumn(TIntTable *table, TIntTableColumn *old, const QString &caption)
{
    if (!table || !old)
        return nullptr;
    TIntTableColumn *column = nullptr;
    // Requery runs the lambda before it returns, so capturing locals by reference works and column
    // is set by the time it is returned.
    Requery(table, [&] {
        column = new TIntTableColumn(table);
        column->setObjectName(UniqueComponentName(column));
        column->Assign(old);
        // The new identity and caption are set after Assign, so that nothing taken over from the
        // old column can replace them.
        column->SetUid(NewGuidName());
        column->SetFieldCaption(caption);
        // Visual groups are found by caption, so the old column's group is copied under the new
        // caption.
        CopyVisualGroup(table->ColumnsVisualScript(), old->FieldCaption(), caption);
    });
    return column;
}

void DeleteTableColumn(TIntTable *table, int index)
{
    // An index without a column ends here, before the query is dropped.
    TIntTableColumn *column = table ? table->Column(index) : nullptr;
    if (!column)
        return;
    Requery(table, [&] {
        // The group goes first, because its name is read from the column that the next line frees.
        RemoveVisualGroup(table->ColumnsVisualScript(), column->FieldCaption());
        delete column;
    });
}

void DeleteTableFilter(TIntTable *table, int index)
{
    if (!table || index < 0 || index >= table->Filters()->Count())
        return;
    table->Filters()->Delete(index);
    table->CheckConnect();
    DesignAddModified();
}

TEditorTableForm::TEditorTableForm()
    : TEditorGridContentForm(QStringLiteral("EditorTableForm"))
{
    // The address of the pointer is passed, since no table is loaded yet when the constructor
    // runs.
    AddGridOptions(&FTable);
    AddObjectOption(QStringLiteral("EditNulls"), QStringLiteral("Show Nulls"), &FTable,
                    &TIntTable::Nulls, &TIntTable::SetNulls);
    AddGridOption(QStringLiteral("EditEditing"), QStringLiteral("Editing"), TIntTable::Editing);

    FColumns = AddFieldColumnsPage(
        ColumnEntries(&FTable, &ColumnText), [this] { CopyColumnClick(); },
        [this] { DeleteColumnClick(); }, [this](TListMove move) { MoveColumnClick(move); });
    // The drop test and the drop handler use the same kind mapping, so an accepted item always has
    // a column kind.
    AcceptDrops(
        FColumns,
        [](const TDragItem &item) {
            return item.Source == TDragItem::DatabaseItem && ColumnKindOf(item.Kind) != fkNone;
        },
        [this](const TDragItem &item) { NewColumnClick(ColumnKindOf(item.Kind), item.Name); });
    AddFiltersPage();
}

void TEditorTableForm::LoadTable(TIntTable *table)
{
    FTable = table;
    BuildNewMenu();
    LoadGridObject(table);
}

void TEditorTableForm::BuildNewMenu()
{
    const TEditorTableFields fields = LoadEditorTableFields(FTable ? FTable->Table() : QString());
    // Returns a handler with the column kind bound in, so that each menu group only has to supply
    // the field name.
    const auto add = [this](TFieldKind kind) {
        return [this, kind](const QString &field) { NewColumnClick(kind, field); };
    };
    // Time conversions are created as dimension columns, which is why they share fkDimension with
    // the plain dimensions.
    AddNewGroups(
        FColumns,
        {{QStringLiteral("Dimension"), fields.Dimensions, DatabaseDimensionKind, add(fkDimension)},
         {QStringLiteral("Number"), fields.Numbers, DatabaseNumberKind, add(fkDouble)},
         {QStringLiteral("Text"), fields.Texts, DatabaseTextKind, add(fkString)},
         {QStringLiteral("Time Conversion"), fields.Conversions, DatabaseDimensionKind,
          add(fkDimension), true}});
    AddNewCalculation(
        FColumns, [this] { NewCalculatedColumnClick(true); },
        [this] { NewCalculatedColumnClick(false); });
}

QString TEditorTableForm::ColumnText(const TIntTableColumn *column)
{
    if (!column)
        return QString();
    return FieldLine(column->FieldCaption(), column->Kind(), GroupSuffix(column->Groups()));
}

void TEditorTableForm::NewColumnClick(TFieldKind kind, const QString &field)
{
    if (FTable && kind != fkNone)
        ShowAdded(FTable->AddColumn(kind, fcSum, field, QString()));
}

void TEditorTableForm::NewCalculatedColumnClick(bool number)
{
    NewCalculatedClick(
        number, [this](TFieldKind kind, const QString &field, const QString &caption) -> QObject * {
            return FTable ? FTable->AddColumn(kind, fcSum, field, caption) : nullptr;
        });
}

void TEditorTableForm::CopyColumnClick()
{
    // A null result tells the base that no copy was made, which happens when the table is gone or
    // the entry is not a table column.
    CopyEntryClick(FColumns, [this](QObject *old, const QString &caption) {
        return CopyTableColumn(FTable, qobject_cast<TIntTableColumn *>(old), caption);
    });
}

void TEditorTableForm::DeleteColumnClick()
{
    DeleteEntryClick(FColumns, [this](int index) { DeleteTableColumn(FTable, index); });
}

void TEditorTableForm::FormatClick()
{
    EditSelectedProperty(FColumns, QStringLiteral("Format"));
}

void TEditorTableForm::VisualScriptClick()
{
    EditSelectedProperty(FColumns, QStringLiteral("VisualScript"));
}

void TEditorTableForm::MoveColumnClick(TListMove move)
{
    if (!FTable)
        return;
    // The index change is enclosed in BeginUpdate and EndUpdate, and the view is updated only
    // after that pair is closed.
    MoveEntry(FColumns, move, [this](QObject *entry, int index) {
        FTable->BeginUpdate();
        FTable->SetColumnIndex(qobject_cast<TIntTableColumn *>(entry), index);
        FTable->EndUpdate();
        // The rows follow the new column order from the reply held, without a request.
        FTable->UpdateView();
    });
}

TIntFilterItem *TEditorTableForm::AddFilterEntry(const QString &name)
{
    return FTable ? FTable->AddFilter(name) : nullptr;
}

void TEditorTableForm::DeleteFilterEntry(int index)
{
    DeleteTableFilter(FTable, index);
}

void OpenTableEditor(TIntTable *table)
{
    ShowContentEditor<TEditorTableForm>(
        table, [table](TEditorTableForm *form) { form->LoadTable(table); });
}
