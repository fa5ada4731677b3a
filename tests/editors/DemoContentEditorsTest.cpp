/*
 * Opens the table, tree and sparkline grid editors by double click, one after another in a single
 * test, and saves their pages as screens. The table's and tree's editors are closed before the
 * next worksheet is opened. The sparkline editor is then used to change the object, and the
 * requests recorded by the server show which changes ask for data again: a moved value does, a
 * moved column does not.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "EditorSpark.h"
#include "EditorTable.h"
#include "EditorTesting.h"
#include "EditorTree.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntSpark.h"
#include "IntSparkCollection.h"
#include "IntTable.h"
#include "IntTree.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A designer in the demo double-clicks the start worksheet's table, the tree of
// "Reports\Sales areas" and the sparkline grid of "Reports\Monthly revenue" and works in the
// editors that open.
class DemoContentEditorsTest : public DemoDesignerTest
{
protected:
    void SetUp() override
    {
        StartDemoServer({u"areas"_s, u"bymonth"_s, u"databasetree"_s, u"files"_s, u"filters"_s,
                         u"logon"_s, u"lookup"_s, u"records"_s, u"worksheets"_s});
    }
    void TearDown() override
    {
        // Null when the designer could not be started, and then there is no editor to close.
        // Otherwise the editors have to go before the worksheets whose objects they edit.
        if (Inspector)
            Inspector->CloseEditors();
        DemoDesignerTest::TearDown();
    }
    ::testing::AssertionResult OpenDesigner()
    {
        TIntFrame *start = nullptr;
        if (::testing::AssertionResult opened = StartDesigner(start, StartTable); !opened)
            return opened;
        // Fetched only after StartDesigner has succeeded, so a failed start leaves the member null
        // for TearDown.
        Inspector = WorkInspector();
        return ::testing::AssertionSuccess();
    }
    TIntFrame *OpenWorksheet(const QString &name)
    {
        TIntFrame *sheet = nullptr;
        // The reason of a failure is lost in the null pointer, so the callers print the recorded
        // messages instead.
        return OpenDemoWorksheet(name, sheet) ? sheet : nullptr;
    }
    template<class T>
    static void DoubleClick(T *object)
    {
        // Table, tree and sparkline grid take the mouse on their inner Grid(). The point is 50 to
        // the right and 150 down in it, so the grid must be larger than that.
        QTest::mouseDClick(object->Grid(), Qt::LeftButton, {}, QPoint(50, 150));
    }
    template<class T>
    static void ShootPages(T *editor, const QString &name)
    {
        // Leaves the last page current, so later steps select the page they work on.
        for (int page = 0; page < editor->TabControl()->count(); ++page) {
            editor->TabControl()->setCurrentIndex(page);
            TestSupport::saveScreenshot(editor, name + u'-' + QString::number(page));
        }
    }
    // The lines of the last sparkline grid request that name a value series.
    QStringList LastSparkValueLines() const
    {
        // Walks back from the newest request to the first that names both the month and the region
        // dimension, which marks the sparkline grid's. Its lines keep the order of the body, so
        // they show the order of the values; the list is empty when no request fits.
        QStringList lines;
        const QList<RecordedRequest> requests = Server.requests();
        for (auto request = requests.crbegin(); request != requests.crend(); ++request) {
            const QStringList body = request->bodyLines();
            if (!body.join(u'\n').contains(u"DIMENSION=[Month].[Month]"_s) ||
                !body.join(u'\n').contains(u"DIMENSION=[Region].[Region]"_s))
                continue;
            for (const QString &line : body) {
                if (line.contains(u"Revenue"_s) || line.contains(u"Units"_s))
                    lines.append(line);
            }
            // Older requests of the grid hold an earlier order of the values and must not be mixed
            // in.
            break;
        }
        return lines;
    }

    // Set by OpenDesigner, like Inspector; both are null before it.
    TIntTable *StartTable = nullptr;
    TWorkInspector *Inspector = nullptr;
};

TEST_F(DemoContentEditorsTest, ADoubleClickOpensTheTableTreeAndSparkEditors)
{
    ASSERT_TRUE(OpenDesigner());
    DoubleClick(StartTable);
    auto *table = TEditorContentForm::OpenEditorOf<TEditorTableForm>(StartTable);
    ASSERT_NE(table, nullptr);
    // The editor lists one entry for each column of the table.
    EXPECT_EQ(table->PageColumns()->List()->count(), StartTable->Columns().size());
    EXPECT_FALSE(table->NewMenu(table->PageColumns())->actions().isEmpty());
    ShootPages(table, u"demo-editor-table"_s);
    Inspector->CloseEditors();

    TIntFrame *areas = OpenWorksheet(u"Reports\\Sales areas"_s);
    ASSERT_NE(areas, nullptr) << Messages.messages().join(u'|').toStdString();
    auto *treeObject = areas->findChild<TIntTree *>(u"TreeAreas"_s);
    ASSERT_NE(treeObject, nullptr);
    // The rows come with the server's answer, so they are awaited before the double click.
    EXPECT_TRUE(QTest::qWaitFor([treeObject] { return treeObject->RowCount() > 0; }, 5000));
    DoubleClick(treeObject);
    auto *tree = TEditorContentForm::OpenEditorOf<TEditorTreeForm>(treeObject);
    ASSERT_NE(tree, nullptr);
    // A tree's column list begins with its fixed column, which the end of the entry's text tells.
    EXPECT_TRUE(ListTexts(tree->PageColumns()->List()).first().endsWith(u"/Fixed)"_s))
        << ListTexts(tree->PageColumns()->List()).join(u'|').toStdString();
    ShootPages(tree, u"demo-editor-tree"_s);
    Inspector->CloseEditors();

    TIntFrame *monthly = OpenWorksheet(u"Reports\\Monthly revenue"_s);
    ASSERT_NE(monthly, nullptr) << Messages.messages().join(u'|').toStdString();
    auto *sparkObject = monthly->findChild<TIntSpark *>(u"SparkMonthly"_s);
    ASSERT_NE(sparkObject, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([sparkObject] { return sparkObject->RowCount() > 0; }, 5000));
    DoubleClick(sparkObject);
    auto *spark = TEditorContentForm::OpenEditorOf<TEditorSparkForm>(sparkObject);
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(ListTexts(spark->PageColumns()->List()).contains(u"Month (Chart)"_s))
        << ListTexts(spark->PageColumns()->List()).join(u'|').toStdString();
    ShootPages(spark, u"demo-editor-spark"_s);

    // Moving a value asks again with the new value order; moving a column does not ask.
    ASSERT_EQ(sparkObject->Values()->Count(), 2);
    // The order is compared with what was sent before, so the test does not depend on which value
    // comes first. With lines [a, b], moving row 1 to the front must send [b, a].
    const QStringList before = LastSparkValueLines();
    ASSERT_EQ(before.size(), 2) << before.join(u'|').toStdString();
    spark->TabControl()->setCurrentIndex(2);
    // The move works on the current row, so the row is set first.
    spark->PageValues()->List()->setCurrentRow(1);
    spark->MoveValueClick(TListMove::First);
    // Read without waiting: the new request must already have been recorded when the move returns.
    EXPECT_EQ(LastSparkValueLines(), QStringList({before.at(1), before.at(0)}));
    EXPECT_TRUE(monthly->Modified());
    // Counted after the value's move, whose own request is thus included; a higher number below
    // could only come from moving the column.
    const qsizetype asked = Server.requests().size();
    spark->TabControl()->setCurrentIndex(1);
    spark->PageColumns()->List()->setCurrentRow(0);
    spark->MoveColumnClick(TListMove::Last);
    EXPECT_EQ(Server.requests().size(), asked);
    TestSupport::saveScreenshot(Form, u"demo-editor-spark-worksheet"_s);
}

} // namespace
