/*
 * Checks that a waterfall can be shown enlarged, in a modal dialog in desktop mode and in a
 * separate top-level page otherwise. The fixture registers the dialogs and shows a connected
 * waterfall on the inherited frame, and the tests then open the zoom by call or by click. Because
 * the page is a window of its own, the tests find it among the application's top-level widgets.
 */
#include "FilterDialogTesting.h"
#include "InputDialog.h"
#include "IntWaterfall.h"
#include "WidgetTestSupport.h"
#include "ZoomDialog.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using FilterDialogTesting::FilterDialogTest;

// The waterfall's zoom: the dialog on the desktop, the page on the phone, both through the
// registry that the dialogs library fills.
class WaterfallZoom : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        RegisterInputDialogs();
        Waterfall = new TIntWaterfall(&Frame);
        Waterfall->setObjectName(u"Waterfall1"_s);
        Waterfall->Init();
        Waterfall->SetLastNegativeCaption(u"Total"_s);
        Waterfall->Sums()->Add()->SetCaption(u"Step"_s);
        ShowFrame(Waterfall);
        Waterfall->Connect();
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its page open, so it is closed here
        // before the registry entry and the frame go.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *page = qobject_cast<TAppZoomForm *>(widget))
                page->close();
        }
        SetWaterfallZoom(nullptr);
        FilterDialogTest::TearDown();
    }
    static TAppZoomForm *OpenPage()
    {
        // The visibility check skips a page that is closed but not yet destroyed.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *page = qobject_cast<TAppZoomForm *>(widget); page && page->isVisible())
                return page;
        }
        return nullptr;
    }

    TIntWaterfall *Waterfall = nullptr;
};

TEST_F(WaterfallZoom, DesktopDialogDrawsTheWaterfallAtTheImagesSize)
{
    QSize image, pixmap;
    QWidget *shown = nullptr;
    // Set up before OpenZoom, which blocks while the dialog is modal; the results go into locals
    // because the checks run after it has closed.
    TestSupport::WhenModal<TDesktopZoomForm>([&](TDesktopZoomForm *form) {
        form->setWindowState(Qt::WindowNoState);
        form->resize(500, 360);
        // Lets the resize reach the image before the sizes are read.
        QCoreApplication::processEvents();
        shown = form->Object();
        image = form->Image()->size();
        pixmap = form->Image()->pixmap().size();
        TestSupport::saveScreenshot(form, u"zoom-waterfall-desktop"_s);
        form->ButtonCloseClick();
    });
    Waterfall->OpenZoom();
    EXPECT_EQ(shown, Waterfall);
    EXPECT_EQ(pixmap, image);
    // Two empty sizes would also compare equal.
    EXPECT_FALSE(image.isEmpty());
}

// On the phone a click on the waterfall opens the page; a tap on the page closes it, and the
// page closes itself when the waterfall goes.
TEST_F(WaterfallZoom, PhoneClickOpensThePageAndATapClosesIt)
{
    DesktopMode = false;
    QTest::mouseClick(Waterfall, Qt::LeftButton, {}, QPoint(100, 30));
    TAppZoomForm *page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Object(), Waterfall);
    EXPECT_TRUE(Waterfall->isEnabled());
    EXPECT_FALSE(page->Image()->pixmap().isNull());
    TestSupport::saveScreenshot(page, u"zoom-waterfall-phone"_s);
    QTest::mouseClick(page->Image(), Qt::LeftButton);
    // Delivers pending deleteLater calls now, as no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenPage(), nullptr);

    Waterfall->SetZoomOnClick(false);
    QTest::mouseClick(Waterfall, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(OpenPage(), nullptr);

    // Switching off zoom on click leaves the direct call working.
    Waterfall->OpenZoom();
    ASSERT_NE(OpenPage(), nullptr);
    // The waterfall leaves its parent's child list when deleted, so the frame does not delete it
    // twice.
    delete Waterfall;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenPage(), nullptr);
}

} // namespace
