/*
 * Exercises TCommandView, whose Load turns a TCommandTable into display rows: group rows with sums
 * and calculated values, each followed by what belongs to it, and record rows. What a field does
 * is read from the column linked to it, so a test sets flags on the columns of a TSample, calls
 * Load with tab-separated filter lines and compares the rows as short texts from RowTexts.
 * Table-driven suites cover row layout, filter operators and calculations; the later tests cover
 * odd links, blank values, reloading, stable sorting and large tables. The moc include at the end
 * is needed because TTestViewColumn declares Q_OBJECT in a source file.
 */
#include "CommandView.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A column as the view reads it, with every answer set by the test.
class TTestViewColumn : public QObject, public IViewColumn
{
    Q_OBJECT
    Q_INTERFACES(IViewColumn)

public:
    // With these defaults a column plays no part in a view until the test sets something.
    // Q_INTERFACES above lets code that holds a plain QObject pointer reach IViewColumn through
    // qobject_cast.
    TViewKind Kind = TViewKind::None;
    int Field = -1;
    bool Group = false;
    bool Sum = false;
    QStringList SummaryCalc;
    TViewSort Sort = TViewSort::None;
    // Mutable because ViewCalculation is const and still has to log its calls.
    mutable QStringList CalculationKinds; // the kinds asked for, in order

    TViewKind ViewKind() const override { return Kind; }
    int ViewFieldIndex() const override { return Field; }
    bool ViewIsGroup() const override { return Group; }
    bool ViewIsSum() const override { return Sum; }
    QStringList ViewSummaryCalc() const override { return SummaryCalc; }
    TViewSort ViewSortOrder() const override { return Sort; }
    double ViewCalculation(const QString &kind, double a, double b) const override
    {
        CalculationKinds.append(kind);
        // A zero divisor gives 0, as for the Rome group, whose Budget is 0.
        if (kind == u"Percent"_s)
            return b == 0 ? 0.0 : a * 100 / b;
        if (kind == u"Addition"_s)
            return a + b;
        // An unknown kind gives -1, a value the expected rows never contain, so a kind that was
        // read wrongly stands out.
        return -1;
    }
};

using TKind = IViewColumn::TViewKind;
using TSort = IViewColumn::TViewSort;

// Fields of the sample table, in order.
enum TSampleField
{
    // The order must match the field list in TSample and the values passed to AddRecord, because
    // an enumerator serves both as a position in Columns and as a field index.
    Region,
    City,
    Product,
    Sales,
    Budget,
    Percent
};

struct TSampleRecord
{
    // UTF-16 literals end in a zero, which QString::fromUtf16 needs when it gets no length. There
    // is no member for Percent: that field stays unassigned in the records.
    const char16_t *Region;
    const char16_t *City;
    const char16_t *Product;
    double Sales;
    double Budget;
};

// Regions that differ only in case, cities with a code before "=", products in mixed case.
const TSampleRecord SampleRecords[] = {
    {u"North", u"OSL=Oslo", u"b", 10, 20},    {u"south", u"Rome", u"A", 5, 0},
    {u"NORTH", u"BGO=Bergen", u"c", 7.5, 10}, {u"North", u"OSL=Oslo", u"a", 1.5, 5},
    {u"South", u"Milan", u"d", 20, 40},
};

// The sample table with its columns; each column is bound to its field through Link.
class TSample
{
public:
    TSample()
    {
        // One line for each enumerator of TSampleField and in the same order; the loop numbers
        // fields and columns by position.
        const struct
        {
            QString Name;
            TFieldType Type;
            TKind Kind;
        } fields[] = {
            {u"Region"_s, ftString, TKind::Dimension}, {u"City"_s, ftString, TKind::Dimension},
            {u"Product"_s, ftString, TKind::Text},     {u"Sales"_s, ftDouble, TKind::Number},
            {u"Budget"_s, ftDouble, TKind::Number},    {u"Percent"_s, ftDouble, TKind::Number},
        };
        int index = 0;
        for (const auto &field : fields) {
            TField tableField;
            tableField.Index = index;
            tableField.Name = field.Name;
            tableField.FieldType = field.Type;
            Table.AddField(tableField);
            // Allocated on its own, so its address stays the same while the vector grows and when
            // the pointer is moved into it. The link set below depends on that.
            auto column = std::make_unique<TTestViewColumn>();
            column->Kind = field.Kind;
            column->Field = index;
            Table.SetFieldLink(index, column.get());
            Columns.push_back(std::move(column));
            ++index;
        }
        for (const TSampleRecord &record : SampleRecords) {
            // The sixth value is left unassigned, so whatever shows up under Percent in a group
            // row was put there by the view.
            Table.AddRecord({TVariant(QString::fromUtf16(record.Region)),
                             TVariant(QString::fromUtf16(record.City)),
                             TVariant(QString::fromUtf16(record.Product)), TVariant(record.Sales),
                             TVariant(record.Budget), TVariant()});
        }
    }

    TTestViewColumn &Column(TSampleField field) { return *Columns[field]; }

    TCommandTable Table;
    // Owns the columns; the table is handed plain pointers to them as links.
    std::vector<std::unique_ptr<TTestViewColumn>> Columns;
};

QObject *AsObject(TTestViewColumn &column)
{
    // The class has two bases, and this picks the QObject one, so that pointers taken from the
    // view's lists can be compared with it.
    return &column;
}

// A row as text: "R<index>" for a record, "G:" and the values joined by "|" for a group row.
QString RowText(const TViewRecord &row)
{
    if (!row.Group)
        return u"R"_s + QString::number(row.Index);
    // An unassigned value gives an empty text, so six fields make five bars: in
    // "G:North|(All)||19||" the texts are North, (All), nothing, 19, nothing, nothing.
    QStringList values;
    for (const TVariant &value : row.Values)
        values.append(value.ToText());
    return u"G:"_s + values.join(u'|');
}

QStringList RowTexts(const TCommandView &view)
{
    QStringList rows;
    for (const TViewRecord &row : view.Values())
        rows.append(RowText(row));
    return rows;
}

// Record rows carry the record's own values.
void ExpectRecordValues(const TCommandView &view, const TCommandTable &table)
{
    for (const TViewRecord &row : view.Values()) {
        // A group row stands for no single record, so there is nothing in the table to compare it
        // with.
        if (row.Group)
            continue;
        TVariantArray values;
        // ASSERT returns from this helper and not from the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(table.RecordValue(row.Index, values));
        EXPECT_EQ(row.Values, values) << "record " << row.Index;
    }
}

struct TViewCase
{
    const char *Name;
    std::vector<TSampleField> Groups;
    std::vector<TSampleField> Sums;
    // The pairs set a flag on each column, so their order in the list has no effect. Where several
    // columns sort, the field order decides which one comes first.
    std::vector<std::pair<TSampleField, TSort>> Sorts;
    bool PercentCalc; // Percent = Sales * 100 / Budget in group rows
    // Each line has the form field, tab, operator, tab, value.
    QStringList Filters;
    QStringList Rows;
};

void PrintTo(const TViewCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class CommandViewRows : public ::testing::TestWithParam<TViewCase>
{
};

// Sets the flags of the case on a fresh sample and loads it three times, twice in a row and once
// after Clear, because the view reuses its rows and nothing of an earlier load may show in a later
// one.
TEST_P(CommandViewRows, BuildsTheRows)
{
    const TViewCase &c = GetParam();
    TSample sample;
    for (const TSampleField field : c.Groups)
        sample.Column(field).Group = true;
    for (const TSampleField field : c.Sums)
        sample.Column(field).Sum = true;
    // Sorting works within a parent: groups are compared by their sums and records by their own
    // values. With Sales descending, South at 25 comes before North at 19, and inside South R4
    // with 20 before R1 with 5. The total row stays first.
    for (const auto &[field, order] : c.Sorts)
        sample.Column(field).Sort = order;
    // The three lines are operand, calculation and operand. A group row is calculated from its own
    // sums and not by adding up percentages: 44 * 100 / 75 gives 58.67 for the total and 19 * 100
    // / 35 gives 54.29 for North.
    if (c.PercentCalc)
        sample.Column(Percent).SummaryCalc = {u"Column=Sales"_s, u"Calculation=Percent"_s,
                                              u"Column=Budget"_s};

    TCommandView view;
    // The returned count covers group rows as well as records.
    EXPECT_EQ(view.Load(&sample.Table, c.Filters), c.Rows.size());
    EXPECT_EQ(RowTexts(view), c.Rows);
    EXPECT_EQ(view.RecordCount(), c.Rows.size());
    ExpectRecordValues(view, sample.Table);

    // A second load of the same table gives the same rows.
    EXPECT_EQ(view.Load(&sample.Table, c.Filters), c.Rows.size());
    EXPECT_EQ(RowTexts(view), c.Rows);

    // So does a load after the view was emptied (its rows' room kept), as before every query.
    const TViewRecordArray copies = view.Values();
    // The copies were taken before this call and are compared after the reload, which shows that
    // refilling the view does not write into rows that a caller still holds.
    view.Clear();
    EXPECT_EQ(view.RecordCount(), 0);
    EXPECT_EQ(RowTexts(view), QStringList());
    EXPECT_EQ(view.Load(&sample.Table, c.Filters), c.Rows.size());
    EXPECT_EQ(RowTexts(view), c.Rows);
    ExpectRecordValues(view, sample.Table);
    // Rows copied out before keep their values.
    for (qsizetype row = 0; row < copies.size(); ++row)
        EXPECT_EQ(copies.at(row).Values, view.Values().at(row).Values) << row;
}

using P = std::pair<TSampleField, TSort>;

// Two cases traced. In FilteredGroupsAndSums, Sales above 5 keeps 10, 7.5 and 20, so the total is
// 37.5; the record with exactly 5 drops out, and the first group reads NORTH because R2 is now its
// last record. In MalformedFilterLinesAreSkipped, a line with too few or too many parts or an
// unknown field is passed over, whereas a well-formed line with an unknown operator lets no record
// through, and then the total row disappears as well.
const TViewCase ViewCases[] = {
    {"PlainRecordsWithoutTotal",
     {},
     {},
     {},
     false,
     {},
     {u"R0"_s, u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s}},
    {"SumWithoutGroupGivesTotalRowFirst",
     {},
     {Sales},
     {},
     false,
     {},
     {u"G:(All)|(All)||44||"_s, u"R0"_s, u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s}},
    // Regions in different case merge; the group row shows the text of the last record of its
    // group; a city group copies the region text of the record that made it; cities group by
    // the part after "="; records keep reply order inside their group.
    {"GroupsRegionCityWithSum",
     {Region, City},
     {Sales},
     {},
     false,
     {},
     {u"G:(All)|(All)||44||"_s, u"G:North|(All)||19||"_s, u"G:NORTH|Bergen||7.5||"_s, u"R2"_s,
      u"G:North|Oslo||11.5||"_s, u"R0"_s, u"R3"_s, u"G:South|(All)||25||"_s,
      u"G:South|Milan||20||"_s, u"R4"_s, u"G:south|Rome||5||"_s, u"R1"_s}},
    {"GroupsWithoutSumGiveNoTotalRow",
     {Region},
     {},
     {},
     false,
     {},
     {u"G:North|(All)||||"_s, u"R0"_s, u"R2"_s, u"R3"_s, u"G:South|(All)||||"_s, u"R1"_s, u"R4"_s}},
    {"NumberFilterReadsCommaAsDecimalPoint",
     {},
     {},
     {},
     false,
     {u"Sales\tEqual\t1,5"_s},
     {u"R3"_s}},
    {"NumberFilterValueThatIsNoNumberIsZero",
     {},
     {},
     {},
     false,
     {u"Budget\tEqual\tnone"_s},
     {u"R1"_s}},
    {"LowerCaseEqualHidesEverything", {}, {}, {}, false, {u"Region\tequal\tNorth"_s}, {}},
    {"TotalRowNeedsAChild", {Region}, {Sales}, {}, false, {u"Region\tequal\tNorth"_s}, {}},
    {"FilteredGroupsAndSums",
     {Region},
     {Sales},
     {},
     false,
     {u"Sales\tGreater\t5"_s},
     {u"G:(All)|(All)||37.5||"_s, u"G:NORTH|(All)||17.5||"_s, u"R0"_s, u"R2"_s,
      u"G:South|(All)||20||"_s, u"R4"_s}},
    {"SortDescendingBySumPutsLargestGroupFirstAndSortsRecords",
     {Region},
     {Sales},
     {P{Sales, TSort::Desc}},
     false,
     {},
     {u"G:(All)|(All)||44||"_s, u"G:South|(All)||25||"_s, u"R4"_s, u"R1"_s,
      u"G:North|(All)||19||"_s, u"R0"_s, u"R2"_s, u"R3"_s}},
    {"SortAscendingByNumberInsideTwoLevels",
     {Region, City},
     {Sales},
     {P{Sales, TSort::Asc}},
     false,
     {},
     {u"G:(All)|(All)||44||"_s, u"G:North|(All)||19||"_s, u"G:NORTH|Bergen||7.5||"_s, u"R2"_s,
      u"G:North|Oslo||11.5||"_s, u"R3"_s, u"R0"_s, u"G:South|(All)||25||"_s, u"G:south|Rome||5||"_s,
      u"R1"_s, u"G:South|Milan||20||"_s, u"R4"_s}},
    // Texts compare without case; equal texts keep their order.
    {"SortByTextColumn",
     {},
     {},
     {P{Product, TSort::Asc}},
     false,
     {},
     {u"R1"_s, u"R3"_s, u"R0"_s, u"R2"_s, u"R4"_s}},
    {"SortByTextColumnDescending",
     {},
     {},
     {P{Product, TSort::Desc}},
     false,
     {},
     {u"R4"_s, u"R2"_s, u"R0"_s, u"R1"_s, u"R3"_s}},
    // Dimensions compare by the part after "=".
    {"SortByDimensionCaption",
     {},
     {},
     {P{City, TSort::Asc}},
     false,
     {},
     {u"R2"_s, u"R4"_s, u"R0"_s, u"R3"_s, u"R1"_s}},
    {"SortBySecondColumnWhenFirstIsEqual",
     {},
     {},
     {P{Region, TSort::Desc}, P{Sales, TSort::Asc}},
     false,
     {},
     {u"R1"_s, u"R4"_s, u"R3"_s, u"R2"_s, u"R0"_s}},
    {"SortGroupsByTheirText",
     {Region},
     {Sales},
     {P{Region, TSort::Desc}},
     false,
     {},
     {u"G:(All)|(All)||44||"_s, u"G:South|(All)||25||"_s, u"R1"_s, u"R4"_s,
      u"G:North|(All)||19||"_s, u"R0"_s, u"R2"_s, u"R3"_s}},
    {"PercentCalculationInGroupRows",
     {Region, City},
     {Sales, Budget},
     {},
     true,
     {},
     {u"G:(All)|(All)||44|75|58.6666666666667"_s, u"G:North|(All)||19|35|54.2857142857143"_s,
      u"G:NORTH|Bergen||7.5|10|75"_s, u"R2"_s, u"G:North|Oslo||11.5|25|46"_s, u"R0"_s, u"R3"_s,
      u"G:South|(All)||25|40|62.5"_s, u"G:South|Milan||20|40|50"_s, u"R4"_s,
      u"G:south|Rome||5|0|0"_s, u"R1"_s}},
    {"CalculationWithoutGroupOrSumIsNotRun",
     {},
     {},
     {},
     true,
     {},
     {u"R0"_s, u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s}},
    {"SortByCalculatedColumn",
     {Region},
     {Sales, Budget},
     {P{Percent, TSort::Asc}},
     true,
     {},
     {u"G:(All)|(All)||44|75|58.6666666666667"_s, u"G:North|(All)||19|35|54.2857142857143"_s,
      u"R0"_s, u"R2"_s, u"R3"_s, u"G:South|(All)||25|40|62.5"_s, u"R1"_s, u"R4"_s}},
    {"MalformedFilterLinesAreSkipped",
     {},
     {},
     {},
     false,
     {u"Sales\tGreater"_s, u"Nothing\tEqual\tx"_s, u"Sales\tEqual\t1\textra"_s, QString()},
     {u"R0"_s, u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s}},
    {"AllFiltersMustHold",
     {},
     {},
     {},
     false,
     {u"Region\tEqual\tNorth"_s, u"Sales\tGreater\t5"_s},
     {u"R0"_s}},
};

// The case names become part of the test names, so they must be unique and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CommandViewRows, ::testing::ValuesIn(ViewCases),
                         [](const ::testing::TestParamInfo<TViewCase> &info) {
                             return std::string(info.param.Name);
                         });

// One filter line against the sample records: which records pass.
struct TFilterCase
{
    const char *Name;
    QString Line;
    // Record numbers in table order; an empty list means that nothing passes.
    std::vector<int> Records;
};

void PrintTo(const TFilterCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class CommandViewFilter : public ::testing::TestWithParam<TFilterCase>
{
};

TEST_P(CommandViewFilter, KeepsTheRecordsThatPass)
{
    const TFilterCase &c = GetParam();
    TSample sample;
    TCommandView view;
    view.Load(&sample.Table, {c.Line});
    std::vector<int> records;
    // No column groups or sums here, so the view holds records alone and Index is the record
    // number.
    for (const TViewRecord &row : view.Values())
        records.push_back(row.Index);
    EXPECT_EQ(records, c.Records);
}

// Case is the trap in this list. "Less north" finds nothing, as North and NORTH both count as
// equal to it, and "Less or equal" returns records 0, 2 and 3. Equal with North returns 0 and 3,
// because there NORTH is a different text. For numbers, Contains looks at the text of the value,
// so "1" is found in 10 and 1.5, while the other operators compare by value: "abc" reads as 0 and
// leaves the record with Budget 0.
const TFilterCase FilterCases[] = {
    // Dimension column: compared by the part after "="; Equal and Contains are case-sensitive,
    // the order operators are not.
    {"DimensionEqual", u"Region\tEqual\tNorth"_s, {0, 3}},
    {"DimensionEqualCaption", u"City\tEqual\tOslo"_s, {0, 3}},
    {"DimensionEqualWholeTextFails", u"City\tEqual\tOSL=Oslo"_s, {}},
    {"DimensionNotEqual", u"Region\tNot equal\tNorth"_s, {1, 2, 4}},
    {"DimensionLess", u"Region\tLess\tnorth"_s, {}},
    {"DimensionLessOrEqual", u"Region\tLess or equal\tnorth"_s, {0, 2, 3}},
    {"DimensionGreater", u"Region\tGreater\tnorth"_s, {1, 4}},
    {"DimensionGreaterOrEqual", u"Region\tGreater or equal\tnorth"_s, {0, 1, 2, 3, 4}},
    {"DimensionContains", u"Region\tContains\torth"_s, {0, 3}},
    {"DimensionNotContains", u"Region\tNot contains\torth"_s, {1, 2, 4}},
    {"DimensionContainsCaptionOnly", u"City\tContains\tOSL"_s, {}},
    // Text column: the whole text.
    {"TextEqual", u"Product\tEqual\ta"_s, {3}},
    {"TextNotEqual", u"Product\tNot equal\ta"_s, {0, 1, 2, 4}},
    {"TextLess", u"Product\tLess\tb"_s, {1, 3}},
    {"TextLessOrEqual", u"Product\tLess or equal\tB"_s, {0, 1, 3}},
    {"TextGreater", u"Product\tGreater\tB"_s, {2, 4}},
    {"TextGreaterOrEqual", u"Product\tGreater or equal\tc"_s, {2, 4}},
    {"TextContains", u"Product\tContains\tA"_s, {1}},
    {"TextNotContains", u"Product\tNot contains\tA"_s, {0, 2, 3, 4}},
    // Number column: by value; the text's "," is a decimal point.
    {"NumberEqual", u"Sales\tEqual\t10"_s, {0}},
    {"NumberNotEqual", u"Sales\tNot equal\t10"_s, {1, 2, 3, 4}},
    {"NumberLess", u"Sales\tLess\t5"_s, {3}},
    {"NumberLessOrEqual", u"Sales\tLess or equal\t7.5"_s, {1, 2, 3}},
    {"NumberGreater", u"Sales\tGreater\t7,5"_s, {0, 4}},
    {"NumberGreaterOrEqual", u"Sales\tGreater or equal\t10"_s, {0, 4}},
    {"NumberContains", u"Sales\tContains\t1"_s, {0, 3}},
    {"NumberNotContains", u"Sales\tNot contains\t1"_s, {1, 2, 4}},
    {"NumberNotANumberIsZero", u"Budget\tLess or equal\tabc"_s, {1}},
    // Operators are matched exactly.
    {"UnknownOperator", u"Region\tequal\tNorth"_s, {}},
    {"OperatorWithBlank", u"Sales\tEqual \t10"_s, {}},
    {"EmptyOperator", u"Sales\t\t10"_s, {}},
};

INSTANTIATE_TEST_SUITE_P(Operators, CommandViewFilter, ::testing::ValuesIn(FilterCases),
                         [](const ::testing::TestParamInfo<TFilterCase> &info) {
                             return std::string(info.param.Name);
                         });

TEST(CommandView, ListsTheColumnsInFieldOrder)
{
    TSample sample;
    // City is flagged before Region, and Budget before Sales, to show that the lists follow the
    // fields and not the order in which the flags were set.
    sample.Column(City).Group = true;
    sample.Column(Region).Group = true;
    sample.Column(Budget).Sum = true;
    sample.Column(Sales).Sum = true;
    sample.Column(Product).Sort = TSort::Asc;
    sample.Column(Sales).Sort = TSort::Desc;
    sample.Column(Percent).SummaryCalc = {u"Column=Sales"_s, u"Calculation=Percent"_s,
                                          u"Column=Budget"_s};
    sample.Column(Budget).SummaryCalc = {u"  "_s, QString()}; // blank: no calculated column

    TCommandView view;
    view.Load(&sample.Table, {u"Sales\tGreater\t1,5"_s, u"Product\tContains\ta"_s});
    EXPECT_EQ(view.Table(), &sample.Table);
    EXPECT_EQ(view.FieldCount(), 6);
    EXPECT_EQ(view.Dimensions(), (TIntegerArray{0, 1}));
    EXPECT_EQ(view.Doubles(), (TIntegerArray{3, 4, 5}));
    EXPECT_EQ(view.Strings(), (TIntegerArray{2}));
    EXPECT_EQ(view.Groups(), (TIntegerArray{0, 1}));
    EXPECT_EQ(view.Sums(), (TIntegerArray{3, 4}));
    ASSERT_EQ(view.CalcCount(), 1);
    EXPECT_EQ(view.Calcs().at(0).data(), AsObject(sample.Column(Percent)));
    ASSERT_EQ(view.SortCount(), 2);
    EXPECT_EQ(view.Sorts().at(0).data(), AsObject(sample.Column(Product)));
    // Product is field 2 and Sales field 3, so Product is the first sort key.
    EXPECT_EQ(view.Sorts().at(1).data(), AsObject(sample.Column(Sales)));
    EXPECT_EQ(view.DimensionCount(), 2);
    EXPECT_EQ(view.DoubleCount(), 3);
    EXPECT_EQ(view.StringCount(), 1);
    EXPECT_EQ(view.GroupCount(), 2);
    EXPECT_EQ(view.SumCount(), 2);

    ASSERT_EQ(view.FilterCount(), 2);
    const TViewFilter &number = view.Filters().at(0);
    EXPECT_EQ(number.Column.data(), AsObject(sample.Column(Sales)));
    EXPECT_EQ(number.FieldIndex, 3);
    EXPECT_EQ(number.Kind, TKind::Number);
    EXPECT_EQ(number.Operator, u"Greater"_s);
    // The filter text is turned into the type of its column at load time: "1,5" is already the
    // number 1.5 here, while the value for a text column stays a text.
    EXPECT_EQ(number.Value, TVariant(1.5));
    const TViewFilter &text = view.Filters().at(1);
    EXPECT_EQ(text.Kind, TKind::Text);
    EXPECT_EQ(text.Value, TVariant(u"a"_s));
}

TEST(CommandView, CalculationAsksTheColumnForTheKind)
{
    TSample sample;
    sample.Column(Region).Group = true;
    // Keys are read without regard to case and surrounding blanks are dropped, so the column is
    // asked for exactly "Addition".
    sample.Column(Percent).SummaryCalc = {u"Column=Sales"_s, u" calculation = Addition "_s,
                                          u"COLUMN=Budget"_s};
    TCommandView view;
    // Five records and the groups North and South make seven rows; without a sum column there is
    // no total row.
    ASSERT_EQ(view.Load(&sample.Table, {}), 7);
    // Without sum columns the group rows hold no sums, so the operands are 0.
    EXPECT_EQ(view.Values().at(0).Values.at(Percent), TVariant(0.0));
    // Three requests come in although two group rows are shown, so the number of calls must not be
    // taken for the number of visible group rows.
    EXPECT_EQ(sample.Column(Percent).CalculationKinds,
              (QStringList{u"Addition"_s, u"Addition"_s, u"Addition"_s}));
}

struct TCalcCase
{
    const char *Name;
    QStringList Lines;
    // With both Sales and Budget summed, the operands in the total row are 44 and 75.
    double Total; // the calculated value in the total row
};

void PrintTo(const TCalcCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

class CommandViewCalculation : public ::testing::TestWithParam<TCalcCase>
{
};

TEST_P(CommandViewCalculation, GivesTheTotalRowItsValue)
{
    const TCalcCase &c = GetParam();
    TSample sample;
    sample.Column(Sales).Sum = true;
    sample.Column(Budget).Sum = true;
    sample.Column(Percent).SummaryCalc = c.Lines;
    TCommandView view;
    // The total row comes first, followed by the five records.
    ASSERT_EQ(view.Load(&sample.Table, {}), 6);
    EXPECT_EQ(view.Values().at(0).Values.at(Percent), TVariant(c.Total));
    // Records keep their own values.
    EXPECT_TRUE(view.Values().at(1).Values.at(Percent).IsUnassigned());
}

// An operand that cannot be resolved counts as 0 and the calculation still runs: 44 + 0 = 44 with
// an unknown field, 0 + 75 = 75 with a wrong key. If the middle line is no calculation, the result
// is 0 and not the -1 that the test column gives for an unknown kind.
const TCalcCase CalcCases[] = {
    {"Addition", {u"Column=Sales"_s, u"Calculation=Addition"_s, u"Column=Budget"_s}, 119},
    {"OperandKeyWithBlanksAndCase",
     {u" column =Sales"_s, u"Calculation=Addition"_s, u"Column= Budget "_s},
     119},
    {"UnknownOperandFieldIsZero",
     {u"Column=Sales"_s, u"Calculation=Addition"_s, u"Column=Nothing"_s},
     44},
    {"OperandWithOtherKeyIsZero",
     {u"Field=Sales"_s, u"Calculation=Addition"_s, u"Column=Budget"_s},
     75},
    {"SecondLineNotACalculationGivesZero",
     {u"Column=Sales"_s, u"Kind=Addition"_s, u"Column=Budget"_s},
     0},
    {"PercentOfMissingFieldIsZero",
     {u"Column=Sales"_s, u"Calculation=Percent"_s, u"Column=Nothing"_s},
     0},
};

INSTANTIATE_TEST_SUITE_P(Lines, CommandViewCalculation, ::testing::ValuesIn(CalcCases),
                         [](const ::testing::TestParamInfo<TCalcCase> &info) {
                             return std::string(info.param.Name);
                         });

TEST(CommandView, TwoLineCalculationLeavesTheValue)
{
    TSample sample;
    sample.Column(Sales).Sum = true;
    // The second operand is missing. The column still counts as calculated, but its value stays
    // unassigned and the column is not asked for a result.
    sample.Column(Percent).SummaryCalc = {u"Column=Sales"_s, u"Calculation=Addition"_s};
    TCommandView view;
    ASSERT_EQ(view.Load(&sample.Table, {}), 6);
    EXPECT_EQ(view.CalcCount(), 1);
    EXPECT_TRUE(view.Values().at(0).Values.at(Percent).IsUnassigned());
    EXPECT_TRUE(sample.Column(Percent).CalculationKinds.isEmpty());
}

TEST(CommandView, GroupsNumbersByTheirText)
{
    TSample sample;
    // A number column can group as well. Region and City show (All) in these rows because neither
    // is grouped; the Budget text comes from the group's records and is blank in the total row.
    sample.Column(Budget).Group = true;
    sample.Column(Sales).Sum = true;
    TCommandView view;
    view.Load(&sample.Table, {});
    // Group texts are ordered as texts: "0" < "10" < "20" < "40" < "5".
    EXPECT_EQ(
        RowTexts(view),
        (QStringList{u"G:(All)|(All)||44||"_s, u"G:(All)|(All)||5|0|"_s, u"R1"_s,
                     u"G:(All)|(All)||7.5|10|"_s, u"R2"_s, u"G:(All)|(All)||10|20|"_s, u"R0"_s,
                     u"G:(All)|(All)||20|40|"_s, u"R4"_s, u"G:(All)|(All)||1.5|5|"_s, u"R3"_s}));
}

TEST(CommandView, FieldWithoutViewColumnTakesPartInNothing)
{
    TSample sample;
    sample.Column(Region).Group = true;
    // Region loses its link altogether, while City gets an object without the IViewColumn
    // interface; both have to be treated as having no column. The filter on Region then finds no
    // column either and is skipped, so five records remain.
    sample.Table.SetFieldLink(Region, nullptr);
    QObject plain; // a link that is no view column
    sample.Table.SetFieldLink(City, &plain);
    TCommandView view;
    EXPECT_EQ(view.Load(&sample.Table, {u"Region\tEqual\tNorth"_s}), 5);
    EXPECT_EQ(view.GroupCount(), 0);
    EXPECT_EQ(view.DimensionCount(), 0);
    EXPECT_EQ(view.FilterCount(), 0);
}

TEST(CommandView, ColumnOutsideTheTableTakesPartInNothing)
{
    TSample sample;
    sample.Column(Region).Group = true;
    // Valid field positions are 0 to 5, so 17 and -1 take these columns out of grouping and
    // summing. Were the filter on Sales applied, one record would be left in place of five.
    sample.Column(Region).Field = 17;
    sample.Column(Sales).Sum = true;
    sample.Column(Sales).Field = -1;
    TCommandView view;
    EXPECT_EQ(view.Load(&sample.Table, {u"Sales\tEqual\t10"_s}), 5);
    EXPECT_EQ(view.GroupCount(), 0);
    EXPECT_EQ(view.SumCount(), 0);
    EXPECT_EQ(view.FilterCount(), 0);
}

TEST(CommandView, GroupColumnThatIsAlsoSummedShowsTheSum)
{
    TSample sample;
    sample.Column(Sales).Group = true;
    sample.Column(Sales).Sum = true;
    TCommandView view;
    // Equal is case-sensitive, so records 0 and 3 pass with 10 and 1.5. Both groups hold a single
    // record, which makes the sum equal to the group value, and the total is 11.5. As texts, "1.5"
    // comes before "10".
    view.Load(&sample.Table, {u"Region\tEqual\tNorth"_s});
    EXPECT_EQ(RowTexts(view), (QStringList{u"G:(All)|(All)||11.5||"_s, u"G:(All)|(All)||1.5||"_s,
                                           u"R3"_s, u"G:(All)|(All)||10||"_s, u"R0"_s}));
}

TEST(CommandView, EmptyTableAndNoTable)
{
    TCommandView view;
    // A null table is allowed and gives an empty view without fields; even a filter line is not
    // kept.
    EXPECT_EQ(view.Load(nullptr, {u"Sales\tEqual\t10"_s}), 0);
    EXPECT_EQ(view.FieldCount(), 0);
    EXPECT_EQ(view.FilterCount(), 0);

    TSample sample;
    sample.Column(Sales).Sum = true;
    TCommandTable empty;
    // The copied fields keep their links, so the Sales column still counts as a sum column.
    // Without records there is still no total row.
    for (const TField &field : sample.Table.Fields())
        empty.AddField(field);
    EXPECT_EQ(view.Load(&empty, {}), 0);
    EXPECT_EQ(view.SumCount(), 1);

    // The same view then takes a filled table, so the empty loads before leave nothing behind that
    // gets in the way.
    EXPECT_EQ(view.Load(&sample.Table, {}), 6);
    view.Clear();
    EXPECT_EQ(view.RecordCount(), 0);
}

TEST(CommandView, EmptyAndNullValuesGroupTogether)
{
    TSample sample;
    // Unassigned, null and an empty text are three different ways to hold nothing. They must end
    // up in one group, whose empty text sorts ahead of North.
    sample.Table.SetValue(0, Region, TVariant());
    sample.Table.SetValue(1, Region, TVariant::Null());
    sample.Table.SetValue(2, Region, TVariant(QString()));
    sample.Column(Region).Group = true;
    TCommandView view;
    view.Load(&sample.Table, {});
    EXPECT_EQ(RowTexts(view),
              (QStringList{u"G:|(All)||||"_s, u"R0"_s, u"R1"_s, u"R2"_s, u"G:North|(All)||||"_s,
                           u"R3"_s, u"G:South|(All)||||"_s, u"R4"_s}));
}

TEST(CommandView, LoadAgainShowsChangedValuesAndLeavesCopiesAlone)
{
    TSample sample;
    sample.Column(Region).Group = true;
    TCommandView view;
    ASSERT_EQ(view.Load(&sample.Table, {}), 7);
    const TViewRecordArray before = view.Values();
    // Row 0 is the North group, so record 0 is found at row 1.
    ASSERT_EQ(before.at(1).Index, 0);

    // The table changes behind the view, and the next Load must read the cells anew and not reuse
    // the row values it already has.
    sample.Table.SetValue(0, Sales, TVariant(99.0));
    sample.Table.SetValue(0, Product, TVariant(u"z"_s));
    ASSERT_EQ(view.Load(&sample.Table, {}), 7);
    EXPECT_EQ(view.Values().at(1).Values.at(Sales), TVariant(99.0));
    EXPECT_EQ(view.Values().at(1).Values.at(Product), TVariant(u"z"_s));
    ExpectRecordValues(view, sample.Table);
    // A copy of the earlier rows keeps the earlier values.
    EXPECT_EQ(before.at(1).Values.at(Sales), TVariant(10.0));
    EXPECT_EQ(before.at(1).Values.at(Product), TVariant(u"b"_s));

    // Fewer rows, then more rows again.
    ASSERT_EQ(view.Load(&sample.Table, {u"Region\tEqual\tSouth"_s}), 2);
    ASSERT_EQ(view.Load(&sample.Table, {}), 7);
    ExpectRecordValues(view, sample.Table);
}

TEST(CommandView, SortsLargeGroupsKeepingTheOrderOfEqualRows)
{
    TSample sample;
    for (int i = 0; i < 40; ++i) {
        // The expression yields the values 0 to 4, each eight times over the 40 records, so the
        // sort has many ties to keep in order.
        sample.Table.AddRecord({TVariant(u"North"_s), TVariant(u"Oslo"_s), TVariant(u"p"_s),
                                TVariant(double((i * 7) % 5)), TVariant(1.0), TVariant()});
    }
    sample.Column(Sales).Sort = TSort::Desc;
    TCommandView view;
    ASSERT_EQ(view.Load(&sample.Table, {}), 45);
    std::vector<std::pair<double, int>> expected;
    // Negating the key turns the descending order into an ascending one, and stable_sort then
    // keeps equal values in record order. Sorting ascending and reversing the result would turn
    // the ties around.
    for (int record = 0; record < 45; ++record)
        expected.emplace_back(-sample.Table.Value(record, Sales).AsDouble(), record);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int row = 0; row < 45; ++row)
        EXPECT_EQ(view.Values().at(row).Index, expected[row].second) << "row " << row;
}

// A large table is worked through in parts: the groups, their texts (the last record's), their
// sums and the order of the records come out as for the sample, whose five records it repeats.
TEST(CommandView, ManyRecordsGroupAsTheFewTheyRepeat)
{
    constexpr int Repeats = 300;
    TSample sample;
    // Starts at 1 because the sample already holds the first copy of the five records, which makes
    // 1500 in all.
    for (int repeat = 1; repeat < Repeats; ++repeat) {
        for (const TSampleRecord &record : SampleRecords) {
            sample.Table.AddRecord({TVariant(QString::fromUtf16(record.Region)),
                                    TVariant(QString::fromUtf16(record.City)),
                                    TVariant(QString::fromUtf16(record.Product)),
                                    TVariant(record.Sales), TVariant(record.Budget), TVariant()});
        }
    }
    sample.Column(Region).Group = true;
    sample.Column(City).Group = true;
    sample.Column(Sales).Sum = true;
    const int records = Repeats * 5;
    // The sums are the sample's times 300, such as 44 * 300 = 13200 for the total and 7.5 * 300 =
    // 2250 for Bergen. These values are exact in a double, so the order of adding does not change
    // the texts.
    const QStringList groupRows{u"G:(All)|(All)||13200||"_s, u"G:North|(All)||5700||"_s,
                                u"G:NORTH|Bergen||2250||"_s, u"G:North|Oslo||3450||"_s,
                                u"G:South|(All)||7500||"_s,  u"G:South|Milan||6000||"_s,
                                u"G:south|Rome||1500||"_s};
    // The group rows in order, each with the sample records under it; their repeats follow
    // in reply order.
    const std::vector<std::pair<int, std::vector<int>>> layout{
        {0, {}}, {1, {}}, {2, {2}}, {3, {0, 3}}, {4, {}}, {5, {4}}, {6, {1}}};
    QStringList expected;
    for (const auto &[group, sampleRecords] : layout) {
        expected.append(groupRows.at(group));
        for (int record = 0; record < records; ++record) {
            // The remainder by 5 tells which sample record a record repeats, and with that the
            // group it belongs to.
            if (std::find(sampleRecords.begin(), sampleRecords.end(), record % 5) !=
                sampleRecords.end())
                expected.append(u"R"_s + QString::number(record));
        }
    }
    TCommandView view;
    // Seven group rows and 1500 records make 1507 rows.
    EXPECT_EQ(view.Load(&sample.Table, {}), expected.size());
    EXPECT_EQ(RowTexts(view), expected);
    ExpectRecordValues(view, sample.Table);
    // Loaded again under a filter every record passes, into the rows of the first load.
    EXPECT_EQ(view.Load(&sample.Table, {u"Sales\tGreater\t0"_s}), expected.size());
    EXPECT_EQ(RowTexts(view), expected);
    ExpectRecordValues(view, sample.Table);
}

} // namespace

#include "CommandViewTest.moc"
