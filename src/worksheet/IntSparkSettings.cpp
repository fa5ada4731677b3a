// The sparkline grid's user and designer operations: drill-down, dialogs, drops, the operations
// that change its columns, series, filters and table, and the user's column arrangement.

#include "IntSpark.h"

#include "ColumnOrder.h"
#include "ComponentProperties.h"
#include "RegistryIni.h"
#include "UtilCommand.h"
#include "UtilComponents.h"
#include "UtilDataObject.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilGroupCaption.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

// SaveSettings and LoadSettings share these four keys; a changed spelling makes arrangements
// stored earlier fall back to the current values.
const QString KeyIndex = u"Index"_s;
const QString KeySort = u"Sort"_s;
const QString KeyVisible = u"Visible"_s;
const QString KeyWidth = u"Width"_s;

// The database-panel kinds a sparkline grid takes.
constexpr int DimensionKind = 13;
constexpr int NumberKind = 15;
constexpr int TextKind = 30;
constexpr int SubtableKind = 31;
constexpr int TableKind = 33;
constexpr int TablecalculationKind = 34;

// Blanks at the ends and letter case do not count: " Region" and "region" are the same field, so
// ChangeColumnField leaves a connected grid alone.
bool SameTrimmedNoCase(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// User operations

void TIntSpark::SelectionChanged()
{
    // The selection also moves while the grid is read or torn down; such a move must not set
    // filters.
    if (FDestroying || FReading)
        return;
    // Outside desktop mode a selection drills down only when FAppDrilldown is set, and in both
    // modes only when whole rows are selected.
    if ((DesktopMode || FAppDrilldown) && Selected() >= 0 &&
        FOptions.testFlag(TIntTable::RowSelect))
        Drilldown();
}

void TIntSpark::Drilldown()
{
    if (!isVisible() || !FActive || !FDrilldown)
        return;
    // The test below stops only rows past the end. A direct call without a selection goes on with
    // a negative row, which each column's DrilldownText has to answer.
    const int row = Selected();
    // A selected row that the data does not hold (yet) names no item: the filters stay as they
    // are rather than be cleared by a row that shows nothing.
    if (row >= Data()->RowCount())
        return;
    // Each filter announces its new selection, which may query this grid again and give the
    // row other items: every column's item is read before the first filter is set.
    QList<std::pair<QPointer<TIntSparkColumn>, std::optional<QString>>> items;
    for (TIntSparkColumn *column : Columns())
        items.append({column, column->DrilldownText(row)});
    // Setting a filter can run code that deletes this grid or one of its columns. The guarded
    // pointers turn null then, so the loop stops for the grid and skips a single lost column.
    const QPointer<TIntSpark> self(this);
    for (const auto &[column, item] : std::as_const(items)) {
        if (!self)
            return;
        if (column)
            column->Drilldown(item);
    }
}

void TIntSpark::CopyDrilldownNames(QStringList &list, const QString &color) const
{
    for (const TIntSparkColumn *column : Columns())
        AddOverviewLink(list, column->DrilldownFilter(), color);
}

void TIntSpark::Customize()
{
    if (ISparkColumnsDialog *dialog = SparkColumnsDialog())
        dialog->OpenSparkColumns(this);
}

void TIntSpark::OpenEditor()
{
    if (!DesignMode)
        return;
    if (ISparkEditors *editors = SparkEditors())
        editors->OpenSparkEditor(this);
}

// ---------------------------------------------------------------------------------------------
// Designer operations

TIntSparkColumn *TIntSpark::AddColumn(const QString &field, const QString &caption)
{
    // Read before Disconnect, so that the grid connects again only if it was connected; an
    // inactive grid just gets its column.
    const bool active = FActive;
    Disconnect();
    auto *column = new TIntSparkColumn(this);
    column->setObjectName(UniqueComponentName(column));
    column->Init(field, caption);
    // FColumns is invalidated before SyncColumns and UpdateColumnAutoWidth, so that both work on a
    // list with the new column in it.
    FColumns.Invalidate();
    SyncColumns();
    UpdateColumnAutoWidth();
    if (active)
        Connect();
    DesignAddModified();
    return column;
}

// A number starts as a sum. A kind that is neither a dimension, fkDouble nor fkCalcDouble adds
// nothing and is not reported.
void TIntSpark::AddColumnOrValue(TFieldKind kind, const QString &field, const QString &caption)
{
    if (kind == fkDimension)
        AddColumn(field, caption);
    else if (kind == fkDouble || kind == fkCalcDouble)
        AddValue(kind, fcSum, field, caption);
}

void TIntSpark::DeleteColumn(int index)
{
    TIntSparkColumn *column = Column(index);
    if (!column)
        return;
    // The grid is emptied while the column still exists, so no row is left to be drawn with a
    // freed column.
    BeginUpdate();
    ClearAll();
    EndUpdate();
    column->SetColumnVisible(true);
    // Deleting the column takes it out of its parent's children. FColumns is invalidated directly
    // afterwards, before anything walks the columns, because a list kept from before would hold
    // the freed pointer.
    delete column;
    FColumns.Invalidate();
    SyncColumns();
    CheckConnect();
    UpdateColumnAutoWidth();
    DesignAddModified();
}

// The series is filled by Init before CheckConnect, so a query started there already sees its
// field, calculation and caption.
TIntSparkItem *TIntSpark::AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                                   const QString &caption)
{
    TIntSparkItem *series = FValues->Add();
    series->Init(kind, calc, field, caption);
    CheckConnect();
    DesignAddModified();
    return series;
}

TIntSparkItem *TIntSpark::CopyValue(TIntSparkItem *old, const QString &caption)
{
    if (!old)
        return nullptr;
    const bool active = FActive;
    Disconnect();
    TIntSparkItem *series = FValues->Add();
    series->SetUid(NewGuidName());
    series->Assign(old);
    // The groups of the visual script go by caption. Copying "Sales" as "Sales 2" leaves the group
    // of "Sales" to the old series and gives the new one a group of its own, made before the
    // caption is set.
    CopyVisualGroup(FVisualScript, old->FieldCaption(), caption);
    FReading = true; // the copied group already carries the new caption
    series->SetFieldCaption(caption);
    FReading = false;
    if (active)
        Connect();
    DesignAddModified();
    return series;
}

void TIntSpark::DeleteValue(int index)
{
    TIntSparkItem *series = FValues->Items(index);
    if (!series)
        return;
    // The group is found by the series' caption, so it has to go first; after Delete there is no
    // series left to ask.
    RemoveVisualGroup(FVisualScript, series->FieldCaption());
    FValues->Delete(index);
    CheckConnect();
    DesignAddModified();
}

TIntFilterItem *TIntSpark::AddFilter(const QString &name)
{
    // A name already in the list gives null and changes nothing: no second entry, no new query, no
    // modified mark.
    if (FFilters->FindName(name) != -1)
        return nullptr;
    auto *entry = static_cast<TIntFilterItem *>(FFilters->Add());
    entry->CreateName(name);
    CheckConnect();
    DesignAddModified();
    return entry;
}

void TIntSpark::DeleteFilter(int index)
{
    if (index < 0 || index >= FFilters->Count())
        return;
    FFilters->Delete(index);
    CheckConnect();
    DesignAddModified();
}

// Turns the first column whose field is a date or time dimension into the chart column and moves
// it to the end. Without such a column the grid stays as it is.
void TIntSpark::InitChartColumn()
{
    QStringList dates;
    QStringList times;
    LoadDateTimeDimensions(dates, times);
    for (TIntSparkColumn *column : Columns()) {
        if (!dates.contains(column->Field()) && !times.contains(column->Field()))
            continue;
        column->SetChart(true);
        column->SetColumnWidth(240);
        // The last position is the count less one: with 4 grid columns the chart goes to index 3.
        // The return after it limits the change to one column and ends the walk once the order has
        // changed.
        SetColumnIndex(column, GridColumnCount() - 1);
        return;
    }
}

// Runs the set-up after a drop: the table is chosen before the fields. False means that there are
// no editors or that one of the two dialogs was not confirmed; the grid is not connected then.
bool TIntSpark::AfterDrop(bool defaultFilter)
{
    ISparkEditors *editors = SparkEditors();
    if (!editors || !editors->EditSparkTable(this))
        return false;
    QObject *worksheet = WorksheetOf(this);
    if (defaultFilter)
        AssignTableFilters(worksheet, *FFilters, FTable);
    if (!editors->EditSparkFields(this))
        return false;
    // Repeated after the fields dialog, so that the filters go by FTable as it stands once both
    // dialogs are done.
    if (defaultFilter)
        AssignTableFilters(worksheet, *FFilters, FTable);
    InitChartColumn();
    // Connects last, when table, filters, fields and chart column are settled, so that the query
    // is built from the final arrangement.
    Connect();
    return true;
}

// Changes only the first column whose Chart flag matches; any further one keeps its field. Without
// a match nothing happens.
void TIntSpark::ChangeColumnField(bool chart, const QString &dimension)
{
    for (TIntSparkColumn *column : Columns()) {
        if (column->Chart() != chart)
            continue;
        // Tested before Disconnect: choosing the field already shown keeps the data and the
        // caption.
        if (SameTrimmedNoCase(column->Field(), dimension))
            return;
        const bool active = FActive;
        Disconnect();
        column->SetField(dimension);
        // The caption follows the field, so a caption given by hand is replaced here.
        column->SetFieldCaption(dimension);
        if (active)
            Connect();
        return;
    }
}

void TIntSpark::ChangeDimension(const QString &dimension)
{
    ChangeColumnField(false, dimension);
}

void TIntSpark::ChangeSparkDimension(const QString &dimension)
{
    ChangeColumnField(true, dimension);
}

void TIntSpark::ChangeDivision(TDivision division)
{
    bool changed = false;
    for (int i = 0; i < FValues->Count(); ++i) {
        TIntSparkItem *series = FValues->Items(i);
        // Of three number series, one with a fixed division and one already at the wanted value,
        // only the third is changed.
        if (!series->IsDouble() || series->Division() == division || series->DivisionFixed())
            continue;
        series->Update = true;
        series->SetDivision(division);
        series->Update = false;
        changed = true;
    }
    // Without a change there is no query and no modified mark; with several changes there is still
    // a single CheckConnect after the loop.
    if (!changed)
        return;
    CheckConnect();
    DesignAddModified();
}

void TIntSpark::LoadTemplate()
{
    if (TemplateValues.isEmpty())
        return;
    // Starts from the present schema, so a template without a ColorSchema line sets the same one
    // again.
    QString text = ColorSchemaText(FColorSchema);
    for (const QString &line : std::as_const(TemplateValues)) {
        // The key may differ in case or have blanks around it. The loop does not stop at a match,
        // so the last ColorSchema line wins.
        if (KeyOf(line).trimmed().compare(u"ColorSchema"_s, Qt::CaseInsensitive) == 0)
            text = ValueOf(line);
    }
    SetColorSchema(ParseColorSchema(text));
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    DesignAddModified();
}

// Returns whether the kind is one the grid takes, not whether something changed. The table cases
// mark the design as modified here, while AddColumn and AddValue do it themselves.
bool TIntSpark::DropItem(int kind, const QString &name, const QString &parentName)
{
    switch (kind) {
    case DimensionKind:
        AddColumn(name, QString());
        break;
    case NumberKind:
        AddValue(fkDouble, fcSum, name, QString());
        break;
    case SubtableKind:
        SetTableSubtable(parentName, name);
        DesignAddModified();
        break;
    case TableKind:
        // A whole table is passed with an empty subtable, unlike the case above, where the parent
        // is the table and the name its subtable.
        SetTableSubtable(name, QString());
        DesignAddModified();
        break;
    case TablecalculationKind:
        SetTableTablecalculation(parentName, name);
        DesignAddModified();
        break;
    // Accepted without effect: the result is true and the grid keeps its content.
    case TextKind:
        break;
    default:
        return false;
    }
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    return true;
}

bool TIntSpark::DropFilter(QObject *filter)
{
    if (!SupportsIntFilter(filter))
        return false;
    // The result is not looked at, so dropping a filter that is already listed still returns true.
    AddFilter(filter->objectName());
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    return true;
}

// Has to agree with the cases of DropItem: a kind listed only here would be offered as a drop and
// then refused.
QList<int> TIntSpark::DropDatabaseKinds() const
{
    return {DimensionKind, NumberKind, TextKind, SubtableKind, TableKind, TablecalculationKind};
}

void TIntSpark::DropItem(const TDragItem &item)
{
    if (item.Source == TDragItem::DatabaseItem)
        DropItem(item.Kind, item.Name, item.ParentName);
    else
        DropFilter(item.Dragged);
}

// ---------------------------------------------------------------------------------------------
// View settings

QString TIntSpark::ColumnSection(const TIntSparkColumn *column) const
{
    // Grid name, table and column Uid all take part, so each table has its own arrangement: grid
    // Spark1 on table Sales with Uid A gives "Spark_Spark1_Sales_Column_A". After a rename of the
    // grid the old sections are no longer found.
    return u"Spark_"_s + objectName() + u'_' + FTable + u"_Column_"_s + column->Uid();
}

void TIntSpark::SaveSettings(TRegistryIni &ini)
{
    if (!FLoadSaveSettings)
        return;
    const QList<TIntSparkColumn *> columns = Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const TIntSparkColumn *column = columns.at(i);
        const QString section = ColumnSection(column);
        ini.WriteInteger(section, KeyIndex, i);
        ini.WriteString(section, KeySort, SortOrderText(column->SortOrder()));
        ini.WriteBool(section, KeyVisible, column->Visible());
        ini.WriteFloat(section, KeyWidth, column->Width());
    }
}

void TIntSpark::LoadSettings(TRegistryIni &ini)
{
    if (!FLoadSaveSettings)
        return;
    // Nothing below connects the grid again; the caller has to do that once the settings are in.
    Disconnect();
    BeginUpdate();
    const QList<TIntSparkColumn *> columns = Columns();
    const int count = static_cast<int>(columns.size());
    // Positions are collected first and applied after the loop, because moving a column at once
    // would shift the ones not yet read.
    TStoredColumnOrder order(count);
    for (int position = 0; position < count; ++position) {
        TIntSparkColumn *column = columns.at(position);
        const QString section = ColumnSection(column);
        // A column without a section, such as one added since the last save, keeps its look and is
        // not given a stored position.
        if (!ini.SectionExists(section))
            continue;
        // Each read takes the present value as its default, so a missing key changes nothing.
        const int index = ini.ReadInteger(section, KeyIndex, position);
        const QString sort = ini.ReadString(section, KeySort, SortOrderText(column->SortOrder()));
        column->SetColumnVisible(ini.ReadBool(section, KeyVisible, column->Visible()));
        const double width = ini.ReadFloat(section, KeyWidth, column->Width());
        // Zero and negative widths are skipped as well, and so is a value that is not a number,
        // since it fails both comparisons; exactly 100000 is still taken.
        if (width > 0 && width <= 100000) // a width no grid has leaves the column as it is
            column->SetWidth(width);
        column->SetSortOrder(ParseSortOrder(sort));
        order.Add(index, column);
    }
    order.Apply([this](QObject *column, int index) {
        // The cast holds because the loop above adds nothing but TIntSparkColumn pointers to the
        // order.
        SetColumnIndex(static_cast<TIntSparkColumn *>(column), index);
    });
    EndUpdate();
}
