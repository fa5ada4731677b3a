/*
 * Turns a worksheet grid's columns, value series and filters into one request, runs it and shows
 * the reply as read-only rows. Connect drives this: it clears the old state, lets BuildRequest
 * write the lines and number the expected result fields, runs the request and loads the reply into
 * FData, from which the Source methods answer the painting grid. A changed layout or record limit
 * goes through CheckConnect, while a new colour scheme only repaints. Filter and frame messages
 * arrive in SetMessenger and lead back to the same query. FReading and FDestroying hold back work
 * during loading and destruction.
 */
#include "IntSpark.h"
#include "UtilDataObject.h"

#include "Language.h"
#include "UtilCommand.h"
#include "UtilDataRequest.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QChildEvent>
#include <QMouseEvent>

namespace {

// Plain pointers that are not deleted here: whoever registers an object keeps it alive until it
// registers another one or null. Both start as null, so callers have to check.
ISparkColumnsDialog *RegisteredColumnsDialog = nullptr;
ISparkEditors *RegisteredEditors = nullptr;

} // namespace

void SetSparkColumnsDialog(ISparkColumnsDialog *dialog)
{
    RegisteredColumnsDialog = dialog;
}

ISparkColumnsDialog *SparkColumnsDialog()
{
    return RegisteredColumnsDialog;
}

void SetSparkEditors(ISparkEditors *editors)
{
    RegisteredEditors = editors;
}

ISparkEditors *SparkEditors()
{
    return RegisteredEditors;
}

QString SparkIntOptions()
{
    return QStringLiteral(
        "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,"
        "ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
        "ioEditTemplate,ioEditLine,ioLayout,ioObjectCustomize,ioObjectPrint,ioObjectLine,"
        "ioOverview,ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Grid

TIntSpark::TIntSpark(QWidget *parent)
    : TGridObject(parent)
{
    // Made here, not in the initialiser list: adding a child already asks the members below.
    FValues = new TIntSparkCollection(this);
    FData = new TIntSparkData(this);
    // The grid has to exist before ApplyOptions and the connect below, which both work on FGrid.
    MakeGrid();
    ApplyOptions();
    connect(FGrid, &TTableGrid::SelectedChanged, this, &TIntSpark::SelectionChanged);
}

TIntSpark::~TIntSpark()
{
    // Done in this body because the Source overrides of this class, which a grid may still ask for
    // rows, are no longer reached once the base destructors run.
    DestroyGrid();
}

QString TIntSpark::IntOptions() const
{
    return SparkIntOptions();
}

void TIntSpark::Init()
{
    SetAlign(Client);
    SetColumnAutoWidth(true);
    SetOptions(FOptions | TIntTable::AlternatingRowBackground | TIntTable::RowSelect);
    SetRowHeight(100);
}

void TIntSpark::SetOptions(TGridOptions value)
{
    value &= ~TGridOptions(TIntTable::Editing); // the grid is read-only
    // Compared after the mask, so a value that differs from the present options only in Editing
    // counts as no change.
    if (value == FOptions)
        return;
    FOptions = value;
    ApplyOptions();
}

void TIntSpark::ApplyOptions()
{
    TIntTable::ApplyGridOptions(FGrid, FOptions);
}

// Shared setter body for values that need a new query: an equal value returns early and so costs
// no request.
template<typename T>
void TIntSpark::Change(T &field, const T &value)
{
    if (value == field)
        return;
    field = value;
    CheckConnect();
}

void TIntSpark::SetLayout(TSparkLayout value)
{
    Change(FLayout, value);
}

void TIntSpark::SetMaxRecords(int givenValue)
{
    // A negative limit is stored as 0: -5 becomes 0, and a second -5 then equals the stored value
    // and changes nothing.
    Change(FMaxRecords, std::max(givenValue, 0));
}

void TIntSpark::SetColorSchema(TColorSchema value)
{
    // A stored scheme is kept, but the series keep the colours stored with them: recolouring
    // happens only when the scheme is chosen.
    FColorSchema = value;
    if (FReading)
        return;
    // There is no test for an equal scheme, so choosing the present one again also resets the
    // series to its colours. The update bracket groups the changes of all series.
    FValues->BeginUpdate();
    for (int i = 0; i < FValues->Count(); ++i)
        FValues->Items(i)->UpdateColorSchema();
    FValues->EndUpdate();
    Repaint();
}

TAlphaColor TIntSpark::DefaultColor(int index) const
{
    return SchemaColor(FColorSchema, index);
}

void TIntSpark::FitToWidth()
{
    if (FColumnAutoWidth && !FReading)
        FitColumns(true);
    else if (FGrid)
        FGrid->ColumnsChanged();
}

void TIntSpark::Repaint()
{
    if (FGrid)
        FGrid->update();
}

// ---------------------------------------------------------------------------------------------
// Columns

QList<TIntSparkColumn *> TIntSpark::Columns() const
{
    return FColumns.All();
}

TIntSparkColumn *TIntSpark::Column(int index) const
{
    return FColumns.At(index);
}

int TIntSpark::ColumnIndex(const TIntSparkColumn *column) const
{
    return FColumns.IndexOf(column);
}

void TIntSpark::SetColumnIndex(TIntSparkColumn *column, int index)
{
    FColumns.Move(column, index);
}

void TIntSpark::SetGridColumnResize(bool resize)
{
    // Goes through SetOptions so that the stored options and the shown grid stay in step.
    TGridOptions options = FOptions;
    options.setFlag(TIntTable::ColumnResize, resize);
    SetOptions(options);
}

void TIntSpark::SourceResizeColumn(int column, double width)
{
    if (TIntSparkColumn *each = Column(column)) {
        each->SetWidth(width);
        each->Resized(width);
    }
}

// ---------------------------------------------------------------------------------------------
// Rows

int TIntSpark::SourceRowCount() const
{
    // The destruction test comes first, so a grid that still asks while it is torn down gets 0 and
    // FData is not touched.
    return FDestroying ? 0 : FData->RowCount();
}

QString TIntSpark::CellValue(int column, int row) const
{
    const TIntSparkColumn *shown = Column(column);
    // The chart column has no DataIndex to read with, so it has to be turned away before GetItem,
    // as do rows outside the matrix.
    if (FDestroying || !shown || shown->Chart() || row < 0 || row >= FData->RowCount())
        return QString();
    return FData->GetItem(row, shown->DataIndex);
}

QString TIntSpark::CellText(int column, int row) const
{
    return ValueOrText(CellValue(column, row));
}

TGridCell TIntSpark::SourceCell(int column, int row) const
{
    TGridCell cell;
    cell.Text = CellValue(column, row);
    return cell;
}

// ---------------------------------------------------------------------------------------------
// Query

void TIntSpark::ClearAll()
{
    // The selection goes first, while the command and matrix behind the selected row are still
    // filled.
    if (Selected() >= 0)
        SelectRow(-1);
    FCommand.Clear();
    FData->Clear();
    FGrid->ResetRows();
}

// The order of the lines fixes the order of the result fields, so counter advances only for lines
// that yield a field; sort lines do not count. With two columns and three series of which the
// second has an empty request line, the columns get 0 and 1 and the series 2, -1 and 3.
void TIntSpark::BuildRequest(QStringList &lines)
{
    AddConsolidateHeader({FTable, FSubtable, FTablecalculation, FMaxRecords, FNullFactor, FNulls,
                          FGroupsToFilters, FParallel},
                         lines);
    int counter = 0;
    for (TIntSparkColumn *column : Columns()) {
        lines.append(column->RequestLine());
        if (const QString sort = column->SortLine(); !sort.isEmpty())
            lines.append(sort);
        column->FieldIndex = counter++;
        column->DataIndex = -1;
        if (column->Chart())
            FData->SetChartColumn(column);
        else
            FData->AddColumn(column);
    }
    for (int i = 0; i < FValues->Count(); ++i) {
        TIntSparkItem *series = FValues->Items(i);
        series->FieldIndex = -1;
        const QString line = series->RequestLine();
        if (line.isEmpty())
            continue;
        lines.append(line);
        series->FieldIndex = counter++;
        // A hidden series is still requested and keeps its number, so the later ones stay aligned;
        // it is only left out of the matrix.
        if (series->Visible())
            FData->AddValue(series);
    }
    AddVisualParameters(this, FVisualScript, lines);
}

// Top row and selection are read before ClearAll, which deselects. FDrilldown stays off while
// ClearAll and RestorePosition move the selection and is switched on again last. A blank table
// name gives an error, and a grid without columns ends up empty without one; both leave it
// inactive.
void TIntSpark::Connect()
{
    FDrilldown = false;
    ShowWait();
    BeginUpdate();
    FActive = false;
    const int topRow = TopRow();
    const int selected = Selected();
    ClearAll();
    SyncColumns();
    if (FTable.trimmed().isEmpty()) {
        ShowError(Ln(QStringLiteral("No table.")));
    } else if (!Columns().isEmpty()) {
        QStringList &input = FCommand.Input();
        BuildRequest(input);
        // The filter lines join the same input list, and if they cannot be added the request is
        // not sent.
        const bool success =
            AddFilterLines(WorksheetOf(this), *FFilters, input) && RunDataRequest(this, FCommand);
        if (success) {
            Bind();
            FActive = true;
        } else {
            FCommand.Clear(); // an inactive grid holds no request
        }
        // Runs after a failure too: the command was cleared by then, so the rows and matrix are
        // rebuilt from its cleared table.
        FData->Load(FCommand.Table());
        FGrid->ResetRows();
        RestorePosition(topRow, selected);
        UpdateColumnAutoWidth();
    }
    EndUpdate();
    HideWait();
    FDrilldown = true;
}

void TIntSpark::Disconnect()
{
    if (!FActive)
        return;
    FActive = false;
    BeginUpdate();
    ClearAll();
    EndUpdate();
}

// BuildRequest numbers the columns first and from 0, so the field at position i belongs to the
// column at grid position i. The second bound covers a reply with fewer fields than columns.
void TIntSpark::Bind()
{
    TCommandTable &table = FCommand.Table();
    const QList<TIntSparkColumn *> columns = Columns();
    for (int i = 0; i < columns.size() && i < table.FieldCount(); ++i)
        table.SetFieldLink(i, columns.at(i));
}

// Positions are restored only if the new rows still reach them: with 30 rows the last index is 29,
// so an old top row of 40 is dropped while 12 is set again.
void TIntSpark::RestorePosition(int topRow, int givenSelected)
{
    const int rows = RowCount();
    if (rows == 0) {
        if (Selected() >= 0)
            SelectRow(-1);
        return;
    }
    if (topRow > 0 && topRow <= rows - 1)
        FGrid->SetTopRow(topRow);
    if (givenSelected > 0 && givenSelected <= rows - 1 && givenSelected != Selected())
        SelectRow(givenSelected);
}

TVariant TIntSpark::DirectValue(TDirectKind, const QString &, const QStringList &, bool) const
{
    return TVariant(); // the grid offers no direct values
}

// ---------------------------------------------------------------------------------------------
// Messages and reading

bool TIntSpark::SameWorksheet(QObject *sender)
{
    if (!sender)
        return false;
    QObject *worksheet = WorksheetOf(this);
    // The worksheet must not be null, or two objects outside any worksheet would count as sharing
    // one.
    return worksheet && WorksheetOf(sender) == worksheet;
}

// A filter can matter in three places: the grid's own filters, the group filters of a series, and
// the text of the visual script.
bool TIntSpark::NamesFilter(const QString &name) const
{
    if (FFilters->FindName(name) != -1)
        return true;
    for (int i = 0; i < FValues->Count(); ++i) {
        if (FValues->Items(i)->Groups()->FindFilter(name))
            return true;
    }
    return ContainsAnyText(name, FVisualScript);
}

void TIntSpark::SetMessenger(const TMessenger &messenger)
{
    if (FDestroying)
        return;
    QObject *sender = messenger.Sender();
    switch (messenger.Kind()) {
    case mkFilterChange: {
        if (!SameWorksheet(sender))
            return;
        const QString name = sender->objectName();
        bool removed = FFilters->DeleteName(name);
        // DeleteFilter stands left of the or, so it runs for each series even when an earlier one
        // already removed the name.
        for (int i = 0; i < FValues->Count(); ++i)
            removed = FValues->Items(i)->Groups()->DeleteFilter(name) || removed;
        if (removed)
            CheckConnect();
        return;
    }
    case mkFilterEdit:
        // An edited filter matters only to an active grid that names it; others are spared the
        // query. An unnamed sender is turned away before the search.
        if (FActive && SameWorksheet(sender) && !sender->objectName().isEmpty() &&
            NamesFilter(sender->objectName()))
            CheckConnect();
        return;
    case mkFrameLoaded:
        SetActive(true);
        return;
    case mkFrameRefresh:
        Connect();
        return;
    case mkTemplate:
        LoadTemplate();
        return;
    default:
        return;
    }
}

void TIntSpark::NormaliseLoaded()
{
    // The columns receive their missing widths before the fit at the end works on them.
    for (TIntSparkColumn *column : Columns())
        column->NormaliseLoaded();
    for (int i = 0; i < FValues->Count(); ++i) {
        if (TIntSparkItem *series = FValues->Items(i); series->Uid().isEmpty())
            series->SetUid(NewGuidString());
    }
    UpdateColumnAutoWidth();
}
