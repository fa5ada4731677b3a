/*
 * Drives the content editors of a report's objects as a designer would. A test opens one report
 * into Sheet, waits where it needs the objects' data, and then works with mouse events, the
 * inspector or a button action. The editors of charts, values and maps stay open beside the
 * worksheet and are fetched through OpenEditorOf. The waterfall's editor, the link wizard and the
 * save dialog are modal, so their answers are registered with WhenModal before the step that
 * brings them up. Tear-down closes the open editors first, then the worksheets, and clears the
 * editor registrations last.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "DesignSelection.h"
#include "DialogsRegistration.h"
#include "EditorChart.h"
#include "EditorDirectLink.h"
#include "EditorMapChart.h"
#include "EditorsRegistration.h"
#include "EditorTesting.h"
#include "EditorValue.h"
#include "EditorWaterfall.h"
#include "FilterDialogOpener.h"
#include "InspectorOpeners.h"
#include "IntChart.h"
#include "IntDirectLink.h"
#include "IntMapChart.h"
#include "IntTile.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A designer in the demo opens "Reports\Charts" and "Reports\KeyFigures" against the sample
// server and double-clicks a chart and a key-figure value.
class DemoChartValueEditorsTest : public DemoDesignerTest
{
protected:
    void SetUp() override { StartDemoServer(); }
    void TearDown() override
    {
        // The editors are windows of their own: they go before the worksheets they edit.
        if (TWorkInspector *inspector = WorkInspector())
            inspector->CloseEditors();
        // Qt carries out deleteLater() only when its event is delivered. Delivering those events
        // here destroys whatever the closing left pending while the worksheets still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DemoDesignerTest::TearDown();
        // These settings are held outside the fixture and would outlive it, so null keeps them
        // from reaching the next test.
        SetChartEditors(nullptr);
        SetValueEditors(nullptr);
    }

    // Logs on, switches the designer on and opens the report.
    ::testing::AssertionResult OpenReport(const QString &name)
    {
        // StartDesigner needs both variables to fill, but the tests here work on the report in
        // Sheet and drop them.
        TIntFrame *start = nullptr;
        TIntTable *startTable = nullptr;
        // The failure is passed on whole, so the ASSERT_TRUE around OpenReport prints its reason.
        // Sheet is still null then, which is why the tests assert this call before they search the
        // worksheet.
        if (::testing::AssertionResult opened = StartDesigner(start, startTable); !opened)
            return opened;
        return OpenDemoWorksheet(name, Sheet);
    }
    static void DoubleClick(QWidget *widget)
    {
        // The centre is in the coordinates of the widget passed in, which must be the one that
        // takes the mouse: a chart is given by its Viewport(), a value, map or waterfall by
        // itself. The events processed afterwards let anything the double click queued happen
        // before the caller looks for an editor.
        QTest::mouseDClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
    // Every page of the editor as a screen.
    static void SavePages(QTabWidget *tabs, QWidget *form, const QString &name)
    {
        // The last page stays current afterwards, so a test that needs a certain page has to
        // select it again.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            TestSupport::saveScreenshot(form, name + u'-' + tabs->widget(i)->objectName());
        }
    }

    TIntFrame *Sheet = nullptr;
};

TEST_F(DemoChartValueEditorsTest, ADoubleClickOnAChartOpensItsEditor)
{
    ASSERT_TRUE(OpenReport(u"Reports\\Charts"_s));
    auto *chart = Sheet->findChild<TIntChart *>(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    // qWaitFor keeps the event loop running, so the server's answer can arrive meanwhile; it gives
    // up after 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([chart] { return chart->Active(); }, 5000));
    DoubleClick(chart->Viewport());
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorChartForm>(chart);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ListTexts(editor->SeriesPage()->List()),
              (QStringList{u"Revenue (Number, Bar)"_s, u"Cost (Number, Bar)"_s}));
    SavePages(editor->TabControl(), editor, u"demo-chart-editor"_s);
    TestSupport::saveScreenshot(Form, u"demo-chart-editor-worksheet"_s);

    // The New Series dialog over the editor, as Number > Quantity opens it.
    editor->TabControl()->setCurrentWidget(editor->SeriesPage());
    // Registered before trigger(), because it answers the dialog that comes up during that call.
    WhenModal<TEditorChartTypeForm>([](TEditorChartTypeForm *dialog) {
        TestSupport::saveScreenshot(dialog, u"demo-chart-editor-new-series"_s);
        dialog->ButtonCancel()->click();
    });
    // Stays null when the Number menu has no item with that text, and the assertion below then
    // stops the test before the pointer is used.
    QAction *quantity = nullptr;
    for (QAction *item : editor->SeriesPage()->findChild<QMenu *>(u"Number"_s)->actions()) {
        if (item->text() == u"Quantity"_s)
            quantity = item;
    }
    ASSERT_NE(quantity, nullptr);
    quantity->trigger();
    // The dialog was cancelled, so the chart still has just Revenue and Cost.
    EXPECT_EQ(chart->Series().size(), 2);
}

TEST_F(DemoChartValueEditorsTest, ADoubleClickOnAKeyFigureOpensItsEditor)
{
    ASSERT_TRUE(OpenReport(u"Reports\\KeyFigures"_s));
    auto *value = Sheet->findChild<TIntValue *>(u"ValueRevenue"_s);
    ASSERT_NE(value, nullptr);
    DoubleClick(value);
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorValueForm>(value);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(ListTexts(editor->ValuesPage()->List()).isEmpty());
    SavePages(editor->TabControl(), editor, u"demo-value-editor"_s);
    TestSupport::saveScreenshot(Form, u"demo-value-editor-worksheet"_s);
}

// The dashboard holds a value, a chart, the map of the regions and a waterfall over the value and
// the chart; a designer's double click opens each one's editor.
TEST_F(DemoChartValueEditorsTest, TheDashboardShowsEveryKindAndOpensEachEditor)
{
    ASSERT_TRUE(OpenReport(u"Reports\\Dashboard"_s));
    auto *value = Sheet->findChild<TIntValue *>(u"ValueRevenue"_s);
    auto *chart = Sheet->findChild<TIntChart *>(u"ChartBar"_s);
    auto *map = Sheet->findChild<TIntMapChart *>(u"MapChartRegions"_s);
    auto *waterfall = Sheet->findChild<TIntWaterfall *>(u"WaterfallDashboard"_s);
    ASSERT_TRUE(value && chart && map && waterfall);
    // The waterfall is worked out from the value and the chart, so these sources are awaited first
    // and its three amounts after them.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return value->Active() && chart->Active() && map->Active(); }, 5000));
    // Revenue from the value, the chart's cost taken off, and the margin that is left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->Values().size() == 3; }, 5000));
    // The signs show that the cost is deducted and not added: the revenue at 0 is positive, the
    // cost at 1 negative.
    EXPECT_GT(waterfall->Values().at(0).Double, 0);
    EXPECT_LT(waterfall->Values().at(1).Double, 0);
    TestSupport::saveScreenshot(Form, u"demo-dashboard"_s);

    // The first three editors are not modal and stay open side by side until TearDown closes them.
    DoubleClick(value);
    EXPECT_NE(TEditorContentForm::OpenEditorOf<TEditorValueForm>(value), nullptr);
    DoubleClick(chart->Viewport());
    EXPECT_NE(TEditorContentForm::OpenEditorOf<TEditorChartForm>(chart), nullptr);
    DoubleClick(map);
    EXPECT_NE(TEditorContentForm::OpenEditorOf<TEditorMapChartForm>(map), nullptr);
    // Without this flag the test would also pass if the editor never came up, as the handler would
    // simply not run.
    bool waterfallEditor = false;
    WhenModal<TEditorWaterfallForm>([&](TEditorWaterfallForm *form) {
        waterfallEditor = true;
        form->ButtonCancel()->click();
    });
    DoubleClick(waterfall);
    EXPECT_TRUE(waterfallEditor);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// The dashboard's tile shows the sum of the chart's revenue; the designer links a further text of
// it to the chart's cost through the inspector's wizard, and the tile shows that sum at once.
TEST_F(DemoChartValueEditorsTest, ADashboardTileShowsAndLinksTheChartsValues)
{
    ASSERT_TRUE(OpenReport(u"Reports\\Dashboard"_s));
    auto *chart = Sheet->findChild<TIntChart *>(u"ChartBar"_s);
    auto *tile = Sheet->findChild<TIntTile *>(u"TileChart"_s);
    ASSERT_TRUE(chart && tile);
    // The tile gets its sum from the chart's data, so the finished text is awaited; it carries
    // group separators and no decimals.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->Text2() == u"13,814,400"_s; }, 5000))
        << tile->Text2().toStdString();

    // EditItem further down names a property but no object, so the tile has to be the selected
    // control before the inspector is asked to edit it.
    DesignSelection()->ControlClick(tile, Qt::NoModifier);
    QCoreApplication::processEvents();
    bool opened = false;
    WhenModal<TEditorDirectLinkForm>([&opened](TEditorDirectLinkForm *form) {
        opened = true;
        form->EditFunctionsSum()->setChecked(true);
        form->ButtonNext()->click();
        QStringList objects;
        for (int i = 0; i < form->ListObjects()->count(); ++i)
            objects.append(form->ListObjects()->item(i)->text());
        // The order matters as well as the names: row 0, chosen next, is the chart only because
        // ChartBar is listed first.
        EXPECT_EQ(objects, QStringList({u"ChartBar (Sales)"_s, u"MapChartRegions (Sales)"_s,
                                        u"ValueRevenue (Sales)"_s}));
        form->ListObjects()->setCurrentRow(0);
        form->ButtonNext()->click();
        // An exact match keeps out a field whose name merely contains "Cost".
        const QList<QListWidgetItem *> cost =
            form->ListFields()->findItems(u"Cost"_s, Qt::MatchExactly);
        ASSERT_EQ(cost.size(), 1);
        form->ListFields()->setCurrentItem(cost.first());
        TestSupport::saveScreenshot(form, u"demo-dashboard-tile-link"_s);
        // The remaining steps keep what they offer; Next is pressed until the wizard closes
        // itself, so their number need not be known here.
        while (form->isVisible())
            form->ButtonNext()->click();
    });
    // The wizard runs within this call, so the flag and the new link can be checked as soon as it
    // returns.
    WorkInspector()->EditItem(u"Text4Link"_s);
    ASSERT_TRUE(opened);
    EXPECT_EQ(tile->Text4Link()->Name(), u"ChartBar"_s);
    EXPECT_EQ(tile->Text4Link()->Field(), u"Cost"_s);
    EXPECT_EQ(tile->Text4(), u"9,824,700"_s);
    EXPECT_TRUE(Sheet->Modified());
    TestSupport::saveScreenshot(Form, u"demo-dashboard-tile"_s);
}

// The dashboard's waterfall is printed from its pop-up menu, through the print dialog, and
// shared by the share action, through the save dialog under its print caption.
TEST_F(DemoChartValueEditorsTest, TheDashboardWaterfallPrintsFromItsPopupAndShares)
{
    ASSERT_TRUE(OpenReport(u"Reports\\Dashboard"_s));
    auto *waterfall = Sheet->findChild<TIntWaterfall *>(u"WaterfallDashboard"_s);
    ASSERT_NE(waterfall, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->Values().size() == 3; }, 5000));

    QMenu *menu = Form->PopupMenu(u"PopupDesigner"_s);
    ASSERT_NE(menu, nullptr);
    // The click goes to the window and not to the waterfall, because Qt derives the context menu
    // event from a right click only on the window's path; a click sent straight to a widget brings
    // none. The position must therefore be in the form's coordinates.
    QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {},
                      waterfall->mapTo(Form.data(), waterfall->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QAction *print = Form->Action(u"PopupDesignerPrint"_s);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isVisible());
    TestSupport::saveScreenshot(menu, u"demo-dashboard-waterfall-popup"_s);
    const QString pdf = QDir(TestSupport::outputFolder()).filePath(u"demo-waterfall.pdf"_s);
    // Set up before the menu item is clicked, so that the print dialog finds its answer waiting;
    // the result tells later whether the dialog was asked.
    const auto asked = TestSupport::PrintNextToPdf(pdf);
    // A menu item is no widget of its own, so the menu is clicked at the rectangle it gives the
    // action. The action must be visible for that, as asserted above.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return *asked && QFile::exists(pdf); }, 5000));
    EXPECT_EQ(TestSupport::pdfPageCount(pdf), 1);

    // Removes the folder and the shared picture when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(u"Revenue to margin.jpg"_s);
    QString offered;
    WhenModal<QFileDialog>([&](QFileDialog *dialog) {
        // Read before selectFile() below replaces the name the program offered.
        if (auto *edit = dialog->findChild<QLineEdit *>())
            offered = edit->text();
        dialog->setDirectory(folder.path());
        dialog->selectFile(file);
        // accept() is protected in QFileDialog, so it is called by name. Being queued, it runs
        // after this handler has returned to the dialog's event loop.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    // The save dialog is answered within this call, so the offered name and the file can be
    // checked right after it.
    RunButtonAction(waterfall, ButtonActions::baShare, u"WaterfallDashboard"_s, QString());
    EXPECT_EQ(offered, u"Revenue to margin"_s);
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size().width(), 1100);
    EXPECT_LE(reader.size().height(), 790);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
