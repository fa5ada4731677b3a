#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "IntMapChartArea.h"
#include "IntMapChartCollection.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DemoMapChart : public SampleDataTest
{
};

// The colour the map paints for a region, read under its area point in the map's picture.
TAlphaColor RegionColor(const TIntMapChart &map, const QString &item)
{
    const int index = map.Areas()->FindItem(item);
    const TIntMapChartArea *area = map.Areas()->Items(index);
    // Above the label box, which covers the point itself.
    return area ? map.Picture().pixel(area->X(), area->Y() - 20) : 0;
}

TEST_F(DemoMapChart, ReportsRegionsColoursTheFourRegionsByRevenue)
{
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DesktopMode = desktop;
        TIntFrame frame;
        frame.setObjectName(u"Regions"_s);
        frame.resize(desktop ? QSize(1100, 820) : QSize(400, 800));
        frame.show();
        frame.SetFileName(u"Reports\\Regions"_s);
        ASSERT_TRUE(frame.Load(true));
        auto *map = qobject_cast<TIntMapChart *>(FindOwnedComponent(&frame, u"MapChartRegions"_s));
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->Active());
        EXPECT_EQ(map->Picture().size(), QSize(480, 360));
        EXPECT_EQ(RegionColor(*map, u"North"_s), 0xFFC00000u); // 2,964.5 below the lower threshold
        EXPECT_EQ(RegionColor(*map, u"South"_s), 0xFF00B050u); // 4,106.9 above the upper one
        EXPECT_EQ(RegionColor(*map, u"East"_s), 0xFF4F81BCu);  // in the colour range, made even
        EXPECT_EQ(RegionColor(*map, u"West"_s), 0xFF4F81BCu);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-reports-regions-map"_s
                                                    : u"demo-reports-regions-map-phone"_s);
        if (desktop) {
            const QString path = TestSupport::outputFolder() + u"/demo-reports-regions-map.jpg"_s;
            ASSERT_TRUE(map->Share(path));
            EXPECT_EQ(QImageReader(path).size().width(), 1100);
            // The same picture losslessly, for a person to look at.
            map->ShareImage().save(TestSupport::outputFolder() +
                                   u"/demo-reports-regions-map-share.png"_s);
        }
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
