/*
 * Checks a selection of entries written as name, equals sign and caption, where names that differ
 * only in case count as the same one. The table-driven test fills a selection through Assign,
 * passes further entries to Add one after another and compares the resulting lines with the
 * expected ones. The single test after it takes one selection through lookup, removal, adding
 * again and clearing, so its steps depend on the state left by the steps before them.
 */
#include "FilterSelection.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct AddCase
{
    const char *Name;
    bool Sorted;
    QStringList Start;
    // Kept apart from Start because the two reach the selection by different ways: Start goes in
    // whole through Assign, these go through Add.
    QStringList Added; // name "=" caption, each added in turn
    QStringList Expected;
};

class FilterSelectionAdd : public testing::TestWithParam<AddCase>
{
};

TEST_P(FilterSelectionAdd, KeepsOneEntryPerNameInItsOrder)
{
    const AddCase &row = GetParam();
    TFilterSelection selection(row.Sorted);
    selection.Assign(row.Start);
    for (const QString &line : row.Added) {
        // Splits at the first equals sign, so a caption may hold further ones: "b=2" has it at
        // index 1, which gives the name "b" and the caption "2".
        const qsizetype equals = line.indexOf(u'=');
        selection.Add(line.left(equals), line.mid(equals + 1));
    }
    EXPECT_EQ(selection.Lines(), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FilterSelectionAdd,
                         testing::Values(AddCase{"SortedWithoutRegardToCase",
                                                 true,
                                                 {},
                                                 {u"b=2"_s, u"A=1"_s, u"c=3"_s},
                                                 {u"A=1"_s, u"b=2"_s, u"c=3"_s}},
                                         AddCase{"NameAlreadyThereInOtherCase",
                                                 true,
                                                 {u"North=Northern"_s},
                                                 {u"NORTH=x"_s},
                                                 {u"North=Northern"_s}},
                                         AddCase{"UnsortedKeepsTheOrderOfAdding",
                                                 false,
                                                 {},
                                                 {u"Sum:B=b"_s, u"Item:A=a"_s},
                                                 {u"Sum:B=b"_s, u"Item:A=a"_s}},
                                         AddCase{"StoredPrefixInCapitalsIsTheSameNode",
                                                 false,
                                                 {u"SUM:North=N"_s},
                                                 {u"Sum:North=N"_s},
                                                 {u"SUM:North=N"_s}},
                                         AddCase{"AssignDropsRepeatedNames",
                                                 true,
                                                 {u"a=1"_s, u"A=2"_s, u"b"_s},
                                                 {},
                                                 {u"a=1"_s, u"b"_s}}),
                         [](const testing::TestParamInfo<AddCase> &info) {
                             // gtest builds the test's name from this, so the row names must be
                             // unique and consist of letters, digits and underscores.
                             return std::string(info.param.Name);
                         });

TEST(FilterSelection, RemoveAndFindByNameWithoutRegardToCase)
{
    TFilterSelection selection(true);
    selection.Assign({u"ITEM:Munich=Munich city"_s, u"Sum:North="_s});
    EXPECT_TRUE(selection.Contains(u"item:munich"_s));
    EXPECT_EQ(selection.Line(u"Item:Munich"_s), u"ITEM:Munich=Munich city"_s);
    EXPECT_TRUE(selection.Remove(u"sum:NORTH"_s));
    // The entry went with the call before, and the result tells that there was nothing left to
    // remove.
    EXPECT_FALSE(selection.Remove(u"Sum:North"_s));
    EXPECT_EQ(selection.Lines(), QStringList({u"ITEM:Munich=Munich city"_s}));
    // A removed name can be added again, which brings the count from one back to two.
    EXPECT_TRUE(selection.Add(u"Sum:North"_s, u"x"_s));
    EXPECT_EQ(selection.Count(), 2);
    selection.Clear();
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_FALSE(selection.Contains(u"Item:Munich"_s));
}

} // namespace
