/*
 * Checks the zoom of a region map in both modes of the program, starting from a demo worksheet
 * loaded from a local test server. On the desktop OpenZoom is driven from inside a modal form, so
 * the checks sit in a callback set up beforehand. On the phone OpenZoom returns with the page
 * still open, and an application-wide event filter records the state the map had while the page
 * was appearing.
 */
#include "MapChartZoom.h"

#include "DialogsRegistration.h"
#include "FilterDialogTesting.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "ServerTestSupport.h"
#include "WidgetTestSupport.h"
#include "ZoomDialog.h"

#include <QApplication>
#include <QLabel>

#include <optional>

namespace {

using namespace FilterDialogTesting;

class MapChartZoom : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(Server, {u"mapchart"_s}));
        RegisterDialogs();
        Demo.resize(700, 500);
        Demo.SetFileName(u"Reports\\Regions"_s);
        ASSERT_TRUE(Demo.Load(true));
        Map = Demo.findChild<TIntMapChart *>(u"MapChartRegions"_s);
        ASSERT_NE(Map, nullptr);
        ASSERT_TRUE(Map->Active());
    }

    TIntFrame Demo;
    TIntMapChart *Map = nullptr;
};

// The zoom shows the map's coloured picture, fitted into the image at every size.
TEST_F(MapChartZoom, DesktopDialogShowsTheMapsPictureAtEverySize)
{
    // Must come before OpenZoom, which on the desktop comes back only after the callback has
    // closed the form.
    TestSupport::WhenModal<TDesktopZoomForm>([](TDesktopZoomForm *form) {
        // A maximised window would not keep the size set next; processing events then lets the
        // layout and the picture follow it.
        form->setWindowState(Qt::WindowNoState);
        form->resize(500, 400);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Image()->pixmap().size(), form->Image()->size());
        const QImage shown = form->Image()->pixmap().toImage();
        // North's red in the upper half of the centre column.
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 3), 0xFFC00000u);
        TestSupport::saveScreenshot(form, u"mapchart-zoom-desktop"_s);
        form->ButtonCloseClick();
    });
    Map->OpenZoom();
    EXPECT_TRUE(Map->isEnabled());
}

// Notes whether the map took clicks when the zoom page was shown.
class ZoomShownWatch : public QObject
{
public:
    explicit ZoomShownWatch(const QWidget *map)
        : FMap(map)
    {
        // Installed on the application because the page does not exist yet and so cannot be
        // watched directly.
        qApp->installEventFilter(this);
    }
    ~ZoomShownWatch() override { qApp->removeEventFilter(this); }
    // Stays empty until a zoom page is shown, which tells "never shown" apart from "shown while
    // disabled".
    std::optional<bool> MapEnabled;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TAppZoomForm *>(watched))
            MapEnabled = FMap->isEnabled();
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget *FMap;
};

TEST_F(MapChartZoom, PhonePageOpensWithoutWaiting)
{
    DesktopMode = false;
    ZoomShownWatch watch(Map);
    Map->OpenZoom();
    // A second tap cannot open a second page while the first one opens.
    ASSERT_TRUE(watch.MapEnabled.has_value());
    EXPECT_FALSE(*watch.MapEnabled);
    EXPECT_TRUE(Map->isEnabled());
    TAppZoomForm *page = nullptr;
    // OpenZoom hands back no page, so it is looked up among the visible top-level windows.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *zoom = qobject_cast<TAppZoomForm *>(widget); zoom && zoom->isVisible())
            page = zoom;
    ASSERT_NE(page, nullptr);
    page->resize(400, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->Image()->pixmap().size(), page->Image()->size());
    TestSupport::saveScreenshot(page, u"mapchart-zoom-phone"_s);
    page->close();
    QCoreApplication::processEvents();
}

} // namespace
