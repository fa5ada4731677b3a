#pragma once

#include "DrawnTextPlaces.h"
#include "IntChart.h"
#include "UtilDrawText.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace TestSupport {

// The texts a person sees on the business chart, with their places on it.
inline QList<TDrawnTextPlace> ChartTextsSeen(const TIntChart &chart)
{
    TDrawnTextPlaces device(chart.size());
    QPainter painter(&device);
    const_cast<TIntChart &>(chart).render(&painter);
    painter.end();
    return device.Seen();
}

// The bars the library draws on the plot of the business chart, where they stand on it.
inline QList<QRectF> ChartBarsSeen(const TIntChart &chart)
{
    QList<QRectF> bars;
    const auto *view = qobject_cast<const QChartView *>(chart.View());
    if (!view)
        return bars;
    const QChart *plot = view->chart();
    const QPoint viewport = view->viewport()->mapTo(&chart, QPoint(0, 0));
    const QRectF area = plot->mapRectToScene(plot->plotArea());
    for (const QGraphicsItem *item : plot->scene()->items()) {
        const auto *bar = dynamic_cast<const QGraphicsRectItem *>(item);
        if (!bar || !bar->isVisible() || bar->rect().isEmpty() ||
            !area.contains(bar->sceneBoundingRect().center()))
            continue;
        bars.append(QRectF(view->mapFromScene(bar->sceneBoundingRect()).boundingRect())
                        .translated(viewport));
    }
    return bars;
}

// Whether the business chart's bars lie across (horizontal bars).
inline bool HorizontalBars(const TIntChart &chart)
{
    const auto *view = qobject_cast<const QChartView *>(chart.View());
    if (!view)
        return false;
    const QList<QAbstractSeries *> series = view->chart()->series();
    return std::any_of(series.cbegin(), series.cend(), [](const QAbstractSeries *one) {
        return one->type() == QAbstractSeries::SeriesTypeHorizontalBar ||
               one->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar ||
               one->type() == QAbstractSeries::SeriesTypeHorizontalPercentBar;
    });
}

// Whether the text shows nothing: a category left out is written as zero-width spaces.
inline bool BlankText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isSpace() || c == QChar(0x200B); });
}

// Whether a text drawn on a chart still names what it stands for: no lone mark of a cut text, no
// letter or three with the mark, no number cut, and a number wholly in sight.
inline ::testing::AssertionResult ReadsWhole(const TDrawnTextPlace &drawn)
{
    const QString text = drawn.Text.trimmed();
    QString stem = text;
    if (stem.endsWith(QChar(0x2026)))
        stem.chop(1);
    else if (stem.endsWith(u"..."))
        stem.chop(3);
    if (stem != text) {
        if (stem.size() < 4)
            return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" is cut";
        if (IsNumberText(stem))
            return ::testing::AssertionFailure()
                   << "the number \"" << text.toStdString() << "\" is cut";
    }
    const bool inSight = drawn.Visible.left() <= drawn.Place.left() + 0.5 &&
                         drawn.Visible.right() >= drawn.Place.right() - 0.5 &&
                         drawn.Visible.top() <= drawn.Place.top() + 0.5 &&
                         drawn.Visible.bottom() >= drawn.Place.bottom() - 0.5;
    if (IsNumberText(text) && !inSight)
        return ::testing::AssertionFailure()
               << "the number \"" << text.toStdString() << "\" is cut at the chart's edge";
    return ::testing::AssertionSuccess();
}

// Every text seen reads whole and none stands on another. The texts that show something are
// returned.
inline QList<TDrawnTextPlace> ExpectTextsWholeAndApart(const QList<TDrawnTextPlace> &seen,
                                                       const std::string &where)
{
    QList<TDrawnTextPlace> shown;
    for (const TDrawnTextPlace &text : seen) {
        if (!BlankText(text.Text))
            shown.append(text);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(ReadsWhole(shown.at(i))) << where;
        for (qsizetype k = i + 1; k < shown.size(); ++k) {
            // Lines of text touch in their leading: a third of a line is on another.
            const QRectF both = shown.at(i).Place.intersected(shown.at(k).Place);
            const double line = std::min({shown.at(i).Place.height(), shown.at(i).Place.width(),
                                          shown.at(k).Place.height(), shown.at(k).Place.width()});
            EXPECT_FALSE(both.width() > line / 3 && both.height() > line / 3)
                << where << ": \"" << shown.at(i).Text.toStdString() << "\" on \""
                << shown.at(k).Text.toStdString() << "\"";
        }
    }
    return shown;
}

// Every text drawn on the chart reads whole, none stands on another, and every entry the legend
// shows has its name drawn. The texts seen are returned for further checks.
inline QList<TDrawnTextPlace> ExpectChartTextsWhole(const TIntChart &chart,
                                                    const std::string &where)
{
    const QList<TDrawnTextPlace> shown = ExpectTextsWholeAndApart(ChartTextsSeen(chart), where);
    const auto *view = qobject_cast<const QChartView *>(chart.View());
    if (!view)
        return shown;
    for (const QLegendMarker *marker : view->chart()->legend()->markers()) {
        if (!view->chart()->legend()->isVisible() || !marker->isVisible() ||
            marker->label().isEmpty())
            continue;
        const bool named = std::any_of(shown.cbegin(), shown.cend(), [marker](const auto &text) {
            return text.Text == marker->label();
        });
        EXPECT_TRUE(named) << where << ": the legend entry \"" << marker->label().toStdString()
                           << "\" is drawn without its name";
    }
    return shown;
}

// A value caption of a chart, drawn or left out, and where it would stand on the chart widget.
struct TCaptionPlace
{
    QString Text;
    QRectF Place;
    bool Drawn = false;
};

// The value captions of the chart: the texts written over the plot beside their points.
inline QList<TCaptionPlace> CaptionPlaces(const TIntChart &chart)
{
    const auto *view = qobject_cast<const QChartView *>(chart.View());
    const QChart *plot = view->chart();
    const QPoint viewport = view->viewport()->mapTo(&chart, QPoint(0, 0));
    QList<TCaptionPlace> places;
    for (const QGraphicsItem *item : plot->childItems()) {
        const auto *caption = dynamic_cast<const QGraphicsSimpleTextItem *>(item);
        if (!caption)
            continue;
        const QRectF place = QRectF(view->mapFromScene(caption->sceneBoundingRect()).boundingRect())
                                 .translated(viewport);
        places.append({caption->text(), place, caption->isVisible()});
    }
    return places;
}

// Whether the boxes meet by more than the inset.
inline bool BoxesMeet(const QRectF &a, const QRectF &b, double inset)
{
    return a.adjusted(inset, inset, -inset, -inset).intersects(b);
}

// Every caption drawn stands on no other drawn text, no other caption and no bar but its own;
// every caption left out would have stood on one of them, or beyond the chart's edge. Judged on
// what the chart draws: its texts as their glyphs reach the screen, its bars as the library
// draws them. Returns how many captions are drawn.
inline qsizetype ExpectCaptionsWhereRoom(const TIntChart &chart, const std::string &where)
{
    const QList<TCaptionPlace> captions = CaptionPlaces(chart);
    const QList<QRectF> bars = ChartBarsSeen(chart);
    const bool across = HorizontalBars(chart);
    // The texts drawn that are no caption, and the captions drawn.
    QList<TDrawnTextPlace> others;
    for (const TDrawnTextPlace &text : ChartTextsSeen(chart)) {
        if (BlankText(text.Text))
            continue;
        const bool caption =
            std::any_of(captions.cbegin(), captions.cend(), [&](const TCaptionPlace &one) {
                return one.Drawn && one.Text == text.Text &&
                       one.Place.adjusted(-1, -1, 1, 1).contains(text.Place.center());
            });
        if (!caption)
            others.append(text);
    }
    const QRectF whole = QRectF(chart.rect());
    qsizetype drawn = 0;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const TCaptionPlace &caption = captions.at(i);
        const std::string name = where + ": \"" + caption.Text.toStdString() + "\"";
        const QPointF middle = caption.Place.center();
        const auto ownBar = [&](const QRectF &bar) {
            return across ? bar.top() <= middle.y() && middle.y() <= bar.bottom()
                          : bar.left() <= middle.x() && middle.x() <= bar.right();
        };
        if (caption.Drawn) {
            ++drawn;
            for (const TDrawnTextPlace &text : std::as_const(others))
                EXPECT_FALSE(BoxesMeet(caption.Place, text.Place, 0.5))
                    << name << " stands on \"" << text.Text.toStdString() << "\"";
            for (qsizetype k = i + 1; k < captions.size(); ++k)
                EXPECT_FALSE(captions.at(k).Drawn &&
                             BoxesMeet(caption.Place, captions.at(k).Place, 0.5))
                    << name << " stands on the caption \"" << captions.at(k).Text.toStdString()
                    << "\"";
            for (const QRectF &bar : bars)
                EXPECT_FALSE(!ownBar(bar) && BoxesMeet(bar, caption.Place, 1))
                    << name << " on a bar";
            continue;
        }
        // Left out: it would have met a text drawn (a caption too), another bar, or the edge.
        const bool onText =
            std::any_of(
                others.cbegin(), others.cend(),
                [&](const auto &text) { return BoxesMeet(caption.Place, text.Place, -2); }) ||
            std::any_of(captions.cbegin(), captions.cend(), [&](const TCaptionPlace &other) {
                return other.Drawn && BoxesMeet(caption.Place, other.Place, -2);
            });
        const bool onBar = std::any_of(bars.cbegin(), bars.cend(), [&](const QRectF &bar) {
            return !ownBar(bar) && BoxesMeet(bar, caption.Place, -1);
        });
        const bool beyond = !whole.adjusted(2, 2, -2, -2).contains(caption.Place);
        EXPECT_TRUE(onText || onBar || beyond) << name << " is left out though it has room";
    }
    return drawn;
}

} // namespace TestSupport
