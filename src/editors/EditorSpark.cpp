/*
 * Lets a designer edit a sparkline grid through pages for its options, key columns, values and
 * filters. The constructor builds the pages while no grid is set yet; LoadSpark then stores the
 * grid, fills the "new" menus from its table and loads the form. Menu picks and drops from the
 * database tree end in the same New...Click methods, which change the grid directly and show the
 * entry it returns. The grid is held by a QPointer, so commands test it before use. TSparkEditors
 * at the end opens this form and two modal pickers on behalf of the grid.
 */
#include "EditorSpark.h"

#include "EditorFieldReference.h"
#include "EditorTableReference.h"
#include "IntFilterCollection.h"
#include "IntSparkCollection.h"
#include "IntSparkColumn.h"
#include "Language.h"

TEditorSparkForm::TEditorSparkForm()
    : TEditorGridContentForm(QStringLiteral("EditorSparkForm"))
{
    SetDirectSync(true);
    // FSpark is still null here, so its address is handed over; the option then follows whichever
    // grid LoadSpark sets later.
    AddGridOptions(&FSpark);
    AddObjectOption(QStringLiteral("EditNulls"), QStringLiteral("Show Nulls"), &FSpark,
                    &TIntSpark::Nulls, &TIntSpark::SetNulls);
    AddColumnsPage();
    AddValuesPage();
    AddFiltersPage();
}

void TEditorSparkForm::AddColumnsPage()
{
    FColumns = AddListPage(QStringLiteral("Columns"), QStringLiteral("Columns"),
                           ColumnEntries(&FSpark, &ColumnText));
    AddPageCommands(
        FColumns,
        {{QStringLiteral("Delete"), [this] { DeleteColumnClick(); }},
         {QStringLiteral("Format"), [this] { FormatClick(); }, true},
         {QStringLiteral("Activate"), [this] { ActivateClick(); }, true}},
        [this] { DeleteColumnClick(); }, [this](TListMove move) { MoveColumnClick(move); },
        QStringLiteral("Format"));
    // Key columns are dimensions only.
    AcceptDrops(
        FColumns,
        [](const TDragItem &item) {
            return item.Source == TDragItem::DatabaseItem && item.Kind == DatabaseDimensionKind;
        },
        [this](const TDragItem &item) { NewColumnClick(item.Name); });
}

void TEditorSparkForm::AddValuesPage()
{
    FValues = AddListPage(QStringLiteral("Values"), QStringLiteral("Values"),
                          {[this] {
                               // The entries are collected from the grid on each call, so the page
                               // holds no copy of its own that could go stale; with no grid the
                               // list is empty.
                               QList<QObject *> entries;
                               if (FSpark) {
                                   for (int i = 0; i < FSpark->Values()->Count(); ++i)
                                       entries.append(FSpark->Values()->Items(i));
                               }
                               return entries;
                           },
                           [](const QObject *entry) {
                               return ValueText(qobject_cast<const TIntSparkItem *>(entry));
                           }});
    AddPageCommands(
        FValues,
        {{QStringLiteral("Copy"), [this] { CopyValueClick(); }},
         {QStringLiteral("Delete"), [this] { DeleteValueClick(); }, true},
         {QStringLiteral("Visual Script"), [this] { VisualScriptClick(); }, true}},
        [this] { DeleteValueClick(); }, [this](TListMove move) { MoveValueClick(move); },
        QStringLiteral("VisualScript"));
    // A dimension counts its items; a number field is summed; text fields are refused.
    AcceptDrops(
        FValues,
        [](const TDragItem &item) {
            return item.Source == TDragItem::DatabaseItem &&
                   (item.Kind == DatabaseDimensionKind || item.Kind == DatabaseNumberKind);
        },
        [this](const TDragItem &item) {
            NewValueClick(item.Kind == DatabaseDimensionKind ? fcCountItems : fcSum, item.Name);
        });
}

void TEditorSparkForm::LoadSpark(TIntSpark *spark)
{
    // Has to be set first: the menus need the grid's table, and the pages' entry functions read
    // FSpark.
    FSpark = spark;
    BuildNewMenus();
    LoadGridObject(spark);
}

void TEditorSparkForm::BuildNewMenus()
{
    // Without a grid the fields are asked for with an empty table name.
    const TEditorTableFields fields = LoadEditorTableFields(FSpark ? FSpark->Table() : QString());
    const auto column = [this](const QString &field) { NewColumnClick(field); };
    AddNewGroups(FColumns,
                 {{QStringLiteral("Dimension"), fields.Dimensions, DatabaseDimensionKind, column},
                  {QStringLiteral("Time Conversion"), fields.Conversions, DatabaseDimensionKind,
                   column, true}});
    // Builds the handler for one menu group with its calculation bound in. A field picked under
    // "Number" arrives as NewValueClick(fcSum, field), one picked under "Dimension (Count)" as
    // NewValueClick(fcCountItems, field).
    const auto value = [this](TFieldCalc calc) {
        return [this, calc](const QString &field) { NewValueClick(calc, field); };
    };
    AddNewGroups(FValues,
                 {{QStringLiteral("Dimension (Count)"), fields.Dimensions, DatabaseDimensionKind,
                   value(fcCountItems)},
                  {QStringLiteral("Number"), fields.Numbers, DatabaseNumberKind, value(fcSum)},
                  {QStringLiteral("Time Conversion (Count)"), fields.Conversions,
                   DatabaseDimensionKind, value(fcCountItems), true}});
    AddNewCalculation(FValues, [this] { NewCalculatedValueClick(); });
}

QString TEditorSparkForm::ColumnText(const TIntSparkColumn *column)
{
    if (!column)
        return QString();
    QString text = column->FieldCaption();
    // A chart column captioned "Month" reads "Month (Chart)", with the word in the user's
    // language.
    if (column->Chart())
        text += QStringLiteral(" (") + Ln(QStringLiteral("Chart")) + u')';
    return text;
}

QString TEditorSparkForm::ValueText(const TIntSparkItem *value)
{
    if (!value)
        return QString();
    return FieldLine(value->FieldCaption(), value->Kind(), GroupSuffix(value->Groups()));
}

void TEditorSparkForm::NewColumnClick(const QString &field)
{
    if (FSpark)
        ShowAdded(FSpark->AddColumn(field, QString()));
}

void TEditorSparkForm::DeleteColumnClick()
{
    // The shared delete routine supplies the index; the grid is tested inside the callback, since
    // it may be gone by the time the callback runs.
    DeleteEntryClick(FColumns, [this](int index) {
        if (FSpark)
            FSpark->DeleteColumn(index);
    });
}

void TEditorSparkForm::FormatClick()
{
    EditSelectedProperty(FColumns, QStringLiteral("Format"));
}

void TEditorSparkForm::ActivateClick()
{
    auto *column = qobject_cast<TIntSparkColumn *>(SelectedEntry(FColumns));
    // Activating the column that already is the chart column ends here, so the grid is not queried
    // again and the worksheet is not marked as changed.
    if (!column || column->Chart())
        return;
    // The column gives up the others' chart flag and re-queries the grid itself; the stored grid
    // changed, so the worksheet must be saved again.
    column->SetChart(true);
    Reload();
    DesignAddModified();
}

void TEditorSparkForm::MoveColumnClick(TListMove move)
{
    if (!FSpark)
        return;
    // MoveEntry works out the new index from the kind of move; the callback just applies it to the
    // grid.
    MoveEntry(FColumns, move, [this](QObject *entry, int index) {
        FSpark->SetColumnIndex(qobject_cast<TIntSparkColumn *>(entry), index);
    });
}

void TEditorSparkForm::NewValueClick(TFieldCalc calc, const QString &field)
{
    // Values made from a field are of kind fkDouble, whether they are counted or summed. Other
    // kinds come in through NewCalculatedValueClick.
    if (FSpark)
        ShowAdded(FSpark->AddValue(fkDouble, calc, field, QString()));
}

void TEditorSparkForm::NewCalculatedValueClick()
{
    // The shared routine supplies kind, field and caption, and this callback creates the value.
    // The calculation passed is fcSum whatever the kind, and null is returned when the grid is
    // gone.
    NewCalculatedClick(
        true, [this](TFieldKind kind, const QString &field, const QString &caption) -> QObject * {
            return FSpark ? FSpark->AddValue(kind, fcSum, field, caption) : nullptr;
        });
}

void TEditorSparkForm::CopyValueClick()
{
    // The shared routine picks the entry to copy and the caption of the copy; the grid makes the
    // copy itself.
    CopyEntryClick(FValues, [this](QObject *old, const QString &caption) -> QObject * {
        return FSpark ? FSpark->CopyValue(qobject_cast<TIntSparkItem *>(old), caption) : nullptr;
    });
}

void TEditorSparkForm::DeleteValueClick()
{
    DeleteEntryClick(FValues, [this](int index) {
        if (FSpark)
            FSpark->DeleteValue(index);
    });
}

void TEditorSparkForm::VisualScriptClick()
{
    EditSelectedProperty(FValues, QStringLiteral("VisualScript"));
}

void TEditorSparkForm::MoveValueClick(TListMove move)
{
    if (!FSpark)
        return;
    // Move takes two positions, so the entry's present one is looked up with IndexOf first. The
    // result says whether anything moved, which keeps a move that changes nothing from querying
    // the grid again.
    const bool moved = MoveEntry(FValues, move, [this](QObject *entry, int index) {
        TIntSparkCollection *values = FSpark->Values();
        values->Move(values->IndexOf(qobject_cast<TIntSparkItem *>(entry)), index);
    });
    // The value order is part of the grid's request.
    if (moved)
        FSpark->CheckConnect();
}

// Together with DeleteFilterEntry this ties the base form's filter handling to the grid being
// edited. Null tells the caller that no filter was added.
TIntFilterItem *TEditorSparkForm::AddFilterEntry(const QString &name)
{
    return FSpark ? FSpark->AddFilter(name) : nullptr;
}

void TEditorSparkForm::DeleteFilterEntry(int index)
{
    if (FSpark)
        FSpark->DeleteFilter(index);
}

// True means the picker was closed with OK; a null grid and a cancelled dialog both give false, so
// the caller can't tell them apart. EditSparkFields follows the same rule.
bool TSparkEditors::EditSparkTable(TIntSpark *spark)
{
    if (!spark)
        return false;
    TEditorTableReferenceForm form;
    form.LoadTable(spark, spark->Table());
    return form.exec() == mrOk;
}

bool TSparkEditors::EditSparkFields(TIntSpark *spark)
{
    if (!spark)
        return false;
    TEditorFieldReferenceForm form;
    form.LoadObject(spark, spark->Table());
    return form.exec() == mrOk;
}

void TSparkEditors::OpenSparkEditor(TIntSpark *spark)
{
    // The grid is loaded through a callback, so ShowContentEditor decides when LoadSpark runs on
    // the form.
    ShowContentEditor<TEditorSparkForm>(
        spark, [spark](TEditorSparkForm *form) { form->LoadSpark(spark); });
}
