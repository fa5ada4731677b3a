#include "IntWaterfall.h"

#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilColor.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintDialog>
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
    QFile::remove(path);
    bool shown = false;
    TestSupport::WhenModal<QPrintDialog>([&](QPrintDialog *dialog) {
        shown = true;
        // The dialog prints to the file its own field names, a PDF file here.
        if (auto *file = dialog->findChild<QLineEdit *>(u"filename"_s))
            file->setText(path);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    printable->Print(true);
    EXPECT_TRUE(shown);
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

} // namespace
