// The legend of the plot in the room the chart has: the library writes its entries in one row
// below or above the plot, or in one column beside it, and cuts their texts to fit, down to a
// colour box without a name. The entries are placed where they read whole instead: a row that
// does not hold them goes into a column beside the plot, a column too wide for the chart into a
// row; where neither holds them all, the entries that do not fit are left out.

#include "QtChartPlot.h"

#include <QBarLegendMarker>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>

#include <algorithm>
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
        if (unlisted)
            marker->setVisible(false);
        else
            listed.append(marker);
    }
    if (!legend->isVisible())
        return;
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
    const TLegendFit fit = LegendFit(widths, metrics.height() + 6, width, height, FLegendAlignment);
    if (legend->alignment() != fit.Alignment)
        legend->setAlignment(fit.Alignment);
    // Where the library still cut an entry's text (it measures its room otherwise), one entry
    // fewer is shown, until none is cut; anew at another size.
    if (chart->size() != FLegendCutSize) {
        FLegendCutSize = chart->size();
        FLegendCut = 0;
    }
    if (legend->alignment() == fit.Alignment && LegendTextCut(*legend))
        ++FLegendCut;
    const qsizetype shown = std::max<qsizetype>(0, fit.Shown - FLegendCut);
    if (legend->alignment() != fit.Alignment)
        legend->setAlignment(fit.Alignment);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (listed.at(i)->isVisible() != (i < shown))
            listed.at(i)->setVisible(i < shown);
    }
}
