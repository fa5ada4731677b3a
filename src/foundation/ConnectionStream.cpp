#include "ConnectionStream.h"

#include "CommandTable.h"
#include "Language.h"
#include "UtilText.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// Values that take no bytes of the reply (fields of an unknown type, records without fields)
// cost memory all the same; a reply may hold only this many of them.
constexpr qint64 EmptyValueLimit = qint64(1) << 21;

// Records are made room for this many at a time.
constexpr qint64 RecordBatch = 4096;

// The most bytes of a refused reply's line that are decoded: no character takes more than four.
constexpr qsizetype RefusalLineBytes = 4 * TConnectionStream::RefusalLineLength;

// Thrown inside the reader only; Read turns it into false and a text.
struct TReplyError
{
    QString Text;
    // The reply would take more memory than the limit.
    bool PastLimit = false;
};

[[noreturn]] void Fail(const QString &text)
{
    throw TReplyError{text};
}

// What the lists and the table of one reply may still take, counted from the counts the reply
// announces before anything is made (see TConnectionStream).
class TReplyCost
{
public:
    explicit TReplyCost(qint64 limit)
        : FLeft(limit)
    {
    }

    void Lines(qint64 count) { Take(count, qint64(sizeof(QString)) + ShortTextBytes); }
    // Statistic lines are sorted whole, which costs far more than reading them: the reply's
    // statistic lines together may be no more than a bound, taken as announced.
    void StatisticLines(qint64 count)
    {
        if (count <= 0)
            return;
        if (count > TConnectionStream::StatisticLineLimit - FStatisticLines)
            throw TReplyError{QString(), true};
        FStatisticLines += count;
        Lines(count);
    }
    // A field is listed twice (in reply order and by name).
    void Fields(qint64 count) { Take(count, 2 * qint64(sizeof(TField)) + ShortTextBytes); }
    // count more records of `stride` slots (at least one each), texts of them strings, after
    // existing records whose slots widen from oldStride to stride.
    void Records(qint64 count, qint64 existing, qint64 oldStride, qint64 stride, qint64 texts)
    {
        Take(existing, (stride - oldStride) * qint64(sizeof(TVariant)));
        Take(count,
             std::max<qint64>(stride, 1) * qint64(sizeof(TVariant)) + texts * TextHeaderBytes);
    }

private:
    // A text's header and padding in the table's text blocks.
    static constexpr qint64 TextHeaderBytes = 16;
    // The heap block of a short text of a list.
    static constexpr qint64 ShortTextBytes = 32;

    void Take(qint64 count, qint64 each)
    {
        if (count <= 0 || each <= 0)
            return;
        if (count > FLeft / each)
            throw TReplyError{QString(), true};
        FLeft -= count * each;
    }

    qint64 FLeft;
    qint64 FStatisticLines = 0;
};

[[noreturn]] void FailTruncated()
{
    Fail(QStringLiteral("The reply ends before it is complete."));
}

bool IsAscii(const char *data, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) & 0x80)
            return false;
    }
    return true;
}

QString DecodeUtf8(QByteArrayView bytes)
{
    // Most texts are plain ASCII, which widens without decoding.
    if (IsAscii(bytes.data(), bytes.size()))
        return QString::fromLatin1(bytes);
    // Decoded as the texts of string values are: a leading byte-order mark stays.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// A bounds-checked cursor over the reply body.
class TCursor
{
public:
    explicit TCursor(QByteArrayView body)
        : FPos(body.data())
        , FEnd(body.data() + body.size())
    {
    }

    qsizetype Remaining() const { return FEnd - FPos; }
    const char *End() const { return FEnd; }

    quint8 ReadByte()
    {
        Need(1);
        return static_cast<quint8>(*FPos++);
    }

    qint32 ReadInt32() { return Read<qint32>(); }
    qint64 ReadInt64() { return Read<qint64>(); }

    double ReadDouble()
    {
        const quint64 bits = Read<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The bytes of a string: a signed 32-bit count, then the bytes.
    QByteArrayView ReadBytes()
    {
        const qint32 count = ReadInt32();
        if (count < 0 || count > Remaining())
            Fail(QStringLiteral("The reply holds a text of invalid length."));
        const QByteArrayView bytes(FPos, count);
        FPos += count;
        return bytes;
    }

    QString ReadString() { return DecodeUtf8(ReadBytes()); }

private:
    void Need(qsizetype count) const
    {
        if (Remaining() < count)
            FailTruncated();
    }

    template<class T>
    T Read()
    {
        Need(sizeof(T));
        const T value = qFromLittleEndian<T>(FPos);
        FPos += sizeof(T);
        return value;
    }

    const char *FPos;
    const char *FEnd;
};

TFieldType FieldTypeOf(QByteArrayView name)
{
    if (name == "Boolean")
        return ftBoolean;
    if (name == "Double")
        return ftDouble;
    if (name == "Int64")
        return ftInt64;
    if (name == "Integer")
        return ftInteger;
    if (name == "String")
        return ftString;
    return ftNone;
}

// Least number of bytes a value of the type takes in a record.
qsizetype MinimumWidth(TFieldType type)
{
    switch (type) {
    case ftBoolean:
        return 1;
    case ftDouble:
    case ftInt64:
        return 8;
    case ftInteger:
    case ftString:
        return 4;
    case ftNone:
        return 0;
    }
    return 0;
}

// A line of a refused reply as its message shows it: its first characters, a line break or
// another control character in it as a blank or a replacement character, and "…" where it was
// cut. Only as many of its bytes are decoded as the shown characters can take.
QString RefusalLineText(QByteArrayView bytes)
{
    constexpr qsizetype shown = TConnectionStream::RefusalLineLength;
    QString text = DecodeUtf8(bytes.first(std::min(bytes.size(), RefusalLineBytes)));
    const bool cut = bytes.size() > RefusalLineBytes || text.size() > shown;
    if (text.size() > shown)
        text.truncate(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown);
    for (QChar &character : text) {
        const QChar::Category category = character.category();
        if (character == u'\t' || character == u'\r' || character == u'\n' ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            character = u' ';
        else if (category == QChar::Other_Control)
            character = QChar::ReplacementCharacter;
    }
    if (cut)
        text += u'\u2026';
    return text;
}

class TReplyReader
{
public:
    TReplyReader(QByteArrayView body, QStringList &output, QStringList &statistic,
                 TCommandTable &table, qint64 memoryLimit)
        : FCursor(body)
        , FOutput(output)
        , FStatistic(statistic)
        , FTable(table)
        , FCost(memoryLimit)
    {
    }

    void Run()
    {
        for (;;) {
            const QByteArrayView tag = FCursor.ReadBytes();
            if (tag == "End") {
                EndRefusal();
                return;
            }
            if (tag == "Output")
                ReadOutput();
            else if (tag == "Statistic")
                ReadStatistic();
            else if (tag == "Fields")
                ReadFields();
            else if (tag == "Records")
                ReadRecords();
            else
                Fail(QStringLiteral("The reply holds an unknown section \"%1\".")
                         .arg(DecodeUtf8(tag.first(std::min<qsizetype>(tag.size(), 40)))));
        }
    }

private:
    // Room for at most as many entries as the remaining bytes can hold.
    qsizetype Affordable(qint32 count, qsizetype minimumWidth) const
    {
        if (count <= 0 || minimumWidth <= 0)
            return 0;
        return std::min<qsizetype>(count, FCursor.Remaining() / minimumWidth);
    }

    void ReadStatistic()
    {
        const qint32 count = FCursor.ReadInt32();
        FCost.StatisticLines(count);
        ReadLines(FStatistic, count);
    }

    void ReadLines(QStringList &lines, qint32 count)
    {
        lines.reserve(lines.size() + Affordable(count, 4));
        for (qint32 i = 0; i < count; ++i)
            lines.append(FCursor.ReadString());
    }

    // The reply's first output line tells whether the server accepted the request ("OK"); the
    // output of a refusal is read only as far as its message shows it.
    void ReadOutput()
    {
        qint32 count = FCursor.ReadInt32();
        FCost.Lines(Affordable(count, 4));
        if (count > 0 && FRefused == TRefused::NotYet) {
            const QByteArrayView first = FCursor.ReadBytes();
            FRefused = first == "OK" ? TRefused::No : TRefused::Yes;
            --count;
            if (FRefused == TRefused::No)
                FOutput.append(QStringLiteral("OK"));
            else
                KeepRefusalLine(first);
        }
        if (FRefused != TRefused::Yes) {
            ReadLines(FOutput, count);
            return;
        }
        for (qint32 i = 0; i < count; ++i)
            KeepRefusalLine(FCursor.ReadBytes());
    }

    void KeepRefusalLine(QByteArrayView bytes)
    {
        if (FOutput.size() < TConnectionStream::RefusalLines)
            FOutput.append(RefusalLineText(bytes));
        else
            ++FLinesLeftOut;
    }

    // The lines of a refusal that its message does not show are counted in one last line.
    void EndRefusal()
    {
        if (FLinesLeftOut > 0)
            FOutput.append(
                LnFormat(QStringLiteral("Lines not shown: %s"), {QString::number(FLinesLeftOut)}));
    }

    void ReadFields()
    {
        const qint32 count = FCursor.ReadInt32();
        // A name and a type of at least a length each.
        FCost.Fields(Affordable(count, 8));
        for (qint32 i = 0; i < count; ++i) {
            TField field;
            field.Name = FCursor.ReadString();
            field.FieldType = FieldTypeOf(FCursor.ReadBytes());
            // The field's number in the whole reply, also when a second "Fields" section follows.
            field.Index = FTable.FieldCount();
            FTable.AddField(field);
        }
    }

    qint64 RecordsLeft() const
    {
        return std::numeric_limits<int>::max() - qint64(FTable.RecordCount());
    }

    void ReadRecords()
    {
        const qint32 count = FCursor.ReadInt32();
        if (count <= 0)
            return;
        std::vector<TFieldType> types;
        types.reserve(FTable.FieldCount());
        qsizetype width = 0;
        qint64 emptyPerRecord = 0;
        qint64 texts = 0;
        for (const TField &field : FTable.Fields()) {
            types.push_back(field.FieldType);
            width += MinimumWidth(field.FieldType);
            emptyPerRecord += field.FieldType == ftNone ? 1 : 0;
            texts += field.FieldType == ftString ? 1 : 0;
        }
        // Records of bytes count as many as the reply holds (a reply that ends before is cut
        // short); records without bytes count as they are announced.
        FCost.Records(width > 0 ? Affordable(count, width) : count, FTable.RecordCount(),
                      FTable.RecordStride(), FTable.NextStride(), texts);
        if (width == 0) {
            // Nothing to read: the records are all unassigned values. A record without bytes
            // counts as an empty value itself.
            ++emptyPerRecord;
            const qint64 affordable = std::min<qint64>(FEmptyLeft / emptyPerRecord, RecordsLeft());
            const int records = static_cast<int>(std::min<qint64>(count, affordable));
            TVariant *values = FTable.NewReplyRecords(records);
            for (int record = 0; record < records; ++record)
                std::uninitialized_default_construct_n(
                    values + qsizetype(record) * FTable.RecordStride(), FTable.FieldCount());
            if (count > affordable)
                Fail(QStringLiteral("The reply holds too many empty values."));
            FEmptyLeft -= count * emptyPerRecord;
            return;
        }
        qsizetype reserve = Affordable(count, width);
        if (emptyPerRecord > 0)
            reserve = std::min<qsizetype>(reserve, FEmptyLeft / emptyPerRecord);
        FTable.ReserveRecords(reserve);

        // Records are added in batches that the remaining bytes can fill.
        qint64 left = count;
        while (left > 0) {
            qint64 batch = std::min<qint64>({left, std::max<qint64>(1, FCursor.Remaining() / width),
                                             RecordBatch, RecordsLeft()});
            if (emptyPerRecord > 0)
                batch = std::min<qint64>(batch, FEmptyLeft / emptyPerRecord);
            if (batch <= 0)
                Fail(RecordsLeft() == 0 ? QStringLiteral("The reply holds too many records.")
                                        : QStringLiteral("The reply holds too many empty values."));
            FEmptyLeft -= batch * emptyPerRecord;
            TVariant *values = FTable.NewReplyRecords(static_cast<int>(batch));
            const qsizetype stride = FTable.RecordStride();
            // The read and write positions stay in locals (registers) for the whole batch.
            TCursor cursor = FCursor;
            TSharedTextPool &texts = FTable.ReplyTexts();
            TSharedTextPool::TRun run = texts.TakeRun();
            for (qint64 record = 0; record < batch; ++record) {
                try {
                    ReadRecord(types, values + record * stride, cursor, texts, run);
                } catch (const TReplyError &) {
                    texts.PutBack(run);
                    DropRecordsFrom(batch - record);
                    throw;
                } catch (...) {
                    // Out of memory in the pool, which had the run back then.
                    DropRecordsFrom(batch - record);
                    throw;
                }
            }
            texts.PutBack(run);
            FCursor = cursor;
            left -= batch;
        }
    }

    // A record that was not read whole is not kept, nor the ones after it.
    void DropRecordsFrom(qint64 count) { FTable.RemoveLastRecords(static_cast<int>(count)); }

    // The slots are raw memory: each value is built in place, an unassigned one too.
    //
    // Tests in a row rather than a switch: a switch becomes one jump through a table, which the
    // processor foresees poorly when every field of a record goes elsewhere; each test here has
    // an outcome of its own per field, which it foresees well. Strings and numbers come first,
    // as they are the most common.
    void ReadRecord(const std::vector<TFieldType> &types, TVariant *values, TCursor &cursor,
                    TSharedTextPool &texts, TSharedTextPool::TRun &run)
    {
        const qsizetype fieldCount = static_cast<qsizetype>(types.size());
        for (qsizetype field = 0; field < fieldCount; ++field) {
            TVariant *value = values + field;
            const TFieldType type = types[field];
            if (type == ftString) {
                const QByteArrayView bytes = cursor.ReadBytes();
                new (value) TVariant(texts.FromUtf8(run, bytes, cursor.End() - bytes.data()));
            } else if (type == ftDouble) {
                new (value) TVariant(cursor.ReadDouble());
            } else if (type == ftInteger) {
                new (value) TVariant(cursor.ReadInt32());
            } else if (type == ftInt64) {
                new (value) TVariant(cursor.ReadInt64());
            } else if (type == ftBoolean) {
                new (value) TVariant(cursor.ReadByte() != 0);
            } else {
                new (value) TVariant();
            }
        }
    }

    enum class TRefused
    {
        NotYet, // no output line read yet
        No,
        Yes
    };

    TCursor FCursor;
    QStringList &FOutput;
    QStringList &FStatistic;
    TCommandTable &FTable;
    TReplyCost FCost;
    qint64 FEmptyLeft = EmptyValueLimit;
    TRefused FRefused = TRefused::NotYet;
    qint64 FLinesLeftOut = 0;
};

// What the sections of a reply that is still arriving announce up to its first records. Counts
// are taken as announced: a reply whose announced table is past the limit fails whatever comes,
// as too large or as cut short.
enum class TAnnounced
{
    Fits,
    PastLimit,
    NotYet // the first records' count has not arrived
};

TAnnounced Announced(QByteArrayView head, qint64 memoryLimit)
{
    TCursor cursor(head);
    TReplyCost cost(memoryLimit);
    qint64 fields = 0;
    qint64 texts = 0;
    try {
        for (;;) {
            const QByteArrayView tag = cursor.ReadBytes();
            if (tag == "Output" || tag == "Statistic") {
                const qint32 count = cursor.ReadInt32();
                if (tag == "Statistic")
                    cost.StatisticLines(count);
                else
                    cost.Lines(count);
                for (qint32 line = 0; line < count; ++line)
                    cursor.ReadBytes();
            } else if (tag == "Fields") {
                const qint32 count = cursor.ReadInt32();
                cost.Fields(count);
                for (qint32 field = 0; field < count; ++field) {
                    cursor.ReadBytes();
                    texts += FieldTypeOf(cursor.ReadBytes()) == ftString ? 1 : 0;
                    ++fields;
                }
            } else if (tag == "Records") {
                cost.Records(cursor.ReadInt32(), 0, 0, fields, texts);
                return TAnnounced::Fits;
            } else {
                // The end, or a fault that the reading will name.
                return TAnnounced::Fits;
            }
        }
    } catch (const TReplyError &error) {
        // Anything but the cost is a reply cut short so far.
        return error.PastLimit ? TAnnounced::PastLimit : TAnnounced::NotYet;
    }
}

} // namespace

bool TConnectionStream::Read(QByteArrayView body, QStringList &output, QStringList &statistic,
                             TCommandTable &table, QString *givenError, qint64 memoryLimit,
                             bool *pastLimit)
{
    output.clear();
    statistic.clear();
    table.Clear();
    if (givenError)
        givenError->clear();
    bool ok = false;
    bool tooMuch = false;
    try {
        TReplyReader(body, output, statistic, table, memoryLimit).Run();
        ok = true;
    } catch (const TReplyError &error) {
        tooMuch = error.PastLimit;
        if (givenError)
            *givenError =
                tooMuch ? QStringLiteral("The reply is larger than the limit.") : error.Text;
    } catch (const std::bad_alloc &) {
        // Memory ran out before the limit did: as much too large for this machine.
        tooMuch = true;
        if (givenError)
            *givenError = QStringLiteral("The reply is larger than the memory left.");
    }
    if (pastLimit)
        *pastLimit = tooMuch;
    // Sections may repeat: the statistic lines are sorted once, all of them, also those read
    // before a fault.
    statistic = SortedTextNoCase(statistic, false);
    table.ReleaseSpareRoom();
    return ok;
}

bool TConnectionStream::AnnouncedFits()
{
    if (FAnnouncedFits || FBuffer.size() < FNextLook)
        return true;
    switch (Announced(FBuffer, FLimit)) {
    case TAnnounced::Fits:
        FAnnouncedFits = true;
        return true;
    case TAnnounced::PastLimit:
        return false;
    case TAnnounced::NotYet:
        break;
    }
    // Looked at again each time the buffer has doubled: all the looks together read it twice.
    FNextLook = 2 * FBuffer.size();
    return true;
}

bool TConnectionStream::Write(QByteArrayView bytes)
{
    const qint64 size = FBuffer.size();
    if (bytes.size() > FLimit - size) {
        FOverflowed = true;
        return false;
    }
    const qint64 needed = size + bytes.size();
    try {
        if (needed > FBuffer.capacity()) {
            // Room grows by doubling, as a byte array's does, but never past the limit.
            FBuffer.reserve(static_cast<qsizetype>(
                std::min(FLimit, std::max(needed, qint64(FBuffer.capacity()) * 2))));
        }
        FBuffer.append(bytes);
    } catch (const std::bad_alloc &) {
        // Called by the HTTP library, which no exception may pass through.
        FOverflowed = true;
        return false;
    }
    if (!AnnouncedFits()) {
        FOverflowed = true;
        return false;
    }
    return true;
}

bool TConnectionStream::Load(QStringList &output, QStringList &statistic, TCommandTable &table,
                             QString *error)
{
    bool pastLimit = false;
    const bool result = Read(FBuffer, output, statistic, table, error, FLimit, &pastLimit);
    Clear();
    FOverflowed = pastLimit;
    if (pastLimit && error)
        *error = PastLimitText();
    return result;
}

QString TConnectionStream::PastLimitText() const
{
    constexpr qint64 MiB = 1024 * 1024;
    const QString size = FLimit % MiB == 0
                             ? LnFormat(QStringLiteral("%s MB"), {QString::number(FLimit / MiB)})
                             : LnFormat(QStringLiteral("%s bytes"), {QString::number(FLimit)});
    return LnFormat(QStringLiteral("The reply of server %s is larger than %s; it was not read."),
                    {FServer, size});
}
