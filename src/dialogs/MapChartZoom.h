#pragma once

#include "IntMapChart.h"

class QLabel;

// The map's picture drawn into the label at the label's size, fitted and centred on the
// background.
void DrawMapZoomImage(const TIntMapChart *map, QLabel *image, TAlphaColor background);

// Opens the zoom of the layout in force for map charts: desktop, the zoom dialog shown modally;
// phone, the zoom page shown without waiting (a tap closes it). Registered by
// RegisterDialogs.
class TMapChartZoomOpener : public IMapChartZoom
{
public:
    void ZoomMapChart(TIntMapChart *map) override;
};
