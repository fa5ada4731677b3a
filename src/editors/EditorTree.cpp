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
    const auto *column = qobject_cast<const TIntTreeColumn *>(entry);
    if (!column || !column->Fixed())
        return false;
    ShowError(Ln(QStringLiteral("Column is fixed.")));
    return true;
}

// What a column dropped from the database panel becomes: kind and aggregation, or fkNone.
std::pair<CommandEnums::TFieldKind, CommandEnums::TFieldCalc> DroppedColumn(int kind)
{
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
    SetGridOptionAccess([this] { return FTree ? FTree->Options() : TIntTable::TGridOptions(); },
                        [this](TIntTable::TGridOptions options) {
                            if (FTree)
                                FTree->SetOptions(options);
                        });
    AddOptions();
    FColumns = AddListPage(QStringLiteral("Columns"), QStringLiteral("Columns"),
                           {[this] {
                                QList<QObject *> entries;
                                if (FTree) {
                                    for (TIntTreeColumn *column : FTree->Columns())
                                        entries.append(column);
                                }
                                return entries;
                            },
                            [](const QObject *entry) {
                                return ColumnText(qobject_cast<const TIntTreeColumn *>(entry));
                            }});
    FColumns->AddCommand(QStringLiteral("Copy"), [this] { CopyColumnClick(); });
    FColumns->AddCommand(QStringLiteral("Delete"), [this] { DeleteColumnClick(); });
    FColumns->AddCommand(
        QStringLiteral("Format"), [this] { FormatClick(); }, true);
    FColumns->AddCommand(
        QStringLiteral("Visual Script"), [this] { VisualScriptClick(); }, true);
    AddMoveCommands(FColumns, [this](TListMove move) { MoveColumnClick(move); });
    FColumns->SetDeleteCommand([this] { DeleteColumnClick(); });
    connect(FColumns->List(), &QListWidget::itemDoubleClicked, this,
            [] { EditEntryProperty(nullptr, QStringLiteral("Format")); });
    AcceptDrops(
        FColumns,
        [](const TDragItem &item) {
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
    const auto flag = [this](bool (TIntTree::*get)() const, void (TIntTree::*set)(bool)) {
        return std::pair<std::function<bool()>, std::function<void(bool)>>{
            [this, get] { return FTree && (FTree->*get)(); },
            [this, set](bool on) {
                if (FTree)
                    (FTree->*set)(on);
            }};
    };
    const auto add = [this](const QString &name, const QString &caption, const auto &access) {
        AddOption(name, caption, access.first, access.second);
    };
    add(QStringLiteral("EditColumnAutoWidth"), QStringLiteral("Column Auto Width"),
        flag(&TIntTree::ColumnAutoWidth, &TIntTree::SetColumnAutoWidth));
    AddGridOption(QStringLiteral("EditAlternatingRowBackground"),
                  QStringLiteral("Alternating Row Background"),
                  TIntTable::AlternatingRowBackground);
    AddGridOption(QStringLiteral("EditGridLines"), QStringLiteral("Grid Lines"),
                  TIntTable::TGridOptions(TIntTable::ColLines | TIntTable::RowLines));
    add(QStringLiteral("EditIndent"), QStringLiteral("Indent"),
        flag(&TIntTree::Indent, &TIntTree::SetIndent));
    add(QStringLiteral("EditSumsBold"), QStringLiteral("Sums Bold"),
        flag(&TIntTree::SumsBold, &TIntTree::SetSumsBold));
    add(QStringLiteral("EditKpisItalic"), QStringLiteral("KPIs Italic"),
        flag(&TIntTree::KpisItalic, &TIntTree::SetKpisItalic));
    add(QStringLiteral("EditSumsBottom"), QStringLiteral("Sums Bottom"),
        flag(&TIntTree::SumsBottom, &TIntTree::SetSumsBottom));
    add(QStringLiteral("EditSumsOnly"), QStringLiteral("Sums Only"),
        flag(&TIntTree::SumsOnly, &TIntTree::SetSumsOnly));
    add(QStringLiteral("EditNulls"), QStringLiteral("Show Nulls"),
        flag(&TIntTree::Nulls, &TIntTree::SetNulls));
    add(QStringLiteral("EditInvisibles"), QStringLiteral("Show Invisibles"),
        flag(&TIntTree::Invisibles, &TIntTree::SetInvisibles));
    AddGridOption(QStringLiteral("EditEditing"), QStringLiteral("Editing"), TIntTable::Editing);
}

void TEditorTreeForm::LoadTree(TIntTree *tree)
{
    FTree = tree;
    BuildNewMenu();
    LoadGridObject(tree);
}

void TEditorTreeForm::BuildNewMenu()
{
    const TEditorTableFields fields = LoadEditorTableFields(FTree ? FTree->Table() : QString());
    const auto add = [this](TFieldKind kind, TFieldCalc calc) {
        return [this, kind, calc](const QString &field) { NewColumnClick(kind, calc, field); };
    };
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
    const QString suffix =
        column->Fixed() ? u'/' + Ln(QStringLiteral("Fixed")) : GroupSuffix(column->Groups());
    return FieldLine(column->FieldCaption(), column->Kind(), suffix);
}

void TEditorTreeForm::NewColumnClick(TFieldKind kind, TFieldCalc calc, const QString &field)
{
    if (FTree && kind != fkNone)
        ShowEntry(FTree->AddColumn(kind, calc, field, QString()));
}

void TEditorTreeForm::NewCalculatedColumnClick(bool number)
{
    NewCalculatedClick(number ? QStringLiteral("Calculated Number")
                              : QStringLiteral("Calculated Text"),
                       [this, number](const QString &caption) -> QObject * {
                           if (!FTree)
                               return nullptr;
                           return FTree->AddColumn(number ? fkCalcDouble : fkCalcString, fcSum,
                                                   Ln(QStringLiteral("Calculated")), caption);
                       });
}

void TEditorTreeForm::CopyColumnClick()
{
    CopyEntryClick(
        FColumns,
        [this](QObject *old, const QString &caption) -> QObject * {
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
            if (FTree)
                FTree->DeleteColumn(index);
        },
        RefuseFixed);
}

void TEditorTreeForm::FormatClick()
{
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
    MoveEntry(FColumns, move, [this](QObject *entry, int index) {
        FTree->BeginUpdate();
        FTree->SetColumnIndex(qobject_cast<TIntTreeColumn *>(entry), index);
        FTree->EndUpdate();
    });
}

TIntFilterCollection *TEditorTreeForm::FilterCollection() const
{
    return FTree ? FTree->Filters() : nullptr;
}

TIntFilterItem *TEditorTreeForm::AddFilterEntry(const QString &name)
{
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
