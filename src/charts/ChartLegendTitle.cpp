/*
 * Keeps the look of a chart's legend and title and emits Changed when a setter alters a value.
 * Changes inside the font and the frame come out as the holder's own Changed, so a chart need not
 * connect to these parts.
 */
#include "ChartLegendTitle.h"

TChartLegend::TChartLegend(QObject *parent)
    : QObject(parent)
    , FFont(new TTeeFont(this))
    , FFrame(new TTeePen(this))
{
    connect(FFont, &TTeeFont::Changed, this, &TChartLegend::Changed);
    connect(FFrame, &TTeePen::Changed, this, &TChartLegend::Changed);
}

template<typename T>
void TChartLegend::Set(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    emit Changed();
}

void TChartLegend::SetAlignment(TLegendAlignment value)
{
    Set(FAlignment, value);
}

void TChartLegend::SetLegendStyle(TLegendStyle value)
{
    Set(FLegendStyle, value);
}

void TChartLegend::SetTextStyle(TLegendTextStyle value)
{
    Set(FTextStyle, value);
}

void TChartLegend::SetVisible(bool value)
{
    Set(FVisible, value);
}

// Meant for a new legend only: run after a stored look was read, it would overwrite that look.
void TChartLegend::Init()
{
    SetAlignment(laBottom);
    FFrame->SetVisible(false);
    SetLegendStyle(lsSeries);
    SetTextStyle(ltsPlain);
}

TChartTitle::TChartTitle(QObject *parent)
    : QObject(parent)
    , FFont(new TTeeFont(this))
{
    connect(FFont, &TTeeFont::Changed, this, &TChartTitle::Changed);
}

// Blanks are stored as given; Shown does the trimming, so a text of two spaces is kept but not
// drawn.
void TChartTitle::SetText(const QString &value)
{
    if (value == FText)
        return;
    FText = value;
    emit Changed();
}

void TChartTitle::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    emit Changed();
}
