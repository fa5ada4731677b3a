// A program linked as the client is (the subsystem libraries, no Qt Charts) loads Qt Charts only
// with its first business chart, through the chart module, and the chart then draws.

#include "ChartClasses.h"
#include "IntChart.h"
#include "IntFrame.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

bool Loaded(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(ChartModuleLoadTest, QtChartsLoadsWithTheFirstChart)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TIntFrame frame;
    frame.resize(400, 300);
    EXPECT_FALSE(Loaded("libQt6Charts"));
    EXPECT_FALSE(Loaded("libkorvel_chartplot"));

    auto *chart = new TIntChart(&frame);
    chart->resize(400, 300);
    EXPECT_TRUE(Loaded("libkorvel_chartplot"));
    EXPECT_TRUE(Loaded("libQt6Charts"));
    ASSERT_NE(chart->View(), nullptr);
    EXPECT_EQ(chart->View()->parentWidget(), chart);
    ASSERT_NE(chart->Viewport(), nullptr);
    chart->Render();
    // A second chart uses the module already loaded.
    auto *second = new TIntChart(&frame);
    EXPECT_NE(second->View(), nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
