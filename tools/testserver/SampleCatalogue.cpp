/*
 * Answers the catalogue lookups of the test server from the in-memory model and, where the answer
 * depends on stored rows, from the SQLite database. sampleCatalogueAnswer() wraps the body lines
 * in a Lookup, refuses lines that are too long or not read, and passes on to the dimension or the
 * table group, which resolves the named object before it picks the reply by command word. Filter
 * lines are rebuilt into a consolidation request, so lookups and consolidations go through the
 * same parser and condition builder. Helpers hand trouble back as an optional reply or an error
 * text, which ends up as one error reply. sampleCreateItem() changes the model, and does so as its
 * last step, after its checks have passed.
 */
#include "SampleCatalogue.h"

#include "SampleDatabase.h"
#include "SampleQuery.h"
#include "SampleReply.h"
#include "SampleRequest.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

// The lines of one lookup: the command word, then "KEY=value" lines.
class Lookup
{
public:
    explicit Lookup(const QStringList &lines)
        : m_lines(lines)
    {
    }

    // An empty request gives an empty word, since value(0) falls back to an empty string, and so
    // matches no command.
    QString command() const { return m_lines.value(0).trimmed(); }

    // The value of the first line with the key: the text inside its brackets when it is one
    // bracketed part ("[Sales]"), else the text as written ("Region"); none when missing.
    std::optional<QString> value(const QString &key) const
    {
        for (qsizetype i = 1; i < m_lines.size(); ++i) {
            const QString &line = m_lines.at(i);
            const qsizetype equals = line.indexOf(u'=');
            // A line without "=" gives -1 and one that begins with "=" gives 0; neither has a key,
            // so both are passed over.
            if (equals <= 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            const QString text = line.mid(equals + 1).trimmed();
            const QStringList parts = sampleBracketParts(text);
            // "TABLE=[Sales]" gives the one part "Sales", while "MAXRECORDS=50" is not bracketed
            // and goes on to the next line as "50".
            if (parts.size() == 1)
                return parts.first().trimmed();
            // Text that opens a bracket but is not exactly one part, such as "[Sales].[Region]",
            // counts as no value. The search ends here all the same: a later line with the same
            // key is not tried, so the first one decides. Keys that carry several parts are read
            // through lines() instead.
            return text.startsWith(u'[') ? std::optional<QString>() : std::optional(text);
        }
        return std::nullopt;
    }

    // The lines of the key (without brackets read).
    QStringList lines(const QString &key) const
    {
        // Keeps repeated keys in request order and leaves the text after "=" untrimmed.
        // tableItems() and records() depend on the order, because each line becomes one reply
        // field at the same position.
        QStringList found;
        for (qsizetype i = 1; i < m_lines.size(); ++i) {
            const qsizetype equals = m_lines.at(i).indexOf(u'=');
            if (equals > 0 &&
                m_lines.at(i).left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                found.append(m_lines.at(i).mid(equals + 1));
        }
        return found;
    }

    // The filter lines ("FILTER...", "ITEM") and the table lines, as a consolidation reads them.
    SampleRequest filterRequest() const
    {
        // The parser expects a whole request, so a consolidation command is put in front of the
        // copied lines. The lookup's own command word is left out, as the loop starts behind it.
        QStringList lines{QStringLiteral("CONSOLIDATE RECORDS")};
        for (qsizetype i = 1; i < m_lines.size(); ++i) {
            // The upper-cased keyword serves the comparison alone; the line is passed on as it was
            // sent, so the case of names in it is kept. Lines such as FIELD, FIND or LEVEL stay
            // behind, since they belong to the lookup and not to the filter.
            const QString keyword = m_lines.at(i).section(u'=', 0, 0).trimmed().toUpper();
            if (keyword.startsWith(u"FILTER") || keyword == u"ITEM" || keyword == u"TABLE" ||
                keyword == u"SUBTABLE")
                lines.append(m_lines.at(i));
        }
        return parseSampleRequest(lines);
    }

private:
    // A reference and not a copy: the list given to the constructor must outlive the Lookup, so
    // never build one from a temporary list.
    const QStringList &m_lines;
};

ReplyRecord textRecord(const QStringList &values)
{
    ReplyRecord record;
    for (const QString &value : values)
        record.append(value);
    return record;
}

// A reply of one text column.
FixtureReply column(const QString &field, const QStringList &values)
{
    QList<ReplyRecord> records;
    for (const QString &value : values)
        records.append(textRecord({value}));
    return tableReply({{field, QStringLiteral("String")}}, records);
}

QString missing(const QString &key)
{
    return QStringLiteral("The request has no line \"%1=[...]\".").arg(key);
}

QString unknownDimension(const QString &name)
{
    return QStringLiteral("The dimension \"%1\" is not known.").arg(name);
}

// The table the lookup names, or the error reply.
const SampleTable *namedTable(const SampleModel &model, const Lookup &lookup,
                              std::optional<FixtureReply> &refusal)
{
    // Either a table comes back and `refusal` is left alone, or null comes back and `refusal` is
    // filled. Callers test the pointer and may then return `refusal` unchecked. The two error
    // texts tell a missing line from a name the model does not have.
    const std::optional<QString> name = lookup.value(QStringLiteral("TABLE"));
    const SampleTable *table = name ? model.table(*name) : nullptr;
    if (!table)
        refusal = errorReply(name ? unknownTable(*name) : missing(QStringLiteral("TABLE")));
    return table;
}

const SampleDimension *namedDimension(const SampleModel &model, const Lookup &lookup,
                                      std::optional<FixtureReply> &refusal)
{
    // Same contract as namedTable(). The pointer leads into the model's own list of dimensions,
    // which sampleCreateItem() uses to work out an index, so it holds only as long as that list is
    // not changed or copied.
    const std::optional<QString> name = lookup.value(QStringLiteral("DIMENSION"));
    const SampleDimension *dimension = name ? model.dimension(*name) : nullptr;
    if (!dimension)
        refusal = errorReply(name ? unknownDimension(*name) : missing(QStringLiteral("DIMENSION")));
    return dimension;
}

FixtureReply dimensions(const SampleModel &model)
{
    QList<ReplyRecord> records;
    for (const SampleDimension &each : model.dimensions)
        records.append({each.name, each.group, each.fixed()});
    return tableReply({{QStringLiteral("Dimension"), QStringLiteral("String")},
                       {QStringLiteral("Group"), QStringLiteral("String")},
                       {QStringLiteral("Fixed"), QStringLiteral("Boolean")}},
                      records);
}

FixtureReply dimension(const SampleDimension &each)
{
    // Items of a calendar dimension are the server's own; the others take new items.
    return tableReply({{QStringLiteral("Dimension"), QStringLiteral("String")},
                       {QStringLiteral("Group"), QStringLiteral("String")},
                       {QStringLiteral("Fixed"), QStringLiteral("Boolean")},
                       {QStringLiteral("Permission"), QStringLiteral("String")},
                       {QStringLiteral("StandardAttributes"), QStringLiteral("String")}},
                      {{each.name, each.group, each.fixed(), QStringLiteral("Write"),
                        each.attributes.join(u',')}});
}

// Whether an item is found by the text typed into a search box: a pattern with "*" or "?"
// matches the whole name or caption, other text begins the name or caption (without case).
std::function<bool(const SampleItem &)> finder(const QString &find)
{
    // The returned function outlives this call, so each lambda below captures its text or pattern
    // by value. Only the name and the first caption are searched, not the further captions.
    const QString text = find.trimmed();
    if (text.isEmpty())
        return [](const SampleItem &) { return true; };
    if (text.contains(u'*') || text.contains(u'?')) {
        // Escaping comes first, so that other special characters in the search text stay literal;
        // then the two escaped wildcards are turned back. "P.1*" becomes "P\.1\*" and then
        // "P\.1.*", which finds "P.10" but not "PX10". Replacing before escaping would make the
        // wildcards literal too.
        QString expression = QRegularExpression::escape(text);
        expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
        expression.replace(QStringLiteral("\\?"), QStringLiteral("."));
        // Anchoring makes the pattern cover the whole text: "*7" finds "P7" but not "P70", for
        // which "*7*" is needed.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(expression),
                                         QRegularExpression::CaseInsensitiveOption);
        return [pattern](const SampleItem &item) {
            return pattern.match(item.name).hasMatch() || pattern.match(item.caption).hasMatch();
        };
    }
    return [text](const SampleItem &item) {
        return item.name.startsWith(text, Qt::CaseInsensitive) ||
               item.caption.startsWith(text, Qt::CaseInsensitive);
    };
}

int maxRecords(const Lookup &lookup)
{
    // 0 stands for no limit. A missing line, text that is not a number, 0 and negative numbers all
    // end there, so a bad limit widens the answer and is not an error.
    bool ok = false;
    const int maximum = lookup.value(QStringLiteral("MAXRECORDS")).value_or(QString()).toInt(&ok);
    return ok && maximum > 0 ? maximum : 0;
}

QList<ReplyField> captionFields()
{
    // Gives 11 fields, the item and ten captions. itemRecord() and treeItems() size their records
    // to match, so a change of the count has to be made in all three.
    QList<ReplyField> fields{{QStringLiteral("Item"), QStringLiteral("String")}};
    for (int i = 1; i <= 10; ++i)
        fields.append({QStringLiteral("Caption") + QString::number(i), QStringLiteral("String")});
    return fields;
}

// Item, Caption1 to Caption10.
ReplyRecord itemRecord(const SampleItem &item)
{
    QStringList values = QStringList{item.name, item.caption} + item.moreCaptions;
    // A reply record needs a value for each of the 11 fields. An item with a name, a caption and
    // one further caption has 3 values and gets 8 empty ones; further captions beyond the tenth in
    // all are cut off.
    values.resize(11);
    return textRecord(values);
}

FixtureReply items(const SampleDimension &dimension, const Lookup &lookup)
{
    const auto found = finder(lookup.value(QStringLiteral("FIND")).value_or(QString()));
    const int maximum = maxRecords(lookup);
    QList<ReplyRecord> records;
    for (const SampleItem &item : dimension.items) {
        // The limit is tested against the records found so far, not the items looked at, so
        // MAXRECORDS=5 gives the first five matches in the order of the dimension, however far
        // down they stand.
        if (maximum > 0 && records.size() >= maximum)
            break;
        if (!found(item))
            continue;
        records.append(itemRecord(item));
    }
    return tableReply(captionFields(), records);
}

// "SHOW ITEM": one item of the dimension, found without regard to case.
FixtureReply item(const SampleDimension &dimension, const Lookup &lookup)
{
    const std::optional<QString> name = lookup.value(QStringLiteral("ITEM"));
    // -1 covers both a missing ITEM line and a name the dimension does not have; the error text
    // below separates the two.
    const int found = name ? dimension.find(*name) : -1;
    if (found < 0) {
        // Both names go in through one arg() call, which fills the places in a single pass, so a
        // "%2" inside the requested name is not taken for a place to fill.
        return errorReply(name ? QStringLiteral("The item \"%1\" is not in the dimension \"%2\".")
                                     .arg(name->left(80), dimension.name)
                               : missing(QStringLiteral("ITEM")));
    }
    return tableReply(captionFields(), {itemRecord(dimension.items.at(found))});
}

// The sum nodes of a tree, each the top of a part of it that can be chosen; the one top node of a
// tree would be the whole tree and is none.
QStringList subtrees(const SampleTree &tree)
{
    // Counts leaves at the top as well as sums. With one sum "Total" as the only top node, "Total"
    // is left out and the sums under it are listed; with a leaf standing beside "Total" there are
    // two tops, and "Total" is listed as well.
    const auto tops = std::count_if(tree.nodes.cbegin(), tree.nodes.cend(),
                                    [](const SampleTreeNode &node) { return node.parent < 0; });
    QStringList names;
    for (const SampleTreeNode &node : tree.nodes) {
        if (node.sum && (node.parent >= 0 || tops > 1))
            names.append(node.name);
    }
    return names;
}

QString figureKind(const SampleFigure &figure)
{
    // Every kind other than text is reported as a number.
    return figure.kind == SampleFigureKind::Text ? QStringLiteral("String")
                                                 : QStringLiteral("Double");
}

FixtureReply tableFields(const SampleModel &model, const SampleTable &table)
{
    QList<ReplyRecord> records;
    for (const QString &name : table.dimensions) {
        // A table may name a dimension that the model cannot resolve. It is still listed, with an
        // empty group and as not fixed, so the null test is needed in both places.
        const SampleDimension *each = model.dimension(name);
        records.append({QStringLiteral("Dimension"), name, each ? each->group : QString(),
                        each && each->fixed()});
    }
    // Figures follow the dimensions and show their data type in the "Kind" column, where a
    // dimension shows the word "Dimension". Group and Fixed do not apply to them and are filled so
    // that the record has its four values.
    for (const SampleFigure &figure : table.figures)
        records.append({figureKind(figure), figure.name, QString(), false});
    return tableReply({{QStringLiteral("Kind"), QStringLiteral("String")},
                       {QStringLiteral("Name"), QStringLiteral("String")},
                       {QStringLiteral("Group"), QStringLiteral("String")},
                       {QStringLiteral("Fixed"), QStringLiteral("Boolean")}},
                      records);
}

// The WHERE condition of a lookup's filter lines (and its subtable) on the table.
bool filterCondition(const SampleModel &model, const SampleTable &table, const Lookup &lookup,
                     SampleCondition &condition, QString &error)
{
    // Parse errors have to be dealt with before the conditions are built, as a request that failed
    // to parse has nothing reliable to build from.
    const SampleRequest request = lookup.filterRequest();
    if (!request.error.isEmpty()) {
        error = request.error;
        return false;
    }
    QList<SampleFilter> figureFilters;
    if (!sampleConditions(model, table, request, condition, figureFilters, error))
        return false;
    // Filters on figures come back separately and are not part of the WHERE condition. Passing
    // over them would answer as though they had not been sent, with too many rows, so the request
    // is refused.
    if (!figureFilters.isEmpty()) {
        error = QStringLiteral("A field filter on a figure cannot narrow this request.");
        return false;
    }
    return true;
}

// The items of the dimension that occur in the table's records under the lookup's filter lines.
bool presentItems(sqlite3 *db, const SampleModel &model, const SampleTable &table,
                  const QString &dimension, const Lookup &lookup, QStringList &present,
                  QString &error)
{
    SampleCondition condition;
    if (!filterCondition(model, table, lookup, condition, error))
        return false;
    // Table and column names cannot be bound as parameters in SQL and are quoted into the text;
    // the filter values travel as bound parameters. The condition supplies both its text and its
    // parameters, which must be used together.
    SampleStatement statement(db,
                              QStringLiteral("SELECT DISTINCT ") + sampleQuoted(dimension) +
                                  QStringLiteral(" FROM ") + sampleQuoted(table.name) +
                                  condition.where(),
                              condition.parameters);
    while (statement.next())
        present.append(statement.text(0));
    // The state is read after the loop, so that a statement which fails midway is reported as an
    // error and not as a shorter list.
    error = statement.error();
    return statement.ok();
}

// "SHOW TREE ITEMS" and "SHOW TABLE TREE": the nodes of a tree, parents first, down to LEVEL (0
// or none: all), only the sums with SUMSONLY, only the part below SUBTREE; with `present` only
// the leaves among them and the sums above them.
FixtureReply treeItems(const SampleTree &tree, const Lookup &lookup, const QStringList *present)
{
    bool ok = false;
    // A LEVEL that is missing or not a number leaves `ok` false, and the level test below is then
    // skipped, just as for 0.
    const int level = lookup.value(QStringLiteral("LEVEL")).value_or(QString()).toInt(&ok);
    const bool sumsOnly = lookup.value(QStringLiteral("SUMSONLY"))
                              .value_or(QString())
                              .compare(u"True", Qt::CaseInsensitive) == 0;
    // -1 means that no subtree was chosen. An empty SUBTREE line is treated like a missing one,
    // and a name that sampleSubtree() cannot resolve ends the lookup with its error.
    int top = -1;
    if (const std::optional<QString> subtree = lookup.value(QStringLiteral("SUBTREE"));
        subtree && !subtree->isEmpty()) {
        QString error;
        if (!sampleSubtree(tree, *subtree, top, error))
            return errorReply(error);
    }
    QList<ReplyField> fields{{QStringLiteral("Level"), QStringLiteral("Integer")},
                             {QStringLiteral("Type"), QStringLiteral("String")}};
    fields.append(captionFields());
    // Index 2 is the first of the caption fields, behind Level and Type; it is "Item" elsewhere
    // and "Name" in tree replies. Together there are 13 fields.
    fields[2].name = QStringLiteral("Name");
    QList<ReplyRecord> records;
    for (int i = 0; i < int(tree.nodes.size()); ++i) {
        const SampleTreeNode &node = tree.nodes.at(i);
        // The three tests are independent, and a node must pass each of them. With LEVEL=2 a node
        // of level 3 is dropped, and with SUMSONLY=True so is a leaf of level 1.
        if (!sampleIsBelow(tree, i, top) || (ok && level > 0 && node.level > level) ||
            (sumsOnly && !node.sum))
            continue;
        if (present) {
            // A sum stays if at least one leaf under it is present, so the path down to a present
            // leaf is kept whole. The leaf names are compared with case, as both lists hold names
            // and not typed text.
            const QStringList leaves = tree.leavesBelow(i);
            if (std::none_of(leaves.cbegin(), leaves.cend(),
                             [present](const QString &leaf) { return present->contains(leaf); }))
                continue;
        }
        QStringList texts{node.sum ? QStringLiteral("Sum") : QStringLiteral("Item"), node.name,
                          node.caption};
        // 12 texts behind the level make up the 13 fields: type, name, first caption, and empty
        // values for the remaining nine captions.
        texts.resize(12);
        ReplyRecord record{qint32(node.level)};
        record.append(textRecord(texts));
        records.append(record);
    }
    return tableReply(fields, records);
}

// "SHOW TABLE ITEMS": the items of one dimension that occur in the table's records under the
// filter lines (the other members of a table filter), one "DIMENSION=[d].[field].[format]" line
// per reply field: "Name" gives the item's name, any other format its name "=" its caption.
FixtureReply tableItems(sqlite3 *db, const SampleModel &model, const SampleTable &table,
                        const Lookup &lookup)
{
    QList<ReplyField> fields;
    QStringList formats;
    const SampleDimension *dimension = nullptr;
    for (const QString &line : lookup.lines(QStringLiteral("DIMENSION"))) {
        const QStringList parts = sampleBracketParts(line);
        // Each line needs all three parts, dimension, field and format; fewer or more leave
        // `named` null and give the error.
        const SampleDimension *named = parts.size() == 3 ? model.dimension(parts.at(0)) : nullptr;
        if (!named)
            return errorReply(QStringLiteral("The request line \"DIMENSION=%1\" cannot be read.")
                                  .arg(line.left(200)));
        // Comparing pointers is enough, because both come from the same model: two lines for one
        // dimension resolve to the same object. One reply record stands for one item, so a second
        // dimension would have no place in it.
        if (dimension && named != dimension)
            return errorReply(QStringLiteral("The items of one dimension are listed at a time."));
        // Must come before presentItems(), which uses the dimension's name as a column of the
        // table.
        if (!table.hasDimension(named->name))
            return errorReply(QStringLiteral("The dimension \"%1\" is not in the table \"%2\".")
                                  .arg(named->name, table.name));
        dimension = named;
        // `fields` and `formats` grow together; the value made from a format lands under the field
        // of the same position.
        fields.append({parts.at(1), QStringLiteral("String")});
        formats.append(parts.at(2));
    }
    if (!dimension)
        return errorReply(missing(QStringLiteral("DIMENSION")));
    QStringList present;
    QString error;
    if (!presentItems(db, model, table, dimension->name, lookup, present, error))
        return errorReply(error);
    const auto found = finder(lookup.value(QStringLiteral("FIND")).value_or(QString()));
    const int maximum = maxRecords(lookup);
    QList<ReplyRecord> records;
    // Walks the dimension's items and not the query result, so the reply keeps the order of the
    // dimension and can give captions, which the table's records are not asked for. Values in the
    // records that are no item of the dimension are left out.
    for (const SampleItem &item : dimension->items) {
        if (maximum > 0 && records.size() >= maximum)
            break;
        if (!present.contains(item.name) || !found(item))
            continue;
        ReplyRecord record;
        for (const QString &format : std::as_const(formats)) {
            // For an item "P7" with the caption "Bolt", an empty format or "Name" gives "P7",
            // "Caption" or "Caption1" gives "P7=Bolt", and another format gives "P7=" with nothing
            // behind it.
            const bool name = format.isEmpty() || format.compare(u"Name", Qt::CaseInsensitive) == 0;
            const bool caption = format.compare(u"Caption1", Qt::CaseInsensitive) == 0 ||
                                 format.compare(u"Caption", Qt::CaseInsensitive) == 0;
            if (name)
                record.append(item.name);
            else
                record.append(item.name + u'=' + (caption ? item.caption : QString()));
        }
        records.append(record);
    }
    return tableReply(fields, records);
}

// "SHOW RECORDS": the values of the FIELD lines summed over the records the filter lines choose
// (the record input dialog's one record); no record where none is chosen.
FixtureReply records(sqlite3 *db, const SampleModel &model, const SampleTable &table,
                     const Lookup &lookup)
{
    // This parsed request already holds the filters; the FIELD lines are added to it below, so the
    // final query sums under the same filters that the count uses.
    SampleRequest request = lookup.filterRequest();
    if (!request.error.isEmpty())
        return errorReply(request.error);
    QList<ReplyField> fields;
    for (const QString &line : lookup.lines(QStringLiteral("FIELD"))) {
        const QStringList parts = sampleBracketParts(line);
        // A field must be a figure of the table and stand in a single bracket. An unknown one is
        // refused before the database is asked.
        const SampleFigure *figure = parts.size() == 1 ? table.figure(parts.first()) : nullptr;
        if (!figure)
            return errorReply(QStringLiteral("The field \"%1\" is not in the table \"%2\".")
                                  .arg(parts.value(0, line).left(200), table.name));
        // The reply uses the figure's own spelling of the name, not that of the request.
        fields.append({figure->name, figureKind(*figure)});
        request.fields.append(
            {QStringLiteral("SUM"), figure->name, figure->name, QStringLiteral("Default"), {}});
    }
    SampleCondition condition;
    QString error;
    if (!filterCondition(model, table, lookup, condition, error))
        return errorReply(error);
    // A sum without grouping yields a row even over no records, so the count is what tells
    // "nothing chosen" from a real result.
    SampleStatement count(
        db, QStringLiteral("SELECT COUNT(*) FROM ") + sampleQuoted(table.name) + condition.where(),
        condition.parameters);
    const bool any = count.next() && count.number(0) > 0;
    // A failed count also leaves `any` false. Without this test ahead of the next one, the failure
    // would look like an empty selection.
    if (!count.ok())
        return errorReply(count.error());
    // The field list is still sent when no record is chosen, so the client can tell the columns
    // from a reply without rows.
    if (fields.isEmpty() || !any)
        return tableReply(fields, {});
    // The figures of the chosen records, computed as a consolidation without dimensions.
    SampleQuery query(db, model, table, request);
    return query.records();
}

const QStringList &commands()
{
    // Compared with case and as whole words. A word added here also needs a branch in
    // sampleCatalogueAnswer(), dimensionAnswer() or tableAnswer(); otherwise it falls through to
    // the last answer of one of them.
    static const QStringList words{QStringLiteral("SHOW DIMENSIONS"),
                                   QStringLiteral("SHOW DIMENSION"),
                                   QStringLiteral("SHOW ITEMS"),
                                   QStringLiteral("SHOW ITEM"),
                                   QStringLiteral("SHOW TREES"),
                                   QStringLiteral("SHOW SUBTREES"),
                                   QStringLiteral("SHOW TABLES"),
                                   QStringLiteral("SHOW SUBTABLES"),
                                   QStringLiteral("SHOW TABLECALCULATIONS"),
                                   QStringLiteral("SHOW TABLECALCULATION"),
                                   QStringLiteral("SHOW TABLE FIELDS"),
                                   QStringLiteral("SHOW TABLE ITEMS"),
                                   QStringLiteral("SHOW RECORDS"),
                                   QStringLiteral("SHOW TREE ITEMS"),
                                   QStringLiteral("SHOW TABLE TREE")};
    return words;
}

// The keywords of the lines each lookup reads; one of another keyword is refused (the other
// lookups pass over what they do not read).
const QHash<QString, QStringList> &lookupKeywords()
{
    // These are the lines that Lookup::filterRequest() passes on, spelled out one by one. A new
    // filter keyword starting with "FILTER" would be forwarded there without a change, but is
    // refused for the lookups below until it is added here.
    static const QStringList filters{
        QStringLiteral("FILTER"),          QStringLiteral("ITEM"),
        QStringLiteral("FILTERTREE"),      QStringLiteral("FILTERTREEFACTOR"),
        QStringLiteral("FILTERATTRIBUTE"), QStringLiteral("FILTERFIELD"),
        QStringLiteral("TABLE"),           QStringLiteral("SUBTABLE")};
    static const QStringList tree{QStringLiteral("TREE"), QStringLiteral("SUBTREE"),
                                  QStringLiteral("LEVEL"), QStringLiteral("SUMSONLY"),
                                  QStringLiteral("INVISIBLES")};
    // A lookup that is not a key in this table has its keywords left unchecked. "CREATE ITEM" is
    // in it although it is no lookup, because sampleCreateItem() uses the same check.
    static const QHash<QString, QStringList> keywords{
        {QStringLiteral("SHOW RECORDS"), filters + QStringList{QStringLiteral("FIELD")}},
        {QStringLiteral("SHOW TABLE ITEMS"),
         filters + QStringList{QStringLiteral("DIMENSION"), QStringLiteral("FIND"),
                               QStringLiteral("MAXRECORDS")}},
        {QStringLiteral("SHOW TABLE TREE"), filters + tree},
        {QStringLiteral("SHOW TREE ITEMS"), tree + QStringList{QStringLiteral("DIMENSION")}},
        {QStringLiteral("SHOW TABLE FIELDS"), {QStringLiteral("TABLE")}},
        {QStringLiteral("CREATE ITEM"),
         {QStringLiteral("DIMENSION"), QStringLiteral("ITEM"), QStringLiteral("CAPTION1"),
          QStringLiteral("CAPTION2"), QStringLiteral("CAPTION3"), QStringLiteral("CAPTION4"),
          QStringLiteral("CAPTION5"), QStringLiteral("CAPTION6"), QStringLiteral("CAPTION7"),
          QStringLiteral("CAPTION8"), QStringLiteral("CAPTION9"), QStringLiteral("CAPTION10")}}};
    return keywords;
}

// The error of a line that is too long, or of a keyword the request does not read.
std::optional<FixtureReply> refusedLine(const QStringList &bodyLines)
{
    // The end iterator marks a command without a keyword list. It must be tested before `known` is
    // followed, which the order of the condition below ensures.
    const auto known = lookupKeywords().constFind(bodyLines.value(0).trimmed());
    for (qsizetype i = 0; i < bodyLines.size(); ++i) {
        const QString &line = bodyLines.at(i);
        // The command line is measured too, hence the loop from 0. A line of exactly the maximum
        // length passes.
        if (line.size() > SampleMaxLineLength) {
            return errorReply(QStringLiteral("A line of the request is longer than %1 characters.")
                                  .arg(SampleMaxLineLength));
        }
        const QString keyword = line.section(u'=', 0, 0).trimmed().toUpper();
        // Blank lines and UID lines pass for any command. Where there is a keyword list, a line
        // without "=" is refused even if it consists of a known keyword: "FIND" alone fails, while
        // "find=P*" passes.
        if (i > 0 && known != lookupKeywords().constEnd() && !line.trimmed().isEmpty() &&
            keyword != u"UID" && (!line.contains(u'=') || !known->contains(keyword)))
            return errorReply(sampleUnknownLine(line));
    }
    return std::nullopt;
}

std::optional<FixtureReply> dimensionAnswer(const SampleModel &model, const Lookup &lookup)
{
    std::optional<FixtureReply> refusal;
    // The dimension is resolved once for the whole group, so a missing or unknown one gives the
    // same error for each of these commands.
    const SampleDimension *found = namedDimension(model, lookup, refusal);
    if (!found)
        return refusal;
    const QString command = lookup.command();
    if (command == u"SHOW DIMENSION")
        return dimension(*found);
    if (command == u"SHOW ITEMS")
        return items(*found, lookup);
    if (command == u"SHOW ITEM")
        return item(*found, lookup);
    if (command == u"SHOW TREES") {
        QStringList names;
        for (const SampleTree &tree : found->trees)
            names.append(tree.name);
        return column(QStringLiteral("Tree"), names);
    }
    // From here on the commands need a tree as well; those that do without one have returned
    // above.
    const std::optional<QString> treeName = lookup.value(QStringLiteral("TREE"));
    const SampleTree *tree = treeName ? found->tree(*treeName) : nullptr;
    if (!tree) {
        return errorReply(treeName ? QStringLiteral("The dimension \"%1\" has no tree \"%2\".")
                                         .arg(found->name, treeName->left(200))
                                   : missing(QStringLiteral("TREE")));
    }
    // A null list of present items means that the tree is shown whole, without regard to the table
    // records.
    if (command == u"SHOW TREE ITEMS")
        return treeItems(*tree, lookup, nullptr);
    // Reached by "SHOW SUBTREES", the one command of this group not tested by name.
    return column(QStringLiteral("Subtree"), subtrees(*tree));
}

// "SHOW TABLE TREE": a tree ("TREE=[dimension].[tree]") as far as the table has its leaves under
// the filter lines.
FixtureReply tableTree(sqlite3 *db, const SampleModel &model, const SampleTable &table,
                       const Lookup &lookup)
{
    // Read through lines(), since value() gives nothing for a text of two bracket parts. The first
    // TREE line counts; without one the empty text yields no tree and the error below.
    const QStringList parts = sampleBracketParts(lookup.lines(QStringLiteral("TREE")).value(0));
    const SampleDimension *dimension = parts.size() == 2 ? model.dimension(parts.at(0)) : nullptr;
    const SampleTree *tree = dimension ? dimension->tree(parts.at(1)) : nullptr;
    if (!tree)
        return errorReply(QStringLiteral("The request names no tree of a dimension: \"TREE=%1\".")
                              .arg(lookup.lines(QStringLiteral("TREE")).value(0).left(200)));
    // `dimension` cannot be null here, because a tree was found through it. The test keeps a
    // column that the table does not have out of the query.
    if (!table.hasDimension(dimension->name))
        return errorReply(QStringLiteral("The dimension \"%1\" is not in the table \"%2\".")
                              .arg(dimension->name, table.name));
    QStringList present;
    QString error;
    if (!presentItems(db, model, table, dimension->name, lookup, present, error))
        return errorReply(error);
    return treeItems(*tree, lookup, &present);
}

std::optional<FixtureReply> tableAnswer(sqlite3 *db, const SampleModel &model, const Lookup &lookup)
{
    std::optional<FixtureReply> refusal;
    const SampleTable *table = namedTable(model, lookup, refusal);
    if (!table)
        return refusal;
    const QString command = lookup.command();
    if (command == u"SHOW SUBTABLES") {
        QStringList names;
        for (const SampleSubtable &subtable : table->subtables)
            names.append(subtable.name);
        return column(QStringLiteral("Subtable"), names);
    }
    if (command == u"SHOW TABLECALCULATIONS")
        return column(QStringLiteral("Tablecalculation"), table->tablecalculations);
    if (command == u"SHOW TABLECALCULATION") {
        const std::optional<QString> name = lookup.value(QStringLiteral("TABLECALCULATION"));
        // A missing line and an unknown name share one error; a missing one shows as an empty name
        // in it.
        if (!name || !table->tablecalculations.contains(*name, Qt::CaseInsensitive)) {
            return errorReply(QStringLiteral("The table \"%1\" has no table calculation \"%2\".")
                                  .arg(table->name, name.value_or(QString()).left(200)));
        }
        // A table calculation computes the figure of its name.
        return column(QStringLiteral("Fields"),
                      {table->figure(*name) ? table->figure(*name)->name : *name});
    }
    if (command == u"SHOW TABLE FIELDS")
        return tableFields(model, *table);
    if (command == u"SHOW TABLE ITEMS")
        return tableItems(db, model, *table, lookup);
    if (command == u"SHOW TABLE TREE")
        return tableTree(db, model, *table, lookup);
    // Reached by "SHOW RECORDS", which is not tested by name.
    return records(db, model, *table, lookup);
}

} // namespace

bool isSampleCatalogueCommand(const QString &command)
{
    // Trims as Lookup::command() does, so that this answer and sampleCatalogueAnswer() agree on a
    // word with blanks around it.
    return commands().contains(command.trimmed());
}

std::optional<FixtureReply> sampleCatalogueAnswer(sqlite3 *db, const SampleModel &model,
                                                  const QStringList &bodyLines)
{
    const Lookup lookup(bodyLines);
    const QString command = lookup.command();
    // Comes before the check of the lines, so that a foreign command gives no answer, which the
    // caller can tell from an error reply, even when its lines would be refused.
    if (!commands().contains(command))
        return std::nullopt;
    if (std::optional<FixtureReply> refusal = refusedLine(bodyLines))
        return refusal;
    // Has to stand before the prefix tests below: "SHOW DIMENSIONS" also starts with "SHOW
    // DIMENSION" and would then be asked for a DIMENSION line.
    if (command == u"SHOW DIMENSIONS")
        return dimensions(model);
    if (command == u"SHOW TABLES") {
        QList<ReplyRecord> records;
        for (const SampleTable &table : model.tables)
            records.append(textRecord({table.name, table.caption}));
        return tableReply({{QStringLiteral("Table"), QStringLiteral("String")},
                           {QStringLiteral("Caption1"), QStringLiteral("String")}},
                          records);
    }
    // Sorts by prefix and ending: "SHOW ITEM" also takes "SHOW ITEMS", and "TREES" takes "SHOW
    // SUBTREES". "SHOW TABLE TREE" and "SHOW TABLE ITEMS" match none of these and go to the table
    // group, so check a new command word against these patterns.
    if (command.startsWith(u"SHOW DIMENSION") || command.startsWith(u"SHOW ITEM") ||
        command.endsWith(u"TREES") || command == u"SHOW TREE ITEMS")
        return dimensionAnswer(model, lookup);
    return tableAnswer(db, model, lookup);
}

namespace {

// The longest name or caption of a new item.
constexpr qsizetype MaxItemText = 255;

// The text of the one bracketed value of a new item's line ("ITEM=[P7]"); empty when the request
// has no such line; false when the line is not of that form.
bool newItemText(const Lookup &lookup, const QString &key, QString &text, QString &error)
{
    // Cleared first, so that a missing line leaves an empty text and success. Whether empty is
    // allowed is up to the caller: it is for a caption, not for the name.
    text.clear();
    const QStringList lines = lookup.lines(key);
    if (lines.isEmpty())
        return true;
    const QStringList parts = sampleBracketParts(lines.first());
    if (parts.size() != 1) {
        error = QStringLiteral("The request line \"%1=%2\" cannot be read.")
                    .arg(key, lines.first().left(200));
        return false;
    }
    // Checked before trimming: a separator at either end is a blank to trimming, and would
    // otherwise vanish from a name that the client then never sends as it typed it.
    const QString &sent = parts.first();
    const char32_t hidden = sampleUnsendableCharacter(sent);
    const bool bracket = sent.contains(u'=') || sent.contains(u'[') || sent.contains(u']');
    // Set before the checks because the error texts below quote it.
    text = sent.trimmed();
    // The character rule holds for the name alone; a caption with such a character is not refused
    // here.
    if (key == u"ITEM" && (hidden != 0 || bracket)) {
        error = QStringLiteral("The item name \"%1\" holds %2, which an item name cannot hold: "
                               "\"=\", \"[\", \"]\", a control or invisible format "
                               "character, a line or paragraph separator.")
                    .arg(text, hidden != 0 ? QStringLiteral("U+%1")
                                                 .arg(uint(hidden), 4, 16, QLatin1Char('0'))
                                                 .toUpper()
                                           : QStringLiteral("\"=\", \"[\" or \"]\""));
        return false;
    }
    // Measured after trimming and in UTF-16 units, so 255 passes and 256 fails, and a character
    // outside the basic plane counts as two.
    if (text.size() > MaxItemText) {
        error = QStringLiteral("The %1 \"%2...\" is longer than %3 characters.")
                    .arg(key == u"ITEM" ? QStringLiteral("item name") : key.toLower(),
                         text.left(80), QString::number(MaxItemText));
        return false;
    }
    return true;
}

} // namespace

FixtureReply sampleCreateItem(SampleModel &model, const QStringList &bodyLines)
{
    // The keyword list is chosen by the first body line, so it applies when that line reads
    // "CREATE ITEM". The command word itself is not tested here; picking this function is up to
    // the caller.
    if (std::optional<FixtureReply> refusal = refusedLine(bodyLines))
        return *refusal;
    const Lookup lookup(bodyLines);
    std::optional<FixtureReply> refusal;
    const SampleDimension *named = namedDimension(model, lookup, refusal);
    if (!named)
        return *refusal;
    if (named->fixed()) {
        return errorReply(
            QStringLiteral("The dimension \"%1\" keeps its own items: no item can be added to it.")
                .arg(named->name));
    }
    SampleItem item;
    QString error;
    if (!newItemText(lookup, QStringLiteral("ITEM"), item.name, error))
        return errorReply(error);
    // Catches a missing ITEM line as well as a name of blanks, since both leave the text empty.
    if (item.name.isEmpty())
        return errorReply(QStringLiteral("The new item has no name."));
    // The error quotes the name as the dimension spells it, which may differ in case from the one
    // requested.
    if (const int existing = named->find(item.name); existing >= 0) {
        return errorReply(QStringLiteral("The item \"%1\" exists already in the dimension \"%2\".")
                              .arg(named->items.at(existing).name, named->name));
    }
    QStringList captions;
    for (int number = 1; number <= 10; ++number) {
        QString caption;
        if (!newItemText(lookup, QStringLiteral("CAPTION") + QString::number(number), caption,
                         error))
            return errorReply(error);
        // Empty captions are added too, so that each keeps its number by its position.
        captions.append(caption);
    }
    // Only empty captions at the end go. With just CAPTION1 given, one is left; with just
    // CAPTION3, the list stays "", "", "text", giving an empty first caption and two further ones,
    // the second of them the text.
    while (!captions.isEmpty() && captions.last().isEmpty())
        captions.removeLast();
    item.caption = captions.value(0);
    item.moreCaptions = captions.mid(1);
    // By index: the model may share its lists with a published snapshot, and changing it makes
    // a copy of its own, where the pointer into the shared list no longer stands.
    const qsizetype dimension = named - model.dimensions.constData();
    model.dimensions[dimension].items.append(item);
    return okReply();
}
