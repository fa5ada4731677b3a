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

void LoadDimensions(QStringList &iList);
// The dimensions whose "Fixed" is true.
void LoadFixedDimensions(QStringList &iList);
// The dimensions of the groups "Date" and "Time".
void LoadDateTimeDimensions(QStringList &iDateList, QStringList &iTimeList);
void LoadDimensionItems(const QString &iDimension, QStringList &iList, int iMaximum);
// The pieces of "StandardAttributes" of the first record.
void LoadStandardAttributes(const QString &iDimension, QStringList &iList);
void LoadTrees(const QString &iDimension, QStringList &iList);
void LoadSubtrees(const QString &iDimension, const QString &iTree, QStringList &iList);
void LoadTables(QStringList &iList);
void LoadSubtables(const QString &iTable, QStringList &iList);
// The tables with their first caption, asked with messages: a failure shows the server's text.
// Empty when the reply lacks "Table" or "Caption1".
struct TTableCaption
{
    QString Table;
    QString Caption;
};
QList<TTableCaption> LoadTableCaptions();
void LoadTableCalculations(const QString &iTable, QStringList &iList);
// The pieces of "Fields" of the first record.
void LoadTableCalculationFields(const QString &iTable, const QString &iCalculation,
                                QStringList &iList);
// A table's fields by kind; every list may be null. With iAddFixed, or when a date or time list
// is given, a table that has a fixed date or time dimension also gets the database's fixed
// dimensions: the date ones into the date list, the time ones into the time list, and with
// iAddFixed every fixed one (any group) into the dimension list unless it holds it already.
void LoadTableFields(const QString &iTable, QStringList *iDimensions, QStringList *iNumbers,
                     QStringList *iTexts, QStringList *iDates, QStringList *iTimes, bool iAddFixed);
void LoadTableDimensions(const QString &iTable, QStringList &iList);
void LoadTableDimensionsDate(const QString &iTable, QStringList &iList, bool iAddFixed);
// The database's date dimensions when the table has a fixed date dimension, followed by its time
// dimensions when the table has a fixed time dimension.
void LoadTableDateDimensions(const QString &iTable, QStringList &iList);

// A text with the object it stands for.
struct TNamedObject
{
    QString Text;
    QPointer<QObject> Object;
};
using TNamedObjectList = QList<TNamedObject>;

// The filter objects the worksheet owns, as "Name" or "Name (Reference)", sorted without regard
// to case.
void LoadFilterNames(const QObject *iOwner, TNamedObjectList &iList);
// Gives an empty filter collection of a new data object the worksheet's filters that belong to
// its table: those on one of the table's dimensions, and the date (time) filters when the table
// has a date (time) dimension. Nothing for an empty table name or a collection that holds items.
void AssignTableFilters(const QObject *iOwner, TIntFilterCollection &iFilters,
                        const QString &iTable);
