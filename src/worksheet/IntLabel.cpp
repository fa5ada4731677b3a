/*
 * Paints a text with an optional background and border, and lets the designer edit that text. The
 * label's setters store a value and request a repaint, while font, text colour and alignment live
 * in a TTextSettings child whose Changed signal does the same. The dialog after a drop and the
 * double click both deliver their text through SetText.
 */
#include "IntLabel.h"

#include "Language.h"
#include "UtilDesign.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The two literals join into one comma-separated list, so the comma ending the first must stay:
// without it the names at the seam would merge into one.
QString PlainObjectIntOptions()
{
    return QStringLiteral("ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,"
                          "ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,ioPopup");
}

TIntLabel::TIntLabel(QWidget *parent)
    : TControl(parent)
    , FTextSettings(new TTextSettings(this))
{
    AttachDesignerPopup(this);
    // QWidget::update has several overloads; qOverload<>() picks the one without arguments.
    connect(FTextSettings, &TTextSettings::Changed, this, qOverload<>(&QWidget::update));
}

void TIntLabel::SetStyledSettings(TStyledSettings value)
{
    FStyledSettings = value;
    update();
}

void TIntLabel::SetText(const QString &value)
{
    if (FText == value)
        return;
    FText = value;
    update();
}

QString TIntLabel::IntOptions() const
{
    return PlainObjectIntOptions();
}

void TIntLabel::SetColor(TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

void TIntLabel::SetBorderColor(TAlphaColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    update();
}

void TIntLabel::SetBorderWidth(double value)
{
    // NaN needs its own test because std::clamp would return it unchanged. Infinity also becomes
    // 0, while 25 becomes 10 and -3 becomes 0.
    value = std::isfinite(value) ? std::clamp(value, 0.0, 10.0) : 0.0;
    if (FBorderWidth == value)
        return;
    FBorderWidth = value;
    update();
}

bool TIntLabel::Margin() const
{
    return ControlMargin(this);
}

void TIntLabel::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

void TIntLabel::Init()
{
    SetAlign(Client);
    SetText(Ln(QStringLiteral("Label")));
    FTextSettings->Font()->SetSize(14);
    FTextSettings->SetHorzAlign(TTextSettings::Center);
    FTextSettings->SetVertAlign(TTextSettings::Center);
    SetColor(0xFFFFFFFF);
}

bool TIntLabel::AfterDrop()
{
    IWorksheetEditors *editors = WorksheetEditors();
    if (!editors)
        return true; // no dialog to ask with: the label keeps its text
    QString result;
    // The answer arrives in a local string, so a cancelled dialog leaves FText as it was.
    if (!editors->EditString(QStringLiteral("Text"), FText, false, result))
        return false;
    SetText(result);
    return true;
}

void TIntLabel::SetMessenger(const TMessenger &messenger)
{
    if (messenger.Kind() == mkTemplate)
        LoadTemplate();
}

void TIntLabel::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    const QRectF area = QRectF(rect());
    // Opaque black, the default, means no background here: a label given exactly that colour is
    // not filled, while 0xFF000001 is.
    if (FColor != 0xFF000000)
        painter.fillRect(area, QColor::fromRgba(FColor));
    painter.setFont(FTextSettings->Font()->QtFont(font()));
    painter.setPen(QColor::fromRgba(FTextSettings->FontColor()));
    int flags = static_cast<int>(FTextSettings->Alignment());
    if (FTextSettings->WordWrap())
        flags |= Qt::TextWordWrap;
    DrawFittedText(painter, area, flags, FText);
    if (FBorderWidth != 0) {
        QPen pen(QColor::fromRgba(FBorderColor), FBorderWidth);
        // Qt's default bevel join would cut the corners off.
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle shrinks by half the width to keep the
        // border inside the control: a width of 4 insets by 2 and covers the outer 4 units.
        const double half = FBorderWidth / 2;
        painter.drawRect(area.adjusted(half, half, -half, -half));
    }
}

void TIntLabel::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    DesignMousePress(this, event);
}

void TIntLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    DesignEditText(this, FText, [this](const QString &text) { SetText(text); });
}

void TIntLabel::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}
