/*
 * Prints small grids to PDF files and renders them as pictures, then checks page breaks, margins,
 * the text layer, sizes and refusals. A recording grid notes the rectangle of each cell it is
 * asked to draw; PrintToPdf runs one whole job and hands these rectangles back with the page size
 * and line height, so tests can compare them as fractions of the page. The picture tests call the
 * picture, JPEG and share functions directly and count the recorded messages. The share tests
 * switch the global DesktopMode and put it back, and need a running QApplication for the dialog
 * and the clipboard.
 */
#include "UtilPrint.h"

#include "MessageRecorder.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A grid of black-framed cells that remembers where each cell went.
class TPageGridDouble : public IPageGrid
{
public:
    TPageGridDouble(QList<double> widths, int rows)
        : FWidths(std::move(widths))
        , FRows(rows)
    {
    }
    int PageColumnCount() const override { return static_cast<int>(FWidths.size()); }
    double PageColumnWidth(int column) const override { return FWidths.at(column); }
    int PageRowCount() const override { return FRows; }
    // Header cells arrive here as well, with row -1, so Cells mixes them with the data cells in
    // drawing order. Tests tell them apart by Row.
    void DrawPageCell(QPainter &painter, const QRectF &rect, int column, int row) override
    {
        painter.setPen(Qt::black);
        painter.drawRect(rect);
        DrawPageCellText(painter, rect, u"%1/%2"_s.arg(column).arg(row), Qt::AlignLeft);
        Cells.append({rect, column, row});
    }

    struct TCell
    {
        QRectF Rect;
        int Column;
        int Row;
    };
    QList<TCell> Cells;

private:
    QList<double> FWidths;
    int FRows;
};

// Pages is counted in the finished PDF, JobPages is the job's own count before it ends; a test
// compares the two. Page and Line are in printer pixels, the unit of the cell rectangles.
struct TPrinted
{
    int Pages = 0;
    int JobPages = 0;
    QRectF Page;
    double Line = 0;
    QList<TPageGridDouble::TCell> Cells;
};

// Runs one complete print job into the output folder. The grid keeps adding to its Cells, so each
// call needs a fresh grid, or cells of an earlier job would be returned too.
TPrinted PrintToPdf(const QString &name, TPageGridDouble &grid, const TPageHead &head)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(name);
    printer.setOutputFileName(path);
    printer.setPageOrientation(head.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    TPrinted printed;
    {
        // The inner block destroys the job before the file is read below: a PDF is complete only
        // after painting on it has ended.
        TPrintJob job(printer);
        EXPECT_TRUE(job.Begin());
        QPainter &painter = job.Painter();
        // Set before the line is measured, so that Line belongs to the font the grid is drawn
        // with.
        QFont font = painter.font();
        font.setPointSize(9);
        painter.setFont(font);
        printed.Line = PageLineHeight(painter);
        // Only the size of the printable area is used. The painter's origin already lies at the
        // top left of that area, hence the page rectangle starting at 0, 0.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        printed.Page = QRectF(0, 0, page.width(), page.height());
        // Height comes before width here; both are plain numbers, so a swap would compile
        // unnoticed.
        DrawGridPages(painter, grid, head, &job, page.height(), page.width());
        printed.JobPages = job.PageNumber();
    }
    printed.Pages = TestSupport::pdfPageCount(path);
    printed.Cells = grid.Cells;
    return printed;
}

TEST(UtilPrint, PortraitPagesBreakAboveTheFooterWithALeftMargin)
{
    TPageGridDouble grid({100, 50, 50}, 300);
    TPageHead head;
    head.Caption = u"  Sales by region  "_s;
    head.FilterLines = {u"Region: North"_s, u"Year: 2024"_s};
    const TPrinted printed = PrintToPdf(u"print-portrait.pdf"_s, grid, head);
    ASSERT_GT(printed.JobPages, 1);
    EXPECT_EQ(printed.Pages, printed.JobPages);

    const double h = printed.Page.height();
    const double w = printed.Page.width();
    int headers = 0;
    // The left margin takes 5 % of the width and the columns 47.5, 23.75 and 23.75 %, so the last
    // one ends at the right page edge. At the bottom, one and a half lines stay free for the
    // footer. The small tolerances absorb rounding.
    for (const auto &cell : printed.Cells) {
        EXPECT_LE(cell.Rect.bottom(), h - printed.Line * 1.5 + 0.01);
        if (cell.Row == -1)
            ++headers;
        if (cell.Column == 0)
            EXPECT_NEAR(cell.Rect.left(), w * 0.05, 0.01);
        if (cell.Column == 2) // the columns share 95 % of the width, 2 : 1 : 1
            EXPECT_NEAR(cell.Rect.right(), w, 0.5);
    }
    // Each header row gives three cells with row -1, one for each column, so a job of four pages
    // must count twelve.
    EXPECT_EQ(headers, printed.JobPages * 3) << "every page repeats the header row";
    // Rows are one line high when printing.
    EXPECT_NEAR(printed.Cells.at(3).Rect.height(), printed.Line, 0.01);
}

// Copied or searched in a PDF viewer, the printed texts read as drawn: Qt's PDF writer would
// name the space's glyph by the tab that shares it.
TEST(UtilPrint, PrintedTextsKeepTheirSpacesInThePdfTextLayer)
{
    TPageGridDouble grid({100, 50}, 3);
    TPageHead head;
    head.Caption = u"Sales by region"_s;
    head.FilterLines = {u"Region: North and South"_s};
    PrintToPdf(u"print-spaces.pdf"_s, grid, head);
    const QString text =
        TestSupport::pdfText(QDir(TestSupport::outputFolder()).filePath(u"print-spaces.pdf"_s));
    // Whole lines are compared, so a text that is split up or run together with its neighbour
    // fails too, not just one with a wrong space.
    const QStringList lines = text.split(u'\n');
    for (const QString &expected :
         {u"Sales by region"_s, u"Region: North and South"_s, u"Page 1"_s})
        EXPECT_TRUE(lines.contains(expected))
            << expected.toStdString() << " in " << lines.join(u'|').toStdString();
    EXPECT_FALSE(text.contains(u'\t'));
}

TEST(UtilPrint, LandscapeHasATopMarginAndNoLeftMargin)
{
    // The widths count only as proportions: 10 and 10 are stretched until each column fills half
    // of the page.
    TPageGridDouble grid({10, 10}, 3);
    TPageHead head;
    head.Landscape = true;
    const TPrinted printed = PrintToPdf(u"print-landscape.pdf"_s, grid, head);
    EXPECT_EQ(printed.Pages, 1);
    ASSERT_FALSE(printed.Cells.isEmpty());
    EXPECT_EQ(printed.Cells.first().Row, -1);
    EXPECT_NEAR(printed.Cells.first().Rect.top(), printed.Page.height() * 0.05, 0.01);
    EXPECT_EQ(printed.Cells.first().Rect.left(), 0);
    EXPECT_NEAR(printed.Cells.at(1).Rect.right(), printed.Page.width(), 0.5);
}

TEST(UtilPrint, NoColumnsDrawNothing)
{
    TPageGridDouble grid({}, 10);
    // With no columns no cell is asked for, yet the job has begun, and that alone leaves one empty
    // page in the file.
    const TPrinted printed = PrintToPdf(u"print-blank.pdf"_s, grid, TPageHead());
    EXPECT_TRUE(printed.Cells.isEmpty());
    EXPECT_EQ(printed.Pages, 1) << "a blank page";
}

TEST(UtilPrint, PictureIsAsWideAsTheColumnsAndCroppedBelow)
{
    TestSupport::MessageRecorder messages;
    TPageGridDouble grid({120, 80}, 5);
    TPageHead head;
    head.Caption = u"Sales"_s;
    head.GridRowHeight = 42; // twice the base height
    // In a picture the widths are taken as pixels, not stretched: 120 + 80 gives 200.
    const QImage picture = GridPicture(grid, head, 3);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 200);
    // The line height is measured on a throwaway image, because the picture's own painter is out
    // of reach. A row height of 42 against the base of 21 must then give rows of two lines.
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    const double line = PageLineHeight(painter);
    painter.end();
    const auto &last = grid.Cells.last();
    EXPECT_EQ(last.Row, 4);
    EXPECT_NEAR(last.Rect.height(), line * 2, 0.01);
    // The crop ends at the lower frame of the last row, give or take the pixel of the frame line
    // and the rounding.
    EXPECT_LE(picture.height(), int(last.Rect.bottom()) + 2);
    EXPECT_GE(picture.height(), int(last.Rect.bottom()));
    EXPECT_TRUE(messages.messages().isEmpty());
    picture.save(QDir(TestSupport::outputFolder()).filePath(u"share-picture.png"_s));
}

TEST(UtilPrint, AWhitePictureIsRefusedWithAMessage)
{
    // Cells that draw nothing: the white picture crops to nothing.
    class TBlank : public TPageGridDouble
    {
    public:
        TBlank()
            : TPageGridDouble({50}, 2)
        {
        }
        void DrawPageCell(QPainter &, const QRectF &, int, int) override {}
    } grid;
    TestSupport::MessageRecorder messages;
    EXPECT_TRUE(GridPicture(grid, TPageHead(), 0).isNull());
    EXPECT_EQ(messages.messages().size(), 1);
    // A grid without columns is refused as well. The recorder keeps counting, so a total of two
    // proves that each refusal gave one message.
    TPageGridDouble none({}, 2);
    EXPECT_TRUE(GridPicture(none, TPageHead(), 0).isNull());
    EXPECT_EQ(messages.messages().size(), 2);
}

TEST(UtilPrint, SaveJpegRefusesOversizeAndFailedWrites)
{
    TestSupport::MessageRecorder messages;
    QTemporaryDir folder;
    const QString tall = folder.filePath(u"tall.jpg"_s);
    // One pixel above the limit is enough to be refused, and no file may be left behind.
    EXPECT_FALSE(SaveJpeg(QImage(1, JpegMaxSide + 1, QImage::Format_RGB32), tall));
    EXPECT_FALSE(QFile::exists(tall));
    // The folder does not exist, so here the size is fine and the writing itself fails.
    const QString missing = folder.filePath(u"no/such/folder/x.jpg"_s);
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    EXPECT_FALSE(SaveJpeg(small, missing));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(messages.messages().size(), 2);
    const QString good = folder.filePath(u"good.jpg"_s);
    EXPECT_TRUE(SaveJpeg(small, good));
    EXPECT_EQ(QImage(good).size(), QSize(4, 4));
}

TEST(UtilPrint, DesktopShareAsksForAJpegFile)
{
    TestSupport::MessageRecorder messages;
    QTemporaryDir folder;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QString seenFilter, seenSuffix, seenName;
    // SharePicture blocks in its modal dialog, so the answer must be queued before the call; the
    // timer fires once the dialog's event loop runs.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seenFilter = dialog->nameFilters().join(u';');
        seenSuffix = dialog->defaultSuffix();
        // Read before selectFile below replaces the proposed name.
        if (auto *edit = dialog->findChild<QLineEdit *>())
            seenName = edit->text();
        dialog->setDirectory(folder.path());
        // Chosen without an extension: the default suffix has to turn it into Sales.jpg.
        dialog->selectFile(folder.filePath(u"Sales"_s));
        // QFileDialog makes accept protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // DesktopMode is global, so it is restored at once for the tests that follow.
    const bool desktop = DesktopMode;
    DesktopMode = true;
    SharePicture(picture, u"Sales"_s);
    DesktopMode = desktop;
    EXPECT_EQ(seenFilter, u"JPEG File (*.jpg)"_s);
    EXPECT_EQ(seenSuffix, u"jpg"_s);
    EXPECT_EQ(seenName, u"Sales"_s);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"Sales.jpg"_s)));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST(UtilPrint, PhoneShareCopiesThePicture)
{
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const bool desktop = DesktopMode;
    DesktopMode = false;
    SharePicture(picture, u"x"_s);
    DesktopMode = desktop;
    // Only the size is compared; it shows that the picture reached the clipboard without a dialog.
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(12, 8));
}

} // namespace
