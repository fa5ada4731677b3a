#include "IntWaterfall.h"
#include "SampleWindowFixture.h"
#include "TestSupport.h"
#include "UtilDrawText.h"
#include "WidgetTestSupport.h"

using TestSupport::PhoneChild;

namespace {

using namespace Qt::StringLiterals;

// The "Dashboard" waterfall of the demo in the main window, read by the texts it draws.
class WaterfallCaptionsTest : public SampleWindowTest
{
protected:
    // The waterfall of the dashboard, built with the revenue and cost of the sample data.
    TIntWaterfall *OpenDashboard(int width, int height)
    {
        OpenWindow(width, height);
        if (HasFatalFailure())
            return nullptr;
        TIntWaterfall *waterfall =
            OpenObject<TIntWaterfall>(u"Reports\\Dashboard"_s, u"WaterfallDashboard"_s);
        if (!waterfall)
            return nullptr;
        const bool built = QTest::qWaitFor(
            [waterfall] {
                const QList<TWaterfallValue> &values = waterfall->Values();
                return waterfall->Active() && values.size() == 3 && values.at(0).Double != 0 &&
                       values.at(1).Double != 0;
            },
            5000);
        QCoreApplication::processEvents();
        return built ? waterfall : nullptr;
    }

    // Every caption the waterfall draws reads whole, no number is marked as cut, and no text
    // stands on another. Gives the captions drawn.
    QStringList ExpectWholeCaptions(TIntWaterfall *waterfall, const QString &screenshot)
    {
        TestSupport::saveScreenshot(Form, screenshot);
        TestSupport::saveScreenshot(waterfall, screenshot + u"-waterfall"_s);
        const QList<TestSupport::TDrawnTextPlace> seen = SeenTexts(waterfall);
        EXPECT_FALSE(seen.isEmpty());
        QStringList captions;
        for (const TWaterfallValue &value : waterfall->Values())
            captions.append(value.Caption);
        TestSupport::ExpectWholeAndApart(seen);
        QStringList drawn;
        for (const TestSupport::TDrawnTextPlace &place : seen) {
            EXPECT_FALSE(place.CutAtLeft() || place.CutAtRight())
                << "\"" << place.Text.toStdString() << "\" is cut at the waterfall's edge";
            if (captions.contains(place.Text))
                drawn.append(place.Text);
        }
        return drawn;
    }

    // Every caption drawn stands at its own step, clear of every bar: no pixel of a bar's
    // colour lies in its place or right round it.
    void ExpectCaptionsAtTheirSteps(TIntWaterfall *waterfall)
    {
        const QImage image = waterfall->grab().toImage();
        const QList<TWaterfallValue> &values = waterfall->Values();
        for (const TestSupport::TDrawnTextPlace &place : SeenTexts(waterfall)) {
            const auto value =
                std::find_if(values.cbegin(), values.cend(), [&place](const TWaterfallValue &one) {
                    return one.Caption == place.Text;
                });
            if (value == values.cend())
                continue;
            const std::string text = place.Text.toStdString();
            // The caption reaches over its own step's place on the plot.
            const double middle = waterfall->height() / 2.0;
            const QList<double> across{place.Place.left() + 1, place.Place.center().x(),
                                       place.Place.right() - 1};
            const bool atStep = std::any_of(across.cbegin(), across.cend(), [&](double x) {
                return waterfall->StepAt(QPointF(x, middle)) == value - values.cbegin();
            });
            // A value axis text equal to a caption stands beside the plot.
            if (std::all_of(across.cbegin(), across.cend(),
                            [&](double x) { return waterfall->StepAt(QPointF(x, middle)) < 0; }))
                continue;
            EXPECT_TRUE(atStep) << "\"" << text << "\" stands beside its step";
            const QRect around = place.Place.toAlignedRect().adjusted(-1, -1, 1, 1) & image.rect();
            int coloured = 0;
            for (int y = around.top(); y <= around.bottom(); ++y) {
                for (int x = around.left(); x <= around.right(); ++x)
                    coloured += image.pixelColor(x, y).hsvSaturation() > 60 ? 1 : 0;
            }
            EXPECT_EQ(coloured, 0) << "\"" << text << "\" touches a bar";
        }
    }
};

// With room beside the bars every caption is drawn, and whole; the window made wider as well.
TEST_F(WaterfallCaptionsTest, DashboardAt760And1600DrawsEveryCaptionWhole)
{
    if (PhoneChild())
        GTEST_SKIP();
    TIntWaterfall *waterfall = OpenDashboard(760, 700);
    ASSERT_NE(waterfall, nullptr);
    const auto expectEveryCaption = [waterfall](const QStringList &drawn) {
        for (const TWaterfallValue &value : waterfall->Values())
            EXPECT_TRUE(drawn.contains(value.Caption)) << value.Caption.toStdString();
    };
    expectEveryCaption(ExpectWholeCaptions(waterfall, u"waterfall-captions-dashboard-760"_s));
    ExpectCaptionsAtTheirSteps(waterfall);
    const int narrow = waterfall->width();
    Form->resize(1600, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->width() > narrow; }, 5000));
    QCoreApplication::processEvents();
    expectEveryCaption(ExpectWholeCaptions(waterfall, u"waterfall-captions-dashboard-1600"_s));
    ExpectCaptionsAtTheirSteps(waterfall);
}

TEST_F(WaterfallCaptionsTest, OnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"WaterfallCaptionsPhone.*"_s));
}

class WaterfallCaptionsPhone : public WaterfallCaptionsTest
{
};

// At 450 pixels the captions are wider than the bars: each one drawn reads whole beside its
// bar, standing on no other text.
TEST_F(WaterfallCaptionsPhone, DashboardAt450DrawsWholeCaptions)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by WaterfallCaptionsTest";
    TIntWaterfall *waterfall = OpenDashboard(450, 800);
    ASSERT_NE(waterfall, nullptr);
    const QStringList drawn =
        ExpectWholeCaptions(waterfall, u"waterfall-captions-dashboard-phone-450"_s);
    EXPECT_FALSE(drawn.isEmpty());
    ExpectCaptionsAtTheirSteps(waterfall);
}

} // namespace
