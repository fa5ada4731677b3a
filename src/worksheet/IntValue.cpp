/*
 * Shows one number of a one-record reply as text with an optional header, arrow and percent ring.
 * BuildRequest turns the value items into request lines and gives each item the index of its reply
 * field. UpdateValue reads the reply through those indexes and caches the text, number, colours
 * and arrow that paintEvent draws, so a new reply or setting shows only once it has run. Setters
 * store a changed value and then call UpdateValue, or just repaint where painting reads the field
 * directly. Mouse events run the action or open the editor, and drops change the table, values,
 * filters or action.
 */
#include "IntValue.h"

#include "DropClasses.h"
#include "IntFilter.h"
#include "Language.h"
#include "UtilColor.h"
#include "UtilCommand.h"
#include "UtilDataObject.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFilter.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Clamps a stored number; what is not finite falls to the lower bound.
double Clamped(double value, double low, double high)
{
    // The finite test is needed because std::clamp hands NaN back unchanged. Positive infinity
    // also gives the lower bound: as a percentage it counts as 0, not 100.
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

// Null until SetValueEditors is called, so users of ValueEditors() must check it. It is never
// deleted here; whoever registers the object keeps it alive.
IValueEditors *RegisteredValueEditors = nullptr;

} // namespace

void SetValueEditors(IValueEditors *editors)
{
    RegisteredValueEditors = editors;
}

IValueEditors *ValueEditors()
{
    return RegisteredValueEditors;
}

QString ValueIntOptions()
{
    // The empty entry between the copy and duplicate options is part of the published text.
    return QStringLiteral("ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,"
                          "ioDropToGrid,ioDropToPanel,ioDropToTab,ioDropToTile,ioEditCut,"
                          "ioEditCopy,,ioEditDuplicate,ioEditClear,ioEditTemplate,ioEditLine,"
                          "ioLayout,ioOverview,ioPopup");
}

TIntValue::TIntValue(QWidget *parent)
    : TValueItemsObject(parent)
    , FTextSettings(new TTextSettings(this))
{
    SetAlign(Client);
    setAcceptDrops(true);
    AttachDesignerPopup(this);
    // A change of the text settings needs only a repaint, since the cached text does not depend on
    // them. qOverload<>() picks the update() without arguments among QWidget's overloads.
    connect(FTextSettings, &TTextSettings::Changed, this, qOverload<>(&QWidget::update));
}

TIntValue::~TIntValue()
{
    // Raised before the base class destructors run, so calls that arrive during teardown can see
    // it.
    FDestroying = true;
}

QString TIntValue::IntOptions() const
{
    return ValueIntOptions();
}

void TIntValue::Init()
{
    FTextSettings->Font()->SetSize(14);
    FTextSettings->SetHorzAlign(TTextSettings::Center);
    FTextSettings->SetVertAlign(TTextSettings::Center);
    SetColor(0xFFFFFFFF);
    // With both limits at 0 a value of exactly 0 counts as greater, because UpdateValue tests that
    // limit first.
    FGreaterValue = 0;
    FLessValue = 0;
}

// The order matters: the default filters and the fields are both chosen for the table that the
// first step settles. A false from either choice ends the setup at once.
bool TIntValue::AfterDrop(bool defaultFilter)
{
    if (!ChooseTable(this, FTable))
        return false;
    if (defaultFilter)
        AssignTableFilters(WorksheetOf(this), *FFilters, FTable);
    if (!ChooseFields(this, FTable))
        return false;
    if (FValues->Count() > 0) {
        // The item added last gives both the header and the shown value. UpdateValue looks FValue
        // up among the captions, so it must be a caption and not a field name.
        const QString caption = FValues->Items(FValues->Count() - 1)->FieldCaption();
        SetHeader(caption);
        SetValue(caption);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Request

void TIntValue::BuildRequest(QStringList &lines)
{
    lines.append(QStringLiteral("CONSOLIDATE RECORDS"));
    lines.append(u"TABLE=" + Bracketed(FTable));
    // The subtable and table calculation lines are sent only when set; the three switches below
    // are sent in either state.
    if (!FSubtable.isEmpty())
        lines.append(u"SUBTABLE=" + Bracketed(FSubtable));
    if (!FTablecalculation.isEmpty())
        lines.append(u"TABLECALCULATION=" + Bracketed(FTablecalculation));
    lines.append(u"GROUPSTOFILTERS=" + BoolToText(FGroupsToFilters));
    lines.append(u"NULLFACTOR=" + BoolToText(FNullFactor));
    lines.append(u"PARALLEL=" + BoolToText(FParallel));
    for (int i = 0; i < FValues->Count(); ++i) {
        TIntValueItem *item = FValues->Items(i);
        const QString line = item->RequestLine(this);
        if (!line.isEmpty())
            lines.append(line);
        // ItemNumber reads the reply through this index, so it is set anew with each request, in
        // case items were added, removed or moved since the last one.
        item->FieldIndex = i;
    }
    AddVisualParameters(this, FVisualScript, lines);
}

// ---------------------------------------------------------------------------------------------
// Display

bool TIntValue::OneRecord() const
{
    // A reply with no record or with several has no single number to show: UpdateValue then leaves
    // the value text empty and the number at 0.
    return FActive && FCommand.Table().RecordCount() == 1;
}

// The number of the item in the one record, as the server delivered it: the request asked the
// server to divide already, so dividing again would show thousands as millions.
double TIntValue::ItemNumber(int item) const
{
    const TIntValueItem *value = FValues->Items(item);
    if (!value)
        return 0;
    const double number = VariantToDouble(FCommand.Table().GetValue(0, value->FieldIndex));
    // What is not finite becomes 0, so the comparisons in UpdateValue and the text get an ordinary
    // number.
    return std::isfinite(number) ? number : 0;
}

// Rebuilds everything paintEvent takes from the cache. Each cached field is reset first, so
// nothing of an earlier reply stays when the object is inactive or the value's caption matches no
// item.
void TIntValue::UpdateValue()
{
    FDouble = 0;
    QString valueText;
    const bool one = OneRecord();
    if (one) {
        const int item = FValues->FindCaption(FValue);
        if (item >= 0) {
            FDouble = ItemNumber(item);
            valueText = FormatNumberFixed(FValues->Items(item)->Format(), FDouble).trimmed();
        }
    }
    // The line break is added only when there is a header and a value: "Sales" and "12" make two
    // lines, either one alone makes a single line.
    FText = FHeader.trimmed();
    if (!FHeader.isEmpty() && !valueText.isEmpty())
        FText += QStringLiteral("\r\n");
    FText += valueText;

    double x = 0;
    if (one) {
        // Without a colour value the shown number decides its own colours. With one, another item
        // decides them; if its caption matches no item, x stays 0 and 0 is what the limits are
        // compared with.
        if (FColorValue.isEmpty()) {
            x = FDouble;
        } else {
            const int item = FValues->FindCaption(FColorValue);
            if (item >= 0)
                x = ItemNumber(item);
        }
    }
    FActiveTextColor = FTextColor;
    FActiveArrow = CellDrawingEnums::arNone;
    FActiveArrowColor = FArrowColor;
    if (FActive) {
        // The greater limit is tested first and wins when both fit. With limits 100 and 50, a
        // value of 120 takes the greater look, 30 the less look, and 70 keeps the plain text
        // colour and no arrow.
        if (x >= FGreaterValue) {
            // Opaque black stands for "no colour set" here, so the plain text colour stays; the
            // arrow and its colour are taken over in either case.
            if (FGreaterTextColor != 0xFF000000)
                FActiveTextColor = FGreaterTextColor;
            FActiveArrow = FGreaterArrow;
            FActiveArrowColor = FGreaterArrowColor;
        } else if (x <= FLessValue) {
            if (FLessTextColor != 0xFF000000)
                FActiveTextColor = FLessTextColor;
            FActiveArrow = FLessArrow;
            FActiveArrowColor = FLessArrowColor;
        }
    }
    update();
}

// Makes room only when the text starts at the arrow's own side; otherwise the text uses the full
// width. The extra 20 pixels are PaintArrow's 10 from the edge plus 10 between arrow and text: an
// arrow of 24 covers 10 to 34 and the text begins at 44.
QMarginsF TIntValue::TextMargins() const
{
    const double arrow = ArrowSizePixels(FArrowSize) + 20;
    QMarginsF margins;
    if (FArrowPosition == apLeft && FTextSettings->HorzAlign() == TTextSettings::Leading)
        margins.setLeft(arrow);
    if (FArrowPosition == apRight && FTextSettings->HorzAlign() == TTextSettings::Trailing)
        margins.setRight(arrow);
    return margins;
}

// The order is the stacking order: background, ring, border, arrow, and the text last so that
// nothing covers it.
void TIntValue::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    // Opaque black means no fill, as with the text colours, and leaves what the base class has
    // painted.
    if (FColor != 0xFF000000)
        painter.fillRect(area, QColor::fromRgba(FColor));
    if (FChartVisible)
        PaintRing(painter);
    if (FBorderWidth != 0) {
        QPen pen(QColor::fromRgba(FBorderColor), FBorderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on the line it draws, so the rectangle moves in by half the width to
        // keep the whole border inside the control: a width of 4 moves it in by 2.
        const double half = FBorderWidth / 2;
        painter.drawRect(area.adjusted(half, half, -half, -half));
    }
    if (FArrowPosition != apNone)
        PaintArrow(painter);
    painter.setFont(FTextSettings->Font()->QtFont(font()));
    painter.setPen(QColor::fromRgba(FActiveTextColor));
    int flags = static_cast<int>(FTextSettings->Alignment());
    if (FTextSettings->WordWrap())
        flags |= Qt::TextWordWrap;
    DrawFittedText(painter, area.marginsRemoved(TextMargins()), flags, FText);
}

// Draws FDouble as a percentage: two pies that together fill the circle, then a white disc that
// makes them a ring.
void TIntValue::PaintRing(QPainter &painter) const
{
    // The circle is fitted to the shorter side and centred: a control of 200 by 120 with margin 20
    // gives side 100, placed at 50, 10. A ring thicker than half the side would leave no room for
    // its hole, so nothing is drawn then.
    const double side = std::min(width(), height()) - FChartMargin;
    if (2.0 * FChartSize > side || side <= 0)
        return;
    const QRectF square(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    // The number itself is the percentage. Below 0 it shows as 0 and above 100 as a full circle,
    // while the text keeps the real number.
    const double p = Clamped(FDouble, 0, 100);
    const double a = 3.6 * p;
    painter.setPen(Qt::NoPen);
    // Qt counts angles anticlockwise from three o'clock in 1/16 degree: the top is 90 and a
    // clockwise span is negative.
    if (p > 0) {
        // For 25 percent a is 90 degrees: this pie starts at 1440 and spans -1440, from the top to
        // three o'clock. The pie below starts at 0 and spans -4320, which is the remaining 270
        // degrees.
        painter.setBrush(QColor::fromRgba(FChartPercentColor));
        painter.drawPie(square, 90 * 16, -qRound(a * 16));
    }
    // Skipped at 100 percent, as the first pie is skipped at 0, so a full circle has one colour.
    if (p < 100) {
        painter.setBrush(QColor::fromRgba(FChartColor));
        painter.drawPie(square, qRound((90 - a) * 16), -qRound((360 - a) * 16));
    }
    // At size 0 no disc is drawn and the full pie stays.
    if (FChartSize >= 1) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(square.adjusted(FChartSize, FChartSize, -FChartSize, -FChartSize));
    }
}

void TIntValue::PaintArrow(QPainter &painter) const
{
    // The arrow shrinks to the control's height when that is smaller. At the right it keeps the
    // same 10 pixels from the edge: width 200 and arrow 24 put its left side at 166.
    const double s = std::min<double>(ArrowSizePixels(FArrowSize), height());
    const double left = FArrowPosition == apLeft ? 10 : width() - 10 - s;
    const QRectF square(left, (height() - s) / 2, s, s);
    const QColor color = QColor::fromRgba(FActiveArrowColor);
    painter.setPen(color);
    painter.setBrush(color);
    DrawArrowShape(painter, square, FActiveArrow);
}

// ---------------------------------------------------------------------------------------------
// Mouse and drops

void TIntValue::RunAction()
{
    RunButtonAction(this, FAction, FParameter1, FParameter2);
}

// On the desktop the action runs at the press, unless the designer takes the press for itself. In
// the other mode it waits for the release.
void TIntValue::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    FPressed = true;
    if (!DesktopMode)
        return;
    if (DesignMousePress(this, event))
        return;
    RunAction();
}

void TIntValue::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    // Counts as a click only if the press began on this control and the pointer is still over it,
    // so sliding off before letting go cancels the action. The desktop has already acted at the
    // press.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && !DesktopMode)
        RunAction();
}

void TIntValue::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    if (DesktopMode)
        OpenEditor();
}

void TIntValue::OpenEditor()
{
    // Opening needs design mode and registered editors; without either the double click does
    // nothing.
    if (!DesignMode)
        return;
    if (IValueEditors *editors = ValueEditors())
        editors->OpenValueEditor(this);
}

void TIntValue::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}

namespace {

// The database panel's kinds that a value takes.
constexpr int DimensionKind = 13;
constexpr int NumberKind = 15;
constexpr int SubtableKind = 31;
constexpr int TableKind = 33;

// Built anew for each drag event, so it follows the current state of DesignMode.
TDropRule ValueDropRule()
{
    TDropRule rule;
    rule.Condition = DesignMode;
    rule.DatabaseKinds = {DimensionKind, NumberKind, SubtableKind, TableKind};
    rule.Files = true;
    rule.Objects = true;
    return rule;
}

// A filter object is taken whatever drop options it has: the value obeys it.
bool AcceptsValueDrop(const TDragItem &item, const QWidget *target)
{
    // Controls are decided here and never reach the general rule. The control itself is excluded,
    // so it cannot be dropped on itself.
    if (item.Source == TDragItem::Control)
        return DesignMode && item.Dragged != target && SupportsIntFilter(item.Dragged);
    return AcceptsDrop(ValueDropRule(), item, target);
}

} // namespace

void TIntValue::dragEnterEvent(QDragEnterEvent *event)
{
    AnswerDrop(event, AcceptsValueDrop(ReadDragItem(event->mimeData()), this));
}

void TIntValue::dragMoveEvent(QDragMoveEvent *event)
{
    AnswerDrop(event, AcceptsValueDrop(ReadDragItem(event->mimeData()), this));
}

void TIntValue::dropEvent(QDropEvent *event)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    // DropItem can still refuse an item the test let through, so its result decides too; a refused
    // drop is ignored and changes nothing.
    if (!AcceptsValueDrop(item, this) || !DropItem(item)) {
        event->ignore();
        return;
    }
    // Reports a copy, so the drag source does not take it for a move and remove its own data.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Applies one dropped item and returns false for what it cannot use. A dimension is counted and a
// number is summed, both as numeric values.
bool TIntValue::DropItem(const TDragItem &item)
{
    if (item.Source == TDragItem::DatabaseItem && item.Kind == DimensionKind) {
        AddValue(fkDouble, fcCountItems, item.Name, QString());
    } else if (item.Source == TDragItem::DatabaseItem && item.Kind == NumberKind) {
        AddValue(fkDouble, fcSum, item.Name, QString());
    } else if (item.Source == TDragItem::DatabaseItem && item.Kind == SubtableKind) {
        SetTableSubtable(item.ParentName, item.Name);
    } else if (item.Source == TDragItem::DatabaseItem && item.Kind == TableKind) {
        // The empty name clears the subtable, so one chosen earlier does not stay behind with the
        // new table.
        SetTableSubtable(item.Name, QString());
    } else if (item.Source == TDragItem::FileItem && item.Kind == FileItemTag) {
        FAction = ButtonActions::baOpen;
        FParameter1 = item.Path;
        // The new link would otherwise be dropped unasked when the worksheet closes.
        DesignAddModified();
    } else if (item.Source == TDragItem::Control && item.Dragged &&
               qobject_cast<IIntFilter *>(item.Dragged.data())) {
        // The filter is stored by its object name, not by pointer.
        AddFilter(item.Dragged->objectName());
    } else {
        return false;
    }
    // The editors may be missing, hence the check; the inspector is refreshed after each item that
    // was applied.
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Designer edits

// ---------------------------------------------------------------------------------------------
// Direct values and template

void TIntValue::DirectFields(const TFieldKindArray &kinds, QStringList &list) const
{
    // Whatever the caller's list held is dropped; it ends up with the captions of the matching
    // kinds in item order.
    list.clear();
    for (int i = 0; i < FValues->Count(); ++i) {
        const TIntValueItem *item = FValues->Items(i);
        if (InFieldKinds(item->Kind(), kinds))
            list.append(item->FieldCaption());
    }
}

// Takes the ring's two colours from the template's colour schema. If several lines have the key,
// the last one counts, as the loop runs to the end.
void TIntValue::LoadTemplate()
{
    if (TemplateValues.isEmpty())
        return;
    QString text;
    for (const QString &line : TemplateValues)
        if (KeyOf(line) == u"ColorSchema")
            text = ValueOf(line);
    if (!text.isEmpty()) {
        const TColorSchema schema = ParseColorSchema(text);
        // i picks the ring's base colour and j the percent part. These starting values serve each
        // schema not listed, and a case that sets only j keeps i at 0: csTiles uses colours 0 and
        // 3.
        int i = 0;
        int j = 1;
        switch (schema) {
        case csCold:
            i = 2;
            j = 5;
            break;
        case csColorful2:
        case csMonochromatic7:
            i = 1;
            j = 0;
            break;
        case csColorful3:
            j = 2;
            break;
        case csMonochromatic1:
        case csMonochromatic2:
        case csMonochromatic3:
        case csMonochromatic4:
        case csMonochromatic5:
        case csMonochromatic6:
            i = 4;
            j = 1;
            break;
        case csMonochromatic8:
        case csMonochromatic9:
        case csMonochromatic10:
        case csMonochromatic11:
        case csMonochromatic12:
        case csMonochromatic13:
            i = 1;
            j = 4;
            break;
        case csTiles:
            j = 3;
            break;
        default:
            break;
        }
        SetChartColor(SchemaColor(schema, i));
        SetChartPercentColor(SchemaColor(schema, j));
    }
    // Reached for any template that is not empty, even one without a colour schema.
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Setters

void TIntValue::SetStyledSettings(TStyledSettings value)
{
    // Unlike the setters below, this one stores and repaints without comparing.
    FStyledSettings = value;
    update();
}

void TIntValue::SetColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    update();
}

void TIntValue::SetBorderColor(TAlphaColor value)
{
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

void TIntValue::SetBorderWidth(double value)
{
    // Clamping comes before the comparison, so setting 12 twice stores 10 once and the second call
    // does not repaint.
    value = Clamped(value, 0, 10);
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    update();
}

bool TIntValue::Margin() const
{
    // The margin has no field in this class; reading and writing both go through the shared
    // control functions.
    return ControlMargin(this);
}

void TIntValue::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

// The setters of what only changes the display share one shape: store a changed value, then
// update (or repaint).
#define KORVEL_VALUE_SETTER(Name, Type, Field, After)                                              \
    void TIntValue::Set##Name(Type value)                                                          \
    {                                                                                              \
        if (value == Field)                                                                        \
            return;                                                                                \
        Field = value;                                                                             \
        After;                                                                                     \
    }

// Settings that shape the cached text, colours or arrow need UpdateValue, which ends with a
// repaint. The chart settings at the end are read directly by paintEvent and PaintRing, so
// update() is enough.
KORVEL_VALUE_SETTER(Header, const QString &, FHeader, UpdateValue())
KORVEL_VALUE_SETTER(Value, const QString &, FValue, UpdateValue())
KORVEL_VALUE_SETTER(ColorValue, const QString &, FColorValue, UpdateValue())
KORVEL_VALUE_SETTER(ArrowColor, TAlphaColor, FArrowColor, UpdateValue())
KORVEL_VALUE_SETTER(ArrowPosition, TArrowPosition, FArrowPosition, UpdateValue())
KORVEL_VALUE_SETTER(ArrowSize, TArrowSize, FArrowSize, UpdateValue())
KORVEL_VALUE_SETTER(TextColor, TAlphaColor, FTextColor, UpdateValue())
KORVEL_VALUE_SETTER(GreaterArrow, TArrow, FGreaterArrow, UpdateValue())
KORVEL_VALUE_SETTER(GreaterArrowColor, TAlphaColor, FGreaterArrowColor, UpdateValue())
KORVEL_VALUE_SETTER(GreaterTextColor, TAlphaColor, FGreaterTextColor, UpdateValue())
KORVEL_VALUE_SETTER(GreaterValue, double, FGreaterValue, UpdateValue())
KORVEL_VALUE_SETTER(LessArrow, TArrow, FLessArrow, UpdateValue())
KORVEL_VALUE_SETTER(LessArrowColor, TAlphaColor, FLessArrowColor, UpdateValue())
KORVEL_VALUE_SETTER(LessTextColor, TAlphaColor, FLessTextColor, UpdateValue())
KORVEL_VALUE_SETTER(LessValue, double, FLessValue, UpdateValue())
KORVEL_VALUE_SETTER(ChartVisible, bool, FChartVisible, update())
KORVEL_VALUE_SETTER(ChartColor, TAlphaColor, FChartColor, update())
KORVEL_VALUE_SETTER(ChartPercentColor, TAlphaColor, FChartPercentColor, update())

#undef KORVEL_VALUE_SETTER

void TIntValue::SetChartMargin(int value)
{
    value = std::clamp(value, 0, 128);
    if (value == FChartMargin)
        return;
    FChartMargin = value;
    update();
}

void TIntValue::SetChartSize(int value)
{
    // PaintRing draws a size only if the circle's side is at least twice as long, so the largest,
    // 128, needs a side of 256.
    value = std::clamp(value, 0, 128);
    if (value == FChartSize)
        return;
    FChartSize = value;
    update();
}
