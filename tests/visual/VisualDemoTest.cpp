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
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntValue.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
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
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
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

// A stored calculation of the demo opened from the inspector's "(Visual)" button: (worksheet, data
// object, the tabs, the "Fields" folder).
struct TDemoCalculation
{
    const char16_t *Name;
    QString Worksheet;
    QString Object;
    QStringList Tabs;
    QStringList Fields;
};

class VisualDemoCalculationTest : public VisualDemoTest,
                                  public ::testing::WithParamInterface<TDemoCalculation>
{
};

TEST_P(VisualDemoCalculationTest, TheInspectorOpensTheStoredCalculationAndOkKeepsIt)
{
    const TDemoCalculation &row = GetParam();
    ASSERT_TRUE(LogOnAndInspectTheTable());
    Form->TabControl()->Load(row.Worksheet, false);
    TIntFrame *sheet = Form->TabControl()->FocusedFrame();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->FileName(), row.Worksheet);
    auto *object = sheet->findChild<QWidget *>(row.Object);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([object] { return object->property("Active").toBool(); }, 5000));
    const QStringList script = object->property("VisualScript").toStringList();
    ASSERT_FALSE(script.isEmpty());
    DesignSelection()->ControlClick(object, Qt::NoModifier);
    QCoreApplication::processEvents();
    sheet->SetModified(false);

    bool opened = false;
    WhenModal<TEditorVisualForm>([&opened, &row](TEditorVisualForm *form) {
        opened = true;
        QStringList tabs;
        for (int i = 0; i < form->TabControlGroups()->count(); ++i)
            tabs.append(form->TabControlGroups()->tabText(i));
        EXPECT_EQ(tabs, row.Tabs);
        QStringList fields;
        const QTreeWidgetItem *folder = form->TreeFields()->topLevelItem(0);
        for (int i = 0; folder && i < folder->childCount(); ++i)
            fields.append(folder->child(i)->text(0));
        EXPECT_EQ(fields, row.Fields);
        EXPECT_EQ(form->ActiveGroup()->Items().size(), 3);
        TestSupport::saveScreenshot(form, u"editor-visual-demo-"_s + QString::fromUtf16(row.Name));
        form->ButtonOk()->click();
    });
    WorkInspector()->EditItem(u"VisualScript"_s);
    ASSERT_TRUE(opened);
    EXPECT_EQ(object->property("VisualScript").toStringList(), script);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Demo, VisualDemoCalculationTest,
    ::testing::Values(TDemoCalculation{u"SalesAreas",
                                       u"Reports\\Sales areas"_s,
                                       u"TreeAreas"_s,
                                       {u"Revenue per unit"_s},
                                       {u"City"_s, u"Revenue"_s, u"Units"_s,
                                        u"Revenue per unit (Revenue divided by units sold)"_s}},
                      TDemoCalculation{u"KeyFigures",
                                       u"Reports\\KeyFigures"_s,
                                       u"ValueRevenue"_s,
                                       {u"Total margin"_s},
                                       {u"Total revenue"_s, u"Total cost"_s,
                                        u"Total margin (Total revenue less total cost)"_s}}),
    [](const auto &info) { return QString::fromUtf16(info.param.Name).toStdString(); });

// The tree of "Reports\Sales areas" shows its calculated column from the server's reply.
TEST_F(VisualDemoTest, TheSalesAreasTreeShowsItsCalculatedColumn)
{
    ASSERT_TRUE(LogOnAndInspectTheTable());
    Form->TabControl()->Load(u"Reports\\Sales areas"_s, false);
    TIntFrame *sheet = Form->TabControl()->FocusedFrame();
    ASSERT_NE(sheet, nullptr);
    auto *tree = sheet->findChild<TIntTree *>(u"TreeAreas"_s);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->Active() && tree->RowCount() > 0; }, 5000));
    const TIntTreeColumn *perUnit = tree->Columns().value(3);
    ASSERT_NE(perUnit, nullptr);
    EXPECT_EQ(perUnit->FieldCaption(), u"Revenue per unit"_s);
    EXPECT_EQ(tree->CellText(perUnit, tree->CellValue(perUnit, 0), 0), u"314.11"_s);
    Form->resize(1500, 900);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(sheet, u"demo-sales-areas-calculated"_s);
}

} // namespace
