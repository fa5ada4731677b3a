#include "TableFilterContext.h"

#include "IntFilterControl.h"
#include "IntGrid.h"

#include <QVariant>
#include <QWidget>

namespace {

// The members in the layout's order; controls the layout does not hold follow in child order.
QList<QObject *> Members(const QWidget *tableFilter)
{
    QList<QObject *> members;
    if (const auto *grid = qobject_cast<const TIntGrid *>(tableFilter)) {
        const TControlCollection *controls = grid->ControlCollection();
        for (int i = 0; controls && i < controls->Count(); ++i) {
            if (const TControlItem *item = controls->ControlItem(i)) {
                if (item->Control())
                    members.append(item->Control());
            }
        }
    }
    for (QObject *child : tableFilter->children()) {
        if (child->isWidgetType() && !members.contains(child))
            members.append(child);
    }
    return members;
}

} // namespace

bool ReadTableFilterContext(const QWidget *tableFilter, const QObject *member,
                            TTableFilterContext &context)
{
    context = {};
    if (!tableFilter)
        return false;
    context.Table = tableFilter->property("Table").toString();
    context.Subtable = tableFilter->property("Subtable").toString();
    const QVariant allFilters = tableFilter->property("AllFilters");
    const bool all = !allFilters.isValid() || allFilters.toBool();
    for (QObject *other : Members(tableFilter)) {
        if (other == member) {
            if (!all)
                break;
            continue;
        }
        // Only items and tree filters narrow the other members' dialogs.
        if (const auto *filter = qobject_cast<const TIntListFilter *>(other))
            filter->Query(context.MemberLines);
    }
    return true;
}
