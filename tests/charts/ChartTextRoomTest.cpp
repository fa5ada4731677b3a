/*
 * Checks that the texts of a drawn chart stay readable when room is short: value captions,
 * category names, axis numbers and the legend. A test serves a made-up or shared reply, sets up
 * table, label and series, sizes the frame, calls Connect and lets pending events run before it
 * looks at the result. The result is read in two ways: from the items in the plot's graphics
 * scene, or by rendering the chart to a paint device that records texts with their places. The
 * parameterized suites repeat one such sequence over several sizes, series kinds and inputs, and
 * screenshots are saved under the names of the cases.
 */
#include "ChartFixture.h"
#include "ChartTextChecks.h"
#include "DrawnTextPlaces.h"
#include "IntChartSeries.h"
#include "TestSupport.h"

#include <QBarCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Texts of a chart that do not stand on each other: value captions left out where they would
// meet another caption or an axis text, and no axis numbers on a chart without values.
class ChartTextRoom : public ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // A hidden widget gets its resize event only once it is shown; with the frame visible, the
        // resizes in the tests reach the chart's layout.
        Frame.show();
    }

    // Region with revenue as bars, captioned, drawn in a frame of the size.
    void DrawBars(QSize size)
    {
        // Call Serve first, as Connect asks for the data. The size is set before Connect so that
        // the chart is first drawn at its final size, and the events are run so that posted layout
        // work is done when the caller looks.
        Chart->SetTable(u"Sales"_s);
        AddLabel(u"Region"_s);
        Revenue = AddSeries<TIntBarSeries>(u"Revenue"_s);
        Revenue->Marks()->SetVisible(true);
        Frame.resize(size);
        Chart->Connect();
        QCoreApplication::processEvents();
    }

    // The value captions drawn.
    QList<const QGraphicsSimpleTextItem *> ShownCaptions() const
    {
        QList<const QGraphicsSimpleTextItem *> shown;
        // Captions are simple text items placed directly under the plot, while the library's own
        // texts are QGraphicsTextItem; the item type tells the two apart. A caption left out for
        // lack of room may still exist as a hidden item, hence the visibility check.
        for (const QGraphicsItem *item : PlotOf(*Chart)->childItems()) {
            const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item);
            if (text && text->isVisible())
                shown.append(text);
        }
        return shown;
    }

    // The texts drawn on the chart, with their places; those a person sees, or every one.
    QList<TestSupport::TDrawnTextPlace> DrawnPlaces(bool seenOnly = true) const
    {
        // The chart paints into a device that notes texts and places instead of pixels, so texts
        // without a graphics item of their own are found as well. The painter is ended before the
        // device is asked for its results.
        TestSupport::TDrawnTextPlaces device(Chart->size());
        QPainter painter(&device);
        Chart->render(&painter);
        painter.end();
        return seenOnly ? device.Seen() : device.Places();
    }

    // The texts a person sees on the chart.
    QStringList DrawnTexts() const
    {
        QStringList texts;
        for (const TestSupport::TDrawnTextPlace &place : DrawnPlaces())
            texts.append(place.Text);
        return texts;
    }

    // The texts the library draws in sight (axes, legend).
    QList<const QGraphicsTextItem *> LibraryTexts() const
    {
        QList<const QGraphicsTextItem *> shown;
        // Walks the whole scene rather than the plot's direct children, because axis and legend
        // texts sit deeper in the item tree. Empty items are skipped since they show nothing.
        for (const QGraphicsItem *item : PlotOf(*Chart)->scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (text && text->isVisible() && !text->toPlainText().isEmpty())
                shown.append(text);
        }
        return shown;
    }
};

// Twenty-four regions of nearly equal revenue: their captions are wider than a bar.
QString CrowdedReply()
{
    QString reply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
)"_s;
    // The revenue cycles through five values, 1284500 to 1288500. The largest falls on records 4,
    // 9, 14 and 19, so index 4 is the first record that holds it.
    for (int i = 0; i < 24; ++i)
        reply += u"  record R"_s + QString::number(i) + u" | "_s +
                 QString::number(1284500 + (i % 5) * 1000) + u"\n"_s;
    return reply;
}

TEST_F(ChartTextRoom, CrowdedCaptionsDrawNoneOverAnotherNorOverAnAxisText)
{
    Serve(CrowdedReply());
    DrawBars(QSize(520, 300));
    const QList<const QGraphicsSimpleTextItem *> shown = ShownCaptions();
    // ValueCaptions lists a text for every record, including those whose caption is not drawn; the
    // shown items are the smaller set.
    ASSERT_EQ(Chart->ValueCaptions().size(), 24);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), 24) << "crowded captions are left out";
    // The largest value's caption stays.
    bool largest = false;
    // Compares texts, not items: records 4, 9, 14 and 19 have the same value, so a caption of any
    // of the four satisfies this.
    for (const QGraphicsSimpleTextItem *caption : shown)
        largest = largest || caption->text() == Chart->ValueCaptions().at(4);
    EXPECT_TRUE(largest);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Scene coordinates make captions, axis texts and the plot's edge comparable, whatever
        // item each belongs to.
        const QRectF place = shown.at(i)->sceneBoundingRect();
        EXPECT_TRUE(PlotOf(*Chart)->sceneBoundingRect().contains(place))
            << shown.at(i)->text().toStdString() << " inside the chart";
        // Starting at i + 1 checks each pair once and never a caption against itself.
        for (qsizetype k = i + 1; k < shown.size(); ++k)
            EXPECT_FALSE(place.intersects(shown.at(k)->sceneBoundingRect()))
                << shown.at(i)->text().toStdString() << " on " << shown.at(k)->text().toStdString();
        for (const QGraphicsTextItem *axis : LibraryTexts())
            EXPECT_FALSE(place.intersects(axis->sceneBoundingRect()))
                << shown.at(i)->text().toStdString() << " on " << axis->toPlainText().toStdString();
    }
    TestSupport::saveScreenshot(Chart, u"chart-crowded-captions"_s);
}

TEST_F(ChartTextRoom, AChartWithoutValuesShowsNoAxisNumbers)
{
    // The rule names its fields but has no record line, so the query succeeds with an empty
    // result.
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
)"_s);
    DrawBars(QSize(520, 300));
    for (const QGraphicsTextItem *text : LibraryTexts()) {
        bool number = false;
        text->toPlainText().remove(u',').toDouble(&number);
        EXPECT_FALSE(number) << text->toPlainText().toStdString();
    }
    TestSupport::saveScreenshot(Chart, u"chart-without-values"_s);
}

// Three regions, the first with a long name.
const QString LongNamesReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record Northern Highlands and Islands | 100
  record West | 120
  record South | 90
)"_s;

// Long region names: whole where their slot holds them, cut with "…" where it is narrower.
TEST_F(ChartTextRoom, CategoryTextsAreCutOnlyWhenTheirSlotIsNarrower)
{
    Serve(LongNamesReply);
    const QStringList whole{u"Northern Highlands and Islands"_s, u"West"_s, u"South"_s};
    DrawBars(QSize(900, 300));
    // The cast gives null if the horizontal axis is of another kind, which the assertion below
    // turns into a failure instead of a crash.
    auto *axis = qobject_cast<QBarCategoryAxis *>(PlotOf(*Chart)->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), whole);
    TestSupport::saveScreenshot(Chart, u"chart-category-texts-wide"_s);

    Frame.resize(260, 300);
    Chart->Connect();
    QCoreApplication::processEvents();
    // Fetched again, as the second Connect may have replaced the axis the earlier pointer refers
    // to.
    axis = qobject_cast<QBarCategoryAxis *>(PlotOf(*Chart)->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    const QStringList cut = axis->categories();
    ASSERT_EQ(cut.size(), 3);
    EXPECT_TRUE(cut.at(0).endsWith(u'…')) << cut.at(0).toStdString();
    // Chopping one character removes the "…", and what remains must be the start of the full name:
    // "Northern H…" is checked as "Northern H".
    EXPECT_TRUE(whole.at(0).startsWith(cut.at(0).chopped(1))) << cut.at(0).toStdString();
    EXPECT_EQ(cut.at(1), u"West"_s);
    EXPECT_EQ(cut.at(2), u"South"_s);
    TestSupport::saveScreenshot(Chart, u"chart-category-texts-narrow"_s);
}

// The category texts that do not run along a flat axis (beside horizontal bars, or turned):
// whole where their room holds them, cut with "…" where it is narrower, never with the library's
// own "...".
struct TCategoryRoomCase
{
    const char *Name;
    bool HorizontalBars;
    // Label angle in degrees: 0 leaves the texts lying, 90 stands them upright.
    int Angle;
    QSize Size;
    // Whether the long first name is expected to be cut. The two short names must stay whole in
    // every case.
    bool FirstCut;
};

// Joins the drawing helpers of ChartTextRoom with googletest's parameter interface, so each case
// gets a fresh chart.
class CategoryTextRoom : public ChartTextRoom, public testing::WithParamInterface<TCategoryRoomCase>
{
};

TEST_P(CategoryTextRoom, TextsAreCutOnlyWhereTheirRoomIsNarrower)
{
    const TCategoryRoomCase &one = GetParam();
    Serve(LongNamesReply);
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    // Horizontal bars put the categories on the left axis, upright bars on the bottom one; the
    // angle further down has to go to the matching axis.
    if (one.HorizontalBars)
        AddSeries<TIntHorizBarSeries>(u"Revenue"_s);
    else
        AddSeries<TIntBarSeries>(u"Revenue"_s);
    (one.HorizontalBars ? Chart->LeftAxis() : Chart->BottomAxis())->SetLabelsAngle(one.Angle);
    Frame.resize(one.Size);
    Chart->Connect();
    QCoreApplication::processEvents();
    // processEvents can leave objects queued by deleteLater alive when no event loop is running.
    // Deleting them now keeps texts of a replaced drawing out of the list read next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList texts = DrawnTexts();
    const QString first = u"Northern Highlands and Islands"_s;
    if (one.FirstCut) {
        // Looks for a text that ends in "…" and is otherwise the beginning of the long name, so a
        // cut at any length is accepted, though not a wrong text.
        const auto cut = std::find_if(texts.cbegin(), texts.cend(), [&first](const QString &text) {
            return text.endsWith(u'…') && first.startsWith(text.chopped(1));
        });
        EXPECT_NE(cut, texts.cend()) << texts.join(u'|').toStdString();
    } else {
        EXPECT_TRUE(texts.contains(first)) << texts.join(u'|').toStdString();
    }
    EXPECT_TRUE(texts.contains(u"West"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"South"_s)) << texts.join(u'|').toStdString();
    // Three separate dots are the library's way of shortening; the chart's own cut uses the single
    // character "…".
    for (const QString &text : texts)
        EXPECT_FALSE(text.endsWith(u"..."_s)) << text.toStdString();
    TestSupport::saveScreenshot(Chart, u"chart-category-room-"_s + QString::fromLatin1(one.Name));
}

// The cases form two pairs that differ in one dimension. Texts beside horizontal bars need width,
// so 900 against 300 decides; upright texts need height, so 700 against 300 does.
INSTANTIATE_TEST_SUITE_P(
    Axes, CategoryTextRoom,
    testing::Values(TCategoryRoomCase{"HorizontalBarsWide", true, 0, QSize(900, 300), false},
                    TCategoryRoomCase{"HorizontalBarsNarrow", true, 0, QSize(300, 300), true},
                    TCategoryRoomCase{"UprightTextsTall", false, 90, QSize(500, 700), false},
                    TCategoryRoomCase{"UprightTextsLow", false, 90, QSize(500, 300), true}),
    [](const testing::TestParamInfo<TCategoryRoomCase> &info) {
        // Becomes part of the test's name, where googletest takes letters, digits and underscores
        // but no spaces; the same name ends the screenshot's name.
        return std::string(info.param.Name);
    });

// A pie of one large and many thin slices: the thin slices' captions crowd each other.
struct TPieCaptionCase
{
    const char *Name;
    bool Inside;
    bool Rotated;
};

class PieCaptionRoom : public ChartTextRoom, public testing::WithParamInterface<TPieCaptionCase>
{
};

TEST_P(PieCaptionRoom, CrowdedCaptionsDrawNoneOverAnother)
{
    QString reply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record Big | 5000
)"_s;
    // The thin slices run from 60 down to 45 and add up to 840, beside 5000 for Big. Of the total
    // 5840, the thinnest gets 45 * 360 / 5840, about 2.8 degrees, too little for sixteen captions
    // side by side.
    for (int i = 0; i < 16; ++i)
        reply +=
            u"  record R"_s + QString::number(i) + u" | "_s + QString::number(60 - i) + u"\n"_s;
    Serve(reply);
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    auto *pie = AddSeries<TIntPieSeries>(u"Revenue"_s);
    pie->Marks()->SetVisible(true);
    pie->PieMarks()->SetInsideSlice(GetParam().Inside);
    pie->PieMarks()->SetRotated(GetParam().Rotated);
    Chart->Legend()->SetVisible(false); // every text drawn is a caption
    Frame.resize(520, 360);
    Chart->Connect();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Passing false asks for every recorded text, so a caption that is covered or cut off cannot
    // escape the checks below.
    const QList<TestSupport::TDrawnTextPlace> drawn = DrawnPlaces(false);
    ASSERT_FALSE(drawn.isEmpty());
    // There are 17 slices, Big and sixteen thin ones; fewer texts than that means some captions
    // were dropped.
    EXPECT_LT(drawn.size(), 17) << "crowded captions are left out";
    EXPECT_TRUE(std::any_of(
        drawn.cbegin(), drawn.cend(),
        [](const TestSupport::TDrawnTextPlace &place) { return place.Text == u"Big"_s; }))
        << "the largest value's caption stays";
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        // Visible is the part of the text left after clipping; it equals the full place only when
        // nothing was cut away.
        EXPECT_EQ(drawn.at(i).Visible, drawn.at(i).Place)
            << drawn.at(i).Text.toStdString() << " is cut at the chart's edge";
        for (qsizetype k = i + 1; k < drawn.size(); ++k)
            EXPECT_FALSE(drawn.at(i).Place.intersects(drawn.at(k).Place))
                << drawn.at(i).Text.toStdString() << " on " << drawn.at(k).Text.toStdString();
    }
    TestSupport::saveScreenshot(Chart,
                                u"chart-pie-captions-"_s + QString::fromLatin1(GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(Places, PieCaptionRoom,
                         testing::Values(TPieCaptionCase{"Outside", false, false},
                                         TPieCaptionCase{"Inside", true, false},
                                         TPieCaptionCase{"InsideTurned", true, true}),
                         [](const testing::TestParamInfo<TPieCaptionCase> &info) {
                             return std::string(info.param.Name);
                         });

// Drawn again (a refresh, a filter click), the chart's legend keeps its texts whole.
TEST_F(ChartTextRoom, ALegendDrawnAgainKeepsItsTextsWhole)
{
    // The legend is checked once before the second drawing, so a failure further down points at
    // the redraw and not at the first layout.
    Serve(RegionReply);
    DrawBars(QSize(400, 300));
    EXPECT_TRUE(DrawnTexts().contains(u"Revenue"_s)) << DrawnTexts().join(u'|').toStdString();
    Chart->Connect();
    // What the library let go of leaves the scene first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Resized after the old items are deleted, so that the new layout is made with the current
    // legend entries alone.
    Frame.resize(600, 300);
    QCoreApplication::processEvents();
    const QStringList texts = DrawnTexts();
    // A leftover entry from the first drawing would give 2, and a shortened one 0.
    EXPECT_EQ(texts.count(u"Revenue"_s), 1) << texts.join(u'|').toStdString();
    for (const QString &text : texts)
        EXPECT_FALSE(text.endsWith(u"..."_s)) << text.toStdString();
    TestSupport::saveScreenshot(Chart, u"chart-legend-drawn-again"_s);
}

// A reply of records named and valued by the functions.
QString RecordsReply(int count, const std::function<QString(int)> &name,
                     const std::function<double(int)> &value)
{
    QString reply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
)"_s;
    // Cost takes the same values in reverse order: with four records, record 0 gets value(0) as
    // revenue and value(3) as cost. The 'f' format with no decimals writes 3000000 in full, where
    // the default format would give 3e+06.
    for (int i = 0; i < count; ++i)
        reply += u"  record "_s + name(i) + u" | "_s + QString::number(value(i), 'f', 0) +
                 u" | "_s + QString::number(value(count - 1 - i), 'f', 0) + u"\n"_s;
    return reply;
}

// The four regions with values in millions.
QString FourRegionsReply()
{
    // Revenue climbs from 3000000 for North to 6000000 for West, while cost falls from 6000000 to
    // 3000000.
    return RecordsReply(
        4,
        [](int i) -> QString {
            return QStringList{u"North"_s, u"South"_s, u"East"_s, u"West"_s}.at(i);
        },
        [](int i) { return 3000000.0 + i * 1000000; });
}

// Input no chart is made for: each text is drawn whole or left out, none over another, and the
// layout ends.
struct TBadInputCase
{
    const char *Name;
    QString Reply;
    QSize Size;
    // Chooses a captioned pie instead of bars with a stepped line on a second axis.
    bool Pie;
    // The legend's entries that are drawn, each with its whole name.
    QStringList Named = {};
};

class ChartBadInput : public ChartTextRoom, public testing::WithParamInterface<TBadInputCase>
{
};

TEST_P(ChartBadInput, TextsReadWholeOrAreLeftOut)
{
    const TBadInputCase &one = GetParam();
    Serve(one.Reply);
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    if (one.Pie) {
        auto *pie = AddSeries<TIntPieSeries>(u"Revenue"_s);
        pie->Marks()->SetVisible(true);
    } else {
        // Bars use one vertical axis and the stepped line the right one, so two sets of axis
        // numbers, the captions and the legend compete for the same room.
        Revenue = AddSeries<TIntBarSeries>(u"Revenue"_s);
        Revenue->Marks()->SetVisible(true);
        Cost = AddSeries<TIntLineSeries>(u"Cost"_s);
        Cost->SetVertAxis(vaRight);
        Cost->SetStairs(true);
        Cost->Pointer()->SetVisible(true);
    }
    Frame.resize(one.Size);
    Chart->Connect();
    // One layout step may post another, so several rounds are run to let the follow-up work
    // finish. The fixed count bounds the waiting.
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // The shared check reports texts that break the rules under the case's name and returns the
    // texts it found, which the legend check below counts.
    const QList<TestSupport::TDrawnTextPlace> shown =
        TestSupport::ExpectChartTextsWhole(*Chart, one.Name);
    // Cases that leave Named empty skip this loop, so they make no demand on which legend entries
    // are drawn.
    for (const QString &name : one.Named) {
        EXPECT_EQ(std::count_if(shown.cbegin(), shown.cend(),
                                [&name](const auto &text) { return text.Text == name; }),
                  1)
            << name.toStdString();
    }
    TestSupport::saveScreenshot(Chart, u"chart-bad-input-"_s + QString::fromLatin1(one.Name));
}

// Each case strains one thing: too little width, a legend wider than its row, 200 categories,
// names of 200 equal letters, values of opposite sign at 1e15, or 40 slices of nearly equal size
// (100 to 139).
INSTANTIATE_TEST_SUITE_P(
    Inputs, ChartBadInput,
    testing::Values(
        TBadInputCase{"EightyPixelsWide", FourRegionsReply(), QSize(80, 300), false},
        // The legend's entries do not fit in a row: they go in two.
        TBadInputCase{
            "NarrowLegend", FourRegionsReply(), QSize(150, 300), false, {u"Revenue"_s, u"Cost"_s}},
        TBadInputCase{"TwoHundredCategories",
                      RecordsReply(
                          200, [](int i) -> QString { return u"Region "_s + QString::number(i); },
                          [](int i) { return 1000.0 * (i % 17 + 1); }),
                      QSize(700, 400), false},
        TBadInputCase{"LongCategoryNames",
                      RecordsReply(
                          3, [](int i) -> QString { return QString(200, QChar(u'A' + i)); },
                          [](int i) { return 100.0 * (i + 1); }),
                      QSize(500, 400), false},
        TBadInputCase{"HugeValues",
                      RecordsReply(
                          2, [](int i) -> QString { return i == 0 ? u"North"_s : u"South"_s; },
                          [](int i) { return i == 0 ? 1e15 : -1e15; }),
                      QSize(500, 400), false},
        TBadInputCase{"FortySlices",
                      RecordsReply(
                          40, [](int i) -> QString { return u"Region "_s + QString::number(i); },
                          [](int i) { return 100.0 + i; }),
                      QSize(500, 400), true}),
    [](const testing::TestParamInfo<TBadInputCase> &info) { return std::string(info.param.Name); });

// A bar series that colours each point captions its bars as one in a single colour does.
struct TColourCaptionCase
{
    const char *Name;
    bool Horizontal;
    // Whether each bar gets its own colour; the cases with false are the reference the others are
    // held to.
    bool EachPoint;
};

class BarCaptionColours : public ChartTextRoom,
                          public testing::WithParamInterface<TColourCaptionCase>
{
};

TEST_P(BarCaptionColours, CaptionsAreDrawn)
{
    const TColourCaptionCase &one = GetParam();
    Serve(RegionReply);
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    // The common base of both bar kinds, so that the settings below are written once for either
    // direction.
    TIntPatternSeries *bars = nullptr;
    if (one.Horizontal)
        bars = AddSeries<TIntHorizBarSeries>(u"Revenue"_s);
    else
        bars = AddSeries<TIntBarSeries>(u"Revenue"_s);
    bars->SetColorEachPoint(one.EachPoint);
    bars->Marks()->SetVisible(true);
    // No axis numbers among the texts: every number drawn is a caption.
    Chart->LeftAxis()->SetLabels(false);
    // Both axes lose their labels because the value axis is the bottom one for horizontal bars and
    // the left one for upright bars.
    Chart->BottomAxis()->SetLabels(false);
    Frame.resize(600, 400);
    Chart->Connect();
    QCoreApplication::processEvents();
    const QStringList texts = DrawnTexts();
    // Exactly one: a missing caption gives 0, and one drawn twice, for instance once per colour,
    // gives 2.
    for (const QString &caption : {u"100"_s, u"120"_s})
        EXPECT_EQ(texts.count(caption), 1)
            << caption.toStdString() << " in " << texts.join(u'|').toStdString();
    TestSupport::saveScreenshot(Chart, u"chart-bar-captions-"_s + QString::fromLatin1(one.Name));
}

// Covers both directions with and without a colour for each point, so a failure shows whether
// direction or colouring is the cause.
INSTANTIATE_TEST_SUITE_P(Series, BarCaptionColours,
                         testing::Values(TColourCaptionCase{"Bars", false, false},
                                         TColourCaptionCase{"BarsEachPoint", false, true},
                                         TColourCaptionCase{"HorizBars", true, false},
                                         TColourCaptionCase{"HorizBarsEachPoint", true, true}),
                         [](const testing::TestParamInfo<TColourCaptionCase> &info) {
                             return std::string(info.param.Name);
                         });

} // namespace
