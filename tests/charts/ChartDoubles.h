#pragma once

#include "IntChart.h"
#include "IntLabel.h"
#include "Messenger.h"

#include <QList>
#include <QStringList>

// The zoom page of the dialogs library: counts the charts it was asked to show.
class TChartZoomDouble : public IChartZoom
{
public:
    QList<TIntChart *> Zoomed;
    void ZoomChart(TIntChart *chart) override { Zoomed.append(chart); }
};

#include "UtilDesign.h"

// The designer's tab control: counts the worksheets flagged modified.
class TDesignTabsDouble : public IDesignTabs
{
public:
    int Modified = 0;
    void AddModified() override { ++Modified; }
    void CheckTabs() override {}
    TIntFrame *FocusedFrame() const override { return nullptr; }
    void ShowPanelButtons(bool, bool) override {}
};
