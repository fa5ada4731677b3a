#include "ChartTextChecks.h"
#include "ChartWindowFixture.h"
#include "IntMapChart.h"
#include "IntMapChartArea.h"
#include "IntMapChartCollection.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"

#include <QAction>
#include <QChart>
#include <QChartView>

#include <gtest/gtest.h>

using TestSupport::PhoneChild;

namespace {

using namespace Qt::StringLiterals;

struct TRoomCase
{
    const char *Name;
    const char16_t *File;
    int Width;
    bool Design;
};

class ChartCaptionRoom : public ChartWindowTest, public testing::WithParamInterface<TRoomCase>
{
protected:
    // The worksheet open in the main window, which the user then widens to the width: the
    // window opens kept within the screen.
    void OpenAt(int width, const QString &file)
    {
        ASSERT_NO_FATAL_FAILURE(Open(width, file));
        Form->resize(width, 900);
        Settle();
        ASSERT_EQ(Form->width(), width);
    }

    // Design mode switched on or off through its menu entry, as a user does.
    void SwitchDesignMode(bool on)
    {
        QAction *designer = Form->Action(u"MenuMainViewDesigner"_s);
        ASSERT_NE(designer, nullptr);
        if (DesignMode != on)
            designer->trigger();
        ASSERT_EQ(DesignMode, on);
        Settle();
    }

    // Design mode is left for the tests that follow.
    void TearDown() override
    {
        if (Form && DesignMode)
            SwitchDesignMode(false);
        ChartWindowTest::TearDown();
    }
};

// At every width, in design mode and out of it, the Dashboard's and "Reports\Charts"' charts
// draw every caption that has room, and none on anything else.
TEST_P(ChartCaptionRoom, EveryCaptionWithRoomIsDrawnAndNoneOnAnother)
{
    if (PhoneChild())
        GTEST_SKIP();
    const TRoomCase &one = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenAt(one.Width, QString::fromUtf16(one.File)));
    ASSERT_NO_FATAL_FAILURE(SwitchDesignMode(one.Design));
    TestSupport::saveScreenshot(Form, u"chart-caption-room-"_s + QString::fromLatin1(one.Name));
    qsizetype drawn = 0;
    for (const TIntChart *chart : std::as_const(Charts))
        drawn += TestSupport::ExpectCaptionsWhereRoom(
            *chart, chart->objectName().toStdString() + " at " + std::to_string(one.Width));
    EXPECT_GE(drawn, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ChartCaptionRoom,
    testing::Values(TRoomCase{"Dashboard760", u"Reports\\Dashboard", 760, false},
                    TRoomCase{"Dashboard1000", u"Reports\\Dashboard", 1000, false},
                    TRoomCase{"Dashboard1100", u"Reports\\Dashboard", 1100, false},
                    TRoomCase{"Dashboard1600", u"Reports\\Dashboard", 1600, false},
                    TRoomCase{"DashboardDesign760", u"Reports\\Dashboard", 760, true},
                    TRoomCase{"DashboardDesign1000", u"Reports\\Dashboard", 1000, true},
                    TRoomCase{"DashboardDesign1100", u"Reports\\Dashboard", 1100, true},
                    TRoomCase{"DashboardDesign1600", u"Reports\\Dashboard", 1600, true},
                    TRoomCase{"Charts760", u"Reports\\Charts", 760, false},
                    TRoomCase{"Charts1000", u"Reports\\Charts", 1000, false},
                    TRoomCase{"Charts1100", u"Reports\\Charts", 1100, false},
                    TRoomCase{"Charts1600", u"Reports\\Charts", 1600, false},
                    TRoomCase{"ChartsDesign760", u"Reports\\Charts", 760, true},
                    TRoomCase{"ChartsDesign1000", u"Reports\\Charts", 1000, true},
                    TRoomCase{"ChartsDesign1100", u"Reports\\Charts", 1100, true},
                    TRoomCase{"ChartsDesign1600", u"Reports\\Charts", 1600, true}),
    [](const testing::TestParamInfo<TRoomCase> &info) { return std::string(info.param.Name); });

// North's revenue on the Dashboard stands clear of the axis numbers here, though beside them: it
// is drawn, in user mode and in design mode.
TEST_F(ChartCaptionRoom, NorthsRevenueIsDrawnBesideTheAxisNumbers)
{
    if (PhoneChild())
        GTEST_SKIP();
    for (const auto &[width, design] : {std::pair{1100, false}, std::pair{1600, true}}) {
        ASSERT_NO_FATAL_FAILURE(OpenAt(width, u"Reports\\Dashboard"_s));
        ASSERT_NO_FATAL_FAILURE(SwitchDesignMode(design));
        const TIntChart *chart = ChartNamed(u"ChartBar"_s);
        ASSERT_NE(chart, nullptr);
        QStringList seen;
        for (const TestSupport::TDrawnTextPlace &text : TestSupport::ChartTextsSeen(*chart))
            seen.append(text.Text);
        EXPECT_TRUE(seen.contains(u"2,964,500"_s))
            << width << ": " << seen.join(u' ').toStdString();
        ASSERT_NO_FATAL_FAILURE(SwitchDesignMode(false));
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The phone turned to landscape, with and without the "Phone" switch, opened upright and turned
// or opened turned and turned upright and back: no caption and no map label stands on another
// text.
struct TLandscapeCase
{
    const char *Name;
    QSize Size;
    bool Phone;
    bool FromUpright;
};

const TLandscapeCase LandscapeCases[] = {
    {"800Flag", QSize(800, 450), true, false},      {"800", QSize(800, 450), false, false},
    {"900Flag", QSize(900, 450), true, false},      {"900", QSize(900, 450), false, false},
    {"800FlagTurned", QSize(800, 450), true, true}, {"800Turned", QSize(800, 450), false, true},
    {"900FlagTurned", QSize(900, 450), true, true}, {"900Turned", QSize(900, 450), false, true}};

// Whether every label the map writes on its picture stands whole inside it and apart from the
// others. What the labels cover is what differs from the picture drawn without them; each label
// is a filled box centred on its area's point, so each patch of that must be a box (nearly all
// covered) centred on a point, clear of the picture's edge: labels on each other make one patch
// centred on none, a label cut at the edge one that touches it. The labels are counted.
::testing::AssertionResult LabelsApart(TIntMapChart &map, int &labels)
{
    const QImage labelled = map.Picture().convertToFormat(QImage::Format_ARGB32);
    const TMapChartLabel kind = map.Labels();
    map.SetLabels(mlNone);
    const QImage plain = map.Picture().convertToFormat(QImage::Format_ARGB32);
    map.SetLabels(kind);
    if (labelled.size() != plain.size())
        return ::testing::AssertionFailure() << "the picture changed its size";
    const int width = labelled.width();
    const auto index = [width](QPoint at) { return qsizetype(at.y()) * width + at.x(); };
    QList<bool> covered(qsizetype(width) * labelled.height(), false);
    for (int y = 0; y < labelled.height(); ++y) {
        for (int x = 0; x < width; ++x)
            covered[index(QPoint(x, y))] = labelled.pixel(x, y) != plain.pixel(x, y);
    }
    QList<QPoint> points;
    for (int i = 0; i < map.Areas()->Count(); ++i)
        points.append(QPoint(map.Areas()->Items(i)->X(), map.Areas()->Items(i)->Y()));
    labels = 0;
    for (int y = 0; y < labelled.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (!covered[index(QPoint(x, y))])
                continue;
            QRect box(x, y, 1, 1);
            qsizetype count = 0;
            QList<QPoint> pending{QPoint(x, y)};
            covered[index(QPoint(x, y))] = false;
            while (!pending.isEmpty()) {
                const QPoint at = pending.takeLast();
                ++count;
                box |= QRect(at, QSize(1, 1));
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = at + step;
                    if (labelled.rect().contains(next) && covered[index(next)]) {
                        covered[index(next)] = false;
                        pending.append(next);
                    }
                }
            }
            ++labels;
            const bool centred = std::any_of(points.cbegin(), points.cend(), [&box](QPoint at) {
                return std::abs(box.center().x() - at.x()) <= 1 &&
                       std::abs(box.center().y() - at.y()) <= 1;
            });
            if (!labelled.rect().adjusted(1, 1, -1, -1).contains(box) || !centred ||
                count < qsizetype(box.width()) * box.height() * 9 / 10)
                return ::testing::AssertionFailure()
                       << "a label cut or on another at " << box.x() << "," << box.y() << " "
                       << box.width() << "x" << box.height();
        }
    }
    return ::testing::AssertionSuccess();
}

class ChartCaptionLandscape : public ChartWindowTest,
                              public testing::WithParamInterface<TLandscapeCase>
{
protected:
    // The main window of the size on the phone, logged on with the "Phone" switch as the user
    // left it last time, and the worksheet open.
    void OpenTurned(const TLandscapeCase &one, const QString &file)
    {
        {
            TRegistryIni ini(SettingsFileName);
            ini.WriteBool(u"Connection"_s, u"Phone"_s, one.Phone);
        }
        const QSize upright = one.Size.transposed();
        const QSize first = one.FromUpright ? upright : one.Size;
        ASSERT_NO_FATAL_FAILURE(OpenWindow(first.width(), first.height()));
        ASSERT_EQ(GlobalConnection->Phone(), one.Phone);
        Form->TabControl()->Load(file, false);
        Frame = Form->TabControl()->FocusedFrame();
        ASSERT_NE(Frame, nullptr);
        Charts = Frame->findChildren<TIntChart *>();
        ASSERT_TRUE(Filled());
        // Turned as a user holds the phone.
        if (!one.FromUpright) {
            Form->resize(upright);
            Settle();
        }
        Form->resize(one.Size);
        Settle();
    }
};

TEST_P(ChartCaptionLandscape, NoCaptionOrMapLabelStandsOnAnotherText)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by ChartCaptionRoom.OnThePhone";
    const TLandscapeCase &one = GetParam();
    for (const QString &file : {u"Reports\\Dashboard"_s, u"Reports\\Charts"_s}) {
        ASSERT_NO_FATAL_FAILURE(OpenTurned(one, file));
        const QString shot = u"chart-caption-landscape-"_s + QString::fromLatin1(one.Name) +
                             u"-"_s + file.section(u'\\', -1);
        TestSupport::saveScreenshot(Form, shot);
        for (const TIntChart *chart : std::as_const(Charts)) {
            const std::string where = file.toStdString() + " " + chart->objectName().toStdString();
            TestSupport::ExpectChartTextsWhole(*chart, where);
            TestSupport::ExpectCaptionsWhereRoom(*chart, where);
        }
        for (TIntMapChart *map : Frame->findChildren<TIntMapChart *>()) {
            int labels = 0;
            EXPECT_TRUE(LabelsApart(*map, labels)) << map->objectName().toStdString();
            map->Picture().save(TestSupport::outputFolder() + u'/' + shot + u"-map.png"_s);
        }
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(Turned, ChartCaptionLandscape, testing::ValuesIn(LandscapeCases),
                         [](const testing::TestParamInfo<TLandscapeCase> &info) {
                             return std::string(info.param.Name);
                         });

TEST_F(ChartCaptionRoom, OnThePhone)
{
    if (PhoneChild())
        GTEST_SKIP();
    for (const TLandscapeCase &one : LandscapeCases)
        EXPECT_TRUE(TestSupport::RunPhoneChild(
            u"Turned/ChartCaptionLandscape.NoCaptionOrMapLabelStandsOnAnotherText/"_s +
            QString::fromLatin1(one.Name)));
}

// On the desktop the map writes all four region labels whole and apart.
TEST_F(ChartCaptionRoom, TheMapWritesEveryRegionAtFullWidth)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(Open(1600, u"Reports\\Dashboard"_s));
    auto *map = Frame->findChild<TIntMapChart *>(u"MapChartRegions"_s);
    ASSERT_NE(map, nullptr);
    int labels = 0;
    EXPECT_TRUE(LabelsApart(*map, labels));
    EXPECT_EQ(labels, 4);
    map->Picture().save(TestSupport::outputFolder() + u"/chart-caption-room-map-1600.png"_s);
}

} // namespace
