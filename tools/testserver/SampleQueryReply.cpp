// The SQL of a consolidation and the rows of its reply (SampleQuery's second half).
#include "SampleDatabase.h"
#include "SampleQuery.h"
#include "SampleReply.h"

#include <QDateTime>

#include <QSet>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// Compares two numbers by value and two texts without regard to case. A mixed pair, or a value of
// another type, is not less in either direction, so the sort in records() takes such values as
// equal and leaves them in their order.
bool lessValue(const ReplyValue &left, const ReplyValue &right)
{
    const auto *leftNumber = std::get_if<double>(&left);
    const auto *rightNumber = std::get_if<double>(&right);
    if (leftNumber && rightNumber)
        return *leftNumber < *rightNumber;
    const auto *leftText = std::get_if<QString>(&left);
    const auto *rightText = std::get_if<QString>(&right);
    if (leftText && rightText)
        return leftText->compare(*rightText, Qt::CaseInsensitive) < 0;
    return false;
}

// A dimension's item as the line's format asks: the name (no format, "Name"), the caption
// ("Caption", "Caption1") or both ("Name=Caption").
QString itemText(const SampleDimension *dimension, const QString &name, const QString &format)
{
    const int index = dimension ? dimension->find(name) : -1;
    // An unknown dimension or item has a negative index and falls back to its plain name here, so
    // items.at() below gets a valid index only.
    if (index < 0 || format.isEmpty() || format.compare(u"Name", Qt::CaseInsensitive) == 0)
        return name;
    const QString &caption = dimension->items.at(index).caption;
    if (format.compare(u"Caption", Qt::CaseInsensitive) == 0 ||
        format.compare(u"Caption1", Qt::CaseInsensitive) == 0)
        return caption;
    return name + u'=' + caption;
}

} // namespace

// Builds one SELECT and folds its records into groups while reading them. keys and rows grow
// together: keys.at(i) holds the item names of the group whose aggregates are in rows.at(i), one
// aggregate per measure. When it returns false, error is set and both lists may hold the groups
// read so far.
bool SampleQuery::runGrouped(const QStringList &dimensions, QList<QStringList> &keys,
                             QList<Row> &rows, QString &error)
{
    // The records are read once and grouped here: SQLite's GROUP BY sorts, a hash is faster.
    QStringList columns;
    // The dimensions take the first columns, so measure i is read from column dimensions.size() +
    // i further down.
    for (const QString &dimension : dimensions)
        columns.append(sampleQuoted(dimension));
    QVariantList parameters;
    for (const Measure &each : m_measures) {
        QString condition;
        for (const auto &restriction : each.restrictions) {
            if (!condition.isEmpty())
                condition += QStringLiteral(" AND ");
            // An empty item list allows no record. The constant 0 makes the whole condition false,
            // so the measure reads NULL for each record and stays empty.
            if (restriction.second.isEmpty()) {
                condition += u'0';
                continue;
            }
            // Two items on a dimension give its quoted name followed by IN (?,?) and two
            // parameters. Parameters are appended in the order in which their question marks
            // appear in the SQL; changing one order without the other would bind values to the
            // wrong places.
            condition += sampleQuoted(restriction.first) + QStringLiteral(" IN (");
            for (qsizetype i = 0; i < restriction.second.size(); ++i) {
                condition += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
                parameters.append(restriction.second.at(i));
            }
            condition += u')';
        }
        // An expression wins over a distinct column, and that over the plain column.
        const QString column =
            !each.expression.isEmpty()
                ? each.expression
                : sampleQuoted(each.distinct.isEmpty() ? each.column : each.distinct);
        // CASE has no ELSE, so a record outside the restrictions yields NULL and is skipped for
        // this measure only. That lets measures with different restrictions share a single pass
        // over the table.
        columns.append(condition.isEmpty()
                           ? column
                           : QStringLiteral("CASE WHEN ") + condition + QStringLiteral(" THEN ") +
                                 column + QStringLiteral(" END"));
    }
    // The parameters of the WHERE clause come last because the clause stands after the column
    // list.
    parameters.append(m_condition.parameters);
    // With neither dimensions nor measures a constant column keeps the SELECT valid.
    const QString sql = QStringLiteral("SELECT ") +
                        (columns.isEmpty() ? QStringLiteral("0") : columns.join(u',')) +
                        QStringLiteral(" FROM ") + sampleQuoted(m_table.name) + m_condition.where();
    SampleStatement statement(m_db, sql, parameters);
    const int first = int(dimensions.size());
    std::unordered_map<std::string, qsizetype> groups;
    std::string key;
    while (statement.next()) {
        key.clear();
        for (int i = 0; i < first; ++i) {
            // The separator after each part keeps neighbouring names apart: "ab" with "c" and "a"
            // with "bc" would otherwise share one key.
            key += statement.bytes(i);
            key += '\x1f';
        }
        // rows.size() is the index the new group is about to get. For a known key try_emplace
        // leaves the stored index alone, so exactly one row must be appended for each key that was
        // added.
        auto [found, added] = groups.try_emplace(key, rows.size());
        if (added) {
            QStringList names;
            for (int i = 0; i < first; ++i)
                names.append(statement.text(i));
            keys.append(names);
            rows.append(Row(m_measures.size()));
        }
        // The reference is taken after the append above, which may move the rows in memory.
        Row &row = rows[found->second];
        for (qsizetype i = 0; i < m_measures.size(); ++i) {
            const int column = first + int(i);
            if (statement.isNull(column))
                continue;
            const Measure &each = m_measures.at(i);
            SampleAggregate &aggregate = row[i];
            if (!each.distinct.isEmpty()) {
                aggregate.items.insert(statement.text(column));
            } else if (each.text) {
                // The greatest text of the group is kept, so the result does not depend on the
                // order in which the database delivers the records.
                const QString text = statement.text(column);
                if (text > aggregate.text)
                    aggregate.text = text;
            } else {
                const double value = statement.number(column);
                // A single value goes in as an aggregate over one record, so the same add() serves
                // here and for merging leaves in tree().
                aggregate.add({value, 1, value, value, QString(), {}});
            }
        }
    }
    // Without dimensions there is one group, even over no records.
    if (first == 0 && rows.isEmpty()) {
        keys.append(QStringList());
        rows.append(Row(m_measures.size()));
    }
    // The end of the loop alone does not tell whether the records were read to the end, so the
    // statement is asked for its state afterwards.
    if (!statement.ok())
        error = QStringLiteral("The database failed: ") + statement.error();
    return statement.ok();
}

// The order here must match the order in which records() and tree() append their values: for a
// tree the three node columns and then the lines that are not dimensions, otherwise one column per
// field line.
QList<ReplyField> SampleQuery::replyFields(bool tree) const
{
    QList<ReplyField> fields;
    if (tree) {
        fields.append({QStringLiteral("TreeLevel"), QStringLiteral("Integer")});
        fields.append({QStringLiteral("TreeKind"), QStringLiteral("String")});
        fields.append({QStringLiteral("TreeItem"), QStringLiteral("String")});
    }
    for (const SampleFieldLine &line : m_request.fields) {
        if (tree && line.isDimension())
            continue;
        const SampleFigure *figure = m_table.figure(line.field);
        const bool text = line.isDimension() || line.keyword == u"CALCSTRING" ||
                          (figure && figure->kind == SampleFigureKind::Text);
        fields.append({line.name(), text ? QStringLiteral("String") : QStringLiteral("Double")});
    }
    return fields;
}

FixtureReply SampleQuery::reply(const QList<ReplyField> &fields,
                                const QList<ReplyRecord> &records) const
{
    // records() cuts the list before it calls this, so the count is that of the records sent, not
    // of those found.
    return tableReply(fields, records,
                      {QStringLiteral("Records=") + QString::number(records.size()),
                       QStringLiteral("Server Milliseconds=") +
                           QString::number(QDateTime::currentMSecsSinceEpoch() - m_started)});
}

// Groups the table by the requested dimensions, puts the groups in item order, drops those the
// filters reject, works out the fields and then applies the sort lines and the record limit.
FixtureReply SampleQuery::records()
{
    QString error;
    if (!prepareFields(error))
        return errorReply(error);
    QStringList dimensions;
    QList<int> dimensionFields;
    for (qsizetype i = 0; i < m_request.fields.size(); ++i) {
        const SampleFieldLine &line = m_request.fields.at(i);
        if (!line.isDimension())
            continue;
        const QString name = m_model.canonicalDimension(line.field);
        // A dimension named by two field lines is grouped once; both lines later read the same
        // part of the key.
        if (!dimensions.contains(name))
            dimensions.append(name);
        dimensionFields.append(int(i));
    }
    QList<QStringList> keys;
    QList<Row> rows;
    if (!runGrouped(dimensions, keys, rows, error))
        return errorReply(error);
    // The rows in the order of the dimensions' items, as the server keeps them.
    QList<QList<int>> order;
    for (const QStringList &key : keys) {
        // Each key becomes the positions of its items, and the lists compare from the left: [0, 5]
        // comes before [1, 2]. An item its dimension does not know has a negative position and
        // comes first.
        QList<int> positions;
        for (qsizetype i = 0; i < key.size(); ++i) {
            const SampleDimension *dimension = m_model.dimension(dimensions.at(i));
            positions.append(dimension ? dimension->find(key.at(i)) : 0);
        }
        order.append(positions);
    }
    // Indexes are sorted instead of the rows, so keys and rows stay aligned and no aggregates are
    // moved.
    QList<int> indexes;
    for (qsizetype i = 0; i < rows.size(); ++i)
        indexes.append(int(i));
    std::stable_sort(indexes.begin(), indexes.end(),
                     [&order](int left, int right) { return order.at(left) < order.at(right); });
    QList<ReplyRecord> records;
    for (const int index : std::as_const(indexes)) {
        const Row &row = rows.at(index);
        beginRow();
        // A false result has two meanings: with an empty error the filters reject the row,
        // otherwise the check itself failed and the whole request is answered with the error.
        if (!keepRow(row, error)) {
            if (!error.isEmpty())
                return errorReply(error);
            continue;
        }
        ReplyRecord record;
        for (qsizetype field = 0; field < m_request.fields.size(); ++field) {
            const SampleFieldLine &line = m_request.fields.at(field);
            if (line.isDimension()) {
                const QString dimension = m_model.canonicalDimension(line.field);
                record.append(itemText(m_model.dimension(dimension),
                                       keys.at(index).value(int(dimensions.indexOf(dimension))),
                                       line.third));
                continue;
            }
            ReplyValue value;
            if (!fieldValue(int(field), row, value, error))
                return errorReply(error);
            record.append(value);
        }
        records.append(record);
    }
    // The sort lines in reverse, each a stable sort, so that the first line sorts first.
    for (qsizetype s = m_request.sorts.size() - 1; s >= 0; --s) {
        const SampleSort &sort = m_request.sorts.at(s);
        // The first field line whose name or field matches is taken. Its index is also the index
        // in each record, because one value was appended per field line.
        qsizetype field = -1;
        for (qsizetype i = 0; i < m_request.fields.size() && field < 0; ++i) {
            const SampleFieldLine &line = m_request.fields.at(i);
            if (line.name().compare(sort.name, Qt::CaseInsensitive) == 0 ||
                line.field.compare(sort.name, Qt::CaseInsensitive) == 0)
                field = i;
        }
        if (field < 0) {
            return errorReply(
                QStringLiteral("The sort field \"%1\" is not among the fields of the request.")
                    .arg(sort.name));
        }
        std::stable_sort(records.begin(), records.end(),
                         [field, &sort](const ReplyRecord &left, const ReplyRecord &right) {
                             // Descending order swaps the arguments instead of negating the
                             // result. Equal values thus stay equal, and ties keep the order of
                             // the later sort lines and of the items.
                             return sort.descending ? lessValue(right.at(field), left.at(field))
                                                    : lessValue(left.at(field), right.at(field));
                         });
    }
    // The cut comes after sorting, so a limit of 10 keeps the first ten in the requested order.
    // Zero or a negative number means no limit.
    if (m_request.maxRecords > 0 && records.size() > m_request.maxRecords)
        records.resize(m_request.maxRecords);
    return reply(replyFields(false), records);
}

// Reads the table once, grouped by the leaves of the dimension, and then builds each node's
// figures by merging the rows of the leaves below it, without a query per node.
FixtureReply SampleQuery::tree()
{
    QString error;
    const SampleDimension *dimension = m_model.dimension(m_request.treeDimension);
    if (!dimension || !m_table.hasDimension(dimension->name)) {
        return errorReply(QStringLiteral("The dimension \"%1\" is not in the table \"%2\".")
                              .arg(m_request.treeDimension, m_table.name));
    }
    const SampleTree *tree = dimension->tree(m_request.tree);
    if (!tree) {
        return errorReply(QStringLiteral("The dimension \"%1\" has no tree \"%2\".")
                              .arg(dimension->name, m_request.tree));
    }
    // -1 stands for "no top node"; the level calculation and the calls of sampleIsBelow further
    // down receive it in that sense.
    int top = -1;
    if (!m_request.treeTop.isEmpty()) {
        top = tree->find(m_request.treeTop);
        if (top < 0) {
            return errorReply(QStringLiteral("The node \"%1\" is not in the tree \"%2\".")
                                  .arg(m_request.treeTop, tree->name));
        }
    }
    int subtree = -1;
    if (!m_request.subtree.isEmpty() && !sampleSubtree(*tree, m_request.subtree, subtree, error))
        return errorReply(error);
    if (!prepareFields(error))
        return errorReply(error);
    QList<QStringList> keys;
    QList<Row> rows;
    if (!runGrouped({dimension->name}, keys, rows, error))
        return errorReply(error);
    // The leaves whose rows pass the number field filters; a node stays when a leaf below it
    // passes, and its sums cover those leaves only.
    QHash<QString, qsizetype> leafRows;
    // Leaf names are stored in lower case and looked up the same way below, so case differences
    // between table and tree do not lose a row. The map holds indexes into rows.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        beginRow();
        if (keepRow(rows.at(i), error))
            leafRows.insert(keys.at(i).value(0).toLower(), i);
        else if (!error.isEmpty())
            return errorReply(error);
    }
    // The part below both the TREE line's top node and the subtree; none when neither lies below
    // the other.
    bool none = false;
    // If the subtree lies below the top node it becomes the new top; if the top node lies below
    // the subtree the top stays. Two separate branches have no node in common, and the reply then
    // has no records.
    if (subtree >= 0 && sampleIsBelow(*tree, subtree, top))
        top = subtree;
    else if (subtree >= 0)
        none = !sampleIsBelow(*tree, top, subtree);
    // Expanding counts only together with a subtree. It lifts the level limit but not the
    // restriction to sums.
    const bool allLevels = subtree >= 0 && m_request.subtreeExpand;
    const Row empty(m_measures.size());
    QList<ReplyRecord> records;
    // Levels are reported relative to the top: with a top node of level 3, that node shows as 1
    // and a level 4 node below it as 2. Without a top node the levels stay as they are.
    const int topLevel = top < 0 ? 1 : tree->nodes.at(top).level;
    for (qsizetype n = 0; n < tree->nodes.size() && !none; ++n) {
        const SampleTreeNode &node = tree->nodes.at(n);
        if (!sampleIsBelow(*tree, int(n), top))
            continue;
        const int level = node.level - topLevel + 1;
        if ((m_request.level > 0 && level > m_request.level && !allLevels) ||
            (m_request.sumsOnly && !node.sum))
            continue;
        Row row = empty;
        // Without figure filters a node is shown even when none of its leaves has records. With
        // filters it needs at least one leaf that passed.
        bool passed = m_figureFilters.isEmpty();
        for (const QString &leaf : tree->leavesBelow(int(n))) {
            const auto found = leafRows.constFind(leaf.toLower());
            if (found == leafRows.constEnd())
                continue;
            passed = true;
            // Aggregates are merged measure by measure and fieldValue is asked only afterwards, so
            // a figure comes from the node's merged data and not from finished leaf figures.
            for (qsizetype m = 0; m < row.size(); ++m)
                row[m].add(rows.at(*found).at(m));
        }
        if (!passed)
            continue;
        // These three values fill the TreeLevel, TreeKind and TreeItem columns of
        // replyFields(true). SampleRecordStore takes the text before the equals sign as the node's
        // name, so the name must come first.
        ReplyRecord record{qint32(level), node.sum ? QStringLiteral("Sum") : QStringLiteral("Item"),
                           node.name + u'=' + node.caption};
        beginRow();
        for (qsizetype field = 0; field < m_request.fields.size(); ++field) {
            if (m_request.fields.at(field).isDimension())
                continue;
            ReplyValue value;
            if (!fieldValue(int(field), row, value, error))
                return errorReply(error);
            record.append(value);
        }
        records.append(record);
    }
    return reply(replyFields(true), records);
}
