#pragma once

#include "DrawnTexts.h"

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
class TDrawnTextPlaces : public TTextDevice
{
public:
    explicit TDrawnTextPlaces(QSize size)
        : TTextDevice(size)
    {
    }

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
    void TextDrawn(const QPointF &point, const QTextItem &item, const QPainter &painter,
                   const QRegion &systemClip) override
    {
        const QFontMetricsF metrics(item.font());
        const QRectF logical(point.x(), point.y() - metrics.ascent(), item.width(),
                             metrics.height());
        const QTransform toDevice = painter.deviceTransform();
        const QRectF place = toDevice.mapRect(logical);
        QRectF visible = place.intersected(QRectF(QPointF(0, 0), QSizeF(Size())));
        if (painter.hasClipping())
            visible = visible.intersected(toDevice.mapRect(painter.clipBoundingRect()));
        if (!systemClip.isEmpty())
            visible = visible.intersected(QRectF(systemClip.boundingRect()));
        FPlaces.append({item.text(), place, visible});
    }

private:
    QList<TDrawnTextPlace> FPlaces;
};

// Fails for a text drawn as a number marked as cut ("13,8…", '#' fill).
inline void ExpectNoCutNumber(const QString &text)
{
    EXPECT_FALSE(text.contains(u'#')) << "a number filled with '#'";
    EXPECT_FALSE(text.endsWith(CutMark) && IsNumberText(text.chopped(1)))
        << "\"" << text.toStdString() << "\" is a cut number";
}

// Fails for a text of the places drawn as a cut number or standing on another of them.
inline void ExpectWholeAndApart(const QList<TDrawnTextPlace> &places)
{
    for (qsizetype i = 0; i < places.size(); ++i) {
        const TDrawnTextPlace &place = places.at(i);
        ExpectNoCutNumber(place.Text);
        for (qsizetype j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(place.Place.adjusted(0.5, 0.5, -0.5, -0.5).intersects(places.at(j).Place))
                << "\"" << place.Text.toStdString() << "\" stands on \""
                << places.at(j).Text.toStdString() << "\"";
    }
}

} // namespace TestSupport
