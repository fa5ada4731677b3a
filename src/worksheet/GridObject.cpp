/*
 * Runs the grid widget inside a worksheet object: it makes and removes the grid, passes the column
 * children on to it, fits their widths and takes drops in the designer. Child events and column
 * signals lead to one queued SyncColumns. Changed texts lead to NumbersChanged, which drops the
 * measured number widths and fits the columns at once or at the outermost EndUpdate. The flags
 * FReading, FDestroying, FFitting and FReordering hold parts of these paths back while the object
 * is in a passing state.
 */
#include "GridObject.h"

#include "IntFilter.h"
#include "IntTableColumn.h"
#include "Messenger.h"
#include "UtilDataObject.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

TGridObject::TGridObject(QWidget *parent)
    : TControl(parent)
{
}

// Has to run from the derived constructor: the new children raise child events, and childEvent
// calls InvalidateColumns, which is pure virtual while this class is still being constructed.
void TGridObject::MakeGrid()
{
    // Made here, not in the initialiser list: adding a child already asks the members.
    FFilters = new TIntFilterCollection(this);
    FTextSettings = new TTextSettings(this);
    // A new font changes the number widths, while a new colour only needs the repaint. FGrid is
    // tested because this connection exists before the grid does and outlives it after
    // DestroyGrid.
    connect(FTextSettings, &TTextSettings::Changed, this, [this] {
        NumbersChanged();
        if (FGrid)
            FGrid->update();
    });
    FGrid = new TTableGrid(this, this);
    connect(FGrid, &TTableGrid::RowsReset, this, &TGridObject::NumbersChanged);
    // The grid gets whole pixels while FRowHeight keeps the fraction: 24.5 is passed on as 24.
    FGrid->SetRowHeight(static_cast<int>(FRowHeight));
    FGrid->setGeometry(rect());
    AttachDesignerPopup(this);
    setAcceptDrops(true);
    connect(FGrid, &TTableGrid::DoubleClicked, this, &TGridObject::DoubleClicked);
}

void TGridObject::DestroyGrid()
{
    // Set before anything is taken down, because deleting columns raises child events; with the
    // flag set they queue no sync, and NumbersChanged starts no fit.
    FDestroying = true;
    FGrid->ResetRows();
    // Gathered before the first delete, since each delete shifts the positions of the columns
    // behind it and a loop deleting by index would skip some.
    QList<TGridColumn *> columns;
    for (int index = 0; index < GridColumnCount(); ++index)
        columns.append(GridColumnAt(index));
    for (TGridColumn *column : std::as_const(columns))
        delete column;
    // The member is cleared before the delete, so that RowCount and the other tests of FGrid find
    // null instead of a grid half destroyed.
    TTableGrid *grid = FGrid;
    FGrid = nullptr;
    delete grid;
}

// ---------------------------------------------------------------------------------------------
// Properties

bool TGridObject::Margin() const
{
    return ControlMargin(this);
}

void TGridObject::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

Qt::Alignment TGridObject::TextVertAlign() const
{
    return FTextSettings->Alignment() & Qt::AlignVertical_Mask;
}

void TGridObject::SetReadOnly(bool value)
{
    FReadOnly = value;
}

TGridTextLook TGridObject::SourceTextLook(const QFont &font, const QColor &text) const
{
    Q_UNUSED(text)
    return {FTextSettings->Font()->QtFont(font), QColor::fromRgba(FTextSettings->FontColor())};
}

void TGridObject::SetRowHeight(double value)
{
    // Written as a negated comparison so that NaN is refused too; value < 1 would let it through.
    if (!(value >= 1) || value > 1000 || value == FRowHeight)
        return;
    FRowHeight = value;
    FGrid->SetRowHeight(static_cast<int>(value));
}

void TGridObject::SetActive(bool value)
{
    if (FReading || value == FActive)
        return;
    if (value)
        Connect();
    else
        Disconnect();
}

void TGridObject::SetVisualScript(const QStringList &value)
{
    // Compares the joined text, so the same lines split differently count as equal: one entry
    // holding two lines matches two entries of one line, and no query runs.
    if (value.join(u'\n') == FVisualScript.join(u'\n'))
        return;
    FVisualScript = value;
    CheckConnect();
}

void TGridObject::SetColumnAutoWidth(bool value)
{
    if (value == FColumnAutoWidth)
        return;
    FColumnAutoWidth = value;
    FitColumns(value);
}

// ---------------------------------------------------------------------------------------------
// Columns

void TGridObject::FitColumns(bool fix)
{
    // Any fit settles a pending one, so EndUpdate does not repeat it.
    FFitPending = false;
    // While this is set, SetGridColumnWidth does not tell the grid about each column, and
    // NumbersChanged starts no second fit inside this one.
    FFitting = true;
    if (fix)
        FixGridColumns(*this);
    else
        FreeGridColumns(*this);
    FFitting = false;
    if (FGrid)
        FGrid->ColumnsChanged();
}

void TGridObject::UpdateColumnAutoWidth()
{
    ForgetNumbers();
    FitToWidth();
}

void TGridObject::FitToWidth()
{
    if (FColumnAutoWidth)
        FitColumns(true);
}

void TGridObject::NumbersChanged()
{
    // A sort keeps the same texts, so the widest number of each column is still the widest.
    if (FReordering)
        return;
    // Comes before the checks below: even when no fit may run now, the next one must not find
    // widths of old texts.
    ForgetNumbers();
    if (!FColumnAutoWidth || FFitting || FDestroying || FReading)
        return;
    // Several changes inside one BeginUpdate and EndUpdate pair cost a single fit.
    if (FUpdateCount > 0)
        FFitPending = true;
    else
        FitToWidth();
}

void TGridObject::ForgetNumbers()
{
    FNumberWidths.clear();
    // The count is saved before the measure goes, so MeasuredCells keeps a running total: 500
    // cells forgotten and 200 counted since give 700.
    if (FMeasure) {
        FMeasuredCells += FMeasure->Count();
        FMeasure.reset();
    }
}

qint64 TGridObject::MeasuredCells() const
{
    return FMeasuredCells + (FMeasure ? FMeasure->Count() : 0);
}

QFont TGridObject::GroupRowFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

QFont TGridObject::ScreenRowFont(const QFont &font, int row) const
{
    return SourceGroupRow(row) ? GroupRowFont(font) : font;
}

double TGridObject::GridColumnMinimumWidth(int givenColumn) const
{
    const TGridColumn *column = GridColumnAt(givenColumn);
    if (!column || !column->Visible() || !FGrid || FDestroying)
        return 0;
    if (const std::optional<double> width = KnownNumberWidth(column))
        return *width;
    // A miss measures every visible column without an entry, not just this one. When a fit then
    // asks for the others, it finds them in the cache and the rows are not read again.
    MeasureVisibleColumns();
    return KnownNumberWidth(column).value_or(0);
}

std::optional<double> TGridObject::KnownNumberWidth(const TGridColumn *column) const
{
    const auto found = FNumberWidths.constFind(column);
    // The QPointer turns null when its column is deleted, so an old entry does not answer for a
    // new column at the same address.
    if (found != FNumberWidths.cend() && found->first == column)
        return found->second;
    return std::nullopt;
}

void TGridObject::MeasureVisibleColumns() const
{
    // Every row counts, not the rows in sight: the widths must not change while scrolling. The
    // columns not measured yet are measured together, so that the rows are read once.
    QList<int> columns;
    for (int index = 0; index < GridColumnCount(); ++index) {
        const TGridColumn *each = GridColumnAt(index);
        if (each && each->Visible() && !KnownNumberWidth(each))
            columns.append(index);
    }
    if (!FMeasure)
        FMeasure = std::make_unique<TNumberWidths>(FGrid);
    FMeasure->Restart(static_cast<int>(columns.size()));
    MeasureNumbers(columns, SourceTextLook(FGrid->font(), QColor()).Font, *FMeasure);
    for (qsizetype index = 0; index < columns.size(); ++index) {
        const TGridColumn *each = GridColumnAt(columns.at(index));
        // The measure numbers its columns by their place in the list, not in the grid: with
        // columns 0, 2 and 5 to measure, index 1 is grid column 2.
        FNumberWidths.insert(each, {each, FMeasure->ColumnWidth(static_cast<int>(index))});
    }
}

void TGridObject::MeasureNumbers(const QList<int> &columns, const QFont &font,
                                 TNumberWidths &widths) const
{
    const int rows = FGrid->RowCount();
    for (int row = 0; row < rows; ++row) {
        // The font depends on the row alone, so it is looked up once per row and not for each
        // cell.
        const int rowFont = widths.FontIndex(ScreenRowFont(font, row));
        for (qsizetype index = 0; index < columns.size(); ++index)
            widths.Add(static_cast<int>(index), ScreenCellText(columns.at(index), row), rowFont);
    }
}

void TGridObject::childEvent(QChildEvent *event)
{
    TControl::childEvent(event);
    if (!event->added() && !event->removed())
        return;
    // Done for a child of any kind, because one just being added cannot yet be told to be a
    // column.
    InvalidateColumns();
    // A column moved in from elsewhere asks this object from now on.
    if (event->added())
        AdoptColumn(event->child());
    // Queued, not called directly: by the time it runs, a column added in its constructor is
    // complete and can be found by its type.
    ScheduleSyncColumns();
}

void TGridObject::SyncColumns()
{
    FColumnsPending = false;
    if (FDestroying || !FGrid)
        return;
    // Adopts the columns again, since childEvent may have seen them before they were complete. The
    // unique connection keeps repeated syncs from stacking up signals, which would call the slot
    // several times for one change.
    for (int index = 0; index < GridColumnCount(); ++index) {
        TGridColumn *column = GridColumnAt(index);
        AdoptColumn(column);
        connect(column, &TGridColumn::GridColumnChanged, this, &TGridObject::ScheduleSyncColumns,
                Qt::UniqueConnection);
    }
    FGrid->ColumnsChanged();
}

void TGridObject::ScheduleSyncColumns()
{
    if (FColumnsPending || FDestroying)
        return;
    // Further changes before the posted call runs are covered by it. Passing this as the context
    // drops the call if the object is deleted first.
    FColumnsPending = true;
    // A sync that ran meanwhile (the query does one) leaves nothing for the posted call to do.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FColumnsPending)
                SyncColumns();
        },
        Qt::QueuedConnection);
}

bool TGridObject::GridColumnVisible(int givenColumn) const
{
    const TGridColumn *column = GridColumnAt(givenColumn);
    return column && column->Visible();
}

double TGridObject::GridColumnWidth(int givenColumn) const
{
    const TGridColumn *column = GridColumnAt(givenColumn);
    return column ? column->Width() : 0;
}

std::optional<double> TGridObject::GridColumnDesignedWidth(int givenColumn) const
{
    const TGridColumn *column = GridColumnAt(givenColumn);
    if (!column)
        return std::nullopt;
    return column->ColumnWidth();
}

void TGridObject::SetGridColumnWidth(int givenColumn, double width, bool updating)
{
    TGridColumn *column = GridColumnAt(givenColumn);
    if (!column)
        return;
    // Update is raised only around the two calls and then put back, so a column that was already
    // updating stays so.
    const bool update = column->Update;
    column->Update = update || updating;
    column->SetWidth(width);
    column->Resized(width);
    column->Update = update;
    if (!FFitting)
        FGrid->ColumnsChanged();
}

QString TGridObject::SourceColumnHeader(int column) const
{
    const TGridColumn *shown = GridColumnAt(column);
    return shown ? shown->Header() : QString();
}

void TGridObject::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    // A resize can arrive while there is no grid, before MakeGrid or after DestroyGrid.
    if (FGrid)
        FGrid->setGeometry(rect());
    FitToWidth();
    DesignControlResize(this);
}

// ---------------------------------------------------------------------------------------------
// Rows

void TGridObject::ScrollContentBy(int dx, int dy)
{
    if (FGrid)
        FGrid->ScrollContentBy(dx, dy);
}

int TGridObject::TopRow() const
{
    return FGrid->TopRow();
}

void TGridObject::SetTopRow(int row)
{
    if (row >= 0 && row < RowCount())
        FGrid->SetTopRow(row);
}

int TGridObject::Selected() const
{
    return FGrid->Selected();
}

void TGridObject::SelectRow(int row)
{
    FGrid->SelectRow(row);
}

void TGridObject::BeginUpdate()
{
    // Only the step from 0 to 1 freezes the grid; a nested call just raises the count.
    if (FUpdateCount++ == 0 && FGrid) {
        FGrid->setUpdatesEnabled(false);
        FGrid->HoldScrollBars();
    }
}

void TGridObject::EndUpdate()
{
    // A surplus EndUpdate is ignored and does not take the count below 0. The waiting fit comes
    // first, so that the scroll bars are released with the final column widths.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FGrid) {
        if (FFitPending)
            FitToWidth();
        // The bars settle while the grid still paints nothing: it repaints whole after.
        FGrid->ReleaseScrollBars();
        FGrid->setUpdatesEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Query, messages and reading

void TGridObject::CheckConnect()
{
    if (FActive)
        Connect();
}

void TGridObject::SendDirectRefresh()
{
    ::SendDirectRefresh(this, objectName());
}

void TGridObject::NameChanged()
{
    if (!FReading && !FDestroying)
        SendDirectRefresh();
}

void TGridObject::Loading()
{
    FReading = true;
}

void TGridObject::Loaded()
{
    // Cleared before the sync, so that fits and SetActive work again from here on. The direct call
    // also clears FColumnsPending, which leaves a sync queued during reading with nothing to do.
    FReading = false;
    SyncColumns();
}

// ---------------------------------------------------------------------------------------------
// Designer

void TGridObject::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    DoubleClicked();
}

// Reached both from the object's own mouse event and from the grid's signal, because the grid
// fills the object and gets the clicks made on it.
void TGridObject::DoubleClicked()
{
    if (DesktopMode && DesignMode)
        OpenEditor();
}

bool TGridObject::AcceptsDrag(const TDragItem &item) const
{
    // A dragged worksheet control is judged by its filter interface alone, without the database
    // kinds; a null pointer fails the cast and is refused. Other sources go through AcceptsDrop.
    TDropRule rule;
    rule.Condition = DesktopMode && DesignMode;
    rule.DatabaseKinds = DropDatabaseKinds();
    // Of the worksheet's objects only its filters: the object then obeys them.
    if (item.Source == TDragItem::Control)
        return rule.Condition && qobject_cast<IIntFilter *>(item.Dragged.data());
    return AcceptsDrop(rule, item, this);
}

void TGridObject::dragEnterEvent(QDragEnterEvent *event)
{
    AnswerDrop(event, AcceptsDrag(ReadDragItem(event->mimeData())));
}

void TGridObject::dragMoveEvent(QDragMoveEvent *event)
{
    AnswerDrop(event, AcceptsDrag(ReadDragItem(event->mimeData())));
}

void TGridObject::dropEvent(QDropEvent *event)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    // The item is tested again at the drop itself, and DropItem runs only if it is accepted. The
    // inspector is updated afterwards so that it shows the object as the drop left it.
    if (!AnswerDrop(event, AcceptsDrag(item)))
        return;
    DropItem(item);
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}
