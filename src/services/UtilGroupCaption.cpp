#include "UtilGroupCaption.h"

#include "IntFilter.h"
#include "IntGroupCollection.h"
#include "IntItemNames.h"
#include "UtilWorksheet.h"

#include <QMetaObject>

#include <utility>

namespace {

// The selection text of the items or tree filter of that name; empty for anything else.
QString FilterText(const QObject *iWorksheet, const QString &iName)
{
    QObject *component = FindWorksheetComponent(iWorksheet, iName);
    const IIntFilter *filter = qobject_cast<IIntFilter *>(component);
    if (!filter || !qobject_cast<IIntItemNames *>(component) || filter->SelectionEmpty())
        return QString();
    QString text;
    return filter->ItemsText(false, text) ? text : QString();
}

} // namespace

QString GroupCaptionText(const QObject *iOwner, const QString &iCaption, TGroupCaption iMode,
                         const TIntGroupCollection *iGroups)
{
    if (iMode == gcCaption || !iGroups || iGroups->Count() == 0 || !IsWorksheet(iOwner))
        return iCaption;
    QString filterText;
    for (int i = 0; i < iGroups->Count(); ++i) {
        const QString name = iGroups->Items(i)->Filter();
        if (name.isEmpty())
            continue;
        const QString text = FilterText(iOwner, name);
        if (text.isEmpty())
            continue;
        if (!filterText.isEmpty())
            filterText += u", ";
        filterText += text;
    }
    if (filterText.isEmpty())
        return iCaption;
    if (iMode == gcCaptionFilter && !iCaption.isEmpty())
        return iCaption + u": " + filterText;
    return filterText;
}

void FixGridColumns(IIntColumnGrid &iGrid)
{
    if (iGrid.GridLoading() || !iGrid.GridColumnAutoWidth().value_or(true))
        return;
    iGrid.SetGridColumnResize(false);
    const double available = iGrid.GridWidth() - 8 - ScrollBarAllowance;
    const int count = iGrid.GridColumnCount();
    const auto storedWidth = [&iGrid](int column) {
        return iGrid.GridColumnDesignedWidth(column).value_or(iGrid.GridColumnWidth(column));
    };
    const auto takesPart = [&](int column) {
        return iGrid.GridColumnVisible(column) && storedWidth(column) != 0;
    };
    double total = 0;
    int first = -1;
    for (int column = 0; column < count; ++column) {
        if (!takesPart(column))
            continue;
        total += storedWidth(column) + 1;
        if (first < 0)
            first = column;
    }
    if (total == 0)
        return;
    const double factor = available / total;
    double sum = 0;
    for (int column = count - 1; column >= 0; --column) {
        if (!takesPart(column))
            continue;
        const double width = column == first ? available - sum : storedWidth(column) * factor;
        iGrid.SetGridColumnWidth(column, width, false);
        sum += width + 1;
    }
    iGrid.SetGridColumnResize(false);
}

void FreeGridColumns(IIntColumnGrid &iGrid)
{
    if (iGrid.GridLoading() || iGrid.GridColumnAutoWidth().value_or(false))
        return;
    for (int column = iGrid.GridColumnCount() - 1; column >= 0; --column)
        iGrid.SetGridColumnWidth(column, iGrid.GridColumnDesignedWidth(column).value_or(0), true);
    iGrid.SetGridColumnResize(true);
}

void AddOverviewLink(QStringList &iList, const QString &iName, const QString &iColor)
{
    if (iName.isEmpty())
        return;
    const QString line = iName + u'=' + iColor;
    if (iList.contains(line, Qt::CaseInsensitive))
        return;
    const QString prefix = iName + u'=';
    for (qsizetype i = 0; i < iList.size(); ++i) {
        if (!iList.at(i).startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (iList.at(i).compare(QString(prefix + u"Yellow"), Qt::CaseInsensitive) == 0)
            return;
        iList.removeAt(i);
        iList.append(prefix + u"Yellow");
        return;
    }
    iList.append(line);
}

int ObjectImageIndex(const QObject *iObject)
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
    if (!iObject)
        return -1;
    // The class's own name, without a namespace.
    const QByteArrayView full(iObject->metaObject()->className());
    const qsizetype colon = full.lastIndexOf("::");
    const QByteArrayView name = colon < 0 ? full : full.sliced(colon + 2);
    for (const auto &[className, index] : Images) {
        if (name == QByteArrayView(className))
            return index;
    }
    return -1;
}
