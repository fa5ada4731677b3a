/*
 * Keeps the records of a reply in one flat run of slots, where field f of record r sits at r *
 * FStride + f. The storage has two modes: while FPooledTexts is true, slots are dropped without
 * destructors and the pool gives back their texts in bulk; once values from elsewhere come in,
 * EndPooledTexts makes each value own its text until Clear switches back. Appending first widens
 * the stride for fields added since, then grows the slots and moves the current record to the last
 * one. Lookups by name search a second, sorted field list and end in an index into the slots.
 */
#include "CommandTable.h"

#include "UtilMemory.h"
#include "UtilParse.h"
#include "UtilText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

// Static, so that Value can return a reference that outlives the call.
const TVariant &NullValue()
{
    static const TVariant value = TVariant::Null();
    return value;
}

const TVariant &UnassignedValue()
{
    static const TVariant value;
    return value;
}

} // namespace

TCommandTable::TCommandTable()
    : FTexts(std::make_unique<TSharedTextPool>())
{
}

TCommandTable::~TCommandTable()
{
    FreeSlots();
}

// Delegating first gives the assignment a valid empty table to fill; if the copying throws, the
// destructor still runs and frees the slots.
TCommandTable::TCommandTable(const TCommandTable &other)
    : TCommandTable()
{
    *this = other;
}

TCommandTable::TCommandTable(TCommandTable &&other) noexcept
    : TCommandTable()
{
    MoveFrom(other);
}

TCommandTable &TCommandTable::operator=(const TCommandTable &other)
{
    if (this == &other)
        return *this;
    // Clear ends in pooled mode, so EndPooledTexts has to follow it. The other way round,
    // DestroySlots would later skip the destructors of the copies.
    Clear();
    // The copies hold references of their own.
    EndPooledTexts();
    FFields = other.FFields;
    FSortedFields = other.FSortedFields;
    ReserveSlots(other.FSlotCount);
    std::uninitialized_copy_n(other.FSlots, other.FSlotCount, FSlots);
    // Set only after the copying: if a copy throws, the count is still 0 and no unmade slot is
    // ever destroyed.
    FSlotCount = other.FSlotCount;
    FStride = other.FStride;
    FRecordCount = other.FRecordCount;
    FRecordIndex = other.FRecordIndex;
    return *this;
}

TCommandTable &TCommandTable::operator=(TCommandTable &&other) noexcept
{
    if (this != &other)
        MoveFrom(other);
    return *this;
}

// Takes over the slots together with the mode and the pool that their texts depend on; these three
// must travel together. The source is left empty, in pooled mode and ready for use. Callers rule
// out a move onto itself, which would free the slots first.
void TCommandTable::MoveFrom(TCommandTable &other) noexcept
{
    FreeSlots();
    FFields = std::move(other.FFields);
    FSortedFields = std::move(other.FSortedFields);
    FSlots = std::exchange(other.FSlots, nullptr);
    FSlotCount = std::exchange(other.FSlotCount, 0);
    FSlotCapacity = std::exchange(other.FSlotCapacity, 0);
    FPooledTexts = std::exchange(other.FPooledTexts, true);
    // Swapped rather than moved, so that both tables keep a pool; other methods use FTexts without
    // a null check.
    std::swap(FTexts, other.FTexts);
    FStride = std::exchange(other.FStride, 0);
    FRecordCount = std::exchange(other.FRecordCount, 0);
    FRecordIndex = std::exchange(other.FRecordIndex, -1);
    other.FFields.clear();
    other.FSortedFields.clear();
}

void TCommandTable::DestroySlots(qsizetype from) noexcept
{
    // Texts counted by the pool are given back by the pool; numbers need nothing.
    if (!FPooledTexts)
        std::destroy(FSlots + from, FSlots + FSlotCount);
    FSlotCount = from;
}

// Leaves FStride, FRecordCount and the mode as they are: MoveFrom overwrites them and the
// destructor has no more use for them.
void TCommandTable::FreeSlots() noexcept
{
    DestroySlots(0);
    if (FPooledTexts)
        FTexts->ForgetTexts();
    else
        FTexts->LetGo();
    ::operator delete(FSlots);
    FSlots = nullptr;
    FSlotCapacity = 0;
}

// The new room is obtained before anything changes, so a failed allocation leaves the table
// intact; ReleaseSpareRoom relies on this. The old room is freed without destructors because its
// values now live in the new one.
void TCommandTable::MoveSlots(qsizetype capacity)
{
    auto *room = static_cast<TVariant *>(NewWrittenRoom(size_t(capacity) * sizeof(TVariant)));
    // The value type is relocatable: its bytes move as they are.
    if (FSlotCount > 0)
        std::memcpy(static_cast<void *>(room), FSlots, size_t(FSlotCount) * sizeof(TVariant));
    ::operator delete(FSlots);
    FSlots = room;
    FSlotCapacity = capacity;
}

void TCommandTable::ReserveSlots(qsizetype count)
{
    if (count > FSlotCapacity)
        MoveSlots(count);
}

void TCommandTable::ResizeSlots(qsizetype count)
{
    if (count < FSlotCount) {
        DestroySlots(count);
        return;
    }
    // Growing by at least half keeps repeated appends cheap: with room for 100 slots, asking for
    // 101 gives 150, while asking for 400 gives exactly 400.
    if (count > FSlotCapacity)
        ReserveSlots(std::max(count, FSlotCapacity + FSlotCapacity / 2));
    std::uninitialized_default_construct(FSlots + FSlotCount, FSlots + count);
    FSlotCount = count;
}

void TCommandTable::EndPooledTexts()
{
    if (!FPooledTexts)
        return;
    // From here on every value releases its own text; the pool tracks none of them.
    FPooledTexts = false;
    FTexts->LetGo();
}

void TCommandTable::Clear()
{
    FFields.clear();
    FSortedFields.clear();
    DestroySlots(0);
    if (FPooledTexts)
        FTexts->ForgetTexts();
    else
        FTexts->LetGo();
    // Reset only after DestroySlots has run: with the flag already true, values that own their
    // texts would be dropped without their destructors.
    FPooledTexts = true;
    FStride = 0;
    FRecordCount = 0;
    FRecordIndex = -1;
}

TValueArray TCommandTable::Values() const
{
    TValueArray result;
    result.reserve(FRecordCount);
    for (int record = 0; record < FRecordCount; ++record) {
        TVariantArray values;
        RecordValue(record, values);
        result.append(std::move(values));
    }
    return result;
}

// Changes the entry in FFields only; the copy in FSortedFields keeps the link it was added with.
void TCommandTable::SetFieldLink(int fieldIndex, QObject *link)
{
    if (fieldIndex >= 0 && fieldIndex < FieldCount())
        FFields[fieldIndex].Link = link;
}

// The slots are not touched here: existing records widen at the next append or SetValue. The
// field's Index is stored as given, and lookups by name return it, so it must equal the position
// returned here.
int TCommandTable::AddField(const TField &field)
{
    FFields.append(field);
    int sortedIndex = 0;
    if (!FindSortedFieldIndex(field.Name, sortedIndex))
        FSortedFields.insert(sortedIndex, field);
    return FieldCount() - 1;
}

// With records of stride 3 and a fourth field the result is max(4, 6) = 6, so two more fields fit
// before the next widening. Without records there is nothing to move and the exact field count is
// taken.
int TCommandTable::NextStride() const
{
    const int fieldCount = FieldCount();
    if (fieldCount <= FStride)
        return FStride;
    if (FRecordCount == 0)
        return fieldCount;
    // Fields added after records widen at least twofold, so that alternating field and record
    // sections cannot make the widening quadratic.
    return static_cast<int>(std::min<qint64>(std::max<qint64>(fieldCount, 2 * qint64(FStride)),
                                             std::numeric_limits<int>::max()));
}

void TCommandTable::EnsureStride()
{
    const int stride = NextStride();
    if (stride == FStride)
        return;
    if (FRecordCount == 0) {
        FStride = stride;
        return;
    }
    // Fields added after records: give every record room for them. Records move back to front
    // within the same room, so no value is ever in two places.
    ReserveSlots(qsizetype(FRecordCount) * stride);
    // Going from stride 3 to 4, record 1 moves from slots 3-5 to 4-6 and only then is slot 3 made
    // as the spare slot of record 0. Front to back, that slot would overwrite record 1. The ranges
    // can overlap, hence memmove.
    for (int record = FRecordCount - 1; record >= 0; --record) {
        TVariant *from = FSlots + qsizetype(record) * FStride;
        TVariant *to = FSlots + qsizetype(record) * stride;
        std::memmove(static_cast<void *>(to), from, size_t(FStride) * sizeof(TVariant));
        std::uninitialized_default_construct(to + FStride, to + stride);
    }
    FSlotCount = qsizetype(FRecordCount) * stride;
    FStride = stride;
}

void TCommandTable::ReserveRecords(qsizetype count)
{
    // Comes first because it can change both FStride and FSlotCount, from which the room is worked
    // out.
    EnsureStride();
    if (count > 0)
        ReserveSlots(FSlotCount + count * FStride);
}

TVariant *TCommandTable::NewRecord()
{
    return NewRecords(1);
}

TVariant *TCommandTable::NewRecords(int count)
{
    if (count <= 0)
        return nullptr;
    // The caller may put values from anywhere into the slots.
    EndPooledTexts();
    EnsureStride();
    // Read after EnsureStride, which raises FSlotCount when it widens existing records.
    const qsizetype first = FSlotCount;
    ResizeSlots(first + qsizetype(count) * FStride);
    FRecordCount += count;
    FRecordIndex = FRecordCount - 1;
    return FSlots + first;
}

TVariant *TCommandTable::NewReplyRecords(int count)
{
    // Raw slots can only be dropped without their destructors in this mode (Clear enters it).
    Q_ASSERT(FPooledTexts);
    if (count <= 0)
        return nullptr;
    EnsureStride();
    const qsizetype first = FSlotCount;
    const qsizetype end = first + qsizetype(count) * FStride;
    if (end > FSlotCapacity)
        ReserveSlots(std::max(end, FSlotCapacity + FSlotCapacity / 2));
    // Writing every slot twice would cost as much as the reading itself: the reader builds the
    // values in place, and only slots beyond the fields are made here.
    const int fieldCount = FieldCount();
    // With stride 6 and 4 fields, slots 4 and 5 of each record are made here. Left raw, they would
    // be read as values once later fields come to use them.
    if (FStride > fieldCount) {
        for (qsizetype slot = first; slot < end; slot += FStride)
            std::uninitialized_default_construct(FSlots + slot + fieldCount,
                                                 FSlots + slot + FStride);
    }
    FSlotCount = end;
    FRecordCount += count;
    FRecordIndex = FRecordCount - 1;
    return FSlots + first;
}

void TCommandTable::ReleaseSpareRoom() noexcept
{
    // The fixed margin keeps small tables from moving: with 1000 slots in use, room for 6096 stays
    // and anything larger shrinks to 1000.
    if (FSlotCapacity > 2 * FSlotCount + 4096) {
        try {
            MoveSlots(FSlotCount);
        } catch (const std::bad_alloc &) {
            // The larger room stays; the next reply fills it.
        }
    }
    FTexts->ReleaseSpareBlocks();
}

// A count above the number of records empties the table and sets the current record to -1. In
// pooled mode no destructor runs, so slots the reader never constructed may be dropped too.
void TCommandTable::RemoveLastRecords(int count)
{
    count = std::clamp(count, 0, FRecordCount);
    FRecordCount -= count;
    // Texts of the dropped records counted by the pool are given back with the others.
    DestroySlots(qsizetype(FRecordCount) * FStride);
    FRecordIndex = FRecordCount - 1;
}

int TCommandTable::AddRecord(const TVariantArray &record)
{
    TVariant *values = NewRecord();
    // A shorter record leaves its remaining slots unassigned, as NewRecord made them.
    const qsizetype count = std::min<qsizetype>(record.size(), FieldCount());
    std::copy_n(record.constBegin(), count, values);
    return FRecordIndex;
}

// Relies on FSortedFields staying in CompareTextNoCase order, which AddField keeps by inserting at
// the place found here. Searching for "b" in "a", "c": "a" is less, so lo becomes 1; "c" is
// greater, so hi becomes 0; the loop ends with the insertion place 1.
bool TCommandTable::FindSortedFieldIndex(const QString &name, int &sortedIndex) const
{
    int lo = 0;
    int hi = static_cast<int>(FSortedFields.size()) - 1;
    while (lo <= hi) {
        const int middle = (lo + hi) / 2;
        const int order = CompareTextNoCase(FSortedFields[middle].Name, name);
        if (order == 0) {
            sortedIndex = middle;
            return true;
        }
        if (order < 0)
            lo = middle + 1;
        else
            hi = middle - 1;
    }
    sortedIndex = lo;
    return false;
}

// Returns the insertion place for a missing name, so the result alone does not tell whether the
// name was found.
int TCommandTable::FindSortedFieldIndex(const QString &name) const
{
    int sortedIndex = 0;
    FindSortedFieldIndex(name, sortedIndex);
    return sortedIndex;
}

bool TCommandTable::FindFieldIndex(const QString &name, int &index) const
{
    int sortedIndex = 0;
    if (!FindSortedFieldIndex(name, sortedIndex)) {
        index = -1;
        return false;
    }
    index = FSortedFields[sortedIndex].Index;
    return true;
}

int TCommandTable::FindFieldIndex(const QString &name) const
{
    int index = -1;
    FindFieldIndex(name, index);
    return index;
}

// The reference points into the slots and holds only until the table changes next.
const TVariant &TCommandTable::Value(int recordIndex, int fieldIndex) const
{
    if (recordIndex < 0 || recordIndex >= FRecordCount || fieldIndex < 0 ||
        fieldIndex >= FieldCount())
        return NullValue();
    // With stride 3 and a fourth field just added, index 3 would otherwise read the first slot of
    // the next record.
    if (fieldIndex >= FStride)
        return UnassignedValue(); // a field that arrived after this record
    return FSlots[qsizetype(recordIndex) * FStride + fieldIndex];
}

TVariant TCommandTable::GetValue(int recordIndex, int fieldIndex) const
{
    return Value(recordIndex, fieldIndex);
}

void TCommandTable::SetValue(int recordIndex, int fieldIndex, const TVariant &value)
{
    if (recordIndex < 0 || recordIndex >= FRecordCount || fieldIndex < 0 ||
        fieldIndex >= FieldCount())
        return;
    // The value may hold a text from outside the pool, so bulk release has to end before it is
    // stored. Widening follows because the field may be newer than the records.
    EndPooledTexts();
    EnsureStride();
    FSlots[qsizetype(recordIndex) * FStride + fieldIndex] = value;
}

TVariant TCommandTable::FieldValue(const QString &name) const
{
    const int field = FindFieldIndex(name);
    if (field < 0)
        return TVariant::Null();
    // A current record out of range, such as -1 in an empty table, gives null through Value.
    return GetValue(FRecordIndex, field);
}

double TCommandTable::FieldSum(const QString &name) const
{
    const int field = FindFieldIndex(name);
    // The index comes from the field's own Index, so it is checked before it is used on FFields.
    if (field < 0 || field >= FieldCount())
        return 0.0;
    const TFieldType type = FFields[field].FieldType;
    if (type != ftDouble && type != ftInt64 && type != ftInteger)
        return 0.0;
    double sum = 0.0;
    for (int record = 0; record < FRecordCount; ++record)
        sum += Value(record, field).ToDouble();
    return sum;
}

bool TCommandTable::RecordValue(int recordIndex, TVariantArray &value) const
{
    value.clear();
    if (recordIndex < 0 || recordIndex >= FRecordCount)
        return false;
    const int fieldCount = FieldCount();
    value.reserve(fieldCount);
    for (int field = 0; field < fieldCount; ++field)
        value.append(Value(recordIndex, field));
    return true;
}

void TCommandTable::AssignValues(const TValueArray &values)
{
    // Ended before the old records are dropped, so that DestroySlots runs their destructors
    // instead of leaving their texts to the pool.
    EndPooledTexts();
    DestroySlots(0);
    FRecordCount = 0;
    // No records are left at this point, so the stride can shrink to the exact field count without
    // moving anything.
    FStride = FieldCount();
    // AddRecord makes each new record the current one, so the old number is saved and put back. It
    // is not checked against the new record count.
    const int recordIndex = FRecordIndex;
    ReserveSlots(values.size() * FStride);
    for (const TVariantArray &record : values)
        AddRecord(record);
    FRecordIndex = recordIndex;
}

// The order {2, 0, 1} makes old record 2 the new record 0. FRecordIndex keeps its number, which
// may then stand for another record.
bool TCommandTable::ReorderRecords(const QList<int> &order)
{
    if (order.size() != FRecordCount)
        return false;
    // The right length with no number out of range or repeated proves that each record is named
    // once. As bytes are moved without copying values, a repeated record would give two slots the
    // same text reference and a left-out one would be lost.
    QList<bool> named(FRecordCount, false);
    for (const int record : order) {
        if (record < 0 || record >= FRecordCount || named.at(record))
            return false;
        named[record] = true;
    }
    if (FRecordCount == 0)
        return true;
    // The value type is relocatable: each record's bytes move as they are, no value is copied.
    auto *room = static_cast<TVariant *>(NewWrittenRoom(size_t(FSlotCapacity) * sizeof(TVariant)));
    const size_t recordBytes = size_t(FStride) * sizeof(TVariant);
    for (int record = 0; record < FRecordCount; ++record)
        std::memcpy(static_cast<void *>(room + qsizetype(record) * FStride),
                    FSlots + qsizetype(order.at(record)) * FStride, recordBytes);
    ::operator delete(FSlots);
    // The new room has the same number of slots, so FSlotCapacity stays true.
    FSlots = room;
    return true;
}

// All filters must hold, so an empty filter list matches every record. Case and surrounding blanks
// do not count.
bool TCommandTable::RecordMatches(int recordIndex, const TFieldFilterArray &filters,
                                  bool useName) const
{
    for (const TFieldFilter &filter : filters) {
        // Items may carry name=caption: the filter compares the name or the caption.
        const QString text = Value(recordIndex, filter.Index).ToText();
        const QString part = useName ? KeyOf(text) : ValueOrText(text);
        if (!SameTextNoCase(TrimText(part), TrimText(filter.Text)))
            return false;
    }
    return true;
}

void TCommandTable::DirectValue(TDirectKind kind, int fieldIndex, const TFieldFilterArray &filters,
                                bool useName, TVariant &value) const
{
    value = TVariant();
    // Stricter than FieldSum: integer fields are refused here as well, and the caller gets a text
    // instead of a number.
    if (kind == dkSum && (fieldIndex < 0 || fieldIndex >= FieldCount() ||
                          FFields[fieldIndex].FieldType != ftDouble)) {
        value = TVariant(QStringLiteral("NotNumberField"));
        return;
    }
    // The starting value is also the result when no record matches. dkNone adds nothing and so
    // ends with integer 0.
    value = kind == dkValue ? TVariant::Null() : TVariant(qint32(0));
    for (int record = 0; record < FRecordCount; ++record) {
        if (!RecordMatches(record, filters, useName))
            continue;
        switch (kind) {
        case dkValue:
            // The first match ends the search, so the order of the records decides the result.
            value = GetValue(record, fieldIndex);
            return;
        case dkSum:
            value += Value(record, fieldIndex);
            break;
        case dkCount:
            value += TVariant(qint32(1));
            break;
        case dkNone:
            break;
        }
    }
}
