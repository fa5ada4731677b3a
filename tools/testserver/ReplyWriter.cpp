/*
 * Builds a binary reply in one growing byte buffer. Section methods write a tag and a count, then
 * pass their contents down to the string and number writers, which append little-endian bytes.
 * Writing fields also extends a remembered field list, and writing records walks that list to pick
 * the wire type of each value, so fields must come before the records they describe. Values of
 * another kind are converted by the visitors below. Methods return the writer itself, so calls can
 * be chained in wire order.
 */
#include "ReplyWriter.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Conversions of a record value to the wire type of its field.
struct ToBool
{
    bool operator()(bool v) const { return v; }
    bool operator()(double v) const { return v != 0.0; }
    bool operator()(qint64 v) const { return v != 0; }
    bool operator()(qint32 v) const { return v != 0; }
    // Text is true only as "True" in any letter case or as exactly "1"; "yes" or "2" gives false.
    bool operator()(const QString &v) const
    {
        return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               v == QLatin1String("1");
    }
};

struct ToDouble
{
    double operator()(bool v) const { return v ? 1.0 : 0.0; }
    double operator()(double v) const { return v; }
    double operator()(qint64 v) const { return double(v); }
    double operator()(qint32 v) const { return double(v); }
    double operator()(const QString &v) const { return v.toDouble(); }
};

// Converting a double outside the target range to an integer is undefined in C++, so the limits
// are tested before the cast. NaN needs its own test because it compares false with both limits.
qint64 clampToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    // The largest qint64, 2^63 - 1, has no exact double and rounds up to 2^63, which no longer
    // fits; hence >= and not >.
    if (v >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(v);
}

struct ToInt64
{
    qint64 operator()(bool v) const { return v ? 1 : 0; }
    qint64 operator()(double v) const { return clampToInt64(v); }
    qint64 operator()(qint64 v) const { return v; }
    qint64 operator()(qint32 v) const { return v; }
    // Only whole numbers parse here: "12" gives 12, while "1.5" gives 0.
    qint64 operator()(const QString &v) const { return v.toLongLong(); }
};

struct ToText
{
    QString operator()(bool v) const
    {
        return v ? QStringLiteral("True") : QStringLiteral("False");
    }
    // 17 significant digits are enough to read the same double back, at the price of longer text:
    // 0.1 becomes "0.10000000000000001".
    QString operator()(double v) const { return QString::number(v, 'g', 17); }
    QString operator()(qint64 v) const { return QString::number(v); }
    QString operator()(qint32 v) const { return QString::number(v); }
    QString operator()(const QString &v) const { return v; }
};

// Goes through 64 bits and then clamps instead of wrapping: 3000000000 becomes 2147483647.
qint32 toInt32(const ReplyValue &value)
{
    const qint64 wide = std::visit(ToInt64(), value);
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), wide,
                         qint64(std::numeric_limits<qint32>::max())));
}

ReplyValue zeroOf(WireType type)
{
    switch (type) {
    case WireType::Boolean:
        return false;
    case WireType::Double:
        return 0.0;
    case WireType::Int64:
        return qint64(0);
    case WireType::Integer:
        return qint32(0);
    case WireType::String:
    case WireType::None:
        break;
    }
    // Also reached for None, where the empty string is just a placeholder that value() does not
    // write.
    return QString();
}

} // namespace

WireType wireTypeOf(const QString &typeName)
{
    if (typeName == QLatin1String("Boolean"))
        return WireType::Boolean;
    if (typeName == QLatin1String("Double"))
        return WireType::Double;
    if (typeName == QLatin1String("Int64"))
        return WireType::Int64;
    if (typeName == QLatin1String("Integer"))
        return WireType::Integer;
    if (typeName == QLatin1String("String"))
        return WireType::String;
    return WireType::None;
}

ReplyWriter &ReplyWriter::output(const QStringList &outputLines)
{
    return lines(QStringLiteral("Output"), outputLines);
}

ReplyWriter &ReplyWriter::statistic(const QStringList &statisticLines)
{
    return lines(QStringLiteral("Statistic"), statisticLines);
}

ReplyWriter &ReplyWriter::lines(const QString &sectionTag, const QStringList &lines)
{
    tag(sectionTag);
    int32(qint32(lines.size()));
    for (const QString &line : lines)
        string(line);
    return *this;
}

ReplyWriter &ReplyWriter::fields(const QList<ReplyField> &fields)
{
    tag(QStringLiteral("Fields"));
    int32(qint32(fields.size()));
    for (const ReplyField &field : fields) {
        string(field.name);
        string(field.type);
        // The list grows over calls, so after a second section each record holds the values of
        // both.
        m_fields.append(field);
    }
    return *this;
}

ReplyWriter &ReplyWriter::records(const QList<ReplyRecord> &records)
{
    tag(QStringLiteral("Records"));
    int32(qint32(records.size()));
    for (const ReplyRecord &record : records) {
        // The loop runs over fields, not values, which keeps every record in step with the layout:
        // with three fields, a record of two values gets a zero for the third, and a fourth value
        // would be skipped.
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            const WireType type = m_fields.at(i).wireType();
            value(type, i < record.size() ? record.at(i) : zeroOf(type));
        }
    }
    return *this;
}

ReplyWriter &ReplyWriter::end()
{
    return tag(QStringLiteral("End"));
}

ReplyWriter &ReplyWriter::tag(const QString &tag)
{
    return string(tag);
}

ReplyWriter &ReplyWriter::string(const QString &text)
{
    return stringBytes(text.toUtf8());
}

ReplyWriter &ReplyWriter::stringBytes(const QByteArray &utf8)
{
    // The prefix counts UTF-8 bytes, not characters: "é" is announced as 2.
    int32(qint32(utf8.size()));
    m_bytes.append(utf8);
    return *this;
}

ReplyWriter &ReplyWriter::stringLength(qint32 length)
{
    return int32(length);
}

ReplyWriter &ReplyWriter::int32(qint32 value)
{
    char buffer[4];
    // Fixes the byte order whatever the host uses: 258 is written as 02 01 00 00.
    qToLittleEndian(value, buffer);
    m_bytes.append(buffer, sizeof buffer);
    return *this;
}

ReplyWriter &ReplyWriter::int64(qint64 value)
{
    char buffer[8];
    qToLittleEndian(value, buffer);
    m_bytes.append(buffer, sizeof buffer);
    return *this;
}

ReplyWriter &ReplyWriter::float64(double value)
{
    static_assert(sizeof(double) == sizeof(quint64));
    quint64 bits = 0;
    // Copies the bit pattern unchanged, so that the byte order can be set on an integer.
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[8];
    qToLittleEndian(bits, buffer);
    m_bytes.append(buffer, sizeof buffer);
    return *this;
}

ReplyWriter &ReplyWriter::byte(quint8 value)
{
    m_bytes.append(char(value));
    return *this;
}

ReplyWriter &ReplyWriter::raw(const QByteArray &bytes)
{
    m_bytes.append(bytes);
    return *this;
}

ReplyWriter &ReplyWriter::value(WireType type, const ReplyValue &value)
{
    switch (type) {
    case WireType::Boolean:
        return byte(std::visit(ToBool(), value) ? 1 : 0);
    case WireType::Double:
        return float64(std::visit(ToDouble(), value));
    case WireType::Int64:
        return int64(std::visit(ToInt64(), value));
    case WireType::Integer:
        return int32(toInt32(value));
    case WireType::String:
        return string(std::visit(ToText(), value));
    case WireType::None:
        break;
    }
    return *this;
}

// The field list goes too, or records of the next reply would still be laid out by the old fields.
void ReplyWriter::clear()
{
    m_bytes.clear();
    m_fields.clear();
}
