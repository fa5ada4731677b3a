/*
 * Builds header texts from filter selections, fits grid columns to the grid's width or gives them
 * back their designed widths, keeps the overview link list, and maps a class name to an image
 * index. The routines share no state: the caption code looks up each followed filter by name on
 * the worksheet, and the fitting code reads and sets columns solely through IIntColumnGrid.
 * Fitting and freeing are counterparts that check the same two grid properties before touching a
 * column.
 */
#include "UtilGroupCaption.h"

#include "IntFilter.h"
#include "IntGroupCollection.h"
#include "IntItemNames.h"
#include "UtilWorksheet.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

#include <utility>

namespace {

// The selection text of the items or tree filter of that name; empty for anything else.
QString FilterText(const QObject *worksheet, const QString &name)
{
    QObject *component = FindWorksheetComponent(worksheet, name);
    const IIntFilter *filter = qobject_cast<IIntFilter *>(component);
    // The component must offer both interfaces: a filter that has no item names yields no text,
    // just as an unknown name or an empty selection does.
    if (!filter || !qobject_cast<IIntItemNames *>(component) || filter->SelectionEmpty())
        return QString();
    QString text;
    return filter->ItemsText(false, text) ? text : QString();
}

} // namespace

QString GroupCaptionText(const QObject *owner, const QString &caption, TGroupCaption mode,
                         const TIntGroupCollection *groups)
{
    if (mode == gcCaption || !groups || groups->Count() == 0 || !IsWorksheet(owner))
        return caption;
    QString filterText;
    for (int i = 0; i < groups->Count(); ++i) {
        const QString name = groups->Items(i)->Filter();
        if (name.isEmpty())
            continue;
        const QString text = FilterText(owner, name);
        if (text.isEmpty())
            continue;
        if (!filterText.isEmpty())
            filterText += u", ";
        filterText += text;
    }
    if (filterText.isEmpty())
        return caption;
    // With an empty caption this falls through to the bare filter text, so no header starts with
    // ": ".
    if (mode == gcCaptionFilter && !caption.isEmpty())
        return caption + u": " + filterText;
    return filterText;
}

void FixGridColumns(IIntColumnGrid &grid)
{
    // A grid without the property counts as auto-width here, while FreeGridColumns counts it as
    // not, so both routines act on such a grid.
    if (grid.GridLoading() || !grid.GridColumnAutoWidth().value_or(true))
        return;
    grid.SetGridColumnResize(false);
    const double available = grid.GridWidth() - 8 - ScrollBarAllowance;
    const int count = grid.GridColumnCount();
    const auto storedWidth = [&grid](int column) {
        return grid.GridColumnDesignedWidth(column).value_or(grid.GridColumnWidth(column));
    };
    const auto takesPart = [&](int column) {
        return grid.GridColumnVisible(column) && storedWidth(column) != 0;
    };
    double total = 0;
    int first = -1;
    for (int column = 0; column < count; ++column) {
        if (!takesPart(column))
            continue;
        // The extra 1 per column is counted again in sum below, so both totals measure the same
        // thing.
        total += storedWidth(column) + 1;
        if (first < 0)
            first = column;
    }
    // No column takes part, and the division below needs a total other than zero.
    if (total == 0)
        return;
    // Example: grid width 328 leaves 300. Designed widths 100 and 200 give a total of 302 and a
    // factor of about 0.993, so the second column gets about 198.7 and the first the remaining
    // 100.3.
    const double factor = available / total;
    // The inner max keeps the upper bound from dropping below 0 on a very narrow grid, which
    // std::clamp does not allow. A width that is not finite counts as no minimum.
    const auto minimum = [&grid, available](int column) {
        const double width = grid.GridColumnMinimumWidth(column);
        return std::isfinite(width) ? std::clamp(width, 0.0, std::max(0.0, available)) : 0.0;
    };
    double sum = 0;
    bool widened = false;
    // Runs from right to left so that the first column comes last, when sum already holds what the
    // others took.
    for (int column = count - 1; column >= 0; --column) {
        if (!takesPart(column))
            continue;
        const double share = storedWidth(column) * factor;
        double width = share;
        if (column != first) {
            width = std::max(share, minimum(column));
            widened = widened || width > share;
        } else {
            // The first column takes what the others leave; after columns were widened to their
            // numbers little may be left, and it keeps its own share.
            width = std::max(widened ? std::max(available - sum, share) : available - sum,
                             minimum(column));
        }
        grid.SetGridColumnWidth(column, width, false);
        sum += width + 1;
    }
    grid.SetGridColumnResize(false);
}

void FreeGridColumns(IIntColumnGrid &grid)
{
    if (grid.GridLoading() || grid.GridColumnAutoWidth().value_or(false))
        return;
    for (int column = grid.GridColumnCount() - 1; column >= 0; --column)
        grid.SetGridColumnWidth(column, grid.GridColumnDesignedWidth(column).value_or(0), true);
    grid.SetGridColumnResize(true);
}

void AddOverviewLink(QStringList &list, const QString &name, const QString &color)
{
    if (name.isEmpty())
        return;
    const QString line = name + u'=' + color;
    if (list.contains(line, Qt::CaseInsensitive))
        return;
    // The "=" belongs to the prefix, so "Sales" does not match an entry for "Sales2". With
    // "Sales=Red" in the list, adding Sales in Blue removes that entry and appends "Sales=Yellow"
    // at the end; a third colour then changes nothing.
    const QString prefix = name + u'=';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (list.at(i).compare(QString(prefix + u"Yellow"), Qt::CaseInsensitive) == 0)
            return;
        list.removeAt(i);
        list.append(prefix + u"Yellow");
        return;
    }
    list.append(line);
}

int ObjectImageIndex(const QObject *object)
{
    static const std::pair<const char *, int> Images[] = {
        {"TIntLabel", 13},       {"TIntTable", 14},
        {"TIntTree", 15},        {"TIntMapChart", 16},
        {"TIntTile", 21},        {"TIntTabControl", 32},
        {"TIntValue", 33},       {"TIntAttributesFilter", 35},
        {"TIntFieldFilter", 35}, {"TIntItemsFilter", 35},
        {"TIntTableFilter", 35}, {"TIntTreeFilter", 35},
        {"TIntButton", 42},      {"TIntChart", 43},
        {"TIntSpark", 48},       {"TIntGrid", 54},
        {"TIntImage", 55},       {"TIntFrame", 65},
        {"TIntTab", 66},         {"TIntPanel", 67},
        {"TIntWaterfall", 93}};
    if (!object)
        return -1;
    // The class's own name, without a namespace.
    const QByteArrayView full(object->metaObject()->className());
    // "Ns::TIntTab" is cut to "TIntTab" and gives 66. The match is exact, so a derived class does
    // not get the image of its base.
    const qsizetype colon = full.lastIndexOf("::");
    const QByteArrayView name = colon < 0 ? full : full.sliced(colon + 2);
    for (const auto &[className, index] : Images) {
        if (name == QByteArrayView(className))
            return index;
    }
    return -1;
}
