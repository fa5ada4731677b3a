/*
 * Exercises the data matrix behind a grid of small charts, and then the grid itself on screen, on
 * paper and as a picture. The first fixture needs no server: it sets field indices by hand, turns
 * a reply built in memory into rows, sorted keys and extremes, and draws single rows into small
 * images. The second fixture fetches its records from a local test server when Connect is called,
 * so what a grid does before that call is tested too. Pixels are compared with positions worked
 * out from the values; pictures are also saved to the output folder.
 */
#include "IntSpark.h"

#include "CommandTable.h"
#include "Connection.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilPrint.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The bytes are alpha, red, green and blue, with alpha at FF for opaque.
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Green = 0xFF00FF00;
constexpr TAlphaColor Orange = 0xFFFF8000;

// A reply of a row dimension, the chart dimension and one number per record.
TCommandTable Reply(const QList<std::tuple<QString, QString, double>> &records)
{
    TCommandTable table;
    // The field numbers 0, 1 and 2 are the ones SetUp assigns to the row column, the chart column
    // and the series.
    table.AddField({0, u"Region"_s, ftString, nullptr});
    table.AddField({1, u"Month"_s, ftString, nullptr});
    table.AddField({2, u"Revenue"_s, ftDouble, nullptr});
    for (const auto &[region, month, value] : records)
        table.AddRecord({TVariant(region), TVariant(month), TVariant(value)});
    return table;
}

// A grid whose matrix is filled by hand: one row column, the chart column and one series.
class SparkDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Region = new TIntSparkColumn(&Spark);
        Region->FieldIndex = 0;
        Month = new TIntSparkColumn(&Spark);
        Month->FieldIndex = 1;
        Series = Spark.Values()->Add();
        Series->FieldIndex = 2;
    }
    // Clear comes first because the grid's one data object is used again by each call; then the
    // columns and the series are registered, since Load reads the records through them. The
    // reference returned shows the new contents after the next call, not a copy of the old.
    TIntSparkData &Load(const TCommandTable &table)
    {
        TIntSparkData &data = *Spark.Data();
        data.Clear();
        data.SetChartColumn(Month);
        data.AddColumn(Region);
        data.AddValue(Series);
        data.Load(table);
        return data;
    }
    // Draws row 0 into a white 100 x 60 picture.
    QImage Draw(TIntSparkData &data, TSparkLayout layout, const QString &name)
    {
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved and returned.
            QPainter painter(&image);
            data.Draw(0, painter, QRectF(0, 0, 100, 60), layout, csColorful1);
        }
        image.save(QDir(TestSupport::outputFolder()).filePath(name + u".png"_s));
        return image;
    }

    TIntSpark Spark;
    TIntSparkColumn *Region = nullptr;
    TIntSparkColumn *Month = nullptr;
    TIntSparkItem *Series = nullptr;
};

TEST_F(SparkDataTest, RowsAndKeysAreSortedAndFolded)
{
    TIntSparkData &data = Load(
        Reply({{u"North"_s, u"Jan"_s, 5}, {u"North"_s, u"Feb"_s, -3}, {u"South"_s, u"Jan"_s, 2}}));
    // Keys are sorted as text and not as months, so Feb comes before Jan and North's values read
    // -3, 5.
    EXPECT_EQ(data.Keys(), (QStringList{u"Feb"_s, u"Jan"_s}));
    ASSERT_EQ(data.RowCount(), 2);
    EXPECT_EQ(data.Row(0).Id, u"North"_s);
    EXPECT_EQ(data.Row(0).Values.at(0), (QList<double>{-3, 5}));
    EXPECT_EQ(data.Row(0).Min, -3);
    EXPECT_EQ(data.Row(0).Max, 5);
    EXPECT_EQ(data.Row(0).ValuesMin.at(0), -3);
    EXPECT_EQ(data.Row(0).ValuesMax.at(0), 5);
    // South sent no record for Feb, so that place is filled with 0, and the row's minimum is 0 as
    // well.
    EXPECT_EQ(data.Row(1).Values.at(0), (QList<double>{0, 2}));
    EXPECT_EQ(data.Row(1).Min, 0);
    EXPECT_EQ(data.Row(1).Max, 2);
    EXPECT_EQ(Spark.RowCount(), 0) << "the grid's rows come with its own query";
}

// One reply and the matrix expected from it. The values and their extremes are those of row 0 and
// its first series.
struct TMatrixCase
{
    const char *Name;
    QList<std::tuple<QString, QString, double>> Records;
    QStringList Keys;
    QStringList Items;    // each row's first item text
    QList<double> Values; // row 0's values
    double ValuesMin;
    double ValuesMax;
};

TEST_F(SparkDataTest, MatrixCases)
{
    const QList<TMatrixCase> cases = {
        {"order of the records does not matter",
         {{u"North"_s, u"Feb"_s, -3}, {u"North"_s, u"Jan"_s, 5}},
         {u"Feb"_s, u"Jan"_s},
         {u"North"_s},
         {-3, 5},
         -3,
         5},
        {"a lone value is both extremes",
         {{u"North"_s, u"Jan"_s, 7}},
         {u"Jan"_s},
         {u"North"_s},
         {7},
         7,
         7},
        {"the later value stays, the extremes saw both",
         {{u"North"_s, u"Jan"_s, 9}, {u"North"_s, u"Jan"_s, 4}},
         {u"Jan"_s},
         {u"North"_s},
         {4},
         4,
         9},
        {"items with one name share a row and keep the first texts",
         {{u"N1=North"_s, u"Jan"_s, 1}, {u"N1=Nord"_s, u"Feb"_s, 2}},
         {u"Feb"_s, u"Jan"_s},
         {u"N1=North"_s},
         {2, 1},
         1,
         2},
        {"a key is the caption of the chart item",
         {{u"North"_s, u"2024-01=January"_s, 3}},
         {u"2024-01=January"_s},
         {u"North"_s},
         {3},
         3,
         3},
        {"two chart items captioned alike stay two keys",
         {{u"North"_s, u"2023-01=Jan"_s, 1}, {u"North"_s, u"2024-01=Jan"_s, 2}},
         {u"2023-01=Jan"_s, u"2024-01=Jan"_s},
         {u"North"_s},
         {1, 2},
         1,
         2},
        {"rows are ordered by their names without regard to case",
         {{u"b"_s, u"Jan"_s, 1}, {u"A"_s, u"Jan"_s, 2}, {u"B"_s, u"Jan"_s, 3}},
         {u"Jan"_s},
         {u"A"_s, u"b"_s},
         {2},
         2,
         2},
    };
    // For the two records 9 and 4 of one cell, the value ends as 4 while the extremes read 4 and
    // 9: they are gathered from the records and not from the finished matrix. In the last case b
    // and B fall into one row, which keeps the first spelling, b, and stands after A.
    for (const TMatrixCase &c : cases) {
        TIntSparkData &data = Load(Reply(c.Records));
        EXPECT_EQ(data.Keys(), c.Keys) << c.Name;
        QStringList items;
        for (int row = 0; row < data.RowCount(); ++row)
            items.append(data.GetItem(row, 0));
        EXPECT_EQ(items, c.Items) << c.Name;
        // Row(0) is read below, so a case without rows must stop here.
        ASSERT_GT(data.RowCount(), 0) << c.Name;
        EXPECT_EQ(data.Row(0).Values.at(0), c.Values) << c.Name;
        EXPECT_EQ(data.Row(0).ValuesMin.at(0), c.ValuesMin) << c.Name;
        EXPECT_EQ(data.Row(0).ValuesMax.at(0), c.ValuesMax) << c.Name;
    }
}

TEST_F(SparkDataTest, ShortRepliesGiveEmptyCells)
{
    TCommandTable table;
    table.AddField({0, u"Region"_s, ftString, nullptr});
    table.AddRecord({TVariant(u"North"_s)});
    // Points past the end of the reply, which has one field. The chart column's field 1 is missing
    // too, hence one empty key with the value 0.
    Series->FieldIndex = 7;
    TIntSparkData &data = Load(table);
    ASSERT_EQ(data.RowCount(), 1);
    EXPECT_EQ(data.GetItem(0, 0), u"North"_s);
    // A column or row that does not exist reads as an empty text.
    EXPECT_EQ(data.GetItem(0, 5), QString());
    EXPECT_EQ(data.GetItem(9, 0), QString());
    EXPECT_EQ(data.Keys(), QStringList{QString()});
    EXPECT_EQ(data.Row(0).Values.at(0), QList<double>{0});
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    data.Draw(5, painter, QRectF(0, 0, 10, 10), slBars, csColorful1); // no such row: nothing
}

TEST_F(SparkDataTest, StackedExtremesSumPerKey)
{
    TIntSparkItem *second = Spark.Values()->Add();
    // Both series read the same field, so each key counts twice: Jan gives 4 + 4 = 8 and Feb gives
    // -2 - 2 = -4.
    second->FieldIndex = 2;
    TIntSparkData &data = *Spark.Data();
    data.Clear();
    data.SetChartColumn(Month);
    data.AddColumn(Region);
    data.AddValue(Series);
    data.AddValue(second);
    data.Load(Reply({{u"North"_s, u"Jan"_s, 4}, {u"North"_s, u"Feb"_s, -2}}));
    EXPECT_EQ(data.Row(0).StackedMax, 8);
    EXPECT_EQ(data.Row(0).StackedMin, -4);
}

// Gives the colour in the form in which QImage::pixel returns an opaque pixel.
QRgb Rgb(TAlphaColor color)
{
    return QColor::fromRgba(color).rgb();
}

TEST_F(SparkDataTest, BarsTakeMinMaxAndNegativeColoursAboveAZeroLine)
{
    Series->SetColor(Blue);
    Series->SetMinColor(Red);
    Series->SetMaxColor(Green);
    Series->SetNegativeColor(Orange);
    // The values span 6 units, from -2 to 4, over 60 pixels, so a unit is 10 high. Measured from
    // the zero line at 40, the bars reach up to 0, down to 60, up to 30 and down to 50; the
    // heights probed below lie inside them.
    TIntSparkData &data = Load(Reply({{u"North"_s, u"1"_s, 4},
                                      {u"North"_s, u"2"_s, -2},
                                      {u"North"_s, u"3"_s, 1},
                                      {u"North"_s, u"4"_s, -1}}));
    const QImage image = Draw(data, slBars, u"spark-bars"_s);
    // zeroY one third of the height above the bottom: 60 - 20 = 40.
    const double group = 0.8 * 100 / 4;
    // Four groups share 80 of the 100 pixels and the three gaps between them the other 20. A group
    // is 20 wide and a gap 6.67, which puts the bar centres at x = 10, 36, 63 and 90.
    const double gap = 0.2 * 100 / 3;
    const auto barX = [&](int k) { return int(k * (group + gap) + group / 2); };
    EXPECT_EQ(image.pixel(barX(0), 20), Rgb(Green)) << "the largest";
    // This value is negative as well as the smallest, and the colour for the minimum wins.
    EXPECT_EQ(image.pixel(barX(1), 50), Rgb(Red)) << "the smallest, below zero";
    EXPECT_EQ(image.pixel(barX(2), 35), Rgb(Blue));
    EXPECT_EQ(image.pixel(barX(3), 45), Rgb(Orange)) << "negative";
    EXPECT_EQ(image.pixel(barX(2), 10), qRgb(255, 255, 255));
    // Probed at x = 23, in the gap between the first two bars, where nothing but the line can be
    // black.
    EXPECT_EQ(qGray(image.pixel(int(group + gap / 2), 40)), 0) << "the zero line";
}

TEST_F(SparkDataTest, EveryLayoutDraws)
{
    TIntSparkItem *second = Spark.Values()->Add();
    second->FieldIndex = 2;
    second->SetColor(Red);
    Series->SetColor(Blue);
    TIntSparkData &data = *Spark.Data();
    data.Clear();
    data.SetChartColumn(Month);
    data.AddColumn(Region);
    data.AddValue(Series);
    data.AddValue(second);
    QList<std::tuple<QString, QString, double>> records;
    const double values[] = {3, 5, 2, 6, 4, 7, 1, 5, 3, 6, 8, 4};
    // The keys are padded to two digits because they are sorted as text: without that, 10 and 11
    // would come before 2.
    for (int k = 0; k < 12; ++k)
        records.append({u"North"_s, QString::number(k).rightJustified(2, u'0'), values[k]});
    data.Load(Reply(records));
    const struct
    {
        TSparkLayout Layout;
        const char *Name;
    } layouts[] = {{slBars, "spark-layout-bars"},
                   {slLines, "spark-layout-lines"},
                   {slAreas, "spark-layout-areas"},
                   {slStackedBars, "spark-layout-stacked"}};
    for (const auto &each : layouts) {
        const QImage image = Draw(data, each.Layout, QString::fromLatin1(each.Name));
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                coloured += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
        // A loose bound on an image of 6000 pixels: it proves that the layout draws something, not
        // what it draws.
        EXPECT_GT(coloured, 100) << each.Name;
    }
}

TEST_F(SparkDataTest, OneKeyDrawsAtTheLeftEdge)
{
    Series->SetColor(Blue);
    TIntSparkData &data = Load(Reply({{u"North"_s, u"Jan"_s, 4}}));
    const QImage bars = Draw(data, slBars, u"spark-one-key"_s);
    // A single group is 80 pixels wide and begins at 0, so x = 70 lies in the bar and x = 90
    // beyond it.
    EXPECT_EQ(bars.pixel(70, 30), Rgb(Blue)) << "one group 0.8 x the width";
    EXPECT_EQ(bars.pixel(90, 30), qRgb(255, 255, 255));
    const QImage lines = Draw(data, slLines, u"spark-one-key-line"_s);
    // With one key there is no distance to spread the points over, so nothing reaches x = 60.
    EXPECT_EQ(lines.pixel(60, 30), qRgb(255, 255, 255)) << "every point at the left edge";
}

TEST_F(SparkDataTest, AllZeroDrawsNoZeroLine)
{
    TIntSparkData &data = Load(Reply({{u"North"_s, u"Jan"_s, 0}, {u"North"_s, u"Feb"_s, 0}}));
    const QImage image = Draw(data, slBars, u"spark-zero"_s);
    // Samples the bottom row of pixels at every seventh x; it must be white from edge to edge.
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ(image.pixel(x, 59), qRgb(255, 255, 255));
}

// ---------------------------------------------------------------------------------------------
// The grid on screen, on paper and as a picture

const QString MonthlyReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Month String
  field Revenue Double
  field Units Double
)"_s;

// A grid on a frame that gets its rows from the test server. SetUp prepares the table, columns,
// series and records but does not connect, so each test decides when the grid becomes active.
class SparkPaintTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(700, 500);
        Spark = new TIntSpark(&Frame);
        Spark->setObjectName(u"Spark1"_s);
        Spark->SetSize(660, 460);
        Spark->SetTable(u"Sales"_s);
        Spark->SetRowHeight(48);
        Spark->SetPrinterCaption(u"Revenue by region"_s);
        Region = new TIntSparkColumn(Spark);
        Region->Init(u"Region"_s, QString());
        Region->SetColumnWidth(140);
        Month = new TIntSparkColumn(Spark);
        Month->Init(u"Month"_s, QString());
        // Makes Month the chart column: its items become the keys within a cell instead of rows of
        // their own.
        Month->SetChart(true);
        Month->SetColumnWidth(480);
        Spark->Values()->Add()->Init(fkDouble, fcSum, u"Revenue"_s, QString());
        Spark->Values()->Add()->Init(fkDouble, fcSum, u"Units"_s, QString());
        QString records;
        const QStringList regions = {u"N1=North"_s, u"S1=South"_s, u"E1=East"_s, u"W1=West"_s};
        // Four regions with twelve months each make 48 records. The 4 taken off for South gives
        // one region values below zero: for March, (3 * 4) % 11 - 4 = -3.
        for (int r = 0; r < regions.size(); ++r) {
            for (int m = 1; m <= 12; ++m)
                records += u"  record %1 | %2 | %3 | %4\n"_s.arg(regions.at(r))
                               .arg(m, 2, 10, QChar(u'0'))
                               .arg((m * (r + 3)) % 11 - (r == 1 ? 4 : 0))
                               .arg((m + r) % 5);
        }
        // The rule text ends with a line break after its fields, so the record lines can be
        // appended directly.
        ASSERT_TRUE(Server.loadFixtures(MonthlyReply + records));
    }
    // The global pointer refers to a member of this fixture and must not outlive it.
    void TearDown() override { GlobalConnection = nullptr; }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntSpark *Spark = nullptr;
    TIntSparkColumn *Region = nullptr;
    TIntSparkColumn *Month = nullptr;
};

TEST_F(SparkPaintTest, CellsShowTheCaptionAndTheGridValueTheWholeItem)
{
    Spark->Connect();
    ASSERT_EQ(Spark->RowCount(), 4);
    // The arguments are column and row. An item such as N1=North is shown by the part after the
    // equals sign, but sorted and handed out with its name in front.
    EXPECT_EQ(Spark->CellText(0, 1), u"North"_s) << "rows sorted by name: E1, N1, S1, W1";
    EXPECT_EQ(Spark->CellValue(0, 1), u"N1=North"_s);
    EXPECT_EQ(Spark->CellValue(1, 1), QString()) << "the chart column has no value";
    EXPECT_EQ(Spark->CellValue(0, 9), QString());
}

TEST_F(SparkPaintTest, ScreensOfEveryLayout)
{
    Frame.show();
    // The window has to be on screen before the grid and the frame are captured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    Spark->Connect();
    const struct
    {
        TSparkLayout Layout;
        const char *Name;
    } layouts[] = {{slBars, "spark-grid-bars"},
                   {slLines, "spark-grid-lines"},
                   {slAreas, "spark-grid-areas"},
                   {slStackedBars, "spark-grid-stacked"}};
    for (const auto &each : layouts) {
        Spark->SetLayout(each.Layout);
        const QImage image = Spark->Grid()->grab().toImage();
        TestSupport::saveScreenshot(&Frame, QString::fromLatin1(each.Name));
        // The header is black-on-grey and half as high again as a row; the chart cells are drawn.
        const int header = Spark->Grid()->RowHeight() * 3 / 2;
        // Counts along one line through the middle of the first row, 24 being half of the row
        // height of 48. The scan starts at x = 150, right of the Region column, which is 140 wide,
        // so its text cannot be mistaken for a chart.
        int coloured = 0;
        for (int x = 150; x < 600; ++x)
            coloured += qGray(image.pixel(x, header + 24)) < 200 ? 1 : 0;
        EXPECT_GT(coloured, 20) << each.Name;
    }
}

TEST_F(SparkPaintTest, PrintsOnePageWithCaptionHeaderAndFooter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"spark-print.pdf"_s);
    printer.setOutputFileName(path);
    {
        // Each job lives in a block of its own, so it has ended before the next one uses the
        // printer and before the file is read.
        TPrintJob job(printer);
        Spark->PrintPages(job); // inactive: nothing
        // The page number stays at 1, so an inactive grid has started no further page.
        EXPECT_EQ(job.PageNumber(), 1);
    }
    Spark->Connect();
    {
        TPrintJob job(printer);
        Spark->PrintPages(job);
    }
    EXPECT_EQ(TestSupport::pdfPageCount(path), 1);
}

TEST_F(SparkPaintTest, SharePictureAndJpeg)
{
    TestSupport::MessageRecorder messages;
    EXPECT_TRUE(Spark->SharePicture().isNull()) << "an inactive grid shares nothing";
    EXPECT_TRUE(messages.messages().isEmpty());
    Spark->Connect();
    const QImage picture = Spark->SharePicture();
    ASSERT_FALSE(picture.isNull());
    // The two column widths set in SetUp add up to it: 140 + 480 = 620, not the 660 of the
    // control.
    EXPECT_EQ(picture.width(), 620);
    // The header row is black with white text, below the caption.
    int black = 0;
    for (int y = 0; y < picture.height(); ++y)
        black += qGray(picture.pixel(60, y)) == 0 ? 1 : 0;
    EXPECT_GT(black, 5);
    picture.save(QDir(TestSupport::outputFolder()).filePath(u"spark-share.png"_s));
    const QString jpeg = QDir(TestSupport::outputFolder()).filePath(u"spark-share.jpg"_s);
    // Removes the file of an earlier run, which could otherwise make a failed write look like a
    // success.
    QFile::remove(jpeg);
    ASSERT_TRUE(SaveJpeg(picture, jpeg));
    EXPECT_FALSE(QImage(jpeg).isNull());
    EXPECT_TRUE(messages.messages().isEmpty());

    // The folder no does not exist, so the file cannot be written. The result is false, and one
    // message is added to a list that was empty until then.
    EXPECT_FALSE(SaveJpeg(picture, QDir(TestSupport::outputFolder()).filePath(u"no/such.jpg"_s)));
    EXPECT_EQ(messages.messages().size(), 1) << "a failed write says so";
}

TEST_F(SparkPaintTest, APictureTallerThanAJpegGivesAMessage)
{
    QString records;
    // The number is padded and differs in each record, so every record makes a row of its own.
    for (int i = 0; i < 3000; ++i)
        records += u"  record R%1 | 01 | %1 | 1\n"_s.arg(i, 5, 10, QChar(u'0'));
    // The rule loaded by SetUp has to go first, so that the query is answered with the new
    // records.
    Server.clearRules();
    ASSERT_TRUE(Server.loadFixtures(MonthlyReply + records));
    // 3000 rows of 500 pixels make a picture 1,500,000 pixels high, while a JPEG stores its height
    // in 16 bits and so ends at 65,535.
    Spark->SetRowHeight(500);
    Spark->Connect();
    ASSERT_EQ(Spark->RowCount(), 3000);
    TestSupport::MessageRecorder messages;
    // The grid itself loads all the rows; it is the picture that is refused, with a null image and
    // a single message.
    EXPECT_TRUE(Spark->SharePicture().isNull());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(u"too large"_s));
}

} // namespace
