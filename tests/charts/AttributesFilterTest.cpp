/*
 * Checks how an attributes filter turns lines such as Country=DE,AT into request lines, button
 * text and saved settings. The fixture puts the filter and a table that names it on one frame,
 * keeps the table's unfiltered request, then empties the server's log, so a test counts only the
 * requests it causes itself. The parametrised suite asks the filter's query methods directly,
 * while the requery test compares the table's new request with the kept one plus the filter lines.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntAttributesFilter.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "WorksheetClasses.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet with an attributes filter on Customer and a record table that obeys it.
class AttributesFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.Started());
        Filter = new TIntAttributesFilter(&Frame);
        // The table is given this name, not a pointer, to find its filter, so the two strings have
        // to agree.
        Filter->setObjectName(u"AttributesFilter1"_s);
        Filter->SetReference(u"Customer"_s);
        NewSalesTable(&Frame, u"Table1"_s, {u"AttributesFilter1"_s});
        // Creating the table has sent its one request; with none, first() below would have nothing
        // to return.
        ASSERT_EQ(Queries().size(), 1);
        Plain = Queries().first();
        Server.Server.clearRequests();
    }

    QStringList Queries() const { return Server.Bodies(u"CONSOLIDATE RECORDS"_s); }

    TestSupport::MessageRecorder Messages;
    TFilterServer Server;
    // Declared after the server and so destroyed before it, together with the objects that query
    // it.
    TIntFrame Frame;
    TIntAttributesFilter *Filter = nullptr;
    // The table's request without a condition.
    QString Plain;
};

TEST_F(AttributesFilter, NewObjectDefaults)
{
    TIntAttributesFilter filter;
    EXPECT_EQ(filter.Orientation(), foVertical);
    EXPECT_TRUE(filter.Items().isEmpty());
    EXPECT_TRUE(filter.Print());
    EXPECT_TRUE(filter.LoadSaveSettings());
    EXPECT_FALSE(filter.NotEmpty());
    // Not a filter on items: the visual-script lines and group captions leave it alone.
    EXPECT_EQ(qobject_cast<IIntItemNames *>(&filter), nullptr);
    EXPECT_NE(qobject_cast<IIntFilter *>(&filter), nullptr);
}

struct TAttributeLinesCase
{
    QStringList Items;
    QStringList Query;
    QString QueryLine;
};

class AttributesFilterLines : public AttributesFilter,
                              public testing::WithParamInterface<TAttributeLinesCase>
{
};

TEST_P(AttributesFilterLines, OneLinePerValue)
{
    Filter->SetItemsProperty(GetParam().Items);
    QStringList query, input;
    Filter->Query(query);
    Filter->InputQuery(input, false);
    EXPECT_EQ(query, GetParam().Query);
    EXPECT_EQ(Filter->QueryLine(), GetParam().QueryLine);
    // Whatever the lines hold, the filter adds nothing to the input query.
    EXPECT_TRUE(input.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttributesFilterLines,
    testing::Values(TAttributeLinesCase{{}, {}, QString()},
                    TAttributeLinesCase{{u"Country=DE,AT"_s},
                                        {u"FILTERATTRIBUTE=[Customer].[Country].[DE]"_s,
                                         u"FILTERATTRIBUTE=[Customer].[Country].[AT]"_s},
                                        u"[Customer].[Country].[DE],[Customer].[Country].[AT]"_s},
                    // A bracketed piece is one value.
                    TAttributeLinesCase{{u"Segment=[A,B],C"_s},
                                        {u"FILTERATTRIBUTE=[Customer].[Segment].[A,B]"_s,
                                         u"FILTERATTRIBUTE=[Customer].[Segment].[C]"_s},
                                        u"[Customer].[Segment].[A,B],[Customer].[Segment].[C]"_s},
                    // No values, or no name: nothing.
                    TAttributeLinesCase{{u"Country="_s, u"=DE"_s}, {}, QString()},
                    // The lines keep themselves sorted by attribute, without regard to case.
                    TAttributeLinesCase{{u"size=L"_s, u"Country=DE"_s},
                                        {u"FILTERATTRIBUTE=[Customer].[Country].[DE]"_s,
                                         u"FILTERATTRIBUTE=[Customer].[size].[L]"_s},
                                        u"[Customer].[Country].[DE],[Customer].[size].[L]"_s},
                    // A pasted value cannot break the request value apart.
                    TAttributeLinesCase{{u"Country=a]b"_s},
                                        {u"FILTERATTRIBUTE=[Customer].[Country].[a&#93;b]"_s},
                                        u"[Customer].[Country].[a&#93;b]"_s}));

TEST_F(AttributesFilter, FindItemByAttributeName)
{
    Filter->SetItemsProperty({u"Country=DE"_s, u"Size=L"_s});
    // The index is the line's place: Country is 0, Size is 1. Case and blanks at the ends do not
    // matter, and DE is a value, not an attribute, so it gives -1.
    EXPECT_EQ(Filter->FindItem(u" country "_s), 0);
    EXPECT_EQ(Filter->FindItem(u"SIZE"_s), 1);
    EXPECT_EQ(Filter->FindItem(u"DE"_s), -1);
}

TEST_F(AttributesFilter, ButtonAlwaysBreaksAfterTheHeader)
{
    EXPECT_EQ(Filter->Text(), u"Customer:\n("_s + Ln(u"All"_s) + u')');
    Filter->SetItems(QStringList{u"Country=DE,AT"_s, u"Size=L"_s});
    EXPECT_EQ(Filter->Text(), u"Customer:\nCountry=DE,AT\nSize=L"_s);
    // The orientation changes only what stands between the lines, a break or a comma with a blank;
    // the break after the header stays.
    Filter->SetOrientation(foHorizontal);
    EXPECT_EQ(Filter->Text(), u"Customer:\nCountry=DE,AT, Size=L"_s);
    QString info;
    // The one-line form has no break at all: a blank follows the header's colon.
    EXPECT_TRUE(Filter->ItemsText(true, info));
    EXPECT_EQ(info, u"Customer: Country=DE,AT, Size=L"_s);
}

TEST_F(AttributesFilter, SetItemsRequeriesTheDataObjects)
{
    EXPECT_TRUE(Filter->SetItems(QStringList{u"Country=DE,AT"_s}));
    // Setting equal lines again reports no change and sends nothing, so the list below holds a
    // single request.
    EXPECT_FALSE(Filter->SetItems(QStringList{u"Country=DE,AT"_s}));
    EXPECT_EQ(
        Queries(),
        QStringList({WithFilterLines(Plain, {u"FILTERATTRIBUTE=[Customer].[Country].[DE]"_s,
                                             u"FILTERATTRIBUTE=[Customer].[Country].[AT]"_s})}));
}

TEST_F(AttributesFilter, ViewSettingsKeepTheLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"view.ini"_s);
    Filter->SetItemsProperty({u"Country=DE,AT"_s, u"Size=L"_s});
    {
        // The block ends this object before the file is read; the second block loads through a new
        // one, so the lines come from the file and not from memory.
        TRegistryIni ini(file);
        Filter->SaveSettings(ini);
    }
    // The section name ends with the object's name and the reference. A tab joins the lines, so
    // their own commas and equals signs stay intact.
    EXPECT_EQ(TestSupport::readTextFile(file),
              u"[AttributesFilter_AttributesFilter1_Customer]\nItems=Country=DE,AT\tSize=L\n\n"_s);
    Filter->SetItemsProperty({});
    {
        TRegistryIni ini(file);
        Filter->LoadSettings(ini);
    }
    EXPECT_EQ(Filter->Items(), QStringList({u"Country=DE,AT"_s, u"Size=L"_s}));
    // Neither SetItemsProperty nor LoadSettings makes the table ask again; SetItems does.
    EXPECT_EQ(Queries().size(), 0);
}

} // namespace
