#include "SampleReply.h"

FixtureReply outputReply(const QString &line)
{
    ReplyItem output;
    output.kind = ReplyItem::Kind::Output;
    output.lines.append(line);
    FixtureReply reply;
    reply.items.append(output);
    return reply;
}

FixtureReply okReply()
{
    return outputReply(QStringLiteral("OK"));
}

FixtureReply errorReply(const QString &message)
{
    return outputReply(QStringLiteral("Error: ") + message);
}

FixtureReply tableReply(const QList<ReplyField> &fields, const QList<ReplyRecord> &records,
                        const QStringList &statistic)
{
    FixtureReply reply = okReply();
    if (!statistic.isEmpty()) {
        ReplyItem statisticItem;
        statisticItem.kind = ReplyItem::Kind::Statistic;
        statisticItem.lines = statistic;
        reply.items.append(statisticItem);
    }
    ReplyItem fieldItem;
    fieldItem.kind = ReplyItem::Kind::Fields;
    fieldItem.fields = fields;
    reply.items.append(fieldItem);
    ReplyItem recordItem;
    recordItem.kind = ReplyItem::Kind::Records;
    recordItem.records = records;
    reply.items.append(recordItem);
    return reply;
}
