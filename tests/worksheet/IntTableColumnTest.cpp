/*
 * Checks a table column at three levels: what its setters accept and which calls they make on the
 * table, the request and sort lines it builds for the server, and its text form. A double stands
 * in for the table, counting calls and holding the Loading, Active and AutoWidth flags that steer
 * the setters. Much depends on order, because the column's kind decides which later settings are
 * accepted, and a refused setting is dropped silently. The counters add up within a test, so an
 * expected number covers all setters called up to that point unless the test resets it.
 */
#include "IntTableColumn.h"

#include "ClassRegistry.h"
#include "TableColumnDoubles.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class TableColumn : public testing::Test
{
protected:
    TableColumn()
    {
        // The table double is passed as the parent and nothing here deletes the column; it goes
        // together with Table.
        Column = new TIntTableColumn(&Table);
        Column->SetTable(&Table);
    }

    TTestColumnTable Table;
    TIntTableColumn *Column = nullptr;
};

TEST_F(TableColumn, NewColumnValues)
{
    TIntTableColumn column;
    EXPECT_EQ(column.ColumnWidth(), -1.0f);
    // A new column is a dimension, and a dimension refuses sums, layouts, divisions and
    // calculations such as fcMax. Tests that need those set the kind first.
    EXPECT_EQ(column.Kind(), fkDimension);
    EXPECT_EQ(column.FieldCalc(), fcSum);
    EXPECT_EQ(column.GroupCaption(), gcFilter);
    EXPECT_EQ(column.Division(), dvDefault);
    EXPECT_TRUE(column.DivisionFixed());
    EXPECT_EQ(column.HeaderHorzAlign(), TTextAlign::Leading);
    EXPECT_EQ(column.ItemEditing(), ieRecord);
    EXPECT_TRUE(column.Sorting());
    EXPECT_EQ(column.Layout(), clText);
    EXPECT_EQ(column.TextColor(), 0xFF000000u);
    EXPECT_EQ(column.GreaterArrow(), arUp);
    EXPECT_EQ(column.LessArrow(), arDown);
    EXPECT_EQ(column.Groups()->Count(), 0);
    EXPECT_FALSE(column.Update);
    EXPECT_TRUE(column.Enabled());
    EXPECT_TRUE(column.VisualScript().isEmpty());
}

TEST_F(TableColumn, ColumnWidthBelowTenStoresTen)
{
    // 4 lies below the minimum of 10, so both the stored width and the real width become 10.
    Column->SetColumnWidth(4);
    EXPECT_EQ(Column->ColumnWidth(), 10.0f);
    EXPECT_EQ(Column->Width(), 10.0);
    Table.AutoWidth = true;
    Column->SetColumnWidth(120);
    EXPECT_EQ(Column->Width(), 10.0); // the table fits its columns itself
    // Exactly one call: the first SetColumnWidth ran without AutoWidth and set the width directly,
    // only the second left the fitting to the table.
    EXPECT_EQ(Table.AutoWidthCalls, 1);
}

TEST_F(TableColumn, GroupingAndSummingFollowTheKind)
{
    Column->SetKind(fkDouble);
    Column->SetIsGroup(true);
    EXPECT_FALSE(Column->IsGroup());
    Column->SetIsSum(true);
    EXPECT_TRUE(Column->IsSum());
    // Only the accepted sum refreshes the view; the refused grouping before it made no call.
    EXPECT_EQ(Table.ViewCalls, 1);

    // The mirror case: a dimension may group but not sum. This column has no table, so the setters
    // must also work without one.
    TIntTableColumn dimension;
    dimension.SetIsSum(true);
    EXPECT_FALSE(dimension.IsSum());
    dimension.SetIsGroup(true);
    EXPECT_TRUE(dimension.IsGroup());
}

TEST_F(TableColumn, GroupColumnDropsItsSum)
{
    Column->SetKind(fkString);
    // A text column is no double column: it cannot sum, and grouping it is allowed.
    Column->SetIsSum(true);
    EXPECT_FALSE(Column->IsSum());
    Column->SetIsGroup(true);
    EXPECT_TRUE(Column->IsGroup());
}

TEST_F(TableColumn, LayoutAndDivisionOnlyForDoubleColumns)
{
    // All three calls meet a dimension and are ignored without an error, so the getters still give
    // the values of a new column.
    Column->SetLayout(clArrow);
    Column->SetDivision(dvThousand);
    Column->SetDivisionFixed(false);
    EXPECT_EQ(Column->Layout(), clText);
    EXPECT_EQ(Column->Division(), dvDefault);
    EXPECT_TRUE(Column->DivisionFixed());
    Column->SetKind(fkCalcDouble);
    Column->SetLayout(clArrow);
    EXPECT_EQ(Column->Layout(), clArrow);
    // One repaint in total, from the accepted layout; neither the refused layout nor the change of
    // kind repaints.
    EXPECT_EQ(Table.RepaintCalls, 1);
}

TEST_F(TableColumn, DateCalcOnlyForValueColumns)
{
    // A calculated number takes neither a date calculation nor an offset, while a text column does
    // take the calculation.
    Column->SetKind(fkCalcDouble);
    Column->SetDateCalc(dcYear);
    Column->SetDateOffset(-1);
    EXPECT_EQ(Column->DateCalc(), dcNone);
    EXPECT_EQ(Column->DateOffset(), 0);
    Column->SetKind(fkString);
    Column->SetDateCalc(dcYear);
    EXPECT_EQ(Column->DateCalc(), dcYear);
    // A date calculation alone makes the column count as grouped, although no group item was
    // added.
    EXPECT_TRUE(Column->HasGroups());
}

TEST_F(TableColumn, CountingItemsTurnsADimensionIntoANumberColumnAndRequeriesOnce)
{
    Column->SetField(u"Customer"_s);
    Column->SetFieldCaption(u"Customers"_s);
    Table.Active = true;
    // The setters above have left their own traces, so the records are cleared to watch
    // SetFieldCalc alone.
    Table.ActiveChanges.clear();
    Table.CheckConnectCalls = 0;
    // Counting is the one calculation here that a dimension accepts: it turns the column into a
    // number column with a whole-number format. The next test shows fcMax being refused in the
    // same state.
    Column->SetFieldCalc(fcCountItems);
    EXPECT_EQ(Column->Kind(), fkDouble);
    EXPECT_EQ(Column->FieldCalc(), fcCountItems);
    EXPECT_EQ(Column->Format(), u"#,##0"_s);
    // The table is closed and opened once, which already repeats the query. A CheckConnect call on
    // top would query a second time, so its counter must stay at 0.
    EXPECT_EQ(Table.ActiveChanges, (QList<bool>{false, true}));
    EXPECT_EQ(Table.CheckConnectCalls, 0);
    EXPECT_EQ(Column->RequestLine(&Table), u"COUNTITEMS=[Customer].[Customers].[Default]"_s);
}

TEST_F(TableColumn, OtherCalculationsOnlyOnValueColumns)
{
    Column->SetFieldCalc(fcMax);
    EXPECT_EQ(Column->FieldCalc(), fcSum);
    Column->SetKind(fkDouble);
    Column->SetFieldCalc(fcMax);
    EXPECT_EQ(Column->FieldCalc(), fcMax);
}

TEST_F(TableColumn, SettersRequeryOnlyWhenChanged)
{
    Column->SetField(u"Region"_s);
    // The same value again is no change, so the count stays at 1.
    Column->SetField(u"Region"_s);
    EXPECT_EQ(Table.CheckConnectCalls, 1);
    Column->Update = true;
    Column->SetKind(fkDouble); // 2
    Column->SetDivision(dvMillion);
    Column->SetHeaderHorzAlign(TTextAlign::Center);
    // While Update is set, the three changes together add a single call, from 1 to 2.
    EXPECT_EQ(Table.CheckConnectCalls, 2);
    Column->Update = false;
    Column->SetFormat(u"#,##0.0"_s); // a number column repaints
    EXPECT_EQ(Table.CheckConnectCalls, 2);
    // The format only changes how numbers are drawn, so it repaints and does not query. The count
    // of 1 also shows that the setters under Update repainted nothing.
    EXPECT_EQ(Table.RepaintCalls, 1);
    Column->SetSparkFields({u"Jan"_s, u"Feb"_s});
    // The lists are compared by content, so a second list with the same names does not query
    // again: 2 becomes 3, not 4.
    Column->SetSparkFields({u"Jan"_s, u"Feb"_s});
    EXPECT_EQ(Table.CheckConnectCalls, 3);
    // Blanks around the filter name are cut off before it is stored.
    Column->SetDrilldownFilter(u"  Regions "_s);
    EXPECT_EQ(Column->DrilldownFilter(), u"Regions"_s);
}

TEST_F(TableColumn, NothingHappensWhileTheWorksheetIsRead)
{
    // While loading, a setter may store its value but must not reach the table, rewrite the script
    // or derive the header from the caption.
    Table.Loading = true;
    Table.Script = {u"GROUP=A"_s};
    Column->SetField(u"Region"_s);
    Column->SetFieldCaption(u"B"_s);
    Column->SetSortOrder(soAsc);
    // Counters only grow, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(Table.CheckConnectCalls + Table.ViewCalls + Table.RepaintCalls, 0);
    EXPECT_EQ(Table.Script, QStringList{u"GROUP=A"_s});
    EXPECT_TRUE(Column->Header().isEmpty());
}

TEST_F(TableColumn, CaptionChangeRenamesTheScriptGroup)
{
    Table.Script = {u"GROUP=A"_s, u"ITEM=Field"_s, u"GROUP=C"_s};
    Column->SetFieldCaption(u"A"_s);
    // Put back after the first caption, so the rename starts from a known script. The group is
    // found by the old caption: GROUP=A becomes GROUP=B, while the item line and GROUP=C stay as
    // they are.
    Table.Script = {u"GROUP=A"_s, u"ITEM=Field"_s, u"GROUP=C"_s};
    Column->SetFieldCaption(u"B"_s);
    EXPECT_EQ(Table.Script, (QStringList{u"GROUP=B"_s, u"ITEM=Field"_s, u"GROUP=C"_s}));
    EXPECT_EQ(Column->Header(), u"B"_s);
    EXPECT_EQ(Column->VisualScript(), Table.Script);
}

TEST_F(TableColumn, InitOfATextColumn)
{
    // The empty last argument makes the field name serve as the caption; the second Init passes a
    // caption, and that one wins.
    Column->Init(fkString, fcSum, u"Remark"_s, QString());
    EXPECT_EQ(Column->FieldCaption(), u"Remark"_s);
    EXPECT_TRUE(Column->Format().isEmpty());
    EXPECT_EQ(Column->Width(), 80.0);
    EXPECT_EQ(Column->ColumnWidth(), 80.0f);
    // Init switches the column off, whereas a newly constructed column is enabled.
    EXPECT_FALSE(Column->Enabled());
    EXPECT_EQ(Column->Uid().size(), 32);
    Column->Init(fkDouble, fcSum, u"Revenue"_s, u"Turnover"_s);
    EXPECT_EQ(Column->FieldCaption(), u"Turnover"_s);
    // Number columns get a default format from Init; the text column above got none.
    EXPECT_EQ(Column->Format(), u"#,##0"_s);
}

TEST_F(TableColumn, AssignKeepsIdentityCaptionAndWriteBack)
{
    TIntTableColumn source;
    source.Init(fkDouble, fcMax, u"Revenue"_s, u"Turnover"_s);
    source.SetDivision(dvThousand);
    source.SetItemEditing(ieFactor);
    source.SetDrilldownFilter(u"Regions"_s);
    source.SetHeaderHorzAlign(TTextAlign::Trailing);
    source.Groups()->Add()->SetItem(u"P1"_s);
    source.SetSummaryCalc({u"SUM"_s});
    source.SetVisible(false);
    Column->SetUid(u"Mine"_s);
    Column->SetFieldCaption(u"Own"_s);
    // The setters above may already have raised the counter, so Assign is measured against this
    // snapshot. It must not start a query by itself.
    const int calls = Table.CheckConnectCalls;
    Column->Assign(&source);
    EXPECT_EQ(Table.CheckConnectCalls, calls);
    // From here to the header alignment the column keeps what it had: its uid, caption, item
    // editing, drilldown filter and alignment. The source differs in each of them, so a copied
    // value would show.
    EXPECT_EQ(Column->Uid(), u"Mine"_s);
    EXPECT_EQ(Column->FieldCaption(), u"Own"_s);
    EXPECT_EQ(Column->ItemEditing(), ieRecord);
    EXPECT_TRUE(Column->DrilldownFilter().isEmpty());
    EXPECT_EQ(Column->HeaderHorzAlign(), TTextAlign::Leading);
    EXPECT_EQ(Column->Kind(), fkDouble);
    EXPECT_EQ(Column->FieldCalc(), fcMax);
    EXPECT_EQ(Column->Division(), dvThousand);
    EXPECT_EQ(Column->Groups()->Count(), 1);
    // The group items are copies and not shared pointers. The source dies at the end of this test,
    // before the fixture's column does.
    EXPECT_NE(Column->Groups()->Items(0), source.Groups()->Items(0));
    EXPECT_EQ(Column->SummaryCalc(), QStringList{u"SUM"_s});
    EXPECT_TRUE(Column->IsCalc());
    EXPECT_FALSE(Column->Visible());
    // Taken over from the source, which Init had switched off; the column itself was still
    // enabled.
    EXPECT_FALSE(Column->Enabled());
}

TEST_F(TableColumn, UserResizeStoresTheWidthAndTellsTheTable)
{
    // DesktopMode is global and this fixture has no TearDown, so the old value is kept and
    // restored at the end. Only EXPECT checks stand between, so the last line is always reached.
    const bool desktop = DesktopMode;
    DesktopMode = true;
    Column->UserResize(140);
    EXPECT_EQ(Column->ColumnWidth(), 140.0f);
    EXPECT_EQ(Table.Resized, 1);
    // Under Update the new width is stored but the table is not told, so Resized stays at 1.
    Column->Update = true;
    Column->UserResize(150);
    EXPECT_EQ(Column->ColumnWidth(), 150.0f);
    EXPECT_EQ(Table.Resized, 1);
    Column->Update = false;
    // A table that fits its columns itself ignores the user's width: 160 is dropped and 150 stays.
    Table.AutoWidth = true;
    Column->UserResize(160);
    EXPECT_EQ(Column->ColumnWidth(), 150.0f);
    DesktopMode = desktop;
}

TEST_F(TableColumn, ColumnVisibleIsTheVisibility)
{
    Column->SetColumnVisible(false);
    EXPECT_FALSE(Column->Visible());
    // A column that appears or disappears changes the room for the others, so the table is asked
    // once to fit its widths.
    EXPECT_EQ(Table.AutoWidthCalls, 1);
}

// Request lines and binding.

struct TLineCase
{
    // Also becomes the last part of the test's name, so it has to be unique and may hold only
    // characters that are valid in an identifier.
    const char *Name;
    std::function<void(TIntTableColumn &)> Set;
    const char16_t *Line;
    const char16_t *Sort;
};

// GoogleTest finds this overload by its name and prints the case name in messages; without it a
// case would appear as raw bytes.
void PrintTo(const TLineCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class ColumnLines : public TableColumn, public testing::WithParamInterface<TLineCase>
{
};

TEST_P(ColumnLines, LineAndSortLine)
{
    // Every case starts as a dimension on Revenue, and its Set function only states what differs.
    Column->SetField(u"Revenue"_s);
    Column->SetFieldCaption(u"Revenue"_s);
    GetParam().Set(*Column);
    EXPECT_EQ(Column->RequestLine(&Table), QString::fromUtf16(GetParam().Line));
    EXPECT_EQ(Column->SortLine(), QString::fromUtf16(GetParam().Sort));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ColumnLines,
    testing::Values(
        TLineCase{"Dimension",
                  [](TIntTableColumn &c) {
                      // A dimension's last part is its format, empty here and Caption1 in the next
                      // case. Number columns put the division there instead.
                      c.SetField(u"Region"_s);
                      c.SetFieldCaption(u"Region"_s);
                  },
                  u"DIMENSION=[Region].[Region].[]", u""},
        TLineCase{"DimensionWithFormat", [](TIntTableColumn &c) { c.SetFormat(u"Caption1"_s); },
                  u"DIMENSION=[Revenue].[Revenue].[Caption1]", u""},
        TLineCase{"SumInThousandsSortedDown",
                  [](TIntTableColumn &c) {
                      // The kind comes first, because a dimension would refuse the division.
                      // dvThousand then appears as 1000 in the line, and the descending sort gets
                      // a line of its own.
                      c.SetKind(fkDouble);
                      c.SetDivision(dvThousand);
                      c.SetFieldSort(soDesc);
                  },
                  u"SUM=[Revenue].[Revenue].[1000]", u"SORT=[Revenue].[Desc]"},
        TLineCase{"GroupedSum",
                  [](TIntTableColumn &c) {
                      // Grouping puts GROUP before the calculation and appends, after the
                      // division, the date offset, the date calculation and each group item:
                      // [1000], then [-1].[YearToDate], then [Product].[P1].
                      c.SetKind(fkDouble);
                      c.SetDivision(dvThousand);
                      c.SetDateCalc(dcYearToDate);
                      c.SetDateOffset(-1);
                      TIntGroupItem *group = c.Groups()->Add();
                      group->SetDimension(u"Product"_s);
                      group->SetItem(u"P1"_s);
                  },
                  u"GROUPSUM=[Revenue].[Revenue].[1000],[-1].[YearToDate],[Product].[P1]", u""},
        TLineCase{"GroupedAverageByItemGroupOnly",
                  [](TIntTableColumn &c) {
                      // Without a date calculation its parts are still sent, as [0].[None]. The
                      // tree name goes in between dimension and item, giving three parts where the
                      // case above has two.
                      c.SetKind(fkString);
                      c.SetFieldCalc(fcAverage);
                      TIntGroupItem *group = c.Groups()->Add();
                      group->SetDimension(u"Product"_s);
                      group->SetTree(u"Main"_s);
                      group->SetItem(u"Bikes"_s);
                  },
                  u"GROUPAVERAGE=[Revenue].[Revenue].[Default],[0].[None],[Product].[Main].[Bikes]",
                  u""},
        TLineCase{"CalculatedNumber", [](TIntTableColumn &c) { c.SetKind(fkCalcDouble); },
                  u"CALCDOUBLE=[Revenue].[Revenue].[Default]", u""},
        TLineCase{"CalculatedText", [](TIntTableColumn &c) { c.SetKind(fkCalcString); },
                  u"CALCSTRING=[Revenue].[Revenue].[Default]", u""},
        TLineCase{"NoneSendsOnlyItsSort",
                  [](TIntTableColumn &c) {
                      // A column of this kind sends no request line but still sorts. The sort line
                      // names the field, so an empty caption does not matter.
                      c.SetKind(fkNone);
                      c.SetFieldCaption(QString());
                      c.SetFieldSort(soAsc);
                  },
                  u"", u"SORT=[Revenue].[Asc]"}),
    [](const testing::TestParamInfo<TLineCase> &info) { return std::string(info.param.Name); });

TEST_F(TableColumn, ColumnWithoutALineBindsToNoField)
{
    // The server answers one field per column line: a column that sends none must not take a
    // field, or every column after it would show its neighbour's values.
    auto *second = new TIntTableColumn(&Table);
    auto *third = new TIntTableColumn(&Table);
    Column->SetField(u"Region"_s);
    Column->SetFieldCaption(u"Region"_s);
    second->SetKind(fkNone);
    second->SetFieldCaption(u"Spacer"_s);
    third->SetKind(fkDouble);
    third->SetField(u"Revenue"_s);
    third->SetFieldCaption(u"Revenue"_s);
    QStringList lines;
    // Builds the lines and numbers the columns together. FieldIndex is the position among the
    // lines sent, not among the columns, so the third column gets 1 and the one without a line
    // gets -1.
    AddColumnLines({Column, second, third}, &Table, lines);
    EXPECT_EQ(lines, (QStringList{u"DIMENSION=[Region].[Region].[]"_s,
                                  u"SUM=[Revenue].[Revenue].[Default]"_s}));
    EXPECT_EQ(Column->FieldIndex, 0);
    EXPECT_EQ(second->FieldIndex, -1);
    EXPECT_EQ(third->FieldIndex, 1);
    EXPECT_EQ(second->Header(), u"Spacer"_s);
}

// Text form.

class ColumnTextForm : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        // A failed ASSERT in SetUp skips the test body, so a missing registration shows up here
        // and not as a puzzling read error.
        ASSERT_TRUE(GlobalClassRegistry().IsRegistered(u"TIntTableColumn"_s));
    }
};

TEST_F(ColumnTextForm, NewColumnWritesItsUnsetWidthAndEmptyGroupsOnly)
{
    TIntTableColumn column;
    column.setObjectName(u"Column"_s);
    QString text;
    ASSERT_TRUE(ComponentToText(&column, text));
    // -1 (not yet set) differs from the declared default 0, so it is written.
    EXPECT_EQ(text.toStdString(), "object Column: TIntTableColumn\n"
                                  "  ColumnWidth = -1.000000000000000000\n"
                                  "  Groups = <>\n"
                                  "end\n");
}

TEST_F(ColumnTextForm, EveryStoredPropertyRoundTrips)
{
    TIntTableColumn column;
    column.setObjectName(u"Column"_s);
    // A fixed uid keeps the text the same on every run, as the comparison with the golden file
    // needs.
    column.SetUid(u"0123456789ABCDEF0123456789ABCDEF"_s);
    column.SetWidth(120);
    column.SetEnabled(false);
    column.SetColumnWidth(120);
    // Must stand before the calculation, division, layout and sum: on a new column, still a
    // dimension, their setters would ignore these values and the text would lack them.
    column.SetKind(fkDouble);
    column.SetField(u"Revenue"_s);
    column.SetFieldCaption(u"Revenue"_s);
    column.SetFieldCalc(fcAverage);
    column.SetFieldSort(soDesc);
    column.SetDateCalc(dcRolling);
    column.SetDateOffset(-2);
    TIntGroupItem *group = column.Groups()->Add();
    group->SetDimension(u"Product"_s);
    group->SetFilter(u"Regions"_s);
    column.SetGroupCaption(gcCaptionFilter);
    column.SetFormat(u"#,##0.0 %"_s);
    column.SetDivision(dvMillion);
    column.SetDivisionFixed(false);
    column.SetHeaderHorzAlign(TTextAlign::Trailing);
    column.SetItemEditing(ieDistributionCreate);
    column.SetIsSum(true);
    column.SetSorting(false);
    column.SetSortOrder(soAsc);
    column.SetLayout(clPercentPoint);
    column.SetTextColor(0xFF112233);
    column.SetGreaterArrow(arRight);
    column.SetGreaterColor(0xFF00FF00);
    column.SetGreaterValue(1000.5);
    column.SetLessArrow(arNone);
    column.SetLessColor(0xFFFF0000);
    column.SetLessValue(-3);
    column.SetSparkFields({u"Jan"_s, u"Feb"_s});
    column.SetSummaryCalc({u"AVERAGE"_s});
    column.SetDrilldownFilter(u"Regions"_s);
    // Set after the caption, because a caption change writes the header too and would replace this
    // text.
    column.SetHeader(u"Revenue: North"_s);

    QString text;
    ASSERT_TRUE(ComponentToText(&column, text));
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/worksheet/golden/table-column.txt"_s));
    // Written before the comparison, so after a mismatch the actual text is there to hold against
    // the golden file. A file that cannot be opened does not fail the test.
    QFile out(TestSupport::outputFolder() + u"/table-column.txt"_s);
    if (out.open(QIODevice::WriteOnly))
        out.write(text.toUtf8());
    EXPECT_EQ(text.toStdString(), golden.toStdString());

    // Reading into a new column and writing it again compares all stored values at once; the
    // checks after that look at single values through their getters.
    TIntTableColumn fresh;
    fresh.setObjectName(u"Column"_s);
    ASSERT_TRUE(TextToComponent(&fresh, text));
    QString again;
    ASSERT_TRUE(ComponentToText(&fresh, again));
    EXPECT_EQ(again.toStdString(), text.toStdString());
    EXPECT_EQ(fresh.Header(), u"Revenue: North"_s); // the caption read later leaves it
    EXPECT_EQ(fresh.Groups()->Count(), 1);
    EXPECT_EQ(fresh.Groups()->Items(0)->Filter(), u"Regions"_s);
    EXPECT_TRUE(fresh.IsSum());
    EXPECT_EQ(fresh.Layout(), clPercentPoint);
}

TEST_F(ColumnTextForm, DeclaredDefaultOfTheWidthReadsBackAsTheNewColumnValue)
{
    TIntTableColumn column;
    column.setObjectName(u"Column"_s);
    column.SetColumnWidth(0); // stored as 10
    QString text;
    ASSERT_TRUE(ComponentToText(&column, text));
    EXPECT_TRUE(text.contains(u"ColumnWidth = 10"_s));
    TIntTableColumn fresh;
    fresh.setObjectName(u"Column"_s);
    // The text says nothing about the width, so reading leaves the constructor's -1 in place and
    // does not put in the declared default 0.
    ASSERT_TRUE(TextToComponent(&fresh, u"object Column: TIntTableColumn\nend\n"_s));
    EXPECT_EQ(fresh.ColumnWidth(), -1.0f);
}

} // namespace

namespace {

TEST_F(ColumnTextForm, ReadingHasNoSideEffectsAndEndsWithTheText)
{
    // Declared before the column and so destroyed after it, which keeps the column's table pointer
    // valid to the end.
    TTestColumnTable table;
    table.Script = {u"GROUP=Old"_s};
    TIntTableColumn column;
    column.setObjectName(u"Column"_s);
    column.SetTable(&table);
    // Matches the script's GROUP=Old on purpose: if reading the new caption ran the usual rename,
    // the script would change and the check below would fail.
    column.SetFieldCaption(u"Old"_s);
    table.CheckConnectCalls = 0;
    ASSERT_TRUE(TextToComponent(&column, u"object Column: TIntTableColumn\n"
                                         u"  Kind = fkDouble\n"
                                         u"  FieldCaption = 'New'\n"
                                         u"  IsSum = True\n"
                                         u"end\n"_s));
    EXPECT_EQ(column.Kind(), fkDouble);
    EXPECT_EQ(column.FieldCaption(), u"New"_s);
    EXPECT_TRUE(column.IsSum());
    EXPECT_EQ(table.CheckConnectCalls + table.ViewCalls, 0);
    EXPECT_EQ(table.Script, QStringList{u"GROUP=Old"_s});
    // Once the text has been read the setters work normally again: one real change, one call.
    column.SetField(u"Revenue"_s);
    EXPECT_EQ(table.CheckConnectCalls, 1);
}

} // namespace
