#pragma once

#include "DialogFrame.h"
#include "IntChart.h"
#include "IntWaterfall.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

// What a zoom shows: the object drawn at a size on a background.
using TZoomRender = std::function<QImage(const QSize &size, TAlphaColor background)>;

// The chart drawn into the label at the label's size on the background, shown by the label.
void DrawZoomImage(const TIntChart *chart, QLabel *image, TAlphaColor background);
void DrawZoomImage(const TZoomRender &render, QLabel *image, TAlphaColor background);

// The desktop zoom dialog: the chart (or waterfall) enlarged, drawn anew at every size of the
// window, and "Close". It opens maximised and keeps its geometry.
class TDesktopZoomForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopZoomForm();

    void LoadZoom(TIntChart *chart);
    void LoadZoom(TIntWaterfall *waterfall);

    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }
    void ButtonCloseClick();

    QLabel *Image() const { return FImage; }
    QWidget *Object() const { return FObject; }

protected:
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> FImage;
    QPointer<QPushButton> FButtonClose;
    QPointer<QWidget> FObject;
    TZoomRender FRender;

    void Load(QWidget *object, const TZoomRender &render);
};

// The phone zoom page: the chart (or waterfall) on white filling the page; a tap closes it.
class TAppZoomForm : public TAppForm
{
    Q_OBJECT

public:
    TAppZoomForm();

    void LoadZoom(TIntChart *chart);
    void LoadZoom(TIntWaterfall *waterfall);

    QLabel *Image() const { return FImage; }
    QWidget *Object() const { return FObject; }

protected:
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> FImage;
    QPointer<QWidget> FObject;
    TZoomRender FRender;

    void Load(QWidget *object, const TZoomRender &render);
};

// Opens the phone zoom page of the object: the object takes no clicks while load fills the page
// and the page is shown, so a second tap cannot open a second page.
void ShowAppZoom(QWidget *object, const std::function<void(TAppZoomForm &)> &load);

// Opens the zoom of the layout in force for charts; registered by RegisterInputDialogs.
class TChartZoomOpener : public IChartZoom
{
public:
    void ZoomChart(TIntChart *chart) override;
};

// The same zoom for waterfalls; registered by RegisterInputDialogs.
class TWaterfallZoomOpener : public IWaterfallZoom
{
public:
    void ZoomWaterfall(TIntWaterfall *waterfall) override;
};
