/*
 * Keeps the fill and the font of chart texts as settings that report their changes. A setter drops
 * a value it already holds, and some also one out of range; otherwise it stores the value and
 * emits Changed. The font passes its brush's signal on, so a holder listens to the font alone.
 */
#include "ChartFont.h"

#include <cmath>

TTeeBrush::TTeeBrush(QObject *parent)
    : QObject(parent)
{
}

void TTeeBrush::SetColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    emit Changed();
}

void TTeeBrush::SetGradient(bool value)
{
    if (value == FGradient)
        return;
    FGradient = value;
    emit Changed();
}

void TTeeBrush::SetKind(TBrushKind value)
{
    if (value == FKind || value < bkNone || value > bkBitmap)
        return;
    FKind = value;
    emit Changed();
}

TTeeFont::TTeeFont(QObject *parent)
    : QObject(parent)
    , FBrush(new TTeeBrush(this))
{
    connect(FBrush, &TTeeBrush::Changed, this, &TTeeFont::Changed);
}

void TTeeFont::SetName(const QString &value)
{
    if (value == FName)
        return;
    FName = value;
    emit Changed();
}

// Both bounds are taken: 1 and 1000 pass, 0.5 does not. NaN needs the finite test, as it compares
// false with every number and would slip past the bounds.
void TTeeFont::SetSize(double value)
{
    // A size of nothing or of a poster would hide the chart behind its texts: not taken.
    if (!std::isfinite(value) || value < MinimumSize || value > MaximumSize || value == FSize)
        return;
    FSize = value;
    emit Changed();
}

void TTeeFont::SetStyle(TFont::TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    emit Changed();
}

bool TTeeFont::IsDefault() const
{
    const TTeeFont fresh;
    return FName.isEmpty() && FSize == fresh.FSize && FStyle == fresh.FStyle &&
           Color() == fresh.Color();
}

QFont TTeeFont::QtFont(const QFont &base) const
{
    QFont font = base;
    if (!FName.isEmpty())
        font.setFamily(FName);
    // The default 12 gives 9 points.
    font.setPointSizeF(FSize * 0.75); // sizes are given in device-independent pixels
    // Each style is set either way, so a bold base turns plain when fsBold is missing.
    font.setBold(FStyle.testFlag(TFont::fsBold));
    font.setItalic(FStyle.testFlag(TFont::fsItalic));
    font.setUnderline(FStyle.testFlag(TFont::fsUnderline));
    font.setStrikeOut(FStyle.testFlag(TFont::fsStrikeOut));
    return font;
}

void TTeeFont::Assign(const TTeeFont &source)
{
    if (&source == this)
        return;
    // The font's own fields go first, because a brush setter below may already emit Changed
    // through the font.
    FName = source.FName;
    FSize = source.FSize;
    FStyle = source.FStyle;
    FBrush->SetColor(source.Color());
    FBrush->SetGradient(source.FBrush->Gradient());
    FBrush->SetKind(source.FBrush->Kind());
    emit Changed();
}
