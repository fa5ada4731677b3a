/*
 * Paints a scroll bar by copying a picture shared through Qt's pixmap cache. Each paint first
 * checks that the bar is idle and that its style is one of two known ones. If so, the style
 * option, style and pixel ratio become a text key, and on a miss the style draws once into a
 * pixmap that later paints copy. Otherwise the base class paints. The press and release handlers
 * keep the flag that feeds this choice.
 */
#include "GridScrollBar.h"

#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

// The style under any proxies: they pass the drawing of scroll bars on to it.
const QStyle *BaseStyle(const QStyle *style)
{
    // A cast of null gives null, so the loop also ends on a missing base style and the caller has
    // to test the result.
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style;
}

// Styles that draw a scroll bar from its style option alone, without animations or state of
// their own.
bool DrawsFromOption(const QStyle *style)
{
    const QStyle *base = BaseStyle(style);
    if (!base)
        return false;
    const QLatin1StringView name(base->metaObject()->className());
    // The exact class name is compared because a cast would also accept derived styles, such as
    // Qt's style sheet style, which derives from the Windows one.
    return name == QLatin1StringView("QFusionStyle") || name == QLatin1StringView("QWindowsStyle");
}

// Everything of the option and the style that the picture depends on.
QString CacheKey(const QStyleOptionSlider &option, const QStyle *style, qreal ratio)
{
    QString key = QStringLiteral("TGridScrollBar");
    const qint64 parts[] = {option.rect.width(),
                            option.rect.height(),
                            option.orientation,
                            static_cast<qint64>(option.state),
                            static_cast<qint64>(option.subControls),
                            static_cast<qint64>(option.activeSubControls),
                            option.minimum,
                            option.maximum,
                            option.sliderPosition,
                            option.sliderValue,
                            option.singleStep,
                            option.pageStep,
                            option.upsideDown ? 1 : 0,
                            option.direction,
                            option.palette.cacheKey(),
                            static_cast<qint64>(reinterpret_cast<quintptr>(style)),
                            qRound64(ratio * 1000)};
    for (const qint64 part : parts) {
        // The separator keeps neighbouring parts apart: without it 1 and 23 would read like 12 and
        // 3. A ratio of 1.25 goes in as 1250, written 4e2.
        key += u':';
        key += QString::number(part, 16);
    }
    return key;
}

} // namespace

TGridScrollBar::TGridScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

bool TGridScrollBar::PaintsFromCache() const
{
    // FPressed also covers presses on the arrows and the groove, which isSliderDown does not
    // report.
    return !FPressed && !isSliderDown() && !underMouse() && DrawsFromOption(style());
}

void TGridScrollBar::paintEvent(QPaintEvent *event)
{
    if (!PaintsFromCache()) {
        QScrollBar::paintEvent(event);
        return;
    }
    // As QScrollBar paints itself when no part of it is pressed or under the mouse.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatio();
    const QString key = CacheKey(option, style(), ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(option.rect.size() * ratio);
        // With the ratio set, the style draws in logical coordinates: a bar of 16 by 200 at ratio
        // 1.5 fills 24 by 300 pixels.
        picture.setDevicePixelRatio(ratio);
        // A new pixmap has undefined content, which would show wherever the style leaves pixels
        // untouched.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.end();
        QPixmapCache::insert(key, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(option.rect.topLeft(), picture);
}

void TGridScrollBar::mousePressEvent(QMouseEvent *event)
{
    // Set before the base handler, so that a repaint made inside it already avoids the picture.
    FPressed = true;
    QScrollBar::mousePressEvent(event);
}

void TGridScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollBar::mouseReleaseEvent(event);
    FPressed = false;
}
