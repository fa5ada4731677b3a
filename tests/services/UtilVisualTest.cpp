/*
 * Checks how visual scripts, lists of name=value lines, are turned into request lines and kept up
 * to date when a group is renamed, copied or removed. The first half runs scripts through
 * AddVisualParameters for an object on a worksheet with filters, where certain inputs are replaced
 * by the filters' selections. The second half edits scripts in place with the group routines and
 * needs no worksheet. Both are driven by tables of cases that hold the script and the expected
 * lines. The request half compares line names exactly, while the group half ignores case in names
 * and captions.
 */
#include "UtilVisual.h"

#include "ItemsFilterDouble.h"
#include "ServicesDoubles.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Empty parts are dropped, so the closing line break of a script adds no line and an empty script
// gives an empty list.
QStringList Lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// A worksheet with an items filter (North, South), a tree filter (Main node), a field filter and
// a data object placed on it.
class VisualLines : public testing::Test
{
protected:
    // A script names a filter by the second argument, such as Regions or Amount. The third one
    // appears in the query lines of a lookup, as in [Region].[South] or [Revenue].[Greater=100].
    VisualLines()
    {
        auto *items = new TTestItemsFilter(&Worksheet, u"Regions"_s, u"Region"_s, u"Region"_s);
        // The two uses of a selection differ for an entry with an equals sign: a filter node
        // receives only the part before it, North, while a lookup receives the whole entry,
        // [Region].[North=Northern].
        items->Items = {u"North=Northern"_s, u"South"_s};
        auto *tree = new TTestItemsFilter(&Worksheet, u"Groups"_s, u"Product=Main"_s, u"Product"_s);
        tree->Items = {u"Bikes"_s};
        auto *field = new TTestFilter(&Worksheet, u"Amount"_s, u"Revenue"_s);
        field->Items = {u"Greater=100"_s};
        // Has no items, so a lookup that names it must get nothing from it, not even a stray
        // comma.
        new TTestFilter(&Worksheet, u"Nothing"_s, u"Customer"_s, u"Customer"_s);
        Table = new TTestDataObject(&Worksheet, u"Table"_s);
    }
    // The list starts with a line of its own, because the parameters must be appended to a request
    // already begun. If the routine cleared the list, removeFirst would take away a real line and
    // the cases would fail.
    QStringList Build(const QObject *object, const QString &script) const
    {
        QStringList lines{u"CONSOLIDATE RECORDS"_s};
        AddVisualParameters(object, Lines(script), lines);
        lines.removeFirst();
        return lines;
    }

    TTestWorksheet Worksheet;
    TTestDataObject *Table = nullptr;
    // Belongs to no worksheet, so no filter can be found from it.
    TTestDataObject Loose{nullptr, u"Loose"_s};
};

// Name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The pointers refer to string literals, which outlive the registration of the tests.
struct TVisualCase
{
    const char *Name;
    const char16_t *Script;
    const char16_t *Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const TVisualCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

// The parameter interface is added on its own because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class VisualCases : public VisualLines, public testing::WithParamInterface<TVisualCase>
{
};

// Table stands on the worksheet, and through it the filters named in the script are reached.
TEST_P(VisualCases, OnAWorksheet)
{
    EXPECT_EQ(Build(Table, QString::fromUtf16(GetParam().Script)),
              Lines(QString::fromUtf16(GetParam().Expected)));
}

// Regions is the fourth ITEMINPUT of the node, the place where a filter's name is replaced by its
// selection. The fifth input shows that the replacement stops there.
const char16_t FilterNode[] = u"GROUP=Share\nITEM=Filter\nITEMID=7\nITEMINPUT=a\nITEMINPUT=b\n"
                              u"ITEMINPUT=c\nITEMINPUT=Regions\nITEMINPUT=e\n";

// Kept lines get the prefix VISUAL; layout lines such as ITEMX, and lines with no name before an
// equals sign, are left out. Inputs are counted from each ITEM, and a GROUP line ends the node, so
// later inputs pass unchanged. A Filter node swaps its fourth input, a Lookup node its tenth. For
// "Regions, Nothing,Gone,Amount" the lookup gets two entries from Regions, none from the empty
// Nothing or the unknown Gone, and one from Amount, joined by commas. Filter names ignore case:
// groups finds Groups.
INSTANTIATE_TEST_SUITE_P(
    Script, VisualCases,
    testing::Values(
        TVisualCase{"LayoutLinesLeftOut",
                    u"GROUP=Margin\nGROUPINFOS=x\nITEM=Field\nITEMID=1\nITEMINPUT=Sales\n"
                    u"ITEMX=10\nITEMY=20\nITEMCOLOR=Red\n",
                    u"VISUALGROUP=Margin\nVISUALITEM=Field\nVISUALITEMID=1\n"
                    u"VISUALITEMINPUT=Sales\n"},
        TVisualCase{"EmptyScript", u"", u""},
        TVisualCase{"LinesWithoutNameSkipped", u"=x\nplain\nOTHER=1\n", u"VISUALOTHER=1\n"},
        TVisualCase{"ValueKeepsLaterEquals", u"ITEMINPUT=a=b\n", u"VISUALITEMINPUT=a=b\n"},
        TVisualCase{"FourthInputOfFilterTakesTheItemNames", FilterNode,
                    u"VISUALGROUP=Share\nVISUALITEM=Filter\nVISUALITEMID=7\n"
                    u"VISUALITEMINPUT=a\nVISUALITEMINPUT=b\nVISUALITEMINPUT=c\n"
                    u"VISUALITEMINPUT=North,South\nVISUALITEMINPUT=e\n"},
        TVisualCase{"TreeFilterCountsAsItemsFilter",
                    u"ITEM=Filter\nITEMINPUT=a\nITEMINPUT=b\nITEMINPUT=c\nITEMINPUT=groups\n",
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEMINPUT=c\nVISUALITEMINPUT=Bikes\n"},
        TVisualCase{"FilterInputNamingAFieldFilterIsEmpty",
                    u"ITEM=Filter\nITEMINPUT=a\nITEMINPUT=b\nITEMINPUT=c\nITEMINPUT=Amount\n",
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEMINPUT=c\nVISUALITEMINPUT=\n"},
        TVisualCase{"FilterInputNamingNothingIsEmpty",
                    u"ITEM=Filter\nITEMINPUT=a\nITEMINPUT=b\nITEMINPUT=c\nITEMINPUT=Gone\n",
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEMINPUT=c\nVISUALITEMINPUT=\n"},
        TVisualCase{"TenthInputOfLookupTakesTheQueryLines",
                    u"ITEM=Lookup\nITEMINPUT=1\nITEMINPUT=2\nITEMINPUT=3\nITEMINPUT=Regions\n"
                    u"ITEMINPUT=5\nITEMINPUT=6\nITEMINPUT=7\nITEMINPUT=8\nITEMINPUT=9\n"
                    u"ITEMINPUT=Regions, Nothing,Gone,Amount\nITEMINPUT=11\n",
                    u"VISUALITEM=Lookup\nVISUALITEMINPUT=1\nVISUALITEMINPUT=2\n"
                    u"VISUALITEMINPUT=3\nVISUALITEMINPUT=Regions\nVISUALITEMINPUT=5\n"
                    u"VISUALITEMINPUT=6\nVISUALITEMINPUT=7\nVISUALITEMINPUT=8\n"
                    u"VISUALITEMINPUT=9\n"
                    u"VISUALITEMINPUT=[Region].[North=Northern],[Region].[South],"
                    u"[Revenue].[Greater=100]\nVISUALITEMINPUT=11\n"},
        TVisualCase{"GroupEndsTheNode",
                    u"ITEM=Filter\nITEMINPUT=a\nGROUP=Next\nITEMINPUT=b\nITEMINPUT=c\n"
                    u"ITEMINPUT=Regions\n",
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALGROUP=Next\n"
                    u"VISUALITEMINPUT=b\nVISUALITEMINPUT=c\nVISUALITEMINPUT=Regions\n"},
        TVisualCase{"NewItemRestartsTheCount",
                    u"ITEM=Filter\nITEMINPUT=a\nITEMINPUT=b\nITEM=Filter\nITEMINPUT=c\n"
                    u"ITEMINPUT=d\nITEMINPUT=e\nITEMINPUT=Regions\n",
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=c\nVISUALITEMINPUT=d\n"
                    u"VISUALITEMINPUT=e\nVISUALITEMINPUT=North,South\n"},
        // Names are compared exactly: a lower-case node starts nothing and its inputs take no
        // filter's selection; every name passes as written.
        TVisualCase{"LowerCaseNamesPassAsWritten",
                    u"item=Filter\nitemx=3\nItemInput=a\nitemInput=b\niteminput=c\n"
                    u"iteminput=Regions\n",
                    u"VISUALitem=Filter\nVISUALitemx=3\nVISUALItemInput=a\nVISUALitemInput=b\n"
                    u"VISUALiteminput=c\nVISUALiteminput=Regions\n"},
        TVisualCase{"LowerCaseItemStartsNoNode",
                    u"ITEM=Filter\nITEMINPUT=a\nitem=Field\nITEMINPUT=b\nITEMINPUT=c\n"
                    u"ITEMINPUT=Regions\n",
                    u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALitem=Field\n"
                    u"VISUALITEMINPUT=b\nVISUALITEMINPUT=c\nVISUALITEMINPUT=North,South\n"},
        TVisualCase{"NodeCommandComparedExactly",
                    u"ITEM=filter\nITEMINPUT=a\nITEMINPUT=b\nITEMINPUT=c\nITEMINPUT=Regions\n",
                    u"VISUALITEM=filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEMINPUT=c\nVISUALITEMINPUT=Regions\n"},
        TVisualCase{"FourthInputOfLookupPassesUnchanged",
                    u"ITEM=Lookup\nITEMINPUT=1\nITEMINPUT=2\nITEMINPUT=3\nITEMINPUT=Regions\n",
                    u"VISUALITEM=Lookup\nVISUALITEMINPUT=1\nVISUALITEMINPUT=2\n"
                    u"VISUALITEMINPUT=3\nVISUALITEMINPUT=Regions\n"}),
    [](const testing::TestParamInfo<TVisualCase> &info) { return std::string(info.param.Name); });

TEST_F(VisualLines, ObjectOnNoWorksheetLeavesOutTheFilterInputs)
{
    // Without a worksheet there is no filter to ask: the two inputs add no line at all.
    const QString script =
        u"ITEM=Filter\nITEMINPUT=a\nITEMINPUT=b\nITEMINPUT=c\nITEMINPUT=Regions\n"
        u"ITEM=Lookup\nITEMINPUT=1\nITEMINPUT=2\nITEMINPUT=3\nITEMINPUT=4\nITEMINPUT=5\n"
        u"ITEMINPUT=6\nITEMINPUT=7\nITEMINPUT=8\nITEMINPUT=9\nITEMINPUT=Regions\n"
        u"ITEMINPUT=11\n"_s;
    // On a worksheet, a Filter input that finds no filter still adds VISUALITEMINPUT= with an
    // empty value. Here the line is missing altogether, yet the count goes on, so input 11 follows
    // input 9 directly.
    EXPECT_EQ(Build(&Loose, script),
              Lines(u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEMINPUT=c\nVISUALITEM=Lookup\n"
                    u"VISUALITEMINPUT=1\nVISUALITEMINPUT=2\nVISUALITEMINPUT=3\n"
                    u"VISUALITEMINPUT=4\nVISUALITEMINPUT=5\nVISUALITEMINPUT=6\n"
                    u"VISUALITEMINPUT=7\nVISUALITEMINPUT=8\nVISUALITEMINPUT=9\n"
                    u"VISUALITEMINPUT=11\n"_s));
    // A null object is treated like one without a worksheet.
    EXPECT_EQ(Build(nullptr, u"ITEM=Filter\nITEMINPUT=a\nITEMINPUT=b\nITEMINPUT=c\n"
                             u"ITEMINPUT=Regions\n"_s),
              Lines(u"VISUALITEM=Filter\nVISUALITEMINPUT=a\nVISUALITEMINPUT=b\n"
                    u"VISUALITEMINPUT=c\n"_s));
}

// Group upkeep.

struct TGroupCase
{
    const char *Name;
    const char16_t *Script;
    int Routine; // 0 replace, 1 copy, 2 remove
    const char16_t *Old;
    // Not used by the remove routine, which takes only the old caption.
    const char16_t *New;
    const char16_t *Expected;
};

void PrintTo(const TGroupCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

// Needs no fixture objects: the routines work on the list of lines alone.
class GroupUpkeep : public testing::TestWithParam<TGroupCase>
{
};

TEST_P(GroupUpkeep, KeepsTheScriptInStep)
{
    const TGroupCase &c = GetParam();
    // The routines change this list in place, so each case builds its own from the literal.
    QStringList script = Lines(QString::fromUtf16(c.Script));
    const QString oldCaption = QString::fromUtf16(c.Old);
    const QString newCaption = QString::fromUtf16(c.New);
    if (c.Routine == 0)
        ReplaceVisualGroup(script, oldCaption, newCaption);
    else if (c.Routine == 1)
        CopyVisualGroup(script, oldCaption, newCaption);
    else
        RemoveVisualGroup(script, oldCaption);
    EXPECT_EQ(script, Lines(QString::fromUtf16(c.Expected)));
}

// Three blocks, two of them of the group Sales; the second writes both the name and the caption in
// another case. A block runs from its GROUP line up to the next one or to the end of the script.
const char16_t TwoBlocks[] = u"GROUP=Sales\nITEM=Field\nITEMINPUT=Revenue\nGROUP=Cost\nITEM=Add\n"
                             u"group=SALES\nITEM=Second\n";

// Rename and remove treat every matching block, copy only the first, which it appends at the end:
// GROUP=Sales with its two lines returns as GROUP=Sales 2 with the same two. A renamed line is
// written as GROUP= even where it was group= before. Renaming Sales to SALES is the risky case,
// since the new line still matches the old caption; the search must move past it or it would never
// end. An empty caption matches nothing, not even a line GROUP= without a value, and an unknown
// group leaves the script as it is.
INSTANTIATE_TEST_SUITE_P(
    Routines, GroupUpkeep,
    testing::Values(
        TGroupCase{"RenameEveryBlock", TwoBlocks, 0, u"sales", u"Turnover",
                   u"GROUP=Turnover\nITEM=Field\nITEMINPUT=Revenue\nGROUP=Cost\nITEM=Add\n"
                   u"GROUP=Turnover\nITEM=Second\n"},
        TGroupCase{"RenameInCaseOnlyEnds", TwoBlocks, 0, u"Sales", u"SALES",
                   u"GROUP=SALES\nITEM=Field\nITEMINPUT=Revenue\nGROUP=Cost\nITEM=Add\n"
                   u"GROUP=SALES\nITEM=Second\n"},
        TGroupCase{"RenameWithEmptyCaptionDoesNothing", u"GROUP=\nITEM=x\n", 0, u"", u"New",
                   u"GROUP=\nITEM=x\n"},
        TGroupCase{"RenameToEmptyDoesNothing", TwoBlocks, 0, u"Sales", u"", TwoBlocks},
        TGroupCase{"CopyOnlyTheFirstBlock", TwoBlocks, 1, u"SALES", u"Sales 2",
                   u"GROUP=Sales\nITEM=Field\nITEMINPUT=Revenue\nGROUP=Cost\nITEM=Add\n"
                   u"group=SALES\nITEM=Second\nGROUP=Sales 2\nITEM=Field\nITEMINPUT=Revenue\n"},
        TGroupCase{"CopyTheLastBlockToTheEnd", TwoBlocks, 1, u"Cost", u"Cost 2",
                   u"GROUP=Sales\nITEM=Field\nITEMINPUT=Revenue\nGROUP=Cost\nITEM=Add\n"
                   u"group=SALES\nITEM=Second\nGROUP=Cost 2\nITEM=Add\n"},
        TGroupCase{"CopyOfAnUnknownGroupDoesNothing", TwoBlocks, 1, u"Gone", u"New", TwoBlocks},
        TGroupCase{"RemoveEveryBlock", TwoBlocks, 2, u"Sales", u"", u"GROUP=Cost\nITEM=Add\n"},
        TGroupCase{"RemoveTheLastBlock", TwoBlocks, 2, u"cost", u"",
                   u"GROUP=Sales\nITEM=Field\nITEMINPUT=Revenue\ngroup=SALES\nITEM=Second\n"},
        TGroupCase{"RemoveEmptyCaptionDoesNothing", u"GROUP=\nITEM=x\n", 2, u"", u"",
                   u"GROUP=\nITEM=x\n"}),
    [](const testing::TestParamInfo<TGroupCase> &info) { return std::string(info.param.Name); });

} // namespace
