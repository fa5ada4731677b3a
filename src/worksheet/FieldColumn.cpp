/*
 * Keeps the stored state of grid columns and turns each change into its effect on the table or
 * tree that shows them. A typical setter drops an unchanged value, stores a new one and then
 * repaints or re-queries, depending on whether the value affects only drawing or also the data.
 * Both effects go through Repaint and CheckConnect, which do nothing without a host or during
 * reading, so stored properties can be read one by one without a request for each. NormaliseLoaded
 * then fills what the stored text left out.
 */
#include "FieldColumn.h"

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
    // Signalling only real changes also ends the loop when a listener writes the same text back.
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

TFieldColumn::TFieldColumn(QObject *owner, TFieldKind kind)
    : TGridColumn(owner)
    , FKind(kind)
    , FGroups(new TIntGroupCollection(this))
{
}

IIntTableColumnHost *TFieldColumn::Host() const
{
    // Null when no host was set, when the host has been destroyed (FHost is a QPointer) or when it
    // lacks the interface, so every caller tests the result.
    return qobject_cast<IIntTableColumnHost *>(FHost.data());
}

bool TFieldColumn::Reading() const
{
    const IIntTableColumnHost *host = Host();
    // The column's own flag covers a column that has no host yet; the host's covers the rest of
    // the worksheet's reading.
    return FReading || (host && host->ColumnsLoading());
}

void TFieldColumn::Init(TFieldKind kind, TFieldCalc calc, const QString &field,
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
    // The kind, calculation and field were written directly, without a request. This setter may
    // re-query, so it runs once they are all in place.
    SetFieldCaption(caption.isEmpty() ? field : caption);
    if (IsDouble())
        FFormat = QStringLiteral("#,##0");
}

void TFieldColumn::AssignField(const TFieldColumn *source)
{
    // The base class keeps these members private, so they go through its setters, which do no more
    // than emit GridColumnChanged.
    SetEnabled(source->Enabled());
    SetVisible(source->Visible());
    SetWidth(source->Width());
    FColumnWidth = source->FColumnWidth;
    FKind = source->FKind;
    FField = source->FField;
    FFieldCalc = source->FFieldCalc;
    FFormat = source->FFormat;
    FDateCalc = source->FDateCalc;
    FDateOffset = source->FDateOffset;
    // Copies into the column's own collection; the pointer is not shared, because each collection
    // is a child of its column.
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

void TFieldColumn::CheckConnect()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->CheckConnect();
}

void TFieldColumn::CheckFormat()
{
    Repaint();
}

void TFieldColumn::Repaint()
{
    IIntTableColumnHost *host = Host();
    if (host && !Reading())
        host->RepaintColumns();
}

void TFieldColumn::CheckHeader()
{
    if (FGroups->Count() == 0) {
        // Without item groups the header is the caption: no need to look for the worksheet.
        SetHeader(FFieldCaption);
        return;
    }
    // The combined text goes to the header alone. FFieldCaption keeps the plain caption, so the
    // next call does not combine twice.
    SetHeader(GroupCaptionText(PlacedOnWorksheet(this), FFieldCaption, FGroupCaption, FGroups));
}

void TFieldColumn::NormaliseLoaded()
{
    // Set without the setters' effects: the worksheet is not live yet, and an empty caption
    // names no group in the visual script that could follow it.
    if (FColumnWidth == -1)
        FColumnWidth = static_cast<float>(Width());
    // The header still has its stored text here, because SetFieldCaption leaves it alone during
    // reading.
    if (FFieldCaption.isEmpty())
        FFieldCaption = Header();
    if (FUid.isEmpty())
        FUid = NewGuidName();
}

bool TFieldColumn::HasGroups() const
{
    // Date settings count as well: a column without item groups but with a date offset of -1 gives
    // true.
    return FGroups->Count() > 0 || FDateCalc != dcNone || FDateOffset != 0;
}

QString TFieldColumn::ValueRequestLine(const QObject *sender) const
{
    return ValueFieldLine({FKind, FFieldCalc, FField, FFieldCaption, FDivision, HasGroups(),
                           FDateOffset, FDateCalc, FGroups},
                          sender);
}

void TFieldColumn::SetColumnVisible(bool value)
{
    if (value == Visible())
        return;
    SetVisible(value);
    // A column shown or hidden changes the room left for the others, so the host works out the
    // automatic widths again.
    if (IIntTableColumnHost *host = Host())
        host->UpdateColumnAutoWidth();
}

void TFieldColumn::SetColumnWidth(float value)
{
    // -1 is "not designed yet": a column written before it had a width (a stored 0 is not
    // written) reads back as such and takes its shown width after reading, instead of
    // shrinking to the minimum.
    if (value == -1 && Reading()) {
        FColumnWidth = -1;
        return;
    }
    // A width of 4 becomes 10, and so does a -1 that arrives outside reading.
    const float width = value < MinimumColumnWidth ? MinimumColumnWidth : value;
    if (width == FColumnWidth)
        return;
    FColumnWidth = width;
    IIntTableColumnHost *host = Host();
    // With automatic widths the host decides the shown width and FColumnWidth only records the
    // designed one; otherwise the shown width follows at once.
    if (host && host->ColumnAutoWidth())
        host->UpdateColumnAutoWidth();
    else
        SetWidth(width);
}

void TFieldColumn::SetKind(TFieldKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    CheckConnect();
}

void TFieldColumn::SetField(const QString &value)
{
    if (value == FField)
        return;
    FField = value;
    CheckConnect();
}

void TFieldColumn::SetFieldCaption(const QString &value)
{
    if (value == FFieldCaption)
        return;
    IIntTableColumnHost *host = Host();
    const bool loading = Reading();
    // The visual script refers to columns by caption, so the old name must be replaced there
    // before FFieldCaption is overwritten.
    if (host && !loading)
        ReplaceVisualGroup(host->ColumnsVisualScript(), FFieldCaption, value);
    FFieldCaption = value;
    // During reading the header is kept, as it may hold stored text that differs from the caption.
    if (!loading)
        SetHeader(value);
    CheckConnect();
}

void TFieldColumn::SetFieldCalc(TFieldCalc value)
{
    // For other kinds, fkCalcDouble included, the value is dropped silently, so the kind has to be
    // set before the calculation. The date setters follow the same rule.
    if (value == FFieldCalc || (FKind != fkDouble && FKind != fkString))
        return;
    FFieldCalc = value;
    CheckConnect();
}

void TFieldColumn::SetDateCalc(TDateCalc value)
{
    if (value == FDateCalc || (FKind != fkDouble && FKind != fkString))
        return;
    FDateCalc = value;
    CheckConnect();
}

void TFieldColumn::SetDateOffset(int value)
{
    if (value == FDateOffset || (FKind != fkDouble && FKind != fkString))
        return;
    FDateOffset = value;
    CheckConnect();
}

void TFieldColumn::SetGroupCaption(TGroupCaption value)
{
    if (value == FGroupCaption)
        return;
    FGroupCaption = value;
    CheckConnect();
}

void TFieldColumn::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    // A format that is part of the request needs new data from the server; otherwise drawing the
    // present data again is enough.
    if (FormatInRequest())
        CheckConnect();
    else
        CheckFormat();
}

void TFieldColumn::SetDivision(TDivision value)
{
    if (value == FDivision || !IsDouble())
        return;
    FDivision = value;
    // CheckConnect does not look at Update itself, so a setter that must stay quiet while it is
    // set tests it here.
    if (!Update)
        CheckConnect();
}

void TFieldColumn::SetDivisionFixed(bool value)
{
    if (value == FDivisionFixed || !IsDouble())
        return;
    // Only stores: the new value takes effect no earlier than the next time something reads it.
    FDivisionFixed = value;
}

void TFieldColumn::SetHeaderHorzAlign(TTextAlign value)
{
    if (value == FHeaderHorzAlign)
        return;
    FHeaderHorzAlign = value;
    if (!Update)
        CheckConnect();
}

void TFieldColumn::SetLayout(TColumnLayout value)
{
    if (value == FLayout || !IsDouble())
        return;
    FLayout = value;
    Repaint();
}

// The drawing setters share one shape: store a changed value, then repaint.
#define KORVEL_COLUMN_DRAWING_SETTER(Name, Type, Field)                                            \
    void TFieldColumn::Set##Name(Type value)                                                       \
    {                                                                                              \
        if (value == Field)                                                                        \
            return;                                                                                \
        Field = value;                                                                             \
        Repaint();                                                                                 \
    }

// Unlike SetLayout, these do not test the kind, so a text column stores thresholds and arrows too.
KORVEL_COLUMN_DRAWING_SETTER(TextColor, TAlphaColor, FTextColor)
KORVEL_COLUMN_DRAWING_SETTER(GreaterArrow, TArrow, FGreaterArrow)
KORVEL_COLUMN_DRAWING_SETTER(GreaterColor, TAlphaColor, FGreaterColor)
KORVEL_COLUMN_DRAWING_SETTER(GreaterValue, double, FGreaterValue)
KORVEL_COLUMN_DRAWING_SETTER(LessArrow, TArrow, FLessArrow)
KORVEL_COLUMN_DRAWING_SETTER(LessColor, TAlphaColor, FLessColor)
KORVEL_COLUMN_DRAWING_SETTER(LessValue, double, FLessValue)

#undef KORVEL_COLUMN_DRAWING_SETTER

void TFieldColumn::SetSparkFields(const QStringList &value)
{
    // Compared as joined text, so order counts: A, B and B, A differ, while an empty list equals a
    // list of one empty string.
    if (value.join(u'\n') == FSparkFields.join(u'\n'))
        return;
    FSparkFields = value;
    CheckConnect();
}

QStringList TFieldColumn::VisualScript() const
{
    IIntTableColumnHost *host = Host();
    return host ? host->ColumnsVisualScript() : QStringList();
}

void TFieldColumn::SetVisualScript(const QStringList &value)
{
    // The host returns a reference, so this overwrites the script shared by all its columns. It
    // neither repaints nor re-queries, and without a host the value is lost.
    if (IIntTableColumnHost *host = Host())
        host->ColumnsVisualScript() = value;
}
