#include "IntWaterfall.h"

#include "ChartClasses.h"
#include "Connection.h"
#include "DrawnTextPlaces.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "PdfText.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilColor.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilPrint.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// One record per step amount, so a direct value filtered by Step reads that amount.
const QString StepReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Step String
  field Amount Double
  record P100 | 100
  record M30 | -30
  record P50 | 50
  record M80 | -80
  record M100 | -100
  record Z | 0
  record NaN | nan
  record Inf | inf
  record Big | 13814400
  record Huge | 1e15
  record MinusHuge | -1e15
)"_s;

constexpr TAlphaColor Green = 0xFF00B050;
constexpr TAlphaColor Red = 0xFFC00000;

// Whether a row of the image holds anything but white.
bool RowDrawn(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != 0xFFFFFFFFu)
            return true;
    }
    return false;
}

// Whether every channel of the pixel is dark (black texts, not the coloured steps or grey lines).
bool Dark(QRgb pixel)
{
    return qRed(pixel) < 0x60 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60;
}

// The dark pixels within the rectangle of the image.
int DarkPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    const QRect within = rect.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x)
            count += Dark(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The pixels of the image of exactly that colour.
int PixelsOf(const QImage &image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color ? 1 : 0;
    }
    return count;
}

// The light grey pixels of the image (grid lines, drawn smooth).
int GreyPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) &&
                             qRed(pixel) > 0x90 && qRed(pixel) < 0xF8
                         ? 1
                         : 0;
        }
    }
    return count;
}

// The first pixel of that colour, row by row; (-1, -1) when there is none.
QPoint FirstPixelOf(const QImage &image, QRgb color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color)
                return {x, y};
        }
    }
    return {-1, -1};
}

class WaterfallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        ASSERT_TRUE(Server.loadFixtures(StepReply));
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(700, 400);
        Table = NewTable(u"Table1"_s);
        Waterfall = new TIntWaterfall(&Frame);
        Waterfall->setObjectName(u"Waterfall1"_s);
        Waterfall->Init();
        Waterfall->setGeometry(0, 0, 600, 360);
    }
    void TearDown() override
    {
        GlobalConnection = nullptr;
        SetButtonActionRunner(nullptr);
        DesktopMode = true;
    }

    // Revenue 100 and cost -30 on the desktop, built, under a print caption.
    void ResultWaterfall()
    {
        Table->Connect();
        AddSum(u"Revenue"_s, u"P100"_s);
        AddSum(u"Cost"_s, u"M30"_s);
        Waterfall->SetPrinterCaption(u"Result"_s);
        Waterfall->Connect();
        ASSERT_TRUE(Waterfall->Active());
    }

    // The waterfall as it paints itself on the screen.
    QImage Drawn() const
    {
        return Waterfall->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    TIntTable *NewTable(const QString &name)
    {
        auto *table = new TIntTable(&Frame);
        table->setObjectName(name);
        table->SetTable(u"Steps"_s);
        for (const QString &field : {u"Step"_s, u"Amount"_s}) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(field == u"Step"_s ? fkDimension : fkDouble);
            column->SetField(field);
            column->SetFieldCaption(field);
        }
        return table;
    }

    // A step reading the amount of the record `step` of the named table.
    TIntWaterfallSum *AddSum(const QString &caption, const QString &step,
                             const QString &table = u"Table1"_s)
    {
        TIntWaterfallSum *sum = Waterfall->Sums()->Add();
        sum->SetCaption(caption);
        TIntDirectValue *value = sum->DirectValues()->Add();
        value->SetName(table);
        value->SetKind(dkValue);
        value->SetField(u"Amount"_s);
        value->SetFilters({u"Step="_s + step});
        return sum;
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntWaterfall *Waterfall = nullptr;
};

// The expected points of series 2 to 5 of one step, which of them take the step colour, the
// running total and where its caption stands.
struct TStep
{
    std::array<double, 4> Values;
    std::array<bool, 4> Coloured;
    double Total;
    QString Above; // caption on series 3
    QString Below; // caption on series 5
};

struct TWaterfallCase
{
    const char *Name;
    QStringList Steps;
    bool Nulls;
    QList<TStep> Expected;
};

TEST_F(WaterfallTest, StepsFillTheSixSeriesAsRunningTotals)
{
    const QList<TWaterfallCase> cases{
        {"worked example",
         {u"P100"_s, u"M30"_s},
         true,
         {{{0, 100, 0, 0}, {false, true, false, false}, 100, u"100"_s, {}},
          {{70, 30, 0, 0}, {false, true, false, false}, 70, u"-30"_s, {}},
          {{0, 70, 0, 0}, {false, true, false, false}, 0, u"-70"_s, {}}}},
        {"zero crossing",
         {u"P50"_s, u"M80"_s},
         true,
         {{{0, 50, 0, 0}, {false, true, false, false}, 50, u"50"_s, {}},
          {{0, 50, 0, -30}, {false, true, false, true}, -30, {}, u"-80"_s},
          {{0, 0, 0, -30}, {false, true, false, true}, 0, u"30"_s, {}}}},
        {"below zero",
         {u"M30"_s, u"M80"_s, u"P100"_s},
         true,
         {{{0, 0, 0, -30}, {false, true, false, true}, -30, {}, u"-30"_s},
          {{0, 0, -30, -80}, {false, false, false, true}, -110, {}, u"-80"_s},
          {{0, 0, -10, -100}, {false, false, false, true}, -10, {}, u"100"_s},
          {{0, 0, 0, -10}, {false, true, false, true}, 0, u"10"_s, {}}}},
        {"nulls left out",
         {u"P100"_s, u"Z"_s, u"M100"_s},
         false,
         {{{0, 100, 0, 0}, {false, true, false, false}, 100, u"100"_s, {}},
          {{0, 100, 0, 0}, {false, true, false, false}, 0, u"-100"_s, {}}}},
        {"not finite counts 0",
         {u"NaN"_s, u"Inf"_s, u"Gone"_s},
         true,
         {{{0, 0, 0, 0}, {false, true, false, false}, 0, u"0"_s, {}},
          {{0, 0, 0, 0}, {false, true, false, false}, 0, u"0"_s, {}},
          {{0, 0, 0, 0}, {false, true, false, false}, 0, u"0"_s, {}},
          {{0, 0, 0, 0}, {false, true, false, false}, 0, u"0"_s, {}}}},
    };
    Table->Connect();
    for (const TWaterfallCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Waterfall->Sums()->Clear();
        for (const QString &step : c.Steps)
            AddSum(step, step);
        Waterfall->SetNulls(c.Nulls);
        Waterfall->Connect();
        ASSERT_EQ(Waterfall->Values().size(), c.Expected.size());
        for (int i = 0; i < c.Expected.size(); ++i) {
            SCOPED_TRACE(i);
            const TStep &step = c.Expected.at(i);
            for (int s = 0; s < 4; ++s) {
                EXPECT_EQ(Waterfall->Series(2 + s).Values.at(i), step.Values[s]) << s;
                EXPECT_EQ(Waterfall->Series(2 + s).Colors.at(i) != 0, step.Coloured[s]) << s;
            }
            EXPECT_EQ(Waterfall->Series(0).Values.at(i), 0);
            EXPECT_EQ(Waterfall->Series(1).Values.at(i), step.Total);
            EXPECT_EQ(Waterfall->Values().at(i).Sum, step.Total);
            EXPECT_EQ(Waterfall->PointCaption(3, i), step.Above);
            EXPECT_EQ(Waterfall->PointCaption(5, i), step.Below);
        }
    }
}

TEST_F(WaterfallTest, StepColoursComeFromTheSumsAndTheClosingSettings)
{
    Table->Connect();
    AddSum(u"Revenue"_s, u"P100"_s)->SetPositiveColor(0xFF0000FF);
    AddSum(u"Cost"_s, u"M30"_s)->SetNegativeColor(0xFFFF00FF);
    Waterfall->SetLastNegativeCaption(u"Margin"_s);
    Waterfall->Connect();
    EXPECT_EQ(Waterfall->Series(3).Colors, (QList<TAlphaColor>{0xFF0000FF, 0xFFFF00FF, Green}));
    EXPECT_EQ(Waterfall->Series(3).Labels, (QStringList{u"Revenue"_s, u"Cost"_s, u"Margin"_s}));
    TestSupport::saveScreenshot(Waterfall, u"waterfall-worked-example"_s);

    Waterfall->Sums()->Clear();
    AddSum(u"Loss"_s, u"M30"_s);
    Waterfall->SetLastPositiveCaption(u"Back"_s);
    EXPECT_EQ(Waterfall->Series(5).Colors.at(0), Red);
    EXPECT_EQ(Waterfall->Series(3).Labels.last(), u"Back"_s);
    EXPECT_EQ(Waterfall->Series(5).Colors.last(), Red); // LastPositiveColor
    TestSupport::saveScreenshot(Waterfall, u"waterfall-below-zero"_s);
}

TEST_F(WaterfallTest, RebuildsOnlyForObjectsItsSumsName)
{
    TIntTable *second = NewTable(u"Table2"_s);
    AddSum(u"One"_s, u"P100"_s);
    AddSum(u"Two"_s, u"M30"_s, u"table2"_s);
    EXPECT_FALSE(Waterfall->Active());
    second->Connect(); // named by the second sum: rebuild
    EXPECT_TRUE(Waterfall->Active());
    EXPECT_EQ(Waterfall->Values().at(1).Double, -30);
    Waterfall->Sums()->Items(1)->DirectValues()->Items(0)->SetFilters({u"Step=P50"_s});
    SendLocalMessage(mkDirectRefresh, &Frame, u"Table3"_s, {u"TIntWaterfall"_s});
    EXPECT_EQ(Waterfall->Values().at(1).Double, -30); // another object: no rebuild
    SendLocalMessage(mkDirectRefresh, &Frame, u"TABLE2"_s, {u"TIntWaterfall"_s});
    EXPECT_EQ(Waterfall->Values().at(1).Double, 50);
}

TEST_F(WaterfallTest, ShowsItsStepsRightAfterOpeningAndKeepsItsSeriesSettings)
{
    const QString text = uR"(object Frame_1: TIntFrame
  object Table1: TIntTable
    Table = 'Steps'
    object TIntTableColumn
      Kind = fkDimension
      Field = 'Step'
      FieldCaption = 'Step'
    end
    object TIntTableColumn
      Kind = fkDouble
      Field = 'Amount'
      FieldCaption = 'Amount'
    end
  end
  object Waterfall1: TIntWaterfall
    Format = '#,##0'
    SeriesCursor = crHandPoint
    Stairs = False
    ZeroLine = True
    Sums = <
      item
        Caption = 'Revenue'
        DirectValues = <
          item
            Name = 'Table1'
            Field = 'Amount'
            Filters.Strings = (
              'Step=P100')
          end>
      end>
    object Series1: TLineSeries
      Active = False
    end
  end
end
)"_s;
    TIntFrame frame;
    frame.setObjectName(u"Frame_1"_s);
    frame.resize(600, 400);
    ASSERT_TRUE(TextToComponent(&frame, text));
    auto *waterfall = frame.findChild<TIntWaterfall *>(u"Waterfall1"_s);
    ASSERT_NE(waterfall, nullptr);
    EXPECT_FALSE(waterfall->Stairs());
    EXPECT_TRUE(waterfall->ZeroLine());
    EXPECT_EQ(waterfall->SeriesCursor(), WaterfallEnums::crHandPoint);
    // As the worksheet file's reader does: the objects connect while the frame is still loading.
    frame.SetLoading(true);
    SendLocalKind(mkFilterSync, &frame);
    SendLocalKind(mkFrameLoaded, &frame);
    frame.SetLoading(false);
    ASSERT_TRUE(waterfall->Active());
    EXPECT_EQ(waterfall->Values().first().Double, 100);
    EXPECT_FALSE(waterfall->Series(1).Active);
    EXPECT_TRUE(waterfall->Series(0).Active);
    frame.Refresh();
    EXPECT_EQ(waterfall->Values().size(), 2);

    QString written;
    ASSERT_TRUE(ComponentToText(&frame, written));
    EXPECT_TRUE(written.contains(u"Stairs = False"_s)) << written.toStdString();
    EXPECT_TRUE(written.contains(u"SeriesCursor = crHandPoint"_s));
    EXPECT_FALSE(written.contains(u"TLineSeries"_s));
}

TEST_F(WaterfallTest, AStepClickRunsTheActionOnTheDesktopOnly)
{
    QStringList runs;
    SetButtonActionRunner(
        [&runs](QObject *, TButtonAction, const QString &p1, const QString &) { runs.append(p1); });
    Table->Connect();
    AddSum(u"Revenue"_s, u"P100"_s);
    Waterfall->SetAction(ButtonActions::baOpen);
    Waterfall->SetParameter1(u"App\\Reports"_s);
    Waterfall->Connect();
    const bool desktop = DesktopMode;
    DesktopMode = true;
    Waterfall->ClickStep(0, Qt::RightButton, Qt::NoModifier);
    Waterfall->ClickStep(0, Qt::LeftButton, Qt::ShiftModifier);
    Waterfall->ClickStep(0, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(runs, QStringList{u"App\\Reports"_s});
    EXPECT_EQ(Waterfall->StepAt(QPointF(-5, -5)), -1);
    DesktopMode = false;
    Waterfall->ClickStep(0, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(runs.size(), 1);
    DesktopMode = desktop;
}

// Shared as the business chart is: the white picture with the caption on top and the bottom
// rows that hold nothing cut away, offered in the save dialog under the print caption.
TEST_F(WaterfallTest, DesktopShareSavesTheWaterfallWhereTheUserSays)
{
    ResultWaterfall();
    const QImage landscape = Waterfall->ShareImage();
    EXPECT_EQ(landscape.width(), 1100);
    ASSERT_GT(landscape.height(), 0);
    EXPECT_LE(landscape.height(), 790);
    EXPECT_TRUE(RowDrawn(landscape, landscape.height() - 1)) << "blank bottom rows are cut";
    landscape.save(TestSupport::outputFolder() + u"/waterfall-share-landscape.png"_s);
    Waterfall->SetPrinterOrientation(poPortrait);
    const QImage portrait = Waterfall->ShareImage();
    EXPECT_EQ(portrait.width(), 790);
    EXPECT_LE(portrait.height(), 1100);
    Waterfall->SetPrinterOrientation(poLandscape);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(u"Result.jpg"_s);
    IShareObject *share = Waterfall;
    for (const bool accept : {false, true}) {
        QString offered;
        QString filter;
        TestSupport::WhenModal<QFileDialog>([&](QFileDialog *dialog) {
            if (auto *edit = dialog->findChild<QLineEdit *>())
                offered = edit->text();
            filter = dialog->nameFilters().join(u';');
            dialog->setDirectory(folder.path());
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject", Qt::QueuedConnection);
        });
        share->ShareObject();
        EXPECT_EQ(offered, u"Result"_s);
        EXPECT_EQ(filter, u"JPEG File (*.jpg)"_s);
        EXPECT_EQ(QFile::exists(file), accept);
    }
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), landscape.size());
}

// Printed on its own from its pop-up (after the print dialog) it fills one page; the
// worksheet's print of all its objects leaves it out.
TEST_F(WaterfallTest, PrintsOnItsOwnButNotWithTheWorksheet)
{
    ResultWaterfall();
    IPrintableObject *printable = Waterfall;
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"waterfall-print.pdf"_s);
    const auto shown = TestSupport::PrintNextToPdf(path);
    printable->Print(true);
    EXPECT_TRUE(*shown);
    EXPECT_EQ(TestSupport::pdfPageCount(path), 1);

    // Into a shared job: one page, nothing for an inactive waterfall.
    const QString job = QDir(TestSupport::outputFolder()).filePath(u"waterfall-job.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(job);
    TIntWaterfall inactive;
    TIntFrame::PrintObjects({Waterfall, &inactive}, printer);
    EXPECT_EQ(TestSupport::pdfPageCount(job), 1);

    TIntFrame alone;
    alone.setObjectName(u"Frame_2"_s);
    auto *waterfall = new TIntWaterfall(&alone);
    waterfall->setObjectName(u"Waterfall1"_s);
    TestSupport::MessageRecorder messages;
    alone.Print();
    EXPECT_EQ(messages.messages(), QStringList{u"Nothing to print."_s});
}

// Until the waterfall is built it has no series, and the two line switches read False; a
// setting made before is kept for the build.
TEST_F(WaterfallTest, StairsAndZeroLineReadFalseUntilTheFirstBuild)
{
    TIntWaterfall waterfall;
    EXPECT_FALSE(waterfall.Stairs());
    EXPECT_FALSE(waterfall.ZeroLine());
    waterfall.SetStairs(false);
    EXPECT_FALSE(waterfall.Stairs());
    waterfall.Connect();
    EXPECT_FALSE(waterfall.Stairs());
    EXPECT_TRUE(waterfall.ZeroLine());
    EXPECT_FALSE(waterfall.Series(1).Active);
}

// A newly placed waterfall: hover off, "#,##0" on the axes without grid lines, legend hidden,
// title in black, a flat view without walls.
TEST_F(WaterfallTest, InitGivesTheLookOfANewWaterfall)
{
    EXPECT_FALSE(Waterfall->Hover()->Visible());
    for (const TChartAxis *axis : {Waterfall->LeftAxis(), Waterfall->BottomAxis(),
                                   Waterfall->RightAxis(), Waterfall->TopAxis()}) {
        EXPECT_EQ(axis->AxisValuesFormat(), u"#,##0"_s);
        EXPECT_FALSE(axis->Grid()->Visible());
    }
    EXPECT_FALSE(Waterfall->Legend()->Visible());
    EXPECT_EQ(Waterfall->Title()->Font()->Color(), 0xFF000000u);
    EXPECT_FALSE(Waterfall->View3D());
    EXPECT_TRUE(Waterfall->View3DOptions()->Orthogonal());
    EXPECT_FALSE(Waterfall->View3DWalls());
    EXPECT_EQ(Waterfall->Format(), u"#,##0"_s);
    // A waterfall that was not placed by the designer keeps the library's look.
    TIntWaterfall plain;
    EXPECT_TRUE(plain.Hover()->Visible());
    EXPECT_TRUE(plain.Legend()->Visible());
    EXPECT_TRUE(plain.View3DWalls());
}

// The title stands above the steps in its font and colour, and only while it is visible.
TEST_F(WaterfallTest, TheTitleIsDrawnAboveTheSteps)
{
    ResultWaterfall();
    constexpr QRgb Blue = 0xFF0000FF;
    TChartTitle *title = Waterfall->Title();
    title->SetText(u"Revenue to margin"_s);
    title->Font()->Brush()->SetColor(Blue);
    title->Font()->SetSize(24);
    const QImage shown = Drawn();
    shown.save(TestSupport::outputFolder() + u"/waterfall-title.png"_s);
    const QPoint first = FirstPixelOf(shown, Blue);
    EXPECT_GT(PixelsOf(shown, Blue), 50);
    EXPECT_GE(first.y(), 0);
    EXPECT_LT(first.y(), 20) << "the title stands at the top";
    title->SetVisible(false);
    EXPECT_EQ(PixelsOf(Drawn(), Blue), 0);
    title->SetVisible(true);
    title->SetText(u"   "_s);
    EXPECT_EQ(PixelsOf(Drawn(), Blue), 0);
}

// The axes decide what is written beside and below the steps, and where the steps stand.
TEST_F(WaterfallTest, TheAxesShowTheirTextsRangeFormatAndGrid)
{
    ResultWaterfall();
    const QImage shown = Drawn();
    shown.save(TestSupport::outputFolder() + u"/waterfall-axes.png"_s);
    const int height = shown.height();
    const QRect leftStrip(1, 1, 30, height - 2);
    const QRect bottomStrip(1, height - 22, shown.width() - 2, 20);
    EXPECT_GT(DarkPixels(shown, leftStrip), 0) << "the value texts";
    EXPECT_GT(DarkPixels(shown, bottomStrip), 0) << "the step names";
    const QPoint top = FirstPixelOf(shown, Green);
    ASSERT_GE(top.y(), 0);

    Waterfall->LeftAxis()->SetVisible(false);
    Waterfall->BottomAxis()->SetVisible(false);
    const QImage hidden = Drawn();
    hidden.save(TestSupport::outputFolder() + u"/waterfall-axes-hidden.png"_s);
    EXPECT_EQ(DarkPixels(hidden, leftStrip), 0);
    EXPECT_EQ(DarkPixels(hidden, bottomStrip), 0);
    Waterfall->BottomAxis()->SetVisible(true);
    Waterfall->BottomAxis()->SetLabels(false);
    EXPECT_EQ(DarkPixels(Drawn(), bottomStrip), 0);
    Waterfall->BottomAxis()->SetLabels(true);
    Waterfall->LeftAxis()->SetVisible(true);

    // Twice the highest total as the fixed top: the first step reaches half way up.
    Waterfall->LeftAxis()->SetMinimum(0);
    Waterfall->LeftAxis()->SetMaximum(200);
    const QImage ranged = Drawn();
    EXPECT_GT(FirstPixelOf(ranged, Green).y(), top.y() + 80);
    Waterfall->LeftAxis()->SetMaximum(0);

    // A wider format takes more room at the left; grid lines run across the plot.
    Waterfall->LeftAxis()->SetAxisValuesFormat(u"#,##0.0000"_s);
    EXPECT_GT(FirstPixelOf(Drawn(), Green).x(), top.x() + 10);
    const int greyBefore = GreyPixels(Drawn());
    Waterfall->LeftAxis()->Grid()->SetVisible(true);
    EXPECT_GT(GreyPixels(Drawn()), greyBefore + 200);

    // Turned names take the room they need below the plot.
    Waterfall->BottomAxis()->SetLabelsAngle(90);
    Waterfall->BottomAxis()->LabelsFont()->SetSize(16);
    const QImage turned = Drawn();
    turned.save(TestSupport::outputFolder() + u"/waterfall-axes-turned.png"_s);
    EXPECT_GT(DarkPixels(turned, QRect(1, height - 50, turned.width() - 2, 28)), 0);
}

// With hover on, the step under the mouse is drawn lighter; with it off, nothing changes.
TEST_F(WaterfallTest, TheStepUnderTheMouseIsLighterWhileHoverIsOn)
{
    ResultWaterfall();
    const QImage before = Drawn();
    QPoint at = FirstPixelOf(before, Green);
    ASSERT_GE(at.x(), 0);
    at += QPoint(3, 3);
    ASSERT_EQ(Waterfall->StepAt(at), 0);
    const auto move = [this](const QPoint &point) {
        QMouseEvent event(QEvent::MouseMove, QPointF(point), Waterfall->mapToGlobal(QPointF(point)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Waterfall, &event);
    };
    const QRgb lighter = QColor::fromRgba(Green).lighter(130).rgb();
    move(at);
    EXPECT_EQ(Waterfall->HoverStep(), -1);
    EXPECT_EQ(Drawn().pixel(at), Green);
    Waterfall->Hover()->SetVisible(true);
    move(at);
    EXPECT_EQ(Waterfall->HoverStep(), 0);
    const QImage hovered = Drawn();
    hovered.save(TestSupport::outputFolder() + u"/waterfall-hover.png"_s);
    EXPECT_EQ(hovered.pixel(at), lighter);
    move(QPoint(1, 1));
    EXPECT_EQ(Drawn().pixel(at), Green);
}

// Printed, the waterfall runs from below the caption to the page's bottom margin, as the
// business chart does: the top offset is taken off once.
TEST_F(WaterfallTest, APrintedPageIsFilledToItsBottom)
{
    ResultWaterfall();
    for (const TPrinterOrientation orientation : {poLandscape, poPortrait}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        Waterfall->SetPrinterOrientation(orientation);
        const QSize size = orientation == poLandscape ? QSize(1000, 700) : QSize(700, 1000);
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        Waterfall->DrawPage(painter, true, size.height(), size.width());
        painter.end();
        page.save(TestSupport::outputFolder() +
                  u"/waterfall-printed-page-%1.png"_s.arg(static_cast<int>(orientation)));
        int lowest = -1;
        for (int y = 0; y < page.height(); ++y) {
            if (RowDrawn(page, y))
                lowest = y;
        }
        EXPECT_GE(lowest, size.height() - 4);
        // The margin: 5 % of the height at the top (landscape) or of the width at the left.
        int firstRow = 0;
        while (firstRow < page.height() && !RowDrawn(page, firstRow))
            ++firstRow;
        if (orientation == poLandscape)
            EXPECT_GE(firstRow, 35);
        else
            EXPECT_EQ(page.pixel(30, size.height() / 2), 0xFFFFFFFFu);
    }
}

// On paper the value axis reads as on the screen: the resolution of a printer is many times the
// screen's, and texts measured for the screen would turn into '#'.
TEST_F(WaterfallTest, APrintedPageWritesTheAxisValuesAsTheScreenDoes)
{
    Table->Connect();
    AddSum(u"Revenue"_s, u"Big"_s);
    AddSum(u"Cost"_s, u"M30"_s);
    Waterfall->SetFormat(u"#,##0.0"_s); // step captions differ from the axis texts
    Waterfall->SetPrinterCaption(u"Revenue to margin"_s);
    Waterfall->Connect();
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"waterfall-axis-print.pdf"_s);
    QFile::remove(path);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        TPrintJob job(printer);
        Waterfall->PrintPages(job);
    }
    const QStringList lines = TestSupport::pdfText(path).split(u'\n');
    EXPECT_TRUE(lines.contains(u"13,814,400"_s)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"0"_s)) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(u"13,814,400.0"_s)) << "the step caption";
    // The caption reads as typed: its spaces are copied as spaces, not as tabs.
    EXPECT_TRUE(lines.contains(u"Revenue to margin"_s)) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(u'\t'));
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(u'#')) << line.toStdString();
}

// Whatever the values and however small the waterfall, each text it draws is whole or left out:
// no number is cut or marked as cut, and no text stands on another or runs off the waterfall.
TEST_F(WaterfallTest, TextsAreWholeOrLeftOutForHugeValuesAndSmallWaterfalls)
{
    Table->Connect();
    struct TTextCase
    {
        const char *Name;
        QStringList Steps;
        QSize Size;
        int Captions; // drawn at least
    };
    const TTextCase cases[] = {
        {"values of 1e15 and -1e15", {u"Huge"_s, u"MinusHuge"_s, u"MinusHuge"_s}, {600, 360}, 4},
        {"1e15 in a small waterfall", {u"Huge"_s, u"MinusHuge"_s, u"Huge"_s}, {240, 200}, 1},
        {"80 pixels wide", {u"P100"_s, u"M30"_s}, {80, 360}, 0},
        {"80 pixels wide with 1e15", {u"Huge"_s, u"MinusHuge"_s}, {80, 120}, 0},
        {"a step crossing zero, low", {u"P50"_s, u"M80"_s, u"Big"_s}, {300, 90}, 0},
        {"captions wider than their steps",
         {u"Big"_s, u"M30"_s, u"Big"_s, u"M100"_s},
         {260, 300},
         2},
    };
    for (const TTextCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Waterfall->Sums()->Clear();
        for (const QString &step : c.Steps)
            AddSum(step, step);
        Waterfall->Connect();
        ASSERT_TRUE(Waterfall->Active());
        Waterfall->resize(c.Size);
        QStringList captions;
        for (const TWaterfallValue &value : Waterfall->Values())
            captions.append(value.Caption);
        TestSupport::TDrawnTextPlaces device(c.Size);
        QPainter painter(&device);
        Waterfall->DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(c.Size)));
        painter.end();
        const QList<TestSupport::TDrawnTextPlace> &places = device.Places();
        TestSupport::ExpectWholeAndApart(places);
        int drawnCaptions = 0;
        for (const TestSupport::TDrawnTextPlace &place : places) {
            EXPECT_EQ(place.Visible, place.Place)
                << "\"" << place.Text.toStdString() << "\" runs off the waterfall";
            drawnCaptions += captions.contains(place.Text) ? 1 : 0;
        }
        EXPECT_GE(drawnCaptions, c.Captions);
        Waterfall->RenderImage(c.Size).save(TestSupport::outputFolder() + u"/waterfall-texts-"_s +
                                            QString::number(c.Size.width()) + u"x"_s +
                                            QString::number(c.Size.height()) + u".png"_s);
    }
}

} // namespace
