/*
 * Tests how the query lines of a collection's named filters are appended to a request that already
 * has its first lines. The fixture sets up a worksheet with test filters and a recorder for
 * messages; a test enters names into the collection, calls the function and checks its result, the
 * lines and the messages. Names are resolved on the worksheet, and the first name that fails ends
 * the call with one message and false. Lines added before that fault stay in the list.
 */
#include "IntFilterCollection.h"
#include "MessageRecorder.h"
#include "ServicesDoubles.h"
#include "UtilCommand.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet with a data object and three filters:
//   Region (items filter, lines FILTER=[Country].[DE] and FILTER=[Country].[FR]),
//   Year (NotEmpty, selection 2024), Amount (a filter on a field, nothing selected),
// and a label.
class AddFilterLines : public testing::Test
{
protected:
    AddFilterLines()
    {
        Table = new TTestDataObject(&Worksheet, u"Table"_s);
        Filters = new TIntFilterCollection(Table);
        Region = new TTestFilter(&Worksheet, u"Region"_s, u"Country"_s, u"Country"_s);
        Region->Items = {u"DE"_s, u"FR"_s};
        // Set apart from Items, so changing the selection does not change these lines. A test that
        // wants a filter with neither has to clear both.
        Region->QueryLines = {u"FILTER=[Country].[DE]"_s, u"FILTER=[Country].[FR]"_s};
        Year = new TTestFilter(&Worksheet, u"Year"_s, u"Year"_s, u"Year"_s);
        // Turns an empty selection of this filter into a fault; the other two keep the default.
        Year->FNotEmpty = true;
        Year->Items = {u"2024"_s};
        Year->QueryLines = {u"FILTER=[Year].[2024]"_s};
        Amount = new TTestFilter(&Worksheet, u"Amount"_s, u"Revenue"_s);
        Label = new QLabel(&Worksheet);
        // Lets a name in the collection lead to an object that exists but is no filter, which is a
        // different fault from a name that leads nowhere.
        Label->setObjectName(u"Label1"_s);
    }

    // Appends to the collection, so a second call adds entries. To replace a name, a test calls
    // CreateName on the existing item.
    void Names(const QStringList &names)
    {
        for (const QString &name : names)
            Filters->Add()->CreateName(name);
    }

    TestSupport::MessageRecorder Messages;
    TTestWorksheet Worksheet;
    TTestDataObject *Table = nullptr;
    TIntFilterCollection *Filters = nullptr;
    TTestFilter *Region = nullptr;
    TTestFilter *Year = nullptr;
    TTestFilter *Amount = nullptr;
    QLabel *Label = nullptr;
    // Starts with two lines, so a size of 2 after a call means that nothing was added.
    QStringList Lines = {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s};
};

TEST_F(AddFilterLines, AddsTheLinesOfEveryNamedFilterInCollectionOrder)
{
    // Year comes first although Region was created first, so the collection decides the order. The
    // lower-case "region" still finds Region, and Amount is a valid filter that has no lines to
    // give.
    Names({u"Year"_s, u"region"_s, u"Amount"_s});
    // The leading colons are needed: inside a test derived from the fixture the plain name means
    // the fixture class, not the function.
    EXPECT_TRUE(::AddFilterLines(&Worksheet, *Filters, Lines));
    EXPECT_EQ(Lines,
              QStringList({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"FILTER=[Year].[2024]"_s,
                           u"FILTER=[Country].[DE]"_s, u"FILTER=[Country].[FR]"_s}));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(AddFilterLines, EmptyCollectionAddsNothing)
{
    EXPECT_TRUE(::AddFilterLines(&Worksheet, *Filters, Lines));
    EXPECT_EQ(Lines.size(), 2);
}

TEST_F(AddFilterLines, OwnerThatIsNoWorksheetGivesFalseSilently)
{
    // With a valid name in the collection, the missing lines can only come from the owner.
    Names({u"Region"_s});
    QWidget notAWorksheet;
    EXPECT_FALSE(::AddFilterLines(&notAWorksheet, *Filters, Lines));
    EXPECT_FALSE(::AddFilterLines(nullptr, *Filters, Lines));
    EXPECT_EQ(Lines.size(), 2);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

struct TFaultCase
{
    // Used as the test's name, so it must be unique and free of blanks and punctuation.
    const char *Title;
    QStringList Names;
    QString Message;
    int LinesAdded; // lines of the filters before the faulty one
};

class AddFilterLinesFaults : public AddFilterLines, public testing::WithParamInterface<TFaultCase>
{
};

TEST_P(AddFilterLinesFaults, ReportsTheFirstFaultAndStops)
{
    const TFaultCase &c = GetParam();
    // The case has no field for clearing the selection, so this is derived from the names and the
    // expected message. A new case about an empty Year depends on the words "is empty" in its
    // message.
    if (c.Names.contains(u"Year"_s) && c.Message.contains(u"is empty"_s))
        Year->Items.clear();
    Names(c.Names);
    EXPECT_FALSE(::AddFilterLines(&Worksheet, *Filters, Lines));
    // Exactly one message, even if later names are faulty too. With Region, Gone and Label1,
    // Region adds 2 lines, Gone is reported and Label1 is never mentioned, which leaves 4 lines.
    EXPECT_EQ(Messages.messages(), QStringList({c.Message}));
    EXPECT_EQ(Lines.size(), 2 + c.LinesAdded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddFilterLinesFaults,
    testing::Values(
        TFaultCase{"DeletedFilter", {u"Deleted"_s}, u"Filter \"Deleted\" not found."_s, 0},
        TFaultCase{"LabelIsNoFilter", {u"Label1"_s}, u"\"Label1\" is not a filter."_s, 0},
        TFaultCase{"NotEmptyWithoutSelection", {u"Year"_s}, u"Filter \"Year\" is empty."_s, 0},
        TFaultCase{"LinesBeforeTheFaultStay",
                   {u"Region"_s, u"Gone"_s, u"Label1"_s},
                   u"Filter \"Gone\" not found."_s,
                   2},
        TFaultCase{"EmptyName", {u""_s}, u"Filter \"\" not found."_s, 0},
        TFaultCase{"TheTableItselfIsNoFilter", {u"Table"_s}, u"\"Table\" is not a filter."_s, 0}),
    [](const testing::TestParamInfo<TFaultCase> &info) { return std::string(info.param.Title); });

TEST_F(AddFilterLines, EmptySelectionWithoutNotEmptyAddsItsLines)
{
    Year->FNotEmpty = false;
    Year->Items.clear();
    Year->QueryLines.clear();
    Names({u"Year"_s, u"Amount"_s});
    EXPECT_TRUE(::AddFilterLines(&Worksheet, *Filters, Lines));
    EXPECT_EQ(Lines.size(), 2);
    // The count shows that the filter was really asked for its lines and not passed over because
    // its selection is empty.
    EXPECT_EQ(Year->QueryCount, 1);
    EXPECT_EQ(Amount->QueryCount, 1);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(AddFilterLines, SkippedFilterIsCheckedButAddsNothing)
{
    Names({u"Region"_s, u"Year"_s});
    EXPECT_TRUE(AddFilterLinesFor(&Worksheet, *Filters, Region, Lines));
    EXPECT_EQ(Lines, QStringList({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s,
                                  u"FILTER=[Year].[2024]"_s}));
    // A skipped filter is not even asked for its lines, so leaving it out costs no query.
    EXPECT_EQ(Region->QueryCount, 0);

    // Year is now the filter to skip, and its empty selection still makes the call fail: skipping
    // leaves out the lines, not the check.
    Year->Items.clear();
    Lines.resize(2);
    EXPECT_FALSE(AddFilterLinesFor(&Worksheet, *Filters, Year, Lines));
    EXPECT_EQ(Messages.lastMessage(), u"Filter \"Year\" is empty."_s);
}

TEST_F(AddFilterLines, MessagesInGerman)
{
    TGermanTexts german;
    Names({u"Deleted"_s});
    EXPECT_FALSE(::AddFilterLines(&Worksheet, *Filters, Lines));
    // Renames the only entry in place of adding another, so each call meets a single fault. The
    // recorder keeps the messages of all three calls, which are compared together at the end.
    Filters->Items(0)->CreateName(u"Label1"_s);
    EXPECT_FALSE(::AddFilterLines(&Worksheet, *Filters, Lines));
    Year->Items.clear();
    Filters->Items(0)->CreateName(u"Year"_s);
    EXPECT_FALSE(::AddFilterLines(&Worksheet, *Filters, Lines));
    EXPECT_EQ(Messages.messages(),
              QStringList({u"Filter \"Deleted\" nicht gefunden."_s,
                           u"\"Label1\" ist kein Filter."_s, u"Filter \"Year\" ist leer."_s}));
}

TEST_F(AddFilterLines, NameHoldingAPlaceholderIsShownAsItStands)
{
    // A name that is put into the message must not be read as a format itself, or its %s would be
    // replaced or taken for a missing argument.
    Names({u"%s%s"_s});
    EXPECT_FALSE(::AddFilterLines(&Worksheet, *Filters, Lines));
    EXPECT_EQ(Messages.lastMessage(), u"Filter \"%s%s\" not found."_s);
}

} // namespace
