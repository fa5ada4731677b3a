#pragma once

#include "ChartPlot.h"

#include <QImage>

// The image of a point marker: the shape in the colour, outlined in black when the pen is set.
QImage MarkerImage(const TPlotSeries &series);
