/*
 * Checks how groups become their part of a request line, and how their collection finds, deletes
 * and copies them. A group names either an item, with its dimension and perhaps a tree, or a
 * filter. For a filter, CommandText searches the worksheet of the sender passed to it and takes
 * over the selection found there. GroupText therefore builds a worksheet with filters and a
 * sender, while the tests of finding, deleting and copying need no owner at all.
 */
#include "IntGroupCollection.h"

#include "ComponentWriter.h"
#include "ItemsFilterDouble.h"
#include "ServicesDoubles.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct TGroupTextCase
{
    const char *Name;
    const char16_t *Dimension;
    const char16_t *Tree;
    const char16_t *Item;
    const char16_t *Filter;
    const char16_t *Expected;
};

// GoogleTest finds this overload through the namespace of the type, so a failure shows the case
// name instead of raw bytes.
void PrintTo(const TGroupTextCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class GroupText : public testing::TestWithParam<TGroupTextCase>
{
protected:
    GroupText()
    {
        // "Regions" has two selected items, "Empty" has none, and "NoFilter" is an object that can
        // be found by name but does not implement the filter interface.
        auto *filter = new TTestFilter(&Worksheet, u"Regions"_s, u"Region"_s, u"Region"_s);
        filter->Items = {u"North"_s, u"South"_s};
        new TTestFilter(&Worksheet, u"Empty"_s, u"Region"_s, u"Region"_s);
        Sender = new TTestDataObject(&Worksheet, u"Table"_s);
        new TTestDataObject(&Worksheet, u"NoFilter"_s);
    }

    // Parent of the objects made in the constructor, which it frees after each test; Sender just
    // points at one of them.
    TTestWorksheet Worksheet;
    TTestDataObject *Sender = nullptr;
};

TEST_P(GroupText, PartOfTheRequestLine)
{
    const TGroupTextCase &c = GetParam();
    // Has no owner, so the worksheet can be reached through the sender alone.
    TIntGroupCollection groups(nullptr);
    TIntGroupItem *item = groups.Add();
    item->SetDimension(QString::fromUtf16(c.Dimension));
    item->SetTree(QString::fromUtf16(c.Tree));
    item->SetItem(QString::fromUtf16(c.Item));
    item->SetFilter(QString::fromUtf16(c.Filter));
    EXPECT_EQ(item->CommandText(Sender), QString::fromUtf16(c.Expected));
}

// The comma in front belongs to each part, so parts can be strung together as they are. A tree
// goes between dimension and item and is enough by itself, leaving the other brackets empty. An
// item wins over a filter, "regions" finds "Regions", and a dimension alone gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupText,
    testing::Values(
        TGroupTextCase{"Item", u"Product", u"", u"P1", u"", u",[Product].[P1]"},
        TGroupTextCase{"TreeNode", u"Product", u"Main", u"P1", u"", u",[Product].[Main].[P1]"},
        TGroupTextCase{"TreeAlone", u"", u"Main", u"", u"", u",[].[Main].[]"},
        TGroupTextCase{"ItemBeforeFilter", u"Product", u"", u"P1", u"Regions", u",[Product].[P1]"},
        TGroupTextCase{"Filter", u"", u"", u"", u"regions", u",[Region].[North],[Region].[South]"},
        TGroupTextCase{"FilterWithoutSelection", u"", u"", u"", u"Empty", u""},
        TGroupTextCase{"UnknownFilter", u"", u"", u"", u"Gone", u""},
        TGroupTextCase{"ComponentThatIsNoFilter", u"", u"", u"", u"NoFilter", u""},
        TGroupTextCase{"Nothing", u"Product", u"", u"", u"", u""}),
    [](const testing::TestParamInfo<TGroupTextCase> &info) {
        // Becomes part of the test name, so it must be unique and made of letters, digits or
        // underscores.
        return std::string(info.param.Name);
    });

TEST(Groups, FilterOfASenderOnNoWorksheetGivesNothing)
{
    // Has no parent, hence no worksheet to search. That gives an empty string, as a null sender
    // does.
    TTestDataObject loose(nullptr, u"Loose"_s);
    TIntGroupCollection groups(&loose);
    groups.Add()->SetFilter(u"Regions"_s);
    EXPECT_EQ(groups.Items(0)->CommandText(&loose), QString());
    EXPECT_EQ(groups.Items(0)->CommandText(nullptr), QString());
}

// The returned item stays owned by the collection; it is handed back so that a test can set more
// on it.
TIntGroupItem *AddGroup(TIntGroupCollection &groups, const QString &dimension,
                        const QString &givenItem, const QString &filter)
{
    TIntGroupItem *item = groups.Add();
    item->SetDimension(dimension);
    item->SetItem(givenItem);
    item->SetFilter(filter);
    return item;
}

// Gives "dimension/filter" for each group: "B/" has no filter, "/Regions" has no dimension.
QStringList Filters(const TIntGroupCollection &groups)
{
    QStringList names;
    for (int i = 0; i < groups.Count(); ++i)
        names.append(groups.Items(i)->Dimension() + u'/' + groups.Items(i)->Filter());
    return names;
}

TEST(Groups, FindFilterIgnoresCaseButNotBlanks)
{
    TIntGroupCollection groups(nullptr);
    AddGroup(groups, u"A"_s, QString(), u"Regions"_s);
    EXPECT_TRUE(groups.FindFilter(u"REGIONS"_s));
    EXPECT_FALSE(groups.FindFilter(u" Regions"_s));
    EXPECT_FALSE(groups.FindFilter(QString()));
}

TEST(Groups, DeleteFilterRemovesEveryGroupNamingIt)
{
    TIntGroupCollection groups(nullptr);
    AddGroup(groups, u"A"_s, QString(), u"Regions"_s);
    AddGroup(groups, u"B"_s, u"P1"_s, QString());
    AddGroup(groups, u"C"_s, QString(), u"regions"_s);
    AddGroup(groups, u"D"_s, QString(), u"Other"_s);
    EXPECT_TRUE(groups.DeleteFilter(u"Regions"_s));
    EXPECT_EQ(Filters(groups), (QStringList{u"B/"_s, u"D/Other"_s}));
    EXPECT_FALSE(groups.DeleteFilter(u"Regions"_s));
    // Group B is still there with an empty filter name, yet an empty name deletes nothing. A match
    // here would remove groups that name an item instead of a filter.
    EXPECT_FALSE(groups.DeleteFilter(QString()));
}

TEST(Groups, AssignCopiesEveryGroupInOrder)
{
    TIntGroupCollection source(nullptr);
    TIntGroupItem *first = AddGroup(source, u"Product"_s, u"P1"_s, QString());
    first->SetTree(u"Main"_s);
    AddGroup(source, QString(), QString(), u"Regions"_s);
    TIntGroupCollection target(nullptr);
    // Gives the target a group of its own; the count of 2 after Assign shows that it was replaced.
    AddGroup(target, u"Old"_s, u"X"_s, QString());
    target.Assign(&source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0)->Tree(), u"Main"_s);
    EXPECT_EQ(target.Items(0)->Item(), u"P1"_s);
    EXPECT_EQ(Filters(target), (QStringList{u"Product/"_s, u"/Regions"_s}));
    // The copies are new items, so a later change to the source does not reach the target.
    EXPECT_NE(target.Items(0), source.Items(0));
    // Another source changes nothing.
    TIntFilterCollection other(nullptr);
    target.Assign(&other);
    target.Items(1)->Assign(&other);
    EXPECT_EQ(Filters(target), (QStringList{u"Product/"_s, u"/Regions"_s}));
}

TEST(Groups, CollectionTextJoinsTheGroups)
{
    TIntGroupCollection groups(nullptr);
    AddGroup(groups, u"Product"_s, u"P1"_s, QString());
    AddGroup(groups, u"Region"_s, QString(), QString());
    AddGroup(groups, u"Year"_s, u"2024"_s, QString());
    // The group for Region has no item, tree or filter and adds nothing, not even a comma. A null
    // sender is enough as no group here uses a filter.
    EXPECT_EQ(groups.CommandText(nullptr), u",[Product].[P1],[Year].[2024]"_s);
}

} // namespace
