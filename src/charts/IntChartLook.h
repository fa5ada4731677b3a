#pragma once

#include "ChartFont.h"
#include "IntControl.h"

#include <QObject>
#include <QString>

// The look of a business chart that the charting library keeps in sub-objects of the chart: the
// four axes, the hover highlight and the 3-D view. Each tells its chart when something changed.

// A line of the chart (an axis's grid lines or ticks).
class TTeePen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Default.Width", "1")

public:
    explicit TTeePen(QObject *parent = nullptr);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    int Width() const { return FWidth; }
    // A negative width is not taken.
    void SetWidth(int value);
    void Assign(const TTeePen &source);

signals:
    void Changed();

protected:
    TTeePen(QObject *parent, bool visible, int width);

private:
    bool FVisible = true;
    int FWidth = 1;
};

// A pen of a series that the series' look leaves hidden: the outline of bars, slices, areas and
// point markers, and the lines across an area.
class TChartHiddenPen : public TTeePen
{
    Q_OBJECT
    Q_CLASSINFO("Default.Visible", "False")

public:
    explicit TChartHiddenPen(QObject *parent = nullptr)
        : TTeePen(parent, false, 1)
    {
    }

protected:
    TChartHiddenPen(QObject *parent, int width)
        : TTeePen(parent, false, width)
    {
    }
};

// The pen of a line series: hidden, 2 pixels wide.
class TChartLinePen : public TChartHiddenPen
{
    Q_OBJECT
    Q_CLASSINFO("Default.Width", "2")

public:
    explicit TChartLinePen(QObject *parent = nullptr)
        : TChartHiddenPen(parent, 2)
    {
    }
};

// One axis of the chart. A Maximum above the Minimum fixes the value range; otherwise the range
// follows the values.
class TChartAxis : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AxisValuesFormat READ AxisValuesFormat WRITE SetAxisValuesFormat)
    Q_PROPERTY(TTeePen *Grid READ Grid)
    Q_PROPERTY(bool Inverted READ Inverted WRITE SetInverted)
    Q_CLASSINFO("Default.Inverted", "False")
    Q_PROPERTY(bool Labels READ Labels WRITE SetLabels)
    Q_CLASSINFO("Default.Labels", "True")
    Q_PROPERTY(bool LabelsAlternate READ LabelsAlternate WRITE SetLabelsAlternate)
    Q_CLASSINFO("Default.LabelsAlternate", "False")
    Q_PROPERTY(int LabelsAngle READ LabelsAngle WRITE SetLabelsAngle)
    Q_CLASSINFO("Default.LabelsAngle", "0")
    Q_PROPERTY(TTeeFont *LabelsFont READ LabelsFont)
    Q_PROPERTY(bool LabelsMultiLine READ LabelsMultiLine WRITE SetLabelsMultiLine)
    Q_CLASSINFO("Default.LabelsMultiLine", "False")
    Q_PROPERTY(double Maximum READ Maximum WRITE SetMaximum)
    Q_CLASSINFO("Default.Maximum", "0")
    Q_PROPERTY(double Minimum READ Minimum WRITE SetMinimum)
    Q_CLASSINFO("Default.Minimum", "0")
    Q_PROPERTY(TTeePen *Ticks READ Ticks)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")

public:
    explicit TChartAxis(QObject *parent = nullptr);

    // The format of the value texts ("#,##0").
    QString AxisValuesFormat() const { return FAxisValuesFormat; }
    void SetAxisValuesFormat(const QString &value);
    TTeePen *Grid() const { return FGrid; }
    bool Inverted() const { return FInverted; }
    void SetInverted(bool value);
    bool Labels() const { return FLabels; }
    void SetLabels(bool value);
    bool LabelsAlternate() const { return FLabelsAlternate; }
    void SetLabelsAlternate(bool value);
    // Degrees, kept within -360 .. 360.
    int LabelsAngle() const { return FLabelsAngle; }
    void SetLabelsAngle(int value);
    TTeeFont *LabelsFont() const { return FLabelsFont; }
    bool LabelsMultiLine() const { return FLabelsMultiLine; }
    void SetLabelsMultiLine(bool value);
    double Maximum() const { return FMaximum; }
    // NaN and infinity are not taken.
    void SetMaximum(double value);
    double Minimum() const { return FMinimum; }
    void SetMinimum(double value);
    // Whether Maximum and Minimum fix the range.
    bool FixedRange() const { return FMaximum > FMinimum; }
    TTeePen *Ticks() const { return FTicks; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

signals:
    void Changed();

private:
    QString FAxisValuesFormat;
    TTeePen *FGrid;        // owned as Qt child
    TTeeFont *FLabelsFont; // owned as Qt child
    TTeePen *FTicks;       // owned as Qt child
    bool FInverted = false;
    bool FLabels = true;
    bool FLabelsAlternate = false;
    int FLabelsAngle = 0;
    bool FLabelsMultiLine = false;
    double FMaximum = 0;
    double FMinimum = 0;
    bool FVisible = true;

    void Set(bool &field, bool value);
};

// Whether the bar under the mouse is highlighted.
class TTeeHover : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")

public:
    explicit TTeeHover(QObject *parent = nullptr);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

signals:
    void Changed();

private:
    bool FVisible = true;
};

// The 3-D view of the chart. Kept with the chart and written back; the chart is drawn flat.
class TView3DOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Elevation READ Elevation WRITE SetElevation)
    Q_CLASSINFO("Default.Elevation", "345")
    Q_PROPERTY(int HorizOffset READ HorizOffset WRITE SetHorizOffset)
    Q_CLASSINFO("Default.HorizOffset", "0")
    Q_PROPERTY(int OrthoAngle READ OrthoAngle WRITE SetOrthoAngle)
    Q_CLASSINFO("Default.OrthoAngle", "45")
    Q_PROPERTY(bool Orthogonal READ Orthogonal WRITE SetOrthogonal)
    Q_CLASSINFO("Default.Orthogonal", "True")
    Q_PROPERTY(int Perspective READ Perspective WRITE SetPerspective)
    Q_CLASSINFO("Default.Perspective", "15")
    Q_PROPERTY(int Rotation READ Rotation WRITE SetRotation)
    Q_CLASSINFO("Default.Rotation", "345")
    Q_PROPERTY(int Tilt READ Tilt WRITE SetTilt)
    Q_CLASSINFO("Default.Tilt", "0")
    Q_PROPERTY(int VertOffset READ VertOffset WRITE SetVertOffset)
    Q_CLASSINFO("Default.VertOffset", "0")
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom)
    Q_CLASSINFO("Default.Zoom", "100")

public:
    explicit TView3DOptions(QObject *parent = nullptr);
    int Elevation() const { return FElevation; }
    void SetElevation(int value) { FElevation = value; }
    int HorizOffset() const { return FHorizOffset; }
    void SetHorizOffset(int value) { FHorizOffset = value; }
    int OrthoAngle() const { return FOrthoAngle; }
    void SetOrthoAngle(int value) { FOrthoAngle = value; }
    bool Orthogonal() const { return FOrthogonal; }
    void SetOrthogonal(bool value) { FOrthogonal = value; }
    int Perspective() const { return FPerspective; }
    void SetPerspective(int value) { FPerspective = value; }
    int Rotation() const { return FRotation; }
    void SetRotation(int value) { FRotation = value; }
    int Tilt() const { return FTilt; }
    void SetTilt(int value) { FTilt = value; }
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int value) { FVertOffset = value; }
    int Zoom() const { return FZoom; }
    void SetZoom(int value) { FZoom = value; }

private:
    int FElevation = 345;
    int FHorizOffset = 0;
    int FOrthoAngle = 45;
    bool FOrthogonal = true;
    int FPerspective = 15;
    int FRotation = 345;
    int FTilt = 0;
    int FVertOffset = 0;
    int FZoom = 100;
};
