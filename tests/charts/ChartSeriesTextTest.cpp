/*
 * Checks that the look of chart series survives being stored as text. One test opens a worksheet
 * through the test server, reads its series through typed accessors, saves the frame and compares
 * what was sent with the golden file. Another builds series in code and checks their defaults
 * before and after Init. The last reads a text with unusable values straight into the frame and
 * looks at what was kept, read and written back. The classes are registered in SetUp, before a
 * test reads a text.
 */
#include "ChartClasses.h"
#include "Connection.h"
#include "IntChart.h"
#include "IntFrame.h"
#include "ServerTestSupport.h"
#include "StoredWorksheetTest.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString GoldenText = u"tests/charts/golden/chart-series-look-worksheet.txt"_s;

// The stored text of the series' own look: read and written back through the worksheet file
// routine, and read with values no chart can show.
class ChartSeriesTextTest : public StoredWorksheetTest
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        // A fatal failure inside a helper returns from the helper alone; the macro passes it on
        // and ends SetUp, and googletest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(ConnectServer(RegionReplies));
        // The round-trip test opens its worksheet under this same name; the bad-values test
        // renames the frame before reading.
        Frame.setObjectName(u"SeriesLook"_s);
    }

    template<class T>
    T *Find(const QString &name) const
    {
        // The cast gives null for a component of another class as well as for a missing one, so
        // callers assert on the pointer before using it.
        return qobject_cast<T *>(FindOwnedComponent(&Frame, name));
    }

    // The text the last save sent, one line per stored line.
    QString SavedText() const
    {
        QStringList lines;
        // The request body is split at CRLF and lines with another prefix are skipped. The 5 is
        // the length of "TEXT=", so "TEXT=end" yields "end", and a bare "TEXT=" is kept as an
        // empty line.
        for (const QString &line : QString::fromUtf8(Server.lastRequest().body).split(u"\r\n"_s)) {
            if (line.startsWith(u"TEXT="_s))
                lines.append(line.mid(5));
        }
        // The join puts no newline after the last line; it is added so that the text can equal a
        // golden file that ends in one.
        return lines.join(u'\n') + u'\n';
    }
};

TEST_F(ChartSeriesTextTest, EverySeriesPropertyRoundTripsThroughTheFileRoutine)
{
    const QString golden = TestSupport::readTextFile(TestSupport::sourcePath(GoldenText));
    ASSERT_NO_FATAL_FAILURE(OpenStored(u"SeriesLook"_s, GoldenText));
    auto *bar = Find<TIntBarSeries>(u"SeriesBar"_s);
    auto *horizBar = Find<TIntHorizBarSeries>(u"SeriesHorizBar"_s);
    auto *line = Find<TIntLineSeries>(u"SeriesLine"_s);
    auto *area = Find<TIntAreaSeries>(u"SeriesArea"_s);
    auto *pie = Find<TIntPieSeries>(u"SeriesPie"_s);
    // Stops here when a series is missing or of the wrong class, since the lines below dereference
    // all five pointers.
    ASSERT_TRUE(bar && horizBar && line && area && pie);
    // Several of these values differ from the defaults checked in the next test (line pen width 4
    // against 2, bar marks at mlCenter against mlEnd), so a property that was skipped on reading
    // shows up here.
    EXPECT_TRUE(bar->Marks()->Visible());
    EXPECT_EQ(bar->Marks()->Style(), smLabelValue);
    EXPECT_EQ(bar->Marks()->Font()->Name(), u"DejaVu Sans"_s);
    EXPECT_EQ(bar->Marks()->Font()->Size(), 14.0);
    EXPECT_EQ(bar->Marks()->Font()->Color(), 0xFFFF0000u);
    EXPECT_EQ(bar->PercentFormat(), u"#,##0 %"_s);
    EXPECT_TRUE(bar->BarPen()->Visible());
    EXPECT_EQ(bar->BarPen()->Width(), 2);
    EXPECT_EQ(bar->HorizAxis(), haTop);
    EXPECT_EQ(bar->MarksLocation(), mlCenter);
    EXPECT_TRUE(bar->MarksOnBar());
    EXPECT_FALSE(horizBar->Active());
    EXPECT_EQ(horizBar->MarksLocation(), mlStart);
    EXPECT_EQ(horizBar->VertAxis(), vaBoth);
    EXPECT_EQ(line->Marks()->Style(), smPercent);
    EXPECT_TRUE(line->LinePen()->Visible());
    EXPECT_EQ(line->LinePen()->Width(), 4);
    EXPECT_TRUE(line->Pointer()->Visible());
    EXPECT_EQ(line->Pointer()->HorizSize(), 6);
    EXPECT_EQ(line->Pointer()->VertSize(), 5);
    EXPECT_EQ(line->Pointer()->Style(), psCircle);
    EXPECT_TRUE(line->Pointer()->Pen()->Visible());
    EXPECT_EQ(line->VertAxis(), vaRight);
    EXPECT_TRUE(area->LinePen()->Visible());
    EXPECT_EQ(area->AreaLinesPen()->Width(), 3);
    EXPECT_EQ(area->MultiArea(), maStacked);
    EXPECT_EQ(pie->ExplodeBiggest(), 25);
    EXPECT_TRUE(pie->PieMarks()->InsideSlice());
    EXPECT_TRUE(pie->PieMarks()->Rotated());
    EXPECT_EQ(pie->PiePen()->Width(), 2);
    EXPECT_EQ(pie->Marks()->Style(), smLabel);

    ASSERT_TRUE(Frame.Save());
    // Must follow the save directly, because SavedText looks at the last request the server got.
    // Comparing the whole text also catches lost, extra or reordered lines of properties not
    // checked above.
    EXPECT_EQ(SavedText().toStdString(), golden.toStdString());
}

// A series read without any of these lines has the look of its class, so texts written before
// the series kept them come back as they were drawn.
TEST_F(ChartSeriesTextTest, ASeriesReadWithoutTheLinesHasTheLookOfItsClass)
{
    // Declared before the series so that it is destroyed after them; they live on the stack and
    // were given a pointer to it.
    TIntChart chart;
    TIntLineSeries line(&chart);
    TIntBarSeries bar(&chart);
    TIntPieSeries pie(&chart);
    TIntAreaSeries area(&chart);
    // Captures by reference, so each call sees the series as they are at that moment: once as
    // constructed, once after Init.
    const auto defaults = [&] {
        EXPECT_TRUE(line.Active());
        EXPECT_FALSE(line.LinePen()->Visible());
        EXPECT_EQ(line.LinePen()->Width(), 2);
        EXPECT_FALSE(line.Pointer()->Visible());
        EXPECT_FALSE(line.Pointer()->Pen()->Visible());
        EXPECT_FALSE(bar.BarPen()->Visible());
        EXPECT_EQ(bar.MarksLocation(), mlEnd);
        EXPECT_EQ(bar.Marks()->Style(), smValue);
        EXPECT_FALSE(pie.PiePen()->Visible());
        EXPECT_EQ(pie.Marks()->Style(), smLabel);
        EXPECT_FALSE(area.LinePen()->Visible());
        EXPECT_FALSE(area.AreaLinesPen()->Visible());
        EXPECT_EQ(line.PercentFormat(), u"#,##0.0 %"_s);
    };
    defaults();
    // Init applies the class style: the same, and a pie shows its captions.
    for (TIntChartSeries *one : std::initializer_list<TIntChartSeries *>{&line, &bar, &pie, &area})
        one->Init(fkDouble, fcSum, u"Revenue"_s, QString());
    defaults();
    EXPECT_TRUE(pie.Marks()->Visible());
    EXPECT_FALSE(line.Marks()->Visible());
}

// Values no chart can show keep what the series had; the rest of each series is read, the older
// flat MarksVisible goes to the marks, and the text written back names none of it.
TEST_F(ChartSeriesTextTest, BadValuesKeepTheirDefaultsAndTheRestIsRead)
{
    const QString text = TestSupport::readTextFile(
        TestSupport::sourcePath(u"fuzz/corpus/worksheet/chart-series-bad-values.txt"_s));
    Frame.setObjectName(u"IntFrame"_s);
    // The read as a whole must succeed: a value that can't be used costs that one property, not
    // the series or the frame.
    ASSERT_TRUE(TextToComponent(&Frame, text));
    auto *bar = Find<TIntBarSeries>(u"SeriesBar"_s);
    auto *line = Find<TIntLineSeries>(u"SeriesLine"_s);
    auto *pie = Find<TIntPieSeries>(u"SeriesPie"_s);
    auto *pie2 = Find<TIntPieSeries>(u"SeriesPie2"_s);
    ASSERT_TRUE(bar && line && pie && pie2);
    EXPECT_EQ(bar->Marks()->Style(), smValue);
    EXPECT_EQ(bar->Marks()->Font()->Size(), 12.0);
    EXPECT_TRUE(bar->Marks()->Visible());
    EXPECT_EQ(bar->BarPen()->Width(), 1);
    // A bar's pen is hidden by default, so true here shows that the pen's visibility was read
    // although its width stayed at 1.
    EXPECT_TRUE(bar->BarPen()->Visible());
    EXPECT_EQ(bar->MarksLocation(), mlEnd);
    EXPECT_EQ(bar->HorizAxis(), haBottom);
    EXPECT_EQ(bar->VertAxis(), vaRight);
    EXPECT_TRUE(line->Marks()->Visible());
    EXPECT_EQ(line->Marks()->Font()->Size(), 12.0);
    EXPECT_EQ(line->LinePen()->Width(), 2);
    EXPECT_EQ(line->Pointer()->HorizSize(), 4);
    EXPECT_EQ(line->Pointer()->VertSize(), 4);
    EXPECT_EQ(line->Pointer()->Style(), psCircle);
    // Pointers start hidden, so this too was read from the text, next to sizes that kept their 4.
    EXPECT_TRUE(line->Pointer()->Visible());
    EXPECT_EQ(pie->ExplodeBiggest(), 0);
    EXPECT_EQ(pie->PercentFormat(), u"0.00 %"_s);
    EXPECT_EQ(pie->PiePen()->Width(), 1);
    EXPECT_EQ(pie2->ExplodeBiggest(), 0);
    EXPECT_FALSE(pie2->PieMarks()->InsideSlice());
    EXPECT_TRUE(pie2->PieMarks()->Rotated());
    QString written;
    ASSERT_TRUE(ComponentToText(&Frame, written));
    // The two checks belong together: the old name must be gone, and the new one present, so the
    // value moved to the marks instead of being dropped.
    EXPECT_FALSE(written.contains(u"MarksVisible"_s)) << written.toStdString();
    EXPECT_TRUE(written.contains(u"Marks.Visible = True"_s)) << written.toStdString();
}

} // namespace
