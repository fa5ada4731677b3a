#pragma once

#include <QObject>

// The small graphics that grid cells, key-figure values and charts draw share these
// enumerations; the worksheet objects store them by name.
namespace CellDrawingEnums {
Q_NAMESPACE

// How a value cell of a table or tree column is drawn.
enum TColumnLayout : int
{
    clText,
    clArrow,
    clCircle,
    clPercent,
    clPercentPoint,
    clPercentPositive,
    clPercentPositivePoint,
    clSparkBars,
    clSparkLines
};
Q_ENUM_NS(TColumnLayout)

// The arrow drawn for a value beyond a threshold.
enum TArrow : int
{
    arNone,
    arUp,
    arDown,
    arLeft,
    arRight
};
Q_ENUM_NS(TArrow)

enum TArrowSize : int
{
    as16,
    as24,
    as32,
    as40,
    as48,
    as56,
    as64
};
Q_ENUM_NS(TArrowSize)

enum TPattern : int
{
    ptNone,
    ptCross,
    ptCrossDark,
    ptBDiagonal,
    ptBDiagonalDark,
    ptFDiagonal,
    ptFDiagonalDark,
    ptDiagonalCross,
    ptDiagonalCrossDark,
    ptEmpty,
    ptFilled,
    ptHorizontal,
    ptHorizontalDark,
    ptVertical,
    ptVerticalDark
};
Q_ENUM_NS(TPattern)

enum TSparkLayout : int
{
    slAreas,
    slBars,
    slLines,
    slStackedBars
};
Q_ENUM_NS(TSparkLayout)

// Horizontal alignment of a text in its cell.
enum TTextAlign : int
{
    Center,
    Leading,
    Trailing
};
Q_ENUM_NS(TTextAlign)

} // namespace CellDrawingEnums

using CellDrawingEnums::TArrow;
using CellDrawingEnums::TArrowSize;
using CellDrawingEnums::TColumnLayout;
using CellDrawingEnums::TPattern;
using CellDrawingEnums::TSparkLayout;
using CellDrawingEnums::TTextAlign;
using enum CellDrawingEnums::TColumnLayout;
using enum CellDrawingEnums::TArrow;
using enum CellDrawingEnums::TArrowSize;
using enum CellDrawingEnums::TPattern;
using enum CellDrawingEnums::TSparkLayout;
