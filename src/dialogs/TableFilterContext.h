#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// What the dialog of a table filter's member reads of its table filter: the table (and
// subtable) whose items the dialog offers, and the request lines of the other members, so that
// the server offers only what occurs under their selections (with AllFilters false only the
// members before the dialog's own filter count).
struct TTableFilterContext
{
    QString Table;
    QString Subtable;
    QStringList MemberLines;
};

// False (and an empty context) when tableFilter is no table filter.
bool ReadTableFilterContext(const QWidget *tableFilter, const QObject *member,
                            TTableFilterContext &context);
