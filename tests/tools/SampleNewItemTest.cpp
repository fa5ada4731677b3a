// "CREATE ITEM" on the sample server over real HTTP, read by the client's own reader: the new item
// belongs to its dimension for the rest of the run, so that the lookups, filters and writes know
// it, and a name that cannot be an item gets one error line and changes nothing.
#include "SampleDatabaseTesting.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::Consolidate;
using SampleTesting::SampleDatabaseTest;

// The request of the new item dialog: all eleven value lines, empty ones included.
QStringList NewItem(const QString &dimension, const QString &item, const QStringList &captions = {})
{
    QStringList lines{u"CREATE ITEM"_s, u"DIMENSION=["_s + dimension + u']',
                      u"ITEM=["_s + item + u']'};
    for (int number = 1; number <= 10; ++number) {
        // captions.value() gives an empty string past the end of the list, so a request with two
        // captions still sends CAPTION3=[] up to CAPTION10=[].
        lines.append(u"CAPTION"_s + QString::number(number) + u"=["_s + captions.value(number - 1) +
                     u']');
    }
    return lines;
}

// With no `find` the request carries an empty FIND line, which ItemNames relies on to get the
// dimension's items unfiltered.
QStringList Items(const QString &dimension, const QString &find = QString())
{
    return {u"SHOW ITEMS"_s, u"DIMENSION=["_s + dimension + u']', u"FIND="_s + find,
            u"MAXRECORDS=1000"_s};
}

class SampleNewItemTest : public SampleDatabaseTest
{
protected:
    // Reads the first column of each record and keeps the server's order. The tests compare whole
    // lists, so an item that moves fails them just as a missing one does.
    QStringList ItemNames(const QString &dimension)
    {
        const Answer answer = Ask(Items(dimension));
        QStringList names;
        for (int record = 0; record < answer.table.RecordCount(); ++record)
            names.append(answer.text(record, 0));
        return names;
    }

    // TOTAL gives 0 where SUM would give NULL, so a condition that matches no row still reads as a
    // number. `where` is appended to the statement as it stands and has to start with a space and
    // the word WHERE.
    double PlanAmount(const QString &where = QString(), const QVariantList &parameters = {})
    {
        return Sql(u"SELECT TOTAL(\"Amount\") FROM \"Plan\""_s + where, parameters);
    }
};

TEST_F(SampleNewItemTest, ANewItemIsKnownToTheLookupsFiltersAndWrites)
{
    // Taken before the item is made: the list is later expected to be exactly this one with P7 at
    // its end.
    const QStringList before = ItemNames(u"Product"_s);
    ASSERT_FALSE(before.isEmpty());
    Answer answer = Ask(NewItem(u"Product"_s, u"P7"_s, {u"Gloves"_s, u"Handschuhe"_s}));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});

    // The items of the dimension, found by its caption too.
    EXPECT_EQ(ItemNames(u"Product"_s), before + QStringList{u"P7"_s});
    // The name P7 does not contain "glo", so the one record can only come from the caption Gloves,
    // and small letters have to match its capital.
    answer = Ask(Items(u"Product"_s, u"glo"_s));
    ASSERT_EQ(answer.table.RecordCount(), 1);
    EXPECT_EQ(answer.text(0, 0), u"P7"_s);
    EXPECT_EQ(answer.text(0, answer.table.FindFieldIndex(u"Caption1"_s)), u"Gloves"_s);
    EXPECT_EQ(answer.text(0, answer.table.FindFieldIndex(u"Caption2"_s)), u"Handschuhe"_s);
    EXPECT_EQ(answer.text(0, answer.table.FindFieldIndex(u"Caption3"_s)), QString());
    // One item, in any case, as a button's bare item asks for it.
    answer = Ask({u"SHOW ITEM"_s, u"DIMENSION=Product"_s, u"ITEM=p7"_s});
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 1);
    EXPECT_EQ(answer.text(0, 0), u"P7"_s);
    EXPECT_EQ(answer.text(0, answer.table.FindFieldIndex(u"Caption1"_s)), u"Gloves"_s);

    // A filter on it is answered, with no records yet.
    const QStringList byProduct{u"DIMENSION=[Product].[Product].[NameCaption]"_s,
                                u"SUM=[Amount].[Amount].[Default]"_s};
    // An item without records must give OK and an empty table. An error here would mean that the
    // filter does not know the new item.
    answer = Ask(Consolidate(byProduct + QStringList{u"FILTER=[Product].[P7]"_s}, u"Plan"_s));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    EXPECT_EQ(answer.table.RecordCount(), 0);

    // A value written at it becomes its first record.
    const double total = PlanAmount();
    // The write spells the item p7 although it was made as P7. The amount has to turn up under P7,
    // so the case of the letters must not decide which item is meant.
    answer = Ask({u"SET RECORD"_s, u"TABLE=[Plan]"_s, u"VALUE=[Amount].[250]"_s,
                  u"ITEM=[Region].[North]"_s, u"ITEM=[Product].[p7]"_s});
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    EXPECT_DOUBLE_EQ(PlanAmount(u" WHERE \"Product\" = 'P7' AND \"Region\" = 'North'"_s), 250);
    // The sum over the whole table grows by exactly the 250 written, so no other record was
    // changed or made on the side.
    EXPECT_DOUBLE_EQ(PlanAmount(), total + 250);
    answer = Ask(Consolidate(byProduct, u"Plan"_s));
    // The dimension is asked for as NameCaption, so the item reads P7=Gloves instead of P7. The
    // assertion below stops the test on a negative row before it is used as a record number.
    const int row = answer.find(u"P7=Gloves"_s);
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(answer.number(row, 1), 250);
    EXPECT_EQ(row, answer.table.RecordCount() - 1); // in the order of the dimension's items
    answer = Ask({u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s, u"FILTER=[Region].[North]"_s,
                  u"FILTER=[Product].[P7]"_s, u"FIELD=[Amount]"_s});
    ASSERT_EQ(answer.table.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(answer.number(0, 0), 250);
    answer = Ask({u"SHOW TABLE ITEMS"_s, u"TABLE=[Plan]"_s, u"DIMENSION=[Product].[Item].[Name]"_s,
                  u"FILTER=[Region].[North]"_s});
    EXPECT_GE(answer.find(u"P7"_s), 0);
}

struct BadItem
{
    const char *name;
    QStringList lines;
    const char *error; // a part of the error line
};

TEST_F(SampleNewItemTest, ANameThatCannotBeAnItemGetsOneErrorLineAndChangesNothing)
{
    // P7 has to exist before the cases run: one of them sends p7 and expects the error to name P7,
    // and the last check reads its caption.
    ASSERT_EQ(Ask(NewItem(u"Product"_s, u"P7"_s, {u"Gloves"_s})).output, QStringList{u"OK"_s});
    const QString long10000(10000, u'x');
    // The characters written as entities are judged after decoding: P&#93;8 stands for P]8 and is
    // refused as a name that cannot hold it. A bare ] gets another error, "cannot be read",
    // because it upsets the brackets of the line itself.
    const BadItem cases[] = {
        {"empty name", NewItem(u"Product"_s, QString()), "The new item has no name."},
        {"blank name", NewItem(u"Product"_s, u"   "_s), "The new item has no name."},
        {"name holding =", NewItem(u"Product"_s, u"P=8"_s), "cannot hold"},
        {"name holding a written =", NewItem(u"Product"_s, u"P&#61;8"_s), "cannot hold"},
        {"name holding a written ]", NewItem(u"Product"_s, u"P&#93;8"_s), "cannot hold"},
        {"name holding ]", NewItem(u"Product"_s, u"P]8"_s), "cannot be read"},
        {"name holding a line break", NewItem(u"Product"_s, u"P&#10;8"_s), "cannot hold"},
        {"name of 10,000 characters", NewItem(u"Product"_s, long10000),
         "is longer than 255 characters"},
        {"caption of 10,000 characters", NewItem(u"Product"_s, u"P8"_s, {long10000}),
         "The caption1 \"xxxx"},
        {"name that exists", NewItem(u"Product"_s, u"P1"_s),
         "The item \"P1\" exists already in the dimension \"Product\"."},
        {"name differing only in case", NewItem(u"Product"_s, u"p7"_s),
         "The item \"P7\" exists already in the dimension \"Product\"."},
        {"name of another case than the data's", NewItem(u"Region"_s, u"NORTH"_s),
         "The item \"North\" exists already"},
        {"calendar dimension", NewItem(u"Month"_s, u"2027-01"_s), "keeps its own items"},
        {"unknown dimension", NewItem(u"Customer"_s, u"C1"_s),
         "The dimension \"Customer\" is not known."},
        {"no name", {u"CREATE ITEM"_s, u"DIMENSION=[Product]"_s}, "The new item has no name."},
        {"unknown keyword", NewItem(u"Product"_s, u"P8"_s) + QStringList{u"COLOUR=red"_s},
         "The request line \"COLOUR=red\" is not known to this server."}};
    // These lists already hold P7, so they describe the state that each refused request has to
    // leave behind.
    const QStringList products = ItemNames(u"Product"_s);
    const QStringList regions = ItemNames(u"Region"_s);
    const double total = PlanAmount();
    // The state is read again after each case and not once at the end, so a request that did
    // change something is named by its own trace.
    for (const BadItem &each : cases) {
        SCOPED_TRACE(each.name);
        SampleTesting::ExpectOneErrorLine(Ask(each.lines), each.error);
        EXPECT_EQ(ItemNames(u"Product"_s), products);
        EXPECT_EQ(ItemNames(u"Region"_s), regions);
        // The calendar case asks for 2027-01 in this dimension; if it were accepted, a thirteenth
        // month would show here.
        EXPECT_EQ(ItemNames(u"Month"_s).size(), 12);
        EXPECT_DOUBLE_EQ(PlanAmount(), total);
    }
    // The first caption of the new item is the one it was made with.
    const Answer item = Ask({u"SHOW ITEM"_s, u"DIMENSION=[Product]"_s, u"ITEM=[P7]"_s});
    // The refused p7 request carried empty captions. Gloves still standing here shows that a
    // duplicate does not overwrite the item it collides with.
    EXPECT_EQ(item.text(0, 1), u"Gloves"_s);
}

TEST_F(SampleNewItemTest, TheSameNameSentSeveralTimesAtOnceMakesOneItem)
{
    const QStringList before = ItemNames(u"Product"_s);
    constexpr int Senders = 8;
    // Each thread writes only the element with its own number, so the array needs no lock. It is
    // read only after the joins.
    QStringList outputs[Senders];
    std::vector<std::thread> senders;
    for (int sender = 0; sender < Senders; ++sender) {
        // `sender` is captured by value because the loop goes on counting while the thread runs;
        // `outputs` is captured by reference and outlives the threads through the joins below.
        senders.emplace_back([this, sender, &outputs] {
            // Half of them write the name in small letters.
            const QString name = sender % 2 == 0 ? u"P9"_s : u"p9"_s;
            outputs[sender] =
                SampleTesting::Read(TestSupport::PostRequest(Server, NewItem(u"Product"_s, name)))
                    .output;
        });
    }
    // No fatal assertion may come before this loop: leaving the test with a thread not yet joined
    // would end the whole program.
    for (std::thread &sender : senders)
        sender.join();
    int made = 0;
    for (const QStringList &output : outputs) {
        ASSERT_EQ(output.size(), 1);
        if (output.first() == u"OK"_s)
            ++made;
        else
            EXPECT_TRUE(output.first().contains(u"exists already"_s))
                << output.first().toStdString();
    }
    EXPECT_EQ(made, 1);
    const QStringList after = ItemNames(u"Product"_s);
    ASSERT_EQ(after.size(), before.size() + 1);
    // Whichever sender comes first decides the spelling, P9 or p9, so the name is compared in
    // capitals.
    EXPECT_EQ(after.last().toUpper(), u"P9"_s);
}

} // namespace
