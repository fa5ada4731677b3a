/*
 * Checks how an items filter turns its selected lines, written as name=caption, into request
 * lines, button text and info text, and how the selection changes through setters or through the
 * server's actual item. The base fixture gives each test a new filter on the dimension Region, and
 * the parameterized fixtures derive from it so that their tables of cases start from the same
 * state. A message recorder holds the questions and errors raised and supplies the answer to a
 * question. Tests that need a server use a fixture that adds one, and they check that it started
 * before the filter asks it.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntItemsFilter.h"
#include "MessageRecorder.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The filter is created with the frame as its parent, so no test deletes it. Filter is a plain
// pointer that is valid from SetUp until the frame goes.
class ItemsFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so both registrations are called many times in one process
        // and have to bear the repetition.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        Filter = new TIntItemsFilter(&Frame);
        Filter->setObjectName(u"Filter1"_s);
        // This name is the source of the [Region] prefix in the request lines and of the "Region:"
        // heading in the texts expected below.
        Filter->SetReference(u"Region"_s);
    }

    // Declared before the frame, so it is constructed first and destroyed last and is in place for
    // whatever the frame and filter report.
    TestSupport::MessageRecorder Messages;
    TIntFrame Frame;
    TIntItemsFilter *Filter = nullptr;
};

TEST_F(ItemsFilter, NewObjectDefaults)
{
    // A separate filter without parent or reference, because the fixture's own has already been
    // changed by SetUp.
    TIntItemsFilter filter;
    EXPECT_EQ(filter.IntOptions(),
              u"ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioDropToTile,"
              "ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,ioOverview"_s);
    EXPECT_EQ(filter.Color(), 0xFF000000u);
    EXPECT_FALSE(filter.Margin());
    EXPECT_FALSE(filter.Fixed());
    EXPECT_FALSE(filter.LoadActual());
    EXPECT_EQ(filter.LoadActualOffset(), 0);
    EXPECT_FALSE(filter.Day());
    EXPECT_EQ(filter.Details(), TFilterDetails());
    EXPECT_EQ(filter.Format(), ffName);
    EXPECT_EQ(filter.FormatCaption(), fcCaption1);
    EXPECT_EQ(filter.Orientation(), foVertical);
    EXPECT_TRUE(filter.MultiSelect());
    EXPECT_FALSE(filter.NotEmpty());
    EXPECT_TRUE(filter.Print());
    EXPECT_TRUE(filter.LoadSaveSettings());
    EXPECT_TRUE(filter.Items().isEmpty());
}

TEST_F(ItemsFilter, ReferenceSetsCaptionAndHeader)
{
    // No caption has been set yet: SetReference in SetUp is what filled it.
    EXPECT_EQ(Filter->Caption(), u"Region"_s);
    EXPECT_EQ(Filter->Dimension(), u"Region"_s);
    // The header shows the caption without its outer blanks, and falls back to the reference once
    // the caption is empty.
    Filter->SetCaption(u"  Sales region  "_s);
    EXPECT_EQ(Filter->Header(), u"Sales region"_s);
    Filter->SetCaption(QString());
    EXPECT_EQ(Filter->Header(), u"Region"_s);
}

struct TLinesCase
{
    QStringList Items;
    // Query holds the lines of Query(), Spread those of InputQuery with true and Single those of
    // InputQuery with false. In the cases below Spread equals Query, while Single writes ITEM= in
    // place of FILTER=.
    QStringList Query;
    QString QueryLine;
    QStringList Spread;
    QStringList Single;
    QString ItemsString;
};

class ItemsFilterLines : public ItemsFilter, public testing::WithParamInterface<TLinesCase>
{
};

TEST_P(ItemsFilterLines, RequestLinesOfTheSelection)
{
    // The selection is set once and then read through five routes, so a row of the table shows
    // that they agree on the item names.
    Filter->SetItemsProperty(GetParam().Items);
    QStringList query, spread, single;
    Filter->Query(query);
    Filter->InputQuery(spread, true);
    Filter->InputQuery(single, false);
    EXPECT_EQ(query, GetParam().Query);
    EXPECT_EQ(Filter->QueryLine(), GetParam().QueryLine);
    EXPECT_EQ(spread, GetParam().Spread);
    EXPECT_EQ(single, GetParam().Single);
    EXPECT_EQ(Filter->ItemsString(), GetParam().ItemsString);
}

// The request carries the part before "=": "North=Northern region" becomes [Region].[North] and
// its caption is not sent. "South=", with an empty caption, gives the same lines as a bare
// "South". An empty selection gives no lines at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsFilterLines,
    testing::Values(TLinesCase{{}, {}, QString(), {}, {}, QString()},
                    TLinesCase{{u"North=Northern region"_s, u"South="_s},
                               {u"FILTER=[Region].[North]"_s, u"FILTER=[Region].[South]"_s},
                               u"[Region].[North],[Region].[South]"_s,
                               {u"FILTER=[Region].[North]"_s, u"FILTER=[Region].[South]"_s},
                               {u"ITEM=[Region].[North]"_s, u"ITEM=[Region].[South]"_s},
                               u"North,South"_s},
                    // A line without "=" is the item's name, as the button shows it.
                    TLinesCase{{u"South"_s},
                               {u"FILTER=[Region].[South]"_s},
                               u"[Region].[South]"_s,
                               {u"FILTER=[Region].[South]"_s},
                               {u"ITEM=[Region].[South]"_s},
                               u"South"_s},
                    TLinesCase{{u"A="_s, u"B="_s},
                               {u"FILTER=[Region].[A]"_s, u"FILTER=[Region].[B]"_s},
                               u"[Region].[A],[Region].[B]"_s,
                               {u"FILTER=[Region].[A]"_s, u"FILTER=[Region].[B]"_s},
                               {u"ITEM=[Region].[A]"_s, u"ITEM=[Region].[B]"_s},
                               u"A,B"_s}));

TEST_F(ItemsFilter, FindItemByNameTrimmedAnyCase)
{
    Filter->SetItemsProperty({u"North=Northern region"_s, u"South"_s});
    EXPECT_EQ(Filter->FindItem(u" north "_s), 0);
    EXPECT_EQ(Filter->FindItem(u"SOUTH"_s), 1);
    // The search compares names, so a caption finds nothing and the result is -1 rather than an
    // index.
    EXPECT_EQ(Filter->FindItem(u"Northern region"_s), -1);
    EXPECT_EQ(Filter->FirstItem(), u"North=Northern region"_s);
}

TEST_F(ItemsFilter, ItemsKeepThemselvesSortedWithoutRepeats)
{
    // "a=1" repeats "A=1" apart from case, so the earlier spelling stays. Sorting without regard
    // to case then puts A before b, although b was given first.
    Filter->SetItemsProperty({u"b=2"_s, u"A=1"_s, u"c=3"_s, u"a=1"_s});
    EXPECT_EQ(Filter->Items(), QStringList({u"A=1"_s, u"b=2"_s, u"c=3"_s}));
}

TEST_F(ItemsFilter, SetItemsCountsAnotherOrderAsAChange)
{
    Filter->SetItemsProperty({u"A="_s, u"B="_s});
    // The lines are compared as given with the sorted selection. B, A differs from the held A, B
    // and counts as a change, though sorting leaves the selection as it was; A, B in order does
    // not count.
    EXPECT_TRUE(Filter->SetItems(QStringList{u"B="_s, u"A="_s}));
    EXPECT_EQ(Filter->Items(), QStringList({u"A="_s, u"B="_s}));
    EXPECT_FALSE(Filter->SetItems(QStringList{u"A="_s, u"B="_s}));
}

TEST_F(ItemsFilter, SetItemsWithBlanksEmptiesOnce)
{
    Filter->SetItemsProperty({u"A="_s});
    // A string of blanks means no selection. It reports a change while there is something to
    // remove, and false when the selection is already empty, just as Clear does.
    EXPECT_TRUE(Filter->SetItems(u"   "_s));
    EXPECT_TRUE(Filter->Items().isEmpty());
    EXPECT_FALSE(Filter->SetItems(u"   "_s));
    EXPECT_FALSE(Filter->Clear());
    // Outer blanks are trimmed from the line before it is stored, so "  X=Ex  " becomes "X=Ex".
    EXPECT_TRUE(Filter->SetItems(u"  X=Ex  "_s));
    EXPECT_EQ(Filter->Items(), QStringList({u"X=Ex"_s}));
    EXPECT_TRUE(Filter->Clear());
}

TEST_F(ItemsFilter, MultiSelectOffKeepsTheFirstSortedItem)
{
    Filter->SetItemsProperty({u"C="_s, u"A="_s, u"B="_s});
    // The cut to one item works on the sorted selection, so A stays although C was given first.
    // The button text follows without a call of UpdateText.
    Filter->SetMultiSelect(false);
    EXPECT_EQ(Filter->Items(), QStringList({u"A="_s}));
    EXPECT_EQ(Filter->Text(), u"Region:\nA"_s);
}

TEST_F(ItemsFilter, EmptySelectionShowsAll)
{
    Filter->UpdateText();
    EXPECT_EQ(Filter->Text(), u"Region:\n(All)"_s);
    // Filled beforehand to show that ItemsText empties the string it is given even when it returns
    // false for lack of a selection.
    QString text = u"x"_s;
    EXPECT_FALSE(Filter->ItemsText(true, text));
    EXPECT_TRUE(text.isEmpty());
    QStringList lines;
    Filter->Query(lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(Filter->QueryLine().isEmpty());
}

struct TTextCase
{
    TFilterFormat Format;
    TFilterOrientation Orientation;
    QStringList Items;
    // Text is expected on the button and follows the orientation. Info comes from ItemsText and is
    // joined with ", " in vertical cases too.
    QString Text;
    QString Info;
};

class ItemsFilterTexts : public ItemsFilter, public testing::WithParamInterface<TTextCase>
{
};

TEST_P(ItemsFilterTexts, ButtonTextAndItemsText)
{
    Filter->SetFormat(GetParam().Format);
    Filter->SetOrientation(GetParam().Orientation);
    Filter->SetItems(GetParam().Items);
    EXPECT_EQ(Filter->Text(), GetParam().Text);
    QString info;
    EXPECT_TRUE(Filter->ItemsText(true, info));
    EXPECT_EQ(info, GetParam().Info);
}

// "R1=North" shows as R1, North, R1 (North) or North (R1), depending on the format. "S" has no
// caption, so its name stands in for it and no brackets are added.
INSTANTIATE_TEST_SUITE_P(Cases, ItemsFilterTexts,
                         testing::Values(TTextCase{ffName,
                                                   foVertical,
                                                   {u"N=North"_s, u"S"_s},
                                                   u"Region:\nN\nS"_s,
                                                   u"Region: N, S"_s},
                                         TTextCase{ffCaption,
                                                   foVertical,
                                                   {u"N=North"_s, u"S"_s},
                                                   u"Region:\nNorth\nS"_s,
                                                   u"Region: North, S"_s},
                                         TTextCase{ffNameCaption,
                                                   foHorizontal,
                                                   {u"R1=North"_s, u"S"_s},
                                                   u"Region: R1 (North), S"_s,
                                                   u"Region: R1 (North), S"_s},
                                         TTextCase{ffCaptionName,
                                                   foHorizontal,
                                                   {u"R1=North"_s},
                                                   u"Region: North (R1)"_s,
                                                   u"Region: North (R1)"_s}));

TEST_F(ItemsFilter, SixtyEntriesShowFiftyOnTheButtonAndTwentyFiveInItemsText)
{
    QStringList items;
    // Two digits with a leading zero make the text order equal the number order; unpadded, I10
    // would sort before I2 and the entries expected below would shift.
    for (int i = 0; i < 60; ++i)
        items.append(u"I%1="_s.arg(i, 2, 10, QChar(u'0')));
    Filter->SetItems(items);
    const QStringList lines = Filter->Text().split(u'\n');
    // The heading plus 50 entries. The dots that mark the cut are attached to the last entry
    // shown, I49, and take no line of their own.
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines.first(), u"Region:"_s);
    EXPECT_EQ(lines.at(1), u"I00"_s);
    EXPECT_EQ(lines.last(), u"I49..."_s);
    QString info;
    EXPECT_TRUE(Filter->ItemsText(false, info));
    // The info text stops at 25 entries, I00 to I24, and marks its cut in the same way.
    EXPECT_EQ(info.split(u", "_s).size(), 25);
    EXPECT_TRUE(info.endsWith(u"I24..."_s));
    EXPECT_TRUE(info.startsWith(u"I00, I01"_s));
}

struct TDayCase
{
    QStringList Items;
    QString Text;
};

class ItemsFilterDays : public ItemsFilter, public testing::WithParamInterface<TDayCase>
{
};

TEST_P(ItemsFilterDays, ConsecutiveDaysShowAsRange)
{
    Filter->SetDay(true);
    // Horizontal orientation puts the whole text on one line, so a range and a list can be
    // compared as one string.
    Filter->SetOrientation(foHorizontal);
    Filter->SetItems(GetParam().Items);
    EXPECT_EQ(Filter->Text(), GetParam().Text);
}

// Three days in a row become "first .. last", while two stay listed, also after a gap as in 01,
// 03, 04. The last case crosses the leap day: 28 February, 29 February and 1 March 2024 are
// consecutive.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsFilterDays,
    testing::Values(
        TDayCase{{u"2024-01-01="_s, u"2024-01-02="_s, u"2024-01-03="_s},
                 u"Region: 2024-01-01 .. 2024-01-03"_s},
        TDayCase{{u"2024-01-01="_s, u"2024-01-02="_s}, u"Region: 2024-01-01, 2024-01-02"_s},
        TDayCase{{u"2024-01-01="_s, u"2024-01-03="_s, u"2024-01-04="_s},
                 u"Region: 2024-01-01, 2024-01-03, 2024-01-04"_s},
        TDayCase{{u"2024-02-28=28 Feb"_s, u"2024-02-29=29 Feb"_s, u"2024-03-01=1 Mar"_s},
                 u"Region: 2024-02-28 .. 2024-03-01"_s}));

// The same three days as the first range case, but with Day at its default of false, so no range
// is formed.
TEST_F(ItemsFilter, DayOffListsEveryDay)
{
    Filter->SetOrientation(foHorizontal);
    Filter->SetItems(QStringList{u"2024-01-01="_s, u"2024-01-02="_s, u"2024-01-03="_s});
    EXPECT_EQ(Filter->Text(), u"Region: 2024-01-01, 2024-01-02, 2024-01-03"_s);
}

class ItemsFilterActual : public ItemsFilter
{
protected:
    TFilterServer Server;
};

TEST_F(ItemsFilterActual, UpdateActualAsksAndSelectsTheActualItem)
{
    ASSERT_TRUE(Server.Started());
    Filter->SetReference(u"Month"_s);
    // The offset goes into the request as OFFSET=-1.
    Filter->SetLoadActualOffset(-1);
    // The second caption of the reply is stored with the item, giving "05/2024"; with the default
    // format the same item is stored as "May 2024", as the next test shows.
    Filter->SetFormatCaption(fcCaption2);
    EXPECT_TRUE(Filter->UpdateActual(true));
    EXPECT_EQ(Messages.questions(), QStringList({u"Set actual date?"_s}));
    EXPECT_EQ(Filter->Items(), QStringList({u"2024-05=05/2024"_s}));
    EXPECT_EQ(Server.Bodies(u"SHOW ACTUAL ITEM"_s),
              QStringList({u"SHOW ACTUAL ITEM\r\nDIMENSION=[Month]\r\nOFFSET=-1\r\nUid=U1\r\n"_s}));
    // The same item again: no question, no change.
    EXPECT_FALSE(Filter->UpdateActual(true));
    // Still one question: an actual item equal to the selection is noticed before the user is
    // asked.
    EXPECT_EQ(Messages.questions().size(), 1);
}

TEST_F(ItemsFilterActual, AnswerNoKeepsTheSelection)
{
    ASSERT_TRUE(Server.Started());
    Filter->SetReference(u"Month"_s);
    Filter->SetItemsProperty({u"2024-01="_s});
    Messages.setAnswer(QMessageBox::No);
    EXPECT_FALSE(Filter->UpdateActual(true));
    EXPECT_EQ(Filter->Items(), QStringList({u"2024-01="_s}));
    // With false no question is put, so the answer No set above has no effect and the item is
    // replaced.
    EXPECT_TRUE(Filter->UpdateActual(false));
    EXPECT_EQ(Filter->Items(), QStringList({u"2024-05=May 2024"_s}));
}

TEST_F(ItemsFilterActual, FailingRequestLeavesTheSelection)
{
    ASSERT_TRUE(Server.Started());
    Filter->SetReference(u"Unknown"_s);
    Filter->SetItemsProperty({u"X="_s});
    // Even without a question the server's error is reported, and the old selection is left in
    // place rather than emptied.
    EXPECT_FALSE(Filter->UpdateActual(false));
    EXPECT_EQ(Filter->Items(), QStringList({u"X="_s}));
    EXPECT_EQ(Messages.messages(), QStringList({u"Error: Dimension not found."_s}));
}

} // namespace
