/*
 * Checks SelectFilterItem on four kinds of filter: which selection it leaves in the filter and
 * whether it asks the server for a caption first. A case builds its filter and a table that obeys
 * it, clears the request log, selects a text and compares the result. The items filter sends SHOW
 * ITEM when the text has no caption of its own; the attributes, tree and field filters store the
 * text without asking. A last test follows a field condition through to the table's new request.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// What a button's filter action does to each kind of filter, and what it asks the server.
struct TSelectCase
{
    // Becomes part of the test's name, so it must be different in each case.
    const char *Name;
    QString Kind; // Items, Attributes, Tree, Field
    QString Text;
    // For a field filter, which holds one condition and no list, just the first entry is compared.
    QStringList Selection;
    QStringList ShowItemLines; // empty: no "SHOW ITEM" request
};

class FilterButtonAction : public testing::TestWithParam<TSelectCase>
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.Started());
    }

    // The filter of that kind, named Filter, beside a record table that obeys it.
    TIntFilterControl *NewFilter(const QString &kind)
    {
        // A kind other than the first three makes a field filter, so a misspelt kind would not
        // fail here.
        TIntFilterControl *filter = nullptr;
        if (kind == u"Items")
            filter = new TIntItemsFilter(&Frame);
        else if (kind == u"Attributes")
            filter = new TIntAttributesFilter(&Frame);
        else if (kind == u"Tree")
            filter = new TIntTreeFilter(&Frame);
        else
            filter = new TIntFieldFilter(&Frame);
        // Named before the table is made, since the table refers to the filter as Filter.
        filter->setObjectName(u"Filter"_s);
        // A tree filter's reference names the dimension and the tree, as in Region=Areas; the
        // others take a single name.
        filter->SetReference(
            kind == u"Field" ? u"Price"_s : (kind == u"Tree" ? u"Region=Areas"_s : u"Region"_s));
        NewSalesTable(&Frame, u"Table1"_s, {u"Filter"_s});
        // value(0) gives an empty string if no request has arrived, where first() would need a
        // filled list.
        Plain = Server.Bodies(u"CONSOLIDATE RECORDS"_s).value(0);
        return filter;
    }

    TestSupport::MessageRecorder Messages;
    TFilterServer Server;
    TIntFrame Frame;
    // The table's request before any selection.
    QString Plain;
};

TEST_P(FilterButtonAction, SelectsTheItem)
{
    const TSelectCase &c = GetParam();
    TIntFilterControl *filter = NewFilter(c.Kind);
    // Drops the requests made while the objects were built, so what is logged below comes from the
    // selection.
    Server.Server.clearRequests();
    SelectFilterItem(filter, c.Text);
    // The field filter has a single Item; the other three kinds must be lines filters, or the cast
    // below gives null. For an empty Selection, value(0) is the empty string.
    if (auto *field = qobject_cast<TIntFieldFilter *>(filter))
        EXPECT_EQ(field->Item(), c.Selection.value(0));
    else
        EXPECT_EQ(qobject_cast<TIntLinesFilter *>(filter)->Items(), c.Selection);
    const QStringList asked = Server.Bodies(u"SHOW ITEM"_s);
    if (c.ShowItemLines.isEmpty())
        EXPECT_TRUE(asked.isEmpty());
    else
        EXPECT_EQ(asked, QStringList{QString::fromUtf8(TestSupport::RequestBody(c.ShowItemLines))});
    // Holds for the failed request too: the caption is simply left out and the user sees no
    // message.
    EXPECT_TRUE(Messages.messages().isEmpty());
}

const QStringList NorthLines = {u"SHOW ITEM"_s, u"DIMENSION=Region"_s, u"ITEM=North"_s};

// " North " is trimmed, asked for as ITEM=North, and stored with the caption from the answer as
// North=Northern region. An answer of two records, or a failed request, gives no usable caption,
// so Twice and South are stored bare. Attributes and tree filters store an empty caption instead,
// as in Large= and Europe=.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterButtonAction,
    testing::Values(TSelectCase{"items, one caption",
                                u"Items"_s,
                                u" North "_s,
                                {u"North=Northern region"_s},
                                NorthLines},
                    TSelectCase{"items, two records",
                                u"Items"_s,
                                u"Twice"_s,
                                {u"Twice"_s},
                                {u"SHOW ITEM"_s, u"DIMENSION=Region"_s, u"ITEM=Twice"_s}},
                    TSelectCase{"items, failed request",
                                u"Items"_s,
                                u"South"_s,
                                {u"South"_s},
                                {u"SHOW ITEM"_s, u"DIMENSION=Region"_s, u"ITEM=South"_s}},
                    TSelectCase{
                        "items, caption given", u"Items"_s, u"North=N"_s, {u"North=N"_s}, {}},
                    TSelectCase{"items, empty", u"Items"_s, u"  "_s, {}, {}},
                    TSelectCase{"attributes", u"Attributes"_s, u"Large"_s, {u"Large="_s}, {}},
                    TSelectCase{"tree", u"Tree"_s, u"Europe"_s, {u"Europe="_s}, {}},
                    TSelectCase{"field", u"Field"_s, u"Less=20"_s, {u"Less=20"_s}, {}}),
    [](const testing::TestParamInfo<TSelectCase> &info) {
        // Test names may hold letters, digits and underscores, so "items, one caption" becomes
        // items_one_caption.
        QString name = QString::fromLatin1(info.param.Name);
        name.replace(u' ', u'_').remove(u',');
        return name.toStdString();
    });

// A plain test on the parameterised fixture. It must not call GetParam, which has a value just in
// the parameterised tests.
TEST_F(FilterButtonAction, FieldConditionRequeries)
{
    TIntFilterControl *filter = NewFilter(u"Field"_s);
    Server.Server.clearRequests();
    SelectFilterItem(filter, u"Less=20"_s);
    EXPECT_EQ(Server.Bodies(u"CONSOLIDATE RECORDS"_s),
              QStringList{WithFilterLines(Plain, {u"FILTERFIELD=[Price].[Less].[20]"_s})});
    // The same selection again changes nothing and asks nothing.
    SelectFilterItem(filter, u"Less=20"_s);
    // Still the one request from the first selection.
    EXPECT_EQ(Server.Bodies(u"CONSOLIDATE RECORDS"_s).size(), 1);
}

} // namespace
