/*
 * Holds the settings of a series' value captions, pie captions and point markers. Setters ignore
 * values that change nothing, and those for styles and sizes also ignore values out of range.
 * Signals of the font and the pen are passed on as the part's own Changed, so the series hears of
 * nested changes too.
 */
#include "ChartSeriesParts.h"

TSeriesMarks::TSeriesMarks(QObject *parent)
    : TSeriesMarks(parent, smValue)
{
}

// Lets a derived class start with another style without a signal; TPointLabelMarks passes smLabel.
TSeriesMarks::TSeriesMarks(QObject *parent, TMarksStyle style)
    : QObject(parent)
    , FFont(new TTeeFont(this))
    , FStyle(style)
{
    connect(FFont, &TTeeFont::Changed, this, &TSeriesMarks::Changed);
}

void TSeriesMarks::SetStyle(TMarksStyle value)
{
    // The bounds are the first and last styles, so a style added at either end must move them.
    if (value == FStyle || value < smValue || value > smLabelPercent)
        return;
    FStyle = value;
    emit Changed();
}

void TSeriesMarks::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    emit Changed();
}

void TSeriesMarks::Assign(const TSeriesMarks &source)
{
    if (&source == this)
        return;
    // Copies into the font already held, so pointers to it and its connection stay valid. This may
    // emit Changed before style and visibility are copied; the emit at the end reports the
    // complete state.
    FFont->Assign(*source.FFont);
    FStyle = source.FStyle;
    FVisible = source.FVisible;
    emit Changed();
}

TPieMarks::TPieMarks(QObject *parent)
    : QObject(parent)
{
}

void TPieMarks::SetInsideSlice(bool value)
{
    if (value == FInsideSlice)
        return;
    FInsideSlice = value;
    emit Changed();
}

void TPieMarks::SetRotated(bool value)
{
    // Kept apart from FInsideSlice, so the turn survives while captions stand beside the pie.
    if (value == FRotated)
        return;
    FRotated = value;
    emit Changed();
}

TSeriesPointerItems::TSeriesPointerItems(QObject *parent)
    : QObject(parent)
    , FPen(new TChartHiddenPen(this))
{
    connect(FPen, &TTeePen::Changed, this, &TSeriesPointerItems::Changed);
}

// Serves both half sizes; 0 and 100 are taken, 101 leaves the field as it was.
void TSeriesPointerItems::SetSize(int &field, int value)
{
    // A negative or huge marker is no marker a chart can show: not taken.
    if (value < 0 || value > MaximumSize || value == field)
        return;
    field = value;
    emit Changed();
}

void TSeriesPointerItems::SetHorizSize(int value)
{
    SetSize(FHorizSize, value);
}

void TSeriesPointerItems::SetVertSize(int value)
{
    SetSize(FVertSize, value);
}

void TSeriesPointerItems::SetStyle(TPointerStyle value)
{
    if (value == FStyle || value < psRectangle || value > psStar)
        return;
    FStyle = value;
    emit Changed();
}

void TSeriesPointerItems::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    emit Changed();
}

void TSeriesPointerItems::Assign(const TSeriesPointerItems &source)
{
    if (&source == this)
        return;
    FPen->Assign(*source.FPen);
    FHorizSize = source.FHorizSize;
    FStyle = source.FStyle;
    FVertSize = source.FVertSize;
    FVisible = source.FVisible;
    emit Changed();
}
