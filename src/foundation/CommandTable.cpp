#include "CommandTable.h"

#include "UtilParse.h"
#include "UtilText.h"

#include <algorithm>

namespace {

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

void TCommandTable::Clear()
{
    FFields.clear();
    FSortedFields.clear();
    FValues.clear();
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

void TCommandTable::SetFieldLink(int iFieldIndex, QObject *iLink)
{
    if (iFieldIndex >= 0 && iFieldIndex < FieldCount())
        FFields[iFieldIndex].Link = iLink;
}

int TCommandTable::AddField(const TField &iField)
{
    FFields.append(iField);
    int sortedIndex = 0;
    if (!FindSortedFieldIndex(iField.Name, sortedIndex))
        FSortedFields.insert(sortedIndex, iField);
    return FieldCount() - 1;
}

void TCommandTable::EnsureStride()
{
    const int fieldCount = FieldCount();
    if (fieldCount <= FStride)
        return;
    if (FRecordCount == 0) {
        FStride = fieldCount;
        return;
    }
    // Fields added after records: give every record room for them. Widen at least twofold, so
    // that alternating field and record sections cannot make this quadratic.
    const int stride = std::max(fieldCount, 2 * FStride);
    TVariantArray values;
    values.resize(qsizetype(FRecordCount) * stride);
    for (int record = 0; record < FRecordCount; ++record) {
        for (int field = 0; field < FStride; ++field)
            values[qsizetype(record) * stride + field] =
                std::move(FValues[qsizetype(record) * FStride + field]);
    }
    FValues = std::move(values);
    FStride = stride;
}

void TCommandTable::ReserveRecords(qsizetype iCount)
{
    EnsureStride();
    if (iCount > 0)
        FValues.reserve(FValues.size() + iCount * FStride);
}

TVariant *TCommandTable::NewRecord()
{
    EnsureStride();
    FValues.resize(FValues.size() + FStride);
    FRecordIndex = FRecordCount++;
    return FValues.data() + qsizetype(FRecordIndex) * FStride;
}

TVariant *TCommandTable::NewRecords(int iCount)
{
    if (iCount <= 0)
        return nullptr;
    EnsureStride();
    const qsizetype first = FValues.size();
    FValues.resize(first + qsizetype(iCount) * FStride);
    FRecordCount += iCount;
    FRecordIndex = FRecordCount - 1;
    return FValues.data() + first;
}

void TCommandTable::ReleaseSpareRoom()
{
    if (FValues.capacity() > 2 * FValues.size() + 4096)
        FValues.squeeze();
}

void TCommandTable::RemoveLastRecords(int iCount)
{
    iCount = std::clamp(iCount, 0, FRecordCount);
    FRecordCount -= iCount;
    FValues.resize(qsizetype(FRecordCount) * FStride);
    FRecordIndex = FRecordCount - 1;
}

int TCommandTable::AddRecord(const TVariantArray &iRecord)
{
    TVariant *values = NewRecord();
    const qsizetype count = std::min<qsizetype>(iRecord.size(), FieldCount());
    std::copy_n(iRecord.constBegin(), count, values);
    return FRecordIndex;
}

bool TCommandTable::FindSortedFieldIndex(const QString &iName, int &iSortedIndex) const
{
    int lo = 0;
    int hi = static_cast<int>(FSortedFields.size()) - 1;
    while (lo <= hi) {
        const int middle = (lo + hi) / 2;
        const int order = CompareTextNoCase(FSortedFields[middle].Name, iName);
        if (order == 0) {
            iSortedIndex = middle;
            return true;
        }
        if (order < 0)
            lo = middle + 1;
        else
            hi = middle - 1;
    }
    iSortedIndex = lo;
    return false;
}

int TCommandTable::FindSortedFieldIndex(const QString &iName) const
{
    int sortedIndex = 0;
    FindSortedFieldIndex(iName, sortedIndex);
    return sortedIndex;
}

bool TCommandTable::FindFieldIndex(const QString &iName, int &iIndex) const
{
    int sortedIndex = 0;
    if (!FindSortedFieldIndex(iName, sortedIndex)) {
        iIndex = -1;
        return false;
    }
    iIndex = FSortedFields[sortedIndex].Index;
    return true;
}

int TCommandTable::FindFieldIndex(const QString &iName) const
{
    int index = -1;
    FindFieldIndex(iName, index);
    return index;
}

const TVariant &TCommandTable::Value(int iRecordIndex, int iFieldIndex) const
{
    if (iRecordIndex < 0 || iRecordIndex >= FRecordCount || iFieldIndex < 0 ||
        iFieldIndex >= FieldCount())
        return NullValue();
    if (iFieldIndex >= FStride)
        return UnassignedValue(); // a field that arrived after this record
    return FValues[qsizetype(iRecordIndex) * FStride + iFieldIndex];
}

TVariant TCommandTable::GetValue(int iRecordIndex, int iFieldIndex) const
{
    return Value(iRecordIndex, iFieldIndex);
}

void TCommandTable::SetValue(int iRecordIndex, int iFieldIndex, const TVariant &iValue)
{
    if (iRecordIndex < 0 || iRecordIndex >= FRecordCount || iFieldIndex < 0 ||
        iFieldIndex >= FieldCount())
        return;
    EnsureStride();
    FValues[qsizetype(iRecordIndex) * FStride + iFieldIndex] = iValue;
}

TVariant TCommandTable::FieldValue(const QString &iName) const
{
    const int field = FindFieldIndex(iName);
    if (field < 0)
        return TVariant::Null();
    return GetValue(FRecordIndex, field);
}

double TCommandTable::FieldSum(const QString &iName) const
{
    const int field = FindFieldIndex(iName);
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

bool TCommandTable::RecordValue(int iRecordIndex, TVariantArray &iValue) const
{
    iValue.clear();
    if (iRecordIndex < 0 || iRecordIndex >= FRecordCount)
        return false;
    const int fieldCount = FieldCount();
    iValue.reserve(fieldCount);
    for (int field = 0; field < fieldCount; ++field)
        iValue.append(Value(iRecordIndex, field));
    return true;
}

void TCommandTable::AssignValues(const TValueArray &iValues)
{
    FValues.clear();
    FRecordCount = 0;
    FStride = FieldCount();
    const int recordIndex = FRecordIndex;
    FValues.reserve(iValues.size() * FStride);
    for (const TVariantArray &record : iValues)
        AddRecord(record);
    FRecordIndex = recordIndex;
}

bool TCommandTable::RecordMatches(int iRecordIndex, const TFieldFilterArray &iFilters,
                                  bool iUseName) const
{
    for (const TFieldFilter &filter : iFilters) {
        // Items may carry name=caption: the filter compares the name or the caption.
        const QString text = Value(iRecordIndex, filter.Index).ToText();
        const QString part = iUseName ? KeyOf(text) : ValueOrText(text);
        if (!SameTextNoCase(TrimText(part), TrimText(filter.Text)))
            return false;
    }
    return true;
}

void TCommandTable::DirectValue(TDirectKind iKind, int iFieldIndex,
                                const TFieldFilterArray &iFilters, bool iUseName,
                                TVariant &iValue) const
{
    iValue = TVariant();
    if (iKind == dkSum && (iFieldIndex < 0 || iFieldIndex >= FieldCount() ||
                           FFields[iFieldIndex].FieldType != ftDouble)) {
        iValue = TVariant(QStringLiteral("NotNumberField"));
        return;
    }
    iValue = iKind == dkValue ? TVariant::Null() : TVariant(qint32(0));
    for (int record = 0; record < FRecordCount; ++record) {
        if (!RecordMatches(record, iFilters, iUseName))
            continue;
        switch (iKind) {
        case dkValue:
            iValue = GetValue(record, iFieldIndex);
            return;
        case dkSum:
            iValue += Value(record, iFieldIndex);
            break;
        case dkCount:
            iValue += TVariant(qint32(1));
            break;
        case dkNone:
            break;
        }
    }
}
