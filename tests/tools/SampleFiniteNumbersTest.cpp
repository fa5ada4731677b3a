// Every number the sample server answers is finite: a calculation's number step that is
// infinite, not a number or beyond the numbers the server keeps is refused, and so is a
// calculation on calculations that outgrows every number; each gets one error line, changes no
// data and leaves the next request answered.
#include "SampleDatabaseTesting.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::SampleDatabaseTest;

// Revenue divided by a number step holding `number`.
QStringList dividedByNumber(const QString &number)
{
    return {u"CALCDOUBLE=[Per].[Per].[Default]"_s,
            u"VISUALGROUP=Per"_s,
            u"VISUALITEM=Number"_s,
            u"VISUALITEMID=n"_s,
            u"VISUALITEMINPUT="_s + number,
            u"VISUALITEM=Division"_s,
            u"VISUALITEMID=d"_s,
            u"VISUALITEMINPUT=Revenue"_s,
            u"VISUALITEMINPUT=n"_s};
}

// Revenue squared again and again, `steps` times: 2^steps digits' worth of growth.
QStringList squared(int steps)
{
    QStringList lines{u"CALCDOUBLE=[Square].[Square].[Default]"_s, u"VISUALGROUP=Square"_s,
                      u"VISUALITEM=Field"_s, u"VISUALITEMID=q0"_s, u"VISUALITEMINPUT=Revenue"_s};
    for (int step = 1; step <= steps; ++step) {
        const QString previous = u"VISUALITEMINPUT=q"_s + QString::number(step - 1);
        lines += QStringList{u"VISUALITEM=Multiplication"_s,
                             u"VISUALITEMID=q"_s + QString::number(step), previous, previous};
    }
    return lines;
}

struct RefusedCase
{
    const char *name;
    QStringList lines;
    const char *error; // the whole error line
};

TEST_F(SampleDatabaseTest, CalculationsThatWouldAnswerNoFiniteNumberAreRefused)
{
    const QStringList regions{u"DIMENSION=[Region].[Region].[]"_s,
                              u"SUM=[Revenue].[Revenue].[Default]"_s};
    const auto step = [](const char *number) -> QString {
        return u"Error: \""_s + QString::fromLatin1(number) +
               u"\" is no number this server computes with: 0, or from 1e-100 to below 1e100 in "
               "magnitude."_s;
    };
    const RefusedCase cases[] = {
        {"inf", dividedByNumber(u"inf"_s), "inf"},
        {"-inf", dividedByNumber(u"-inf"_s), "-inf"},
        {"nan", dividedByNumber(u"nan"_s), "nan"},
        {"a number too small to divide by", dividedByNumber(u"1e-300"_s), "1e-300"},
        {"the smallest double", dividedByNumber(u"4.9e-324"_s), "4.9e-324"},
        {"a number too large", dividedByNumber(u"-1e100"_s), "-1e100"},
        {"1e400", dividedByNumber(u"1e400"_s), "1e400"},
        {"an operand of inf",
         {u"CALCDOUBLE=[Add].[Add].[Default]"_s, u"VISUALGROUP=Add"_s, u"VISUALITEM=Addition"_s,
          u"VISUALITEMID=a"_s, u"VISUALITEMINPUT=Revenue"_s, u"VISUALITEMINPUT=inf"_s},
         "inf"}};
    const QString totals = u"SELECT SUM(\"Revenue\") || ' ' || COUNT(*) FROM \"Sales\""_s;
    const QString before = Database->queryValue(totals).toString();
    for (const RefusedCase &each : cases) {
        SCOPED_TRACE(each.name);
        const Answer answer = Ask(SampleTesting::Consolidate(regions + each.lines));
        EXPECT_EQ(answer.output, QStringList{step(each.error)});
        EXPECT_EQ(Database->queryValue(totals).toString(), before);
        EXPECT_EQ(Ask(SampleTesting::Consolidate(regions)).table.RecordCount(), 4);
    }

    // Five squarings of a region's revenue stay finite; the sixth is beyond every number.
    Answer answer = Ask(SampleTesting::Consolidate(regions + squared(5)));
    ASSERT_EQ(answer.output, QStringList{u"OK"_s});
    ASSERT_EQ(answer.table.RecordCount(), 4);
    for (int record = 0; record < 4; ++record) {
        const double power = std::pow(answer.number(record, 1), 32);
        EXPECT_NEAR(answer.number(record, 2), power, power * 1e-13);
    }
    answer = Ask(SampleTesting::Consolidate(regions + squared(6)));
    EXPECT_EQ(answer.output, QStringList{u"Error: The value of \"Square\" is no finite number."_s});
    EXPECT_EQ(Ask(SampleTesting::Consolidate(regions)).table.RecordCount(), 4);
}

} // namespace
