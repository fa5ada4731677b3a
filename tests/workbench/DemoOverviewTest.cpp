/*
 * Runs one end-to-end check against a test server: it loads sample fixtures, opens the demo,
 * switches to design mode and calls the overview hook for the start worksheet. A callback
 * registered beforehand reads the labels and links while the modal form is up and closes it with
 * F8. The results go into locals that the test judges afterwards, together with the worksheet
 * still being unmodified.
 */
#include "ChartClasses.h"
#include "DesktopOverview.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartCommands.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A designer in the demo opens the overview of the start worksheet: its filters and the data
// objects that obey them, linked by lines.
class DemoOverviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server comes first because the fixtures and the settings written below both take it
        // as their target.
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server, {u"buttons"_s, u"charts"_s, u"databasetree"_s, u"files"_s, u"filterdialogs"_s,
                     u"filters"_s, u"logon"_s, u"lookup"_s, u"records"_s, u"worksheets"_s}));
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        // Form is a QPointer, so this deletes nothing when the test was skipped or the form has
        // already gone.
        delete Form;
        // deleteLater() only posts an event; sending it here destroys those objects before the
        // dialogs hook and the settings file go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFilterDialogs(nullptr);
        QFile::remove(SettingsFileName);
    }

    TestServer Server;
    QPointer<TStartForm> Form;
    TIntFrame *Frame = nullptr;
    TIntTable *Table = nullptr;
};

TEST_F(DemoOverviewTest, TheStartWorksheetsOverviewLinksItsFiltersAndDataObjects)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(OpenTheDemo(Form, Frame, Table));
    if (!DesignMode)
        Form->MenuMainViewDesignerClick();
    ASSERT_TRUE(DesignMode);
    ASSERT_TRUE(StartHooks().Overview);
    QStringList boxes;
    QStringList salesLinks;
    bool opened = false;
    // This has to be set before the hook is called: the overview is modal, so control comes back
    // to the test only once F8 has closed it.
    TestSupport::WhenModal<TDesktopOverviewForm>([&](TDesktopOverviewForm *overview) {
        opened = true;
        for (const QPointer<TOverviewLabel> &label : overview->Labels())
            boxes.append(label->Link()->objectName());
        if (TOverviewLabel *sales = overview->LabelOf(Table))
            salesLinks = sales->LinkList();
        TestSupport::saveScreenshot(overview, u"demo-overview"_s);
        QTest::keyClick(overview, Qt::Key_F8);
    });
    StartHooks().Overview(Frame);
    // Tells an overview that did not open from one that opened without labels; both would leave
    // the lists empty.
    ASSERT_TRUE(opened);
    EXPECT_TRUE(boxes.contains(u"TableSales"_s)) << boxes.join(u' ').toStdString();
    EXPECT_TRUE(boxes.contains(u"FilterRegion"_s)) << boxes.join(u' ').toStdString();
    // The sales table obeys the filters of the side panel.
    EXPECT_TRUE(salesLinks.contains(u"FilterRegion=Red"_s)) << salesLinks.join(u' ').toStdString();
    EXPECT_TRUE(salesLinks.contains(u"FilterAreas=Red"_s)) << salesLinks.join(u' ').toStdString();
    EXPECT_FALSE(Frame->Modified());
}

} // namespace
