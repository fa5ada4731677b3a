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
bool VisitRecords(const QStringList &iLines, const QStringList &iFields,
                  const TRecordVisitor &iVisit, bool message = false)
{
    TCommand command;
    if (!command.Run(iLines, message))
        return false;
    const TCommandTable &table = command.Table();
    QList<int> indexes;
    for (const QString &field : iFields) {
        const int index = table.FindFieldIndex(field);
        if (index < 0)
            return false;
        indexes.append(index);
    }
    for (int record = 0; record < table.RecordCount(); ++record)
        iVisit(table, record, indexes);
    return true;
}

QString TextAt(const TCommandTable &iTable, int iRecord, int iField)
{
    return iTable.Value(iRecord, iField).ToText();
}

bool BoolAt(const TCommandTable &iTable, int iRecord, int iField)
{
    const TVariant &value = iTable.Value(iRecord, iField);
    return value.IsBoolean() ? value.AsBoolean() : TextToBool(value.ToText());
}

// Appends one field of every record.
void LoadColumn(const QStringList &iLines, const QString &iField, QStringList &iList)
{
    iList.clear();
    VisitRecords(iLines, {iField},
                 [&iList](const TCommandTable &table, int record, const QList<int> &fields) {
                     iList.append(TextAt(table, record, fields.at(0)));
                 });
}

// Appends the pieces of one field of the first record.
void LoadFirstList(const QStringList &iLines, const QString &iField, QStringList &iList)
{
    iList.clear();
    QString value;
    bool first = true;
    VisitRecords(iLines, {iField},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (first)
                         value = TextAt(table, record, fields.at(0));
                     first = false;
                 });
    if (!first)
        iList = SplitList(value);
}

QString Bracketed(const QString &iKey, const QString &iValue)
{
    return iKey + u"=[" + iValue + u']';
}

bool ContainsNoCase(const QStringList &iList, const QString &iText)
{
    return std::any_of(iList.cbegin(), iList.cend(),
                       [&iText](const QString &entry) { return SameTextNoCase(entry, iText); });
}

} // namespace

void LoadDimensions(QStringList &iList)
{
    iList.clear();
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Fixed")},
                 [&iList](const TCommandTable &table, int record, const QList<int> &fields) {
                     iList.append(TextAt(table, record, fields.at(0)));
                 });
}

void LoadFixedDimensions(QStringList &iList)
{
    iList.clear();
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Fixed")},
                 [&iList](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (BoolAt(table, record, fields.at(1)))
                         iList.append(TextAt(table, record, fields.at(0)));
                 });
}

void LoadDateTimeDimensions(QStringList &iDateList, QStringList &iTimeList)
{
    iDateList.clear();
    iTimeList.clear();
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Group")},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     const QString group = TextAt(table, record, fields.at(1));
                     if (group == u"Date")
                         iDateList.append(TextAt(table, record, fields.at(0)));
                     else if (group == u"Time")
                         iTimeList.append(TextAt(table, record, fields.at(0)));
                 });
}

void LoadDimensionItems(const QString &iDimension, QStringList &iList, int iMaximum)
{
    LoadColumn({QStringLiteral("SHOW ITEMS"), Bracketed(QStringLiteral("DIMENSION"), iDimension),
                u"MAXRECORDS=" + QString::number(iMaximum)},
               QStringLiteral("Item"), iList);
}

void LoadStandardAttributes(const QString &iDimension, QStringList &iList)
{
    LoadFirstList({QStringLiteral("SHOW DIMENSION"), u"DIMENSION=" + iDimension},
                  QStringLiteral("StandardAttributes"), iList);
}

void LoadTrees(const QString &iDimension, QStringList &iList)
{
    LoadColumn({QStringLiteral("SHOW TREES"), Bracketed(QStringLiteral("DIMENSION"), iDimension)},
               QStringLiteral("Tree"), iList);
}

void LoadSubtrees(const QString &iDimension, const QString &iTree, QStringList &iList)
{
    LoadColumn({QStringLiteral("SHOW SUBTREES"), Bracketed(QStringLiteral("DIMENSION"), iDimension),
                Bracketed(QStringLiteral("TREE"), iTree)},
               QStringLiteral("Subtree"), iList);
}

void LoadTables(QStringList &iList)
{
    LoadColumn({QStringLiteral("SHOW TABLES")}, QStringLiteral("Table"), iList);
}

void LoadSubtables(const QString &iTable, QStringList &iList)
{
    LoadColumn({QStringLiteral("SHOW SUBTABLES"), Bracketed(QStringLiteral("TABLE"), iTable)},
               QStringLiteral("Subtable"), iList);
}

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

void LoadTableCalculations(const QString &iTable, QStringList &iList)
{
    LoadColumn(
        {QStringLiteral("SHOW TABLECALCULATIONS"), Bracketed(QStringLiteral("TABLE"), iTable)},
        QStringLiteral("Tablecalculation"), iList);
}

void LoadTableCalculationFields(const QString &iTable, const QString &iCalculation,
                                QStringList &iList)
{
    LoadFirstList({QStringLiteral("SHOW TABLECALCULATION"),
                   Bracketed(QStringLiteral("TABLE"), iTable),
                   Bracketed(QStringLiteral("TABLECALCULATION"), iCalculation)},
                  QStringLiteral("Fields"), iList);
}

void LoadTableFields(const QString &iTable, QStringList *iDimensions, QStringList *iNumbers,
                     QStringList *iTexts, QStringList *iDates, QStringList *iTimes, bool iAddFixed)
{
    for (QStringList *list : {iDimensions, iNumbers, iTexts, iDates, iTimes}) {
        if (list)
            list->clear();
    }
    if (iTable.trimmed().isEmpty())
        return;
    bool dateFlag = false;
    bool timeFlag = false;
    VisitRecords({QStringLiteral("SHOW TABLE FIELDS"), Bracketed(QStringLiteral("TABLE"), iTable)},
                 {QStringLiteral("Kind"), QStringLiteral("Name"), QStringLiteral("Group"),
                  QStringLiteral("Fixed")},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     const QString kind = TextAt(table, record, fields.at(0));
                     const QString name = TextAt(table, record, fields.at(1));
                     QStringList *target = nullptr;
                     if (kind == u"Dimension")
                         target = iDimensions;
                     else if (kind == u"Double")
                         target = iNumbers;
                     else if (kind == u"String")
                         target = iTexts;
                     if (target)
                         target->append(name);
                     if (BoolAt(table, record, fields.at(3))) {
                         const QString group = TextAt(table, record, fields.at(2));
                         dateFlag = dateFlag || group == u"Date";
                         timeFlag = timeFlag || group == u"Time";
                     }
                 });
    if (!(iAddFixed || iDates || iTimes) || !(dateFlag || timeFlag))
        return;
    VisitRecords({QStringLiteral("SHOW DIMENSIONS")},
                 {QStringLiteral("Dimension"), QStringLiteral("Group"), QStringLiteral("Fixed")},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (!BoolAt(table, record, fields.at(2)))
                         return;
                     const QString dimension = TextAt(table, record, fields.at(0));
                     const QString group = TextAt(table, record, fields.at(1));
                     if (group == u"Date" && dateFlag && iDates)
                         iDates->append(dimension);
                     if (group == u"Time" && timeFlag && iTimes)
                         iTimes->append(dimension);
                     if (iAddFixed && iDimensions && !ContainsNoCase(*iDimensions, dimension))
                         iDimensions->append(dimension);
                 });
}

void LoadTableDimensions(const QString &iTable, QStringList &iList)
{
    LoadTableFields(iTable, &iList, nullptr, nullptr, nullptr, nullptr, false);
}

void LoadTableDimensionsDate(const QString &iTable, QStringList &iList, bool iAddFixed)
{
    LoadTableFields(iTable, &iList, nullptr, nullptr, nullptr, nullptr, iAddFixed);
}

void LoadTableDateDimensions(const QString &iTable, QStringList &iList)
{
    iList.clear();
    if (iTable.trimmed().isEmpty())
        return;
    bool hasDate = false;
    bool hasTime = false;
    VisitRecords({QStringLiteral("SHOW TABLE FIELDS"), Bracketed(QStringLiteral("TABLE"), iTable)},
                 {QStringLiteral("Kind"), QStringLiteral("Group"), QStringLiteral("Fixed")},
                 [&](const TCommandTable &table, int record, const QList<int> &fields) {
                     if (TextAt(table, record, fields.at(0)) != u"Dimension" ||
                         !BoolAt(table, record, fields.at(2)))
                         return;
                     const QString group = TextAt(table, record, fields.at(1));
                     hasDate = hasDate || group == u"Date";
                     hasTime = hasTime || group == u"Time";
                 });
    if (!hasDate && !hasTime)
        return;
    QStringList dates;
    QStringList times;
    LoadDateTimeDimensions(dates, times);
    if (hasDate)
        iList.append(dates);
    if (hasTime)
        iList.append(times);
}

void LoadFilterNames(const QObject *iOwner, TNamedObjectList &iList)
{
    iList.clear();
    for (QObject *component : WorksheetComponents(iOwner)) {
        QString name;
        QString reference;
        QString dimension;
        if (!GetFilterInfo(component, name, reference, dimension))
            continue;
        const QString text = reference.isEmpty() ? name : name + u" (" + reference + u')';
        iList.append(TNamedObject{text, component});
    }
    std::stable_sort(iList.begin(), iList.end(), [](const TNamedObject &a, const TNamedObject &b) {
        return CompareTextNoCase(a.Text, b.Text) < 0;
    });
}

void AssignTableFilters(const QObject *iOwner, TIntFilterCollection &iFilters,
                        const QString &iTable)
{
    if (iTable.isEmpty() || iFilters.Count() > 0)
        return;
    QStringList dimensions;
    QStringList dates;
    QStringList times;
    LoadTableDimensionsDate(iTable, dimensions, true);
    LoadDateTimeDimensions(dates, times);
    TNamedObjectList filters;
    LoadFilterNames(iOwner, filters);

    const auto usesAny = [&dimensions](const QStringList &iGroup) {
        return std::any_of(dimensions.cbegin(), dimensions.cend(),
                           [&iGroup](const QString &d) { return ContainsNoCase(iGroup, d); });
    };
    const bool usesDates = usesAny(dates);
    const bool usesTimes = usesAny(times);
    for (const TNamedObject &filter : filters) {
        QString name;
        QString reference;
        QString dimension;
        if (!GetFilterInfo(filter.Object, name, reference, dimension) || dimension.isEmpty())
            continue;
        if ((usesDates && ContainsNoCase(dates, dimension)) ||
            (usesTimes && ContainsNoCase(times, dimension)) ||
            ContainsNoCase(dimensions, dimension))
            iFilters.Add()->CreateName(name);
    }
}
