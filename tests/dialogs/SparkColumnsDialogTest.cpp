/*
 * Drives the desktop form and the phone page for column settings against a connected grid, with a
 * local test server supplying its rows. SetUp loads a canned reply, builds three columns and one
 * summed value, connects the grid and notes the request count, which TearDown compares once the
 * test body has run. The tests work the editors or call the click handlers directly, then read the
 * outcome from the column objects rather than from the form.
 */
#include "AppSpark.h"
#include "Connection.h"
#include "DesktopSpark.h"
#include "IntFrame.h"
#include "IntSpark.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCheckBox>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString SparkReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Product String
  field Month String
  field Revenue Double
  record North | Tea | 01 | 5
  record South | Tea | 02 | 3
)"_s;

// The column settings of an active grid: every change shows at once and asks the server
// nothing.
class SparkColumnsDialog : public testing::Test
{
protected:
    // The order matters: the server must be running and hold its reply before the connection is
    // made, and the global connection must be set before Connect asks for data. A failed ASSERT
    // here makes GoogleTest skip the test body.
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(SparkReply));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Spark = new TIntSpark(&Frame);
        Spark->setObjectName(u"Spark1"_s);
        Spark->SetTable(u"Sales"_s);
        for (const QString &field : {u"Region"_s, u"Product"_s, u"Month"_s}) {
            auto *column = new TIntSparkColumn(Spark);
            column->Init(field, QString());
            Columns.append(column);
        }
        Columns.at(2)->SetChart(true);
        Spark->Values()->Add()->Init(fkDouble, fcSum, u"Revenue"_s, QString());
        Spark->Connect();
        ASSERT_TRUE(Spark->Active());
        // Taken last, so the requests made by connecting belong to the baseline and only later
        // ones fail the check in TearDown.
        Requests = Server.requestCount();
    }
    // The fixture's members are destroyed only after this runs, so the global pointer is cleared
    // while Connection still exists. DesktopMode is put back because the phone test switches it
    // off.
    void TearDown() override
    {
        EXPECT_EQ(Server.requestCount(), Requests) << "nothing is sent to the server";
        GlobalConnection = nullptr;
        DesktopMode = true;
    }
    // The control may be the cell widget itself or sit inside a container widget, so both are
    // tried. The result is null when neither holds a T.
    template<typename T>
    static T *Control(QTreeWidget *tree, int row, int column)
    {
        QWidget *cell = tree->itemWidget(tree->topLevelItem(row), column);
        if (auto *control = qobject_cast<T *>(cell))
            return control;
        return cell ? cell->findChild<T *>() : nullptr;
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntSpark *Spark = nullptr;
    // Stays in creation order, so Columns.at(0) is still Region after a move has changed the order
    // in Spark->Columns().
    QList<TIntSparkColumn *> Columns;
    int Requests = 0;
};

TEST_F(SparkColumnsDialog, DesktopAppliesVisibilityWidthAndOrderAtOnce)
{
    TDesktopSparkForm form;
    form.LoadSpark(Spark);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.objectName(), u"DesktopSparkForm"_s);
    EXPECT_EQ(form.windowTitle(), u"Customize"_s);
    QTreeWidget *tree = form.TreeColumns();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), u"Product"_s);
    EXPECT_EQ(tree->headerItem()->text(1), u"Visible"_s);
    EXPECT_EQ(tree->headerItem()->text(2), u"Width"_s);
    EXPECT_EQ(tree->columnWidth(1), 64);
    EXPECT_EQ(tree->columnWidth(2), 96);
    QSpinBox *width = Control<QSpinBox>(tree, 0, 2);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->value(), 80);
    EXPECT_EQ(width->minimum(), 10);
    EXPECT_EQ(width->maximum(), 1000);
    EXPECT_EQ(width->singleStep(), 10);
    TestSupport::saveScreenshot(&form, u"spark-columns-desktop"_s);

    Control<QCheckBox>(tree, 1, 1)->setChecked(false);
    EXPECT_FALSE(Columns.at(1)->Visible());
    width->setValue(150);
    EXPECT_EQ(Columns.at(0)->ColumnWidth(), 150.0f);
    EXPECT_EQ(Columns.at(0)->Width(), 150.0);

    tree->setCurrentItem(tree->topLevelItem(0));
    // Moves Region from place 0 to 1, so the creation indexes 0, 1, 2 now stand as 1, 0, 2. The
    // next click gives 1, 2, 0, and one step up returns to 1, 0, 2.
    form.MenuColumnsDownClick();
    EXPECT_EQ(Spark->Columns(),
              (QList<TIntSparkColumn *>{Columns.at(1), Columns.at(0), Columns.at(2)}));
    EXPECT_EQ(form.SelectedIndex(), 1) << "the moved column stays selected";
    form.MenuColumnsDownClick();
    form.MenuColumnsDownClick(); // the last place: nothing
    EXPECT_EQ(Spark->Columns().last(), Columns.at(0));
    form.MenuColumnsUpClick();
    EXPECT_EQ(Spark->Columns().at(1), Columns.at(0));
    EXPECT_EQ(Spark->RowCount(), 2) << "the grid keeps its rows";

    // Hiding every column is allowed.
    for (int row = 0; row < 3; ++row)
        Control<QCheckBox>(tree, row, 1)->setChecked(false);
    for (const TIntSparkColumn *column : std::as_const(Columns))
        EXPECT_FALSE(column->Visible());
}

TEST_F(SparkColumnsDialog, AutomaticWidthsStoreTheWidthButTheGridFitsTheColumns)
{
    Spark->SetSize(400, 200);
    Spark->SetColumnAutoWidth(true);
    TDesktopSparkForm form;
    form.LoadSpark(Spark);
    Control<QSpinBox>(form.TreeColumns(), 2, 2)->setValue(240);
    EXPECT_EQ(Columns.at(2)->ColumnWidth(), 240.0f);
    double total = 0;
    for (const TIntSparkColumn *column : std::as_const(Columns))
        total += column->Width();
    // At a grid width of 400 the columns should add up to about 372. The stored widths 80, 80 and
    // 240 act as proportions, giving roughly 74, 74 and 223, hence the ratio of 3 below.
    EXPECT_NEAR(total, Spark->width() - 28, 3.0) << "the visible columns share the grid's width";
    EXPECT_NEAR(Columns.at(2)->Width() / Columns.at(1)->Width(), 3.0, 0.1);
}

TEST_F(SparkColumnsDialog, PhoneShowsTheSelectedColumnsSettings)
{
    DesktopMode = false;
    QPointer<TAppSparkForm> page = new TAppSparkForm;
    page->LoadSpark(Spark);
    page->resize(360, 640);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    EXPECT_EQ(page->objectName(), u"AppSparkForm"_s);
    EXPECT_EQ(page->ListColumns()->count(), 3);
    EXPECT_EQ(page->ListColumns()->currentRow(), 0);
    EXPECT_TRUE(page->EditColumnVisible()->isChecked());
    EXPECT_EQ(page->EditColumnWidth()->value(), 80);
    TestSupport::saveScreenshot(page, u"spark-columns-phone"_s);

    page->ListColumns()->setCurrentRow(1);
    page->EditColumnVisible()->setChecked(false);
    EXPECT_FALSE(Columns.at(1)->Visible());
    page->EditColumnWidth()->setValue(120);
    EXPECT_EQ(Columns.at(1)->Width(), 120.0);
    page->ButtonColumnsUpClick();
    EXPECT_EQ(Spark->Columns().first(), Columns.at(1));
    EXPECT_EQ(page->ListColumns()->currentRow(), 0);
    EXPECT_FALSE(page->EditColumnVisible()->isChecked()) << "the moved column's settings";
    page->ButtonOkClick();
    // A deferred delete normally waits for the event loop, which the test does not enter here, so
    // it is delivered by hand before the guarded pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

} // namespace
