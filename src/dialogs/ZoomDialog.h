#pragma once

#include "DialogFrame.h"
#include "IntChart.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The chart drawn into the label at the label's size on the background, shown by the label.
void DrawZoomImage(const TIntChart *chart, QLabel *image, TAlphaColor background);

// The desktop zoom dialog: the chart enlarged, drawn anew at every size of the window, and
// "Close". It opens maximised and keeps its geometry.
class TDesktopZoomForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopZoomForm();

    void LoadZoom(TIntChart *chart);

    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }
    void ButtonCloseClick();

    QLabel *Image() const { return FImage; }
    TIntChart *Object() const { return FObject; }

protected:
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> FImage;
    QPointer<QPushButton> FButtonClose;
    QPointer<TIntChart> FObject;
};

// The phone zoom page: the chart on white filling the page; a tap closes it.
class TAppZoomForm : public TAppForm
{
    Q_OBJECT

public:
    TAppZoomForm();

    void LoadZoom(TIntChart *chart);

    QLabel *Image() const { return FImage; }

protected:
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> FImage;
    QPointer<TIntChart> FObject;
};

// Opens the zoom of the layout in force for charts; registered by RegisterInputDialogs.
class TChartZoomOpener : public IChartZoom
{
public:
    void ZoomChart(TIntChart *chart) override;
};
