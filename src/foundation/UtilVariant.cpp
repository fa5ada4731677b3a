#include "UtilVariant.h"

#include "UtilMemory.h"

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

struct TSharedTextBlock
{
    std::atomic<qint64> References;

    static TSharedTextBlock *Create(qsizetype bytes, qint64 references)
    {
        auto *block = static_cast<TSharedTextBlock *>(NewWrittenRoom(size_t(bytes)));
        new (block) TSharedTextBlock{references};
        return block;
    }

    void Release(qint64 count) noexcept
    {
        if (References.fetch_sub(count, std::memory_order_acq_rel) == count) {
            this->~TSharedTextBlock();
            ::operator delete(this);
        }
    }

    char *Start() { return reinterpret_cast<char *>(this); }
};

static_assert(sizeof(TSharedTextBlock) == 8 && sizeof(TSharedText::TEntry) == 8);

namespace {

template<class... Ts>
struct TOverloaded : Ts...
{
    using Ts::operator()...;
};
template<class... Ts>
TOverloaded(Ts...) -> TOverloaded<Ts...>;

// Integer sums of two values that fit 32 bits, widening instead of overflowing.
TVariant AddIntegers(qint64 left, qint64 right, bool bothInteger)
{
    qint64 sum = 0;
    if (qAddOverflow(left, right, &sum))
        return TVariant(static_cast<double>(left) + static_cast<double>(right));
    if (bothInteger && sum >= std::numeric_limits<qint32>::min() &&
        sum <= std::numeric_limits<qint32>::max())
        return TVariant(static_cast<qint32>(sum));
    return TVariant(sum);
}

// A block is an 8-byte reference count followed by entries; each entry is an 8-byte header
// (its distance from the block start and its length) and the UTF-8 bytes, padded to 8 bytes.
constexpr qsizetype BlockBytes = 64 * 1024;
constexpr qsizetype EntryAlignment = 8;
// Texts a block can take at most (one reference each).
constexpr qint64 BlockCapacity =
    (BlockBytes - qsizetype(sizeof(TSharedTextBlock))) / EntryAlignment;
// Larger texts get a block of their own.
constexpr qsizetype LargestPooledEntry = BlockBytes / 4;

qsizetype EntryBytes(qsizetype bytes)
{
    return TSharedTextPool::EntryBytes(bytes);
}

// Whether the bytes from the first one that is not ASCII on are valid UTF-8: no overlong form,
// no surrogate, nothing beyond U+10FFFF, no sequence cut short. These are exactly the sequences
// Qt's decoder takes as they are.
bool IsValidUtf8(const uchar *bytes, const uchar *end) noexcept
{
    while (bytes < end) {
        const uchar lead = *bytes;
        if (lead < 0x80) {
            ++bytes;
            continue;
        }
        const qsizetype left = end - bytes;
        const auto follows = [](uchar byte) { return (byte & 0xc0) == 0x80; };
        if (lead >= 0xc2 && lead <= 0xdf) {
            if (left < 2 || !follows(bytes[1]))
                return false;
            bytes += 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            if (left < 3 || !follows(bytes[1]) || !follows(bytes[2]))
                return false;
            if ((lead == 0xe0 && bytes[1] < 0xa0) || (lead == 0xed && bytes[1] > 0x9f))
                return false; // overlong or a surrogate
            bytes += 3;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            if (left < 4 || !follows(bytes[1]) || !follows(bytes[2]) || !follows(bytes[3]))
                return false;
            if ((lead == 0xf0 && bytes[1] < 0x90) || (lead == 0xf4 && bytes[1] > 0x8f))
                return false; // overlong or beyond U+10FFFF
            bytes += 4;
        } else {
            return false;
        }
    }
    return true;
}

constexpr qsizetype WriteAhead = TSharedTextPool::WriteAhead;

// Copies the bytes of a text and tells whether they are valid UTF-8. Most texts are plain
// ASCII, which is known while copying.
bool CopyUtf8(QByteArrayView utf8, char *text) noexcept
{
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.data());
    const qsizetype size = utf8.size();
    std::memcpy(text, bytes, size_t(size));
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        if (_mm_movemask_epi8(chunk))
            return IsValidUtf8(bytes + i, bytes + size);
    }
#endif
    for (; i < size; ++i) {
        if (bytes[i] & 0x80)
            return IsValidUtf8(bytes + i, bytes + size);
    }
    return true;
}

// As CopyUtf8, for a text followed by at least WriteAhead readable bytes and with room for
// WriteAhead more bytes than its own. The first 32 bytes are copied always, so that a short
// text costs no branch on its length.
bool CopyUtf8Ahead(QByteArrayView utf8, char *text) noexcept
{
#if defined(__SSE2__)
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.data());
    const qsizetype size = utf8.size();
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(text), first);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(text + 16), second);
    quint64 high = quint32(_mm_movemask_epi8(first)) | (quint64(_mm_movemask_epi8(second)) << 16);
    high &= (quint64(1) << std::min<qsizetype>(size, 63)) - 1; // bytes after the text do not count
    // The first byte that is not ASCII.
    qsizetype firstHigh = high ? qsizetype(qCountTrailingZeroBits(high)) : -1;
    for (qsizetype i = 32; i < size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(text + i), chunk);
        unsigned chunkHigh = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        if (size - i < 16)
            chunkHigh &= (1u << (size - i)) - 1;
        if (chunkHigh && firstHigh < 0)
            firstHigh = i + qsizetype(qCountTrailingZeroBits(chunkHigh));
    }
    return firstHigh < 0 || IsValidUtf8(bytes + firstHigh, bytes + size);
#else
    return CopyUtf8(utf8, text);
#endif
}

// Invalid UTF-8 made valid: every invalid sequence becomes U+FFFD as Qt's decoder replaces it
// (a byte-order mark at the start is part of the text, as everywhere else in it).
QByteArray ReplaceInvalidUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(utf8);
    return text.toUtf8();
}

// A text in a block of its own, one reference held by the text and `references - 1` by others.
TSharedText::TEntry *NewSoleEntry(QByteArrayView utf8, qint64 references)
{
    // As in a pooled block, a text is followed by bytes a reader may read ahead into.
    TSharedTextBlock *block = TSharedTextBlock::Create(
        qsizetype(sizeof(TSharedTextBlock)) + EntryBytes(utf8.size()) + WriteAhead, references);
    auto *entry =
        reinterpret_cast<TSharedText::TEntry *>(block->Start() + sizeof(TSharedTextBlock));
    entry->Offset = sizeof(TSharedTextBlock);
    entry->Size = static_cast<qint32>(utf8.size());
    if (!utf8.isEmpty())
        std::memcpy(entry->Text(), utf8.data(), size_t(utf8.size()));
    return entry;
}

bool IsAscii(QByteArrayView bytes) noexcept
{
    return std::none_of(bytes.begin(), bytes.end(), [](char byte) { return byte & 0x80; });
}

qsizetype DecodeWithQt(QByteArrayView utf8, char16_t *text)
{
    // A byte-order mark at the start is part of the text, as everywhere else in it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QChar *start = reinterpret_cast<QChar *>(text);
    return decoder.appendToBuffer(start, utf8) - start;
}

// Decodes texts of one-, two- and three-byte sequences (all of the Basic Multilingual Plane)
// directly; anything else (four-byte sequences) goes to Qt's decoder.
//
// The first `start` bytes are plain ASCII already widened into text by the caller.
qsizetype DecodeMixed(QByteArrayView utf8, char16_t *text, qsizetype start = 0)
{
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.data()) + start;
    const uchar *const end = reinterpret_cast<const uchar *>(utf8.data()) + utf8.size();
    char16_t *out = text + start;
    while (bytes < end) {
        const uchar lead = *bytes;
        if (lead < 0x80) {
            *out++ = lead;
            ++bytes;
            continue;
        }
        const qsizetype left = end - bytes;
        if (lead >= 0xc2 && lead <= 0xdf && left >= 2 && (bytes[1] & 0xc0) == 0x80) {
            *out++ = char16_t(((lead & 0x1f) << 6) | (bytes[1] & 0x3f));
            bytes += 2;
            continue;
        }
        if (lead >= 0xe0 && lead <= 0xef && left >= 3 && (bytes[1] & 0xc0) == 0x80 &&
            (bytes[2] & 0xc0) == 0x80) {
            const char16_t unit =
                char16_t(((lead & 0x0f) << 12) | ((bytes[1] & 0x3f) << 6) | (bytes[2] & 0x3f));
            if (unit >= 0x800 && (unit < 0xd800 || unit > 0xdfff)) {
                *out++ = unit;
                bytes += 3;
                continue;
            }
        }
        return DecodeWithQt(utf8, text);
    }
    return out - text;
}

#if !defined(__SSE2__)
// Decodes UTF-8 into room for at least utf8.size() units and returns the number written. Plain
// ASCII is widened as it is; a text with any other byte is decoded.
qsizetype DecodeUtf8(QByteArrayView utf8, char16_t *text)
{
    const char *bytes = utf8.data();
    const qsizetype size = utf8.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<uchar>(bytes[i]);
        if (byte & 0x80)
            return DecodeMixed(utf8, text);
        text[i] = byte;
    }
    return size;
}
#endif

#if defined(__SSE2__)
// Widens 16 ASCII bytes to 16 UTF-16 units.
inline void Widen16(__m128i chunk, char16_t *text)
{
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i *>(text), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(text + 8), _mm_unpackhi_epi8(chunk, zero));
}

// Widens the size (below 16) ASCII bytes that start chunk into exactly size units.
inline void WidenShort(__m128i chunk, const char *bytes, qsizetype size, char16_t *text)
{
    const __m128i zero = _mm_setzero_si128();
    if (size >= 8) {
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + size - 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(text), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(text + size - 8),
                         _mm_unpacklo_epi8(last, zero));
    } else if (size >= 4) {
        quint32 lastBytes;
        std::memcpy(&lastBytes, bytes + size - 4, 4);
        const __m128i last = _mm_cvtsi32_si128(int(lastBytes));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(text), _mm_unpacklo_epi8(chunk, zero));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(text + size - 4),
                         _mm_unpacklo_epi8(last, zero));
    } else {
        for (qsizetype i = 0; i < size; ++i)
            text[i] = static_cast<uchar>(bytes[i]);
    }
}
#endif

// Decodes the bytes of an entry into room for at least as many units and returns the number
// written, keeping a leading byte-order mark as a character (QString::fromUtf8 drops it). Every
// entry is followed by WriteAhead readable bytes of its block, so a short text is read in one
// whole chunk.
qsizetype DecodeEntry(QByteArrayView utf8, char16_t *units)
{
    const qsizetype size = utf8.size();
    if (size == 0)
        return 0;
#if defined(__SSE2__)
    const char *bytes = utf8.data();
    qsizetype widened = 0;
    if (size < 16) {
        // One chunk holds the whole text; plain ASCII is widened with stores that overlap.
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
        if ((unsigned(_mm_movemask_epi8(chunk)) & ((1u << size) - 1)) == 0) {
            WidenShort(chunk, bytes, size, units);
            return size;
        }
    } else {
        // Longer ASCII is widened 16 bytes at a time, the last chunk overlapping the one
        // before.
        for (; widened + 16 <= size; widened += 16) {
            const __m128i chunk =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + widened));
            if (_mm_movemask_epi8(chunk))
                break;
            Widen16(chunk, units + widened);
        }
        if (widened == size)
            return size;
        if (widened + 16 > size) {
            const __m128i last =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + size - 16));
            if (!_mm_movemask_epi8(last)) {
                Widen16(last, units + size - 16);
                return size;
            }
        }
    }
    return DecodeMixed(utf8, units, widened);
#else
    return DecodeUtf8(utf8, units);
#endif
}

// The text of an entry (see DecodeEntry).
QString EntryToString(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    QString text(utf8.size(), Qt::Uninitialized); // never more units than bytes
    text.truncate(DecodeEntry(utf8, reinterpret_cast<char16_t *>(text.data())));
    return text;
}

} // namespace

TSharedText::TSharedText(QStringView text)
{
    if (text.isEmpty())
        return;
    FEntry = NewSoleEntry(text.toUtf8(), 1);
}

TSharedText TSharedText::FromUtf8(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.data());
    if (IsValidUtf8(bytes, bytes + utf8.size()))
        return TSharedText(NewSoleEntry(utf8, 1));
    return TSharedText(NewSoleEntry(ReplaceInvalidUtf8(utf8), 1));
}

TSharedText::TSharedText(const TSharedText &other) noexcept
    : FEntry(other.FEntry)
{
    if (FEntry)
        FEntry->Block()->References.fetch_add(1, std::memory_order_relaxed);
}

TSharedText &TSharedText::operator=(const TSharedText &other) noexcept
{
    TSharedText copy(other);
    std::swap(FEntry, copy.FEntry);
    return *this;
}

TSharedText &TSharedText::operator=(TSharedText &&other) noexcept
{
    TSharedText moved(std::move(other));
    std::swap(FEntry, moved.FEntry);
    return *this;
}

void TSharedText::Release() noexcept
{
    if (FEntry)
        FEntry->Block()->Release(1);
    FEntry = nullptr;
}

QByteArrayView TSharedText::Bytes() const noexcept
{
    if (!FEntry)
        return {};
    return QByteArrayView(FEntry->Text(), FEntry->Size);
}

QString TSharedText::ToString() const
{
    return EntryToString(Bytes());
}

TSharedTextPool::~TSharedTextPool()
{
    LetGo();
    for (TSharedTextBlock *block : FKept)
        block->Release(1);
}

void TSharedTextPool::Open()
{
    // Every text handed out holds one reference. The references of all texts the block can
    // take are counted at once, and the ones not used are given back when the block is sealed,
    // so handing out a text costs no atomic operation. The pool holds one more of its own.
    const qint64 capacity = BlockCapacity;
    if (!FKept.empty()) {
        FBlock = FKept.back();
        FKept.pop_back();
        FBlock->References.fetch_add(capacity, std::memory_order_relaxed);
    } else {
        FBlock = TSharedTextBlock::Create(BlockBytes, 1 + capacity);
    }
    FUsed.push_back({FBlock, 0, true});
    FSpareReferences = capacity;
    FNext = FBlock->Start() + sizeof(TSharedTextBlock);
    FEnd = FBlock->Start() + BlockBytes;
}

void TSharedTextPool::Seal() noexcept
{
    if (!FBlock)
        return;
    FUsed.back().Handed = BlockCapacity - FSpareReferences; // the open block is the last
    FBlock->Release(FSpareReferences);
    FBlock = nullptr;
    FNext = FEnd = nullptr;
    FSpareReferences = 0;
}

void TSharedTextPool::ForgetTexts() noexcept
{
    Seal();
    // Backwards, so that the next reply fills the blocks in the same order.
    for (auto used = FUsed.crbegin(); used != FUsed.crend(); ++used) {
        used->Block->Release(used->Handed);
        // Only the pool's own reference left: no text of the block lives on anywhere.
        if (used->Pooled && used->Block->References.load(std::memory_order_acquire) == 1)
            FKept.push_back(used->Block);
        else
            used->Block->Release(1);
    }
    FUsed.clear();
}

void TSharedTextPool::LetGo() noexcept
{
    Seal();
    for (const TUsedBlock &used : FUsed)
        used.Block->Release(1);
    FUsed.clear();
}

void TSharedTextPool::ReleaseSpareBlocks() noexcept
{
    while (FKept.size() > FUsed.size()) {
        FKept.back()->Release(1);
        FKept.pop_back();
    }
}

TSharedText::TEntry *TSharedTextPool::NewOwnBlock(QByteArrayView utf8)
{
    // Tracked as the others: one reference for the text, one the pool's.
    TSharedText::TEntry *entry = NewSoleEntry(utf8, 2);
    FUsed.push_back({entry->Block(), 1, false});
    if (FBlock)
        std::swap(FUsed.back(), FUsed[FUsed.size() - 2]); // the open block stays last
    return entry;
}

bool TSharedTextPool::IsValidUtf8From(const char *text, qsizetype first, qsizetype size) noexcept
{
    const auto *bytes = reinterpret_cast<const uchar *>(text);
    return IsValidUtf8(bytes + first, bytes + size);
}

TSharedText TSharedTextPool::FromUtf8Slow(QByteArrayView utf8, qsizetype readable)
{
    if (utf8.isEmpty())
        return {};
    const qsizetype room = EntryBytes(utf8.size());
    if (room > LargestPooledEntry) {
        const auto *bytes = reinterpret_cast<const uchar *>(utf8.data());
        if (IsValidUtf8(bytes, bytes + utf8.size()))
            return TSharedText(NewOwnBlock(utf8));
        return TSharedText(NewOwnBlock(ReplaceInvalidUtf8(utf8)));
    }
    // Pooled entries always leave room for the copy to write ahead.
    if (FEnd - FNext < room + WriteAhead * 2) {
        Seal();
        Open();
    }
    auto *entry = reinterpret_cast<TSharedText::TEntry *>(FNext);
    entry->Offset = static_cast<quint32>(FNext - FBlock->Start());
    entry->Size = static_cast<qint32>(utf8.size());
    const bool readAhead = readable - utf8.size() >= WriteAhead;
    const bool valid =
        readAhead ? CopyUtf8Ahead(utf8, entry->Text()) : CopyUtf8(utf8, entry->Text());
    if (!valid) {
        const QByteArray replaced = ReplaceInvalidUtf8(utf8);
        if (EntryBytes(replaced.size()) + WriteAhead > FEnd - FNext)
            return FromUtf8Slow(replaced, replaced.size()); // valid now, so this ends here
        std::memcpy(entry->Text(), replaced.constData(), size_t(replaced.size()));
        entry->Size = static_cast<qint32>(replaced.size());
    }
    FNext += EntryBytes(entry->Size);
    --FSpareReferences;
    return TSharedText(entry);
}

TVariant TVariant::Null() noexcept
{
    TVariant result;
    result.FData = TNullValue{};
    return result;
}

bool TVariant::IsNumeric() const noexcept
{
    const TKind kind = Kind();
    return kind == TKind::Double || kind == TKind::Int64 || kind == TKind::Integer;
}

bool TVariant::AsBoolean() const noexcept
{
    const bool *value = std::get_if<bool>(&FData);
    return value ? *value : false;
}

double TVariant::AsDouble() const noexcept
{
    const double *value = std::get_if<double>(&FData);
    return value ? *value : 0.0;
}

qint64 TVariant::AsInt64() const noexcept
{
    const qint64 *value = std::get_if<qint64>(&FData);
    return value ? *value : 0;
}

qint32 TVariant::AsInteger() const noexcept
{
    const qint32 *value = std::get_if<qint32>(&FData);
    return value ? *value : 0;
}

QUtf8StringView TVariant::Utf8View() const noexcept
{
    const TSharedText *value = std::get_if<TSharedText>(&FData);
    return value ? value->View() : QUtf8StringView();
}

QString TVariant::ToText() const
{
    return std::visit(
        TOverloaded{
            [](std::monostate) { return QString(); },
            [](TNullValue) { return QString(); },
            [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); },
            [](double value) { return DoubleToVariantText(value); },
            [](qint64 value) { return QString::number(value); },
            [](qint32 value) { return QString::number(value); },
            [](const TSharedText &value) { return value.ToString(); },
        },
        FData);
}

QStringView TVariant::TextView(QString &buffer) const
{
    const TSharedText *value = std::get_if<TSharedText>(&FData);
    if (!value) {
        buffer = ToText();
        return buffer;
    }
    const QByteArrayView bytes = value->Bytes();
    buffer.resize(bytes.size()); // never more units than bytes
    buffer.resize(DecodeEntry(bytes, reinterpret_cast<char16_t *>(buffer.data())));
    return buffer;
}

bool TVariant::TryToDouble(double &givenValue) const noexcept
{
    givenValue = 0.0;
    switch (Kind()) {
    case TKind::Unassigned:
    case TKind::Null:
        return false;
    case TKind::Boolean:
        givenValue = AsBoolean() ? 1.0 : 0.0;
        return true;
    case TKind::Double:
        givenValue = AsDouble();
        return true;
    case TKind::Int64:
        givenValue = static_cast<double>(AsInt64());
        return true;
    case TKind::Integer:
        givenValue = AsInteger();
        return true;
    case TKind::String: {
        const QByteArrayView bytes = std::get<TSharedText>(FData).Bytes();
        bool ok = false;
        double value = 0.0;
        // A number is a short ASCII text: widened on the stack, it is read as any other text.
        constexpr qsizetype ShortText = 64;
        if (bytes.size() <= ShortText && IsAscii(bytes)) {
            char16_t units[ShortText];
            std::copy(bytes.begin(), bytes.end(), units);
            value = QStringView(units, bytes.size()).trimmed().toDouble(&ok);
        } else {
            value = EntryToString(bytes).trimmed().toDouble(&ok);
        }
        if (ok)
            givenValue = value;
        return ok;
    }
    }
    return false;
}

TVariant operator+(const TVariant &givenLeft, const TVariant &givenRight)
{
    using TKind = TVariant::TKind;
    const TKind left = givenLeft.Kind();
    const TKind right = givenRight.Kind();
    if (givenRight.IsEmpty()) {
        if (givenLeft.IsUnassigned() && right == TKind::Null)
            return givenRight;
        return givenLeft;
    }
    if (givenLeft.IsEmpty())
        return givenRight;
    if (left == TKind::String && right == TKind::String) {
        const QUtf8StringView first = givenLeft.Utf8View();
        const QUtf8StringView second = givenRight.Utf8View();
        QByteArray joined;
        joined.reserve(first.size() + second.size());
        joined.append(first.data(), first.size());
        joined.append(second.data(), second.size());
        return TVariant(TSharedText::FromUtf8(joined));
    }
    const auto isWhole = [](TKind kind) {
        return kind == TKind::Boolean || kind == TKind::Integer || kind == TKind::Int64;
    };
    if (isWhole(left) && isWhole(right)) {
        const auto whole = [](const TVariant &value) -> qint64 {
            switch (value.Kind()) {
            case TKind::Boolean:
                return value.AsBoolean() ? 1 : 0;
            case TKind::Integer:
                return value.AsInteger();
            default:
                return value.AsInt64();
            }
        };
        const bool bothInteger = left != TKind::Int64 && right != TKind::Int64;
        return AddIntegers(whole(givenLeft), whole(givenRight), bothInteger);
    }
    return TVariant(givenLeft.ToDouble() + givenRight.ToDouble());
}

TVariant &TVariant::operator+=(const TVariant &right)
{
    *this = *this + right;
    return *this;
}

QString DoubleToVariantText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype exponent = text.indexOf(u'e');
    if (exponent < 0)
        return text;
    // "1.5e-05" becomes "1.5E-5", "1e+20" becomes "1E20".
    QString mantissa = text.left(exponent);
    QStringView digits = QStringView(text).mid(exponent + 1);
    QString sign;
    if (digits.startsWith(u'-'))
        sign = QStringLiteral("-");
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits = digits.mid(1);
    return mantissa + u'E' + sign + digits;
}

void PrintTo(const TVariant &value, std::ostream *stream)
{
    static const char *const names[] = {"Unassigned", "Null",    "Boolean", "Double",
                                        "Int64",      "Integer", "String"};
    *stream << names[static_cast<int>(value.Kind())];
    if (!value.IsEmpty())
        *stream << "(" << value.ToText().toStdString() << ")";
}
