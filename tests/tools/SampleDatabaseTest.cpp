// The sample server's database over real HTTP: the data requests the client sends are computed
// from the base records of the sample data, written values add up in every later answer, and
// bad requests get an error text while the server keeps answering.
#include "SampleDatabaseTesting.h"

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::SampleDatabaseTest;

QStringList consolidate(const QStringList &lines)
{
    return SampleTesting::Consolidate(lines);
}

// Level 0 asks for the whole tree; level 2 stops at the areas below the root. The revenue is field
// 3 of the answer, after the node's level, kind and name.
QStringList salesTree(int level)
{
    return SampleTesting::ConsolidateTree(u"City"_s, u"Sales areas"_s, level,
                                          {u"SUM=[Revenue].[Revenue].[Default]"_s});
}

struct PairCase
{
    const char *first;
    const char *second;
    const char *figureA;
    const char *figureB;
};

TEST_F(SampleDatabaseTest, AnyTwoDimensionsAndTwoFiguresGiveTheSumsOfTheBaseRecords)
{
    const PairCase cases[] = {{"Region", "Product", "Revenue", "Cost"},
                              {"City", "Month", "Units", "Revenue"},
                              {"Product", "Quarter", "Cost", "Units"},
                              {"Year", "Region", "Revenue", "Prior"}};
    for (const PairCase &each : cases) {
        const QString first = QString::fromLatin1(each.first);
        const QString second = QString::fromLatin1(each.second);
        const QString a = QString::fromLatin1(each.figureA);
        const QString b = QString::fromLatin1(each.figureB);
        SCOPED_TRACE(QString(first + u' ' + second + u' ' + a + u' ' + b).toStdString());
        const Answer answer =
            Ask(consolidate({u"DIMENSION=["_s + first + u"].["_s + first + u"].[]"_s,
                             u"DIMENSION=["_s + second + u"].["_s + second + u"].[]"_s,
                             u"SUM=["_s + a + u"].["_s + a + u"].[Default]"_s,
                             u"SUM=["_s + b + u"].["_s + b + u"].[Default]"_s}));
        ASSERT_EQ(answer.output, QStringList{u"OK"_s});
        ASSERT_EQ(answer.table.FieldCount(), 4);
        // Only combinations that occur in the base records make a record of the answer, so the
        // expected count is that of the SQL groups, not the product of the two dimensions' sizes.
        const double groups = Sql(u"SELECT COUNT(*) FROM (SELECT 1 FROM \"Sales\" GROUP BY \""_s +
                                  first + u"\", \""_s + second + u"\")"_s);
        ASSERT_EQ(answer.table.RecordCount(), int(groups));
        for (int record = 0; record < answer.table.RecordCount(); ++record) {
            // Item texts are bound to the two question marks in the order of the dimensions, so
            // they need no quoting; column names cannot be bound and are put into the text.
            const QVariantList position{answer.text(record, 0), answer.text(record, 1)};
            const QString where =
                u" FROM \"Sales\" WHERE \""_s + first + u"\" = ? AND \""_s + second + u"\" = ?"_s;
            EXPECT_DOUBLE_EQ(answer.number(record, 2),
                             Sql(u"SELECT SUM(\""_s + a + u"\")"_s + where, position));
            EXPECT_DOUBLE_EQ(answer.number(record, 3),
                             Sql(u"SELECT SUM(\""_s + b + u"\")"_s + where, position));
        }
    }
}

TEST_F(SampleDatabaseTest, TheDemoTablesNumbersAndItsCalculatedFigures)
{
    const Answer answer = Ask(consolidate(
        {u"DIMENSION=[Region].[Region].[]"_s, u"DIMENSION=[City].[City].[]"_s,
         u"SUM=[Revenue].[Revenue].[Default]"_s, u"SUM=[Cost].[Cost].[Default]"_s,
         u"CALCDOUBLE=[Margin].[Margin].[Default]"_s, u"SUM=[Cost ratio].[Cost ratio].[Default]"_s,
         u"SUM=[Growth].[Growth].[Default]"_s, u"SUM=[Q1].[Quarters].[1000]"_s}));
    // Each of the 16 cities lies in one region, so grouping by region and city gives one record
    // per city.
    ASSERT_EQ(answer.table.RecordCount(), 16);
    // The regions in the server's order of items, their cities likewise.
    EXPECT_EQ(answer.text(0, 0), u"North"_s);
    EXPECT_EQ(answer.text(0, 1), u"Hamburg"_s);
    EXPECT_EQ(answer.text(15, 1), u"Erfurt"_s);
    EXPECT_DOUBLE_EQ(answer.number(0, 2), 1284500);
    EXPECT_DOUBLE_EQ(answer.number(0, 3), 902300);
    // Revenue less cost: 1,284,500 - 902,300.
    EXPECT_DOUBLE_EQ(answer.number(0, 4), 382200);
    // The ratio is taken from the summed figures, about 70.25, not summed from ratios of the base
    // records.
    EXPECT_DOUBLE_EQ(answer.number(0, 5), 902300.0 * 100 / 1284500);
    EXPECT_NEAR(answer.number(0, 6), 12.4, 0.01);
    EXPECT_DOUBLE_EQ(answer.number(0, 7), 282.59);
    EXPECT_DOUBLE_EQ(answer.number(1, 2), 612800);
}

TEST_F(SampleDatabaseTest, FiltersSubtablesAndSortLinesNarrowAndOrderTheRecords)
{
    const QStringList fields{u"DIMENSION=[Region].[Region].[]"_s, u"DIMENSION=[City].[City].[]"_s,
                             u"SUM=[Revenue].[Revenue].[Default]"_s};
    Answer answer = Ask(consolidate(fields + QStringList{u"FILTER=[Region].[North]"_s}));
    ASSERT_EQ(answer.table.RecordCount(), 4);
    for (int record = 0; record < 4; ++record)
        EXPECT_EQ(answer.text(record, 0), u"North"_s);

    answer = Ask(consolidate(QStringList{u"SUBTABLE=[Sales North]"_s} + fields +
                             QStringList{u"SORT=[Revenue].[Desc]"_s}));
    ASSERT_EQ(answer.table.RecordCount(), 4);
    EXPECT_EQ(answer.text(0, 1), u"Hamburg"_s);
    EXPECT_EQ(answer.text(3, 1), u"Kiel"_s);
    EXPECT_GT(answer.number(1, 2), answer.number(2, 2));

    // Items of one dimension add up, other dimensions narrow; tree nodes stand for their items.
    answer =
        Ask(consolidate(fields + QStringList{u"FILTERTREE=[Region].[Sales areas].[Mainland]"_s,
                                             u"FILTER=[City].[Kiel]"_s, u"FILTER=[City].[Essen]"_s,
                                             u"FILTER=[City].[Munich]"_s}));
    // Three cities are named, but Kiel is not under Mainland and drops out. Munich comes before
    // Essen although the request names it later: without a SORT line the dimension's order holds.
    ASSERT_EQ(answer.table.RecordCount(), 2);
    EXPECT_EQ(answer.text(0, 1), u"Munich"_s);
    EXPECT_EQ(answer.text(1, 1), u"Essen"_s);

    // The attribute picks regions by their manager and FILTERFIELD compares a figure; a city must
    // pass both.
    answer = Ask(consolidate(fields + QStringList{u"FILTERATTRIBUTE=[Region].[Manager].[Huber]"_s,
                                                  u"FILTERFIELD=[Revenue].[Greater].[1000000]"_s}));
    ASSERT_EQ(answer.table.RecordCount(), 2);
    EXPECT_EQ(answer.text(0, 1), u"Munich"_s);
    EXPECT_EQ(answer.text(1, 1), u"Stuttgart"_s);
}

// The steps build on each other: each write changes the database that the next tree is read from,
// so they cannot be reordered without new numbers.
TEST_F(SampleDatabaseTest, TheTreeSumsItsLeavesAndWrittenValuesAddUp)
{
    Answer tree = Ask(salesTree(0));
    // One root, four areas and 16 cities. A node stands before its children, so record 0 is the
    // root, 1 the area North and 2 its first city, Hamburg.
    ASSERT_EQ(tree.table.RecordCount(), 21);
    EXPECT_EQ(tree.text(0, 2), u"All=All areas"_s);
    EXPECT_EQ(tree.table.GetValue(0, 0).ToDouble(), 1);
    EXPECT_DOUBLE_EQ(tree.number(0, 3), 13814400);
    EXPECT_EQ(tree.text(2, 1), u"Item"_s);
    EXPECT_DOUBLE_EQ(tree.number(2, 3), 1284500);
    EXPECT_EQ(Ask(salesTree(2)).table.RecordCount(), 5);

    // The value is the new total for Hamburg, not an amount to add: 2,000,000 in place of
    // 1,284,500 is 715,500 more, which North and the root must gain as well.
    Answer written = Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[2000000]"_s,
                          u"ITEM=[City].[Hamburg]"_s});
    EXPECT_EQ(written.output, QStringList{u"OK"_s});
    tree = Ask(salesTree(0));
    EXPECT_DOUBLE_EQ(tree.number(2, 3), 2000000);
    EXPECT_DOUBLE_EQ(tree.number(1, 3), 2964500 + 715500);
    EXPECT_DOUBLE_EQ(tree.number(0, 3), 13814400 + 715500);

    // A value spread over a node goes to its leaves in proportion to what they hold.
    written = Ask({u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[3000000]"_s,
                   u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s,
                   u"FILTERTREE=[City].[Sales areas].[North]"_s});
    EXPECT_EQ(written.output, QStringList{u"OK"_s});
    tree = Ask(salesTree(0));
    // North held 3,680,000 and is brought down to 3,000,000, so Hamburg goes from 2,000,000 to
    // about 1,630,434.78. Dividing over base records rounds, hence the tolerance.
    EXPECT_NEAR(tree.number(1, 3), 3000000, 1e-6);
    EXPECT_NEAR(tree.number(2, 3), 2000000.0 * 3000000 / 3680000, 1e-6);

    // Over records that hold nothing, evenly.
    Ask({u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[0]"_s,
         u"FILTER=[City].[Kiel]"_s});
    // With all of Kiel's records at 0 there are no proportions to keep, so each of the 48 gets
    // 100.
    Ask({u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[4800]"_s,
         u"FILTER=[City].[Kiel]"_s});
    // MAX shows the even split; a SUM would be 4800 however the value was divided.
    EXPECT_DOUBLE_EQ(
        Sql(u"SELECT MAX(\"Revenue\") FROM \"Sales\" WHERE \"City\" = ?"_s, {u"Kiel"_s}),
        4800.0 / 48);

    // A fresh database knows nothing of it.
    TestServer other;
    // Written values live in the running database, not in the sample files: a second server that
    // loads the sample anew must answer the same request differently.
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(TestSupport::LoadSampleDatabase(other));
    EXPECT_NE(TestSupport::PostRequest(other, salesTree(0)),
              TestSupport::PostRequest(Server, salesTree(0)));
}

TEST_F(SampleDatabaseTest, ARuleThatMatchesStillAnswersFirst)
{
    // The rule is loaded after SetUp attached the database and still goes first. The item "Fixed"
    // comes from its record line, not from the base records.
    ASSERT_TRUE(Server.loadFixtures(u"rule CONSOLIDATE RECORDS\nmatch FILTER=[City].[Kiel]\n"
                                    "output OK\nfield City String\nrecord Fixed\n"_s));
    Answer answer = Ask(consolidate({u"DIMENSION=[City].[City].[]"_s, u"FILTER=[City].[Kiel]"_s}));
    EXPECT_EQ(answer.text(0, 0), u"Fixed"_s);
    // The rule's match line is absent here, so the request goes on to the database.
    answer = Ask(consolidate({u"DIMENSION=[City].[City].[]"_s, u"FILTER=[City].[Essen]"_s}));
    EXPECT_EQ(answer.text(0, 0), u"Essen"_s);
}

// `error` is the message without the leading "Error: ", which the loop adds.
struct BadCase
{
    const char *name;
    QStringList lines;
    const char *error;
};

TEST_F(SampleDatabaseTest, BadRequestsGetAnErrorTextAndTheServerKeepsAnswering)
{
    const QStringList region{u"DIMENSION=[Region].[Region].[]"_s};
    // The long line is number 9 since Consolidate puts seven header lines first and the region is
    // the eighth. A calculation is described by its VISUAL lines: the division takes Revenue and
    // then z, the number 0, as its divisor. The table name holding a DROP TABLE must come back as
    // an unknown name and not run as SQL.
    const BadCase cases[] = {
        {"unknown command",
         {u"FROBNICATE RECORDS"_s, u"TABLE=[Sales]"_s},
         "The command \"FROBNICATE RECORDS\" is not known."},
        {"unknown table",
         {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales\"; DROP TABLE \"Sales]"_s},
         "The table \"Sales\"; DROP TABLE \"Sales\" is not known."},
        {"unknown field", consolidate(region + QStringList{u"SUM=[Profit].[Profit].[Default]"_s}),
         "The field \"Profit\" is not in the table \"Sales\"."},
        {"unknown dimension", consolidate({u"DIMENSION=[Colour].[Colour].[]"_s}),
         "The dimension \"Colour\" is not in the table \"Sales\"."},
        {"unknown item", consolidate(region + QStringList{u"FILTER=[Region].[Atlantis]"_s}),
         "The item \"Atlantis\" is not in the dimension \"Region\"."},
        {"division by zero",
         consolidate(region + QStringList{u"CALCDOUBLE=[Per].[Per].[Default]"_s,
                                          u"VISUALGROUP=Per"_s, u"VISUALITEM=Number"_s,
                                          u"VISUALITEMID=z"_s, u"VISUALITEMINPUT=0"_s,
                                          u"VISUALITEM=Division"_s, u"VISUALITEMID=d"_s,
                                          u"VISUALITEMINPUT=Revenue"_s, u"VISUALITEMINPUT=z"_s}),
         "The calculation \"Per\" divides by zero."},
        {"calculation naming itself",
         consolidate(region + QStringList{u"CALCDOUBLE=[Self].[Self].[Default]"_s,
                                          u"VISUALGROUP=Self"_s, u"VISUALITEM=Field"_s,
                                          u"VISUALITEMID=f"_s, u"VISUALITEMINPUT=Self"_s}),
         "The calculation \"Self\" refers to itself."},
        {"line of 1 MB", consolidate(region + QStringList{u"FILTER=["_s + QString(1 << 20, u'x')}),
         "Line 9 of the request is longer than 65536 characters."},
        {"sort on a field not asked for", consolidate(region + QStringList{u"SORT=[Cost].[Asc]"_s}),
         "The sort field \"Cost\" is not among the fields of the request."},
        {"broken line", consolidate({u"DIMENSION=[Region"_s}),
         "The request line \"DIMENSION=[Region\" cannot be read."},
        {"calculated figure written",
         {u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Margin].[5]"_s, u"ITEM=[City].[Kiel]"_s},
         "The calculated figure \"Margin\" cannot be written."}};
    // All cases go to the same server and database, so each also shows that the server survived
    // the one before. Ask fails the test on a reply that cannot be read, so a refusal must be well
    // formed too.
    for (const BadCase &each : cases) {
        SCOPED_TRACE(each.name);
        const Answer answer = Ask(each.lines);
        EXPECT_EQ(answer.output, QStringList{u"Error: "_s + QString::fromUtf8(each.error)});
    }
    // The total is that of the untouched sample: the refused write changed nothing and the table
    // Sales is still there.
    EXPECT_DOUBLE_EQ(Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s), 13814400);
    const Answer after =
        Ask(consolidate(region + QStringList{u"SUM=[Revenue].[Revenue].[Default]"_s}));
    EXPECT_EQ(after.table.RecordCount(), 4);
}

TEST(SampleModelTest, DataTextErrorsNameTheirLine)
{
    SampleModel model;
    QStringList errors;
    model.read(u"dimension Region\nitem North\n\ntable T\ndimensions Region\nnumbers A\n"
               "record North | x\nrecord North\nfrobnicate\n"_s,
               u"t.data"_s, errors);
    model.check(errors);
    // A record of T needs two values, one for its dimension and one for its number. The extra
    // parentheses keep the macro from taking the commas in the braces as separate arguments.
    EXPECT_EQ(errors, (QStringList{u"t.data:7: \"x\" is no number"_s,
                                   u"t.data:8: a record of \"T\" needs 2 values, not 1"_s,
                                   u"t.data:9: unknown line \"frobnicate\""_s}));
}

} // namespace
