#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignSelection.h"
#include "DesktopLogon.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "EditorVisual.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilValue.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualRegistration.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A designer in the demo edits the sales table's Margin from the inspector's "(Visual)" button,
// against the sample server.
class VisualDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        RegisterEditors();
        RegisterVisual();
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server, {u"calculations"_s, u"editors"_s, u"files"_s, u"filterdialogs"_s, u"filters"_s,
                     u"logon"_s, u"lookup"_s, u"margin"_s, u"records"_s, u"worksheets"_s}));
        TestSupport::WriteServerSettings(Server);
        // Ids of new nodes come from a counter, so that the request is known beforehand.
        SetGuidSource([this] {
            return QUuid(u"{00000000-0000-4000-8000-%1}"_s.arg(++Guids, 12, 10, QChar(u'0')));
        });
    }
    void TearDown() override
    {
        SetGuidSource({});
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetWorksheetEditors(nullptr);
        ClearInspectorOpeners();
        QFile::remove(SettingsFileName);
    }

    ::testing::AssertionResult LogOnAndInspectTheTable()
    {
        if (::testing::AssertionResult opened = OpenTheDemo(Form, Frame, Table); !opened)
            return opened;
        if (!DesignMode)
            Form->MenuMainViewDesignerClick();
        if (!DesignMode || !WorkInspector())
            return ::testing::AssertionFailure() << "no designer or no inspector";
        DesignSelection()->ControlClick(Table, Qt::NoModifier);
        QCoreApplication::processEvents();
        Frame->SetModified(false);
        return ::testing::AssertionSuccess();
    }

    TestServer Server;
    TestSupport::MessageRecorder Messages;
    QPointer<TStartForm> Form;
    TIntFrame *Frame = nullptr;
    TIntTable *Table = nullptr;
    int Guids = 0;
};

TEST_F(VisualDemoTest, EditingMarginFromTheInspectorMakesTheTableQueryTheNewGraph)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    Server.clearRequests();
    bool opened = false;
    WhenModal<TEditorVisualForm>([&opened](TEditorVisualForm *form) {
        opened = true;
        TVisualGroup *margin = form->ActiveGroup();
        ASSERT_NE(margin, nullptr);
        ASSERT_EQ(margin->Items().size(), 3);
        TestSupport::saveScreenshot(form, u"editor-visual-demo"_s);
        // Margin becomes (Revenue - Cost) * 0.5: a number and a multiplication, as dropped.
        TVisualItem *minus = margin->Items().at(2);
        TVisualItem *half = margin->NewItem(u"Number"_s, u"Number"_s, 0);
        half->SetDouble(0.5);
        half->setPos(264, 120);
        margin->AddItem(half);
        TVisualItem *times = margin->NewItem(u"Multiplication"_s, u"Multiplication"_s, 2);
        times->setPos(168, 216);
        margin->AddItem(times);
        margin->DragLink(minus, VisualGeometry::OutputIndex, times, 0);
        margin->DragLink(half, VisualGeometry::OutputIndex, times, 2);
        form->ButtonOk()->click();
    });
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(Frame->Modified());
    const QString number = u"{00000000-0000-4000-8000-000000000001}"_s;
    const QString product = u"{00000000-0000-4000-8000-000000000002}"_s;
    QStringList lines = TestSupport::DemoSalesRequestLines();
    lines.append({u"VISUALITEM=Number"_s, u"VISUALITEMID="_s + number, u"VISUALITEMINPUT=0.5"_s,
                  u"VISUALITEM=Multiplication"_s, u"VISUALITEMID="_s + product,
                  u"VISUALITEMINPUT={5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A63}"_s,
                  u"VISUALITEMINPUT="_s + number});
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            for (const QByteArray &body : TestSupport::RequestBodies(Server)) {
                if (body.startsWith("CONSOLIDATE RECORDS"))
                    return true;
            }
            return false;
        },
        5000));
    QList<QByteArray> queries;
    for (const QByteArray &body : TestSupport::RequestBodies(Server)) {
        if (body.startsWith("CONSOLIDATE RECORDS"))
            queries.append(body);
    }
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries.first().toStdString(),
              TestSupport::RequestBody(lines, GlobalConnection->Uid()).toStdString());
}

} // namespace
