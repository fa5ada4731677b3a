/*
 * Checks how a table turns cell values into colours, arrows, texts, small charts, printed pages
 * and a shared picture. The first tests call the static colour and arrow rules on bare columns.
 * The later ones use a fixture that starts a test server, connects to it and builds a table of six
 * columns, each 110 wide. A test sets the column flags it needs, then activates the table, which
 * fetches the records, and then reads texts, captured drawing calls, grabbed pixels or PDF page
 * counts. Pixel positions rest on the column order and widths set in the fixture, so a change
 * there moves them.
 */
#include "IntTable.h"

#include "Connection.h"
#include "DrawnTexts.h"
#include "IntFrame.h"
#include "IntGridSpark.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TableGrid.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDraw.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilPrint.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The values are laid out as alpha, red, green, blue, and all four are opaque. D is the plain text
// colour the tests pass in: getting it back from the colour rule means that no rule of the column
// applied.
constexpr TAlphaColor Red = 0xFFE81123;
constexpr TAlphaColor Green = 0xFF107C10;
constexpr TAlphaColor Blue = 0xFF0078D4;
constexpr TAlphaColor D = 0xFF202020;

// ---------------------------------------------------------------------------------------------
// Colours and arrows of a cell

struct TColorCase
{
    const char *Name;
    // The value as the cell holds it, that is, already divided, while the thresholds of the column
    // are set undivided.
    double Value;
    int Row;
    TFieldKind Kind;
    TAlphaColor Expected;
};

// A threshold is divided by the column's division before the comparison: 1000000 with a division
// by a thousand becomes 1000, so 1000 is red and 999.99 is not. Both thresholds include their own
// value, as -5 shows. Row -1 is the header and keeps the passed colour whatever the value.
TEST(TableCellLook, ColoursFollowTheDividedThresholds)
{
    TIntTableColumn column;
    column.SetKind(fkDouble);
    column.SetDivision(dvThousand);
    column.SetGreaterValue(1000000); // 1000 once divided
    column.SetGreaterColor(Red);
    column.SetLessValue(-5000); // -5 once divided
    column.SetLessColor(Green);
    const TColorCase cases[] = {
        {"at the greater threshold", 1000, 0, fkDouble, Red},
        {"above", 25000, 3, fkDouble, Red},
        {"just below", 999.99, 0, fkDouble, D},
        {"at the less threshold", -5, 0, fkDouble, Green},
        {"the header row", 5000, -1, fkDouble, D},
    };
    for (const TColorCase &c : cases)
        EXPECT_EQ(TIntTable::CellColor(&column, TVariant(c.Value), c.Row, D), c.Expected) << c.Name;
    // An empty value lies as 0 between -5 and 1000, so neither threshold colour applies and the
    // passed colour comes back.
    EXPECT_EQ(TIntTable::CellColor(&column, TVariant(), 0, D), D) << "no value counts as 0";
    // The column's own text colour takes the place of the passed one between the thresholds, but
    // not in the header row.
    column.SetTextColor(Blue);
    EXPECT_EQ(TIntTable::CellColor(&column, TVariant(3.0), 0, D), Blue);
    EXPECT_EQ(TIntTable::CellColor(&column, TVariant(3.0), -1, D), D);
    // NoColor switches the upper rule off: 5000 is well above 1000, yet the cell falls back to the
    // column's text colour.
    column.SetGreaterColor(TIntTableColumn::NoColor);
    EXPECT_EQ(TIntTable::CellColor(&column, TVariant(5000.0), 0, D), Blue);

    // Thresholds count for number columns only. A text that reads as a number, such as 9, still
    // gets the passed colour.
    TIntTableColumn text;
    text.SetKind(fkString);
    text.SetGreaterColor(Red);
    EXPECT_EQ(TIntTable::CellColor(&text, TVariant(u"9"_s), 0, D), D);
}

// The thresholds are left unset here, and zero then meets both rules. The upper one wins, so 0
// points up, and only a value below zero, such as -0.5, points down. The header row has no arrow.
TEST(TableCellLook, ArrowsWithBothThresholdsAtZero)
{
    TIntTableColumn column;
    column.SetKind(fkDouble);
    column.SetGreaterArrow(arUp);
    column.SetLessArrow(arDown);
    EXPECT_EQ(TIntTable::CellArrow(&column, TVariant(0.0), 0), arUp);
    EXPECT_EQ(TIntTable::CellArrow(&column, TVariant(12.0), 0), arUp);
    EXPECT_EQ(TIntTable::CellArrow(&column, TVariant(-0.5), 0), arDown);
    EXPECT_EQ(TIntTable::CellArrow(&column, TVariant(12.0), -1), arNone);
    // With the thresholds apart at 10 and -10, a value between them such as 5 gets no arrow at
    // all.
    column.SetGreaterValue(10);
    column.SetLessValue(-10);
    EXPECT_EQ(TIntTable::CellArrow(&column, TVariant(5.0), 0), arNone);
    // The kind of this column is not set, so it is not a number column, and 5 gives no arrow
    // although an upper arrow is set.
    TIntTableColumn dimension;
    dimension.SetGreaterArrow(arUp);
    EXPECT_EQ(TIntTable::CellArrow(&dimension, TVariant(5.0), 0), arNone);
}

// ---------------------------------------------------------------------------------------------
// A live table

// The fields of every reply of these tests, one per column and two more for the spark.
const QString SalesFields = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Note String
  field Revenue Double
  field Arrow Double
  field Percent Double
  field Q1 Double
  field Q2 Double
  field Q3 Double
)"_s;

// The three revenues cover the three outcomes of the thresholds 100 and 0: 120 is above, -40 below
// and 75 between. Two regions are written as value and caption, West has one part only, and the
// note x=y carries an equals sign in a plain text field.
const QString SalesReply = SalesFields + uR"(
  record N=North | plain | 120 | 120 | 60 | 10 | 30 | 20
  record S=South | also | -40 | -40 | -30 | -5 | 15 | 25
  record West | x=y | 75 | 75 | 90 | 30 | 10 | 5
)"_s;

// Holds a running server, a connection, a frame and one table that is still inactive. Tests change
// the columns through the pointers below and then activate the table. A failed assertion in SetUp
// keeps the test body from running.
class TablePaintTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(SalesReply));
        TestSupport::ConnectTo(Connection, Server);
        // The table gets no connection of its own here, so the global pointer has to be set before
        // a test activates it. It points into the fixture, which is why TearDown clears it.
        GlobalConnection = &Connection;
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(720, 260);
        Table = AddTable(u"Table1"_s);
    }
    void TearDown() override { GlobalConnection = nullptr; }

    // Builds an inactive table with six columns whose left edges lie at multiples of 110, in the
    // order they are added. Each call also points Region to Spark at the new table's columns, so
    // after a second call these members no longer reach the columns of the first table.
    TIntTable *AddTable(const QString &name)
    {
        auto *table = new TIntTable(&Frame);
        table->setObjectName(name);
        table->SetTable(u"Sales"_s);
        table->SetSize(720, 260);
        Region = AddColumn(table, fkDimension, u"Region"_s);
        Note = AddColumn(table, fkString, u"Note"_s);
        Revenue = AddColumn(table, fkDouble, u"Revenue"_s);
        Revenue->SetGreaterValue(100);
        Revenue->SetGreaterColor(Green);
        Revenue->SetLessValue(0);
        Revenue->SetLessColor(Red);
        Arrow = AddColumn(table, fkDouble, u"Arrow"_s);
        Arrow->SetLayout(clArrow);
        Arrow->SetGreaterArrow(arUp);
        Arrow->SetGreaterValue(100);
        Arrow->SetGreaterColor(Green);
        Arrow->SetLessArrow(arDown);
        Arrow->SetLessColor(Red);
        Percent = AddColumn(table, fkDouble, u"Percent"_s);
        Percent->SetLayout(clPercent);
        Percent->SetTextColor(Blue);
        Spark = AddColumn(table, fkDouble, u"Q1"_s);
        Spark->SetLayout(clSparkBars);
        // The list mixes number fields with the text field note and a name the reply does not
        // have. The lower case q3 shows that fields are found without regard to case.
        Spark->SetSparkFields({u"Q1"_s, u"note"_s, u"Q2"_s, u"Missing"_s, u"q3"_s});
        Spark->SetTextColor(Blue);
        Spark->SetLessValue(0);
        Spark->SetLessColor(Red);
        return table;
    }

    // The kind is set first because IsDouble depends on it, and only number columns get a number
    // mask. Columns take their place in the table in the order of these calls.
    static TIntTableColumn *AddColumn(TIntTable *table, TFieldKind kind, const QString &field)
    {
        auto *column = new TIntTableColumn(table);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
        column->SetHeader(field);
        column->SetWidth(110);
        if (column->IsDouble())
            column->SetFormat(u"#,##0"_s);
        return column;
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntTableColumn *Region = nullptr;
    TIntTableColumn *Note = nullptr;
    TIntTableColumn *Revenue = nullptr;
    TIntTableColumn *Arrow = nullptr;
    TIntTableColumn *Percent = nullptr;
    TIntTableColumn *Spark = nullptr;
};

// For a dimension the text is the part after the equals sign, so N=North reads North, and an item
// without one reads as it is. Row -1 gives the header text, and numbers run through the column's
// mask.
TEST_F(TablePaintTest, TextsShowTheCaptionOfADimensionItem)
{
    Table->SetActive(true);
    ASSERT_EQ(Table->RowCount(), 3);
    EXPECT_EQ(Table->PaintText(Region, 0), u"North"_s);
    EXPECT_EQ(Table->PaintText(Region, 2), u"West"_s);
    EXPECT_EQ(Table->PaintText(Note, 2), u"x=y"_s) << "only dimensions are item lines";
    EXPECT_EQ(Table->PaintText(Revenue, 1), FormatNumber(u"#,##0"_s, -40));
    EXPECT_EQ(Table->PaintText(Revenue, -1), u"Revenue"_s);
}

// Row 1 is South, whose fields Q1, Q2 and Q3 hold -5, 15 and 25, so three items come out of the
// five listed names. The -5 is below the threshold 0 and turns red, while 15 keeps the text
// colour.
TEST_F(TablePaintTest, SparkTakesTheNumberFieldsInOrderAndSkipsTheRest)
{
    Table->SetActive(true);
    TIntGridSpark spark;
    Table->LoadSpark(spark, Spark, 1, D);
    ASSERT_EQ(spark.Count(), 3); // Q1, Q2, q3; the string field and the missing one skipped
    EXPECT_EQ(spark.GetItem(0).Double, -5);
    EXPECT_EQ(spark.GetItem(0).Color, Red) << "bars take the threshold colours";
    EXPECT_EQ(spark.GetItem(1).Color, Blue);
    EXPECT_EQ(spark.GetItem(2).Double, 25);
    EXPECT_EQ(spark.Color(), Blue);
    // The thresholds stay set and only the layout changes, so the same -5 that was red as a bar is
    // now blue.
    Spark->SetLayout(clSparkLines);
    TIntGridSpark lines;
    Table->LoadSpark(lines, Spark, 1, D);
    EXPECT_EQ(lines.GetItem(0).Color, Blue) << "lines only the text colour";
}

TEST_F(TablePaintTest, ScreenShowsColoursShapesAndAGroupBand)
{
    // The flags are set before the table becomes active. The total row comes first, then each
    // region gives a group row and its one record: total, North, record, South, record, West,
    // record. The record of West is therefore row 6.
    Region->SetIsGroup(true);
    Revenue->SetIsSum(true);
    Percent->SetIsSum(true);
    Spark->SetIsSum(true);
    Table->SetActive(true);
    Frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    ASSERT_GT(Table->RowCount(), 3);
    ASSERT_TRUE(Table->IsGroupRow(0));
    TTableGrid *grid = Table->Grid();
    // The header is one and a half rows high, so the top of row n lies at header + n * RowHeight
    // in the grabbed image.
    const int header = grid->RowHeight() * 3 / 2;
    const QImage image = grid->grab().toImage();
    TestSupport::saveScreenshot(&Frame, u"table-painted"_s);

    // The header row is half as high again and grey.
    EXPECT_EQ(image.pixel(60, header / 2 - 8), 0xFFD3D3D3u);
    // A group row is a dark band: 75 % of the grid's text colour.
    const QRgb band = image.pixel(60, header + 3);
    // With a white ground, three quarters of a text grey of 32 and one quarter of 255 give about
    // 88, under the limit of 100.
    EXPECT_LT(qGray(band), 100);
    // The percent column draws a blue bar from its middle: West's 90 % of the right half.
    const int west = header + grid->RowHeight() * 6 + grid->RowHeight() / 2;
    // The image gives each pixel as a packed colour, so the constant is brought to the same form
    // before the comparison.
    const QRgb blue = QColor::fromRgba(Blue).rgb();
    // Percent is column 4, so it starts at 440. With 4 pixels of margin on each side, 102 remain,
    // and the middle lies 51 further on. A bar of 90 % covers about 45.9 of the right 51 pixels: 2
    // and 44 pixels after the middle are blue, and 3 before it are not.
    EXPECT_EQ(image.pixel(4 * 110 + 4 + 51 + 2, west), blue);
    EXPECT_EQ(image.pixel(4 * 110 + 4 + 51 + 44, west), blue);
    EXPECT_NE(image.pixel(4 * 110 + 4 + 51 - 3, west), blue);
    // The arrow column: West's 75 lies between the thresholds, a square in the text colour.
    EXPECT_EQ(qGray(image.pixel(3 * 110 + 55, west)), qGray(grid->palette().text().color().rgb()));
}

// A number too wide for its cell reads whole or visibly cut, never as a shorter number, on
// screen and on a printed or shared page; a text may be cut at its end.
using TestSupport::WholeOrMarked;

TEST_F(TablePaintTest, NumbersInNarrowCellsAreWholeOrMarked)
{
    // The reply loaded in SetUp is dropped first, so that the request is answered with the long
    // numbers below.
    Server.clearRules();
    ASSERT_TRUE(Server.loadFixtures(SalesFields + uR"(
  record N=North | Hamburg-Altona | 13814400 | 0 | 0 | 0 | 0 | 0
  record S=South | 1260800 | -1260800 | 0 | 0 | 0 | 0 | 0
)"_s));
    Table->SetActive(true);
    ASSERT_EQ(Table->RowCount(), 2);
    const QFont font = Table->Grid()->font();
    const QFontMetricsF metrics(font);
    const struct
    {
        const char *Name;
        TIntTableColumn *Column;
        int Row;
        double Width;
        // True when the complete text must be drawn, false when it must be cut with a mark.
        bool Whole;
    } cases[] = {
        {"a right-aligned number with room", Revenue, 0, 110, true},
        {"a right-aligned number in a narrow cell", Revenue, 0, 40, false},
        {"a negative number in a narrow cell", Revenue, 1, 45, false},
        {"a number too narrow for a digit", Revenue, 1, 6, false},
        {"a left-aligned text of digits", Note, 1, 30, false},
        {"a text in a narrow cell", Note, 0, 50, false},
    };
    // Each cell is drawn through the screen path and the page path. Drawing goes to a recorder, so
    // the strings themselves are compared and not their pixels.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString whole = Table->PaintText(c.Column, c.Row);
        ASSERT_FALSE(whole.isEmpty());
        const QRectF cell(4, 0, c.Width, 20);
        const QString screen =
            TestSupport::DrawnTexts([&](QPainter &painter) {
                Table->DrawScreenCell(painter, cell, c.Column, c.Row, 0xFF000000, font);
            }).join(QString());
        const QString page = TestSupport::DrawnTexts([&](QPainter &painter) {
                                 // DrawPageCell has no font parameter, so the painter has to carry
                                 // the font. Both paths then measure with the same one.
                                 painter.setFont(font);
                                 Table->DrawPageCell(painter, cell, c.Column, c.Row);
                             }).join(QString());
        for (const QString &drawn : {screen, page}) {
            EXPECT_TRUE(WholeOrMarked(whole, drawn));
            // WholeOrMarked accepts a complete text as well as a marked one. This check also fails
            // a text cut without need, or one drawn whole where there is no room.
            EXPECT_EQ(drawn == whole, c.Whole) << drawn.toStdString();
        }
    }
}

// A number in a rule's colour reads on a group row's dark band and on the selected row; a small
// chart in the selected row keeps its colours on a light ground.
TEST_F(TablePaintTest, RuleColoursReadOnDarkAndSelectedRows)
{
    // With these flags row 0 is the total, 120 - 40 + 75 = 155, and row 1 holds the 120 of North.
    // Both are above the threshold 100, so the rule colour is blue in all cases.
    Region->SetIsGroup(true);
    Revenue->SetIsSum(true);
    Spark->SetIsSum(true);
    Revenue->SetGreaterColor(Blue);
    Table->SetActive(true);
    ASSERT_TRUE(Table->IsGroupRow(0));
    const QColor highlight(0x30, 0x8C, 0xC6);
    const QColor white(Qt::white);
    const QFont font = Table->Grid()->font();
    const struct
    {
        const char *Name;
        int Row;
        QColor Background;
        TAlphaColor Text;
    } cases[] = {
        {"a group row on a white grid", 0, white, D},
        {"the selected row", 1, highlight, 0xFFFFFFFF},
        {"a plain row", 1, white, D},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Table->CellColor(Revenue, Table->CellValue(Revenue, c.Row), c.Row, c.Text), Blue);
        TestSupport::TDrawnTexts device;
        QColor under = c.Background;
        {
            // The ground under the cell is told through the painter's background, as
            // DrawScreenCell has no parameter for it. The block ends the painter before the
            // recorded colours are read.
            QPainter painter(&device);
            painter.setBackground(c.Background);
            Table->DrawScreenCell(painter, QRectF(4, 0, 100, 20), Revenue, c.Row, c.Text, font);
        }
        // A group row paints its own band first, so the contrast is measured against the mix of 75
        // % text colour and 25 % ground instead of the ground itself.
        if (Table->IsGroupRow(c.Row)) {
            const QColor ink = QColor::fromRgba(c.Text);
            under = QColor::fromRgbF(float(under.redF() * 0.25 + ink.redF() * 0.75),
                                     float(under.greenF() * 0.25 + ink.greenF() * 0.75),
                                     float(under.blueF() * 0.25 + ink.blueF() * 0.75));
        }
        ASSERT_FALSE(device.Colors().isEmpty());
        EXPECT_GE(ContrastRatio(device.Colors().first(), under), 4.5);
        // The drawn colour may differ from the rule's only where the rule's colour lacks contrast.
        // Without this check, replacing the colour in each case would pass too.
        if (ContrastRatio(QColor::fromRgba(Blue), under) >= 4.5)
            EXPECT_EQ(device.Colors().first().rgba(), Blue) << "a colour that reads is kept";
    }

    Frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    TTableGrid *grid = Table->Grid();
    // A desktop theme's strong selection colour.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(palette);
    // Row 2 is the record of North, since the total and the group row of North come before it.
    grid->SelectRow(2);
    const QImage image = grid->grab().toImage();
    TestSupport::saveScreenshot(&Frame, u"table-selected-row-colours"_s);
    const int header = grid->RowHeight() * 3 / 2;
    const int y = header + 2 * grid->RowHeight() + grid->RowHeight() / 2;
    int ground = 0;
    // The line runs through the middle of the selected row across column 5, the small chart,
    // leaving out the margins. The bars cover part of it, so one pixel of the light ground is
    // enough.
    for (int x = 5 * 110 + 4; x < 6 * 110 - 4; ++x)
        ground += image.pixel(x, y) == qRgb(0xFA, 0xFA, 0xFA);
    EXPECT_GT(ground, 0) << "a light ground under the small chart";
}

// Shows the first page of a PDF as a PNG beside it, when the machine has a PDF renderer.
void SaveFirstPage(const QString &pdf, const QString &name)
{
    // The picture is only for looking at. Without the renderer the function returns quietly, and
    // no check depends on it.
    const QString renderer = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (renderer.isEmpty())
        return;
    // The first and last page are both 1, and the single file option keeps a page number out of
    // the picture's name. The call waits for the renderer to end, and its result is not used.
    QProcess::execute(renderer,
                      {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                       u"-singlefile"_s, pdf, QDir(TestSupport::outputFolder()).filePath(name)});
}

// The second table asks for portrait, so one print job holds two orientations. The third is never
// activated and must add no page, not even an empty one.
TEST_F(TablePaintTest, WorksheetPrintsItsTablesInOneJob)
{
    TIntTable *second = AddTable(u"Table2"_s);
    second->SetPrinterOrientation(poPortrait);
    Table->SetPrinterCaption(u"Sales by region"_s);
    Table->SetActive(true);
    second->SetActive(true);
    auto *inactive = AddTable(u"Table3"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"table-print.pdf"_s);
    printer.setOutputFileName(path);
    TIntFrame::PrintObjects({Table, second, inactive}, printer);
    EXPECT_EQ(TestSupport::pdfPageCount(path), 2) << "one page each, the inactive table none";
    SaveFirstPage(path, u"table-print"_s);
}

TEST_F(TablePaintTest, ManyRowsBreakIntoPagesWithTheHeadOnEach)
{
    QString records;
    // Each %1 in the line is replaced by the same number, so record 7 has the region R7 and 7 in
    // both Revenue and Arrow.
    for (int i = 0; i < 300; ++i)
        records += u"  record R%1 | n | %1 | %1 | 5 | 1 | 2 | 3\n"_s.arg(i);
    Server.clearRules();
    ASSERT_TRUE(Server.loadFixtures(SalesFields + records));
    Table->SetActive(true);
    ASSERT_EQ(Table->RowCount(), 300);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"table-print-long.pdf"_s);
    printer.setOutputFileName(path);
    // The page number is read while the job lives, and the block ends the job before the PDF is
    // opened, so that the file is complete when its pages are counted.
    int pages = 0;
    {
        TPrintJob job(printer);
        Table->PrintPages(job);
        pages = job.PageNumber();
    }
    EXPECT_GT(pages, 3);
    EXPECT_EQ(TestSupport::pdfPageCount(path), pages);
}

// An inactive table gives a null picture and one message. The recorder stays in place for the
// second half, where the count must still be 1, so a successful share adds no message.
TEST_F(TablePaintTest, SharingAnInactiveTableGivesAMessageAndNoPicture)
{
    TestSupport::MessageRecorder messages;
    EXPECT_TRUE(Table->SharePicture().isNull());
    EXPECT_EQ(messages.messages().size(), 1);

    Table->SetActive(true);
    const QImage picture = Table->SharePicture();
    ASSERT_FALSE(picture.isNull());
    // The picture is as wide as the six columns, 660, and not as wide as the table, 720.
    EXPECT_EQ(picture.width(), 6 * 110);
    EXPECT_EQ(messages.messages().size(), 1);
    picture.save(QDir(TestSupport::outputFolder()).filePath(u"table-share.png"_s));
}

} // namespace
