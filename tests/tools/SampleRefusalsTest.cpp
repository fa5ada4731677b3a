// Requests the sample server cannot read as the analytics server means them get one error line
// in the server's own words and change nothing: a number field filter without a finite number,
// a division key the client never sends, an item name the client could never send back, an
// unknown command and a calculation's Filter step. The controls beside them still answer.
#include "SampleDatabaseTesting.h"

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::Consolidate;
using SampleTesting::SampleDatabaseTest;

// The request of the new item dialog, with all its caption lines.
QStringList NewItem(const QString &dimension, const QString &item)
{
    QStringList lines{u"CREATE ITEM"_s, u"DIMENSION=["_s + dimension + u']',
                      u"ITEM=["_s + item + u']'};
    for (int number = 1; number <= 10; ++number)
        lines.append(u"CAPTION"_s + QString::number(number) + u"=[]"_s);
    return lines;
}

// Used for the filter requests, for State() and for the unfiltered count that a filter is compared
// with.
const QStringList ByCity{u"DIMENSION=[City].[City].[]"_s, u"SUM=[Revenue].[Revenue].[Default]"_s};

// `value` goes between the brackets exactly as given, so texts that are no number, and the empty
// one, reach the server.
QStringList NumberFilter(const QString &op, const QString &value)
{
    return Consolidate(ByCity +
                       QStringList{u"FILTERFIELD=[Revenue].["_s + op + u"].["_s + value + u']'});
}

// The key is the third part of the SUM line; "Default" asks for the undivided sums.
QStringList Division(const QString &key)
{
    return Consolidate(
        {u"DIMENSION=[Region].[Region].[]"_s, u"SUM=[Revenue].[Revenue].["_s + key + u']'});
}

struct RefusedCase
{
    const char *name;
    QStringList lines;
    QString error; // the whole error line, or its start when it ends in "..."
};

class SampleRefusalsTest : public SampleDatabaseTest
{
protected:
    // What any request could have changed: the sums of every city, and the items of the
    // dimensions an item may be made in.
    QString State()
    {
        // Each city becomes a text of its name, = and its sum, so a changed amount shows as well
        // as a city that is added or lost.
        const Answer cities = Ask(Consolidate(ByCity));
        QStringList state;
        for (int record = 0; record < cities.table.RecordCount(); ++record)
            state.append(cities.text(record, 0) + u'=' + cities.text(record, 1));
        // An item just made has no records and would not show in the sums above, so the names are
        // read from the item lists too.
        for (const QString &dimension : {u"City"_s, u"Product"_s}) {
            const Answer items =
                Ask({u"SHOW ITEMS"_s, u"DIMENSION=["_s + dimension + u']', u"MAXRECORDS=1000"_s});
            for (int record = 0; record < items.table.RecordCount(); ++record)
                state.append(items.text(record, 0));
        }
        // One joined text lets a single comparison cover the sums, the names and their order.
        return state.join(u'|');
    }
};

TEST_F(SampleRefusalsTest, RequestsTheServerCannotReadGetOneErrorLineAndChangeNothing)
{
    // The return type is written out so that a finished QString leaves the lambda, even where Qt
    // is set up to let + return a string builder that refers to the parts.
    const auto filterError = [](const QString &value) -> QString {
        return u"Error: The field filter on \"Revenue\" needs a number, not \""_s + value +
               u"\"."_s;
    };
    const auto divisionError = [](const QString &key) -> QString {
        return u"Error: The division \""_s + key +
               u"\" of \"Revenue\" is not known: a division is \"Default\", \"1000\", \"10000\", "
               "\"100000\", \"1000000\" or \"1000000000\"."_s;
    };
    // `shown` is the name as the error line prints it, which can differ from the name sent; `code`
    // is the hexadecimal number of the refused character.
    const auto itemError = [](const QString &shown, const char *code) -> QString {
        return u"Error: The item name \""_s + shown + u"\" holds U+"_s + QString::fromLatin1(code) +
               u", which an item name cannot hold: \"=\", \"[\", \"]\", a control or invisible "
               "format character, a line or paragraph separator."_s;
    };
    const QString digits(10000, u'9');
    const QString longKey(300, u'1');
    // 254 letters and one U+200B make 255 characters, which is not longer than the 255 an item
    // name may have. The refusal therefore has to come from the last character and not from the
    // length.
    const QString longName = QString(254, u'k') + QChar(0x200B);
    // 1e400 lies beyond the largest double, about 1.8e308, and has to be refused like a text.
    // Values over 80 characters are expected cut to their first 80 and "...". The name ending in
    // U+2029 is shown as plain Kiel because that separator counts as white space and is trimmed,
    // yet the error still names it; U+200B and U+FEFF are not white space and stay in the shown
    // name.
    const RefusedCase cases[] = {
        {"Less 1e400", NumberFilter(u"Less"_s, u"1e400"_s), filterError(u"1e400"_s)},
        {"Greater -1e400", NumberFilter(u"Greater"_s, u"-1e400"_s), filterError(u"-1e400"_s)},
        {"Greater abc", NumberFilter(u"Greater"_s, u"abc"_s), filterError(u"abc"_s)},
        {"an empty value", NumberFilter(u"Less"_s, QString()), filterError(QString())},
        {"NaN", NumberFilter(u"Equal"_s, u"NaN"_s), filterError(u"NaN"_s)},
        {"10,000 digits", NumberFilter(u"Greater"_s, digits),
         filterError(digits.left(80) + u"..."_s)},
        {"division 0", Division(u"0"_s), divisionError(u"0"_s)},
        {"division 7", Division(u"7"_s), divisionError(u"7"_s)},
        {"division 1e400", Division(u"1e400"_s), divisionError(u"1e400"_s)},
        {"division of 300 characters", Division(longKey),
         divisionError(longKey.left(80) + u"..."_s)},
        {"name with U+2028", NewItem(u"City"_s, u"Ki\u2028el"_s),
         itemError(u"Ki\u2028el"_s, "2028")},
        {"name ending in U+2029", NewItem(u"City"_s, u"Kiel\u2029"_s),
         itemError(u"Kiel"_s, "2029")},
        {"name ending in U+200B", NewItem(u"City"_s, u"Kiel\u200B"_s),
         itemError(u"Kiel\u200B"_s, "200B")},
        {"name starting with U+FEFF", NewItem(u"City"_s, u"\uFEFFKiel"_s),
         itemError(u"\uFEFFKiel"_s, "FEFF")},
        {"name of 255 characters ending in U+200B", NewItem(u"Product"_s, longName),
         itemError(longName.left(80) + u"..."_s, "200B")},
        {"unknown SHOW command",
         {u"SHOW EVERYTHING"_s},
         u"Error: The command \"SHOW EVERYTHING\" is not known."_s}};
    const QString before = State();
    for (const RefusedCase &each : cases) {
        SCOPED_TRACE(each.name);
        const Answer answer = Ask(each.lines);
        // The line is compared whole, for the shortened values too, and a second line would fail
        // the comparison as well.
        EXPECT_EQ(answer.written, QStringList{each.error});
        EXPECT_FALSE(answer.written.value(0).contains(u"fixture"_s, Qt::CaseInsensitive));
        // A refusal must not carry the header of a table either.
        EXPECT_EQ(answer.table.FieldCount(), 0);
        // Compared after each case, so that a request which changed something fails under its own
        // trace.
        EXPECT_EQ(State(), before);
    }
}

TEST_F(SampleRefusalsTest, EveryDivisionKeyDividesAndTextFieldFiltersCompareTexts)
{
    const Answer plain = Ask(Division(u"Default"_s));
    ASSERT_EQ(plain.output, QStringList{u"OK"_s});
    // The loop below reads four records of both answers, so the count is made certain before it.
    ASSERT_EQ(plain.table.RecordCount(), 4);
    const std::pair<const char *, double> keys[] = {
        {"1000", 1e3}, {"10000", 1e4}, {"100000", 1e5}, {"1000000", 1e6}, {"1000000000", 1e9}};
    // Each key is a plain divisor: a sum of 5000 asked for with the key 1000 has to come back as
    // 5. The records are matched by position, so the division must not change their order.
    for (const auto &[key, factor] : keys) {
        SCOPED_TRACE(key);
        const Answer divided = Ask(Division(QString::fromLatin1(key)));
        ASSERT_EQ(divided.output, QStringList{u"OK"_s});
        for (int record = 0; record < 4; ++record)
            EXPECT_DOUBLE_EQ(divided.number(record, 1), plain.number(record, 1) / factor);
    }

    // A text field keeps comparing texts: "Steady..." and "New shop..." sort after "N",
    // "Check stock" before it.
    const QStringList byRegion{u"DIMENSION=[Region].[Region].[]"_s,
                               u"SUM=[Amount].[Amount].[Default]"_s};
    Answer answer = Ask(
        Consolidate(byRegion + QStringList{u"FILTERFIELD=[Comment].[Greater].[N]"_s}, u"Plan"_s));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 2);
    EXPECT_EQ(answer.text(0, 0), u"North"_s);
    EXPECT_EQ(answer.text(1, 0), u"South"_s);
    // STOCK in capitals has to find "Check stock", so Contains ignores the case of the letters.
    answer = Ask(Consolidate(byRegion + QStringList{u"FILTERFIELD=[Comment].[Contains].[STOCK]"_s},
                             u"Plan"_s));
    ASSERT_EQ(answer.table.RecordCount(), 1);
    EXPECT_EQ(answer.text(0, 0), u"West"_s);
    // A number filter with a number still narrows the sums.
    answer = Ask(NumberFilter(u"Greater"_s, u"1e-3"_s));
    EXPECT_EQ(answer.table.RecordCount(), Ask(Consolidate(ByCity)).table.RecordCount());
    // -1e300 is huge but finite, so it is a valid bound, unlike -1e400. Nothing lies below it, and
    // the answer is OK with no records instead of an error.
    answer = Ask(NumberFilter(u"Less"_s, u"-1e300"_s));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    EXPECT_EQ(answer.table.RecordCount(), 0);
}

TEST_F(SampleRefusalsTest, OrdinaryUmlautAndCjkItemNamesAreMade)
{
    // The spaces around Rostock are sent as they stand; the item has to be made under the trimmed
    // name.
    const QString names[] = {u"Lübeck"_s, u"東京"_s, u"  Rostock  "_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Ask(NewItem(u"City"_s, name)).output, QStringList{u"OK"_s});
        // Looking the item up by its trimmed name and reading that name back shows both that it
        // was made and how it is spelled.
        const Answer item =
            Ask({u"SHOW ITEM"_s, u"DIMENSION=[City]"_s, u"ITEM=["_s + name.trimmed() + u']'});
        ASSERT_EQ(item.table.RecordCount(), 1);
        EXPECT_EQ(item.text(0, 0), name.trimmed());
    }
}

// A calculation whose Filter step names the items an items filter of the worksheet selects, as
// the client sends it: three empty inputs, then the item names.
TEST_F(SampleRefusalsTest, ACalculationWithAFilterStepIsRefusedNamingTheStep)
{
    // The order and number of these lines matter to the last check, which cuts the list by
    // position: the first three lines are kept, the six of the Filter step are left out, and the
    // list goes on at index 9 with the FieldSum step.
    const QStringList lines{u"DIMENSION=[Region].[Region].[]"_s,
                            u"CALCDOUBLE=[North and South].[North and South].[Default]"_s,
                            u"VISUALGROUP=North and South"_s,
                            u"VISUALITEM=Filter"_s,
                            u"VISUALITEMID={0B3E5A9C-1F7D-4C2E-9A61-5D8B2F4E7C10}"_s,
                            u"VISUALITEMINPUT="_s,
                            u"VISUALITEMINPUT="_s,
                            u"VISUALITEMINPUT="_s,
                            u"VISUALITEMINPUT=North,South"_s,
                            u"VISUALITEM=FieldSum"_s,
                            u"VISUALITEMID={6C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5E}"_s,
                            u"VISUALITEMINPUT=Revenue"_s};
    const Answer answer = Ask(Consolidate(lines));
    // The error names the calculation and the step's fourth input, the item names, so that the
    // user can tell which filter is meant.
    EXPECT_EQ(answer.output,
              QStringList{u"Error: This server cannot compute the Filter step of the calculation "
                          "\"North and South\", which narrows it to \"North,South\"."_s});
    // The same calculation without the step is answered.
    EXPECT_EQ(Ask(Consolidate(lines.mid(0, 3) + lines.mid(9))).output, QStringList{u"OK"_s});
}

// One position in Plan and the keyword that says how the value is to be applied there: VALUE,
// DISTRIBUTION or FACTOR.
struct SpreadCase
{
    const char *keyword;
    const char *region;
    const char *product;
};

// A spread as the client sends it for a cell of Plan by region and product.
QStringList Spread(const SpreadCase &at, const char *value, bool create)
{
    // CREATE and NEEDALLDIMENSIONS share one flag, so these tests never send them with different
    // values.
    const QString flag = create ? u"True"_s : u"False"_s;
    return {u"SPREAD RECORDS"_s,
            u"TABLE=[Plan]"_s,
            QString::fromLatin1(at.keyword) + u"=[Amount].["_s + QString::fromLatin1(value) + u']',
            u"CREATE="_s + flag,
            u"NEEDALLDIMENSIONS="_s + flag,
            u"FILTER=[Region].["_s + QString::fromLatin1(at.region) + u']',
            u"FILTER=[Product].["_s + QString::fromLatin1(at.product) + u']'};
}

TEST_F(SampleRefusalsTest, ASpreadWithoutCreateChangesOnlyRecordsThatExist)
{
    // Gives "none" when no record lies at the position, which keeps an absent record apart from
    // one that holds 0. Otherwise it gives the amount of the first record as text.
    const auto amount = [this](const char *region, const char *product) {
        const Answer answer = Ask({u"SHOW RECORDS"_s, u"TABLE=[Plan]"_s,
                                   u"FILTER=[Region].["_s + QString::fromLatin1(region) + u']',
                                   u"FILTER=[Product].["_s + QString::fromLatin1(product) + u']',
                                   u"FIELD=[Amount]"_s});
        return answer.table.RecordCount() == 0 ? u"none"_s : answer.text(0, 0);
    };
    const auto records = [this] { return Sql(u"SELECT COUNT(*) FROM \"Plan\""_s); };
    const double count = records();
    // Each keyword gets an empty position of its own, so no case depends on what another one did.
    const SpreadCase empty[] = {
        {"VALUE", "West", "P4"}, {"DISTRIBUTION", "East", "P3"}, {"FACTOR", "South", "P4"}};
    for (const SpreadCase &at : empty) {
        SCOPED_TRACE(at.keyword);
        // Makes sure that the position really is empty; with a record there, the refusal expected
        // below would prove nothing.
        ASSERT_EQ(amount(at.region, at.product), u"none"_s);
        // Wrapping the keyword in a QByteArray compares the characters, where == on two char
        // pointers would compare addresses. FACTOR gets a multiplier, the other two an amount.
        const char *value = QByteArray(at.keyword) == "FACTOR" ? "2" : "9";
        const Answer answer = Ask(Spread(at, value, false));
        EXPECT_EQ(answer.output,
                  QStringList{u"Error: No record lies at this position to take \""_s +
                              QString::fromLatin1(value) +
                              u"\", and a write with CREATE=False makes none."_s});
        EXPECT_EQ(amount(at.region, at.product), u"none"_s);
        // The count covers the whole table, so a record made at some other position would show as
        // well.
        EXPECT_EQ(records(), count);
    }
    // Where records are, the same writes change them.
    EXPECT_EQ(Ask(Spread({"VALUE", "North", "P1"}, "9", false)).output, QStringList{u"OK"_s});
    EXPECT_EQ(amount("North", "P1"), u"9"_s);
    EXPECT_EQ(Ask(Spread({"DISTRIBUTION", "South", "P2"}, "12", false)).output,
              QStringList{u"OK"_s});
    EXPECT_EQ(amount("South", "P2"), u"12"_s);
    // This step builds on the VALUE write above, which left 9 at North and P1: 9 times 2 gives the
    // 18 expected next. Moving it before that write would change the result.
    EXPECT_EQ(Ask(Spread({"FACTOR", "North", "P1"}, "2", false)).output, QStringList{u"OK"_s});
    EXPECT_EQ(amount("North", "P1"), u"18"_s);
    // The three accepted writes changed amounts only; the number of records is still the one from
    // the start.
    EXPECT_EQ(records(), count);
    // CREATE=True makes the record at the empty position.
    EXPECT_EQ(Ask(Spread({"VALUE", "West", "P4"}, "9", true)).output, QStringList{u"OK"_s});
    // The same write was refused at this position with CREATE=False, so the flag alone makes the
    // difference.
    EXPECT_EQ(amount("West", "P4"), u"9"_s);
    // Exactly one record is added, so the write fills only the position it names.
    EXPECT_EQ(records(), count + 1);
}

} // namespace
