/*
 * Keeps the settings of one record table column and turns them into the lines of the server
 * request and into the grouping, sums and sorting of the client-side view. Setters of what goes
 * into the request end in CheckConnect, while those that only rearrange rows already held call the
 * host's UpdateView or SortView, and not during reading. AddColumnLines walks the columns in
 * order, collects their request lines and numbers the result fields, which ties each column to its
 * place in the reply.
 */
#include "IntTableColumn.h"

#include "UtilDataObject.h"
#include "UtilGlobals.h"

TIntTableColumn::TIntTableColumn(QObject *owner)
    : TFieldColumn(owner, fkDimension)
{
    // A column made inside a record table belongs to it at once.
    if (qobject_cast<IIntTableColumnHost *>(owner))
        SetHostObject(owner);
}

void TIntTableColumn::Assign(const QObject *givenSource)
{
    const TIntTableColumn *source = qobject_cast<const TIntTableColumn *>(givenSource);
    if (!source || source == this)
        return;
    // The fields below are written directly, so no setter adjusts them or refreshes the view
    // midway through the copy.
    AssignField(source);
    FFieldSort = source->FFieldSort;
    FIsGroup = source->FIsGroup;
    FIsSum = source->FIsSum;
    FSorting = source->FSorting;
    FSortOrder = source->FSortOrder;
    FSummaryCalc = source->FSummaryCalc;
}

void TIntTableColumn::UpdateView()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->UpdateView();
}

void TIntTableColumn::UserResize(double width)
{
    SetWidth(width);
    IIntTableColumnHost *host = Host();
    // With automatic widths the dragged width is not stored as the column's own ColumnWidth, and
    // the host is not told.
    if (host && host->ColumnAutoWidth())
        return;
    SetColumnWidth(static_cast<float>(width));
    if (host && DesktopMode && !Update)
        host->ColumnResized(this);
}

IViewColumn::TViewKind TIntTableColumn::ViewKind() const
{
    switch (FKind) {
    case fkDimension:
        return TViewKind::Dimension;
    case fkDouble:
    case fkCalcDouble:
        return TViewKind::Number;
    case fkString:
    case fkCalcString:
        return TViewKind::Text;
    default:
        return TViewKind::None;
    }
}

IViewColumn::TViewSort TIntTableColumn::ViewSortOrder() const
{
    switch (FSortOrder) {
    case soAsc:
        return TViewSort::Asc;
    case soDesc:
        return TViewSort::Desc;
    default:
        return TViewSort::None;
    }
}

double TIntTableColumn::ViewCalculation(const QString &kind, double a, double b) const
{
    return TableCalcValue(kind, a, b);
}

QString TIntTableColumn::RequestLine(const QObject *sender) const
{
    if (FKind == fkDimension)
        return DimensionRequestLine(FField, FFieldCaption, FFormat);
    return ValueRequestLine(sender);
}

QString TIntTableColumn::SortLine() const
{
    return SortRequestLine(FField, FFieldCaption, FFieldSort);
}

void TIntTableColumn::SetFieldCalc(TFieldCalc value)
{
    if (value == FFieldCalc)
        return;
    // Counting the items of a dimension yields a number, so the column changes its kind as well.
    // The host is inactive while kind, calculation and format change together, and becomes active
    // again only if it was before.
    if (FKind == fkDimension && value == fcCountItems) {
        IIntTableColumnHost *host = Host();
        const bool wasActive = host && host->ColumnsActive();
        if (host)
            host->SetColumnsActive(false);
        FKind = fkDouble;
        FFieldCalc = fcCountItems;
        FFormat = QStringLiteral("#,##0");
        if (host && wasActive)
            host->SetColumnsActive(true);
        return;
    }
    TFieldColumn::SetFieldCalc(value);
}

void TIntTableColumn::SetFieldSort(TSortOrder value)
{
    if (value == FFieldSort)
        return;
    FFieldSort = value;
    CheckConnect();
}

void TIntTableColumn::SetIsGroup(bool givenValue)
{
    // Grouping and summing exclude each other: grouping clears the sum here, whereas SetIsSum
    // turns down a sum on a grouped column. A request that cannot be met counts as false, so it
    // can also switch off a grouping that was set.
    const bool value = givenValue && !IsDouble();
    if (value == FIsGroup)
        return;
    FIsGroup = value;
    if (FIsGroup && FIsSum)
        FIsSum = false;
    UpdateView();
}

void TIntTableColumn::SetIsSum(bool givenValue)
{
    const bool value = givenValue && IsDouble() && !FIsGroup;
    if (value == FIsSum)
        return;
    FIsSum = value;
    UpdateView();
}

void TIntTableColumn::SetSortOrder(TSortOrder value)
{
    if (value == FSortOrder)
        return;
    // This order sorts the rows in the view; FFieldSort is the one that goes into the request
    // through SortLine.
    FSortOrder = value;
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->SortView();
}

void TIntTableColumn::SetSummaryCalc(const QStringList &value)
{
    if (value.join(u'\n') == FSummaryCalc.join(u'\n'))
        return;
    FSummaryCalc = value;
    CheckConnect();
}

void TIntTableColumn::SetDrilldownFilter(const QString &value)
{
    FDrilldownFilter = value.trimmed();
}

void AddColumnLines(const QList<TIntTableColumn *> &columns, const QObject *sender,
                    QStringList &lines)
{
    int field = 0;
    for (TIntTableColumn *column : columns) {
        if (!column)
            continue;
        const QString line = column->RequestLine(sender);
        if (!line.isEmpty())
            lines.append(line);
        const QString sort = column->SortLine();
        if (!sort.isEmpty())
            lines.append(sort);
        column->CheckHeader();
        // Only a column with a request line takes a field number; sort lines take none. If the
        // second of three columns gives an empty line, the indexes are 0, -1 and 1.
        column->FieldIndex = line.isEmpty() ? -1 : field++;
    }
}
