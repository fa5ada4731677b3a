#include "ChartFixture.h"
#include "IntChartSeries.h"
#include "TestSupport.h"

#include <QBarCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>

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
        Frame.show();
    }

    // Region with revenue as bars, captioned, drawn in a frame of the size.
    void DrawBars(QSize size)
    {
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
        for (const QGraphicsItem *item : PlotOf(*Chart)->childItems()) {
            const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item);
            if (text && text->isVisible())
                shown.append(text);
        }
        return shown;
    }

    // The texts the library draws in sight (axes, legend).
    QList<const QGraphicsTextItem *> LibraryTexts() const
    {
        QList<const QGraphicsTextItem *> shown;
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
    ASSERT_EQ(Chart->ValueCaptions().size(), 24);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), 24) << "crowded captions are left out";
    // The largest value's caption stays.
    bool largest = false;
    for (const QGraphicsSimpleTextItem *caption : shown)
        largest = largest || caption->text() == Chart->ValueCaptions().at(4);
    EXPECT_TRUE(largest);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRectF place = shown.at(i)->sceneBoundingRect();
        EXPECT_TRUE(PlotOf(*Chart)->sceneBoundingRect().contains(place))
            << shown.at(i)->text().toStdString() << " inside the chart";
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

// Long region names: whole where their slot holds them, cut with "…" where it is narrower.
TEST_F(ChartTextRoom, CategoryTextsAreCutOnlyWhenTheirSlotIsNarrower)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record Northern Highlands and Islands | 100
  record West | 120
  record South | 90
)"_s);
    const QStringList whole{u"Northern Highlands and Islands"_s, u"West"_s, u"South"_s};
    DrawBars(QSize(900, 300));
    auto *axis = qobject_cast<QBarCategoryAxis *>(PlotOf(*Chart)->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), whole);
    TestSupport::saveScreenshot(Chart, u"chart-category-texts-wide"_s);

    Frame.resize(260, 300);
    Chart->Connect();
    QCoreApplication::processEvents();
    axis = qobject_cast<QBarCategoryAxis *>(PlotOf(*Chart)->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    const QStringList cut = axis->categories();
    ASSERT_EQ(cut.size(), 3);
    EXPECT_TRUE(cut.at(0).endsWith(u'…')) << cut.at(0).toStdString();
    EXPECT_TRUE(whole.at(0).startsWith(cut.at(0).chopped(1))) << cut.at(0).toStdString();
    EXPECT_EQ(cut.at(1), u"West"_s);
    EXPECT_EQ(cut.at(2), u"South"_s);
    TestSupport::saveScreenshot(Chart, u"chart-category-texts-narrow"_s);
}
} // namespace
