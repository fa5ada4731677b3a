/*
 * Keeps the settings of one grid column and passes each change on to the owning grid, which is
 * found through the Qt parent. Setters store the value first and then ask for a new query through
 * CheckConnect or a repaint through CheckFormat; both do nothing without a grid or while the
 * column or worksheet is read. The grid collects RequestLine and SortLine when it builds its
 * request, and DataIndex later leads from a row to the column's item.
 */
#include "IntSparkColumn.h"
#include "UtilDataObject.h"

#include "ComponentProperties.h"
#include "IntDrilldownFilter.h"
#include "IntSpark.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilValue.h"
#include "UtilWorksheet.h"

TIntSparkColumn::TIntSparkColumn(QObject *owner)
    : TGridColumn(owner)
{
}

TIntSpark *TIntSparkColumn::Grid() const
{
    return qobject_cast<TIntSpark *>(parent());
}

bool TIntSparkColumn::Reading() const
{
    const TIntSpark *grid = Grid();
    return FReading || (grid && grid->Reading());
}

// Field and width are stored directly, and the caption setter comes last, so the query it may
// start already sees the finished column.
void TIntSparkColumn::Init(const QString &field, const QString &caption)
{
    FUid = NewGuidName();
    FField = field;
    FColumnWidth = 80;
    SetWidth(80);
    SetFieldCaption(caption.isEmpty() ? field : caption);
}

void TIntSparkColumn::NormaliseLoaded()
{
    // Set without the setters' effects: the worksheet is not live yet.
    if (FColumnWidth == -1)
        FColumnWidth = static_cast<float>(Width());
    if (FFieldCaption.isEmpty())
        FFieldCaption = Header();
    if (FUid.isEmpty())
        FUid = NewGuidName();
}

void TIntSparkColumn::CheckConnect()
{
    if (TIntSpark *grid = Grid(); grid && !Reading())
        grid->CheckConnect();
}

void TIntSparkColumn::CheckFormat()
{
    if (TIntSpark *grid = Grid(); grid && !Reading())
        grid->Repaint();
}

std::optional<QString> TIntSparkColumn::DrilldownText(int row) const
{
    TIntSpark *grid = Grid();
    if (!grid || row < 0 || row >= grid->Data()->RowCount())
        return std::nullopt;
    return grid->Data()->GetItem(row, DataIndex);
}

void TIntSparkColumn::Drilldown(const std::optional<QString> &item)
{
    TIntSpark *grid = Grid();
    if (!grid || FDrilldownFilter.isEmpty() || FChart)
        return;
    // The filter is looked up by name at each call, so a name that fits no component, or one that
    // is no drill-down filter, simply has no effect.
    auto *target = qobject_cast<IIntDrilldownFilter *>(
        FindOwnedComponent(WorksheetOf(grid), FDrilldownFilter));
    if (target)
        target->DrilldownItem(FField, item);
}

void TIntSparkColumn::Resized(double width)
{
    TIntSpark *grid = Grid();
    if (grid && grid->ColumnAutoWidth())
        return;
    FColumnWidth = static_cast<float>(width);
    if (!Update && DesktopMode) {
        if (IWorksheetEditors *editors = WorksheetEditors())
            editors->UpdateInspector();
    }
}

// Field, caption and format all enter the request, so their setters need a new query and not just
// a repaint.
QString TIntSparkColumn::RequestLine() const
{
    return DimensionRequestLine(FField, FFieldCaption, FFormat);
}

QString TIntSparkColumn::SortLine() const
{
    return SortRequestLine(FField, FFieldCaption, FFieldSort);
}

void TIntSparkColumn::SetColumnVisible(bool value)
{
    if (value == Visible())
        return;
    SetVisible(value);
    if (TIntSpark *grid = Grid())
        grid->UpdateColumnAutoWidth();
}

void TIntSparkColumn::SetColumnWidth(float givenValue)
{
    // -1 is "not designed yet": a column stored before it had a width keeps its shown width.
    const float value = givenValue == -1 && Reading() ? givenValue : std::max(givenValue, 10.0f);
    if (value == FColumnWidth)
        return;
    FColumnWidth = value;
    // With shared widths the grid decides what is shown, so the value is only stored and the
    // columns are fitted again.
    TIntSpark *grid = Grid();
    if (grid && grid->ColumnAutoWidth()) {
        grid->UpdateColumnAutoWidth();
        return;
    }
    // Keeps the -1 marker away from the shown width. Outside reading the value is at least 10: 4
    // becomes 10, and so does -1.
    if (value > 0)
        SetWidth(value);
}

void TIntSparkColumn::SetField(const QString &value)
{
    if (value == FField)
        return;
    FField = value;
    CheckConnect();
}

void TIntSparkColumn::SetFieldCaption(const QString &value)
{
    if (value == FFieldCaption)
        return;
    FFieldCaption = value;
    // While reading, the header is left alone, since NormaliseLoaded may need its text to fill in
    // a missing caption.
    if (!Reading())
        SetHeader(value);
    CheckConnect();
}

void TIntSparkColumn::SetFieldSort(TSortOrder value)
{
    if (value == FFieldSort)
        return;
    FFieldSort = value;
    CheckConnect();
}

void TIntSparkColumn::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    CheckConnect();
}

void TIntSparkColumn::SetHeaderHorzAlign(TTextAlign value)
{
    if (value == FHeaderHorzAlign)
        return;
    FHeaderHorzAlign = value;
    CheckConnect();
}

void TIntSparkColumn::SetChart(bool value)
{
    if (value == FChart)
        return;
    FChart = value;
    if (Reading())
        return;
    // At most one chart column: the others give it up without further effect.
    if (TIntSpark *grid = Grid(); grid && value) {
        for (TIntSparkColumn *other : grid->Columns()) {
            if (other != this)
                other->FChart = false;
        }
    }
    // Comes after the other columns gave up the flag, so the request is built with a single chart
    // column and only one query is asked for.
    CheckConnect();
    if (DesktopMode) {
        if (IWorksheetEditors *editors = WorksheetEditors())
            editors->UpdateInspector();
    }
}

void TIntSparkColumn::SetSortOrder(TSortOrder value)
{
    if (value == FSortOrder)
        return;
    FSortOrder = value;
    CheckConnect();
}

// The colour is not part of the request lines, so a repaint is enough.
void TIntSparkColumn::SetTextColor(TAlphaColor value)
{
    if (value == FTextColor)
        return;
    FTextColor = value;
    CheckFormat();
}

// Neither query nor repaint follows, because the name is read only when Drilldown runs. Trimming
// lets a name of blanks count as none there.
void TIntSparkColumn::SetDrilldownFilter(const QString &givenValue)
{
    FDrilldownFilter = givenValue.trimmed();
}
