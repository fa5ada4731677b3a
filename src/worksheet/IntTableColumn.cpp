#include "IntTableColumn.h"

#include "UtilGlobals.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

namespace {

constexpr float MinimumColumnWidth = 10;

QString Bracket(const QString &iText)
{
    return u'[' + iText + u']';
}

} // namespace

TGridColumn::TGridColumn(QObject *iOwner)
    : QObject(iOwner)
{
}

void TGridColumn::SetHeader(const QString &iHeader)
{
    if (iHeader == FHeader)
        return;
    FHeader = iHeader;
    emit GridColumnChanged();
}

void TGridColumn::SetWidth(double iWidth)
{
    if (iWidth == FWidth)
        return;
    FWidth = iWidth;
    emit GridColumnChanged();
}

void TGridColumn::SetVisible(bool iVisible)
{
    if (iVisible == FVisible)
        return;
    FVisible = iVisible;
    emit GridColumnChanged();
}

void TGridColumn::SetEnabled(bool iEnabled)
{
    if (iEnabled == FEnabled)
        return;
    FEnabled = iEnabled;
    emit GridColumnChanged();
}

TIntTableColumn::TIntTableColumn(QObject *iOwner)
    : TGridColumn(iOwner)
    , FGroups(new TIntGroupCollection(this))
{
    // A column made inside a record table belongs to it at once.
    if (qobject_cast<IIntTableColumnHost *>(iOwner))
        FTable = iOwner;
}

void TIntTableColumn::SetTable(QObject *iTable)
{
    FTable = iTable;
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

void TIntTableColumn::Init(TFieldKind iKind, TFieldCalc iCalc, const QString &iField,
                           const QString &iCaption)
{
    FUid = NewGuidName();
    FKind = iKind;
    FFieldCalc = iCalc;
    FField = iField;
    SetEnabled(false);
    SetWidth(80);
    FColumnWidth = 80;
    FGreaterValue = 0;
    FLessValue = 0;
    SetFieldCaption(iCaption.isEmpty() ? iField : iCaption);
    if (iKind == fkDouble || iKind == fkCalcDouble)
        FFormat = QStringLiteral("#,##0");
}

void TIntTableColumn::Assign(const QObject *iSource)
{
    const TIntTableColumn *source = qobject_cast<const TIntTableColumn *>(iSource);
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

void TIntTableColumn::UserResize(double iWidth)
{
    SetWidth(iWidth);
    IIntTableColumnHost *host = Host();
    if (host && host->ColumnAutoWidth())
        return;
    SetColumnWidth(static_cast<float>(iWidth));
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

double TIntTableColumn::ViewCalculation(const QString &iKind, double iA, double iB) const
{
    return TableCalcValue(iKind, iA, iB);
}

QString TIntTableColumn::RequestLine(const QObject *iSender) const
{
    const QString division = DivisionText(FDivision);
    const QString value =
        Bracket(FField) + u'.' + Bracket(FFieldCaption) + u'.' + Bracket(division);
    switch (FKind) {
    case fkDimension:
        return u"DIMENSION=" + Bracket(FField) + u'.' + Bracket(FFieldCaption) + u'.' +
               Bracket(FFormat);
    case fkDouble:
    case fkString:
        if (!HasGroups())
            return FieldCalcKeyword(FFieldCalc) + u'=' + value;
        return FieldCalcGroupKeyword(FFieldCalc) + u'=' + value + u',' +
               Bracket(QString::number(FDateOffset)) + u'.' + Bracket(DateCalcToText(FDateCalc)) +
               FGroups->CommandText(iSender);
    case fkCalcDouble:
        return u"CALCDOUBLE=" + value;
    case fkCalcString:
        return u"CALCSTRING=" + value;
    default:
        return QString();
    }
}

QString TIntTableColumn::SortLine() const
{
    if (FFieldSort == soNone)
        return QString();
    const QString name = FFieldCaption.isEmpty() ? FField : FFieldCaption;
    return u"SORT=" + Bracket(name) + u'.' + Bracket(SortOrderText(FFieldSort));
}

void TIntTableColumn::SetColumnVisible(bool iValue)
{
    if (iValue == Visible())
        return;
    SetVisible(iValue);
    if (IIntTableColumnHost *host = Host())
        host->UpdateColumnAutoWidth();
}

void TIntTableColumn::SetColumnWidth(float iValue)
{
    // -1 is "not designed yet": a column written before it had a width reads back as such and
    // takes its shown width after reading, instead of shrinking to the minimum.
    if (iValue == -1 && Reading()) {
        FColumnWidth = -1;
        return;
    }
    const float width = iValue < MinimumColumnWidth ? MinimumColumnWidth : iValue;
    if (width == FColumnWidth)
        return;
    FColumnWidth = width;
    IIntTableColumnHost *host = Host();
    if (host && host->ColumnAutoWidth())
        host->UpdateColumnAutoWidth();
    else
        SetWidth(width);
}

void TIntTableColumn::SetKind(TFieldKind iValue)
{
    if (iValue == FKind)
        return;
    FKind = iValue;
    CheckConnect();
}

void TIntTableColumn::SetField(const QString &iValue)
{
    if (iValue == FField)
        return;
    FField = iValue;
    CheckConnect();
}

void TIntTableColumn::SetFieldCaption(const QString &iValue)
{
    if (iValue == FFieldCaption)
        return;
    IIntTableColumnHost *host = Host();
    const bool loading = Reading();
    if (host && !loading)
        ReplaceVisualGroup(host->ColumnsVisualScript(), FFieldCaption, iValue);
    FFieldCaption = iValue;
    if (!loading)
        SetHeader(iValue);
    CheckConnect();
}

void TIntTableColumn::SetFieldCalc(TFieldCalc iValue)
{
    if (iValue == FFieldCalc)
        return;
    if (FKind == fkDimension && iValue == fcCountItems) {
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
    FFieldCalc = iValue;
    CheckConnect();
}

void TIntTableColumn::SetFieldSort(TSortOrder iValue)
{
    if (iValue == FFieldSort)
        return;
    FFieldSort = iValue;
    CheckConnect();
}

void TIntTableColumn::SetDateCalc(TDateCalc iValue)
{
    if (iValue == FDateCalc || (FKind != fkDouble && FKind != fkString))
        return;
    FDateCalc = iValue;
    CheckConnect();
}

void TIntTableColumn::SetDateOffset(int iValue)
{
    if (iValue == FDateOffset || (FKind != fkDouble && FKind != fkString))
        return;
    FDateOffset = iValue;
    CheckConnect();
}

void TIntTableColumn::SetGroupCaption(TGroupCaption iValue)
{
    if (iValue == FGroupCaption)
        return;
    FGroupCaption = iValue;
    CheckConnect();
}

void TIntTableColumn::SetFormat(const QString &iValue)
{
    if (iValue == FFormat)
        return;
    FFormat = iValue;
    if (FKind == fkDimension)
        CheckConnect();
    else
        CheckFormat();
}

void TIntTableColumn::SetDivision(TDivision iValue)
{
    if (iValue == FDivision || !IsDouble())
        return;
    FDivision = iValue;
    if (!Update)
        CheckConnect();
}

void TIntTableColumn::SetDivisionFixed(bool iValue)
{
    if (iValue == FDivisionFixed || !IsDouble())
        return;
    FDivisionFixed = iValue;
}

void TIntTableColumn::SetHeaderHorzAlign(TTextAlign iValue)
{
    if (iValue == FHeaderHorzAlign)
        return;
    FHeaderHorzAlign = iValue;
    if (!Update)
        CheckConnect();
}

void TIntTableColumn::SetIsGroup(bool iValue)
{
    const bool value = iValue && !IsDouble();
    if (value == FIsGroup)
        return;
    FIsGroup = value;
    if (FIsGroup && FIsSum)
        FIsSum = false;
    UpdateView();
}

void TIntTableColumn::SetIsSum(bool iValue)
{
    const bool value = iValue && IsDouble() && !FIsGroup;
    if (value == FIsSum)
        return;
    FIsSum = value;
    UpdateView();
}

void TIntTableColumn::SetSortOrder(TSortOrder iValue)
{
    if (iValue == FSortOrder)
        return;
    FSortOrder = iValue;
    UpdateView();
}

void TIntTableColumn::SetLayout(TColumnLayout iValue)
{
    if (iValue == FLayout || !IsDouble())
        return;
    FLayout = iValue;
    Repaint();
}

void TIntTableColumn::SetTextColor(TAlphaColor iValue)
{
    if (iValue == FTextColor)
        return;
    FTextColor = iValue;
    Repaint();
}

void TIntTableColumn::SetGreaterArrow(TArrow iValue)
{
    if (iValue == FGreaterArrow)
        return;
    FGreaterArrow = iValue;
    Repaint();
}

void TIntTableColumn::SetGreaterColor(TAlphaColor iValue)
{
    if (iValue == FGreaterColor)
        return;
    FGreaterColor = iValue;
    Repaint();
}

void TIntTableColumn::SetGreaterValue(double iValue)
{
    if (iValue == FGreaterValue)
        return;
    FGreaterValue = iValue;
    Repaint();
}

void TIntTableColumn::SetLessArrow(TArrow iValue)
{
    if (iValue == FLessArrow)
        return;
    FLessArrow = iValue;
    Repaint();
}

void TIntTableColumn::SetLessColor(TAlphaColor iValue)
{
    if (iValue == FLessColor)
        return;
    FLessColor = iValue;
    Repaint();
}

void TIntTableColumn::SetLessValue(double iValue)
{
    if (iValue == FLessValue)
        return;
    FLessValue = iValue;
    Repaint();
}

void TIntTableColumn::SetSparkFields(const QStringList &iValue)
{
    if (iValue.join(u'\n') == FSparkFields.join(u'\n'))
        return;
    FSparkFields = iValue;
    CheckConnect();
}

void TIntTableColumn::SetSummaryCalc(const QStringList &iValue)
{
    if (iValue.join(u'\n') == FSummaryCalc.join(u'\n'))
        return;
    FSummaryCalc = iValue;
    CheckConnect();
}

void TIntTableColumn::SetDrilldownFilter(const QString &iValue)
{
    FDrilldownFilter = iValue.trimmed();
}

QStringList TIntTableColumn::VisualScript() const
{
    IIntTableColumnHost *host = Host();
    return host ? host->ColumnsVisualScript() : QStringList();
}

void TIntTableColumn::SetVisualScript(const QStringList &iValue)
{
    if (IIntTableColumnHost *host = Host())
        host->ColumnsVisualScript() = iValue;
}

void AddColumnLines(const QList<TIntTableColumn *> &iColumns, const QObject *iSender,
                    QStringList &iLines)
{
    int field = 0;
    for (TIntTableColumn *column : iColumns) {
        if (!column)
            continue;
        const QString line = column->RequestLine(iSender);
        if (!line.isEmpty())
            iLines.append(line);
        const QString sort = column->SortLine();
        if (!sort.isEmpty())
            iLines.append(sort);
        column->CheckHeader();
        column->FieldIndex = line.isEmpty() ? -1 : field++;
    }
}
