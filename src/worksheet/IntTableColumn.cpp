#include "IntTableColumn.h"

#include "UtilDataObject.h"
#include "UtilGlobals.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

namespace {

constexpr float MinimumColumnWidth = 10;

} // namespace

TGridColumn::TGridColumn(QObject *owner)
    : QObject(owner)
{
}

void TGridColumn::SetHeader(const QString &header)
{
    if (header == FHeader)
        return;
    FHeader = header;
    emit GridColumnChanged();
}

void TGridColumn::SetWidth(double width)
{
    if (width == FWidth)
        return;
    FWidth = width;
    emit GridColumnChanged();
}

void TGridColumn::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    emit GridColumnChanged();
}

void TGridColumn::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    emit GridColumnChanged();
}

TIntTableColumn::TIntTableColumn(QObject *owner)
    : TGridColumn(owner)
    , FGroups(new TIntGroupCollection(this))
{
    // A column made inside a record table belongs to it at once.
    if (qobject_cast<IIntTableColumnHost *>(owner))
        FTable = owner;
}

void TIntTableColumn::SetTable(QObject *table)
{
    FTable = table;
}

IIntTableColumnHost *TIntTableColumn::Host() const
{
    return qobject_cast<IIntTableColumnHost *>(FTable.data());
}

bool TIntTableColumn::Reading() const
{
    const IIntTableColumnHost *host = Host();
    return FReading || (host && host->ColumnsLoading());
}

void TIntTableColumn::Init(TFieldKind kind, TFieldCalc calc, const QString &field,
                           const QString &caption)
{
    FUid = NewGuidName();
    FKind = kind;
    FFieldCalc = calc;
    FField = field;
    SetEnabled(false);
    SetWidth(80);
    FColumnWidth = 80;
    FGreaterValue = 0;
    FLessValue = 0;
    SetFieldCaption(caption.isEmpty() ? field : caption);
    if (kind == fkDouble || kind == fkCalcDouble)
        FFormat = QStringLiteral("#,##0");
}

void TIntTableColumn::Assign(const QObject *givenSource)
{
    const TIntTableColumn *source = qobject_cast<const TIntTableColumn *>(givenSource);
    if (!source || source == this)
        return;
    SetEnabled(source->Enabled());
    SetVisible(source->Visible());
    SetWidth(source->Width());
    FColumnWidth = source->FColumnWidth;
    FKind = source->FKind;
    FField = source->FField;
    FFieldCalc = source->FFieldCalc;
    FFieldSort = source->FFieldSort;
    FFormat = source->FFormat;
    FDateCalc = source->FDateCalc;
    FDateOffset = source->FDateOffset;
    FGroups->Assign(source->FGroups);
    FGroupCaption = source->FGroupCaption;
    FDivision = source->FDivision;
    FDivisionFixed = source->FDivisionFixed;
    FIsGroup = source->FIsGroup;
    FIsSum = source->FIsSum;
    FSorting = source->FSorting;
    FSortOrder = source->FSortOrder;
    FLayout = source->FLayout;
    FTextColor = source->FTextColor;
    FGreaterArrow = source->FGreaterArrow;
    FGreaterColor = source->FGreaterColor;
    FGreaterValue = source->FGreaterValue;
    FLessArrow = source->FLessArrow;
    FLessColor = source->FLessColor;
    FLessValue = source->FLessValue;
    FSparkFields = source->FSparkFields;
    FSummaryCalc = source->FSummaryCalc;
}

void TIntTableColumn::CheckConnect()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->CheckConnect();
}

void TIntTableColumn::CheckFormat()
{
    Repaint();
}

void TIntTableColumn::Repaint()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->RepaintColumns();
}

void TIntTableColumn::UpdateView()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->UpdateView();
}

void TIntTableColumn::CheckHeader()
{
    if (FGroups->Count() == 0) {
        // Without item groups the header is the caption: no need to look for the worksheet.
        SetHeader(FFieldCaption);
        return;
    }
    SetHeader(GroupCaptionText(PlacedOnWorksheet(this), FFieldCaption, FGroupCaption, FGroups));
}

void TIntTableColumn::UserResize(double width)
{
    SetWidth(width);
    IIntTableColumnHost *host = Host();
    if (host && host->ColumnAutoWidth())
        return;
    SetColumnWidth(static_cast<float>(width));
    if (host && DesktopMode && !Update)
        host->ColumnResized(this);
}

void TIntTableColumn::NormaliseLoaded()
{
    // Set without the setters' effects: the worksheet is not live yet, and an empty caption
    // names no group in the visual script that could follow it.
    if (FColumnWidth == -1)
        FColumnWidth = static_cast<float>(Width());
    if (FFieldCaption.isEmpty())
        FFieldCaption = Header();
    if (FUid.isEmpty())
        FUid = NewGuidName();
}

bool TIntTableColumn::HasGroups() const
{
    return FGroups->Count() > 0 || FDateCalc != dcNone || FDateOffset != 0;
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
    return ValueFieldLine({FKind, FFieldCalc, FField, FFieldCaption, FDivision, HasGroups(),
                           FDateOffset, FDateCalc, FGroups},
                          sender);
}

QString TIntTableColumn::SortLine() const
{
    return SortRequestLine(FField, FFieldCaption, FFieldSort);
}

void TIntTableColumn::SetColumnVisible(bool value)
{
    if (value == Visible())
        return;
    SetVisible(value);
    if (IIntTableColumnHost *host = Host())
        host->UpdateColumnAutoWidth();
}

void TIntTableColumn::SetColumnWidth(float value)
{
    // -1 is "not designed yet": a column written before it had a width reads back as such and
    // takes its shown width after reading, instead of shrinking to the minimum.
    if (value == -1 && Reading()) {
        FColumnWidth = -1;
        return;
    }
    const float width = value < MinimumColumnWidth ? MinimumColumnWidth : value;
    if (width == FColumnWidth)
        return;
    FColumnWidth = width;
    IIntTableColumnHost *host = Host();
    if (host && host->ColumnAutoWidth())
        host->UpdateColumnAutoWidth();
    else
        SetWidth(width);
}

void TIntTableColumn::SetKind(TFieldKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    CheckConnect();
}

void TIntTableColumn::SetField(const QString &value)
{
    if (value == FField)
        return;
    FField = value;
    CheckConnect();
}

void TIntTableColumn::SetFieldCaption(const QString &value)
{
    if (value == FFieldCaption)
        return;
    IIntTableColumnHost *host = Host();
    const bool loading = Reading();
    if (host && !loading)
        ReplaceVisualGroup(host->ColumnsVisualScript(), FFieldCaption, value);
    FFieldCaption = value;
    if (!loading)
        SetHeader(value);
    CheckConnect();
}

void TIntTableColumn::SetFieldCalc(TFieldCalc value)
{
    if (value == FFieldCalc)
        return;
    if (FKind == fkDimension && value == fcCountItems) {
        // A dimension column that counts its items becomes a number column.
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
    if (FKind != fkDouble && FKind != fkString)
        return;
    FFieldCalc = value;
    CheckConnect();
}

void TIntTableColumn::SetFieldSort(TSortOrder value)
{
    if (value == FFieldSort)
        return;
    FFieldSort = value;
    CheckConnect();
}

void TIntTableColumn::SetDateCalc(TDateCalc value)
{
    if (value == FDateCalc || (FKind != fkDouble && FKind != fkString))
        return;
    FDateCalc = value;
    CheckConnect();
}

void TIntTableColumn::SetDateOffset(int value)
{
    if (value == FDateOffset || (FKind != fkDouble && FKind != fkString))
        return;
    FDateOffset = value;
    CheckConnect();
}

void TIntTableColumn::SetGroupCaption(TGroupCaption value)
{
    if (value == FGroupCaption)
        return;
    FGroupCaption = value;
    CheckConnect();
}

void TIntTableColumn::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    if (FKind == fkDimension)
        CheckConnect();
    else
        CheckFormat();
}

void TIntTableColumn::SetDivision(TDivision value)
{
    if (value == FDivision || !IsDouble())
        return;
    FDivision = value;
    if (!Update)
        CheckConnect();
}

void TIntTableColumn::SetDivisionFixed(bool value)
{
    if (value == FDivisionFixed || !IsDouble())
        return;
    FDivisionFixed = value;
}

void TIntTableColumn::SetHeaderHorzAlign(TTextAlign value)
{
    if (value == FHeaderHorzAlign)
        return;
    FHeaderHorzAlign = value;
    if (!Update)
        CheckConnect();
}

void TIntTableColumn::SetIsGroup(bool givenValue)
{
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
    FSortOrder = value;
    UpdateView();
}

void TIntTableColumn::SetLayout(TColumnLayout value)
{
    if (value == FLayout || !IsDouble())
        return;
    FLayout = value;
    Repaint();
}

void TIntTableColumn::SetTextColor(TAlphaColor value)
{
    if (value == FTextColor)
        return;
    FTextColor = value;
    Repaint();
}

void TIntTableColumn::SetGreaterArrow(TArrow value)
{
    if (value == FGreaterArrow)
        return;
    FGreaterArrow = value;
    Repaint();
}

void TIntTableColumn::SetGreaterColor(TAlphaColor value)
{
    if (value == FGreaterColor)
        return;
    FGreaterColor = value;
    Repaint();
}

void TIntTableColumn::SetGreaterValue(double value)
{
    if (value == FGreaterValue)
        return;
    FGreaterValue = value;
    Repaint();
}

void TIntTableColumn::SetLessArrow(TArrow value)
{
    if (value == FLessArrow)
        return;
    FLessArrow = value;
    Repaint();
}

void TIntTableColumn::SetLessColor(TAlphaColor value)
{
    if (value == FLessColor)
        return;
    FLessColor = value;
    Repaint();
}

void TIntTableColumn::SetLessValue(double value)
{
    if (value == FLessValue)
        return;
    FLessValue = value;
    Repaint();
}

void TIntTableColumn::SetSparkFields(const QStringList &value)
{
    if (value.join(u'\n') == FSparkFields.join(u'\n'))
        return;
    FSparkFields = value;
    CheckConnect();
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

QStringList TIntTableColumn::VisualScript() const
{
    IIntTableColumnHost *host = Host();
    return host ? host->ColumnsVisualScript() : QStringList();
}

void TIntTableColumn::SetVisualScript(const QStringList &value)
{
    if (IIntTableColumnHost *host = Host())
        host->ColumnsVisualScript() = value;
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
        column->FieldIndex = line.isEmpty() ? -1 : field++;
    }
}
