#pragma once

#include "UtilTypes.h"
#include "UtilVariant.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// Type of a result field as the server names it.
enum TFieldType
{
    ftNone,
    ftBoolean,
    ftDouble,
    ftInt64,
    ftInteger,
    ftString
};

// One field of a result table.
struct TField
{
    qint32 Index = 0; // the field's number in the reply, from 0
    QString Name;
    TFieldType FieldType = ftNone;
    QPointer<QObject> Link; // the column or other object bound to the field (not owned)
};
using TFieldArray = QList<TField>;

// A condition on one field: its text must equal Text.
struct TFieldFilter
{
    qint32 Index = 0;
    QString Text;
};
using TFieldFilterArray = QList<TFieldFilter>;

// The records of a table, one value array each.
using TValueArray = QList<TVariantArray>;

// How a direct value is computed over the records; stored by name in direct values and links.
namespace DirectEnums {
Q_NAMESPACE
enum TDirectKind : int
{
    dkNone,
    dkValue,
    dkSum,
    dkCount
};
Q_ENUM_NS(TDirectKind)
} // namespace DirectEnums

using DirectEnums::TDirectKind;
using enum DirectEnums::TDirectKind;

// The result table of one server reply: typed fields and records of values, one value per
// field. Lookups never fail loudly: a missing field or an index out of range gives -1, false
// or null.
//
// The records are kept in one flat array (record r holds the slots r * stride ...), so a reply
// of a million records costs a handful of allocations, not a million. The texts of a reply's
// string values are written into the table's own text blocks; emptying the table for the next
// reply gives them back in one go and keeps the blocks and the record room for that reply.
class TCommandTable
{
public:
    TCommandTable();
    ~TCommandTable();
    TCommandTable(const TCommandTable &other);
    TCommandTable(TCommandTable &&other) noexcept;
    TCommandTable &operator=(const TCommandTable &other);
    TCommandTable &operator=(TCommandTable &&other) noexcept;

    // Empties the table; the room of the records and texts is kept for the next reply.
    void Clear();

    const TFieldArray &Fields() const { return FFields; }
    const TFieldArray &SortedFields() const { return FSortedFields; }
    // Copies of all records (built on each call; prefer GetValue, Value or RecordValue).
    TValueArray Values() const;
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    int RecordCount() const { return FRecordCount; }
    int RecordIndex() const { return FRecordIndex; }
    void SetRecordIndex(int recordIndex) { FRecordIndex = recordIndex; }

    // Binds an object (a column) to a field; does nothing for an index out of range.
    void SetFieldLink(int fieldIndex, QObject *link);

    // Appends a copy of the field and returns its position. Only the first field of a name is
    // found by name.
    int AddField(const TField &field);
    // Appends the record (one value per field; missing values stay unassigned, extra ones are
    // dropped), makes it the current record and returns its position.
    int AddRecord(const TVariantArray &record);

    // Binary search among the fields sorted by name (case-insensitive). Not found: false, and
    // sortedIndex is the place where the name would be inserted.
    bool FindSortedFieldIndex(const QString &name, int &sortedIndex) const;
    int FindSortedFieldIndex(const QString &name) const;
    // The Index of the first field of that name.
    bool FindFieldIndex(const QString &name, int &index) const;
    int FindFieldIndex(const QString &name) const;

    // A copy of the value; null when an index is out of range.
    TVariant GetValue(int recordIndex, int fieldIndex) const;
    // The value without a copy; a null value when an index is out of range.
    const TVariant &Value(int recordIndex, int fieldIndex) const;
    // Stores the value; does nothing when an index is out of range.
    void SetValue(int recordIndex, int fieldIndex, const TVariant &value);
    // The named field's value in the current record; null without one.
    TVariant FieldValue(const QString &name) const;
    // Sum of a number field over all records as Double; 0 for a missing or non-number field.
    double FieldSum(const QString &name) const;
    // A copy of the record (one value per field); false and empty when out of range.
    bool RecordValue(int recordIndex, TVariantArray &value) const;
    // Replaces all records; fields and the current record number stay.
    void AssignValues(const TValueArray &values);
    // Puts the records into another order in place: record i becomes the record that was
    // number order[i]. Nothing changes (false) unless the order names every record exactly once.
    bool ReorderRecords(const QList<int> &order);

    // One value over the records that pass every filter: dkValue the first matching value
    // (null when none), dkSum the sum of a Double field (integer 0 when none; the string
    // "NotNumberField" for another field type), dkCount the number of matching records.
    void DirectValue(TDirectKind kind, int fieldIndex, const TFieldFilterArray &filters,
                     bool useName, TVariant &value) const;

    // Bulk loading (the reply reader): makes room for count more records without appending them.
    void ReserveRecords(qsizetype count);
    // Appends a record of unassigned values, makes it the current record and returns its
    // FieldCount() slots, valid until the table changes next.
    TVariant *NewRecord();
    // Appends count records of unassigned values, makes the last the current record and returns
    // the slots of the first; record i of them starts RecordStride() slots after record i - 1.
    // Valid until the table changes next.
    TVariant *NewRecords(int count);
    // As NewRecords, for the reply reader: the first FieldCount() slots of each record are raw
    // memory that the caller constructs in place (or drops with RemoveLastRecords), and every
    // string value put there is a text made by ReplyTexts().
    TVariant *NewReplyRecords(int count);
    // The table's own text blocks, for the texts of the values put into NewReplyRecords' slots.
    TSharedTextPool &ReplyTexts() { return *FTexts; }
    // Slots per record in the storage (at least FieldCount() once records are added).
    int RecordStride() const { return FStride; }
    // The slots per record once the next records are added: fields added after the records
    // widen every record.
    int NextStride() const;
    // Frees the room kept from an earlier, much larger reply (Clear keeps it for the next one);
    // keeps it where no memory is left for the move.
    void ReleaseSpareRoom() noexcept;
    // Drops the last records (records that could not be read whole); the current record becomes
    // the new last one.
    void RemoveLastRecords(int count);

private:
    // Stops the bulk release of the texts: values from elsewhere are about to come in.
    void EndPooledTexts();
    void DestroySlots(qsizetype from) noexcept;
    void ResizeSlots(qsizetype count);
    void ReserveSlots(qsizetype count);
    // Moves the values into new room of that many slots (at least FSlotCount).
    void MoveSlots(qsizetype capacity);
    void FreeSlots() noexcept;
    void MoveFrom(TCommandTable &other) noexcept;
    bool RecordMatches(int recordIndex, const TFieldFilterArray &filters, bool useName) const;
    // Widens the record layout so every record has a slot for every field.
    void EnsureStride();

    TFieldArray FFields;
    TFieldArray FSortedFields;
    // FRecordCount * FStride constructed values, room for FSlotCapacity.
    TVariant *FSlots = nullptr;
    qsizetype FSlotCount = 0;
    qsizetype FSlotCapacity = 0;
    // Every string value in the slots is a text of FTexts whose reference the pool counts:
    // emptying the table needs no pass over the values.
    bool FPooledTexts = true;
    std::unique_ptr<TSharedTextPool> FTexts;
    int FStride = 0;
    int FRecordCount = 0;
    int FRecordIndex = -1;
};
