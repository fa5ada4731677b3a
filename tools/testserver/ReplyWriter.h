#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// Writes replies of the "/rpc" channel in the binary form the client reads: tagged sections of
// little-endian counts and length-prefixed UTF-8 strings, closed by the tag "End".
//
// Written on its own, without the client's code, so that a mistake cannot hide by being shared
// between the writer and the reader.

// How one value of a field travels in a record.
enum class WireType
{
    Boolean, // 1 byte, 0 is false
    Double,  // 8 bytes, IEEE 754 binary64
    Int64,   // 8 bytes, signed
    Integer, // 4 bytes, signed
    String,  // a length-prefixed string
    None     // any other type name: the value takes no bytes at all
};

// The wire type of a type name as a "Fields" section spells it ("Boolean", "Double", "Int64",
// "Integer", "String"); the names are compared exactly, anything else is WireType::None.
WireType wireTypeOf(const QString &typeName);

// One field description of a "Fields" section: a name and a type name. The type name is kept as
// text so that unknown types ("Currency") can be written too.
struct ReplyField
{
    QString name;
    QString type;

    WireType wireType() const { return wireTypeOf(type); }
    bool operator==(const ReplyField &other) const = default;
};

// One value of a record. It is written in the wire type of its field; a value of another kind is
// converted (numbers to each other, a Boolean to 0/1, a number to its text for a String field,
// any other kind to the field type's zero value).
using ReplyValue = std::variant<bool, double, qint64, qint32, QString>;
using ReplyRecord = QList<ReplyValue>;

class ReplyWriter
{
public:
    // Whole sections, each one tag with its body.
    ReplyWriter &output(const QStringList &lines);
    ReplyWriter &statistic(const QStringList &lines);
    // Appends the fields to the field list that lays out the records that follow, as the reader
    // adds the fields of every "Fields" section to its table.
    ReplyWriter &fields(const QList<ReplyField> &fields);
    // One value per field of the current field list, in field order. Missing values are written
    // as the field type's zero value (false, 0, empty string); surplus values are ignored.
    ReplyWriter &records(const QList<ReplyRecord> &records);
    ReplyWriter &end();

    // Pieces, also for replies a sound server never sends (unknown tags, bad lengths).
    ReplyWriter &tag(const QString &tag);
    ReplyWriter &string(const QString &text);
    ReplyWriter &stringBytes(const QByteArray &utf8);
    // A string header announcing `length` bytes without writing them.
    ReplyWriter &stringLength(qint32 length);
    ReplyWriter &int32(qint32 value);
    ReplyWriter &int64(qint64 value);
    ReplyWriter &float64(double value);
    ReplyWriter &byte(quint8 value);
    ReplyWriter &raw(const QByteArray &bytes);
    ReplyWriter &value(WireType type, const ReplyValue &value);

    const QByteArray &bytes() const { return m_bytes; }
    const QList<ReplyField> &currentFields() const { return m_fields; }
    void clear();

private:
    ReplyWriter &lines(const QString &tag, const QStringList &lines);

    QByteArray m_bytes;
    QList<ReplyField> m_fields;
};
