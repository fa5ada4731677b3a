/*
 * Checks that field, attributes, items and table filters narrow the tables of two demo worksheets,
 * mostly by counting the records the table's command returns. ReadSheet first builds the frame
 * from a golden text, after comparing that text with what the server serves, so the tests run on
 * the real demo sheets. Each test then activates its table once; after that, setting or clearing a
 * filter alone must change the count. The counts depend on the sample data and change with it.
 */
#include "ChartClasses.h"
#include "Command.h"
#include "FilterTestSupport.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTableFilter.h"
#include "MessageRecorder.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The demo's field, attributes and table filters against the sample data.
class DemoFilterObjects : public SampleDataTest
{
protected:
    // The worksheet text the sample server serves under the name.
    QString ServedText(const QString &file)
    {
        TCommand command(true);
        // The name is completed to a path under App, so Reports\Filters is asked for as
        // [App\Reports\Filters].
        command.Input() = {u"GET FILE"_s, u"FILE=[App\\"_s + file + u']'};
        if (!command.Run(true))
            return QString();
        QString text;
        const TCommandTable &table = command.Table();
        // Each record is one line of the file. The last line gets a line break too, so the golden
        // file must end with one.
        for (int row = 0; row < table.RecordCount(); ++row)
            text += table.GetValue(row, 0).ToText() + u'\n';
        return text;
    }

    // Reads the golden worksheet, which must be what the sample server serves and write back
    // unchanged.
    void ReadSheet(const QString &golden, const QString &file, TIntFrame &frame)
    {
        const QString text =
            TestSupport::readTextFile(TestSupport::sourcePath(u"tests/charts/golden/"_s + golden));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(ServedText(file), text);
        // A fatal assertion here leaves only ReadSheet, which is why the tests call it inside
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TextToComponent(&frame, text));
        QString written;
        ASSERT_TRUE(ComponentToText(&frame, written));
        EXPECT_EQ(written, text);
    }
};

TEST_F(DemoFilterObjects, StartWorksheetFieldAndAttributesFiltersNarrowTheTable)
{
    TIntFrame start;
    start.setObjectName(u"Start"_s);
    ASSERT_NO_FATAL_FAILURE(ReadSheet(u"start-worksheet.txt"_s, u"Start"_s, start));
    auto *table = start.findChild<TIntTable *>(u"TableSales"_s);
    auto *revenue = start.findChild<TIntFieldFilter *>(u"FilterRevenue"_s);
    auto *manager = start.findChild<TIntAttributesFilter *>(u"FilterManager"_s);
    // findChild gives null when either the name or the class differs, so all three are checked
    // before use.
    ASSERT_TRUE(table && revenue && manager);
    table->SetActive(true);
    EXPECT_EQ(table->Command().Table().RecordCount(), 16);
    // An item is an operator and a value joined by an equals sign; six of the 16 cities have more
    // than 1,000,000.
    revenue->SetItem(u"Greater=1000000"_s);
    EXPECT_EQ(table->Command().Table().RecordCount(), 6);
    // The new item replaces the old one. If both held, no revenue could be above 1,000,000 and
    // below 500,000, and the count would be 0 instead of 3.
    revenue->SetItem(u"Less=500000"_s);
    EXPECT_EQ(table->Command().Table().RecordCount(), 3);
    // Cleared so that the next count shows the effect of the attributes filter alone.
    revenue->Clear();
    manager->SetItems(QStringList{u"Manager=Huber"_s});
    EXPECT_EQ(table->Command().Table().RecordCount(), 4);
    // Both filters narrow: the southern cities with at least 500,000.
    revenue->SetItem(u"GreaterEqual=500000"_s);
    // The manager's four cities shrink to three, so one of them lies below 500,000.
    EXPECT_EQ(table->Command().Table().RecordCount(), 3);
    start.resize(1000, 640);
    start.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start));
    start.AlignChildren();
    QTest::qWait(20);
    // The operator's wording comes from FilterOperatorText, so the test does not repeat it; the
    // value is shown as entered, without separators.
    EXPECT_EQ(revenue->Text(),
              u"Revenue:\n"_s + FilterOperatorText(u"GreaterEqual"_s) + u" 500000"_s);
    EXPECT_EQ(manager->Text(), u"Region attributes:\nManager=Huber"_s);
    TestSupport::saveScreenshot(&start, u"demo-field-and-attributes-filters"_s);
    revenue->Clear();
    manager->SetItems(QStringList{u"Country=DE"_s});
    // Every region carries this country, so all 16 records return. That also shows that
    // Manager=Huber was replaced, as it would have left four.
    EXPECT_EQ(table->Command().Table().RecordCount(), 16);

    TCommand attributes(true);
    attributes.Input() = {u"SHOW DIMENSION"_s, u"DIMENSION=[Region]"_s};
    ASSERT_TRUE(attributes.Run(true));
    const int standard = attributes.Table().FindFieldIndex(u"StandardAttributes"_s);
    // The column is looked up by name, and a negative index must not reach GetValue.
    ASSERT_GE(standard, 0);
    EXPECT_EQ(attributes.Table().GetValue(0, standard).ToText(), u"Manager,Country"_s);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(DemoFilterObjects, FiltersWorksheetTableFilterNarrowsItsTable)
{
    TIntFrame sheet;
    sheet.setObjectName(u"Filters"_s);
    ASSERT_NO_FATAL_FAILURE(ReadSheet(u"filters-sheet.txt"_s, u"Reports\\Filters"_s, sheet));
    auto *container = sheet.findChild<TIntTableFilter *>(u"TableFilterSales"_s);
    auto *table = sheet.findChild<TIntTable *>(u"TableFiltered"_s);
    auto *region = sheet.findChild<TIntItemsFilter *>(u"FilterTableRegion"_s);
    auto *city = sheet.findChild<TIntItemsFilter *>(u"FilterTableCity"_s);
    ASSERT_TRUE(container && table && region && city);
    // The members are compared in order, region before city.
    EXPECT_EQ(container->Members(), (QList<QWidget *>{region, city}));
    EXPECT_TRUE(city->IsTableFilter());
    table->SetActive(true);
    EXPECT_EQ(table->Command().Table().RecordCount(), 16);
    region->SetItems(QStringList{u"North=Northern region"_s});
    EXPECT_EQ(table->Command().Table().RecordCount(), 4);

    // The City member's dialog asks for the cities under the chosen region.
    QStringList narrowing;
    // Only the region's choice comes back as a condition: the city has no items at this point.
    container->Query(city, narrowing);
    EXPECT_EQ(narrowing, QStringList({u"FILTER=[Region].[North]"_s}));
    TCommand cities(true);
    // The conditions are appended as further lines of the request, which cuts the city list to the
    // four in North.
    cities.Input() = QStringList{u"SHOW TABLE ITEMS"_s, u"TABLE=[Sales]"_s,
                                 u"DIMENSION=[City].[Item].[Name]"_s} +
                     narrowing;
    ASSERT_TRUE(cities.Run(true));
    EXPECT_EQ(cities.Table().RecordCount(), 4);

    city->SetItems(QStringList{u"Hamburg=Hamburg"_s});
    // Region and city apply together: Hamburg is one of North's four cities, so one record is
    // left.
    EXPECT_EQ(table->Command().Table().RecordCount(), 1);
    EXPECT_TRUE(Messages.messages().isEmpty());

    sheet.resize(900, 420);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.AlignChildren();
    QTest::qWait(20);
    TestSupport::saveScreenshot(&sheet, u"demo-table-filter"_s);
}

} // namespace
