// The drawing of a waterfall: title, value axis, steps, captions and step names. Every measure is
// taken with the fonts of the painter's device, so that a printed page, whose resolution is many
// times the screen's, lays its texts out as the screen does.

#include "IntWaterfall.h"

#include "UtilDrawText.h"
#include "UtilFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr TAlphaColor Transparent = 0x00000000;
constexpr TAlphaColor StepLineColor = 0xFF808080;
const QColor GridColor(0xC0, 0xC0, 0xC0);

// The axis texts' font: the designer's own when one was given, else the chart's.
QFont AxisFont(const TChartAxis &axis, const QFont &base)
{
    const TTeeFont &font = *axis.LabelsFont();
    return font.IsDefault() ? base : font.QtFont(base);
}

// The title's font: the designer's own when one was given, else the chart's a third larger.
QFont TitleFont(const TChartTitle &title, const QFont &base)
{
    if (!title.Font()->IsDefault())
        return title.Font()->QtFont(base);
    QFont larger = base;
    if (base.pointSizeF() > 0)
        larger.setPointSizeF(base.pointSizeF() * 4 / 3);
    else if (base.pixelSize() > 0)
        larger.setPixelSize(base.pixelSize() * 4 / 3);
    return larger;
}

// Whether the place lies on none of the taken ones.
bool Free(const QRectF &place, const QList<QRectF> &taken)
{
    return std::none_of(taken.cbegin(), taken.cend(),
                        [&place](const QRectF &text) { return text.intersects(place); });
}

// The height a text takes when turned by the angle (degrees).
double TurnedHeight(const QFontMetricsF &metrics, const QString &text, int angle)
{
    const double turn = qDegreesToRadians(static_cast<double>(angle));
    return std::abs(metrics.horizontalAdvance(text) * std::sin(turn)) +
           std::abs(metrics.height() * std::cos(turn));
}

} // namespace

std::pair<double, double> TIntWaterfall::ValueRange() const
{
    if (FLeftAxis->FixedRange())
        return {FLeftAxis->Minimum(), FLeftAxis->Maximum()};
    double high = 0;
    double low = 0;
    for (qsizetype i = 0; i < FValues.size(); ++i) {
        high = std::max(high, FSeries[BaseAbove].Values[i] + FSeries[PartAbove].Values[i]);
        low = std::min(low, FSeries[BaseBelow].Values[i] + FSeries[PartBelow].Values[i]);
    }
    if (high == low)
        high = low + 1;
    return {low, high};
}

TWaterfallLayout TIntWaterfall::Layout(const QFont &font, const QPaintDevice *device,
                                       const QRectF &area) const
{
    TWaterfallLayout layout;
    layout.Area = area;
    const QFontMetricsF metrics(font, device);
    const double line = metrics.height();
    const double pad = std::round(line * 0.6);
    double top = area.top();
    if (FTitle->Shown()) {
        const double height = QFontMetricsF(TitleFont(*FTitle, font), device).height();
        layout.Title = QRectF(area.left(), top + pad / 2, area.width(), height);
        top += height + pad / 2;
    }
    std::tie(layout.Low, layout.High) = ValueRange();
    layout.Ticks = {layout.Low, layout.High};
    if (layout.Low < 0 && layout.High > 0)
        layout.Ticks.append(0);
    layout.Mask = FLeftAxis->AxisValuesFormat().isEmpty() ? FFormat : FLeftAxis->AxisValuesFormat();
    const bool left = FAxisVisible && FLeftAxis->Visible();
    layout.ValueTexts = left && FLeftAxis->Labels();
    layout.Grid = left && FLeftAxis->Grid()->Visible();
    layout.StepNames = FAxisVisible && FBottomAxis->Visible() && FBottomAxis->Labels();

    // Room for the value texts at the left, the captions above the highest step and the step
    // names below.
    double leftRoom = pad;
    if (layout.ValueTexts) {
        const QFontMetricsF texts(AxisFont(*FLeftAxis, font), device);
        for (double tick : std::as_const(layout.Ticks))
            leftRoom = std::max(leftRoom,
                                texts.horizontalAdvance(FormatNumber(layout.Mask, tick)) + 2 * pad);
    }
    double bottomRoom = pad;
    if (layout.StepNames) {
        const QFontMetricsF names(AxisFont(*FBottomAxis, font), device);
        double tallest = names.height();
        for (const QString &name : FSeries[PartAbove].Labels)
            tallest = std::max(tallest, TurnedHeight(names, name, FBottomAxis->LabelsAngle()));
        bottomRoom = tallest + pad;
    }
    // Captions below the lowest steps take a line between the plot and the step names.
    if (std::any_of(FValues.cbegin(), FValues.cend(),
                    [](const TWaterfallValue &value) { return value.Sum < 0; }))
        layout.CaptionRoom = line;
    bottomRoom += layout.CaptionRoom;
    layout.Plot = QRectF(QPointF(area.left() + leftRoom, top + line + pad),
                         QPointF(area.right() - pad, area.bottom() - bottomRoom));
    return layout;
}

void TIntWaterfall::DrawChart(QPainter &painter, const QRectF &area, int hover) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    painter.setPen(GridColor);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    const TWaterfallLayout layout = Layout(painter.font(), painter.device(), area);
    QList<QRectF> taken; // where texts stand
    if (!layout.Title.isNull()) {
        painter.save();
        painter.setFont(TitleFont(*FTitle, painter.font()));
        painter.setPen(QColor::fromRgba(FTitle->Font()->Color()));
        DrawFittedText(painter, layout.Title, Qt::AlignHCenter | Qt::AlignTop,
                       FTitle->Text().trimmed());
        taken.append(layout.Title);
        painter.restore();
    }
    if (FActive && !FValues.isEmpty() && layout.Plot.width() > 0 && layout.Plot.height() > 0) {
        DrawValueAxis(painter, layout, taken);
        DrawSteps(painter, layout, hover);
        DrawStepNames(painter, layout, taken);
        DrawCaptions(painter, layout, taken);
    }
    painter.restore();
}

void TIntWaterfall::DrawValueAxis(QPainter &painter, const TWaterfallLayout &layout,
                                  QList<QRectF> &taken) const
{
    const QRectF &plot = layout.Plot;
    if (layout.Grid) {
        painter.setPen(QPen(GridColor, FLeftAxis->Grid()->Width()));
        for (double tick : layout.Ticks) {
            const double y = layout.Y(tick);
            if (y >= plot.top() - 0.5 && y <= plot.bottom() + 0.5)
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    if (!layout.ValueTexts)
        return;
    painter.save();
    painter.setFont(AxisFont(*FLeftAxis, painter.font()));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double height = metrics.height();
    const double pad = plot.left() - layout.Area.left();
    for (double tick : layout.Ticks) {
        // The box is as wide as the room the widest text was given, less the gap to the plot. On
        // a plot too low for them all, a value whose text would stand on another's is left out.
        const QRectF box(layout.Area.left(), layout.Y(tick) - height / 2,
                         pad - std::max(2.0, height * 0.4), height);
        const QString text = FormatNumber(layout.Mask, tick);
        const double width = std::min(metrics.horizontalAdvance(text), box.width());
        const QRectF place(box.right() - width, box.top(), width, height);
        if (!Free(place, taken))
            continue;
        taken.append(place);
        DrawFittedText(painter, box, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.restore();
}

void TIntWaterfall::DrawSteps(QPainter &painter, const TWaterfallLayout &layout, int hover) const
{
    const QRectF &plot = layout.Plot;
    const int count = static_cast<int>(FValues.size());
    const double slot = plot.width() / count;
    painter.save();
    // A fixed range may leave steps outside: they end at the plot's edges.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    // Bars: the visible parts only; the bases are transparent.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        for (const auto &[base, part] :
             {std::pair(BaseAbove, PartAbove), std::pair(BaseBelow, PartBelow)}) {
            const QRectF bar = StepBar(layout, i, base, part);
            if (bar.isNull())
                continue;
            const QColor shown = QColor::fromRgba(FSeries[part].Colors[i]);
            painter.setBrush(i == hover ? shown.lighter(130) : shown);
            painter.drawRect(bar);
        }
    }
    // Lines drawn as stairs: each point holds its value across its slot.
    for (int s : {ZeroSeries, TotalSeries}) {
        const TWaterfallSeries &series = FSeries[s];
        if (!series.Active)
            continue;
        painter.setPen(QPen(QColor::fromRgba(StepLineColor), 1));
        QPolygonF stairs;
        for (int i = 0; i < count; ++i) {
            const double value = series.Values[i];
            stairs.append(QPointF(plot.left() + slot * i, layout.Y(value)));
            stairs.append(QPointF(plot.left() + slot * (i + 1), layout.Y(value)));
        }
        painter.drawPolyline(stairs);
    }
    painter.restore();
}

QRectF TIntWaterfall::StepBar(const TWaterfallLayout &layout, int step, int base, int part) const
{
    const QRectF &plot = layout.Plot;
    const double slot = plot.width() / static_cast<double>(FValues.size());
    const double left = plot.left() + slot * step + slot * 0.15;
    const double from = FSeries[base].Values[step];
    const double to = from + FSeries[part].Values[step];
    if (FSeries[part].Colors[step] == Transparent || from == to)
        return {};
    return {QPointF(left, layout.Y(std::max(from, to))),
            QPointF(left + slot * 0.7, layout.Y(std::min(from, to)))};
}

void TIntWaterfall::DrawStepNames(QPainter &painter, const TWaterfallLayout &layout,
                                  QList<QRectF> &taken) const
{
    if (!layout.StepNames)
        return;
    const QRectF &plot = layout.Plot;
    const int count = static_cast<int>(FValues.size());
    const double slot = plot.width() / count;
    painter.save();
    painter.setFont(AxisFont(*FBottomAxis, painter.font()));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double height = metrics.height();
    const double top = plot.bottom() + layout.CaptionRoom + std::max(2.0, height * 0.25);
    const int angle = FBottomAxis->LabelsAngle();
    for (int i = 0; i < count; ++i) {
        const QString &name = FSeries[PartAbove].Labels[i];
        if (angle % 360 == 0) {
            const QRectF box(plot.left() + slot * i, top, slot, height);
            const double width = std::min(metrics.horizontalAdvance(name), slot);
            taken.append(QRectF(box.center().x() - width / 2, box.top(), width, height));
            DrawFittedText(painter, box, Qt::AlignCenter, name);
            continue;
        }
        // A turned name ends at its step, below the plot.
        QTransform turn;
        turn.translate(plot.left() + slot * (i + 0.5), top);
        turn.rotate(-angle);
        const double width = metrics.horizontalAdvance(name);
        const QRectF box(-width, -height / 2, width, height);
        taken.append(turn.mapRect(box));
        painter.save();
        painter.setTransform(turn, true);
        DrawFittedText(painter, box, Qt::AlignRight | Qt::AlignVCenter, name);
        painter.restore();
    }
    painter.restore();
}

void TIntWaterfall::DrawCaptions(QPainter &painter, const TWaterfallLayout &layout,
                                 QList<QRectF> &taken) const
{
    const QRectF &plot = layout.Plot;
    const int count = static_cast<int>(FValues.size());
    const double slot = plot.width() / count;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double height = metrics.height();
    // A caption stands at its bar's end, above a step upwards and below one downwards.
    struct TCaption
    {
        QString Text;
        double Width = 0;
        double Center = 0;
        double Top = 0;
        int Step = 0;
    };
    QList<TCaption> captions;
    // The bars of every step: a caption stands clear of all but its own.
    QList<std::pair<int, QRectF>> bars;
    for (int i = 0; i < count; ++i) {
        const double center = plot.left() + slot * (i + 0.5);
        for (const auto &[base, part] :
             {std::pair(BaseAbove, PartAbove), std::pair(BaseBelow, PartBelow)}) {
            if (const QRectF bar = StepBar(layout, i, base, part); !bar.isNull())
                bars.append({i, bar.intersected(plot)});
        }
        if (const QString above = PointCaption(PartAbove, i); !above.isEmpty()) {
            const double end = FSeries[BaseAbove].Values[i] + FSeries[PartAbove].Values[i];
            captions.append({above, std::ceil(metrics.horizontalAdvance(above)) + 1, center,
                             layout.Y(end) - height - 2, i});
        }
        if (const QString below = PointCaption(PartBelow, i); !below.isEmpty()) {
            const double end = FSeries[BaseBelow].Values[i] + FSeries[PartBelow].Values[i];
            captions.append({below, std::ceil(metrics.horizontalAdvance(below)) + 1, center,
                             layout.Y(end) + 2, i});
        }
    }
    // Those no wider than their steps first, which cannot stand on each other; then the wider
    // ones from left to right.
    std::stable_partition(captions.begin(), captions.end(),
                          [slot](const TCaption &caption) { return caption.Width <= slot; });
    const QRectF room = layout.Area.adjusted(1, 1, -1, -1);
    const double half = slot * 0.35; // half a bar
    // A caption keeps a little room from the bars of other steps.
    const double clearance = std::max(2.0, height * 0.15);
    const auto clearOfOtherBars = [&bars, clearance](const QRectF &place, int step) {
        const QRectF kept = place.adjusted(-clearance, -clearance, clearance, clearance);
        return std::none_of(bars.cbegin(), bars.cend(), [&](const auto &bar) {
            return bar.first != step && bar.second.intersects(kept);
        });
    };
    painter.save();
    painter.setPen(Qt::black);
    for (const TCaption &caption : std::as_const(captions)) {
        // Centred on its bar; else as far left as it stands on no text, from ending at the
        // bar's right edge to starting at its left edge, so that it still stands at its bar.
        // Where none of these places is clear of the other texts and bars and within the
        // waterfall, the caption is left out.
        const double first = caption.Center + half - caption.Width;
        const double last = std::max(first, caption.Center - half);
        QList<double> lefts{first};
        for (const QRectF &text : std::as_const(taken)) {
            if (text.right() > first && text.right() < last)
                lefts.append(text.right());
        }
        lefts.append(last);
        std::sort(lefts.begin(), lefts.end());
        lefts.prepend(caption.Center - caption.Width / 2);
        for (const double left : std::as_const(lefts)) {
            const QRectF place(left, caption.Top, caption.Width, height);
            if (!room.contains(place) || !Free(place, taken) ||
                !clearOfOtherBars(place, caption.Step))
                continue;
            taken.append(place);
            DrawFittedText(painter, place, Qt::AlignCenter, caption.Text);
            break;
        }
    }
    painter.restore();
}

int TIntWaterfall::StepAt(const QPointF &point) const
{
    const int count = static_cast<int>(FValues.size());
    if (!FActive || count == 0)
        return -1;
    const QRectF plot = Layout(font(), this, QRectF(rect())).Plot;
    if (!plot.contains(point))
        return -1;
    const int step = static_cast<int>((point.x() - plot.left()) / (plot.width() / count));
    return std::clamp(step, 0, count - 1);
}
