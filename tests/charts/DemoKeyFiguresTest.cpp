#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTile.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DemoKeyFigures : public SampleDataTest
{
protected:
    template<class T>
    static T *Find(TIntFrame &frame, const QString &name)
    {
        return qobject_cast<T *>(FindOwnedComponent(&frame, name));
    }
};

TEST_F(DemoKeyFigures, ReportsKeyFiguresShowValuesTileAndWaterfallRightAfterOpening)
{
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DesktopMode = desktop;
        TIntFrame frame;
        frame.setObjectName(u"KeyFigures"_s);
        frame.resize(desktop ? QSize(1100, 820) : QSize(400, 800));
        frame.show();
        frame.SetFileName(u"Reports\\KeyFigures"_s);
        ASSERT_TRUE(frame.Load(true));

        auto *revenue = Find<TIntValue>(frame, u"ValueRevenue"_s);
        auto *margin = Find<TIntValue>(frame, u"ValueMargin"_s);
        auto *tile = Find<TIntTile>(frame, u"TileRevenue"_s);
        auto *waterfall = Find<TIntWaterfall>(frame, u"WaterfallMargin"_s);
        ASSERT_TRUE(revenue && margin && tile && waterfall);
        EXPECT_EQ(revenue->ShownText(), u"Revenue\r\n13,814,400"_s);
        EXPECT_EQ(revenue->ActiveArrow(), CellDrawingEnums::arUp);
        // The revenue value also carries its calculated margin.
        EXPECT_EQ(revenue->DirectValue(dkSum, u"Total margin"_s, {}, false).ToDouble(), 3989700);
        EXPECT_EQ(margin->ShownText(), u"Margin %\r\n28.9"_s);
        EXPECT_EQ(tile->Text2(), u"13,814,400"_s);
        EXPECT_EQ(tile->DrawColor(), 0xFF00B050);
        EXPECT_EQ(tile->Spark().Count(), 16);
        ASSERT_TRUE(waterfall->Active());
        ASSERT_EQ(waterfall->Values().size(), 3);
        EXPECT_EQ(waterfall->Values().at(1).Double, -9824700);
        EXPECT_EQ(waterfall->Values().at(2).Double, -3989700);
        EXPECT_EQ(waterfall->Series(3).Labels.last(), u"Margin"_s);

        frame.Refresh();
        EXPECT_EQ(waterfall->Values().size(), 3);
        EXPECT_EQ(tile->Spark().Count(), 16);
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-reports-keyfigures"_s
                                                    : u"demo-reports-keyfigures-phone"_s);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(DemoKeyFigures, StartWorksheetShowsRevenueWithArrowAndMarginWithRing)
{
    TIntFrame frame;
    frame.setObjectName(u"Start"_s);
    frame.resize(1100, 820);
    frame.show();
    frame.SetFileName(u"Start"_s);
    ASSERT_TRUE(frame.Load(true));
    auto *revenue = Find<TIntValue>(frame, u"ValueRevenue"_s);
    auto *margin = Find<TIntValue>(frame, u"ValueMargin"_s);
    ASSERT_TRUE(revenue && margin);
    EXPECT_EQ(revenue->ShownText(), u"Revenue\r\n13,814,400"_s);
    EXPECT_NE(revenue->ArrowPosition(), apNone);
    EXPECT_EQ(margin->ShownText(), u"Margin %\r\n28.9"_s);
    EXPECT_TRUE(margin->ChartVisible());
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-values"_s);
}

} // namespace
