// The legend of the plot in the room the chart has: the library writes its entries in one row
// below or above the plot, or in one column beside it, and cuts their texts to fit, down to a
// colour box without a name. The entries are placed where they read whole instead: a row that
// does not hold them goes into a column beside the plot, a column too wide for the chart into a
// row; where neither holds them all, they go in rows of their own, as many as it takes, and the
// plot gives way to them. Only where even those rows leave the plot no room are the entries that
// do not fit left out.

#include "QtChartPlot.h"

#include <QAreaLegendMarker>
#include <QAreaSeries>
#include <QBarLegendMarker>
#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPieLegendMarker>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The library's legend may take this share of the chart's width beside the plot.
constexpr double ColumnShare = 0.4;

// The width of an entry: its colour box, the room round it and its text, with a few pixels to
// spare, so that the library never has to cut it.
double EntryWidth(const QFontMetricsF &metrics, const QString &text)
{
    return metrics.horizontalAdvance(text) + metrics.height() + 20;
}

bool Beside(Qt::Alignment alignment)
{
    return alignment == Qt::AlignLeft || alignment == Qt::AlignRight;
}

// Whether the library shows an entry of the legend with its text cut.
bool LegendTextCut(const QLegend &legend)
{
    const QList<QGraphicsItem *> items = legend.childItems();
    QList<const QGraphicsItem *> pending(items.cbegin(), items.cend());
    while (!pending.isEmpty()) {
        const QGraphicsItem *item = pending.takeLast();
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (text && text->isVisible() && text->toPlainText().endsWith(u"..."))
            return true;
        const QList<QGraphicsItem *> children = item->childItems();
        pending.append(QList<const QGraphicsItem *>(children.cbegin(), children.cend()));
    }
    return false;
}

// The entries in rows of the width, each row as many as it holds; none where an entry alone is
// wider than a row.
QList<QList<QLegendMarker *>> LegendRows(const QList<QLegendMarker *> &entries,
                                         const QList<double> &widths, double width)
{
    QList<QList<QLegendMarker *>> rows;
    double used = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (widths.at(i) > width)
            return {};
        if (rows.isEmpty() || used + widths.at(i) > width) {
            rows.append(QList<QLegendMarker *>());
            used = 0;
        }
        rows.last().append(entries.at(i));
        used += widths.at(i);
    }
    return rows;
}

// The plot keeps at least this share of the chart's height beside the legend's rows.
constexpr double RowsShare = 0.5;

// The colour an entry's box is filled with: its bar's, slice's or area's colour, or its line's
// (the stroke's: the library's marker of a line keeps a black pen whatever the line's colour).
QColor EntryColor(QLegendMarker &marker)
{
    if (auto *bar = qobject_cast<QBarLegendMarker *>(&marker))
        return bar->barset()->color();
    if (auto *slice = qobject_cast<QPieLegendMarker *>(&marker))
        return slice->slice()->color();
    if (auto *area = qobject_cast<QAreaLegendMarker *>(&marker))
        return area->series()->color();
    if (const auto *line = qobject_cast<const QXYSeries *>(marker.series()))
        return line->color();
    return marker.brush().color();
}

// The entry as a key of its colour: a line shows its stroke, everything else a box filled with
// its colour (the library's box of a bar, area or slice follows the series' outline, which is
// hidden, and its pattern).
void ShowColour(QLegendMarker &marker)
{
    if (marker.type() == QLegendMarker::LegendMarkerTypeXY) {
        if (marker.shape() != QLegend::MarkerShapeFromSeries)
            marker.setShape(QLegend::MarkerShapeFromSeries);
        return;
    }
    const QColor colour = EntryColor(marker);
    if (marker.shape() != QLegend::MarkerShapeRectangle)
        marker.setShape(QLegend::MarkerShapeRectangle);
    if (marker.brush() != QBrush(colour))
        marker.setBrush(colour);
    if (marker.pen() != QPen(colour))
        marker.setPen(colour);
}

} // namespace

TLegendFit LegendFit(const QList<double> &widths, double lineHeight, double width, double height,
                     Qt::Alignment wanted)
{
    // How many entries, from the first, a row or a column holds.
    const auto inRow = [&] {
        qsizetype count = 0;
        double used = 0;
        for (const double entry : widths) {
            used += entry;
            if (used > width)
                break;
            ++count;
        }
        return count;
    };
    const auto inColumn = [&] {
        // The legend keeps a line of its own room above and below its entries.
        const auto lines = qsizetype(std::max(0.0, (height - 2 * lineHeight) / lineHeight));
        qsizetype count = 0;
        for (const double entry : widths) {
            if (entry > width * ColumnShare || count >= lines)
                break;
            ++count;
        }
        return count;
    };
    const qsizetype all = widths.size();
    const qsizetype row = inRow();
    const qsizetype column = inColumn();
    const Qt::Alignment rowSide = Beside(wanted) ? Qt::AlignBottom : wanted;
    const Qt::Alignment columnSide = Beside(wanted) ? wanted : Qt::AlignRight;
    if (Beside(wanted) ? column == all : row < all && column == all)
        return {columnSide, all};
    if (row == all)
        return {rowSide, all};
    // Neither holds them all: whichever holds more, the one asked for when both hold as many.
    if (Beside(wanted))
        return column >= row ? TLegendFit{columnSide, column} : TLegendFit{rowSide, row};
    return row >= column ? TLegendFit{rowSide, row} : TLegendFit{columnSide, column};
}

void TQtChartPlot::FitLegend()
{
    if (!FView)
        return;
    QChart *chart = FView->chart();
    QLegend *legend = chart->legend();
    // The library makes a series' entries when it draws it first: they are sorted out each time.
    QList<QLegendMarker *> listed;
    for (QLegendMarker *marker : legend->markers()) {
        auto *barMarker = qobject_cast<QBarLegendMarker *>(marker);
        const bool unlisted = FUnlisted.Series.contains(marker->series()) ||
                              (barMarker && FUnlisted.Sets.contains(barMarker->barset()));
        if (unlisted) {
            marker->setVisible(false);
            continue;
        }
        ShowColour(*marker);
        listed.append(marker);
    }
    if (!legend->isVisible()) {
        PlaceLegendRows({}, Qt::AlignBottom);
        return;
    }
    const QFontMetricsF metrics(legend->font());
    QList<double> widths;
    widths.reserve(listed.size());
    for (const QLegendMarker *marker : std::as_const(listed))
        widths.append(EntryWidth(metrics, marker->label()));
    const QMargins margins = chart->margins();
    // The legend keeps room of its own at its ends.
    const double width =
        chart->size().width() - margins.left() - margins.right() - 2 * metrics.height();
    double height = chart->size().height() - margins.top() - margins.bottom();
    if (!chart->title().isEmpty())
        height -= QFontMetricsF(chart->titleFont()).height();
    const double lineHeight = metrics.height() + 6;
    // The rows' own room is not the plot's: judged as if they were not there.
    height += FLegendRowsRoom;
    const TLegendFit fit = LegendFit(widths, lineHeight, width, height, FLegendAlignment);
    const Qt::Alignment rowSide = Beside(FLegendAlignment) ? Qt::AlignBottom : FLegendAlignment;
    // Where the library still cut an entry's text (it measures its room otherwise), the entries
    // go into rows of their own, anew at another size.
    if (chart->size() != FLegendCutSize) {
        FLegendCutSize = chart->size();
        FLegendCut = 0;
    }
    if (!FLegendRows && legend->alignment() == fit.Alignment && LegendTextCut(*legend))
        ++FLegendCut;
    const qsizetype shown = std::max<qsizetype>(0, fit.Shown - FLegendCut);
    // The rows stand below the axes' texts and so reach across the whole chart.
    const double rowWidth = chart->size().width() - 2 * ChartMargin - 2 * metrics.height();
    const QList<QList<QLegendMarker *>> rows = shown < listed.size()
                                                   ? LegendRows(listed, widths, rowWidth)
                                                   : QList<QList<QLegendMarker *>>();
    if (!rows.isEmpty() && rows.size() * lineHeight <= height * RowsShare) {
        // The library's legend keeps its place but shows nothing: the rows stand for it.
        for (QLegendMarker *marker : std::as_const(listed)) {
            if (marker->isVisible())
                marker->setVisible(false);
        }
        if (legend->alignment() != rowSide)
            legend->setAlignment(rowSide);
        PlaceLegendRows(rows, rowSide);
        return;
    }
    PlaceLegendRows({}, rowSide);
    if (legend->alignment() != fit.Alignment)
        legend->setAlignment(fit.Alignment);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (listed.at(i)->isVisible() != (i < shown))
            listed.at(i)->setVisible(i < shown);
    }
}

void TQtChartPlot::PlaceLegendRows(const QList<QList<QLegendMarker *>> &rows, Qt::Alignment side)
{
    QChart *chart = FView->chart();
    const QFontMetricsF metrics(chart->legend()->font());
    const double lineHeight = metrics.height() + 6;
    const int room = rows.isEmpty() ? 0 : int(std::ceil(rows.size() * lineHeight));
    if (room != FLegendRowsRoom) {
        QMargins margins = chart->margins();
        if (side == Qt::AlignTop)
            margins.setTop(margins.top() - FLegendRowsRoom + room);
        else
            margins.setBottom(margins.bottom() - FLegendRowsRoom + room);
        FLegendRowsRoom = room;
        chart->setMargins(margins);
    }
    // Placed anew each time (the new margin may have placed them already).
    if (FLegendRows)
        delete FLegendRows.data();
    if (rows.isEmpty())
        return;
    FLegendRows = new QGraphicsWidget(chart);
    const double width = chart->size().width() - 2 * ChartMargin;
    double top = side == Qt::AlignTop ? ChartMargin : chart->size().height() - ChartMargin - room;
    const double box = metrics.height() * 0.6;
    for (const QList<QLegendMarker *> &row : rows) {
        QList<double> widths;
        for (const QLegendMarker *marker : row)
            widths.append(EntryWidth(metrics, marker->label()));
        double x = ChartMargin + (width - std::accumulate(widths.cbegin(), widths.cend(), 0.0)) / 2;
        for (qsizetype i = 0; i < row.size(); ++i) {
            QLegendMarker &marker = *row.at(i);
            auto *colour =
                new QGraphicsRectItem(x + 4, top + (lineHeight - box) / 2, box, box, FLegendRows);
            colour->setBrush(EntryColor(marker));
            colour->setPen(Qt::NoPen);
            auto *text = new QGraphicsSimpleTextItem(marker.label(), FLegendRows);
            text->setFont(chart->legend()->font());
            text->setBrush(chart->legend()->labelColor());
            text->setPos(x + 4 + box + 6, top + (lineHeight - metrics.height()) / 2);
            x += widths.at(i);
        }
        top += lineHeight;
    }
}
