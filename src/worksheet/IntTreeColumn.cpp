#include "IntTreeColumn.h"

#include "UtilDataObject.h"
#include "UtilGlobals.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

namespace {

constexpr float MinimumColumnWidth = 10;

bool IsDoubleKind(TFieldKind kind)
{
    return kind == fkDouble || kind == fkCalcDouble;
}

} // namespace

TIntTreeColumn::TIntTreeColumn(QObject *owner)
    : TGridColumn(owner)
    , FGroups(new TIntGroupCollection(this))
{
    if (owner && owner->inherits("TIntTree"))
        FTree = owner;
}

void TIntTreeColumn::SetTree(QObject *tree)
{
    FTree = tree;
}

IIntTableColumnHost *TIntTreeColumn::Host() const
{
    return qobject_cast<IIntTableColumnHost *>(FTree.data());
}

bool TIntTreeColumn::Reading() const
{
    const IIntTableColumnHost *host = Host();
    return FReading || (host && host->ColumnsLoading());
}

void TIntTreeColumn::Init(TFieldKind kind, TFieldCalc calc, const QString &field,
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
    if (IsDoubleKind(kind))
        FFormat = QStringLiteral("#,##0");
}

void TIntTreeColumn::Assign(const QObject *givenSource)
{
    const auto *source = qobject_cast<const TIntTreeColumn *>(givenSource);
    if (!source || source == this)
        return;
    SetEnabled(source->Enabled());
    SetVisible(source->Visible());
    SetWidth(source->Width());
    FColumnWidth = source->FColumnWidth;
    FFixed = source->FFixed;
    FKind = source->FKind;
    FField = source->FField;
    FFieldCalc = source->FFieldCalc;
    FFormat = source->FFormat;
    FDateCalc = source->FDateCalc;
    FDateOffset = source->FDateOffset;
    FGroups->Assign(source->FGroups);
    FGroupCaption = source->FGroupCaption;
    FDivision = source->FDivision;
    FDivisionFixed = source->FDivisionFixed;
    FLayout = source->FLayout;
    FTextColor = source->FTextColor;
    FGreaterArrow = source->FGreaterArrow;
    FGreaterColor = source->FGreaterColor;
    FGreaterValue = source->FGreaterValue;
    FLessArrow = source->FLessArrow;
    FLessColor = source->FLessColor;
    FLessValue = source->FLessValue;
    FSparkFields = source->FSparkFields;
}

void TIntTreeColumn::CheckConnect()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->CheckConnect();
}

void TIntTreeColumn::CheckFormat()
{
    Repaint();
}

void TIntTreeColumn::Repaint()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->RepaintColumns();
}

void TIntTreeColumn::CheckHeader()
{
    if (FGroups->Count() == 0) {
        SetHeader(FFieldCaption);
        return;
    }
    SetHeader(GroupCaptionText(PlacedOnWorksheet(this), FFieldCaption, FGroupCaption, FGroups));
}

void TIntTreeColumn::UserResize(double width)
{
    SetWidth(width);
    IIntTableColumnHost *host = Host();
    if (host && host->ColumnAutoWidth())
        return;
    FColumnWidth = static_cast<float>(std::max<double>(width, MinimumColumnWidth));
    if (host && DesktopMode && !Update)
        host->ColumnResized(nullptr);
}

void TIntTreeColumn::NormaliseLoaded()
{
    if (FColumnWidth == -1)
        FColumnWidth = static_cast<float>(Width());
    if (FFieldCaption.isEmpty())
        FFieldCaption = Header();
    if (FUid.isEmpty())
        FUid = NewGuidName();
}

bool TIntTreeColumn::HasGroups() const
{
    return FGroups->Count() > 0 || FDateCalc != dcNone || FDateOffset != 0;
}

QString TIntTreeColumn::RequestLine(const QObject *sender) const
{
    if (FFixed)
        return QString();
    return ValueFieldLine({FKind, FFieldCalc, FField, FFieldCaption, FDivision, HasGroups(),
                           FDateOffset, FDateCalc, FGroups},
                          sender);
}

void TIntTreeColumn::SetColumnVisible(bool value)
{
    if (value == Visible())
        return;
    SetVisible(value);
    if (IIntTableColumnHost *host = Host())
        host->UpdateColumnAutoWidth();
}

void TIntTreeColumn::SetColumnWidth(float value)
{
    // A stored 0 is not written and reads back as "not designed yet" (-1); the shown width
    // takes its place after reading.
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

void TIntTreeColumn::SetKind(TFieldKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    CheckConnect();
}

void TIntTreeColumn::SetField(const QString &value)
{
    if (value == FField)
        return;
    FField = value;
    CheckConnect();
}

void TIntTreeColumn::SetFieldCaption(const QString &value)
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

void TIntTreeColumn::SetFieldCalc(TFieldCalc value)
{
    if (value == FFieldCalc || (FKind != fkDouble && FKind != fkString))
        return;
    FFieldCalc = value;
    CheckConnect();
}

void TIntTreeColumn::SetDateCalc(TDateCalc value)
{
    if (value == FDateCalc || (FKind != fkDouble && FKind != fkString))
        return;
    FDateCalc = value;
    CheckConnect();
}

void TIntTreeColumn::SetDateOffset(int value)
{
    if (value == FDateOffset || (FKind != fkDouble && FKind != fkString))
        return;
    FDateOffset = value;
    CheckConnect();
}

void TIntTreeColumn::SetGroupCaption(TGroupCaption value)
{
    if (value == FGroupCaption)
        return;
    FGroupCaption = value;
    CheckConnect();
}

void TIntTreeColumn::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    // The fixed column's format is part of the request.
    if (FFixed)
        CheckConnect();
    else
        CheckFormat();
}

void TIntTreeColumn::SetDivision(TDivision value)
{
    if (value == FDivision || !IsDouble())
        return;
    FDivision = value;
    if (!Update)
        CheckConnect();
}

void TIntTreeColumn::SetDivisionFixed(bool value)
{
    if (value == FDivisionFixed || !IsDouble())
        return;
    FDivisionFixed = value;
}

void TIntTreeColumn::SetHeaderHorzAlign(TTextAlign value)
{
    if (value == FHeaderHorzAlign)
        return;
    FHeaderHorzAlign = value;
    if (!Update)
        CheckConnect();
}

void TIntTreeColumn::SetLayout(TColumnLayout value)
{
    if (value == FLayout || !IsDouble())
        return;
    FLayout = value;
    Repaint();
}

void TIntTreeColumn::SetTextColor(TAlphaColor value)
{
    if (value == FTextColor)
        return;
    FTextColor = value;
    Repaint();
}

void TIntTreeColumn::SetGreaterArrow(TArrow value)
{
    if (value == FGreaterArrow)
        return;
    FGreaterArrow = value;
    Repaint();
}

void TIntTreeColumn::SetGreaterColor(TAlphaColor value)
{
    if (value == FGreaterColor)
        return;
    FGreaterColor = value;
    Repaint();
}

void TIntTreeColumn::SetGreaterValue(double value)
{
    if (value == FGreaterValue)
        return;
    FGreaterValue = value;
    Repaint();
}

void TIntTreeColumn::SetLessArrow(TArrow value)
{
    if (value == FLessArrow)
        return;
    FLessArrow = value;
    Repaint();
}

void TIntTreeColumn::SetLessColor(TAlphaColor value)
{
    if (value == FLessColor)
        return;
    FLessColor = value;
    Repaint();
}

void TIntTreeColumn::SetLessValue(double value)
{
    if (value == FLessValue)
        return;
    FLessValue = value;
    Repaint();
}

void TIntTreeColumn::SetSparkFields(const QStringList &value)
{
    if (value.join(u'\n') == FSparkFields.join(u'\n'))
        return;
    FSparkFields = value;
    CheckConnect();
}

QStringList TIntTreeColumn::VisualScript() const
{
    IIntTableColumnHost *host = Host();
    return host ? host->ColumnsVisualScript() : QStringList();
}

void TIntTreeColumn::SetVisualScript(const QStringList &value)
{
    if (IIntTableColumnHost *host = Host())
        host->ColumnsVisualScript() = value;
}
