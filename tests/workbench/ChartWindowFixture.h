#pragma once

#include "IntChart.h"
#include "SampleWindowFixture.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>

// The main window over the sample data with a worksheet of the demo's charts open, every chart
// filled and laid out.
class ChartWindowTest : public SampleWindowTest
{
protected:
    // The main window of the width, logged on, with the worksheet open and its charts filled.
    void Open(int width, const QString &file)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(width, 900));
        Form->TabControl()->Load(file, false);
        Frame = Form->TabControl()->FocusedFrame();
        ASSERT_NE(Frame, nullptr);
        Charts = Frame->findChildren<TIntChart *>();
        ASSERT_FALSE(Charts.isEmpty());
        ASSERT_TRUE(Filled());
    }

    // Whether every chart is filled (within a few seconds), and then laid out.
    bool Filled() const
    {
        const bool filled = QTest::qWaitFor(
            [this] {
                return std::all_of(Charts.cbegin(), Charts.cend(),
                                   [](const TIntChart *chart) { return chart->Active(); });
            },
            5000);
        Settle();
        return filled;
    }

    // Laid out, and laid out again where a chart gave its texts more room.
    static void Settle()
    {
        for (int pass = 0; pass < 10; ++pass) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    }

    // The chart of the name on the worksheet.
    TIntChart *ChartNamed(const QString &name) const
    {
        const auto found =
            std::find_if(Charts.cbegin(), Charts.cend(),
                         [&name](const TIntChart *one) { return one->objectName() == name; });
        return found == Charts.cend() ? nullptr : *found;
    }

    TIntFrame *Frame = nullptr;
    QList<TIntChart *> Charts;
};
