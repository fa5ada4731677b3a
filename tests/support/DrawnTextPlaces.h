#pragma once

#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <climits>

namespace TestSupport {

// One text as a reader sees it: what was drawn, where its glyphs lie on the device and which
// part of that lies inside the painter's clip (and the device).
struct TDrawnTextPlace
{
    QString Text;
    QRectF Place;
    QRectF Visible;

    // Whether glyphs of the text lie outside the clip on the left: the reader sees its end only.
    bool CutAtLeft() const { return !Visible.isEmpty() && Visible.left() > Place.left() + 0.5; }
    bool CutAtRight() const { return !Visible.isEmpty() && Visible.right() < Place.right() - 0.5; }
};

// A paint device that keeps every text drawn on it with its place; render a widget onto it
// (widget->render(&painter)) to learn what a person sees of its texts.
class TDrawnTextPlaces : public QPaintDevice
{
public:
    explicit TDrawnTextPlaces(QSize size)
        : FSize(size)
        , FEngine(this)
    {
    }
    ~TDrawnTextPlaces() override = default;

    QPaintEngine *paintEngine() const override { return &FEngine; }
    const QList<TDrawnTextPlace> &Places() const { return FPlaces; }
    // The texts with some part in sight.
    QList<TDrawnTextPlace> Seen() const
    {
        QList<TDrawnTextPlace> seen;
        for (const TDrawnTextPlace &place : FPlaces) {
            if (!place.Visible.isEmpty())
                seen.append(place);
        }
        return seen;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return FSize.width();
        case PdmHeight:
            return FSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        case PdmWidthMM:
            return FSize.width() * 254 / 960;
        case PdmHeightMM:
            return FSize.height() * 254 / 960;
        default:
            return 0;
        }
    }

private:
    class TEngine : public QPaintEngine
    {
    public:
        explicit TEngine(TDrawnTextPlaces *owner)
            : QPaintEngine(AllFeatures)
            , FOwner(owner)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &point, const QTextItem &item) override
        {
            const QPainter *painter = this->painter();
            const QFontMetricsF metrics(item.font());
            const QRectF logical(point.x(), point.y() - metrics.ascent(), item.width(),
                                 metrics.height());
            const QTransform toDevice = painter->deviceTransform();
            const QRectF place = toDevice.mapRect(logical);
            QRectF visible = place.intersected(QRectF(QPointF(0, 0), QSizeF(FOwner->FSize)));
            if (painter->hasClipping())
                visible = visible.intersected(toDevice.mapRect(painter->clipBoundingRect()));
            if (!systemClip().isEmpty())
                visible = visible.intersected(QRectF(systemClip().boundingRect()));
            FOwner->FPlaces.append({item.text(), place, visible});
        }
        Type type() const override { return User; }

    private:
        TDrawnTextPlaces *FOwner;
    };

    QSize FSize;
    mutable TEngine FEngine;
    QList<TDrawnTextPlace> FPlaces;
};

} // namespace TestSupport
