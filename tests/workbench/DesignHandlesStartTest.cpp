#include "ChartClasses.h"
#include "Connection.h"
#include "DesignCatcher.h"
#include "DesignSelection.h"
#include "DialogsRegistration.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// How many pixels of the handle differ from the hatching: the body in the line colour crossed by
// diagonals in the fill colour through every point whose coordinates add up to a multiple of 8.
int PixelsOffTheHatching(TDesignCatcher *catcher)
{
    const QImage image = catcher->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int off = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool line = (x + y) > 0 && (x + y) % 8 == 0;
            const QRgb expected = line ? FillColor : LineColor;
            if (image.pixel(x, y) != expected)
                ++off;
        }
    }
    return off;
}

// A designer in the demo selects objects of the start worksheet with the right mouse button and
// goes up to their cell layouts with Select Parent, against the sample server.
class DesignHandlesStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::WriteServerSettings(Server);
        ASSERT_TRUE(OpenTheDemo(Form, Frame, Table));
        if (!DesignMode)
            Form->MenuMainViewDesignerClick();
        ASSERT_TRUE(DesignMode);
        Frame->SetModified(false);
    }
    void TearDown() override
    {
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(SettingsFileName);
    }

    template<class Object>
    Object *Find(const QString &name) const
    {
        return Frame->findChild<Object *>(name);
    }

    // A click with the right mouse button where the object is drawn, as the window delivers it.
    void RightClick(QWidget *object)
    {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->isVisible()) << object->objectName().toStdString();
        const QPoint centre = object->mapTo(Form, object->rect().center());
        QWidget *target = Form->childAt(centre);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(Form, centre));
        QCoreApplication::processEvents();
    }

    // Select Parent of the main window's Edit menu.
    void SelectParent()
    {
        QAction *action = Form->Action(u"MenuMainEditSelectParent"_s);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QCoreApplication::processEvents();
    }

    // Selects the object with the right mouse button, then its layout with Select Parent; the
    // layout must be the one named.
    void SelectLayoutOf(const QString &object, const QString &layout)
    {
        RightClick(Find<QWidget>(object));
        ASSERT_EQ(DesignSelection()->Controls(), QList<QWidget *>{Find<QWidget>(object)});
        SelectParent();
        ASSERT_EQ(DesignSelection()->Controls(), QList<QWidget *>{Find<TIntGrid>(layout)});
    }

    int UndoSteps() const
    {
        int steps = 0;
        for (const QString &text : Frame->UndoTexts()) {
            if (!text.isEmpty())
                ++steps;
        }
        return steps;
    }

    TDesignCatcher *Handle(TDesignCatcher::TPosition position) const
    {
        for (TDesignCatcher *catcher : DesignSelection()->Catchers()) {
            if (catcher->Position() == position)
                return catcher;
        }
        return nullptr;
    }

    TestServer Server;
    TestSupport::MessageRecorder Messages;
    QPointer<TStartForm> Form;
    TIntFrame *Frame = nullptr;
    TIntTable *Table = nullptr;
};

// The cell layouts of a tab page, of the side panel and of the worksheet itself lie in no cell
// layout: their five handles are hatched, and a press on them stores no undo point.
TEST_F(DesignHandlesStartTest, LayoutsOfATabPageTheSidePanelAndTheWorksheetShowHatchedHandles)
{
    struct TLayoutRow
    {
        QString Object;
        QString Layout;
    };
    const TLayoutRow rows[] = {{u"ButtonRegions"_s, u"GridButtons"_s},
                               {u"FilterRegion"_s, u"GridFilter"_s},
                               {u"ChartSales"_s, u"GridWorksheet"_s}};
    for (const TLayoutRow &row : rows) {
        SCOPED_TRACE(row.Layout.toStdString());
        SelectLayoutOf(row.Object, row.Layout);
        ASSERT_EQ(DesignSelection()->Catchers().size(), 5);
        for (TDesignCatcher *catcher : DesignSelection()->Catchers()) {
            EXPECT_TRUE(catcher->isVisible());
            EXPECT_FALSE(catcher->ActiveLook()) << int(catcher->Position());
            EXPECT_EQ(PixelsOffTheHatching(catcher), 0) << int(catcher->Position());
        }
        TestSupport::saveScreenshot(Form, u"start-handles-"_s + row.Layout);
        TDesignCatcher *bottom = Handle(TDesignCatcher::poBottom);
        const QRect before = Find<TIntGrid>(row.Layout)->geometry();
        QTest::mousePress(bottom, Qt::LeftButton, {}, bottom->rect().center());
        QTest::mouseMove(bottom, bottom->rect().center() + QPoint(0, -60));
        QTest::mouseRelease(bottom, Qt::LeftButton, {}, bottom->rect().center() + QPoint(0, -60));
        EXPECT_EQ(Find<TIntGrid>(row.Layout)->geometry(), before);
    }
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FALSE(Frame->Modified());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// An object in the worksheet's cell layout keeps solid handles: dragging the left handle one
// column to the right takes that column from it, with one undo point, and flags the worksheet.
TEST_F(DesignHandlesStartTest, AnObjectOnTheWorksheetKeepsSolidHandlesThatResizeIt)
{
    auto *layout = Find<TIntGrid>(u"GridWorksheet"_s);
    RightClick(Table);
    ASSERT_EQ(DesignSelection()->Controls(), QList<QWidget *>{Table});
    ASSERT_EQ(DesignSelection()->Catchers().size(), 5);
    for (TDesignCatcher *catcher : DesignSelection()->Catchers()) {
        EXPECT_TRUE(catcher->ActiveLook()) << int(catcher->Position());
        EXPECT_GT(PixelsOffTheHatching(catcher), 0) << int(catcher->Position());
    }
    TestSupport::saveScreenshot(Form, u"start-handles-table"_s);
    QRect cells;
    ASSERT_TRUE(layout->FindControl(Table, cells));
    ASSERT_GT(cells.width(), 1);

    // A little right of where the table's second column begins.
    TDesignCatcher *left = Handle(TDesignCatcher::poLeft);
    int x = Table->x();
    while (x < Table->geometry().right() && layout->MouseColumn(x) <= cells.left())
        ++x;
    ASSERT_EQ(layout->MouseColumn(x), cells.left() + 1);
    const QPoint inLayout(x + 5, Table->geometry().center().y());
    const QPoint target = left->mapFromGlobal(layout->mapToGlobal(inLayout));
    QTest::mousePress(left, Qt::LeftButton, {}, left->rect().center());
    QTest::mouseMove(left, target);
    QTest::mouseRelease(left, Qt::LeftButton, {}, target);
    QCoreApplication::processEvents();

    QRect after;
    ASSERT_TRUE(layout->FindControl(Table, after));
    EXPECT_EQ(after, cells.adjusted(1, 0, 0, 0));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(Frame->Modified());
    // The handles followed the table.
    EXPECT_EQ(Handle(TDesignCatcher::poMove)->mapToGlobal(QPoint()), Table->mapToGlobal(QPoint()));
}

} // namespace
