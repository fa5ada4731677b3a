#pragma once

#include "ChartFont.h"
#include "IntChartLook.h"

#include <QObject>
#include <QString>

// The parts of a business chart's series that the charting library keeps in sub-objects: the
// value captions ("marks"), how a pie places them, and the point markers ("pointer"). Each tells
// its series when something changed.

namespace ChartSeriesPartEnums {
Q_NAMESPACE

// What a value caption shows: the value, its share of the series' total, the point's label, or
// the label followed by the value or the share.
enum TMarksStyle : int
{
    smValue,
    smPercent,
    smLabel,
    smLabelValue,
    smLabelPercent
};
Q_ENUM_NS(TMarksStyle)

// The shape of a point marker.
enum TPointerStyle : int
{
    psRectangle,
    psCircle,
    psTriangle,
    psDownTriangle,
    psDiamond,
    psCross,
    psDiagCross,
    psStar
};
Q_ENUM_NS(TPointerStyle)

// Where along a bar its value caption stands: at its base, its middle or its end.
enum TMarksLocation : int
{
    mlStart,
    mlCenter,
    mlEnd
};
Q_ENUM_NS(TMarksLocation)

// The horizontal axis a series is drawn against: the bottom one, the top one, or both.
enum THorizAxis : int
{
    haBottom,
    haTop,
    haBoth
};
Q_ENUM_NS(THorizAxis)

// The vertical axis a series is drawn against: the left one, the right one, or both.
enum TVertAxis : int
{
    vaLeft,
    vaRight,
    vaBoth
};
Q_ENUM_NS(TVertAxis)

} // namespace ChartSeriesPartEnums

using ChartSeriesPartEnums::THorizAxis;
using ChartSeriesPartEnums::TMarksLocation;
using ChartSeriesPartEnums::TMarksStyle;
using ChartSeriesPartEnums::TPointerStyle;
using ChartSeriesPartEnums::TVertAxis;
using enum ChartSeriesPartEnums::THorizAxis;
using enum ChartSeriesPartEnums::TMarksLocation;
using enum ChartSeriesPartEnums::TMarksStyle;
using enum ChartSeriesPartEnums::TPointerStyle;
using enum ChartSeriesPartEnums::TVertAxis;

// The value captions of a series: shown or not, their font and what they show.
class TSeriesMarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TTeeFont *Font READ Font)
    Q_PROPERTY(ChartSeriesPartEnums::TMarksStyle Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Default.Style", "smValue")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "False")

public:
    explicit TSeriesMarks(QObject *parent = nullptr);
    TTeeFont *Font() const { return FFont; }
    TMarksStyle Style() const { return FStyle; }
    void SetStyle(TMarksStyle value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Assign(const TSeriesMarks &source);

signals:
    void Changed();

protected:
    TSeriesMarks(QObject *parent, TMarksStyle style);

private:
    TTeeFont *FFont; // owned as Qt child
    TMarksStyle FStyle = smValue;
    bool FVisible = false;
};

// The value captions of a pie, which show the point's label unless set otherwise.
class TPointLabelMarks : public TSeriesMarks
{
    Q_OBJECT
    Q_CLASSINFO("Default.Style", "smLabel")

public:
    explicit TPointLabelMarks(QObject *parent = nullptr)
        : TSeriesMarks(parent, smLabel)
    {
    }
};

// How a pie places its value captions: inside the slices instead of beside them, and turned
// along the slice's radius (inside only; beside the pie they stand level).
class TPieMarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool InsideSlice READ InsideSlice WRITE SetInsideSlice)
    Q_CLASSINFO("Default.InsideSlice", "False")
    Q_PROPERTY(bool Rotated READ Rotated WRITE SetRotated)
    Q_CLASSINFO("Default.Rotated", "False")

public:
    explicit TPieMarks(QObject *parent = nullptr);
    bool InsideSlice() const { return FInsideSlice; }
    void SetInsideSlice(bool value);
    bool Rotated() const { return FRotated; }
    void SetRotated(bool value);

signals:
    void Changed();

private:
    bool FInsideSlice = false;
    bool FRotated = false;
};

// The markers on the points of a line or area: shown or not, their half width and half height
// in pixels, their shape.
class TSeriesPointerItems : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int HorizSize READ HorizSize WRITE SetHorizSize)
    // The outline of the markers.
    Q_PROPERTY(TTeePen *Pen READ Pen)
    Q_CLASSINFO("Default.HorizSize", "4")
    Q_PROPERTY(ChartSeriesPartEnums::TPointerStyle Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Default.Style", "psRectangle")
    Q_PROPERTY(int VertSize READ VertSize WRITE SetVertSize)
    Q_CLASSINFO("Default.VertSize", "4")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "False")

public:
    // The half sizes a marker takes; another keeps the size it has.
    static constexpr int MaximumSize = 100;

    explicit TSeriesPointerItems(QObject *parent = nullptr);
    TTeePen *Pen() const { return FPen; }
    int HorizSize() const { return FHorizSize; }
    void SetHorizSize(int value);
    TPointerStyle Style() const { return FStyle; }
    void SetStyle(TPointerStyle value);
    int VertSize() const { return FVertSize; }
    void SetVertSize(int value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Assign(const TSeriesPointerItems &source);

signals:
    void Changed();

private:
    TTeePen *FPen; // owned as Qt child
    int FHorizSize = 4;
    TPointerStyle FStyle = psRectangle;
    int FVertSize = 4;
    bool FVisible = false;

    void SetSize(int &field, int value);
};
