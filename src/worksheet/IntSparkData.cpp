/*
 * Folds the flat records of a query reply into a matrix of rows, series and keys, and paints one
 * row of it as bars, stacked bars, lines or areas. The columns, the chart column and the series
 * have to be registered before loading, because their number and order fix the shape of the
 * arrays. Loading finds the keys first, then the rows, whose arrays are sized by the keys, then
 * puts each record's numbers in their cells and works out the ranges. Drawing only reads that
 * result and takes its scale from the stored ranges.
 */
#include "IntSparkData.h"

#include "CommandTable.h"
#include "IntSparkColumn.h"
#include "IntSparkItem.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Doubles as the mark for "no colour set": a series colour equal to it is replaced in
// SeriesColors.
constexpr TAlphaColor Black = 0xFF000000;

// The distinct texts among the records' texts, compared without regard to case, in the order of
// their sort texts: each record gets the place of its text. A text met again in other letters
// joins the first one met, which is the one kept.
struct TDistinctTexts
{
    QStringList Texts;       // the kept text of each place
    QList<int> RecordPlaces; // per record, its text's place
};

// texts: per record; order: the text that orders a text (its value part for keys, the text
// itself for rows).
TDistinctTexts Distinct(const QStringList &texts, QString (*order)(const QString &))
{
    // Equal texts (letter for letter) are sorted once: a large reply repeats few texts.
    QHash<QString, int> exact;
    // Holds the texts in the order first met; the hash value is the index here, and keys, sorted
    // and place all run parallel to it or index into it.
    QStringList unique;
    QList<int> recordUnique(texts.size());
    for (qsizetype r = 0; r < texts.size(); ++r) {
        const QString &text = texts.at(r);
        auto found = exact.constFind(text);
        if (found == exact.constEnd()) {
            found = exact.insert(text, static_cast<int>(unique.size()));
            unique.append(text);
        }
        recordUnique[r] = found.value();
    }
    // Sort keys are built once per unique text, so the sort compares prepared keys instead of
    // collating the strings again at each step.
    struct TKey
    {
        QCollatorSortKey Order;
        QCollatorSortKey Whole;
    };
    QList<TKey> keys;
    keys.reserve(unique.size());
    for (const QString &text : std::as_const(unique))
        keys.append({SortKeyNoCase(order(text)), SortKeyNoCase(text)});
    QList<int> sorted(unique.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    // Whole breaks ties between equal order texts, which puts texts differing only in case side by
    // side. Stability then keeps the first one met in front, so it is the one kept below.
    std::stable_sort(sorted.begin(), sorted.end(), [&keys](int a, int b) {
        const int c = keys.at(a).Order.compare(keys.at(b).Order);
        return c != 0 ? c < 0 : keys.at(a).Whole.compare(keys.at(b).Whole) < 0;
    });
    TDistinctTexts result;
    QList<int> place(unique.size());
    // A new place opens only when the whole text differs from its neighbour's. For the records b,
    // A, a, b the unique texts are b, A, a, sorted gives 1, 2, 0, Texts becomes A, b, and the
    // records get the places 1, 0, 0, 1.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const int u = sorted.at(i);
        if (i == 0 || keys.at(sorted.at(i - 1)).Whole.compare(keys.at(u).Whole) != 0)
            result.Texts.append(unique.at(u));
        place[u] = static_cast<int>(result.Texts.size()) - 1;
    }
    result.RecordPlaces.resize(texts.size());
    for (qsizetype r = 0; r < texts.size(); ++r)
        result.RecordPlaces[r] = place.at(recordUnique.at(r));
    return result;
}

QString Itself(const QString &text)
{
    return text;
}

QString ValuePart(const QString &text)
{
    return ValueOrText(text);
}

QString FieldText(const TCommandTable &table, int record, int field)
{
    return table.Value(record, field).ToText();
}

QColor Argb(TAlphaColor color)
{
    return QColor::fromRgba(color);
}

// The colours of one drawn series.
struct TSeriesColors
{
    TAlphaColor Base = Black;
    TAlphaColor Min = Black;
    TAlphaColor Max = Black;
    TAlphaColor Negative = Black;
};

// Resolves the fallbacks in two steps: the base colour is the series' own or the scheme's, and the
// other three fall back to that base. Base therefore has to be settled before orBase is used.
TSeriesColors SeriesColors(const TIntSparkItem *series, TColorSchema schema)
{
    TSeriesColors colors;
    colors.Base = series->Color() != Black ? series->Color() : SchemaColor(schema, series->Index());
    const auto orBase = [&colors](TAlphaColor color) {
        return color != Black ? color : colors.Base;
    };
    colors.Min = orBase(series->MinColor());
    colors.Max = orBase(series->MaxColor());
    colors.Negative = orBase(series->NegativeColor());
    return colors;
}

// The colour of a bar: a later rule wins.
TAlphaColor PointColor(const TSeriesColors &colors, double u, double min, double max)
{
    TAlphaColor color = colors.Base;
    if (u < 0)
        color = colors.Negative;
    if (u == min && colors.Min != colors.Base)
        color = colors.Min;
    if (u == max && colors.Max != colors.Base)
        color = colors.Max;
    return color;
}

// Gives 0 instead of dividing by zero, so a chart without keys gets bars of no width.
double Ratio(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

} // namespace

TIntSparkData::TIntSparkData(QObject *owner)
    : QObject(owner)
{
}

// Drops the pointers without deleting what they point to. Apart from the chart column they are
// plain pointers, so this has to run before the grid's columns or series go away, or a later load
// or draw would follow dead ones.
void TIntSparkData::Clear()
{
    FChartColumn = nullptr;
    FColumns.clear();
    FValues.clear();
    FKeys.clear();
    FRows.clear();
}

// The place given here is also the column's index in each row's Items, since LoadRows fills them
// in the same order; GetItem relies on that.
void TIntSparkData::AddColumn(TIntSparkColumn *column)
{
    column->DataIndex = static_cast<int>(FColumns.size());
    FColumns.append(column);
}

// The order of the calls gives the series index used in Values, ValuesMin and ValuesMax. A series
// added after Load has no arrays until the next Load, while Draw counts on one per series.
void TIntSparkData::AddValue(TIntSparkItem *value)
{
    FValues.append(value);
}

QString TIntSparkData::GetItem(int row, int item) const
{
    if (row < 0 || row >= FRows.size())
        return QString();
    const QStringList &items = FRows.at(row).Items;
    return item >= 0 && item < items.size() ? items.at(item) : QString();
}

// Fills recordKeys with one key index per record. Without a chart column both lists stay empty,
// which is why Load tests the chart column before it reads recordKeys.
void TIntSparkData::LoadKeys(const TCommandTable &table, QList<int> &recordKeys)
{
    FKeys.clear();
    recordKeys.clear();
    if (!FChartColumn)
        return;
    QStringList texts;
    texts.reserve(table.RecordCount());
    for (int r = 0; r < table.RecordCount(); ++r)
        texts.append(FieldText(table, r, FChartColumn->FieldIndex));
    // A key is known by its whole text (two months captioned alike stay two keys) and ordered
    // by its caption.
    TDistinctTexts keys = Distinct(texts, ValuePart);
    FKeys = std::move(keys.Texts);
    recordKeys = std::move(keys.RecordPlaces);
}

// Needs FKeys to be filled already, because each row's value lists get one zero per key. With no
// columns, the records share one id and fold into a single row.
void TIntSparkData::LoadRows(const TCommandTable &table, QList<int> &recordRows)
{
    FRows.clear();
    const int count = table.RecordCount();
    QStringList ids;
    ids.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList parts;
        parts.reserve(FColumns.size());
        // The id is built from the key parts only, so records whose items differ just in caption
        // fall into the same row.
        for (const TIntSparkColumn *column : std::as_const(FColumns))
            parts.append(KeyOf(FieldText(table, r, column->FieldIndex)));
        ids.append(parts.join(u'\t'));
    }
    TDistinctTexts rows = Distinct(ids, Itself);
    recordRows = std::move(rows.RecordPlaces);
    const qsizetype series = FValues.size();
    FRows.resize(rows.Texts.size());
    for (qsizetype i = 0; i < FRows.size(); ++i) {
        TSparkDataRow &row = FRows[i];
        row.Id = rows.Texts.at(i);
        row.ValuesMin.fill(0, series);
        row.ValuesMax.fill(0, series);
        row.Values.fill(QList<double>(FKeys.size(), 0.0), series);
    }
    // The first record of a row gives its item texts.
    QList<bool> named(FRows.size(), false);
    for (int r = 0; r < count; ++r) {
        const int place = recordRows.at(r);
        if (named.at(place))
            continue;
        named[place] = true;
        QStringList &items = FRows[place].Items;
        for (const TIntSparkColumn *column : std::as_const(FColumns))
            items.append(FieldText(table, r, column->FieldIndex));
    }
}

int TIntSparkData::Load(const TCommandTable &table)
{
    ShowWait();
    QList<int> recordKeys;
    QList<int> recordRows;
    LoadKeys(table, recordKeys);
    LoadRows(table, recordRows);
    const qsizetype series = FValues.size();
    // Without a chart column there are no keys and so no cells to fill; the rows still exist with
    // their item texts.
    if (FChartColumn) {
        // Whether a series has had a value in a row yet.
        QList<bool> seen(FRows.size() * series, false);
        // The two index lists lead each record straight to its cell. Cells that no record reaches
        // keep the 0 from LoadRows, and a repeated row and key keeps the later record's value.
        for (int r = 0; r < table.RecordCount(); ++r) {
            const int k = recordKeys.at(r);
            TSparkDataRow &row = FRows[recordRows.at(r)];
            for (qsizetype s = 0; s < series; ++s) {
                const double x = table.Value(r, FValues.at(s)->FieldIndex).ToDouble();
                row.Values[s][k] = x;
                row.Min = std::min(row.Min, x);
                row.Max = std::max(row.Max, x);
                // One flat list serves all rows: with 3 series, row 2 and series 1 use flag 2 * 3
                // + 1 = 7.
                const qsizetype flag = recordRows.at(r) * series + s;
                // The first value replaces the initial 0, so a series with 5 and 8 has the minimum
                // 5, whereas the row's Min stays at 0.
                if (!seen.at(flag)) {
                    seen[flag] = true;
                    row.ValuesMin[s] = x;
                    row.ValuesMax[s] = x;
                } else {
                    row.ValuesMin[s] = std::min(row.ValuesMin.at(s), x);
                    row.ValuesMax[s] = std::max(row.ValuesMax.at(s), x);
                }
            }
        }
    }
    for (TSparkDataRow &row : FRows) {
        row.StackedMin = 0;
        row.StackedMax = 0;
        // Positive and negative values are summed apart because the stacked bars grow both ways
        // from zero. Values 4, -3 and 2 under one key give 6 upwards and -3 downwards, not a total
        // of 3.
        for (qsizetype k = 0; k < FKeys.size(); ++k) {
            double positive = 0;
            double negative = 0;
            for (qsizetype s = 0; s < series; ++s) {
                const double u = row.Values.at(s).at(k);
                if (u > 0)
                    positive += u;
                else if (u < 0)
                    negative += u;
            }
            row.StackedMax = std::max(row.StackedMax, positive);
            row.StackedMin = std::min(row.StackedMin, negative);
        }
    }
    HideWait();
    return RowCount();
}

void TIntSparkData::Draw(int row, QPainter &painter, const QRectF &rect, TSparkLayout layout,
                         TColorSchema schema) const
{
    if (row < 0 || row >= FRows.size() || FValues.isEmpty())
        return;
    const TSparkDataRow &data = FRows.at(row);
    const qsizetype keys = FKeys.size();
    const qsizetype series = FValues.size();
    const double left = rect.left();
    const double right = rect.right();
    const double bottom = rect.bottom();
    const double w = rect.width();
    const double h = rect.height();

    const bool stacked = layout == slStackedBars;
    const double lo = std::min(stacked ? data.StackedMin : data.Min, 0.0);
    const double hi = std::max(stacked ? data.StackedMax : data.Max, 0.0);
    const double below = hi == lo ? 0 : std::abs(lo) / (hi - lo) * h;
    const double zeroY = bottom - below;
    const double above = h - below;
    // Turns a value into a signed height: with the numbers above, 15 gives 15 and -10 gives -10.
    // As y grows downwards, callers subtract the result from a y position.
    const auto d = [&](double u) {
        return u >= 0 ? (hi == 0 ? 0 : u * above / hi) : (lo == 0 ? 0 : -(u * below / lo));
    };

    QList<TSeriesColors> colors;
    for (const TIntSparkItem *each : FValues)
        colors.append(SeriesColors(each, schema));

    // Pairs with the restore at the end, so the caller gets back its pen, brush, opacity and
    // render hints.
    painter.save();
    // Bars and the zero line fall on whole pixels; lines and areas are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, layout == slLines || layout == slAreas);
    // Takes the two y values in either order, since a negative bar ends below the zero line and
    // the rectangle would otherwise have a negative height.
    const auto fillBar = [&painter](double x0, double x1, double y0, double y1, TAlphaColor c) {
        painter.fillRect(QRectF(QPointF(x0, std::min(y0, y1)), QPointF(x1, std::max(y0, y1))),
                         Argb(c));
    };
    // Spreads the keys from edge to edge: the first point lies on the left side, the last on the
    // right. A single key sits at the left.
    const auto linePoints = [&](qsizetype s) {
        const double step = keys < 2 ? 0 : w / double(keys - 1);
        QPolygonF points;
        for (qsizetype k = 0; k < keys; ++k)
            points.append(QPointF(left + double(k) * step, zeroY - d(data.Values.at(s).at(k))));
        return points;
    };
    // Bars take 80% of the width and the gaps between keys share the other 20%. With width 100 and
    // 5 keys, each group is 16 wide and each gap 5: 5 * 16 + 4 * 5 = 100. A single key has no gap.
    const double gap = keys < 2 ? 0 : Ratio(0.2 * w, double(keys - 1));
    switch (layout) {
    case slBars: {
        const double group = Ratio(0.8 * w, double(keys));
        const double bar = Ratio(group, double(series));
        for (qsizetype s = 0; s < series; ++s) {
            for (qsizetype k = 0; k < keys; ++k) {
                const double u = data.Values.at(s).at(k);
                const double x = left + double(k) * (group + gap) + double(s) * bar;
                fillBar(x, x + bar, zeroY - d(u), zeroY,
                        PointColor(colors.at(s), u, data.ValuesMin.at(s), data.ValuesMax.at(s)));
            }
        }
        break;
    }
    case slStackedBars: {
        const double bar = Ratio(0.8 * w, double(keys));
        for (qsizetype k = 0; k < keys; ++k) {
            const double x = left + double(k) * (bar + gap);
            // Two running edges start at the zero line; each bar begins where the previous one of
            // its sign ended. Heights of 4, -3 and 2 move up by 4, down by 3, then up by 2 more.
            double up = zeroY;
            double down = zeroY;
            for (qsizetype s = 0; s < series; ++s) {
                const double u = data.Values.at(s).at(k);
                const TAlphaColor c =
                    PointColor(colors.at(s), u, data.ValuesMin.at(s), data.ValuesMax.at(s));
                if (u >= 0) {
                    fillBar(x, x + bar, up - d(u), up, c);
                    up -= d(u);
                } else {
                    fillBar(x, x + bar, down, down - d(u), c);
                    down -= d(u);
                }
            }
        }
        break;
    }
    case slLines:
    case slAreas:
        for (qsizetype s = 0; s < series; ++s) {
            const QPolygonF points = linePoints(s);
            const QColor base = Argb(colors.at(s).Base);
            if (layout == slAreas) {
                QPolygonF area;
                // Starts and ends on the zero line, so the fill lies between the line and zero,
                // not the bottom edge.
                area << QPointF(left, zeroY) << points << QPointF(right, zeroY)
                     << QPointF(left, zeroY);
                painter.setOpacity(0.5);
                painter.setPen(Qt::NoPen);
                painter.setBrush(base);
                painter.drawPolygon(area);
            }
            painter.setOpacity(layout == slAreas ? 0.75 : 1.0);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(base, 2, Qt::SolidLine));
            painter.drawPolyline(points);
            // Back to full opacity, or the zero line drawn after an area chart would be
            // translucent.
            painter.setOpacity(1.0);
        }
        break;
    }
    // Drawn last, over the chart, and only when the row has values on both sides of zero.
    if (data.Min < 0 && data.Max > 0) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Argb(Black), 1, Qt::SolidLine));
        painter.drawLine(QPointF(left, zeroY), QPointF(right, zeroY));
    }
    painter.restore();
}
