/*
 * Keeps a label showing the map's picture at the label's current size, in a modal desktop dialog
 * or on a phone page. ZoomMapChart picks the layout and attaches a TMapZoomImage to the label,
 * which draws once when constructed and again on each resize, both through DrawMapZoomImage.
 */
#include "MapChartZoom.h"

#include "UtilDraw.h"
#include "UtilGlobals.h"
#include "ZoomDialog.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <memory>

namespace {

// Redraws the map's picture whenever the zoom's picture label changes its size.
class TMapZoomImage : public QObject
{
public:
    TMapZoomImage(TIntMapChart *map, QLabel *image, TAlphaColor background)
        : QObject(image)
        , FMap(map)
        , FImage(image)
        , FBackground(background)
    {
        image->installEventFilter(this);
        DrawMapZoomImage(FMap, FImage, FBackground);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FImage && event->type() == QEvent::Resize)
            DrawMapZoomImage(FMap, FImage, FBackground);
        return QObject::eventFilter(watched, event);
    }

private:
    // If the map is destroyed while the zoom is open, this turns null and DrawMapZoomImage leaves
    // the last picture standing.
    QPointer<TIntMapChart> FMap;
    QPointer<QLabel> FImage;
    TAlphaColor FBackground;
};

} // namespace

void DrawMapZoomImage(const TIntMapChart *map, QLabel *image, TAlphaColor background)
{
    if (!map || !image || image->width() <= 0 || image->height() <= 0)
        return;
    QImage canvas(image->size(), QImage::Format_ARGB32);
    // fromRgba keeps the background's alpha, which QColor's plain QRgb constructor would ignore.
    canvas.fill(QColor::fromRgba(background));
    QPainter painter(&canvas);
    DrawFittedImage(painter, QRectF(canvas.rect()), map->Picture());
    painter.end();
    image->setPixmap(QPixmap::fromImage(canvas));
}

void TMapChartZoomOpener::ZoomMapChart(TIntMapChart *map)
{
    if (!map)
        return;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktopZoomForm>();
        // The watcher is the label's child, so it is freed with the form after exec returns.
        new TMapZoomImage(map, form->Image(), BackColor);
        form->exec();
        return;
    }
    ShowAppZoom(map, [map](TAppZoomForm &page) {
        page.WatchObject(map);
        new TMapZoomImage(map, page.Image(), 0xFFFFFFFF);
    });
}
