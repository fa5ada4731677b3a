/*
 * Runs a demo worksheet end to end against a local test server, once through the main window in
 * design mode and once as a bare frame with desktop mode off. The fixture starts the server,
 * registers the classes and editors, loads the sample data and writes the settings pointing at
 * that server, so a test can open a worksheet as the program would. Each test then finds the same
 * waterfall by name and sends it real mouse events. Modes, editor hooks and the settings file
 * outlive a test, so the teardown puts them back.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "EditorWaterfall.h"
#include "FilterDialogs.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntTabControl.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"
#include "ZoomDialog.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The demo's "Reports\KeyFigures" against the sample server: the designer edits its waterfall,
// a phone user zooms it.
class DemoWaterfallTest : public ::testing::Test
{
protected:
    // The server must be running before its settings are written, and the classes are registered
    // before any worksheet is loaded. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        RegisterEditors();
        ASSERT_TRUE(Server.loadFixtureFolder(TestSupport::sourcePath(u"tools/sample-data"_s)))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        // The form goes first, while the server and the editor hooks it may still use exist. In
        // the phone test the pointer is null and the delete does nothing.
        delete Form;
        // Objects released with deleteLater are destroyed now instead of leaking into the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hooks are process-wide, so they are cleared here for the next fixture to start from
        // nothing.
        SetWorksheetEditors(nullptr);
        SetFilterReferenceEditors(nullptr);
        SetTabControlEditors(nullptr);
        SetWaterfallEditors(nullptr);
        ClearInspectorOpeners();
        // The phone test switches this off. Restoring it here also covers a test that stopped
        // early at an ASSERT.
        DesktopMode = true;
        QFile::remove(SettingsFileName);
    }

    TestServer Server;
    TestSupport::MessageRecorder Messages;
    // As a QPointer it turns null if the form is destroyed elsewhere, which keeps the delete in
    // TearDown from running twice on one object.
    QPointer<TStartForm> Form;
};

TEST_F(DemoWaterfallTest, DesignerDoubleClicksTheWaterfallAndEditsItsSums)
{
    TIntFrame *start = nullptr;
    TIntTable *startTable = nullptr;
    ASSERT_TRUE(OpenTheDemo(Form, start, startTable));
    if (!DesignMode)
        Form->MenuMainViewDesignerClick();
    ASSERT_TRUE(DesignMode);
    Form->TabControl()->Load(u"Reports\\KeyFigures"_s, false);
    TIntFrame *sheet = Form->TabControl()->FocusedFrame();
    ASSERT_TRUE(sheet && sheet->FileName() == u"Reports\\KeyFigures"_s)
        << Messages.messages().join(u'|').toStdString();
    auto *waterfall =
        qobject_cast<TIntWaterfall *>(FindOwnedComponent(sheet, u"WaterfallMargin"_s));
    ASSERT_NE(waterfall, nullptr);
    // The values can arrive after the worksheet has loaded, so the test polls for up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->Values().size() == 3; }, 5000));
    const QList<TWaterfallValue> before = waterfall->Values();

    QStringList tree, objects;
    // The handler is set before the double click because the editor opens modally inside that
    // click. The lists it fills are checked once the click has returned.
    WhenModal<TEditorWaterfallForm>([&](TEditorWaterfallForm *form) {
        form->TabControl()->setCurrentIndex(1);
        for (int i = 0; i < form->TreeValues()->topLevelItemCount(); ++i)
            tree.append(form->TreeValues()->topLevelItem(i)->text(0));
        for (int i = 0; i < form->EditValueObject()->count(); ++i)
            objects.append(form->EditValueObject()->itemText(i));
        // The invert box belongs to the selected value, so the first child of the second top-level
        // item is selected before the box is toggled.
        form->TreeValues()->setCurrentItem(form->TreeValues()->topLevelItem(1)->child(0));
        TestSupport::saveScreenshot(form, u"demo-waterfall-editor"_s);
        // The cost no longer counts: the closing step becomes the whole revenue.
        form->EditValueInvert()->setChecked(!form->EditValueInvert()->isChecked());
        form->ButtonOk()->click();
    });
    QTest::mouseDClick(waterfall, Qt::LeftButton, {}, waterfall->rect().center());
    EXPECT_EQ(tree.size(), 2) << tree.join(u'|').toStdString();
    EXPECT_TRUE(objects.contains(u"ValueRevenue (Sales)"_s)) << objects.join(u'|').toStdString();
    ASSERT_EQ(waterfall->Values().size(), 3);
    EXPECT_EQ(waterfall->Values().at(0).Double, before.at(0).Double);
    // Toggling the box flips the sign only: a step of -60 would become 60. Negating a double is
    // exact, so plain equality is enough.
    EXPECT_EQ(waterfall->Values().at(1).Double, -before.at(1).Double);
    EXPECT_TRUE(Form->TabControl()->tabText(Form->TabControl()->currentIndex()).endsWith(u'*'));
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(Form, u"demo-waterfall-edited"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(DemoWaterfallTest, PhoneUserTapsTheWaterfallAndSeesTheZoomPage)
{
    TConnection connection;
    TestSupport::ConnectTo(connection, Server);
    GlobalConnection = &connection;
    DesktopMode = false;
    // Declared after the connection, the frame is destroyed before it.
    TIntFrame frame;
    frame.resize(400, 800);
    frame.show();
    frame.SetFileName(u"Reports\\KeyFigures"_s);
    ASSERT_TRUE(frame.Load(true));
    auto *waterfall =
        qobject_cast<TIntWaterfall *>(FindOwnedComponent(&frame, u"WaterfallMargin"_s));
    ASSERT_NE(waterfall, nullptr);
    // Nothing is polled here: the values must be present as soon as Load returns.
    ASSERT_EQ(waterfall->Values().size(), 3);
    QTest::mouseClick(waterfall, Qt::LeftButton, {}, waterfall->rect().center());
    TAppZoomForm *page = nullptr;
    // The zoom page does not block the click, so it is looked up afterwards among the visible
    // top-level windows.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *zoom = qobject_cast<TAppZoomForm *>(widget); zoom && zoom->isVisible())
            page = zoom;
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Object(), waterfall);
    TestSupport::saveScreenshot(page, u"demo-waterfall-zoom-phone"_s);
    page->close();
    GlobalConnection = nullptr;
}

} // namespace
