/*
 * Remembers the values of write requests and lays them over the record replies a rule lookup
 * delivers. answer() is the way in: it tells requests apart by their first line, stores a write,
 * or fetches the reply of the rules and hands it to applyWrites or applyTreeWrites. Those two walk
 * the reply in order and need the field list before the records it describes. Writes are applied
 * in the order they arrived, so a later one wins at the same position. The list of writes is
 * shared between calls and is touched only under the mutex.
 */
#include "SampleRecordStore.h"

#include <QRegularExpression>

namespace {

// The parts of a bracketed compound value "[a].[b]"; none when the value is not one.
QStringList bracketParts(const QString &value)
{
    // "[Region].[North]" gives Region and North. Character references stay encoded here, so
    // callers decode a part after the split, when a decoded bracket can no longer be taken for a
    // separator.
    if (!value.startsWith(u'[') || !value.endsWith(u']'))
        return {};
    return value.mid(1, value.size() - 2).split(QStringLiteral("].["));
}

QString decodeReferences(QString text)
{
    text.replace(QStringLiteral("&#9;"), QStringLiteral("\t"));
    text.replace(QStringLiteral("&#10;"), QStringLiteral("\n"));
    text.replace(QStringLiteral("&#13;"), QStringLiteral("\r"));
    text.replace(QStringLiteral("&#61;"), QStringLiteral("="));
    text.replace(QStringLiteral("&#91;"), QStringLiteral("["));
    text.replace(QStringLiteral("&#93;"), QStringLiteral("]"));
    return text;
}

QString keyOf(const QString &text)
{
    // "North=Northern region" gives North; a text without an equals sign is its own key.
    const qsizetype equals = text.indexOf(u'=');
    return equals < 0 ? text : text.left(equals);
}

QString textOf(const ReplyValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    // A number yields an empty text, so it does not match a named item.
    return QString();
}

FixtureReply okReply()
{
    FixtureReply reply;
    ReplyItem output;
    output.kind = ReplyItem::Kind::Output;
    output.lines = {QStringLiteral("OK")};
    reply.items.append(output);
    return reply;
}

} // namespace

SampleRecordStore::SampleRecordStore(RuleLookup rules)
    : m_rules(std::move(rules))
{
}

std::optional<FixtureReply> SampleRecordStore::answer(const QStringList &bodyLines)
{
    if (bodyLines.isEmpty())
        return std::nullopt;
    const QString &command = bodyLines.first();
    const bool set = command == QLatin1String("SET RECORD");
    const bool spread = command == QLatin1String("SPREAD RECORDS");
    QString table;
    for (const QString &line : bodyLines) {
        // The table is read before the command is looked at because reads and writes both need it.
        // A line of the wrong form leaves it empty.
        if (line.startsWith(QLatin1String("TABLE=")))
            table = bracketParts(line.mid(6)).value(0);
    }
    if (command == QLatin1String("CONSOLIDATE RECORDS")) {
        // The rules are asked before the mutex is taken, so the lock covers only the work on the
        // stored writes and not the foreign function.
        std::optional<FixtureReply> reply = m_rules(bodyLines);
        QMutexLocker lock(&m_mutex);
        // While nothing has been written the rules' own reply is right as it is, and returning
        // none leaves the request to them.
        if (!reply || m_writes.isEmpty())
            return std::nullopt;
        applyWrites(table, *reply);
        return reply;
    }
    if (command == QLatin1String("CONSOLIDATE TREE")) {
        QString dimension;
        for (const QString &line : bodyLines) {
            if (line.startsWith(QLatin1String("TREE=")))
                dimension = bracketParts(line.mid(5)).value(0);
        }
        std::optional<FixtureReply> reply = m_rules(bodyLines);
        QMutexLocker lock(&m_mutex);
        // Without a dimension no write could be matched to a node, so such a request is left to
        // the rules too.
        if (!reply || m_writes.isEmpty() || dimension.isEmpty())
            return std::nullopt;
        applyTreeWrites(table, dimension, *reply);
        return reply;
    }
    if (!set && !spread)
        return std::nullopt;
    static const QRegularExpression valueLine(
        QStringLiteral("^(VALUE|DISTRIBUTION|FACTOR|PERCENT|TARGET)=(.*)$"));
    Write write;
    write.table = table;
    for (const QString &line : bodyLines) {
        const QRegularExpressionMatch value = valueLine.match(line);
        if (value.hasMatch()) {
            const QStringList parts = bracketParts(value.captured(2));
            // The line has the form [field].[value]. If several value lines come, the last one
            // counts.
            write.field = parts.value(0);
            write.value = decodeReferences(parts.value(1));
        } else if (line.startsWith(QLatin1String("ITEM=")) ||
                   line.startsWith(QLatin1String("FILTER="))) {
            // Both kinds of line name a dimension and one item. A second line for the same
            // dimension replaces the first, since the map holds one item per dimension.
            const QStringList parts = bracketParts(line.mid(line.indexOf(u'=') + 1));
            if (parts.size() == 2)
                write.items.insert(parts.at(0), parts.at(1));
        } else if (line.startsWith(QLatin1String("FILTERTREE="))) {
            const QStringList parts = bracketParts(line.mid(11));
            // The parts are dimension, tree and node; the tree's name in the middle is not kept.
            if (parts.size() == 3)
                write.nodes.insert(parts.at(0), parts.at(2));
        }
    }
    // A write without a table or field could never be found again, so it is not confirmed with
    // "OK".
    if (write.table.isEmpty() || write.field.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    m_writes.append(write);
    return okReply();
}

void SampleRecordStore::applyWrites(const QString &table, FixtureReply &reply) const
{
    QList<ReplyField> fields;
    for (ReplyItem &item : reply.items) {
        if (item.kind == ReplyItem::Kind::Fields) {
            fields.append(item.fields);
            continue;
        }
        if (item.kind != ReplyItem::Kind::Records)
            continue;
        for (ReplyRecord &record : item.records) {
            for (const Write &write : m_writes) {
                if (write.table.compare(table, Qt::CaseInsensitive) != 0)
                    continue;
                int target = -1;
                // A write that names no item matches no record, instead of overwriting the whole
                // column.
                bool matches = !write.items.isEmpty();
                for (int index = 0; index < fields.size() && index < record.size(); ++index) {
                    const QString name = fields.at(index).name;
                    if (name.compare(write.field, Qt::CaseInsensitive) == 0)
                        target = index;
                    const auto item = write.items.constFind(name);
                    if (item != write.items.cend())
                        matches = matches && keyOf(textOf(record.at(index))) == *item;
                }
                // Each item of the write must have its dimension among the reply's fields. A value
                // written for North and 2024 must not replace the figure of North in a reply
                // without years, which covers more than the written position.
                for (auto item = write.items.cbegin(); item != write.items.cend(); ++item) {
                    bool present = false;
                    for (const ReplyField &field : std::as_const(fields))
                        present = present || field.name == item.key();
                    matches = matches && present;
                }
                if (!matches || target < 0)
                    continue;
                ReplyValue &value = record[target];
                // The value keeps the type the column had. For a number column a text that cannot
                // be read as a number becomes 0.
                if (std::holds_alternative<QString>(value))
                    value = write.value;
                else
                    value = write.value.toDouble();
            }
        }
    }
}

void SampleRecordStore::applyTreeWrites(const QString &table, const QString &dimension,
                                        FixtureReply &reply) const
{
    QList<ReplyField> fields;
    for (ReplyItem &item : reply.items) {
        if (item.kind == ReplyItem::Kind::Fields) {
            fields.append(item.fields);
            continue;
        }
        if (item.kind != ReplyItem::Kind::Records)
            continue;
        int node = -1;
        for (int index = 0; index < fields.size(); ++index) {
            // The column of the node's name is found by its field name; records without it are
            // passed over.
            if (fields.at(index).name == QLatin1String("TreeItem"))
                node = index;
        }
        for (ReplyRecord &record : item.records) {
            if (node < 0 || node >= record.size())
                continue;
            const QString key = keyOf(textOf(record.at(node)));
            for (const Write &write : m_writes) {
                // Only a write with exactly one item or node in total belongs to a tree node. One
                // that also names an item of another dimension describes just a part of the node's
                // figure.
                if (write.table.compare(table, Qt::CaseInsensitive) != 0 ||
                    write.items.size() + write.nodes.size() != 1)
                    continue;
                // An item on the tree's dimension goes before a node. The result is empty when the
                // write's one position lies on another dimension, and the write is then skipped.
                const QString named = write.items.value(dimension, write.nodes.value(dimension));
                if (named.isEmpty() || named != key)
                    continue;
                for (int index = 0; index < fields.size() && index < record.size(); ++index) {
                    if (fields.at(index).name.compare(write.field, Qt::CaseInsensitive) != 0)
                        continue;
                    ReplyValue &value = record[index];
                    if (std::holds_alternative<QString>(value))
                        value = write.value;
                    else
                        value = write.value.toDouble();
                }
            }
        }
    }
}
