/*
 * Builds charts from awkward data, draws them at other sizes and prints them, and checks that
 * captions stay whole and apart. A case gives the number of categories, the scale of the values,
 * the shape and the size on screen; Build turns it into a reply for the test server and a
 * connected chart. The texts on screen are noted once before everything else, then compared after
 * the drawings and again after the print, so a drawing that changed the live chart is found.
 */
#include "ChartFixture.h"
#include "ChartTextChecks.h"
#include "DrawnTextPlaces.h"
#include "IntChartSeries.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "UtilPrint.h"

#include <QAbstractBarSeries>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Charts of awkward data drawn again at other sizes (printed, zoomed): each drawing writes whole
// captions or leaves them out, puts none on another text or on another bar, and leaves the chart
// on screen as it was.

// A reply of the categories with two value columns.
QString Reply(const QList<std::tuple<QString, double, double>> &records)
{
    QString reply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
)"_s;
    // With no decimals and no exponent, the largest values are written in full: 1000 times 1e12
    // becomes a 1 with fifteen zeros, not 1e+15.
    for (const auto &[name, revenue, cost] : records)
        reply +=
            u"  record %1 | %2 | %3\n"_s.arg(name).arg(revenue, 0, 'f', 0).arg(cost, 0, 'f', 0);
    return reply;
}

QList<std::tuple<QString, double, double>> Regions(int count, double scale)
{
    QList<std::tuple<QString, double, double>> records;
    // Uneven values without chance, the same in each run. At scale 1 the revenue starts 1000,
    // 1037, 1074 and the cost 800, 853, 906. The remainder keeps revenue from 1000 to 1899 and
    // cost from 800 to 1499: at i = 25 the step 925 wraps to 25 and revenue drops back to 1025.
    for (int i = 0; i < count; ++i)
        records.append({u"Region %1"_s.arg(i + 1), scale * (1000 + (i * 37) % 900),
                        scale * (800 + (i * 53) % 700)});
    return records;
}

enum class TShape
{
    Bars,      // revenue and cost as bars, both captioned
    HalfMarks, // revenue captioned, cost not
    Pie        // revenue as a pie with its legend
};

struct TAwkwardCase
{
    // Also part of the names of the screenshot and the PDF, so two cases with one name would
    // overwrite each other's files.
    const char *Name;
    int Categories;
    double Scale;
    TShape Shape;
    QSize View;
};

class ChartDrawnElsewhere : public ChartTest, public testing::WithParamInterface<TAwkwardCase>
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        Frame.show();
    }

    void Build(const TAwkwardCase &one)
    {
        Serve(Reply(Regions(one.Categories, one.Scale)));
        Chart->SetTable(u"Sales"_s);
        AddLabel(u"Region"_s);
        if (one.Shape == TShape::Pie) {
            auto *pie = AddSeries<TIntPieSeries>(u"Revenue"_s);
            pie->Marks()->SetVisible(true);
        } else {
            auto *revenue = AddSeries<TIntBarSeries>(u"Revenue"_s);
            auto *cost = AddSeries<TIntBarSeries>(u"Cost"_s);
            revenue->Marks()->SetVisible(true);
            cost->Marks()->SetVisible(one.Shape == TShape::Bars);
        }
        Chart->SetSize(one.View.width(), one.View.height());
        // A little larger than the chart, so that the frame does not cut it off.
        Frame.resize(one.View + QSize(20, 20));
        Chart->Connect();
        // Handling one event may post another, so a single pass could leave the layout unfinished
        // when the texts are read.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

    // The texts a person sees on the chart on screen.
    QStringList Seen() const
    {
        QStringList texts;
        for (const TestSupport::TDrawnTextPlace &text : TestSupport::ChartTextsSeen(*Chart))
            texts.append(text.Text);
        return texts;
    }

    // Every caption drawn on screen stands on no bar but its own.
    void ExpectCaptionsOffOtherBars(const std::string &where) const
    {
        QChart *plot = PlotOf(*Chart);
        const auto *view = qobject_cast<const QChartView *>(Chart->View());
        // Bars and texts can be compared only in one coordinate system. A bar goes from the scene
        // to the view and is then moved by this offset into the chart widget, where the text
        // places are given.
        const QPoint viewport = view->viewport()->mapTo(Chart, QPoint(0, 0));
        const QRectF area = plot->mapRectToScene(plot->plotArea());
        QList<QRectF> bars;
        for (const QGraphicsItem *item : plot->scene()->items()) {
            // Any rectangle in the scene is a candidate; those that are hidden, empty or centred
            // outside the plot area are left out.
            const auto *bar = dynamic_cast<const QGraphicsRectItem *>(item);
            if (bar && bar->isVisible() && !bar->rect().isEmpty() &&
                area.contains(bar->sceneBoundingRect().center()))
                bars.append(QRectF(view->mapFromScene(bar->sceneBoundingRect()).boundingRect())
                                .translated(viewport));
        }
        const QStringList captions = Chart->ValueCaptions();
        for (const TestSupport::TDrawnTextPlace &text : TestSupport::ChartTextsSeen(*Chart)) {
            if (!captions.contains(text.Text))
                continue;
            // A bar that spans the caption's middle counts as its own and is skipped. A caption
            // centred at 50 belongs to a bar from 40 to 60 and is checked against one from 62 to
            // 80.
            const double middle = text.Place.center().x();
            for (const QRectF &bar : std::as_const(bars)) {
                if (bar.left() <= middle && middle <= bar.right())
                    continue;
                // The bar is made smaller by one pixel on each side, so that a caption that merely
                // touches its edge does not count as standing on it.
                EXPECT_FALSE(bar.adjusted(1, 1, -1, -1).intersects(text.Place))
                    << where << ": \"" << text.Text.toStdString() << "\" on another bar";
            }
        }
    }
};

TEST_P(ChartDrawnElsewhere, DrawsWholeCaptionsApartAndLeavesTheScreenAsItWas)
{
    const TAwkwardCase &one = GetParam();
    // A fatal check that fails inside a called function leaves only that function; this macro ends
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(Build(one));
    ASSERT_TRUE(Chart->Active());
    const QStringList before = Seen();
    TestSupport::ExpectChartTextsWhole(*Chart, "on screen");
    ExpectCaptionsOffOtherBars("on screen");
    TestSupport::ExpectCaptionsWhereRoom(*Chart, one.Name + std::string(" on screen"));
    TestSupport::saveScreenshot(Chart, u"chart-elsewhere-"_s + QString::fromLatin1(one.Name));

    // Zoomed on the desktop, and drawn for the print of a landscape page.
    for (const QSize size : {QSize(800, 600), QSize(1500, 1050)}) {
        TestSupport::TDrawnTextPlaces device(size);
        QPainter painter(&device);
        Chart->DrawAtSize(painter, QRectF(QPointF(0, 0), QSizeF(size)), size, 0xFFFFFFFF);
        // Painting is finished before the device is asked for what it has seen.
        painter.end();
        TestSupport::ExpectTextsWholeAndApart(device.Seen(), one.Name + std::string(" at ") +
                                                                 std::to_string(size.width()));
    }
    EXPECT_EQ(Seen(), before) << "the chart on screen after its drawings elsewhere";

    // Printed: the page carries captions a reader copies whole.
    const QString pdf =
        QDir(TestSupport::outputFolder())
            .filePath(u"chart-elsewhere-"_s + QString::fromLatin1(one.Name) + u".pdf"_s);
    // Otherwise a page from an earlier run could be read if this one wrote nothing.
    QFile::remove(pdf);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Declared after the printer, so it ends first; both are gone at the end of the block,
        // before the file is read.
        TPrintJob job(printer);
        Chart->PrintPages(job);
    }
    // Split at white space, so only a caption without a blank can equal a word. One match is
    // enough, and for the pie none is asked.
    const QStringList words = TestSupport::pdfText(pdf).split(QRegularExpression(u"\\s+"_s));
    const QStringList captions = Chart->ValueCaptions();
    const qsizetype printed = std::count_if(
        words.cbegin(), words.cend(), [&](const QString &word) { return captions.contains(word); });
    if (one.Shape != TShape::Pie)
        EXPECT_GE(printed, 1) << "the printed page shows captions";
    EXPECT_EQ(Seen(), before) << "the chart on screen after printing";
}

// One difficulty per case: hardly any width, very many categories, many slices, a single value,
// very long numbers, and captions on only one of two series.
INSTANTIATE_TEST_SUITE_P(
    Awkward, ChartDrawnElsewhere,
    testing::Values(TAwkwardCase{"Narrow120", 4, 1000, TShape::Bars, QSize(120, 300)},
                    TAwkwardCase{"Categories200", 200, 1000, TShape::Bars, QSize(700, 400)},
                    TAwkwardCase{"Pie40", 40, 1000, TShape::Pie, QSize(700, 400)},
                    TAwkwardCase{"OneValue", 1, 1000, TShape::Bars, QSize(700, 400)},
                    TAwkwardCase{"Huge", 4, 1e12, TShape::Bars, QSize(700, 400)},
                    TAwkwardCase{"HalfMarked", 4, 1000, TShape::HalfMarks, QSize(700, 400)}),
    [](const testing::TestParamInfo<TAwkwardCase> &info) { return std::string(info.param.Name); });

} // namespace
