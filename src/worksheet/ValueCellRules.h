#pragma once

// The look of a value cell of a grid object (record table, tree): its colour, its arrow and the
// shapes of every layout but plain text. The rules read only the column's display settings, so
// every column class with the same accessors (IsDouble, Division, Layout, TextColor and the
// greater and less thresholds, colours and arrows) shares them.

#include "CellDrawing.h"
#include "IntGridSpark.h"
#include "UtilDivision.h"
#include "UtilDraw.h"
#include "UtilVariant.h"

#include <QPainter>

namespace ValueCells {

inline constexpr TAlphaColor NoColor = 0xFF000000;
inline constexpr TAlphaColor Black = 0xFF000000;
inline constexpr TAlphaColor White = 0xFFFFFFFF;
// The default colour of shapes on printed and shared pages.
inline constexpr TAlphaColor ShapeGrey = 0xFF808080;

inline QColor Argb(TAlphaColor color)
{
    return QColor::fromRgba(color);
}

inline bool IsPercentLayout(TColumnLayout layout)
{
    return layout == clPercent || layout == clPercentPoint || layout == clPercentPositive ||
           layout == clPercentPositivePoint;
}

// Row -1 (the header) takes d. A number at or beyond a threshold (given undivided, compared
// with the divided values of the reply) takes that threshold's colour when one is set; else the
// column's text colour when set, else d.
template<class Column>
TAlphaColor CellColor(const Column *column, const TVariant &value, int row, TAlphaColor d)
{
    if (row < 0)
        return d;
    if (column->IsDouble()) {
        const double v = value.IsEmpty() ? 0 : value.ToDouble();
        if (column->GreaterColor() != NoColor &&
            v >= DivideValue(column->GreaterValue(), column->Division()))
            return column->GreaterColor();
        if (column->LessColor() != NoColor &&
            v <= DivideValue(column->LessValue(), column->Division()))
            return column->LessColor();
    }
    return column->TextColor() != NoColor ? column->TextColor() : d;
}

template<class Column>
TArrow CellArrow(const Column *column, const TVariant &value, int row)
{
    if (row < 0 || !column->IsDouble())
        return arNone;
    const double v = value.IsEmpty() ? 0 : value.ToDouble();
    if (v >= DivideValue(column->GreaterValue(), column->Division()))
        return column->GreaterArrow();
    if (v <= DivideValue(column->LessValue(), column->Division()))
        return column->LessArrow();
    return arNone;
}

// The colour of one spark value: the cell colour, without the threshold colours for lines.
template<class Column>
TAlphaColor SparkColor(const Column *column, double value, int row, TAlphaColor d)
{
    if (column->Layout() == clSparkLines)
        return column->TextColor() != NoColor ? column->TextColor() : d;
    return CellColor(column, TVariant(value), row, d);
}

// The shapes of every layout but clText, with the brush in colour c; loadSpark fills the grid
// spark of a spark layout.
template<class Column, class LoadSpark>
void DrawShape(QPainter &painter, const QRectF &rect, const Column *column, const TVariant &value,
               int row, TAlphaColor c, LoadSpark &&loadSpark)
{
    const TColumnLayout layout = column->Layout();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Argb(c));
    if (layout == clArrow) {
        DrawArrowShape(painter, rect, CellArrow(column, value, row));
    } else if (layout == clCircle) {
        DrawCircleShape(painter, rect);
    } else if (IsPercentLayout(layout) && column->IsDouble()) {
        // On a dark row (selected, a group band) the bar keeps its colour on a light ground.
        if (IsDarkBackground(painter.background().color()))
            DrawLightCellGround(painter, rect);
        switch (layout) {
        case clPercent:
            DrawPercentBar(painter, rect, value);
            break;
        case clPercentPoint:
            DrawPercentPointBar(painter, rect, value);
            break;
        case clPercentPositive:
            DrawPercentPositiveBar(painter, rect, value);
            break;
        default:
            DrawPercentPositivePoint(painter, rect, value);
            break;
        }
    } else if ((layout == clSparkBars || layout == clSparkLines) && column->IsDouble()) {
        TIntGridSpark spark;
        loadSpark(spark);
        // On a dark row (selected, a group band) the bars keep their colours on a light ground.
        if (!spark.Empty() && spark.Count() >= 2 && IsDarkBackground(painter.background().color()))
            DrawLightCellGround(painter, rect);
        DrawSparkCell(spark, layout, painter, rect);
    }
}

} // namespace ValueCells
