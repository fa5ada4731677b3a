/*
 * Pins how TCommandTable behaves as an in-memory table of typed fields and records: name lookup,
 * bounded cell access, the current record, sums, reordering and filtered aggregates. Small builder
 * functions return a fresh table by value, LookupTable with fields alone, FilledTable with three
 * records on top of it and DirectTable with a layout of its own, so changes made in one test do
 * not reach another. The parameterized suites take their rows from case structs, which pair a
 * call's arguments with the expected result and bring a PrintTo overload for readable gtest
 * output.
 */
#include <gtest/gtest.h>

#include "CommandTable.h"

#include <ostream>

namespace {

// Gives the lookups and TVariant a QString to work on, while the case tables can keep plain char
// literals.
QString T(const char *text)
{
    return QString::fromUtf8(text);
}

TField Field(int index, const char *name, TFieldType type)
{
    TField field;
    field.Index = index;
    field.Name = T(name);
    field.FieldType = type;
    return field;
}

// Fields Item, caption1, Caption2, Value, Value (a duplicate name), Amount.
TCommandTable LookupTable()
{
    TCommandTable table;
    table.AddField(Field(0, "Item", ftString));
    // The lower-case first letter matters: a case-sensitive sort would put caption1 behind Value,
    // while the expected order has it between Amount and Caption2.
    table.AddField(Field(1, "caption1", ftString));
    table.AddField(Field(2, "Caption2", ftString));
    table.AddField(Field(3, "Value", ftInteger));
    // Repeats the name at position 4 with another type. Lookups by name must keep answering 3, the
    // first of the two.
    table.AddField(Field(4, "Value", ftDouble));
    table.AddField(Field(5, "Amount", ftDouble));
    return table;
}

struct TLookupCase
{
    const char *Name;
    int FieldIndex;  // FindFieldIndex
    // For a name that is not there, this is the place where it would be inserted and not -1.
    // "Beta" gives 1, because it falls between Amount at 0 and caption1 at 1; "Missing" gives 4,
    // between Item and Value.
    int SortedIndex; // FindSortedFieldIndex
    bool Found;
};

// gtest finds this overload through the argument's namespace when it prints a parameter; without
// it the struct would appear as raw bytes.
void PrintTo(const TLookupCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class FieldLookup : public ::testing::TestWithParam<TLookupCase>
{
};

TEST_P(FieldLookup, FindsByNameWithoutCase)
{
    const TLookupCase &c = GetParam();
    const TCommandTable table = LookupTable();
    // 99 is no expected answer in the case list, so a call that fails to write its output
    // parameter is noticed. A miss has to write -1 here.
    int index = 99;
    EXPECT_EQ(table.FindFieldIndex(T(c.Name), index), c.Found);
    EXPECT_EQ(index, c.FieldIndex);
    EXPECT_EQ(table.FindFieldIndex(T(c.Name)), c.FieldIndex);
    int sorted = 99;
    // Unlike the plain lookup, a miss still delivers a usable position through the output
    // parameter, and the return value alone tells found from not found.
    EXPECT_EQ(table.FindSortedFieldIndex(T(c.Name), sorted), c.Found);
    EXPECT_EQ(sorted, c.SortedIndex);
    EXPECT_EQ(table.FindSortedFieldIndex(T(c.Name)), c.SortedIndex);
}

// Sorted: Amount, caption1, Caption2, Item, Value.
INSTANTIATE_TEST_SUITE_P(
    Names, FieldLookup,
    ::testing::Values(TLookupCase{"CAPTION1", 1, 1, true}, TLookupCase{"caption2", 2, 2, true},
                      TLookupCase{"Item", 0, 3, true}, TLookupCase{"amount", 5, 0, true},
                      TLookupCase{"Value", 3, 4, true}, TLookupCase{"VALUE", 3, 4, true},
                      TLookupCase{"Beta", -1, 1, false}, TLookupCase{"AAA", -1, 0, false},
                      TLookupCase{"Zeta", -1, 5, false}, TLookupCase{"", -1, 0, false},
                      TLookupCase{"Missing", -1, 4, false}));

TEST(CommandTable, SortedFieldsHoldEachNameOnce)
{
    const TCommandTable table = LookupTable();
    // The duplicate Value still counts as a field; it is left out of the sorted list alone, which
    // therefore has five names against six fields.
    EXPECT_EQ(table.FieldCount(), 6);
    QStringList names;
    for (const TField &field : table.SortedFields())
        names.append(field.Name);
    EXPECT_EQ(names.join(u','), T("Amount,caption1,Caption2,Item,Value"));
}

TEST(CommandTable, AddFieldReturnsPosition)
{
    TCommandTable table;
    EXPECT_EQ(table.AddField(Field(0, "A", ftString)), 0);
    // "a" equals "A" for lookups, yet AddField does not refuse it: the field is appended and its
    // position returned, and the name goes on resolving to the earlier field at 0.
    EXPECT_EQ(table.AddField(Field(1, "a", ftString)), 1);
    EXPECT_EQ(table.FindFieldIndex(T("A")), 0);
}

TEST(CommandTable, FieldsCarryLinks)
{
    TCommandTable table = LookupTable();
    QObject column;
    table.SetFieldLink(2, &column);
    // Positions 17 and -1 lie outside the six fields, and such calls have to be ignored.
    table.SetFieldLink(17, &column);
    table.SetFieldLink(-1, &column);
    EXPECT_EQ(table.Fields()[2].Link.data(), &column);
    // The neighbouring field shows that the link went to position 2 alone.
    EXPECT_EQ(table.Fields()[1].Link.data(), nullptr);
}

// Records for Item, caption1, Caption2, Value, Value, Amount.
TCommandTable FilledTable()
{
    TCommandTable table = LookupTable();
    // The numbers tell the two Value fields apart: field 3 sums to 1 + 2 + 3 = 6, field 4 to 1.5 +
    // 2.5 + 3.0 = 7. The explicit qint32 and the decimal points decide which type the variant
    // holds.
    table.AddRecord({T("A=Alpha"), T("x"), T("y"), qint32(1), 1.5, 10.0});
    table.AddRecord({T("B=Beta"), T("x"), T("y"), qint32(2), 2.5, 20.0});
    table.AddRecord({T("A=Again"), T("z"), T("y"), qint32(3), 3.0, -5.0});
    return table;
}

struct TValueCase
{
    int Record;
    int Field;
    TVariant Expected;
};

void PrintTo(const TValueCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Record << "," << givenCase.Field;
}

class TableValue : public ::testing::TestWithParam<TValueCase>
{
};

TEST_P(TableValue, GetValueChecksBounds)
{
    const TValueCase &c = GetParam();
    const TCommandTable table = FilledTable();
    // A position outside the table is an ordinary question with a null answer, not an error.
    EXPECT_EQ(table.GetValue(c.Record, c.Field), c.Expected);
}

// With three records and six fields the last valid cell is 2,5. Record 3 and field 6 are the first
// ones past the end, and -1 is the last one before the start.
INSTANTIATE_TEST_SUITE_P(
    Bounds, TableValue,
    ::testing::Values(TValueCase{0, 0, TVariant(T("A=Alpha"))}, TValueCase{2, 5, TVariant(-5.0)},
                      TValueCase{1, 3, TVariant(qint32(2))}, TValueCase{-1, 0, TVariant::Null()},
                      TValueCase{3, 0, TVariant::Null()}, TValueCase{0, -1, TVariant::Null()},
                      TValueCase{0, 6, TVariant::Null()}));

TEST(CommandTable, SetValueStoresInRangeOnly)
{
    TCommandTable table = FilledTable();
    table.SetValue(1, 5, TVariant(99.0));
    // The four writes outside the table must neither add a record nor land in another cell, which
    // the record count and cell 0,0 confirm below.
    table.SetValue(3, 0, TVariant(T("lost")));
    table.SetValue(0, 6, TVariant(T("lost")));
    table.SetValue(-1, 0, TVariant(T("lost")));
    table.SetValue(0, -1, TVariant(T("lost")));
    // Null is a value like others and may replace a text. As an out-of-range read gives null too,
    // the record count is needed to show that record 2 still exists.
    table.SetValue(2, 0, TVariant::Null());
    EXPECT_EQ(table.GetValue(1, 5), TVariant(99.0));
    EXPECT_EQ(table.GetValue(2, 0), TVariant::Null());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.GetValue(0, 0), TVariant(T("A=Alpha")));
}

TEST(CommandTable, AddRecordMakesItCurrent)
{
    TCommandTable table = LookupTable();
    // -1 means that there is no current record yet.
    EXPECT_EQ(table.RecordIndex(), -1);
    EXPECT_EQ(table.AddRecord({T("a")}), 0);
    // Seven values meet six fields, so "extra" has no place to go; the record read back further
    // down has six values.
    EXPECT_EQ(table.AddRecord({T("b"), T("c"), T("d"), qint32(1), 2.0, 3.0, T("extra")}), 1);
    EXPECT_EQ(table.RecordIndex(), 1);
    EXPECT_EQ(table.FieldValue(T("item")), TVariant(T("b")));
    // A short record leaves the missing values unassigned; extra values are dropped.
    EXPECT_EQ(table.GetValue(0, 1), TVariant());
    TVariantArray record;
    EXPECT_TRUE(table.RecordValue(1, record));
    EXPECT_EQ(record.size(), 6);
    // FieldValue follows the current record, so the same name now reads "a" from record 0 in place
    // of "b".
    table.SetRecordIndex(0);
    EXPECT_EQ(table.FieldValue(T("ITEM")), TVariant(T("a")));
}

TEST(CommandTable, FieldValueIsNullWithoutCurrentRecordOrField)
{
    TCommandTable table = FilledTable();
    // FilledTable leaves its last added record current, hence -5.0 from the third one.
    EXPECT_EQ(table.FieldValue(T("Amount")), TVariant(-5.0));
    EXPECT_EQ(table.FieldValue(T("Nothing")), TVariant::Null());
    // Index 7 is past the three records. Reading by name must then give null and not fall back to
    // the record that was current before.
    table.SetRecordIndex(7);
    EXPECT_EQ(table.FieldValue(T("Amount")), TVariant::Null());
    // Clear removes the fields along with the records and takes the current record back to -1, so
    // a cleared table needs new fields before it can be used again.
    table.Clear();
    EXPECT_EQ(table.FieldValue(T("Amount")), TVariant::Null());
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.RecordIndex(), -1);
}

struct TSumCase
{
    const char *Name;
    double Sum;
};

void PrintTo(const TSumCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class FieldSum : public ::testing::TestWithParam<TSumCase>
{
};

TEST_P(FieldSum, AddsNumberFieldsOnly)
{
    // The sum runs over the records of the field that the name lookup finds, whichever record is
    // current.
    EXPECT_DOUBLE_EQ(FilledTable().FieldSum(T(GetParam().Name)), GetParam().Sum);
}

// "value" is found without regard to case and gives 6.0 from field 3; the duplicate at position 4
// would give 7.0. A text field and an unknown name both sum to zero.
INSTANTIATE_TEST_SUITE_P(Fields, FieldSum,
                         ::testing::Values(TSumCase{"Amount", 25.0}, TSumCase{"value", 6.0},
                                           TSumCase{"Item", 0.0}, TSumCase{"Missing", 0.0}));

TEST(CommandTable, FieldSumOfInt64AndNulls)
{
    TCommandTable table;
    table.AddField(Field(0, "Big", ftInt64));
    // 5000000000 does not fit in 32 bits, so a narrower running sum would show. The null adds
    // nothing: 5000000000 + 0 - 1 = 4999999999, which a double holds exactly.
    table.AddRecord({qint64(5000000000)});
    table.AddRecord({TVariant::Null()});
    table.AddRecord({qint64(-1)});
    EXPECT_DOUBLE_EQ(table.FieldSum(T("big")), 4999999999.0);
}

TEST(CommandTable, RecordValueChecksBounds)
{
    const TCommandTable table = FilledTable();
    // Starts with one value in it, because a failed call must empty the array and not leave old
    // contents behind.
    TVariantArray record{TVariant(1.0)};
    EXPECT_FALSE(table.RecordValue(3, record));
    EXPECT_TRUE(record.isEmpty());
    EXPECT_FALSE(table.RecordValue(-1, record));
    ASSERT_TRUE(table.RecordValue(1, record));
    EXPECT_EQ(record.size(), 6);
    EXPECT_EQ(record[0], TVariant(T("B=Beta")));
    EXPECT_EQ(record[4], TVariant(2.5));
}

TEST(CommandTable, AssignValuesReplacesRecords)
{
    TCommandTable table = FilledTable();
    table.SetRecordIndex(1);
    TValueArray values = table.Values();
    ASSERT_EQ(values.size(), 3);
    // Alpha, Beta, Again becomes Again, Beta, Alpha, and dropping the last leaves Again, Beta.
    // This is done on a copy, so the table changes with AssignValues and not before.
    std::swap(values[0], values[2]);
    values.removeLast();
    table.AssignValues(values);
    EXPECT_EQ(table.RecordCount(), 2);
    // The current record number survives the exchange; 1 is still a valid position among the two
    // new records.
    EXPECT_EQ(table.RecordIndex(), 1);
    EXPECT_EQ(table.FieldCount(), 6);
    EXPECT_EQ(table.GetValue(0, 0), TVariant(T("A=Again")));
    EXPECT_EQ(table.GetValue(1, 0), TVariant(T("B=Beta")));
}

// The records move in place into the order given; an order that does not name every record
// exactly once changes nothing.
TEST(CommandTable, ReorderRecordsMovesWholeRecords)
{
    TCommandTable table = FilledTable();
    table.SetRecordIndex(1);
    const TValueArray before = table.Values();
    ASSERT_EQ(before.size(), 3);
    // In turn: empty, too short, a record named twice, a record past the end, a negative one, and
    // one entry too many.
    const QList<QList<int>> refused = {{}, {0, 1}, {0, 1, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1, 2, 0}};
    for (const QList<int> &order : refused) {
        EXPECT_FALSE(table.ReorderRecords(order));
        EXPECT_EQ(table.Values(), before);
    }
    // Entry n names the old record that moves to position n, so {2, 0, 1} puts the third record
    // first.
    ASSERT_TRUE(table.ReorderRecords({2, 0, 1}));
    EXPECT_EQ(table.Values(), (TValueArray{before.at(2), before.at(0), before.at(1)}));
    // The current record stays a position and does not follow its record: position 1 now holds
    // what was record 0.
    EXPECT_EQ(table.RecordIndex(), 1);
    // The table goes on as before: a copy, a new record, emptied.
    TCommandTable copy = table;
    EXPECT_EQ(copy.Values(), table.Values());
    table.AddRecord(before.at(0));
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(table.Values().at(3), before.at(0));
    table.Clear();
    // An empty order does name each record of an empty table once, so it succeeds here although it
    // was refused for three records.
    EXPECT_TRUE(TCommandTable().ReorderRecords({}));
}

// A field added after records: the earlier records have no value for it.
TEST(CommandTable, FieldAddedAfterRecords)
{
    TCommandTable table;
    table.AddField(Field(0, "A", ftInteger));
    table.AddRecord({qint32(1)});
    table.AddField(Field(1, "B", ftString));
    EXPECT_EQ(table.GetValue(0, 1), TVariant());
    // Writing to the later field must work although record 0 was stored when the table had one
    // field.
    table.SetValue(0, 1, TVariant(T("late")));
    table.AddRecord({qint32(2), T("b")});
    EXPECT_EQ(table.GetValue(0, 0), TVariant(qint32(1)));
    EXPECT_EQ(table.GetValue(0, 1), TVariant(T("late")));
    EXPECT_EQ(table.GetValue(1, 1), TVariant(T("b")));
}

// Fields Item (String), Amount (Double), Count (Integer); Item holds name=caption texts.
TCommandTable DirectTable()
{
    TCommandTable table;
    table.AddField(Field(0, "Item", ftString));
    table.AddField(Field(1, "Amount", ftDouble));
    table.AddField(Field(2, "Count", ftInteger));
    table.AddRecord({T("A=Alpha"), 1.5, qint32(1)});
    table.AddRecord({T("B=Beta"), 2.0, qint32(2)});
    table.AddRecord({T("A=Again"), 4.0, qint32(3)});
    // The blanks around Plain and the lack of "=" check that filter texts are compared trimmed and
    // that a text without "=" counts as a name as a whole.
    table.AddRecord({T(" Plain "), 8.0, qint32(4)});
    return table;
}

struct TDirectCase
{
    const char *Title;
    TDirectKind Kind;
    int Field;
    TFieldFilterArray Filters;
    // True compares a filter with the part before "=", false with the part after it; case is
    // ignored both ways.
    bool UseName;
    TVariant Expected;
};

void PrintTo(const TDirectCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Title;
}

class DirectValue : public ::testing::TestWithParam<TDirectCase>
{
};

TEST_P(DirectValue, ComputesOverMatchingRecords)
{
    const TDirectCase &c = GetParam();
    // A leftover text makes it visible if a kind or an empty match leaves the result unwritten.
    TVariant value(T("stale"));
    DirectTable().DirectValue(c.Kind, c.Field, c.Filters, c.UseName, value);
    EXPECT_EQ(value, c.Expected);
}

// Filters are pairs of field position and text, and they must hold together: "A" fits records 0
// and 2, and "3" in Count leaves record 2 with 4.0. A filter on the missing field 7 is ignored, so
// four records count. SumByName adds 1.5 + 4.0 = 5.5. Summing needs a Double field, since even the
// Integer field answers NotNumberField, and a sum without a match is an integer zero, not 0.0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DirectValue,
    ::testing::Values(
        TDirectCase{"CountByName", dkCount, -1, {{0, T("a")}}, true, TVariant(qint32(2))},
        TDirectCase{"CountByCaption", dkCount, -1, {{0, T("beta")}}, false, TVariant(qint32(1))},
        TDirectCase{
            "CountTrimsBothSides", dkCount, 0, {{0, T(" plain\t")}}, true, TVariant(qint32(1))},
        TDirectCase{"CountAll", dkCount, 0, {}, false, TVariant(qint32(4))},
        TDirectCase{"CountNone", dkCount, 0, {{0, T("Z")}}, true, TVariant(qint32(0))},
        TDirectCase{"SumByName", dkSum, 1, {{0, T("A")}}, true, TVariant(5.5)},
        TDirectCase{"SumAll", dkSum, 1, {}, true, TVariant(15.5)},
        TDirectCase{"SumNoneIsIntegerZero", dkSum, 1, {{0, T("Q")}}, true, TVariant(qint32(0))},
        TDirectCase{"SumOfIntegerField", dkSum, 2, {}, true, TVariant(T("NotNumberField"))},
        TDirectCase{"SumOfStringField", dkSum, 0, {}, true, TVariant(T("NotNumberField"))},
        TDirectCase{"SumOfMissingField", dkSum, 9, {}, true, TVariant(T("NotNumberField"))},
        TDirectCase{"ValueFirstMatch", dkValue, 1, {{0, T("again")}}, false, TVariant(4.0)},
        TDirectCase{"ValueFirstOfMany", dkValue, 2, {{0, T("A")}}, true, TVariant(qint32(1))},
        TDirectCase{"ValueNoMatchIsNull", dkValue, 1, {{0, T("X")}}, true, TVariant::Null()},
        TDirectCase{"ValueTwoFilters", dkValue, 1, {{0, T("A")}, {2, T("3")}}, true, TVariant(4.0)},
        TDirectCase{"FilterOnMissingField", dkCount, 0, {{7, T("")}}, true, TVariant(qint32(4))},
        TDirectCase{"NoneGivesIntegerZero", dkNone, 1, {}, true, TVariant(qint32(0))}),
    [](const auto &info) { return std::string(info.param.Title); });

TEST(CommandTable, DirectValueOfEmptyTable)
{
    TCommandTable table;
    table.AddField(Field(0, "Amount", ftDouble));
    TVariant value;
    table.DirectValue(dkValue, 0, {}, false, value);
    EXPECT_EQ(value, TVariant::Null());
    // Without records a value is null but a sum is an integer zero, even though the field is a
    // Double.
    table.DirectValue(dkSum, 0, {}, false, value);
    EXPECT_EQ(value, TVariant(qint32(0)));
}

} // namespace
