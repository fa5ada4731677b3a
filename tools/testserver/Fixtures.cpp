/*
 * Reads the text of scripted server replies into rules and turns a rule's reply into the bytes to
 * send. The parser goes line by line: a "rule" line opens a rule, and the lines after it add to
 * that rule's newest reply. Errors are gathered with their line numbers instead of ending the run,
 * but a single one empties the list of rules. When a request comes in, the rule is tested against
 * its lines, a reply is picked by the number of the call, and its pieces are written in order,
 * compressed and possibly cut.
 */
#include "Fixtures.h"

#include <zlib.h>

#include <limits>

namespace {

// Ten minutes, 600000 ms: the most a "delay" line may ask for, and small enough for the int it is
// stored in.
constexpr int MaxDelayMs = 10 * 60 * 1000;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A quoted text from its opening quote on; `end` receives the index after the closing quote.
std::optional<QString> readQuoted(QStringView text, qsizetype start, qsizetype *end, QString *error)
{
    QString result;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            *end = i + 1;
            return result;
        }
        if (c != QLatin1Char('\\')) {
            result.append(c);
            continue;
        }
        // Steps onto the character after the backslash. If the text ends there, the loop is left
        // and the missing closing quote is reported.
        if (++i >= text.size())
            break;
        switch (text.at(i).unicode()) {
        case '\\':
            result.append(QLatin1Char('\\'));
            break;
        case '"':
            result.append(QLatin1Char('"'));
            break;
        case 'n':
            result.append(QLatin1Char('\n'));
            break;
        case 'r':
            result.append(QLatin1Char('\r'));
            break;
        case 't':
            result.append(QLatin1Char('\t'));
            break;
        default:
            *error = QStringLiteral("unknown escape \\%1 in a quoted text").arg(text.at(i));
            return std::nullopt;
        }
    }
    *error = QStringLiteral("quoted text has no closing quote");
    return std::nullopt;
}

// A literal text (trimmed) or a whole quoted text.
std::optional<QString> readText(QStringView rest, QString *error)
{
    // Unquoted text is taken literally, backslashes included. Quotes are needed for blanks at
    // either end, for escapes, and for a text that itself begins with a quote.
    const QStringView trimmed = rest.trimmed();
    if (!trimmed.startsWith(QLatin1Char('"')))
        return trimmed.toString();
    qsizetype end = 0;
    std::optional<QString> text = readQuoted(trimmed, 0, &end, error);
    if (text && end != trimmed.size()) {
        *error = QStringLiteral("text after the closing quote");
        return std::nullopt;
    }
    return text;
}

// Values of a record line, separated by "|"; quoted values may hold "|".
std::optional<QStringList> readCells(QStringView rest, QString *error)
{
    QStringList cells;
    qsizetype i = 0;
    // Each round reads one cell and then either ends or steps over a bar. There is always at least
    // one cell: an empty line gives one empty cell, and "a |" gives "a" and an empty one, because
    // the bar promises another value.
    for (;;) {
        while (i < rest.size() && isBlank(rest.at(i)))
            ++i;
        if (i < rest.size() && rest.at(i) == QLatin1Char('"')) {
            qsizetype end = 0;
            std::optional<QString> cell = readQuoted(rest, i, &end, error);
            if (!cell)
                return std::nullopt;
            cells.append(*cell);
            i = end;
            // After a quoted value only blanks may come before the next bar or the end of the
            // line; anything else is reported with the number of the value.
            while (i < rest.size() && isBlank(rest.at(i)))
                ++i;
            if (i < rest.size() && rest.at(i) != QLatin1Char('|')) {
                *error =
                    QStringLiteral("text after the closing quote of value %1").arg(cells.size());
                return std::nullopt;
            }
        } else {
            const qsizetype bar = rest.indexOf(QLatin1Char('|'), i);
            const qsizetype stop = bar < 0 ? rest.size() : bar;
            cells.append(rest.sliced(i, stop - i).trimmed().toString());
            i = stop;
        }
        if (i >= rest.size())
            return cells;
        ++i; // the "|"
    }
}

// Converts one cell to the C++ type of its field, so that the value is later written in that
// type's wire form. Returns nothing and sets the error when the cell does not fit.
std::optional<ReplyValue> readValue(const QString &cell, const ReplyField &field, QString *error)
{
    bool ok = false;
    switch (field.wireType()) {
    case WireType::Boolean:
        if (cell.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            cell == QLatin1String("1"))
            return true;
        if (cell.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
            cell == QLatin1String("0"))
            return false;
        *error = QStringLiteral("field %1 is Boolean, \"%2\" is not True or False")
                     .arg(field.name, cell);
        return std::nullopt;
    case WireType::Double: {
        const double value = cell.toDouble(&ok);
        if (ok)
            return value;
        *error = QStringLiteral("field %1 is Double, \"%2\" is not a number").arg(field.name, cell);
        return std::nullopt;
    }
    case WireType::Int64: {
        const qint64 value = cell.toLongLong(&ok);
        if (ok)
            return value;
        *error = QStringLiteral("field %1 is Int64, \"%2\" is not a 64-bit integer")
                     .arg(field.name, cell);
        return std::nullopt;
    }
    case WireType::Integer: {
        // toInt also fails for numbers beyond 32 bits, so 2147483648 is an error here rather than
        // a wrapped value, while an Int64 field takes it.
        const qint32 value = cell.toInt(&ok);
        if (ok)
            return value;
        *error = QStringLiteral("field %1 is Integer, \"%2\" is not a 32-bit integer")
                     .arg(field.name, cell);
        return std::nullopt;
    }
    case WireType::String:
        return cell;
    // A type name that is not known has no wire form for a value. The field can still be declared,
    // and its records leave the cell empty.
    case WireType::None:
        if (cell.isEmpty())
            return QString();
        *error = QStringLiteral("field %1 has the unknown type %2 and takes no value, "
                                "leave it empty")
                     .arg(field.name, field.type);
        return std::nullopt;
    }
    return std::nullopt;
}

// Blanks may stand anywhere, even inside a pair: "0 1 ff" gives the two bytes 01 and ff. Digits
// and their number are checked here because fromHex skips invalid characters without reporting
// them.
std::optional<QByteArray> readHex(QStringView rest, QString *error)
{
    QString digits;
    for (const QChar c : rest) {
        if (isBlank(c))
            continue;
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex) {
            *error = QStringLiteral("\"%1\" is not a hex digit").arg(c);
            return std::nullopt;
        }
        digits.append(c);
    }
    if (digits.size() % 2 != 0) {
        *error = QStringLiteral("odd number of hex digits");
        return std::nullopt;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

// Both limits are inclusive. A number too large for 64 bits fails the conversion and gets the same
// message as one outside the range.
std::optional<qint64> readNumber(QStringView rest, qint64 min, qint64 max, QString *error)
{
    bool ok = false;
    const qint64 value = rest.trimmed().toLongLong(&ok);
    if (ok && value >= min && value <= max)
        return value;
    *error = QStringLiteral("\"%1\" is not a whole number from %2 to %3")
                 .arg(rest.trimmed().toString())
                 .arg(min)
                 .arg(max);
    return std::nullopt;
}

// Holds the state of one pass over one text, so each text needs its own instance: the line count
// and the collected result are not reset by run.
class Parser
{
public:
    explicit Parser(const QString &source)
        : m_source(source)
    {
    }

    FixtureParseResult run(const QString &text);

private:
    void statement(QStringView keyword, QStringView rest);
    bool inRule(QStringView keyword);
    FixtureReply &reply();
    ReplyItem &item(ReplyItem::Kind kind);
    void emptySection(QStringView rest);
    void field(QStringView rest);
    void record(QStringView rest);
    void finishRule();
    void error(const QString &message);

    QString m_source;
    int m_line = 0;
    FixtureParseResult m_result;
    // The rule being read, moved to the result by finishRule. It is empty before the first "rule"
    // line and after a faulty one, so the lines that follow are each reported as outside a rule.
    std::optional<FixtureRule> m_rule;
    QList<ReplyField> m_fields; // fields written so far in the current reply
    // Makes the next call of item() open a new piece even if the kind is the same as before; that
    // call clears it again.
    bool m_split = false;
};

FixtureParseResult Parser::run(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Counted before the line is examined, so numbers start at 1 and blank and comment lines
        // are included.
        ++m_line;
        QStringView line(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = line.trimmed();
        // A # starts a comment only as the first character of the trimmed line; further on it is
        // part of the text.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        qsizetype space = 0;
        while (space < line.size() && !isBlank(line.at(space)))
            ++space;
        // A keyword without arguments reaches the end of the line, where one step further would be
        // out of range. For "close" both size and space are 5, so the rest starts at 5 and is
        // empty.
        statement(line.first(space), line.sliced(qMin(space + 1, line.size())));
    }
    // The last rule has no following "rule" line to close it.
    finishRule();
    // A text with any error yields no rules at all, so a caller cannot end up working with half of
    // a file.
    if (!m_result.ok())
        m_result.rules.clear();
    return m_result;
}

void Parser::error(const QString &message)
{
    m_result.errors.append({m_source, m_line, message});
}

bool Parser::inRule(QStringView keyword)
{
    if (m_rule)
        return true;
    error(QStringLiteral("\"%1\" outside a rule (start one with \"rule COMMAND\")")
              .arg(keyword.toString()));
    return false;
}

// Gives the reply that the current line changes. The first one is opened on demand, so a rule with
// a single reply needs no "reply" line, and a leading "reply" line does not leave an empty one
// before it. Needs an open rule, which statement() checks first.
FixtureReply &Parser::reply()
{
    if (m_rule->replies.isEmpty())
        m_rule->replies.append(FixtureReply());
    return m_rule->replies.last();
}

// Neighbouring lines of one kind share a piece: three "record" lines become one Records piece with
// three records. Another kind in between, or a pending split, starts a new one. The reference
// holds until the next piece is added.
ReplyItem &Parser::item(ReplyItem::Kind kind)
{
    FixtureReply &current = reply();
    if (m_split || current.items.isEmpty() || current.items.last().kind != kind) {
        ReplyItem fresh;
        fresh.kind = kind;
        current.items.append(fresh);
    }
    m_split = false;
    return current.items.last();
}

void Parser::finishRule()
{
    if (m_rule) {
        // A rule without any reply lines still gets one reply with default settings.
        if (m_rule->replies.isEmpty())
            m_rule->replies.append(FixtureReply());
        m_result.rules.append(*m_rule);
    }
    m_rule.reset();
    m_fields.clear();
    m_split = false;
}

void Parser::statement(QStringView keyword, QStringView rest)
{
    QString message;
    if (keyword == QLatin1String("rule")) {
        // Done before the new command is read, so the previous rule is kept as it was and a faulty
        // "rule" line cannot add its lines to it.
        finishRule();
        const std::optional<QString> command = readText(rest, &message);
        if (!command)
            return error(message);
        if (command->isEmpty())
            return error(QStringLiteral("\"rule\" needs a command word (or *)"));
        FixtureRule rule;
        rule.command = *command;
        rule.source = m_source.isEmpty() ? QStringLiteral("line %1").arg(m_line)
                                         : QStringLiteral("%1:%2").arg(m_source).arg(m_line);
        m_rule = rule;
        return;
    }
    if (!inRule(keyword))
        return;

    if (keyword == QLatin1String("match")) {
        const std::optional<QString> line = readText(rest, &message);
        if (!line)
            return error(message);
        if (line->isEmpty())
            return error(QStringLiteral("\"match\" needs a body line"));
        m_rule->matches.append(*line);
    } else if (keyword == QLatin1String("reply")) {
        m_rule->replies.append(FixtureReply());
        // Each reply declares its own fields. Without this, its records would be checked against
        // those of the reply before.
        m_fields.clear();
        m_split = false;
    } else if (keyword == QLatin1String("output") || keyword == QLatin1String("statistic")) {
        const std::optional<QString> line = readText(rest, &message);
        if (!line)
            return error(message);
        item(keyword == QLatin1String("output") ? ReplyItem::Kind::Output
                                                : ReplyItem::Kind::Statistic)
            .lines.append(*line);
    } else if (keyword == QLatin1String("field")) {
        field(rest);
    } else if (keyword == QLatin1String("record")) {
        record(rest);
    } else if (keyword == QLatin1String("empty")) {
        emptySection(rest);
    } else if (keyword == QLatin1String("split")) {
        m_split = true;
    } else if (keyword == QLatin1String("tag")) {
        const std::optional<QString> tag = readText(rest, &message);
        if (!tag)
            return error(message);
        ReplyItem piece;
        piece.kind = ReplyItem::Kind::Tag;
        piece.text = *tag;
        reply().items.append(piece);
        m_split = true;
    } else if (keyword == QLatin1String("string-length")) {
        // The full signed 32-bit range is allowed, negative lengths included, since the number is
        // written as given and need not fit the data after it.
        const std::optional<qint64> length = readNumber(
            rest, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &message);
        if (!length)
            return error(message);
        ReplyItem piece;
        piece.kind = ReplyItem::Kind::StringLength;
        piece.length = qint32(*length);
        reply().items.append(piece);
        m_split = true;
    } else if (keyword == QLatin1String("bytes")) {
        const std::optional<QByteArray> bytes = readHex(rest, &message);
        if (!bytes)
            return error(message);
        ReplyItem piece;
        piece.kind = ReplyItem::Kind::Raw;
        piece.raw = *bytes;
        reply().items.append(piece);
        m_split = true;
    } else if (keyword == QLatin1String("no-end")) {
        // Leaves out the closing mark that plainBody otherwise writes after the last piece.
        reply().writeEnd = false;
    } else if (keyword == QLatin1String("status")) {
        const std::optional<qint64> status = readNumber(rest, 100, 599, &message);
        if (!status)
            return error(message);
        reply().status = int(*status);
    } else if (keyword == QLatin1String("encoding")) {
        const QStringView name = rest.trimmed();
        if (name == QLatin1String("gzip"))
            reply().encoding = ContentEncoding::Gzip;
        else if (name == QLatin1String("deflate"))
            reply().encoding = ContentEncoding::Deflate;
        else if (name == QLatin1String("identity"))
            reply().encoding = ContentEncoding::Identity;
        else
            error(QStringLiteral("unknown encoding \"%1\" (gzip, deflate or identity)")
                      .arg(name.toString()));
    } else if (keyword == QLatin1String("delay")) {
        const std::optional<qint64> delay = readNumber(rest, 0, MaxDelayMs, &message);
        if (!delay)
            return error(message);
        reply().delayMs = int(*delay);
    } else if (keyword == QLatin1String("close")) {
        reply().closeWithoutReply = true;
    } else if (keyword == QLatin1String("cut") || keyword == QLatin1String("hang-up")) {
        // Zero is a valid count and differs from having no such line, as both settings stay unset
        // until one is read.
        const std::optional<qint64> count =
            readNumber(rest, 0, std::numeric_limits<qint32>::max(), &message);
        if (!count)
            return error(message);
        if (keyword == QLatin1String("cut"))
            reply().cutAfter = *count;
        else
            reply().hangUpAfter = *count;
    } else {
        error(QStringLiteral("unknown keyword \"%1\"").arg(keyword.toString()));
    }
}

void Parser::emptySection(QStringView rest)
{
    static const QList<std::pair<QLatin1String, ReplyItem::Kind>> kinds = {
        {QLatin1String("output"), ReplyItem::Kind::Output},
        {QLatin1String("statistic"), ReplyItem::Kind::Statistic},
        {QLatin1String("fields"), ReplyItem::Kind::Fields},
        {QLatin1String("records"), ReplyItem::Kind::Records},
    };
    for (const auto &[name, kind] : kinds) {
        if (rest.trimmed() == name) {
            // Set before item() so that the piece is a fresh one, and again after it so that the
            // next line of this kind does not fill it. "empty records" followed by a "record" line
            // gives two Records pieces, the first without records.
            m_split = true;
            item(kind);
            m_split = true;
            return;
        }
    }
    error(QStringLiteral("\"empty\" needs output, statistic, fields or records"));
}

void Parser::field(QStringView rest)
{
    rest = rest.trimmed();
    QString message;
    QString name;
    QStringView type;
    if (rest.startsWith(QLatin1Char('"'))) {
        qsizetype end = 0;
        const std::optional<QString> quoted = readQuoted(rest, 0, &end, &message);
        if (!quoted)
            return error(message);
        name = *quoted;
        type = rest.sliced(end).trimmed();
        // Refuses a type glued to the closing quote, as in "Net"Double. When the name ends the
        // line, the check is skipped and the missing type is reported below.
        if (end < rest.size() && !isBlank(rest.at(end)))
            return error(QStringLiteral("a blank must follow the quoted field name"));
    } else {
        // Without quotes the last blank separates name and type, so a name may contain blanks:
        // "Net sales Double" splits at index 9 into "Net sales" and "Double". A single word has no
        // blank, leaves the index at -1 and is an error.
        qsizetype blank = rest.size() - 1;
        while (blank >= 0 && !isBlank(rest.at(blank)))
            --blank;
        if (blank < 0)
            return error(QStringLiteral("\"field\" needs a name and a type"));
        name = rest.first(blank).trimmed().toString();
        type = rest.sliced(blank + 1);
    }
    if (type.isEmpty() || type.contains(QLatin1Char(' ')) || type.contains(QLatin1Char('\t')))
        return error(QStringLiteral("\"field\" needs a name and one type word"));
    const ReplyField described{name, type.toString()};
    // Stored twice: the piece is what gets written, while m_fields spans all Fields pieces of the
    // reply and is what later records are checked against.
    item(ReplyItem::Kind::Fields).fields.append(described);
    m_fields.append(described);
}

void Parser::record(QStringView rest)
{
    QString message;
    std::optional<QStringList> cells = readCells(rest, &message);
    if (!cells)
        return error(message);
    // An empty line reads as one empty cell. Without declared fields that means a record with no
    // values; with one field it stays an empty value for it.
    if (m_fields.isEmpty() && cells->size() == 1 && cells->constFirst().isEmpty())
        cells->clear();
    if (cells->size() != m_fields.size()) {
        return error(QStringLiteral("record has %1 value(s), but %2 field(s) are declared")
                         .arg(cells->size())
                         .arg(m_fields.size()));
    }
    // Filled completely before it is added, so a bad cell leaves no partial record in the reply.
    ReplyRecord values;
    values.reserve(cells->size());
    for (qsizetype i = 0; i < cells->size(); ++i) {
        const std::optional<ReplyValue> value = readValue(cells->at(i), m_fields.at(i), &message);
        if (!value)
            return error(message);
        values.append(*value);
    }
    item(ReplyItem::Kind::Records).records.append(values);
}

} // namespace

// Writes the pieces in the order of their lines without checking that the order makes sense, so a
// fixture can also describe a malformed reply. Compression and cutting come later, in body().
QByteArray FixtureReply::plainBody() const
{
    ReplyWriter writer;
    for (const ReplyItem &piece : items) {
        switch (piece.kind) {
        case ReplyItem::Kind::Output:
            writer.output(piece.lines);
            break;
        case ReplyItem::Kind::Statistic:
            writer.statistic(piece.lines);
            break;
        case ReplyItem::Kind::Fields:
            writer.fields(piece.fields);
            break;
        case ReplyItem::Kind::Records:
            writer.records(piece.records);
            break;
        case ReplyItem::Kind::Tag:
            writer.tag(piece.text);
            break;
        case ReplyItem::Kind::StringLength:
            writer.stringLength(piece.length);
            break;
        case ReplyItem::Kind::Raw:
            writer.raw(piece.raw);
            break;
        }
    }
    if (writeEnd)
        writer.end();
    return writer.bytes();
}

QByteArray FixtureReply::body() const
{
    QByteArray sent = encodeBody(plainBody(), encoding);
    // Cuts after compression, so the count refers to the bytes sent: 0 leaves an empty body, and a
    // count at or above the size changes nothing.
    if (cutAfter && *cutAfter < sent.size())
        sent.truncate(*cutAfter);
    return sent;
}

// The command must equal the whole first line of the body; * accepts any request, even an empty
// one. In addition each wanted line has to occur somewhere in the body, in any order.
bool FixtureRule::matchesRequest(const QStringList &bodyLines) const
{
    if (command != QLatin1String("*") && (bodyLines.isEmpty() || bodyLines.first() != command))
        return false;
    for (const QString &wanted : matches) {
        // A trailing * asks for a line that begins with the rest: TABLE=[Sa* finds TABLE=[Sales].
        // Without it the line must be equal, case included.
        const bool prefix = wanted.endsWith(QLatin1Char('*'));
        const QString stem = prefix ? wanted.chopped(1) : wanted;
        bool found = false;
        for (const QString &line : bodyLines) {
            if (prefix ? line.startsWith(stem) : line == wanted) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

const FixtureReply &FixtureRule::replyForCall(int call) const
{
    // Static, because the function returns a reference that has to stay valid after the call.
    static const FixtureReply none;
    if (replies.isEmpty())
        return none;
    // The last reply repeats once the list is used up: with two replies, calls 0, 1 and 2 get the
    // first, the second and the second again. A negative number gets the first.
    return replies.at(qBound(0, call, int(replies.size()) - 1));
}

FixtureRule FixtureRule::rawReply(const QString &command, const QByteArray &body, int status)
{
    ReplyItem piece;
    piece.kind = ReplyItem::Kind::Raw;
    piece.raw = body;
    FixtureReply reply;
    reply.items.append(piece);
    // The given bytes are the whole body, so no closing mark may follow them.
    reply.writeEnd = false;
    reply.status = status;
    FixtureRule rule;
    rule.command = command;
    rule.replies.append(reply);
    rule.source = QStringLiteral("raw reply");
    return rule;
}

QString FixtureError::text() const
{
    if (source.isEmpty())
        return QStringLiteral("line %1: %2").arg(line).arg(message);
    return QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
}

QStringList FixtureParseResult::errorTexts() const
{
    QStringList texts;
    for (const FixtureError &e : errors)
        texts.append(e.text());
    return texts;
}

FixtureParseResult parseFixtures(const QString &text, const QString &source)
{
    return Parser(source).run(text);
}

QByteArray encodeBody(const QByteArray &body, ContentEncoding encoding)
{
    if (encoding == ContentEncoding::Identity)
        return body;
    // Zeroed fields make zlib use its own memory functions.
    z_stream stream{};
    // 15 is the largest window. Adding 16 tells zlib to write a gzip header and trailer; without
    // it the zlib wrapper is written, which HTTP calls deflate.
    const int windowBits = encoding == ContentEncoding::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return body;
    // deflateBound gives an upper limit for these settings and therefore comes after the
    // initialisation. With that much room a single call with Z_FINISH can complete the stream.
    QByteArray encoded(qsizetype(deflateBound(&stream, uLong(body.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(encoded.data());
    stream.avail_out = uInt(encoded.size());
    const int result = deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is shortened to the bytes actually written.
    encoded.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? encoded : body;
}
