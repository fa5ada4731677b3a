#include "VisualTestDoubles.h"

#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualScript.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace VisualGeometry;

QStringList MarginScript()
{
    QStringList lines =
        TestSupport::readTextFile(TestSupport::sourcePath(u"tests/visual/golden/margin.script"_s))
            .split(u'\n');
    lines.removeAll(QString());
    return lines;
}

// The demo's Margin graph as the editor makes it: two field nodes linked into a subtraction.
TEST(VisualSampleData, MarginScriptIsWhatTheWriterWrites)
{
    TVisualEditorDouble editor;
    TVisualGroup canvas(&editor);
    canvas.SetField(u"Margin"_s);
    canvas.SetInfos({u"Revenue minus cost"_s});
    const auto add = [&canvas](const QString &name, int inputs, const QString &id, QPointF place) {
        TVisualItem *item = canvas.NewItem(name, name, inputs);
        item->SetId(id);
        item->setPos(place);
        canvas.AddItem(item);
        return item;
    };
    TVisualItem *revenue =
        add(u"Field"_s, 0, u"{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A61}"_s, {24, 24});
    TVisualItem *cost = add(u"Field"_s, 0, u"{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A62}"_s, {192, 24});
    TVisualItem *minus =
        add(u"Subtraction"_s, 2, u"{5D1C7A40-3B2E-4F61-9A80-1C2D3E4F5A63}"_s, {96, 120});
    revenue->SetField(u"Revenue"_s);
    cost->SetField(u"Cost"_s);
    canvas.DragLink(revenue, OutputIndex, minus, 0);
    canvas.DragLink(cost, OutputIndex, minus, 2);
    QStringList written;
    canvas.SaveVisual(written);
    EXPECT_EQ(written, MarginScript());
}

TEST(VisualSampleData, DemoTableShowsTheCalculatedMargin)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(
        server, {u"worksheets"_s, u"filters"_s, u"margin"_s, u"records"_s}));
    TConnection connection;
    TestSupport::ConnectTo(connection, server);
    GlobalConnection = &connection;
    {
        TIntFrame frame;
        frame.setObjectName(u"Frame_1"_s);
        frame.resize(1100, 720);
        frame.show();
        frame.SetFileName(u"Start"_s);
        ASSERT_TRUE(frame.Load(true));
        auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&frame, u"TableSales"_s));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->VisualScript(), MarginScript());
        EXPECT_EQ(server.lastRequest().body,
                  TestSupport::RequestBody(TestSupport::DemoSalesRequestLines()));
        ASSERT_EQ(table->RowCount(), 21);
        EXPECT_EQ(table->CellText(1, 2), u"Munich"_s);
        EXPECT_EQ(table->CellText(5, 2), FormatNumber(u"#,##0"_s, 632600));
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-margin"_s);
    }
    GlobalConnection = nullptr;
}

} // namespace
