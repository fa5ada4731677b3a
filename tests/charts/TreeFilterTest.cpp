/*
 * Checks how a tree filter turns its selection into request lines, texts and single items, without
 * a server. A selection is a list of lines in which a prefix marks a node as a sum or an item,
 * followed by a name and an optional caption. The fixture gives the filter a dimension and a tree,
 * and the tests set items and read back what the filter derives from them. Request lines and level
 * limits run as tables of cases, each with a fresh fixture.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class TreeFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        Filter = new TIntTreeFilter(&Frame);
        Filter->setObjectName(u"TreeFilter1"_s);
        // The part before the equals sign is the dimension, the part after it the tree; both go
        // into the request lines of sums.
        Filter->SetReference(u"Product=Groups"_s);
    }

    TestSupport::MessageRecorder Messages;
    TIntFrame Frame;
    // Owned by the frame as its child, so it is not deleted here.
    TIntTreeFilter *Filter = nullptr;
};

TEST_F(TreeFilter, NewObjectDefaults)
{
    TIntTreeFilter filter;
    EXPECT_EQ(filter.Level(), 0);
    EXPECT_FALSE(filter.SumsOnly());
    EXPECT_TRUE(filter.Invisibles());
    EXPECT_TRUE(filter.Subtree().isEmpty());
    EXPECT_FALSE(filter.UseFactor());
    EXPECT_TRUE(filter.MultiSelect());
    EXPECT_FALSE(filter.NotEmpty());
    EXPECT_TRUE(filter.Print());
    EXPECT_TRUE(filter.LoadSaveSettings());
    EXPECT_EQ(filter.Orientation(), foVertical);
}

TEST_F(TreeFilter, CaptionIsTheDimensionPart)
{
    EXPECT_EQ(Filter->Caption(), u"Product"_s);
    EXPECT_EQ(Filter->Header(), u"Product"_s);
    EXPECT_EQ(Filter->Dimension(), u"Product"_s);
    EXPECT_EQ(Filter->Tree(), u"Groups"_s);
    Filter->UpdateText();
    // With nothing selected, the text shows (All) below the caption.
    EXPECT_EQ(Filter->Text(), u"Product:\n(All)"_s);
}

// One selection and what the filter should make of it: Spread is the result of InputQuery with
// true, Single the one with false.
struct TTreeCase
{
    QStringList Items;
    bool UseFactor;
    QStringList Query;
    QString QueryLine;
    QStringList Spread;
    QStringList Single;
};

class TreeFilterLines : public TreeFilter, public testing::WithParamInterface<TTreeCase>
{
};

TEST_P(TreeFilterLines, RequestLinesOfTheSelection)
{
    Filter->SetItemsProperty(GetParam().Items);
    Filter->SetUseFactor(GetParam().UseFactor);
    QStringList query, spread, single;
    Filter->Query(query);
    Filter->InputQuery(spread, true);
    Filter->InputQuery(single, false);
    EXPECT_EQ(query, GetParam().Query);
    EXPECT_EQ(Filter->QueryLine(), GetParam().QueryLine);
    EXPECT_EQ(spread, GetParam().Spread);
    EXPECT_EQ(single, GetParam().Single);
}

// A sum is addressed through the tree and an item directly: SUM:All gives
// [Product].[Groups].[All], ITEM:P1 gives [Product].[P1]. The factor changes only what Query
// returns, where the item then goes through the tree as well; QueryLine and both InputQuery forms
// stay as they were. Without spreading, sums drop out and items become ITEM lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeFilterLines,
    testing::Values(
        TTreeCase{{}, false, {}, QString(), {}, {}},
        TTreeCase{{u"SUM:All=All products"_s, u"ITEM:P1=Pen"_s},
                  false,
                  {u"FILTERTREE=[Product].[Groups].[All]"_s, u"FILTER=[Product].[P1]"_s},
                  u"[Product].[Groups].[All],[Product].[P1]"_s,
                  {u"FILTERTREE=[Product].[Groups].[All]"_s, u"FILTER=[Product].[P1]"_s},
                  {u"ITEM=[Product].[P1]"_s}},
        TTreeCase{{u"SUM:All=All products"_s, u"ITEM:P1=Pen"_s},
                  true,
                  {u"FILTERTREEFACTOR=[Product].[Groups].[All]"_s,
                   u"FILTERTREEFACTOR=[Product].[Groups].[P1]"_s},
                  u"[Product].[Groups].[All],[Product].[P1]"_s,
                  {u"FILTERTREE=[Product].[Groups].[All]"_s, u"FILTER=[Product].[P1]"_s},
                  {u"ITEM=[Product].[P1]"_s}},
        // Prefixes in any case; a line without "=" is a name alone.
        TTreeCase{{u"sum:Office"_s, u"item:P2"_s},
                  false,
                  {u"FILTERTREE=[Product].[Groups].[Office]"_s, u"FILTER=[Product].[P2]"_s},
                  u"[Product].[Groups].[Office],[Product].[P2]"_s,
                  {u"FILTERTREE=[Product].[Groups].[Office]"_s, u"FILTER=[Product].[P2]"_s},
                  {u"ITEM=[Product].[P2]"_s}},
        // A line without prefix: no request line, but a FILTERTREE line when spreading.
        TTreeCase{{u"Loose=Loose node"_s},
                  false,
                  {},
                  QString(),
                  {u"FILTERTREE=[Product].[Groups].[Loose]"_s},
                  {}}));

TEST_F(TreeFilter, ItemsKeepTheGivenOrder)
{
    // Neither sorted nor freed of duplicates: the repeated sum stays in both places.
    Filter->SetItems(QStringList{u"SUM:Z="_s, u"ITEM:A="_s, u"SUM:Z="_s});
    EXPECT_EQ(Filter->Items(), QStringList({u"SUM:Z="_s, u"ITEM:A="_s, u"SUM:Z="_s}));
}

TEST_F(TreeFilter, FindItemSkipsSums)
{
    Filter->SetItemsProperty({u"SUM:Pen=Pens"_s, u"ITEM:Pen=Pen"_s, u"Loose="_s});
    // Blanks around the name and its case are ignored. The sum at 0 has the same name but is
    // passed over, so the item at 1 is found; a line without prefix counts as well.
    EXPECT_EQ(Filter->FindItem(u" pen "_s), 1);
    EXPECT_EQ(Filter->FindItem(u"LOOSE"_s), 2);
    Filter->SetItemsProperty({u"SUM:Pen=Pens"_s});
    EXPECT_EQ(Filter->FindItem(u"Pen"_s), -1);
}

TEST_F(TreeFilter, ParseFirstItemAndItemsString)
{
    Filter->SetItemsProperty({u"SUM:All=All products"_s, u"ITEM:P1=Pen"_s, u"Loose"_s});
    QString type, name, caption;
    EXPECT_TRUE(Filter->ParseItem(0, type, name, caption));
    // The type comes back as Sum or Item, not as the prefix is written, and is empty for a line
    // without one. An index past the last line returns false.
    EXPECT_EQ(QStringList({type, name, caption}),
              QStringList({u"Sum"_s, u"All"_s, u"All products"_s}));
    EXPECT_TRUE(Filter->ParseItem(1, type, name, caption));
    EXPECT_EQ(QStringList({type, name, caption}), QStringList({u"Item"_s, u"P1"_s, u"Pen"_s}));
    EXPECT_TRUE(Filter->ParseItem(2, type, name, caption));
    EXPECT_EQ(QStringList({type, name, caption}), QStringList({QString(), u"Loose"_s, QString()}));
    EXPECT_FALSE(Filter->ParseItem(3, type, name, caption));
    // The sum in front is skipped, and the prefix of the item is dropped.
    EXPECT_EQ(Filter->FirstItem(), u"P1=Pen"_s);
    // Here the prefixes stay and the captions go.
    EXPECT_EQ(Filter->ItemsString(), u"SUM:All,ITEM:P1,Loose"_s);
}

struct TLevelCase
{
    int Value;
    int Stored;
};

class TreeFilterLevels : public TreeFilter, public testing::WithParamInterface<TLevelCase>
{
};

// Levels are held within 0 to 10: 15 is stored as 10 and -1 as 0, while both limits themselves
// pass unchanged.
TEST_P(TreeFilterLevels, LevelIsClamped)
{
    Filter->SetLevel(GetParam().Value);
    EXPECT_EQ(Filter->Level(), GetParam().Stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeFilterLevels,
                         testing::Values(TLevelCase{15, 10}, TLevelCase{-1, 0}, TLevelCase{0, 0},
                                         TLevelCase{3, 3}, TLevelCase{10, 10}));

TEST_F(TreeFilter, ButtonTextShowsNodesWithoutTheirType)
{
    Filter->SetFormat(ffCaption);
    Filter->SetItems(QStringList{u"SUM:All=All products"_s, u"ITEM:P1=Pen"_s});
    // The text is current right after SetItems, without a call to UpdateText. It puts each caption
    // on its own line, whereas ItemsText joins them with commas on one.
    EXPECT_EQ(Filter->Text(), u"Product:\nAll products\nPen"_s);
    QString info;
    EXPECT_TRUE(Filter->ItemsText(true, info));
    EXPECT_EQ(info, u"Product: All products, Pen"_s);
}

TEST_F(TreeFilter, ReferenceWithoutTree)
{
    Filter->SetReference(u"Product"_s);
    Filter->SetItemsProperty({u"SUM:All="_s});
    QStringList query;
    Filter->Query(query);
    // A missing tree leaves an empty pair of brackets, so the line keeps its three parts.
    EXPECT_EQ(query, QStringList({u"FILTERTREE=[Product].[].[All]"_s}));
}

} // namespace
