/*
 * Edits a tree's options, columns and filters directly on the tree object. The constructor builds
 * the pages while no tree is set yet; LoadTree then sets FTree, builds the menu of new columns
 * from the tree's table and loads the pages. Menu clicks and drops of database fields meet in
 * NewColumnClick. The shared base form runs the list commands and calls back into the small
 * functions given here, which change the tree if there still is one.
 */
#include "EditorTree.h"

#include "IntFilterCollection.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "Language.h"
#include "UtilMessage.h"

namespace {

// The fixed column is refused with a message.
bool RefuseFixed(const QObject *entry)
{
    // Returns true if the command has to stop. An entry that is no tree column, or null, is not
    // refused here. Copying and deleting pass this check along, moving does not, so the fixed
    // column can be moved.
    const auto *column = qobject_cast<const TIntTreeColumn *>(entry);
    if (!column || !column->Fixed())
        return false;
    ShowError(Ln(QStringLiteral("Column is fixed.")));
    return true;
}

// What a column dropped from the database panel becomes: kind and aggregation, or fkNone.
std::pair<CommandEnums::TFieldKind, CommandEnums::TFieldCalc> DroppedColumn(int kind)
{
    // A dimension has no number of its own to add up, so it becomes a number column counting
    // items. The kind fkNone marks everything that cannot become a column.
    switch (kind) {
    case DatabaseDimensionKind:
        return {fkDouble, fcCountItems};
    case DatabaseNumberKind:
        return {fkDouble, fcSum};
    case DatabaseTextKind:
        return {fkString, fcSum};
    default:
        return {fkNone, fcSum};
    }
}

} // namespace

TEditorTreeForm::TEditorTreeForm()
    : TEditorGridContentForm(QStringLiteral("EditorTreeForm"))
{
    SetDirectSync(true);
    AddOptions();
    // The page gets the address of FTree and not its value, since the pointer is still null here
    // and is set only by LoadTree.
    FColumns = AddFieldColumnsPage(
        ColumnEntries(&FTree, &ColumnText), [this] { CopyColumnClick(); },
        [this] { DeleteColumnClick(); }, [this](TListMove move) { MoveColumnClick(move); });
    AcceptDrops(
        FColumns,
        [](const TDragItem &item) {
            // Drops are accepted by the same mapping that creates the column, so a kind added to
            // DroppedColumn is accepted without a change here.
            return item.Source == TDragItem::DatabaseItem &&
                   DroppedColumn(item.Kind).first != fkNone;
        },
        [this](const TDragItem &item) {
            const auto [kind, calc] = DroppedColumn(item.Kind);
            NewColumnClick(kind, calc, item.Name);
        });
    AddFiltersPage();
}

void TEditorTreeForm::AddOptions()
{
    AddGridOptions(&FTree);
    // Each row holds the control's name, its caption, and the getter and setter of one yes/no
    // property. A further property of this sort needs only a row.
    const std::tuple<const char16_t *, const char16_t *, bool (TIntTree::*)() const,
                     void (TIntTree::*)(bool)>
        options[] = {
            {u"EditIndent", u"Indent", &TIntTree::Indent, &TIntTree::SetIndent},
            {u"EditSumsBold", u"Sums Bold", &TIntTree::SumsBold, &TIntTree::SetSumsBold},
            {u"EditKpisItalic", u"KPIs Italic", &TIntTree::KpisItalic, &TIntTree::SetKpisItalic},
            {u"EditSumsBottom", u"Sums Bottom", &TIntTree::SumsBottom, &TIntTree::SetSumsBottom},
            {u"EditSumsOnly", u"Sums Only", &TIntTree::SumsOnly, &TIntTree::SetSumsOnly},
            {u"EditNulls", u"Show Nulls", &TIntTree::Nulls, &TIntTree::SetNulls},
            {u"EditInvisibles", u"Show Invisibles", &TIntTree::Invisibles,
             &TIntTree::SetInvisibles},
        };
    for (const auto &[name, caption, get, set] : options)
        AddObjectOption(QString::fromUtf16(name), QString::fromUtf16(caption), &FTree, get, set);
    // Editing is a value of TIntTable and not a getter and setter pair of the tree, so it cannot
    // be a row of the table above.
    AddGridOption(QStringLiteral("EditEditing"), QStringLiteral("Editing"), TIntTable::Editing);
}

void TEditorTreeForm::LoadTree(TIntTree *tree)
{
    FTree = tree;
    // The menu depends on the tree's table, so FTree must be set first. With a null tree the
    // fields are loaded for an empty table name.
    BuildNewMenu();
    LoadGridObject(tree);
}

void TEditorTreeForm::BuildNewMenu()
{
    const TEditorTableFields fields = LoadEditorTableFields(FTree ? FTree->Table() : QString());
    // Makes a click handler for one kind and aggregation; the field arrives with the click. Both
    // values are captured by copy, because the parameters are gone by the time the handler runs.
    const auto add = [this](TFieldKind kind, TFieldCalc calc) {
        return [this, kind, calc](const QString &field) { NewColumnClick(kind, calc, field); };
    };
    // Time conversions carry the same kind and handler as dimensions, so they too become counting
    // columns.
    AddNewGroups(
        FColumns,
        {{QStringLiteral("Dimension (Count)"), fields.Dimensions, DatabaseDimensionKind,
          add(fkDouble, fcCountItems)},
         {QStringLiteral("Number"), fields.Numbers, DatabaseNumberKind, add(fkDouble, fcSum)},
         {QStringLiteral("Text"), fields.Texts, DatabaseTextKind, add(fkString, fcSum)},
         {QStringLiteral("Time Conversion (Count)"), fields.Conversions, DatabaseDimensionKind,
          add(fkDouble, fcCountItems), true}});
    AddNewCalculation(
        FColumns, [this] { NewCalculatedColumnClick(true); },
        [this] { NewCalculatedColumnClick(false); });
}

QString TEditorTreeForm::ColumnText(const TIntTreeColumn *column)
{
    if (!column)
        return QString();
    // Fixed goes before groups: a fixed column that also has groups shows only "/Fixed".
    const QString suffix =
        column->Fixed() ? u'/' + Ln(QStringLiteral("Fixed")) : GroupSuffix(column->Groups());
    return FieldLine(column->FieldCaption(), column->Kind(), suffix);
}

void TEditorTreeForm::NewColumnClick(TFieldKind kind, TFieldCalc calc, const QString &field)
{
    // The kind fkNone adds nothing, which also covers a field that DroppedColumn could not map.
    if (FTree && kind != fkNone)
        ShowAdded(FTree->AddColumn(kind, calc, field, QString()));
}

void TEditorTreeForm::NewCalculatedColumnClick(bool number)
{
    NewCalculatedClick(
        number, [this](TFieldKind kind, const QString &field, const QString &caption) -> QObject * {
            // Number and text calculations both pass fcSum. Unlike in NewColumnClick, the caption
            // is given along with the field.
            return FTree ? FTree->AddColumn(kind, fcSum, field, caption) : nullptr;
        });
}

void TEditorTreeForm::CopyColumnClick()
{
    CopyEntryClick(
        FColumns,
        [this](QObject *old, const QString &caption) -> QObject * {
            // The copy gets the caption handed in by CopyEntryClick; null tells it that there is
            // no tree to copy in.
            return FTree ? FTree->CopyColumn(qobject_cast<TIntTreeColumn *>(old), caption)
                         : nullptr;
        },
        RefuseFixed);
}

void TEditorTreeForm::DeleteColumnClick()
{
    DeleteEntryClick(
        FColumns,
        [this](int index) {
            // The page's index is used as the tree's column index, so the list must show the
            // columns in the tree's own order.
            if (FTree)
                FTree->DeleteColumn(index);
        },
        RefuseFixed);
}

void TEditorTreeForm::FormatClick()
{
    // The property is named by text, here and in VisualScriptClick, so the compiler does not
    // notice when a name no longer fits.
    EditSelectedProperty(FColumns, QStringLiteral("Format"));
}

void TEditorTreeForm::VisualScriptClick()
{
    EditSelectedProperty(FColumns, QStringLiteral("VisualScript"));
}

void TEditorTreeForm::MoveColumnClick(TListMove move)
{
    if (!FTree)
        return;
    // The callback uses FTree without a check of its own, relying on the one above. BeginUpdate
    // and EndUpdate must stay paired, so nothing may return between them.
    MoveEntry(FColumns, move, [this](QObject *entry, int index) {
        FTree->BeginUpdate();
        FTree->SetColumnIndex(qobject_cast<TIntTreeColumn *>(entry), index);
        FTree->EndUpdate();
    });
}

TIntFilterItem *TEditorTreeForm::AddFilterEntry(const QString &name)
{
    // Null means that no filter was added because there is no tree.
    return FTree ? FTree->AddFilter(name) : nullptr;
}

void TEditorTreeForm::DeleteFilterEntry(int index)
{
    if (FTree)
        FTree->DeleteFilter(index);
}

void OpenTreeEditor(TIntTree *tree)
{
    ShowContentEditor<TEditorTreeForm>(tree,
                                       [tree](TEditorTreeForm *form) { form->LoadTree(tree); });
}
