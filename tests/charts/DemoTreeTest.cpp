/*
 * Loads the demo worksheet Reports\Sales areas and follows a selection through it: the row chosen
 * in the tree sets the city filter, and the table that obeys this filter then shows other rows.
 * The test runs once as desktop and once as phone, where the same selection must leave the filter
 * empty.
 */
#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTree.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DemoTree : public SampleDataTest
{
};

TEST_F(DemoTree, SalesAreasDrillIntoTheCityFilterThatTheTableObeys)
{
    for (const bool desktop : {true, false}) {
        // The frame is built anew in each pass, after the mode is set. A shared frame would carry
        // Bremen from the desktop pass into the phone pass, which expects an empty filter.
        DesktopMode = desktop;
        TIntFrame frame;
        frame.setObjectName(u"SalesAreas"_s);
        frame.resize(desktop ? QSize(1100, 720) : QSize(400, 900));
        frame.show();
        frame.SetFileName(u"Reports\\Sales areas"_s);
        ASSERT_TRUE(frame.Load(true));
        auto *tree = qobject_cast<TIntTree *>(FindOwnedComponent(&frame, u"TreeAreas"_s));
        auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&frame, u"TableCity"_s));
        auto *filter = qobject_cast<TIntItemsFilter *>(FindOwnedComponent(&frame, u"FilterCity"_s));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(filter, nullptr);
        ASSERT_TRUE(tree->Active());
        // All areas and four regions with four cities each.
        EXPECT_EQ(tree->RowCount(), 21);
        ASSERT_TRUE(table->Active());
        EXPECT_EQ(table->RowCount(), 16);

        if (desktop) {
            tree->SelectRow(3); // Bremen
            EXPECT_EQ(filter->Items(), QStringList{u"Bremen=Bremen"_s});
            ASSERT_TRUE(table->Active());
            // Falling from 16 rows to 1 shows that the filter reached the table's query and not
            // just the filter object.
            EXPECT_EQ(table->RowCount(), 1);
            EXPECT_EQ(table->CellText(1, 0), u"Bremen"_s);
            // Two levels: the regions without their cities.
            tree->SetLevel(2);
            // One row for all areas plus four regions makes 5.
            EXPECT_EQ(tree->RowCount(), 5);
        } else {
            tree->SelectRow(3); // the phone drills down only with AppDrilldown
            EXPECT_TRUE(filter->Items().isEmpty());
        }
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-reports-sales-areas"_s
                                                    : u"demo-reports-sales-areas-phone"_s);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
