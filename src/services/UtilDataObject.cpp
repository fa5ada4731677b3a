/*
 * Builds the text lines of a consolidation request and turns worksheet messages into filter
 * clean-up and new queries. The line builders keep no state: they format what they are given, and
 * an empty result stands for a line that doesn't apply. The message half works through
 * IDataObjectQuery, so it needs no knowledge of the concrete object; it first checks that sender
 * and object share a worksheet, then whether the filter concerns the object, and only then asks
 * for a query.
 */
#include "UtilDataObject.h"

#include "IntFilterCollection.h"
#include "IntGroupCollection.h"
#include "Messenger.h"
#include "UtilWorksheet.h"

QString Bracketed(const QString &text)
{
    return u'[' + text + u']';
}

void AddConsolidateHeader(const TConsolidateHeader &header, QStringList &lines)
{
    lines.append(QStringLiteral("CONSOLIDATE RECORDS"));
    lines.append(u"TABLE=" + Bracketed(header.Table));
    // An unset subtable leaves its line out altogether, so the request never carries
    // "SUBTABLE=[]"; the table calculation below is treated alike.
    if (!header.Subtable.isEmpty())
        lines.append(u"SUBTABLE=" + Bracketed(header.Subtable));
    if (!header.Tablecalculation.isEmpty())
        lines.append(u"TABLECALCULATION=" + Bracketed(header.Tablecalculation));
    lines.append(u"MAXRECORDS=" + QString::number(header.MaxRecords));
    lines.append(u"NULLFACTOR=" + BoolToText(header.NullFactor));
    lines.append(u"NULLS=" + BoolToText(header.Nulls));
    lines.append(u"GROUPSTOFILTERS=" + BoolToText(header.GroupsToFilters));
    lines.append(u"PARALLEL=" + BoolToText(header.Parallel));
}

bool AssignTablePair(QString &table, QString &second, const QString &givenTable,
                     const QString &givenSecond)
{
    const QString newTable = givenTable.trimmed();
    const QString newSecond = givenSecond.trimmed();
    // Both parts are compared before either is stored, so a change in just one still replaces the
    // pair and reports true.
    if (newTable == table && newSecond == second)
        return false;
    table = newTable;
    second = newSecond;
    return true;
}

bool AssignTrimmed(QString &field, const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed == field)
        return false;
    field = trimmed;
    return true;
}

TIntFilterItem *AddFilterName(TIntFilterCollection &filters, const QString &name)
{
    // FindName returns -1 for an absent name; any other result is an existing item, so no
    // duplicate is added.
    if (filters.FindName(name) != -1)
        return nullptr;
    TIntFilterItem *item = filters.Add();
    item->CreateName(name);
    return item;
}

bool DeleteFilterAt(TIntFilterCollection &filters, int index)
{
    if (index < 0 || index >= filters.Count())
        return false;
    filters.Delete(index);
    return true;
}

QString DimensionRequestLine(const QString &field, const QString &caption, const QString &format)
{
    return u"DIMENSION=" + Bracketed(field) + u'.' + Bracketed(caption) + u'.' + Bracketed(format);
}

QString SortRequestLine(const QString &field, const QString &caption, TSortOrder sort)
{
    if (sort == soNone)
        return QString();
    // With field "Amount" and an empty caption, an ascending sort gives "SORT=[Amount].[Asc]".
    const QString name = caption.isEmpty() ? field : caption;
    return u"SORT=" + Bracketed(name) + u'.' + Bracketed(SortOrderText(sort));
}

QString ValueFieldLine(const TValueField &field, const QObject *sender)
{
    const QString value = Bracketed(field.Field) + u'.' + Bracketed(field.Caption) + u'.' +
                          Bracketed(DivisionText(field.Division));
    switch (field.Kind) {
    case fkDouble:
    case fkString: {
        // An ungrouped field ends here: its date offset, date calculation and groups are ignored
        // even when set.
        if (!field.Grouped)
            return FieldCalcKeyword(field.Calc) + u'=' + value;
        // The groups' text is appended straight after the date calculation with no separator added
        // here. Without a collection it is empty and the line ends at the date part.
        const QString groups = field.Groups ? field.Groups->CommandText(sender) : QString();
        return FieldCalcGroupKeyword(field.Calc) + u'=' + value + u',' +
               Bracketed(QString::number(field.DateOffset)) + u'.' +
               Bracketed(DateCalcToText(field.DateCalc)) + groups;
    }
    case fkCalcDouble:
        return u"CALCDOUBLE=" + value;
    case fkCalcString:
        return u"CALCSTRING=" + value;
    default:
        return QString();
    }
}

bool SameWorksheet(QObject *object, QObject *sender)
{
    if (!object || !sender)
        return false;
    // The null check matters: two objects that both lack a worksheet would otherwise compare
    // equal.
    QObject *worksheet = WorksheetOf(object);
    return worksheet && WorksheetOf(sender) == worksheet;
}

bool DataObjectNamesFilter(const IDataObjectQuery &query, const QString &name)
{
    if (const TIntFilterCollection *names = query.FilterNames();
        names && names->FindName(name) != -1)
        return true;
    for (const TIntGroupCollection *groups : query.FilterGroups()) {
        if (groups->FindFilter(name))
            return true;
    }
    const QStringList script = query.VisualScript();
    for (const QString &line : script) {
        // This is a substring test, so a filter "Region" also matches a line that mentions
        // "RegionCode". An empty name would match every line, which is why DataObjectMessage rules
        // it out before asking.
        if (line.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void DataObjectMessage(QObject *object, IDataObjectQuery &query, const TMessenger &messenger)
{
    QObject *sender = messenger.Sender();
    switch (messenger.Kind()) {
    case mkFilterChange: {
        if (!SameWorksheet(object, sender))
            return;
        const QString name = sender->objectName();
        TIntFilterCollection *names = query.FilterNames();
        bool removed = names && names->DeleteName(name);
        // DeleteFilter stands left of the "||" so that it runs for every group; the other way
        // round, the first removal would short-circuit the rest and leave the name in later
        // groups.
        for (TIntGroupCollection *groups : query.FilterGroups())
            removed = groups->DeleteFilter(name) || removed;
        // One query follows after all removals, and CheckConnect runs it only when the object is
        // active.
        if (removed)
            query.CheckConnect();
        return;
    }
    case mkFilterEdit:
        // SameWorksheet also rejects a null sender, so it must come before the sender's name is
        // read.
        if (query.Active() && SameWorksheet(object, sender) && !sender->objectName().isEmpty() &&
            DataObjectNamesFilter(query, sender->objectName()))
            query.CheckConnect();
        return;
    case mkFrameLoaded:
        query.SetActive(true);
        return;
    case mkFrameRefresh:
        query.Connect();
        return;
    default:
        return;
    }
}

void NamedDataObjectMessage(QObject *object, IDataObjectQuery &query, const TMessenger &messenger)
{
    const QObject *sender = messenger.Sender();
    // A null sender is let through here, since SameWorksheet turns it away later. Unnamed senders
    // of an edit need no test, as DataObjectMessage already ignores them.
    if (messenger.Kind() == mkFilterChange && sender && sender->objectName().isEmpty())
        return;
    DataObjectMessage(object, query, messenger);
}
