/*
 * Holds the state of a chart's pens, axes and hover highlight and reports real changes through
 * Changed signals. Setters return early when the value stays the same, so listeners don't react to
 * nothing. An axis passes on the signals of its two pens and its label font, so a listener needs
 * to connect only to the axis.
 */
#include "IntChartLook.h"

#include <cmath>

TTeePen::TTeePen(QObject *parent)
    : QObject(parent)
{
}

TTeePen::TTeePen(QObject *parent, bool visible, int width)
    : QObject(parent)
    , FVisible(visible)
    , FWidth(width)
{
}

// Copies both values before emitting, so listeners see one change, not two, and never a
// half-copied pen.
void TTeePen::Assign(const TTeePen &source)
{
    if (&source == this || (source.FVisible == FVisible && source.FWidth == FWidth))
        return;
    FVisible = source.FVisible;
    FWidth = source.FWidth;
    emit Changed();
}

void TTeePen::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    emit Changed();
}

void TTeePen::SetWidth(int value)
{
    // Zero is a valid width.
    if (value < 0 || value == FWidth)
        return;
    FWidth = value;
    emit Changed();
}

TChartAxis::TChartAxis(QObject *parent)
    : QObject(parent)
    , FGrid(new TTeePen(this))
    , FLabelsFont(new TTeeFont(this))
    , FTicks(new TTeePen(this))
{
    connect(FGrid, &TTeePen::Changed, this, &TChartAxis::Changed);
    connect(FTicks, &TTeePen::Changed, this, &TChartAxis::Changed);
    connect(FLabelsFont, &TTeeFont::Changed, this, &TChartAxis::Changed);
}

void TChartAxis::Set(bool &field, bool value)
{
    if (field == value)
        return;
    field = value;
    emit Changed();
}

void TChartAxis::SetAxisValuesFormat(const QString &value)
{
    if (value == FAxisValuesFormat)
        return;
    FAxisValuesFormat = value;
    emit Changed();
}

void TChartAxis::SetInverted(bool value)
{
    Set(FInverted, value);
}

void TChartAxis::SetLabels(bool value)
{
    Set(FLabels, value);
}

void TChartAxis::SetLabelsAlternate(bool value)
{
    Set(FLabelsAlternate, value);
}

void TChartAxis::SetLabelsAngle(int value)
{
    // Clamped before the comparison: with 360 already set, 400 becomes 360 and emits nothing.
    value = std::clamp(value, -360, 360);
    if (value == FLabelsAngle)
        return;
    FLabelsAngle = value;
    emit Changed();
}

void TChartAxis::SetLabelsMultiLine(bool value)
{
    Set(FLabelsMultiLine, value);
}

void TChartAxis::SetMaximum(double value)
{
    // NaN differs even from itself, so it would pass the comparison each time. Maximum is not
    // checked against Minimum, so the two can be set in either order; FixedRange judges the pair.
    if (!std::isfinite(value) || value == FMaximum)
        return;
    FMaximum = value;
    emit Changed();
}

void TChartAxis::SetMinimum(double value)
{
    if (!std::isfinite(value) || value == FMinimum)
        return;
    FMinimum = value;
    emit Changed();
}

void TChartAxis::SetVisible(bool value)
{
    Set(FVisible, value);
}

TTeeHover::TTeeHover(QObject *parent)
    : QObject(parent)
{
}

void TTeeHover::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    emit Changed();
}

TView3DOptions::TView3DOptions(QObject *parent)
    : QObject(parent)
{
}
