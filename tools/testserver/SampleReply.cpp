/*
 * Builds the fixed shapes of a reply: a single output line, an error line, or a table behind an
 * "OK". Each builder starts from the one before it, so outputReply determines the first item of
 * them all. Error texts pass through shortenedQuotes on their way out, which bounds their length.
 */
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

namespace {

// A name the request brought is repeated in an error only in part: a name of 60,000 characters
// would otherwise fill the user's message box.
constexpr qsizetype ShownNameLength = 80;

QString shortenedQuotes(const QString &message)
{
    QString shown;
    qsizetype at = 0;
    while (at < message.size()) {
        const qsizetype open = message.indexOf(u'"', at);
        const qsizetype close = open < 0 ? -1 : message.indexOf(u'"', open + 1);
        // Without a further pair of quotes the rest is copied as it is; only the limit on the
        // whole text still applies to it.
        if (close < 0) {
            shown += message.mid(at);
            break;
        }
        shown += message.mid(at, open + 1 - at);
        const qsizetype length = close - open - 1;
        // A quoted name of 100 characters shows its first 80 and three dots. The whole message is
        // cut in the same way at 320.
        shown += length > ShownNameLength
                     ? message.mid(open + 1, ShownNameLength) + QStringLiteral("...")
                     : message.mid(open + 1, length);
        shown += u'"';
        at = close + 1;
    }
    return shown.size() > 4 * ShownNameLength
               ? shown.left(4 * ShownNameLength) + QStringLiteral("...")
               : shown;
}

} // namespace

QString unknownTable(const QString &name)
{
    return QStringLiteral("The table \"%1\" is not known.").arg(name);
}

FixtureReply errorReply(const QString &message)
{
    return outputReply(QStringLiteral("Error: ") + shortenedQuotes(message));
}

FixtureReply tableReply(const QList<ReplyField> &fields, const QList<ReplyRecord> &records,
                        const QStringList &statistic)
{
    // The fields go in before the records because a reader such as SampleRecordStore needs the
    // columns to interpret the values.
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
