#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TIntFilterCollection;

// The lists of server objects that editors, pickers and dialogs offer: each filler sends one
// "SHOW ..." request and copies one column of the reply into the caller's list. Every filler
// clears the given lists first; a failed request, or a reply that lacks one of the fields read,
// leaves them empty and shows no message. Names are appended in the order of the records; the
// caller sorts when it wants to.

void LoadDimensions(QStringList &list);
// The dimensions whose "Fixed" is true.
void LoadFixedDimensions(QStringList &list);
// The dimensions of the groups "Date" and "Time".
void LoadDateTimeDimensions(QStringList &dateList, QStringList &timeList);
// False when the request failed (the list is then empty).
bool LoadDimensionItems(const QString &dimension, QStringList &list, int maximum);
// The pieces of "StandardAttributes" of the first record.
void LoadStandardAttributes(const QString &dimension, QStringList &list);
void LoadTrees(const QString &dimension, QStringList &list);
void LoadSubtrees(const QString &dimension, const QString &tree, QStringList &list);
void LoadTables(QStringList &list);
void LoadSubtables(const QString &table, QStringList &list);
// The tables with their first caption, asked with messages: a failure shows the server's text.
// Empty when the reply lacks "Table" or "Caption1".
struct TTableCaption
{
    QString Table;
    QString Caption;
};
QList<TTableCaption> LoadTableCaptions();
void LoadTableCalculations(const QString &table, QStringList &list);
// The pieces of "Fields" of the first record.
void LoadTableCalculationFields(const QString &table, const QString &calculation,
                                QStringList &list);
// A table's fields by kind; every list may be null. With addFixed, or when a date or time list
// is given, a table that has a fixed date or time dimension also gets the database's fixed
// dimensions: the date ones into the date list, the time ones into the time list, and with
// addFixed every fixed one (any group) into the dimension list unless it holds it already.
void LoadTableFields(const QString &givenTable, QStringList *dimensions, QStringList *numbers,
                     QStringList *texts, QStringList *dates, QStringList *times, bool addFixed);
void LoadTableDimensions(const QString &table, QStringList &list);
void LoadTableDimensionsDate(const QString &table, QStringList &list, bool addFixed);
// The database's date dimensions when the table has a fixed date dimension, followed by its time
// dimensions when the table has a fixed time dimension.
void LoadTableDateDimensions(const QString &givenTable, QStringList &list);

// A text with the object it stands for.
struct TNamedObject
{
    QString Text;
    QPointer<QObject> Object;
};
using TNamedObjectList = QList<TNamedObject>;

// The filter objects the worksheet owns, as "Name" or "Name (Reference)", sorted without regard
// to case.
void LoadFilterNames(const QObject *owner, TNamedObjectList &list);
// Gives an empty filter collection of a new data object the worksheet's filters that belong to
// its table: those on one of the table's dimensions, and the date (time) filters when the table
// has a date (time) dimension. Nothing for an empty table name or a collection that holds items.
void AssignTableFilters(const QObject *owner, TIntFilterCollection &givenFilters,
                        const QString &table);
