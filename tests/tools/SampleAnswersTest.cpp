// The sample database answers as the analytics server would over real HTTP: a tree filter's
// lines and a group's items add up, counts of items hold at every node of a tree, text field
// filters compare texts, writes keep every sum a finite number, a shared calculation is
// computed once while other requests are answered, and bad input gets one error line.
#include "SampleDatabaseTesting.h"
#include "SampleModel.h"

#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::Consolidate;
using SampleTesting::SampleDatabaseTest;

// Together with Revenue this gives one record per region, with the region in column 0 and its sum
// in column 1. Many tests below rely on these positions.
const QString RegionRevenue = u"DIMENSION=[Region].[Region].[]"_s;
const QString Revenue = u"SUM=[Revenue].[Revenue].[Default]"_s;

// "?,?,?" for the items, to put into an SQL condition of the test's own.
QString marks(const QVariantList &items)
{
    // One mark per item, so the text must be used with the same list as bound values. An empty
    // list gives an empty text.
    return QStringList(items.size(), u"?"_s).join(u',');
}

// A calculation whose steps each add the step before to itself, `steps` in all.
QStringList doublingChain(const QString &name, int steps)
{
    // The first step reads the Revenue field itself. Step k is worth 2^k times the revenue: s0 is
    // R, s1 is 2R, s2 is 4R.
    QStringList lines{u"VISUALGROUP="_s + name, u"VISUALITEM=Field"_s, u"VISUALITEMID=s0"_s,
                      u"VISUALITEMINPUT=Revenue"_s};
    // Starts at 1 because s0 stands already; with `steps` at 1 or below, the result is that one
    // step.
    for (int step = 1; step < steps; ++step) {
        const QString previous = u"VISUALITEMINPUT=s"_s + QString::number(step - 1);
        // The previous step is named as input twice. That makes the value double, and it also
        // doubles the work for a server that computes each input anew.
        lines += QStringList{u"VISUALITEM=Addition"_s, u"VISUALITEMID=s"_s + QString::number(step),
                             previous, previous};
    }
    return lines;
}

TEST_F(SampleDatabaseTest, ATreeFiltersSumAndItsItemOfAnotherBranchAddUp)
{
    // "Coastal regions" (a sum) and "Southern region" (an item of the other branch).
    const QStringList treeFilter{u"FILTERTREE=[Region].[Sales areas].[Coast]"_s,
                                 u"FILTER=[Region].[South]"_s};
    // Both filters are on Region, so they have to be joined by OR. Joined by AND they would leave
    // no record, as none lies in North and South at once.
    Answer answer = Ask(Consolidate(QStringList{RegionRevenue, Revenue} + treeFilter));
    // Stops on an error reply, whose table would have no records to look at.
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 2);
    for (const QString &region : {u"North"_s, u"South"_s}) {
        SCOPED_TRACE(region.toStdString());
        const int record = answer.find(region);
        // The record number is used as an index next, so a missing region must end the test here.
        ASSERT_GE(record, 0);
        EXPECT_DOUBLE_EQ(
            answer.number(record, 1),
            Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"Region\" = ?"_s, {region}));
    }

    // A filter on another dimension still narrows the union.
    answer = Ask(Consolidate(
        QStringList{u"SUM=[Revenue].[Revenue].[Default]"_s, u"FILTER=[Product].[P2]"_s} +
        treeFilter));
    // Without a DIMENSION line the answer is a single record, and the sum moves to column 0.
    ASSERT_EQ(answer.table.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(answer.number(0, 0),
                     Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"Region\" IN "
                         "('North', 'South') AND \"Product\" = 'P2'"_s));
}

TEST_F(SampleDatabaseTest, AColumnGroupedByAFilterOfSeveralItemsSumsOverThemAll)
{
    // An items filter's query line, a tree filter's (a sum and an item), and an items filter
    // beside a group on another dimension.
    const Answer answer = Ask(Consolidate(
        {u"DIMENSION=[Product].[Product].[]"_s,
         u"GROUPSUM=[Revenue].[Two regions].[Default],[0].[None],[Region].[North],[Region].[South]"_s,
         u"GROUPSUM=[Revenue].[North and Munich].[Default],[0].[None],[City].[Sales areas].[North],"
         "[City].[Munich]"_s,
         u"GROUPSUM=[Cost].[January].[Default],[0].[None],[Region].[North],[Region].[East],"
         "[Month].[2026-01]"_s}));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 4);
    // The first four are the cities expected under the tree's sum North; Munich is the single item
    // named beside it.
    const QVariantList cities{u"Hamburg"_s, u"Bremen"_s, u"Hanover"_s, u"Kiel"_s, u"Munich"_s};
    for (int record = 0; record < 4; ++record) {
        const QString product = answer.text(record, 0);
        SCOPED_TRACE(product.toStdString());
        EXPECT_DOUBLE_EQ(answer.number(record, 1),
                         Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"Product\" = ? AND "
                             "\"Region\" IN ('North', 'South')"_s,
                             {product}));
        // The product comes first in the bound values because its mark stands before those of the
        // cities.
        EXPECT_DOUBLE_EQ(answer.number(record, 2),
                         Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"Product\" = ? AND "
                             "\"City\" IN ("_s +
                                 marks(cities) + u')',
                             QVariantList{product} + cities));
        // Two items of one dimension widen the filter, while the month, on another dimension,
        // narrows it.
        EXPECT_DOUBLE_EQ(answer.number(record, 3),
                         Sql(u"SELECT SUM(\"Cost\") FROM \"Sales\" WHERE \"Product\" = ? AND "
                             "\"Region\" IN ('North', 'East') AND \"Month\" = '2026-01'"_s,
                             {product}));
        // If the filter matched nothing, both sides could be 0 and agree. This makes sure real
        // costs were compared.
        EXPECT_GT(answer.number(record, 3), 0);
    }
}

TEST_F(SampleDatabaseTest, ATreeCountsTheDifferentItemsAtEveryNode)
{
    // Counts of different items cannot be added up the tree: a product sold in both North and
    // South counts once for Germany, not twice. Each node has to be counted from its own records.
    const Answer tree = Ask(SampleTesting::ConsolidateTree(
        u"Region"_s, u"Sales areas"_s, 0,
        {u"COUNTITEMS=[Product].[Products].[Default]"_s, u"COUNTITEMS=[Month].[Months].[Default]"_s,
         u"COUNTITEMS=[City].[Cities].[Default]"_s}));
    ASSERT_EQ(tree.output, QStringList{u"OK"_s});
    // The regions below each node of the tree, as the dimension file gives them.
    const QList<QPair<QString, QVariantList>> nodes{
        {u"Germany=All regions"_s, {u"North"_s, u"South"_s, u"East"_s, u"West"_s}},
        {u"Coast=Coastal regions"_s, {u"North"_s}},
        {u"North=Northern region"_s, {u"North"_s}},
        {u"Mainland=Mainland regions"_s, {u"South"_s, u"East"_s, u"West"_s}},
        {u"South=Southern region"_s, {u"South"_s}}};
    for (const auto &[node, regions] : nodes) {
        SCOPED_TRACE(node.toStdString());
        // Stays -1 if no record carries the node's label, which the assertion after the loop
        // catches.
        int record = -1;
        for (int each = 0; each < tree.table.RecordCount(); ++each) {
            // Column 2 of a tree answer holds the node as its id, an equals sign and its caption.
            // The figures start at column 3.
            if (tree.text(each, 2) == node)
                record = each;
        }
        ASSERT_GE(record, 0);
        // The same condition serves the three counts, with one mark for each region below the
        // node.
        const QString where = u" FROM \"Sales\" WHERE \"Region\" IN ("_s + marks(regions) + u')';
        // Columns 3, 4 and 5 follow the order of the COUNTITEMS lines in the request: products,
        // months, cities.
        EXPECT_DOUBLE_EQ(tree.number(record, 3),
                         Sql(u"SELECT COUNT(DISTINCT \"Product\")"_s + where, regions));
        EXPECT_DOUBLE_EQ(tree.number(record, 4),
                         Sql(u"SELECT COUNT(DISTINCT \"Month\")"_s + where, regions));
        EXPECT_DOUBLE_EQ(tree.number(record, 5),
                         Sql(u"SELECT COUNT(DISTINCT \"City\")"_s + where, regions));
    }
    // Fixed numbers for the top node, so that the test does not rest on the SQL comparison alone.
    EXPECT_DOUBLE_EQ(tree.number(0, 3), 4);
    EXPECT_DOUBLE_EQ(tree.number(0, 4), 12);
}

// A small shop table of the test's own, behind its own server.
class SmallDataTest : public testing::Test
{
protected:
    // Goes from text to model to database and then connects the database to the server. A failed
    // assertion in here keeps the test's body from running.
    void SetUp() override
    {
        ASSERT_TRUE(Server.start());
        SampleModel model;
        QStringList errors;
        // The last record is written as "south" and "p2" on purpose, for the test of spelling, and
        // has an empty note, for the text filters.
        model.read(u"dimension Region\nitem North | Northern region\nitem South | Southern region\n"
                   "dimension Product\nitem P1\nitem P2\nitem P3\n"
                   "table Shop\ndimensions Region | Product\nnumbers Amount\ntexts Note\n"
                   "record North | P1 | 10 | Coastal shop\nrecord North | P2 | 20 | inland\n"
                   "record South | P1 | 30 | Shop by the coast\nrecord south | p2 | 40 | \n"_s,
                   u"small.data"_s, errors);
        // Adds to the same list as the reading, so the one assertion below covers both.
        model.check(errors);
        ASSERT_EQ(errors, QStringList());
        Database = std::make_shared<SampleDatabase>();
        ASSERT_TRUE(Database->load(model));
        // The lambda holds its own shared pointer. Members are destroyed in reverse order, so
        // Database goes before Server, and the server's handler still needs a living database
        // until then.
        Server.setFallback(
            [database = Database](const QStringList &lines) { return database->answer(lines); });
    }

    // Sends the lines through the server and reads the reply back, so the encoding of the answer
    // is tested along with its content.
    Answer Ask(const QStringList &lines)
    {
        return SampleTesting::Read(TestSupport::PostRequest(Server, lines));
    }

    TestServer Server;
    std::shared_ptr<SampleDatabase> Database;
};

struct TextFilterCase
{
    // The comparison and its text, both in brackets; the test puts the field's name in front.
    const char *condition;
    // The sum of Amount over the records the condition lets through. The four amounts 10, 20, 30
    // and 40 give a different sum for every choice of two or fewer records except a few, so a
    // wrong match usually shows.
    double total;
};

TEST_F(SmallDataTest, AFieldFilterOnATextComparesTexts)
{
    // The notes: "Coastal shop" 10, "inland" 20, "Shop by the coast" 30, none 40.
    const TextFilterCase cases[] = {{"[Contains].[shop]", 40}, {"[NotContains].[SHOP]", 60},
                                    {"[Starts].[shop]", 30},   {"[Ends].[Shop]", 10},
                                    {"[Equal].[INLAND]", 20},  {"[Unequal].[inland]", 80},
                                    {"[Greater].[m]", 30},     {"[GreaterEqual].[inland]", 50},
                                    {"[Less].[b]", 40},        {"[LessEqual].[Coastal shop]", 50}};
    // Letter case must not count. "[Less].[b]" matches just the empty note, 40; by character codes
    // the capitals C and S would come before b and the sum would be 80. An empty note takes part
    // like any text: "[NotContains].[SHOP]" gives 20 + 40 = 60.
    for (const TextFilterCase &each : cases) {
        SCOPED_TRACE(each.condition);
        const Answer answer =
            Ask(Consolidate({u"SUM=[Amount].[Amount].[Default]"_s,
                             u"FILTERFIELD=[Note]."_s + QString::fromLatin1(each.condition)},
                            u"Shop"_s));
        ASSERT_EQ(answer.output, QStringList{u"OK"_s});
        ASSERT_EQ(answer.table.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(answer.number(0, 0), each.total);
    }
    const Answer unknown = Ask(Consolidate(
        {u"SUM=[Amount].[Amount].[Default]"_s, u"FILTERFIELD=[Note].[Between].[a]"_s}, u"Shop"_s));
    // An unknown comparison has to be refused by name, since a sum without the filter would look
    // like a valid answer.
    EXPECT_EQ(unknown.output, QStringList{u"Error: The comparison \"Between\" is not known."_s});
}

TEST_F(SmallDataTest, AnItemInAnotherCaseIsTheSameItem)
{
    const QStringList byRegion{u"DIMENSION=[Region].[Region].[]"_s,
                               u"SUM=[Amount].[Amount].[Default]"_s};
    Answer answer = Ask(Consolidate(byRegion, u"Shop"_s));
    // Two records and not three: "south" must not form a group of its own.
    ASSERT_EQ(answer.table.RecordCount(), 2);
    EXPECT_EQ(answer.text(1, 0), u"South"_s);
    // 30 from the record written "South" plus 40 from the one written "south".
    EXPECT_DOUBLE_EQ(answer.number(1, 1), 70);

    // A new record written in other letters joins the item as the dimension spells it.
    answer = Ask({u"SET RECORD"_s, u"TABLE=[Shop]"_s, u"VALUE=[Amount].[5]"_s,
                  u"ITEM=[Region].[NORTH]"_s, u"ITEM=[Product].[p3]"_s});
    // No record existed for North and P3, so this write has to create one.
    EXPECT_EQ(answer.output, QStringList{u"OK"_s});
    answer = Ask(Consolidate(byRegion + QStringList{u"FILTER=[Region].[North]"_s}, u"Shop"_s));
    ASSERT_EQ(answer.table.RecordCount(), 1);
    // 10 + 20 from the records loaded at the start, plus the 5 just written.
    EXPECT_DOUBLE_EQ(answer.number(0, 1), 35);
    // Looks at the stored row itself: the new record must be there once, under the dimension's
    // spelling.
    EXPECT_EQ(Database
                  ->queryValue(u"SELECT COUNT(*) FROM \"Shop\" WHERE \"Region\" = 'North' "
                               "AND \"Product\" = 'P3'"_s)
                  .toInt(),
              1);
    // A third region here would mean that the letters of the request had been stored as they came.
    EXPECT_EQ(Database->queryValue(u"SELECT COUNT(DISTINCT \"Region\") FROM \"Shop\""_s).toInt(),
              2);
}

TEST_F(SampleDatabaseTest, WritesThatAreNoFiniteNumberAreRefusedAndChangeNothing)
{
    const QString total = u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s;
    const QString kiel = u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"City\" = 'Kiel'"_s;
    // Taken before the first write, as the reference both for the refused writes and for the valid
    // one at the end.
    const double totalBefore = Sql(total);
    const double kielBefore = Sql(kiel);
    // Also numbers so small that a ratio of them would be infinite, and a value whose share of
    // each of Kiel's records would be that small.
    const char *values[] = {"inf", "-inf", "nan",      "1e308",  "1e400",   "-0",    "0x10",
                            "1,5", "",     "4.9e-324", "1e-300", "-1e-101", "1e-100"};
    for (const char *value : values) {
        SCOPED_TRACE(value);
        // The request names the city and no other dimension, so the value is meant for Kiel's
        // records together and would be spread over them.
        const Answer answer = Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s,
                                   u"VALUE=[Revenue].["_s + QString::fromLatin1(value) + u']',
                                   u"ITEM=[City].[Kiel]"_s});
        // Guards the calls of first() below, which need a non-empty list.
        ASSERT_EQ(answer.output.size(), 1);
        EXPECT_TRUE(answer.output.first().startsWith(u"Error: "_s))
            << answer.output.first().toStdString();
        // Checked after each value, so that the trace names the one that changed something.
        EXPECT_DOUBLE_EQ(Sql(total), totalBefore);
    }
    // A factor whose products overflow is refused as well.
    Answer answer = Ask({u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"FACTOR=[Revenue].[1e305]"_s,
                         u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s,
                         u"FILTERTREE=[City].[Sales areas].[North]"_s});
    // The factor 1e305 is a finite number itself; a revenue of 2000 times it would be 2e308,
    // beyond the largest double of about 1.8e308. Reading with value(0) gives an empty text, and
    // so a plain failure, if no line came back.
    EXPECT_TRUE(answer.output.value(0).startsWith(u"Error: "_s));
    EXPECT_DOUBLE_EQ(Sql(total), totalBefore);

    // A normal write must still work after the refused ones.
    answer = Ask({u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[4000]"_s,
                  u"ITEM=[City].[Kiel]"_s});
    EXPECT_EQ(answer.output, QStringList{u"OK"_s});
    // Compared with a tolerance, because the 4000 is the sum of shares that may each be rounded.
    EXPECT_NEAR(Sql(kiel), 4000, 1e-6);
    // The total may move only by the difference between Kiel's old and new sums, which shows that
    // no other city was touched.
    EXPECT_NEAR(Sql(total), totalBefore - kielBefore + 4000, 1e-6);
    const Answer regions = Ask(Consolidate({RegionRevenue, Revenue}));
    // The new value must also appear in a consolidated answer, not just in the table.
    EXPECT_NEAR(regions.number(regions.find(u"North"_s), 1),
                Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"Region\" = 'North'"_s), 1e-6);
}

TEST_F(SampleDatabaseTest, ASharedCalculationIsComputedOnceWhileOtherRequestsAreAnswered)
{
    // 60 steps each adding the step before to itself: 2^59 evaluations of the first step if
    // shared steps were computed anew, which no request would live to see.
    const QStringList deep =
        Consolidate(QStringList{RegionRevenue, Revenue, u"CALCDOUBLE=[Deep].[Deep].[Default]"_s} +
                    doublingChain(u"Deep"_s, 60));
    // Written by the other thread and read after join(), so it needs no lock.
    QByteArray deepBody;
    // The thread only fetches the raw reply. Its captures are references to locals, which is sound
    // because the thread is joined before they go out of scope.
    std::thread other(
        [this, &deep, &deepBody] { deepBody = TestSupport::PostRequest(Server, deep); });
    // Sent while the deep request may still be running. Do not put an ASSERT between the start of
    // the thread and join(): it would return from the test, and destroying a thread that is still
    // joinable ends the program.
    const Answer plain = Ask(Consolidate({RegionRevenue, Revenue}));
    other.join();
    EXPECT_EQ(plain.table.RecordCount(), 4);
    const Answer answer = SampleTesting::Read(deepBody);
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 4);
    for (int record = 0; record < 4; ++record) {
        const double revenue = Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"Region\" = ?"_s,
                                   {answer.text(record, 0)});
        EXPECT_DOUBLE_EQ(answer.number(record, 1), revenue);
        // Sixty steps are 59 doublings, since the first step just reads the field. Doubling
        // changes only the exponent of a double, so no rounding error builds up even at this size.
        EXPECT_DOUBLE_EQ(answer.number(record, 2), std::ldexp(revenue, 59));
        // Uses the same record number for both answers, so the two requests must return the
        // regions in the same order.
        EXPECT_DOUBLE_EQ(plain.number(record, 1), revenue);
    }
}

TEST_F(SampleDatabaseTest, TwoWritesRacingOnOneRecordLeaveOneOfThem)
{
    const QString kiel = u"SELECT SUM(\"Revenue\") FROM \"Sales\" WHERE \"City\" = 'Kiel'"_s;
    // What the other cities add up to. Neither writer may change it.
    const double rest = Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s) - Sql(kiel);
    // One list for each writer, so the threads share no list and need no lock for it.
    QStringList outputs[2];
    // Sends the same write 20 times and collects the replies. The repetition gives the two writers
    // many chances to overlap.
    auto writer = [this](const QString &value, QStringList &output) {
        for (int round = 0; round < 20; ++round) {
            output += SampleTesting::Read(
                          TestSupport::PostRequest(Server, {u"SET RECORD"_s, u"TABLE=[Sales]"_s,
                                                            u"VALUE=[Revenue].["_s + value + u']',
                                                            u"ITEM=[City].[Kiel]"_s}))
                          .output;
        }
    };
    // std::thread copies its arguments, so the list has to be wrapped in std::ref for the lambda
    // to fill the original.
    std::thread first(writer, u"100"_s, std::ref(outputs[0]));
    // The test's own thread is the second writer, running against the first.
    writer(u"200"_s, outputs[1]);
    first.join();
    // Each of the 20 replies must be OK: a write that meets another has to wait its turn, not
    // fail.
    for (const QStringList &output : outputs)
        EXPECT_EQ(output, QStringList(20, u"OK"_s));
    const double written = Sql(kiel);
    // Either writer may come last, so both values are right. A mixture is not: if half of Kiel's
    // sum came from each write, the result would be 150.
    EXPECT_TRUE(std::abs(written - 100) < 1e-6 || std::abs(written - 200) < 1e-6) << written;
    EXPECT_NEAR(Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s), rest + written, 1e-6);
}

// A calculated figure of the sample data on one record, in SQL of the test's own.
struct RecordFigure
{
    // The field name used in the request, and also the first word of the column's caption.
    const char *name;
    // An expression for a single record. It is placed inside an aggregate function, so it must not
    // aggregate anything itself.
    const char *sql;
};

TEST_F(SampleDatabaseTest, CountAverageMinAndMaxOfACalculatedFigureAreTakenRecordByRecord)
{
    // A zero divisor gives 0, not an error or a gap, and such a record still counts in the
    // average. Writing 100.0 makes the division a floating-point one. With Revenue 120 and Prior
    // 100, Growth is 20.
    const RecordFigure figures[] = {
        {"Trend", "(\"Revenue\" - \"Prior\")"},
        {"Growth",
         "(CASE WHEN \"Prior\" = 0 THEN 0 ELSE (\"Revenue\" - \"Prior\") * 100.0 / \"Prior\" END)"},
        {"MarginPercent", "(CASE WHEN \"Revenue\" = 0 THEN 0 ELSE (\"Revenue\" - \"Cost\") * "
                          "100.0 / \"Revenue\" END)"}};
    // The request's words and the SQL functions are matched by position, so the two lists must
    // keep the same order.
    const QStringList aggregates{u"COUNT"_s, u"AVERAGE"_s, u"MIN"_s, u"MAX"_s};
    const QStringList sqlAggregates{u"COUNT"_s, u"AVG"_s, u"MIN"_s, u"MAX"_s};
    QStringList lines{RegionRevenue};
    // Three figures with four aggregates each give twelve columns after the region.
    for (const RecordFigure &figure : figures) {
        for (const QString &aggregate : aggregates) {
            const QString name = QString::fromLatin1(figure.name);
            lines.append(aggregate + u"=["_s + name + u"].["_s + name + u' ' + aggregate +
                         u"].[Default]"_s);
        }
    }
    const Answer answer = Ask(Consolidate(lines));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 4);
    // Drops the DIMENSION line, because the tree request names its dimension itself.
    const Answer tree =
        Ask(SampleTesting::ConsolidateTree(u"Region"_s, u"Sales areas"_s, 0, lines.mid(1)));
    ASSERT_EQ(tree.output, QStringList{u"OK"_s});
    ASSERT_EQ(tree.text(0, 2), u"Germany=All regions"_s);
    for (int record = 0; record < 4; ++record) {
        const QString region = answer.text(record, 0);
        // Runs on across the figures: Trend takes columns 1 to 4, Growth 5 to 8, MarginPercent 9
        // to 12. In the tree the figures begin at column 3, hence the shift by 2 when its top node
        // is read.
        int field = 1;
        for (const RecordFigure &figure : figures) {
            for (qsizetype a = 0; a < aggregates.size(); ++a, ++field) {
                SCOPED_TRACE(QString(region + u' ' + aggregates.at(a) + u' ' +
                                     QString::fromLatin1(figure.name))
                                 .toStdString());
                const QString value = u"SELECT "_s + sqlAggregates.at(a) + u'(' +
                                      QString::fromLatin1(figure.sql) + u") FROM \"Sales\""_s;
                // Working from sums would give other values. For revenues 20 and 100 with priors
                // 10 and 100, the growths are 100 and 0 and their average is 50, while the growth
                // of the sums, 120 against 110, is about 9.1.
                EXPECT_NEAR(answer.number(record, field),
                            Sql(value + u" WHERE \"Region\" = ?"_s, {region}), 1e-9);
                // The tree's top node covers every record.
                if (record == 0)
                    EXPECT_NEAR(tree.number(0, field + 2), Sql(value), 1e-9);
            }
        }
        // A count of records, as of a base figure, and never the figure itself.
        const double records =
            Sql(u"SELECT COUNT(\"Revenue\") FROM \"Sales\" WHERE \"Region\" = ?"_s, {region});
        // Column 1 is the COUNT of Trend, the first aggregate of the first figure.
        EXPECT_DOUBLE_EQ(answer.number(record, 1), records);
        EXPECT_NE(answer.number(record, 1),
                  Sql(u"SELECT SUM(\"Revenue\") - SUM(\"Prior\") FROM \"Sales\" WHERE "
                      "\"Region\" = ?"_s,
                      {region}));
    }
}

struct BadInput
{
    // Shown in the trace of a failure, since the cases run in one loop.
    const char *name;
    QStringList lines;
    // A part is enough, so long names and wordings that vary need not be repeated in full.
    const char *error; // a part of the error line
};

// A request with 100,000 filters on towns the dimension does not have. The expected error names
// Town 0, the first of them, so the reply must not grow with the number of bad items.
QStringList manyItems()
{
    QStringList lines{RegionRevenue, Revenue};
    for (int item = 0; item < 100000; ++item)
        lines.append(u"FILTER=[City].[Town "_s + QString::number(item) + u']');
    return lines;
}

TEST_F(SampleDatabaseTest, BadInputGetsOneErrorLineAndChangesNothing)
{
    const QStringList regions{RegionRevenue, Revenue};
    const QStringList kiel{u"ITEM=[City].[Kiel]"_s};
    // Puts the text into the brackets unchanged, so an empty text gives "[Revenue].[]" and
    // malformed numbers reach the server as they are.
    auto write = [&kiel](const QString &value) {
        return QStringList{u"SET RECORD"_s, u"TABLE=[Sales]"_s,
                           u"VALUE=[Revenue].["_s + value + u']'} +
               kiel;
    };
    // Step a takes b as input and b takes a, so neither can be computed first. Following the
    // inputs without noticing the circle would never end.
    const QStringList circle{u"CALCDOUBLE=[Circle].[Circle].[Default]"_s,
                             u"VISUALGROUP=Circle"_s,
                             u"VISUALITEM=Addition"_s,
                             u"VISUALITEMID=a"_s,
                             u"VISUALITEMINPUT=b"_s,
                             u"VISUALITEMINPUT=1"_s,
                             u"VISUALITEM=Addition"_s,
                             u"VISUALITEMID=b"_s,
                             u"VISUALITEMINPUT=a"_s,
                             u"VISUALITEMINPUT=1"_s};
    // Some cases are malformed; others, such as date offsets and ITEMFACTOR=True, are well-formed
    // requests that must be refused openly rather than answered with wrong figures. The chain of
    // 10,000 steps is the counterpart of the 60 steps accepted in the test of the shared
    // calculation.
    const BadInput cases[] = {
        {"unknown keyword of a record request", Consolidate(regions + QStringList{u"COLOUR=red"_s}),
         "The request line \"COLOUR=red\" is not known to this server."},
        {"unknown keyword of a tree",
         SampleTesting::ConsolidateTree(u"City"_s, u"Sales areas"_s, 0,
                                        {Revenue, u"FILTERX=[City].[Kiel]"_s}),
         "The request line \"FILTERX=[City].[Kiel]\" is not known to this server."},
        {"unknown keyword of a write", write(u"5"_s) + QStringList{u"PRIORITY=high"_s},
         "The request line \"PRIORITY=high\" is not known to this server."},
        {"line without keyword of a spread",
         {u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[5]"_s, u"Kiel"_s},
         "The request line \"Kiel\" is not known to this server."},
        {"10,000-step calculation",
         Consolidate(regions + QStringList{u"CALCDOUBLE=[Chain].[Chain].[Default]"_s} +
                     doublingChain(u"Chain"_s, 10000)),
         "The calculation \"Chain\" is too deep"},
        {"steps naming each other", Consolidate(regions + circle),
         "The calculation \"Circle\" refers to itself."},
        {"filter naming 100,000 items", Consolidate(manyItems()),
         "The item \"Town 0\" is not in the dimension \"City\"."},
        {"name of 60,000 characters",
         Consolidate(regions + QStringList{u"FILTER=[Region].["_s + QString(60000, u'x') + u']'}),
         "The item \"xxxxxxxx"},
        {"prior year",
         Consolidate(regions +
                     QStringList{u"GROUPSUM=[Revenue].[Prior year].[Default],[-1].[None]"_s}),
         "date offset"},
        {"year to date",
         Consolidate(regions +
                     QStringList{u"GROUPSUM=[Revenue].[To date].[Default],[0].[YearToDate]"_s}),
         "date offset"},
        {"subtree no tree has",
         SampleTesting::ConsolidateTree(
             u"City"_s, u"Sales areas"_s, 0,
             {u"SUBTREE=[Atlantis]"_s, u"SUBTREEEXPAND=False"_s, Revenue}),
         "The tree \"Sales areas\" has no subtree \"Atlantis\"."},
        {"subtree of a leaf",
         SampleTesting::ConsolidateTree(u"City"_s, u"Sales areas"_s, 0,
                                        {u"SUBTREE=[Kiel]"_s, u"SUBTREEEXPAND=True"_s, Revenue}),
         "\"Kiel\" is an item of the tree \"Sales areas\": it has no subtree."},
        {"count of items of a calculated figure",
         Consolidate(regions + QStringList{u"COUNTITEMS=[Trend].[Trend].[Default]"_s}),
         "COUNTITEMS counts the items of a dimension; \"Trend\" is none."},
        {"count of items of a base figure",
         SampleTesting::ConsolidateTree(u"Region"_s, u"Sales areas"_s, 0,
                                        {u"COUNTITEMS=[Revenue].[Revenue].[Default]"_s}),
         "COUNTITEMS counts the items of a dimension; \"Revenue\" is none."},
        {"item factors",
         SampleTesting::ConsolidateTree(u"City"_s, u"Sales areas"_s, 0,
                                        {u"ITEMFACTOR=True"_s, Revenue}),
         "ITEMFACTOR=True"},
        {"groups to filters", Consolidate(regions + QStringList{u"GROUPSTOFILTERS=True"_s}),
         "GROUPSTOFILTERS=True"},
        {"write at a date offset", write(u"5"_s) + QStringList{u"DATEOFFSET=-1"_s}, "date offset"},
        {"write of 1e400", write(u"1e400"_s), "is not a number this server can store"},
        {"write of -0", write(u"-0"_s), "is not a number this server can store"},
        {"write of 0x10", write(u"0x10"_s), "is not a number this server can store"},
        {"write of 1,5", write(u"1,5"_s), "is not a number this server can store"},
        {"write of an empty text", write(QString()), "is not a number this server can store"}};
    // The count stands beside the sum because an added or lost record with a revenue of 0 would
    // leave the sum as it was.
    const QString totals = u"SELECT SUM(\"Revenue\") || ' ' || COUNT(*) FROM \"Sales\""_s;
    // Taken once before the loop, so a change made by one case would also fail the cases after it;
    // the first failure is the one to look at.
    const QString before = Database->queryValue(totals).toString();
    for (const BadInput &each : cases) {
        SCOPED_TRACE(each.name);
        SampleTesting::ExpectOneErrorLine(Ask(each.lines), each.error);
        EXPECT_EQ(Database->queryValue(totals).toString(), before);
        // A normal request after each bad one shows that the server still answers, and ties a
        // breakdown to the case that caused it.
        EXPECT_EQ(Ask(Consolidate(regions)).table.RecordCount(), 4);
    }
}

} // namespace
