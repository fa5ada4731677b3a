#pragma once

#include "UtilDrawText.h"

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <functional>

#include <gtest/gtest.h>

namespace TestSupport {

// A paint device of the given size at 96 dpi that hands every glyph run drawn on it to
// TextDrawn, as it reaches the paint engine; nothing else is kept.
class TTextDevice : public QPaintDevice
{
public:
    explicit TTextDevice(QSize size)
        : FSize(size)
        , FEngine(this)
    {
    }
    ~TTextDevice() override = default;

    QPaintEngine *paintEngine() const override { return &FEngine; }
    QSize Size() const { return FSize; }

protected:
    // A glyph run drawn at the point by the painter, whose clip the engine knows as systemClip.
    virtual void TextDrawn(const QPointF &point, const QTextItem &item, const QPainter &painter,
                           const QRegion &systemClip) = 0;
    // An image (or pixmap) drawn into the place by the painter; nothing by default.
    virtual void ImageDrawn(const QRectF &, const QImage &, const QPainter &) {}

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
        explicit TEngine(TTextDevice *owner)
            : QPaintEngine(AllFeatures)
            , FOwner(owner)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &place, const QPixmap &pixmap, const QRectF &) override
        {
            FOwner->ImageDrawn(place, pixmap.toImage(), *painter());
        }
        void drawImage(const QRectF &place, const QImage &image, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            FOwner->ImageDrawn(place, image, *painter());
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &point, const QTextItem &item) override
        {
            FOwner->TextDrawn(point, item, *painter(), systemClip());
        }
        Type type() const override { return User; }

    private:
        TTextDevice *FOwner;
    };

    QSize FSize;
    mutable TEngine FEngine;
};

// A paint device that keeps the texts drawn on it, as the glyph runs reach the paint engine:
// what a reader would see, whatever the drawing routine made of the text it was given. Nothing
// else is kept.
class TDrawnTexts : public TTextDevice
{
public:
    explicit TDrawnTexts(QSize size = QSize(800, 600))
        : TTextDevice(size)
    {
    }

    const QStringList &Texts() const { return FTexts; }
    // The pen colour of each text.
    const QList<QColor> &Colors() const { return FColors; }
    // The runs joined: a text drawn as several runs reads as one.
    QString Joined() const { return FTexts.join(QString()); }
    void Clear()
    {
        FTexts.clear();
        FColors.clear();
    }

protected:
    void TextDrawn(const QPointF &, const QTextItem &item, const QPainter &painter,
                   const QRegion &) override
    {
        FTexts.append(item.text());
        FColors.append(painter.pen().color());
    }

private:
    QStringList FTexts;
    QList<QColor> FColors;
};

// The texts a drawing routine draws.
inline QStringList DrawnTexts(const std::function<void(QPainter &)> &draw,
                              QSize size = QSize(800, 600))
{
    TDrawnTexts device(size);
    QPainter painter(&device);
    draw(painter);
    painter.end();
    return device.Texts();
}

// Whether what was drawn of the text reads as the whole text or as visibly cut: its start and
// the mark, or for a number '#' fill. A number drawn shorter without the mark fails.
inline ::testing::AssertionResult WholeOrMarked(const QString &text, const QString &drawn)
{
    if (drawn == text)
        return ::testing::AssertionSuccess();
    if (IsNumberText(text) && !drawn.isEmpty() &&
        std::all_of(drawn.cbegin(), drawn.cend(), [](QChar c) { return c == u'#'; }))
        return ::testing::AssertionSuccess();
    if (drawn.endsWith(CutMark) && text.startsWith(drawn.chopped(1)) &&
        (!IsNumberText(text) ||
         std::any_of(drawn.cbegin(), drawn.cend(), [](QChar c) { return c.isDigit(); })))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "drew \"" << drawn.toStdString() << "\" for \"" << text.toStdString() << "\"";
}

} // namespace TestSupport
