#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TCommandTable;

// The buffer that receives the body of a server reply and the reader that turns it into output
// lines, statistic lines and a result table.
//
// A reply is a sequence of sections, each a tag followed by its body, ending with the tag "End".
// Every integer is little-endian; a string is a signed 32-bit byte count followed by that many
// bytes of UTF-8. The sections:
//   "Output"    count, then that many strings (appended to the output lines)
//   "Statistic" count, then that many strings (appended to the statistic lines, then sorted)
//   "Fields"    count, then that many pairs of name and type name
//   "Records"   count, then that many records, one value per field in field order:
//               "Boolean" 1 byte, "Double" 8 bytes, "Int64" 8 bytes, "Integer" 4 bytes,
//               "String" a string; a field of any other type takes no bytes (unassigned value)
//   "End"       no body; reading stops
// The reader is a bounds-checked cursor: it never reads outside the body, and it never allocates
// from a count before the bytes of the announced entries are there.
class TConnectionStream
{
public:
    TConnectionStream() = default;

    // Empties the buffer and forgets that a reply went past the limit.
    void Clear()
    {
        FBuffer.clear();
        FOverflowed = false;
    }
    // Appends bytes of the reply body (as inflated). Bytes that would take the buffer past the
    // limit are refused: false, nothing of them is kept, and Overflowed() says so until the next
    // Clear. The buffer never holds room for more than the limit.
    bool Write(QByteArrayView bytes);
    bool Overflowed() const { return FOverflowed; }
    // The most bytes one reply may have once inflated.
    qint64 Limit() const { return FLimit; }
    void SetLimit(qint64 limit) { FLimit = limit; }
    const QByteArray &Data() const { return FBuffer; }
    qsizetype Size() const { return FBuffer.size(); }

    // Reads the buffer into the lists and the table (cleared first), then empties the buffer.
    // A malformed reply (cut short, without "End", an unknown tag, a string length out of range)
    // gives false and the reason in error; what was read before the fault stays.
    bool Load(QStringList &output, QStringList &statistic, TCommandTable &table,
              QString *error = nullptr);

    // The same reading over any bytes, leaving them alone.
    static bool Read(QByteArrayView body, QStringList &output, QStringList &statistic,
                     TCommandTable &table, QString *givenError = nullptr);

    // Well above any real result table; a reply past it would only exhaust memory.
    static constexpr qint64 DefaultLimit = qint64(512) * 1024 * 1024;

private:
    QByteArray FBuffer;
    qint64 FLimit = DefaultLimit;
    bool FOverflowed = false;
};
