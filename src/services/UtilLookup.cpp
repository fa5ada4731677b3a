/*
 * Fills lists with the names of server objects by sending "SHOW ..." requests and copying fields
 * out of the replies. Requests go through VisitRecords, which runs the command, finds the fields
 * and hands each record to a visitor; LoadColumn and LoadFirstList wrap it for the two common
 * shapes, a column of names and one field holding a list. The table routines may send a second
 * request, for the database's dimensions, when the first shows that the table has a fixed date or
 * time dimension. The last two routines join this with the worksheet's own filters, to choose
 * those that suit a table.
 */
#include "UtilLookup.h"

#include "Command.h"
#include "IntFilterCollection.h"
#include "UtilFilter.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"
#include "UtilWorksheet.h"

#include <algorithm>
#include <functional>

namespace {

using TRecordVisitor = std::function<void(const TCommandTable &, int, const QList<int> &)>;

// Sends the lines (silently unless message is set); on success, when every named field is in
// the reply, visits each record with the fields' indexes. False when the request failed or a
// field is missing.
bool VisitRecords(const QStringList &lines, const QStringList &fields, const TRecordVisitor &visit,
                  bool message = false)
{
    TCommand command;
    if (!command.Run(lines, message))
        return false;
    const TCommandTable &table = command.Table();
    // Indexes are kept in the order of the fields asked for, so a visitor's fields.at(0) is the
    // first name its caller passed, wherever the reply has that column. They are all found before
    // the first visit, so a missing field means no record is visited at all.
    QList<int> indexes;
    for (const QString &field : fields) {
        const int index = table.FindFieldIndex(field);
        if (index < 0)
            return false;
        indexes.append(index);
    }
    // A reply without records still counts as success: the visitor is not called and the result is
    // true.
    for (int record = 0; record < table.RecordCount(); ++record)
        visit(table, record, indexes);
    return true;
}

QString TextAt(const TCommandTable &table, int record, int field)
{
    return table.Value(record, field).ToText();
}

bool BoolAt(const TCommandTable &table, int record, int field)
{
    // Accepts a true boolean value as well as a text, which TextToBool reads.
    const TVariant &value = table.Value(record, field);
    return value.IsBoolean() ? value.AsBoolean() : TextToBool(value.ToText());
}

// Appends one field of every record.
bool LoadColumn(const QStringList &lines, const QString &field, QStringList &list)
{
    list.clear();
    return VisitRecords(lines, {field},
                        [&list](const TCommandTable &table, int record, const QList<int> &fields) {
                            list.append(TextAt(table, record, fields.at(0)));
                        });
}

// Appends the pieces of one field of the first record.
void LoadFirstList(const QStringList &lines, const QString &field, QStringList &list)
{
    list.clear();
    // A visitor cannot stop the loop, so later records are visited and ignored. The flag also
    // tells afterwards whether there was a record: after a failed request or an empty reply it is
    // still true and the list stays empty.
    QString value;
    bool first = true;
    VisitRecords(lines, {field},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (first)
                         value = TextAt(table, record, fields.at(0));
                     first = false;
                 });
    if (!first)
        list = SplitList(value);
}

QString Bracketed(const QString &key, const QString &value)
{
    // Builds one request line, for example TABLE=[Sales] from "TABLE" and "Sales". The value is
    // put in as it stands, without escaping.
    return key + u"=[" + value + u']';
}

bool ContainsNoCase(const QStringList &list, const QString &text)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&text](const QString &entry) { return SameTextNoCase(entry, text); });
}

} // namespace

// "Fixed" is asked for but not copied; since VisitRecords needs every named field, a reply without
// it leaves the list empty.
void LoadDimensions(QStringList &list)
{
    list.clear();
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Fixed")},
                 [&list](const TCommandTable &table, int record, const QList<int> &fields) {
                     list.append(TextAt(table, record, fields.at(0)));
                 });
}

void LoadFixedDimensions(QStringList &list)
{
    list.clear();
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Fixed")},
                 [&list](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (BoolAt(table, record, fields.at(1)))
                         list.append(TextAt(table, record, fields.at(0)));
                 });
}

// Splits the dimensions in one request. The group names are compared with regard to case, and a
// dimension of another group goes into neither list.
void LoadDateTimeDimensions(QStringList &dateList, QStringList &timeList)
{
    dateList.clear();
    timeList.clear();
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Group")},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     const QString group = TextAt(table, record, fields.at(1));
                     if (group == u"Date")
                         dateList.append(TextAt(table, record, fields.at(0)));
                     else if (group == u"Time")
                         timeList.append(TextAt(table, record, fields.at(0)));
                 });
}

bool LoadDimensionItems(const QString &dimension, QStringList &list, int maximum)
{
    // True with an empty list means that the request worked and the dimension gave no items; the
    // result is what tells this apart from a failure.
    return LoadColumn({QStringLiteral("SHOW ITEMS"),
                       Bracketed(QStringLiteral("DIMENSION"), dimension),
                       u"MAXRECORDS=" + QString::number(maximum)},
                      QStringLiteral("Item"), list);
}

void LoadStandardAttributes(const QString &dimension, QStringList &list)
{
    LoadFirstList({QStringLiteral("SHOW DIMENSION"), u"DIMENSION=" + dimension},
                  QStringLiteral("StandardAttributes"), list);
}

void LoadTrees(const QString &dimension, QStringList &list)
{
    LoadColumn({QStringLiteral("SHOW TREES"), Bracketed(QStringLiteral("DIMENSION"), dimension)},
               QStringLiteral("Tree"), list);
}

void LoadSubtrees(const QString &dimension, const QString &tree, QStringList &list)
{
    LoadColumn({QStringLiteral("SHOW SUBTREES"), Bracketed(QStringLiteral("DIMENSION"), dimension),
                Bracketed(QStringLiteral("TREE"), tree)},
               QStringLiteral("Subtree"), list);
}

void LoadTables(QStringList &list)
{
    LoadColumn({QStringLiteral("SHOW TABLES")}, QStringLiteral("Table"), list);
}

void LoadSubtables(const QString &table, QStringList &list)
{
    LoadColumn({QStringLiteral("SHOW SUBTABLES"), Bracketed(QStringLiteral("TABLE"), table)},
               QStringLiteral("Subtable"), list);
}

// The one loader here that passes true for message, so a failed request is reported rather than
// just giving an empty list.
QList<TTableCaption> LoadTableCaptions()
{
    QList<TTableCaption> list;
    VisitRecords(
        {QStringLiteral("SHOW TABLES")}, {QStringLiteral("Table"), QStringLiteral("Caption1")},
        [&list](const TCommandTable &table, int record, const QList<int> &fields) {
            list.append({TextAt(table, record, fields.at(0)), TextAt(table, record, fields.at(1))});
        },
        true);
    return list;
}

void LoadTableCalculations(const QString &table, QStringList &list)
{
    LoadColumn(
        {QStringLiteral("SHOW TABLECALCULATIONS"), Bracketed(QStringLiteral("TABLE"), table)},
        QStringLiteral("Tablecalculation"), list);
}

void LoadTableCalculationFields(const QString &table, const QString &calculation, QStringList &list)
{
    LoadFirstList({QStringLiteral("SHOW TABLECALCULATION"),
                   Bracketed(QStringLiteral("TABLE"), table),
                   Bracketed(QStringLiteral("TABLECALCULATION"), calculation)},
                  QStringLiteral("Fields"), list);
}

// Works in two steps: the table's own fields are sorted by kind while two flags note fixed date
// and time dimensions, then the database's dimensions are read if a flag is set and the caller
// wants them. Example: the table has the fixed dimension Month of group Date, and the database has
// the fixed dimensions Month, Year (Date) and Hour (Time). The date list gets Month and Year, the
// time list nothing, and with addFixed the dimension list gains Year and Hour.
void LoadTableFields(const QString &givenTable, QStringList *dimensions, QStringList *numbers,
                     QStringList *texts, QStringList *dates, QStringList *times, bool addFixed)
{
    // Cleared before the check for a blank name, so no list keeps names from an earlier table.
    for (QStringList *list : {dimensions, numbers, texts, dates, times}) {
        if (list)
            list->clear();
    }
    if (givenTable.trimmed().isEmpty())
        return;
    bool dateFlag = false;
    bool timeFlag = false;
    VisitRecords(
        {QStringLiteral("SHOW TABLE FIELDS"), Bracketed(QStringLiteral("TABLE"), givenTable)},
        {QStringLiteral("Kind"), QStringLiteral("Name"), QStringLiteral("Group"),
         QStringLiteral("Fixed")},
        [&](const TCommandTable &table, int record, const QList<int> &fields) {
            const QString kind = TextAt(table, record, fields.at(0));
            const QString name = TextAt(table, record, fields.at(1));
            // Stays null for a kind that is not listed here and also for a list the caller did not
            // ask for; either way the name is dropped.
            QStringList *target = nullptr;
            if (kind == u"Dimension")
                target = dimensions;
            else if (kind == u"Double")
                target = numbers;
            else if (kind == u"String")
                target = texts;
            if (target)
                target->append(name);
            // Noted apart from the target, so the flags are right even when the caller passes no
            // dimension list.
            if (BoolAt(table, record, fields.at(3))) {
                const QString group = TextAt(table, record, fields.at(2));
                dateFlag = dateFlag || group == u"Date";
                timeFlag = timeFlag || group == u"Time";
            }
        });
    // Saves the second request when nobody wants its result or the table has no fixed date or time
    // dimension.
    if (!(addFixed || dates || times) || !(dateFlag || timeFlag))
        return;
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Group"), QStringLiteral("Fixed")},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (!BoolAt(table, record, fields.at(2)))
                         return;
                     const QString dimension = TextAt(table, record, fields.at(0));
                     const QString group = TextAt(table, record, fields.at(1));
                     if (group == u"Date" && dateFlag && dates)
                         dates->append(dimension);
                     if (group == u"Time" && timeFlag && times)
                         times->append(dimension);
                     // The table's own dimensions are already in the list from the first request;
                     // the check, made without regard to case, keeps them from appearing twice.
                     if (addFixed && dimensions && !ContainsNoCase(*dimensions, dimension))
                         dimensions->append(dimension);
                 });
}

void LoadTableDimensions(const QString &table, QStringList &list)
{
    // With addFixed false and no date or time list, the second request is not sent, so these are
    // the table's own dimensions alone.
    LoadTableFields(table, &list, nullptr, nullptr, nullptr, nullptr, false);
}

// Despite the name, a fixed time dimension also brings in the fixed dimensions when addFixed is
// set.
void LoadTableDimensionsDate(const QString &table, QStringList &list, bool addFixed)
{
    LoadTableFields(table, &list, nullptr, nullptr, nullptr, nullptr, addFixed);
}

void LoadTableDateDimensions(const QString &givenTable, QStringList &list)
{
    list.clear();
    if (givenTable.trimmed().isEmpty())
        return;
    bool hasDate = false;
    bool hasTime = false;
    VisitRecords(
        {QStringLiteral("SHOW TABLE FIELDS"), Bracketed(QStringLiteral("TABLE"), givenTable)},
        {QStringLiteral("Kind"), QStringLiteral("Group"), QStringLiteral("Fixed")},
        [&](const TCommandTable &table, int record, const QList<int> &fields) {
            // Looks at fixed dimensions alone; a number or text field cannot set the flags.
            if (TextAt(table, record, fields.at(0)) != u"Dimension" ||
                !BoolAt(table, record, fields.at(2)))
                return;
            const QString group = TextAt(table, record, fields.at(1));
            hasDate = hasDate || group == u"Date";
            hasTime = hasTime || group == u"Time";
        });
    if (!hasDate && !hasTime)
        return;
    // LoadDateTimeDimensions does not look at "Fixed", so the result can hold dimensions of these
    // groups that are not fixed. Dates are put before times whatever the order of the records.
    QStringList dates;
    QStringList times;
    LoadDateTimeDimensions(dates, times);
    if (hasDate)
        list.append(dates);
    if (hasTime)
        list.append(times);
}

void LoadFilterNames(const QObject *owner, TNamedObjectList &list)
{
    list.clear();
    for (QObject *component : WorksheetComponents(owner)) {
        QString name;
        QString reference;
        QString dimension;
        // Components for which GetFilterInfo gives no information are left out, so the list holds
        // filters alone.
        if (!GetFilterInfo(component, name, reference, dimension))
            continue;
        const QString text = reference.isEmpty() ? name : name + u" (" + reference + u')';
        list.append(TNamedObject{text, component});
    }
    // A stable sort keeps filters whose texts differ only in case in the order in which the
    // worksheet lists them.
    std::stable_sort(list.begin(), list.end(), [](const TNamedObject &a, const TNamedObject &b) {
        return CompareTextNoCase(a.Text, b.Text) < 0;
    });
}

void AssignTableFilters(const QObject *owner, TIntFilterCollection &givenFilters,
                        const QString &table)
{
    // A collection that already holds items is left as it is, so filters chosen earlier are
    // neither replaced nor doubled. The check comes before the requests and so spares them too.
    if (table.isEmpty() || givenFilters.Count() > 0)
        return;
    QStringList dimensions;
    QStringList dates;
    QStringList times;
    // addFixed is true so that a table with a fixed date or time dimension is also matched by
    // filters on the database's other fixed dimensions.
    LoadTableDimensionsDate(table, dimensions, true);
    LoadDateTimeDimensions(dates, times);
    TNamedObjectList filters;
    LoadFilterNames(owner, filters);

    // True when at least one of the table's dimensions is in the group. It is worked out once per
    // group, before the loop over the filters.
    const auto usesAny = [&dimensions](const QStringList &group) {
        return std::any_of(dimensions.cbegin(), dimensions.cend(),
                           [&group](const QString &d) { return ContainsNoCase(group, d); });
    };
    const bool usesDates = usesAny(dates);
    const bool usesTimes = usesAny(times);
    for (const TNamedObject &filter : filters) {
        QString name;
        QString reference;
        QString dimension;
        // Asks for the filter's details again because the list keeps just the display text, which
        // may have the reference in brackets; the collection needs the bare name. A filter without
        // a dimension cannot be matched and is skipped.
        if (!GetFilterInfo(filter.Object, name, reference, dimension) || dimension.isEmpty())
            continue;
        // One date dimension in the table lets in filters on any date dimension: with Month in the
        // table, and Month and Year in the Date group, a filter on Year is added as well. Times
        // work the same way; other dimensions must match by name. The filters are added in the
        // sorted order of their texts.
        if ((usesDates && ContainsNoCase(dates, dimension)) ||
            (usesTimes && ContainsNoCase(times, dimension)) ||
            ContainsNoCase(dimensions, dimension))
            givenFilters.Add()->CreateName(name);
    }
}
