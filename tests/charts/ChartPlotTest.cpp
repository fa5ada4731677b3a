/*
 * Checks the chart module below the business chart: it is handed a plain scene and draws it into a
 * widget, without a server or a table. One test loads the program's own module, makes a plot,
 * renders a scene and then paints it into an image. The other gives the loader files that cannot
 * serve and checks the message.
 */
#include "ChartPlot.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A scene of one bar series with value captions over three regions.
TChartScene BarScene()
{
    TChartScene scene;
    scene.Title.Text = QStringLiteral("Revenue");
    TPlotSeries series;
    series.Type = QStringLiteral("Bar");
    series.Title = QStringLiteral("Revenue");
    series.Color = Qt::darkBlue;
    series.MarksVisible = true;
    // South is marked as null by its third field; the 0 beside it is not a value to draw or
    // caption.
    series.Points = {{QStringLiteral("North"), 100, false, QStringLiteral("100.0"), {}},
                     {QStringLiteral("South"), 0, true, {}, {}},
                     {QStringLiteral("West"), 120, false, QStringLiteral("120.0"), {}}};
    scene.Series.append(series);
    // The top of the value range, equal to the highest point, West.
    scene.ValueHigh = 120;
    scene.NumberText = [](const QString &, double value) { return QString::number(value); };
    return scene;
}

TEST(ChartPlotTest, TheProgramsModuleDrawsTheScene)
{
    QWidget chart;
    chart.resize(400, 300);
    QString error;
    // The caller owns the plot. Declared after the widget, it is destroyed before it, while its
    // parent still exists.
    const std::unique_ptr<IChartPlot> plot(ChartPlotModule().NewPlot(&chart, error));
    ASSERT_TRUE(plot) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    ASSERT_NE(plot->Widget(), nullptr);
    EXPECT_EQ(plot->Widget()->parentWidget(), &chart);
    EXPECT_EQ(plot->Widget()->geometry(), chart.rect());
    EXPECT_NE(plot->Viewport(), nullptr);

    plot->Render(BarScene());
    // The null point has no caption.
    EXPECT_EQ(plot->ValueCaptions(),
              QStringList({QStringLiteral("100.0"), QStringLiteral("120.0")}));
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot->Draw(painter, QRectF(image.rect()), image.size(), Qt::white);
    painter.end();
    // Only pixels of exactly the series' colour count, so blended edges are left out; the limit is
    // far below the image's 120000 pixels.
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, y) == QColor(Qt::darkBlue) ? 1 : 0;
    }
    EXPECT_GT(blue, 1000) << "the bars are drawn in the series' colour";
}

struct TBrokenModuleCase
{
    const char *Name;
    QString FileName;
    const char *Reason; // part of the message
};

// Covers a file that does not exist and a library that is not a chart module.
TEST(ChartPlotTest, AModuleThatCannotServeGivesTheReasonOnce)
{
    const TBrokenModuleCase cases[] = {
        {"missing file", QStringLiteral("/nonexistent/libkorvel_chartplot.so"), "nonexistent"},
        {"another library", QStringLiteral("libz.so.1"), "is not this program's chart module"},
    };
    for (const TBrokenModuleCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A module object of its own for each case: the message is given once per object, and the
        // second case must get its own.
        TChartPlotModule module(c.FileName);
        QWidget chart;
        QString error;
        EXPECT_EQ(module.NewPlot(&chart, error), nullptr);
        EXPECT_TRUE(error.startsWith(QStringLiteral("The charts could not be loaded: ")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Reason))) << error.toStdString();
        // Told once: the next chart fails without a second message.
        QString again;
        EXPECT_EQ(module.NewPlot(&chart, again), nullptr);
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        // A failed attempt leaves no half-made widget behind in the chart.
        EXPECT_TRUE(chart.children().isEmpty());
    }
}

} // namespace
