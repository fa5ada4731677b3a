#include "DesignSaveFileForm.h"
#include "EditorFieldReference.h"
#include "EditorTesting.h"
#include "IntGrid.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "SampleFileStore.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "WorkDatabase.h"
#include "WorkFiles.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The records of Sales by region alone, which a new table of those two fields asks for.
const QString RegionRecords = uR"(
rule CONSOLIDATE RECORDS
  match TABLE=[Sales]
  output OK
  field Region String
  field Revenue Double
  record North | 2964500
  record South | 4106900
)"_s;

// A designer in the demo goes the whole road in the main window: a new worksheet, a table
// dragged from the database panel, its fields ticked, then the data on F5.
class DesignerRoadTest : public DemoDesignerTest
{
protected:
    void SetUp() override
    {
        StartDemoServer({u"databasetree"_s, u"files"_s, u"filters"_s, u"logon"_s, u"lookup"_s,
                         u"records"_s, u"worksheets"_s});
        ASSERT_TRUE(Server.loadFixtures(RegionRecords));
        Server.setInterceptor([this](const QStringList &lines) { return Store.answer(lines); });
    }

    // The item of the database panel with that kind tag and name.
    QTreeWidgetItem *DatabaseItem(int tag, const QString &name) const
    {
        TWorkDatabase *panel = Form->WorkDatabase();
        for (QTreeWidgetItemIterator it(panel); *it; ++it) {
            if ((*it)->data(0, ItemTagRole).toInt() == tag &&
                (*it)->data(0, ItemTagStringRole).toString() == name)
                return *it;
        }
        return nullptr;
    }

    // Drops what dragging the panel item carries onto the middle of the layout, as Qt delivers it.
    static bool DropOn(QWidget *target, const QTreeWidgetItem *item)
    {
        const std::unique_ptr<QMimeData> data(NewDragData(DatabaseDragItem(item)));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    int Requests(const QString &command) const
    {
        int found = 0;
        for (const RecordedRequest &request : Server.requests()) {
            if (request.bodyLines().value(0) == command)
                ++found;
        }
        return found;
    }

    SampleFileStore Store{[this](const QStringList &lines) { return Server.ruleReply(lines); }};
};

TEST_F(DesignerRoadTest, ANewWorksheetTakesATableThatShowsItsDataOnRefresh)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    TIntFrame *start = nullptr;
    TIntTable *startTable = nullptr;
    ASSERT_TRUE(StartDesigner(start, startTable));
    Form->resize(1280, 800);

    WhenModal<TDesignSaveFileForm>([](TDesignSaveFileForm *dialog) {
        dialog->EditName()->setText(u"Road"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileNew"_s)->trigger();
    TIntFrame *sheet = Form->TabControl()->FocusedFrame();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->FileName(), u"Road"_s);
    auto *grid = sheet->findChild<TIntGrid *>(u"GridWorksheet"_s);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());

    // Sales from the database panel; the field chooser ticks a dimension and a number, and the
    // designer does not connect a table without filters yet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return DatabaseItem(33, u"Sales"_s) != nullptr; }, 2000));
    WhenModal<TEditorFieldReferenceForm>([](TEditorFieldReferenceForm *form) {
        for (int i = 0; i < form->ListFields()->count(); ++i) {
            QListWidgetItem *item = form->ListFields()->item(i);
            if (item->text() == u"Region (Dimension)"_s || item->text() == u"Revenue (Number)"_s)
                item->setCheckState(Qt::Checked);
        }
        form->ButtonOk()->click();
    });
    Messages.setAnswer(QMessageBox::No);
    Server.clearRequests();
    ASSERT_TRUE(DropOn(grid, DatabaseItem(33, u"Sales"_s)));
    auto *table = grid->findChild<TIntTable *>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Columns().size(), 2);
    EXPECT_EQ(Messages.questions(), QStringList{u"No filters. Connect anyway?"_s});
    EXPECT_FALSE(table->Active());
    EXPECT_EQ(Requests(u"CONSOLIDATE RECORDS"_s), 0);
    EXPECT_TRUE(sheet->Modified());

    // F5: the table asks for its records without the worksheet being saved and opened again
    // (the start worksheet's table asks again too).
    Form->Action(u"MenuMainDatabaseRefresh"_s)->trigger();
    EXPECT_GE(Requests(u"CONSOLIDATE RECORDS"_s), 1);
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
    TestSupport::saveScreenshot(Form, u"designer-road-new-table"_s);

    // A table calculation of the panel goes with its table onto the record table and onto a
    // sparkline grid.
    QTreeWidgetItem *margin = DatabaseItem(34, u"Margin"_s);
    ASSERT_NE(margin, nullptr);
    ASSERT_TRUE(DropOn(table, margin));
    EXPECT_EQ(table->Table(), u"Sales"_s);
    EXPECT_EQ(table->Tablecalculation(), u"Margin"_s);
    auto *spark = new TIntSpark(sheet->findChild<TIntGrid *>(u"GridFilter"_s));
    spark->setObjectName(u"SparkMargin"_s);
    spark->setGeometry(0, 0, 200, 120);
    spark->show();
    ASSERT_TRUE(DropOn(spark, margin));
    EXPECT_EQ(spark->Table(), u"Sales"_s);
    EXPECT_EQ(spark->Tablecalculation(), u"Margin"_s);
}

} // namespace
