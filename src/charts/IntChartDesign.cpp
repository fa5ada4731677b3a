// The designer's operations on a business chart: what it adds, replaces, copies and deletes, and
// what it takes when something is dropped on it.

#include "IntChart.h"

#include "Language.h"
#include "UtilChartSeries.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace {

// The database panel's kinds that a chart takes: dimension, number field, subtable, table,
// table calculation.
constexpr int DimensionKind = 13;
constexpr int NumberFieldKind = 15;
constexpr int SubtableKind = 31;
constexpr int TableKind = 33;
constexpr int TablecalculationKind = 34;

// The source is looked at first because Kind is compared with different constants for panel items
// and for files. A control passes only with a non-null Dragged, which lets DropItem use that
// pointer without a check of its own.
bool ChartAcceptsDrop(const TDragItem &item)
{
    switch (item.Source) {
    case TDragItem::DatabaseItem:
        return QList<int>{DimensionKind, NumberFieldKind, SubtableKind, TableKind,
                          TablecalculationKind}
            .contains(item.Kind);
    case TDragItem::FileItem:
        return item.Kind == FileItemTag;
    case TDragItem::Control:
        return item.Dragged && SupportsIntFilter(item.Dragged);
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Designer operations

TIntLabelItem *TIntChart::AddLabel(const QString &field)
{
    // A field can be a label only once: a repeat returns null before anything is changed or marked
    // as modified.
    if (FLabels->FindField(field) != -1)
        return nullptr;
    TIntLabelItem *label = FLabels->Add();
    label->Init(field, field);
    CheckConnect();
    DesignAddModified();
    return label;
}

// AddDoubleDialog starts its type picker from this, so a new series proposes the type of the last
// one.
QString TIntChart::ProposedSeriesType() const
{
    const QList<TIntChartSeries *> series = Series();
    return series.isEmpty() ? QStringLiteral("Bar") : series.last()->TypeKey();
}

TIntChartSeries *TIntChart::AddDouble(TFieldKind kind, TFieldCalc calc, const QString &field,
                                      const QString &caption, const QString &type)
{
    TIntChartSeries *series = CreateSeries(type, this);
    if (series) {
        series->Init(kind, calc, field, caption);
        CheckConnect();
    }
    DesignAddModified();
    return series;
}

void TIntChart::DropWorksheetFile(const QString &path)
{
    FAction = ButtonActions::baOpen;
    FParameter1 = path;
    // The drop changes the stored worksheet like any other designer change.
    DesignAddModified();
}

bool TIntChart::AfterDrop(bool defaultFilter)
{
    IChartEditors *editors = ChartEditors();
    const QPointer<TIntChart> self(this);
    // The chart may be deleted while PickTable runs, so self is tested after it returns and before
    // any member is touched again.
    if (!editors || !editors->PickTable(this) || !self)
        return false;
    if (defaultFilter)
        AssignTableFilters(WorksheetOf(this), *FFilters, FTable);
    return editors->PickFields(this);
}

void TIntChart::AddField(TFieldKind kind, TFieldCalc calc, const QString &field,
                         const QString &caption)
{
    // A dimension turns into a label and fkDouble into a bar series; other kinds are ignored
    // without a message.
    if (kind == fkDimension) {
        AddLabel(field);
        return;
    }
    if (kind != fkDouble)
        return;
    // FUpdate stays set until the series has its kind, calculation and field, so that CheckConnect
    // runs once, on a complete series.
    FUpdate = true;
    TIntChartSeries *series = NewNamedSeries(QStringLiteral("Bar"));
    series->Init(kind, calc, field, caption);
    FUpdate = false;
    CheckConnect();
}

TIntChartSeries *TIntChart::AddDoubleDialog(TFieldKind kind, TFieldCalc calc, const QString &name,
                                            const QString &caption)
{
    IChartEditors *editors = ChartEditors();
    QString type = ProposedSeriesType();
    const QPointer<TIntChart> self(this);
    // Null stands for three cases: no editors, no type picked, or a chart that was deleted while
    // the picker was open.
    if (!editors || !editors->PickSeriesType(this, type) || !self)
        return nullptr;
    return AddDouble(kind, calc, name, caption, type);
}

// The object name is built from the type: "Bar" asks for a unique name based on "BarSeries".
// Returns null when CreateSeries gives no series.
TIntChartSeries *TIntChart::NewNamedSeries(const QString &type)
{
    TIntChartSeries *series = CreateSeries(type, this);
    if (series)
        series->setObjectName(UniqueComponentNameFrom(series, type + u"Series"));
    return series;
}

// The index counts positions after the series has been taken out. With A, B, C, moving C to 0
// gives C, A, B; moving A to 9 is bounded to 2 and gives B, C, A.
void TIntChart::MoveSeries(TIntChartSeries *series, int index)
{
    QList<TIntChartSeries *> order = Series();
    // A series that is not in this chart leaves the order untouched.
    if (!order.removeOne(series))
        return;
    order.insert(qBound(0, index, static_cast<int>(order.size())), series);
    // The series order is the order of the chart's children: every series is put back at the
    // end in the new order.
    for (TIntChartSeries *one : order) {
        // Qt ignores setParent with the parent an object already has, so without the detour over
        // null the series would keep its old place.
        one->setParent(nullptr);
        one->setParent(this);
    }
}

// Fills a series from another one, for ChangeDouble and CopyDouble. The source is only read, so it
// must still be alive here. Update is false on return, whatever it was before.
void TIntChart::TakeOverSeries(TIntChartSeries *series, const TIntChartSeries *source)
{
    series->Assign(source);
    series->SetSeriesColor(source->SeriesColor());
    series->ApplyStyle();
    series->Update = true; // the caller queries once when done
    series->SetDivision(source->Division());
    series->SetDivisionFixed(source->DivisionFixed());
    series->Update = false;
}

// Puts a new object in the place of the old series, so pointers to oldSeries are invalid after a
// success. A null result leaves the old series in the chart.
TIntChartSeries *TIntChart::ChangeDouble(TIntChartSeries *oldSeries, const QString &newType)
{
    if (!oldSeries || oldSeries->Chart() != this)
        return nullptr;
    // Taken before the new series joins the children. Changing B in A, B, C gives position 1; the
    // new N is appended, moved to A, N, B, C, and deleting B leaves A, N, C.
    const int position = static_cast<int>(Series().indexOf(oldSeries));
    FUpdate = true;
    TIntChartSeries *series = NewNamedSeries(newType);
    if (series)
        series->Init(oldSeries->Kind(), oldSeries->FieldCalc(), oldSeries->Field(),
                     oldSeries->FieldCaption());
    FUpdate = false;
    if (!series)
        return nullptr;
    TakeOverSeries(series, oldSeries);
    MoveSeries(series, position);
    delete oldSeries;
    CheckConnect();
    DesignAddModified();
    return series;
}

TIntChartSeries *TIntChart::CopyDouble(TIntChartSeries *old, const QString &caption)
{
    // Remembered before Disconnect, so that the chart is only reconnected if it was active, and
    // queries once with the finished copy.
    const bool active = FActive;
    Disconnect();
    TIntChartSeries *series = nullptr;
    // A null series or one of another chart is not copied, but the steps after this block still
    // run, so the connection is restored.
    if (old && old->Chart() == this) {
        series = NewNamedSeries(old->TypeKey());
        series->SetUid(NewGuidName());
        TakeOverSeries(series, old);
        SetSeriesPattern(series, SeriesPattern(old));
        // Set after TakeOverSeries, so the copy ends up with its own caption whatever Assign
        // brought along.
        series->SetFieldCaption(caption);
        // The visual script's groups go by field caption, so the copy gets its group under the new
        // caption; DeleteDouble removes a group the same way.
        CopyVisualGroup(FVisualScript, old->FieldCaption(), caption);
    }
    if (active)
        SetActive(true);
    DesignAddModified();
    return series;
}

void TIntChart::DeleteDouble(int index)
{
    TIntChartSeries *series = SeriesAt(index);
    if (!series) {
        // The number is filled in after Ln, so the text to translate is the same for every index.
        ShowError(Ln(QStringLiteral("There is no series %1.")).arg(index));
        return;
    }
    // Needs the caption, so it has to come before the delete.
    RemoveVisualGroup(FVisualScript, series->FieldCaption());
    delete series;
    if (DesktopMode) {
        if (IWorksheetEditors *editors = WorksheetEditors())
            editors->UpdateInspector();
    }
    CheckConnect();
    DesignAddModified();
}

void TIntChart::DeleteLabel(int index)
{
    if (index < 0 || index >= FLabels->Count()) {
        ShowError(Ln(QStringLiteral("There is no label %1.")).arg(index));
        return;
    }
    FLabels->Delete(index);
    CheckConnect();
    DesignAddModified();
}

// Only the first label is changed. Case and outer spaces don't count in the comparison: " Region "
// and "region" are the same dimension and cause no new query.
void TIntChart::ChangeDimension(const QString &dimension)
{
    if (FLabels->Count() == 0)
        return;
    TIntLabelItem *first = FLabels->Items(0);
    if (first->Field().trimmed().toUpper() == dimension.trimmed().toUpper())
        return;
    const bool active = FActive;
    Disconnect(); // the new field queries once, below
    first->SetField(dimension);
    first->SetFieldCaption(dimension);
    if (active)
        SetActive(true);
}

void TIntChart::LoadTemplate()
{
    if (TemplateValues.isEmpty())
        return;
    SetColorSchema(TemplateColorSchema(TemplateValues, FColorSchema));
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    DesignAddModified();
}

// Labels come first, by field name, then series, by field caption. The list is emptied before
// filling, whereas CopyDrilldownNames adds to what the caller passes.
void TIntChart::DirectFields(const TFieldKindArray &kinds, QStringList &list) const
{
    list.clear();
    if (InFieldKinds(fkDimension, kinds)) {
        for (int i = 0; i < FLabels->Count(); ++i)
            list.append(FLabels->Items(i)->Field());
    }
    for (const TIntChartSeries *series : Series()) {
        if (InFieldKinds(series->Kind(), kinds))
            list.append(series->FieldCaption());
    }
}

void TIntChart::CopyDrilldownNames(QStringList &list, const QString &color) const
{
    for (int i = 0; i < FLabels->Count(); ++i)
        AddOverviewLink(list, FLabels->Items(i)->DrilldownFilter(), color);
}

void TIntChart::OpenEditor()
{
    if (!DesignMode)
        return;
    if (IChartEditors *editors = ChartEditors())
        editors->OpenChartEditor(this);
}

void TIntChart::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends move events only after the enter event was accepted, so both give the same answer.
    dragMoveEvent(event);
}

void TIntChart::dragMoveEvent(QDragMoveEvent *event)
{
    AnswerDrop(event, ChartAcceptsDrop(ReadDragItem(event->mimeData())));
}

void TIntChart::dropEvent(QDropEvent *event)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    if (AnswerDrop(event, ChartAcceptsDrop(item)))
        DropItem(item);
}

// Expects an item that ChartAcceptsDrop has passed. Source is tested before Kind, so the kind
// constants are only compared for database panel items.
void TIntChart::DropItem(const TDragItem &item)
{
    const QPointer<TIntChart> self(this);
    if (item.Source == TDragItem::FileItem) {
        DropWorksheetFile(item.Path);
    } else if (item.Source == TDragItem::Control) {
        AddFilter(item.Dragged->objectName());
    } else if (item.Kind == DimensionKind) {
        AddLabel(item.Name);
    } else if (item.Kind == NumberFieldKind) {
        AddDoubleDialog(fkDouble, fcSum, item.Name, QString());
    } else if (item.Kind == TableKind) {
        SetTableSubtable(item.Name, QString());
        DesignAddModified();
    } else if (item.Kind == SubtableKind) {
        SetTableSubtable(item.ParentName, item.Name);
        DesignAddModified();
    } else if (item.Kind == TablecalculationKind) {
        SetTableTablecalculation(item.ParentName, item.Name);
        DesignAddModified();
    }
    // AddDoubleDialog opens a picker, during which the chart may be deleted; the inspector is then
    // left alone.
    if (!self)
        return;
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}
