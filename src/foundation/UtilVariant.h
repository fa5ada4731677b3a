#pragma once

#include "UtilTypes.h"

#include <QString>
#include <QStringView>

#include <QByteArrayView>
#include <QUtf8StringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <atomic>
#include <iosfwd>
#include <utility>
#include <variant>
#include <vector>

// The marker stored for a null value (a value that is known to be absent, as opposed to a
// value that was never assigned).
struct TNullValue
{
    friend bool operator==(TNullValue, TNullValue) { return true; }
};

struct TSharedTextBlock;

// An immutable text shared by reference count: the text of a string value. It is kept as UTF-8
// that is always valid (whatever made it), so equal texts are equal bytes. Copies only count
// references. Many texts can live in one block (see TSharedTextPool); a block is freed when its
// last text goes.
class TSharedText
{
public:
    TSharedText() noexcept = default; // the empty text
    // The text encoded as UTF-8 (a lone surrogate, which UTF-8 cannot hold, becomes "?").
    explicit TSharedText(QStringView text);
    TSharedText(const TSharedText &other) noexcept;
    TSharedText(TSharedText &&other) noexcept
        : FEntry(std::exchange(other.FEntry, nullptr))
    {
    }
    TSharedText &operator=(const TSharedText &other) noexcept;
    TSharedText &operator=(TSharedText &&other) noexcept;
    ~TSharedText()
    {
        if (FEntry)
            Release();
    }

    // The text of UTF-8 bytes in a block of its own (invalid sequences become U+FFFD).
    static TSharedText FromUtf8(QByteArrayView utf8);

    // The UTF-8 bytes, valid and without a copy.
    QByteArrayView Bytes() const noexcept;
    QUtf8StringView View() const noexcept
    {
        const QByteArrayView bytes = Bytes();
        return QUtf8StringView(bytes.data(), bytes.size());
    }
    // The text decoded (a leading byte-order mark stays, as every other character).
    QString ToString() const;

    friend bool operator==(const TSharedText &left, const TSharedText &right) noexcept
    {
        return left.Bytes() == right.Bytes();
    }

    struct TEntry;

private:
    friend class TSharedTextPool;
    explicit TSharedText(TEntry *entry) noexcept
        : FEntry(entry)
    {
    }
    void Release() noexcept;

    TEntry *FEntry = nullptr;
};

// A text in its block: this header, then the bytes.
struct TSharedText::TEntry
{
    quint32 Offset; // distance from the start of the block
    qint32 Size;    // UTF-8 bytes

    char *Text() { return reinterpret_cast<char *>(this + 1); }
    TSharedTextBlock *Block()
    {
        return reinterpret_cast<TSharedTextBlock *>(reinterpret_cast<char *>(this) - Offset);
    }
};

// Writes many texts into shared blocks, so that reading a large reply does not cost one
// allocation per text. Texts made by one pool stay valid after the pool is gone.
//
// A pool can also keep its blocks for the next reply: an owner that drops every text the pool
// handed out in one go, without running their destructors (a result table emptied for the next
// reply), tells the pool so with ForgetTexts, which gives back all their references at once
// and keeps the blocks that no other text holds for reuse.
class TSharedTextPool
{
public:
    TSharedTextPool() = default;
    TSharedTextPool(const TSharedTextPool &) = delete;
    TSharedTextPool &operator=(const TSharedTextPool &) = delete;
    ~TSharedTextPool();

    // The text of UTF-8 bytes (invalid sequences become U+FFFD, as Qt's decoder replaces them).
    // readable tells how many bytes from the start of utf8 are readable memory (at least its
    // size): the more there are, the more the copy reads in whole runs past the text's end,
    // which is faster for short texts. Nothing beyond readable is read.
    TSharedText FromUtf8(QByteArrayView utf8, qsizetype readable = 0);

    // The write position, taken out of the pool for many texts in a row (the strings of a
    // reply). Held in a local, it stays in registers; the pool's own members would be read
    // again after every text, since writing the text's bytes could have changed them. While a
    // run is out, texts are made only with FromUtf8(run, ...), and the run is put back with
    // PutBack before the pool is used in any other way.
    struct TRun
    {
        char *Next;
        qint64 Spare;
    };
    TRun TakeRun() const noexcept { return {FNext, FSpareReferences}; }
    void PutBack(const TRun &run) noexcept
    {
        FNext = run.Next;
        FSpareReferences = run.Spare;
    }
    // As FromUtf8 above, at the run's write position.
    TSharedText FromUtf8(TRun &run, QByteArrayView utf8, qsizetype readable);

    // Every text handed out since the last ForgetTexts or LetGo is gone without having released
    // its reference. The references are given back; blocks no other text holds are kept.
    void ForgetTexts() noexcept;
    // The texts handed out so far release their references themselves; the pool stops tracking
    // them and keeps no block for them.
    void LetGo() noexcept;
    // Frees the kept blocks beyond as many as are in use.
    void ReleaseSpareBlocks() noexcept;

    // Block room a text takes: its header and its bytes, padded to 8 bytes.
    static qsizetype EntryBytes(qsizetype bytes)
    {
        return (qsizetype(sizeof(TSharedText::TEntry)) + bytes + 7) & ~qsizetype(7);
    }
    // Bytes a copy may read and write past the end of a text; an open block always has room
    // for twice as many after the text.
    static constexpr qsizetype WriteAhead = 32;

private:
    // A block the pool wrote texts into: it holds one reference of its own on it, and Handed
    // texts of it are out.
    struct TUsedBlock
    {
        TSharedTextBlock *Block;
        qint64 Handed; // counted when the block is sealed
        bool Pooled;   // of the pool's size, so it can be reused
    };

    TSharedText FromUtf8Slow(QByteArrayView utf8, qsizetype readable);
    // Whether the text's bytes from the one at first on are valid UTF-8.
    static bool IsValidUtf8From(const char *text, qsizetype first, qsizetype size) noexcept;
#if defined(__SSE2__)
    static constexpr qsizetype CopyRun = 64;
    // Copies CopyRun bytes and gives their high bits, bit i for byte i.
    static quint64 CopyRunOf(const char *from, char *to) noexcept
    {
        quint64 high = 0;
        for (int chunk = 0; chunk < 4; ++chunk) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from) + chunk);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to) + chunk, bytes);
            high |= quint64(quint32(_mm_movemask_epi8(bytes))) << (16 * chunk);
        }
        return high;
    }
    // Whether the first size bytes (size below CopyRun) of a copied run, high giving their high
    // bits, are ASCII and two-byte sequences only, each whole: the letters of most European
    // languages. Told from bit masks, without a pass over the bytes.
    static bool IsAsciiOrTwoByteRun(const char *run, quint64 high, qsizetype size) noexcept
    {
        quint64 leads = 0;
        quint64 follows = 0;
        for (int chunk = 0; chunk < 4; ++chunk) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(run) + chunk);
            // As signed bytes, 0x80-0xbf (following bytes) lie below -64 and 0xc2-0xdf (leads
            // of two-byte sequences that are not overlong) from -62 to -33.
            const __m128i follow = _mm_cmplt_epi8(bytes, _mm_set1_epi8(-64));
            const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)),
                                               _mm_cmplt_epi8(bytes, _mm_set1_epi8(-32)));
            follows |= quint64(quint32(_mm_movemask_epi8(follow))) << (16 * chunk);
            leads |= quint64(quint32(_mm_movemask_epi8(lead))) << (16 * chunk);
        }
        const quint64 mask = LowBits(size);
        leads &= mask;
        follows &= mask;
        // Every high byte leads or follows; every lead is followed within the text (a lead as the
        // last byte shifts to a bit that no following byte has) and every following byte led.
        return (high & ~(leads | follows)) == 0 && (leads << 1) == follows;
    }
    // The lowest count bits (count from 1 to 64).
    static quint64 LowBits(qsizetype count) noexcept
    {
        return ~quint64(0) >> (64 - count);
    }
#endif
    // The text at the run's write position when it is short and has room there (see FromUtf8);
    // null when it takes the long way.
    TSharedText::TEntry *CopyShort(TRun &run, QByteArrayView utf8, qsizetype readable) noexcept;
    void Seal() noexcept;
    void Open();
    // A text of valid UTF-8 in a block of its own that the pool tracks.
    TSharedText::TEntry *NewOwnBlock(QByteArrayView utf8);

    TSharedTextBlock *FBlock = nullptr;
    char *FNext = nullptr;
    char *FEnd = nullptr;
    qint64 FSpareReferences = 0;           // references counted ahead for texts not yet handed out
    std::vector<TUsedBlock> FUsed;         // FBlock is the last one while open
    std::vector<TSharedTextBlock *> FKept; // empty blocks kept for reuse, one reference each
};

// Most texts of a reply are short plain ASCII with more of the reply after them: they are copied
// here in whole 64-byte runs, without a call and without a branch on their exact length, and
// checked as UTF-8 only from a byte that is not ASCII on. Anything else goes the long way, which
// also replaces invalid sequences.
inline TSharedText::TEntry *TSharedTextPool::CopyShort(TRun &run, QByteArrayView utf8,
                                                       qsizetype readable) noexcept
{
#if defined(__SSE2__)
    const qsizetype size = utf8.size();
    // Room for the text and twice WriteAhead after it covers the whole runs written.
    if (size > 0 && size <= 2 * CopyRun && FEnd - run.Next >= EntryBytes(size) + 2 * WriteAhead) {
        auto *entry = reinterpret_cast<TSharedText::TEntry *>(run.Next);
        quint64 high = ~quint64(0); // all ones: not copied here
        if (size <= CopyRun) {
            if (readable >= CopyRun)
                high = CopyRunOf(utf8.data(), entry->Text()) & LowBits(size);
        } else if (readable >= 2 * CopyRun) {
            high = CopyRunOf(utf8.data(), entry->Text()) |
                   (CopyRunOf(utf8.data() + CopyRun, entry->Text() + CopyRun) &
                    LowBits(size - CopyRun));
        }
        // A text that is not plain ASCII is checked from its first such byte on. (The bits of a
        // second run lie over those of the first: the lowest set bit is then at or before that
        // byte, and an ASCII byte is as good a start.)
        if (high == 0 || (high != ~quint64(0) &&
                          ((size < CopyRun && IsAsciiOrTwoByteRun(entry->Text(), high, size)) ||
                           IsValidUtf8From(entry->Text(), qCountTrailingZeroBits(high), size)))) {
            entry->Offset = static_cast<quint32>(run.Next - reinterpret_cast<char *>(FBlock));
            entry->Size = static_cast<qint32>(size);
            run.Next += EntryBytes(size);
            --run.Spare;
            return entry;
        }
    }
#else
    Q_UNUSED(run);
    Q_UNUSED(utf8);
    Q_UNUSED(readable);
#endif
    return nullptr;
}

inline TSharedText TSharedTextPool::FromUtf8(TRun &run, QByteArrayView utf8, qsizetype readable)
{
    if (TSharedText::TEntry *entry = CopyShort(run, utf8, readable))
        return TSharedText(entry);
    PutBack(run);
    TSharedText text = FromUtf8Slow(utf8, readable);
    run = TakeRun();
    return text;
}

inline TSharedText TSharedTextPool::FromUtf8(QByteArrayView utf8, qsizetype readable)
{
    TRun run = TakeRun();
    TSharedText text = FromUtf8(run, utf8, readable);
    PutBack(run);
    return text;
}

// One value of a result table, a view row or a direct value. It keeps "never assigned" and
// "null" apart, which QVariant does not. It takes 16 bytes; copies are cheap: numbers are stored
// inline and texts are shared.
class TVariant
{
public:
    // The order matches the alternatives of the storage below.
    enum class TKind : quint8
    {
        Unassigned,
        Null,
        Boolean,
        Double,
        Int64,
        Integer,
        String
    };

    TVariant() noexcept = default; // unassigned
    TVariant(bool value) noexcept
        : FData(value)
    {
    }
    TVariant(double value) noexcept
        : FData(value)
    {
    }
    TVariant(qint64 value) noexcept
        : FData(value)
    {
    }
    TVariant(qint32 value) noexcept
        : FData(value)
    {
    }
    TVariant(const QString &value)
        : TVariant(QStringView(value))
    {
    }
    explicit TVariant(QStringView value)
        : FData(TSharedText(value))
    {
    }
    TVariant(TSharedText value) noexcept
        : FData(std::move(value))
    {
    }
    // Without these a string literal or a pointer would silently become a Boolean.
    TVariant(const char *) = delete;
    TVariant(const void *) = delete;

    static TVariant Null() noexcept;

    TKind Kind() const noexcept { return static_cast<TKind>(FData.index()); }
    bool IsUnassigned() const noexcept { return Kind() == TKind::Unassigned; }
    bool IsNull() const noexcept { return Kind() == TKind::Null; }
    // Unassigned or null: no value at all.
    bool IsEmpty() const noexcept { return Kind() <= TKind::Null; }
    bool IsBoolean() const noexcept { return Kind() == TKind::Boolean; }
    bool IsString() const noexcept { return Kind() == TKind::String; }
    // Double, Int64 or Integer.
    bool IsNumeric() const noexcept;

    // The stored payload; the default of the type when the value is of another kind.
    bool AsBoolean() const noexcept;
    double AsDouble() const noexcept;
    qint64 AsInt64() const noexcept;
    qint32 AsInteger() const noexcept;
    // The stored text as UTF-8 without a copy; empty when the value is not a string.
    QUtf8StringView Utf8View() const noexcept;

    // The value as text: empty for unassigned and null, "True"/"False", decimal integers, numbers
    // with "." as decimal separator and up to 15 significant digits, strings unchanged.
    QString ToText() const;

    // As ToText, written into buffer, whose room is reused for a string; the view is valid while
    // buffer stays unchanged.
    QStringView TextView(QString &buffer) const;

    // The value as a number: 0 for unassigned and null; 1/0 for Booleans; strings are read with
    // "." as decimal separator (surrounding blanks allowed) and give 0 when they are no number.
    double ToDouble() const noexcept
    {
        // A Double, what number fields hold, is read where it is asked: tables read millions.
        if (const double *value = std::get_if<double>(&FData))
            return *value;
        double converted = 0.0;
        TryToDouble(converted);
        return converted;
    }
    // As ToDouble, but tells whether the value could be converted (empty values cannot).
    bool TryToDouble(double &givenValue) const noexcept;

    // Variant addition. An unassigned or null operand adds nothing (the other operand is the
    // result; two of them give null if either is null). Two strings are joined. Otherwise numbers
    // are added: Integer with Integer stays Integer and widens to Int64 on overflow, Int64 stays
    // Int64 and becomes Double on overflow, anything with a Double (or a string) gives a Double.
    // Booleans count as 1 and 0.
    friend TVariant operator+(const TVariant &left, const TVariant &right);
    TVariant &operator+=(const TVariant &right);

    // Same kind and same payload (no conversion: the Integer 1 differs from the Double 1).
    friend bool operator==(const TVariant &left, const TVariant &right) noexcept
    {
        return left.FData == right.FData;
    }

private:
    std::variant<std::monostate, TNullValue, bool, double, qint64, qint32, TSharedText> FData;
};

Q_DECLARE_TYPEINFO(TVariant, Q_RELOCATABLE_TYPE);

// Text of a Double as the variant writes it: "." decimal separator, up to 15 significant digits,
// no thousands separator, an exponent written as "E" only for very large or small magnitudes.
QString DoubleToVariantText(double value);

// For test failure messages.
void PrintTo(const TVariant &value, std::ostream *stream);
