/*
 * Collects a table filter's table, subtable and the query lines for one member, provided the
 * widget really is a TIntTableFilter.
 */
#include "TableFilterContext.h"

#include "IntTableFilter.h"

bool ReadTableFilterContext(const QWidget *tableFilter, const QObject *member,
                            TTableFilterContext &context)
{
    // Cleared first, so a false result leaves no earlier values behind.
    context = {};
    const auto *container = qobject_cast<const TIntTableFilter *>(tableFilter);
    if (!container)
        return false;
    context.Table = container->Table();
    context.Subtable = container->Subtable();
    container->Query(member, context.MemberLines);
    return true;
}
