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
//   "Statistic" count, then that many strings (appended to the statistic lines, which are sorted
//               without regard to case once the reply is read)
//   "Fields"    count, then that many pairs of name and type name
//   "Records"   count, then that many records, one value per field in field order:
//               "Boolean" 1 byte, "Double" 8 bytes, "Int64" 8 bytes, "Integer" 4 bytes,
//               "String" a string; a field of any other type takes no bytes (unassigned value)
//   "End"       no body; reading stops
// The reader is a bounds-checked cursor: it never reads outside the body, and it never allocates
// from a count before the bytes of the announced entries are there.
//
// Two limits bound what one reply may cost, both the stream's Limit(): its bytes once inflated,
// and the memory of the lines and the table it becomes, counted from the counts it announces
// (as many entries as its bytes can hold) before anything is made. That memory is counted as one
// value's room for each value of a record (a record without fields counts one), 16 bytes more for
// each string value's place among the table's texts, and for each line and each field its list
// entries and a short text's block; the texts themselves take about as many bytes as they have in
// the reply, which the first limit bounds. Statistic lines, which are sorted, also have a bound of
// their own: a reply that announces more than StatisticLineLimit of them is past the limit too.
//
// A reply whose first output line is not "OK" is the server's refusal, and its output is the
// message the user reads: it is kept as the message shows it, so that a refusal of any length up
// to the limit is read and shown at once. Its first RefusalLines lines are kept, each cut after
// RefusalLineLength characters (marked by "…"), its line breaks and other control characters
// shown as blanks or replacement characters; when there are more lines, one last line says how
// many were left out.
class TConnectionStream
{
public:
    TConnectionStream() = default;

    // Empties the buffer and forgets that a reply went past the limit.
    void Clear()
    {
        FBuffer.clear();
        FOverflowed = false;
        FAnnouncedFits = false;
        FNextLook = 0;
    }
    // Appends bytes of the reply body (as inflated). Bytes that would take the buffer past the
    // limit are refused: false, nothing of them is kept, and Overflowed() says so until the next
    // Clear. The buffer never holds room for more than the limit. A reply whose first records
    // announce a table past the limit is refused as soon as their count has arrived, and so is
    // one whose bytes find no memory.
    bool Write(QByteArrayView bytes);
    // The reply went past the limit (in bytes or in the table it announced) or found no memory,
    // while it was written or read; until the next Clear.
    bool Overflowed() const { return FOverflowed; }
    // The most bytes one reply may have once inflated, and the most memory its table may take.
    qint64 Limit() const { return FLimit; }
    void SetLimit(qint64 limit) { FLimit = limit; }
    // The server the replies come from, as its messages name it.
    void SetServer(const QString &server) { FServer = server; }
    // The reason given for a reply past the limit: the server and the limit.
    QString PastLimitText() const;
    const QByteArray &Data() const { return FBuffer; }
    qsizetype Size() const { return FBuffer.size(); }

    // Reads the buffer into the lists and the table (cleared first), then empties the buffer.
    // A malformed reply (cut short, without "End", an unknown tag, a string length out of range)
    // gives false and the reason in error; what was read before the fault stays. A reply whose
    // lists and table would take more memory than the limit, or that finds no memory, gives
    // false with PastLimitText() and Overflowed() set, as does one of too many statistic lines.
    bool Load(QStringList &output, QStringList &statistic, TCommandTable &table,
              QString *error = nullptr);

    // The same reading over any bytes, leaving them alone; memoryLimit bounds the lists and the
    // table as Limit() does, and pastLimit tells that it (or the memory itself) ended the
    // reading.
    static bool Read(QByteArrayView body, QStringList &output, QStringList &statistic,
                     TCommandTable &table, QString *givenError = nullptr,
                     qint64 memoryLimit = DefaultLimit, bool *pastLimit = nullptr);

    // Well above any real result table; a reply past it would only exhaust memory.
    static constexpr qint64 DefaultLimit = qint64(512) * 1024 * 1024;
    // Far above the few name=value lines a server tells about a request.
    static constexpr qint64 StatisticLineLimit = 10000;
    // What a message box shows of a refusal: a few lines, each of a readable length.
    static constexpr qsizetype RefusalLines = 8;
    static constexpr qsizetype RefusalLineLength = 150;

private:
    // Looks at the counts that the reply announced so far; false when its first records would
    // take the table past the limit.
    bool AnnouncedFits();

    QByteArray FBuffer;
    qint64 FLimit = DefaultLimit;
    QString FServer;
    bool FOverflowed = false;
    // The sections up to the first records have arrived and fit.
    bool FAnnouncedFits = false;
    // The buffer size at which the announced counts are looked at next.
    qsizetype FNextLook = 0;
};
