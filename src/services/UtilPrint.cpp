/*
 * Draws grids and pictures on printed pages or into an image, and saves or shares such images as
 * JPEG. A TPrintJob carries one painter through all objects of a print run and tracks whether the
 * current page has been used, so that each object asks for a page with StartObject and marks it
 * with Used. DrawGridPages serves both outputs: with a job it breaks into numbered pages, without
 * one it draws a single tall picture. GridPicture prepares and crops that picture, and the sharing
 * routines pass finished images on to the clipboard or to SaveJpeg.
 */
#include "UtilPrint.h"

#include "Language.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

// The printer is held by reference and must outlive the job, whose destructor still ends the
// painter on it.
TPrintJob::TPrintJob(QPrinter &printer)
    : FPrinter(printer)
{
}

TPrintJob::~TPrintJob()
{
    End();
}

bool TPrintJob::Begin()
{
    // The painter is made once. Later calls just report whether it is active, so a start that
    // failed is not tried again.
    if (FPainter)
        return FPainter->isActive();
    FPainter = std::make_unique<QPainter>();
    return FPainter->begin(&FPrinter);
}

bool TPrintJob::StartObject(bool landscape)
{
    const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // For the first object the orientation must be set before Begin, because beginning to paint
    // opens the first page.
    if (!FPainter) {
        FPrinter.setPageOrientation(orientation);
        return Begin();
    }
    if (FUsed)
        FPrinter.setPageOrientation(orientation); // takes effect on the new page
    NewPage();
    return FPainter->isActive();
}

void TPrintJob::NewPage()
{
    // A page that nothing has marked as used is kept, so two requests in a row do not put out a
    // blank sheet.
    if (!FUsed)
        return;
    FPrinter.newPage();
    ++FPage;
    FUsed = false;
}

void TPrintJob::End()
{
    if (FPainter && FPainter->isActive())
        FPainter->end();
}

// Measured on a capital and a letter with a descender, so the height covers both. It depends on
// the painter's current font, which must be set beforehand.
double PageLineHeight(const QPainter &painter)
{
    return QFontMetricsF(painter.font()).boundingRect(u"Ag"_s).height();
}

namespace {

struct TPageState
{
    double LeftMargin = 0;
    double TopMargin = 0;
    double Height = 0;
    double Width = 0;
    double Line = 0;  // L
    double Row = 0;   // R
    double Scale = 0; // page width of one unit of column width
};

// Row -1 stands for the header row. Columns without a width are left out and take no room.
void DrawRow(QPainter &painter, IPageGrid &grid, const TPageState &state, double top, double height,
             int row)
{
    double left = state.LeftMargin;
    for (int c = 0; c < grid.PageColumnCount(); ++c) {
        const double width = grid.PageColumnWidth(c) * state.Scale;
        if (width <= 0)
            continue;
        // Saved around each cell, so a pen, font or clip set by one cell does not reach the next.
        painter.save();
        grid.DrawPageCell(painter, QRectF(left, top, width, height), c, row);
        painter.restore();
        left += width;
    }
}

// The caption, the filter lines, the header row and (printing) the page number; returns the
// top of the first row.
double DrawHead(QPainter &painter, IPageGrid &grid, const TPageHead &head, const TPageState &state,
                TPrintJob *job)
{
    double top = state.TopMargin;
    const double textWidth = state.Width - state.LeftMargin;
    const QString caption = head.Caption.trimmed();
    painter.save();
    painter.setPen(Qt::black);
    if (!caption.isEmpty()) {
        const QFont font = painter.font();
        QFont large = font;
        // A Qt font has its size in pixels or in points, and the unused one reads -1; the caption
        // is enlarged by half in whichever unit is set.
        if (font.pixelSize() > 0)
            large.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * 1.5))));
        else
            large.setPointSizeF(font.pointSizeF() * 1.5);
        painter.setFont(large);
        const double height = PageLineHeight(painter);
        DrawFittedText(painter, QRectF(state.LeftMargin, top, textWidth, height),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
        // Back to the normal font, since state.Line was measured with it and the filter lines are
        // spaced by it.
        painter.setFont(font);
        top += height;
    }
    for (const QString &line : head.FilterLines) {
        DrawFittedText(painter, QRectF(state.LeftMargin, top, textWidth, state.Line),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        top += state.Line;
    }
    if (!head.FilterLines.isEmpty())
        top += state.Line * 0.5;
    painter.restore();
    DrawRow(painter, grid, state, top, state.Line, -1);
    top += state.Line;
    if (job) {
        painter.save();
        painter.setPen(Qt::black);
        DrawCachedText(painter,
                       QRectF(state.LeftMargin, state.Height - state.Line, textWidth, state.Line),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                       Ln(u"Page"_s) + u' ' + QString::number(job->PageNumber()));
        painter.restore();
        // Marks the page, so the next NewPage really moves on.
        job->Used();
    }
    return top;
}

} // namespace

void DrawGridPages(QPainter &painter, IPageGrid &grid, const TPageHead &head, TPrintJob *job,
                   double height, double width)
{
    TPageState state;
    state.Line = PageLineHeight(painter);
    // On paper a row is a number of text lines; in a picture it follows the grid's row height
    // against a base of 21, which also stands in for 0. With a line of 14 and a row height of 42
    // the row is 28 high.
    state.Row = job ? state.Line * head.PrintedRowLines
                    : state.Line * (head.GridRowHeight != 0 ? head.GridRowHeight : 21) / 21;
    double total = 0;
    for (int c = 0; c < grid.PageColumnCount(); ++c)
        total += std::max(0.0, grid.PageColumnWidth(c));
    // Nothing to draw, and the scale below divides by total.
    if (total <= 0)
        return;
    state.Height = height;
    state.Width = width;
    if (job) {
        // The margin is 5 % on one side, chosen by orientation. Portrait on a width of 1000 gives
        // a left margin of 50 and a Width of 950, so columns totalling 475 are scaled by 2.
        if (head.Landscape) {
            state.TopMargin = height * 0.05;
            state.Height = height * 0.95;
        } else {
            state.LeftMargin = width * 0.05;
            state.Width = width * 0.95;
        }
    }
    // The columns share the width W from the left margin on; the head's texts run from the
    // left margin to W.
    state.Scale = state.Width / total;

    double top = DrawHead(painter, grid, head, state, job);
    const int rows = grid.PageRowCount();
    for (int r = 0; r < rows; ++r) {
        // One and a half lines at the bottom stay free for the page number. With Height 950 and
        // Line and Row both 20 the limit is 920: a row starting at 900 still fits, one at 920 goes
        // to a new page, which repeats the head. Without a job there is no break.
        if (job && top + state.Row > state.Height - state.Line * 1.5) {
            job->NewPage();
            top = DrawHead(painter, grid, head, state, job);
        }
        DrawRow(painter, grid, state, top, state.Row, r);
        top += state.Row;
    }
}

void DrawPageCellText(QPainter &painter, const QRectF &rect, const QString &text,
                      Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    // Takes 2 off the left and right and moves the box up by 2 without changing its height.
    const QRectF box = rect.adjusted(2, -2, -2, -2);
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    DrawFittedText(painter, box, int(align | Qt::TextSingleLine), text);
}

void PrintGridPages(TPrintJob &job, IPageGrid &grid, const TPageHead &head)
{
    if (!job.StartObject(head.Landscape))
        return;
    QPainter &painter = job.Painter();
    // The painter is shared by all objects of the job, so the font set here must not stay for the
    // next one.
    painter.save();
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    // Read after StartObject, so that the size reflects the orientation set there.
    const QRect area = job.Printer().pageLayout().paintRectPixels(job.Printer().resolution());
    DrawGridPages(painter, grid, head, &job, area.height(), area.width());
    painter.restore();
}

QImage GridPicture(IPageGrid &grid, const TPageHead &head, int filterCount)
{
    // The picture's size depends on the text height, so the font is measured on a small image
    // before the real one is made.
    QImage scratch(10, 10, QImage::Format_RGB32);
    double a = 0;
    {
        QPainter painter(&scratch);
        a = PageLineHeight(painter) * (head.GridRowHeight != 0 ? head.GridRowHeight : 21) / 21;
    }
    double total = 0;
    for (int c = 0; c < grid.PageColumnCount(); ++c)
        total += std::max(0.0, grid.PageColumnWidth(c));
    // An estimate of the height needed, with what is left over cropped at the end. With a = 20,
    // one filter and 10 rows it is 50 + 60 + 200 + 40 = 350.
    const double height = 2.5 * a + (filterCount + 1) * a * 1.5 + grid.PageRowCount() * a + 2 * a;
    const qint64 w = static_cast<qint64>(total);
    const qint64 h = static_cast<qint64>(height);
    if (w > JpegMaxSide || h > JpegMaxSide) {
        // Refused before it is made: a grid of many rows would otherwise take gigabytes for a
        // picture that no JPEG file can hold.
        ShowError(u"The picture is too large for a JPEG file (%1 x %2 pixels)."_s.arg(w).arg(h));
        return {};
    }
    QImage picture;
    if (w > 0 && h > 0)
        picture = QImage(int(w), int(h), QImage::Format_RGB32);
    if (picture.isNull()) {
        ShowError(u"The picture cannot be made (%1 x %2 pixels)."_s.arg(w).arg(h));
        return {};
    }
    picture.fill(Qt::white);
    {
        // The painter has its own block so that it is finished with the picture before the
        // cropping below changes it.
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        TPageHead portrait = head;
        portrait.Landscape = false;
        DrawGridPages(painter, grid, portrait, nullptr, picture.height(), picture.width());
    }
    CropBitmapBottom(picture);
    if (picture.isNull() || picture.height() == 0) {
        // An inactive table leaves a white picture, cropped to nothing: no empty file.
        ShowError(u"The picture cannot be made (%1 x %2 pixels)."_s.arg(w).arg(0));
        return {};
    }
    return picture;
}

bool SaveJpeg(const QImage &picture, const QString &path)
{
    if (picture.isNull() || picture.width() > JpegMaxSide || picture.height() > JpegMaxSide) {
        ShowError(
            u"The picture is too large for a JPEG file (%1 x %2 pixels)."_s.arg(picture.width())
                .arg(picture.height()));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // leaves an existing file as it was.
    QSaveFile file(path);
    QImageWriter writer(&file, "jpg");
    if (!file.open(QIODevice::WriteOnly) || !writer.write(picture) || !file.commit()) {
        // The writer's error is used when it has one; otherwise opening or committing failed, and
        // the file knows the reason.
        const QString reason = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                            : file.errorString();
        file.cancelWriting();
        ShowError(u"%1: %2"_s.arg(path, reason));
        return false;
    }
    return true;
}

void PrintOnOwn(bool landscape, bool dialog, const std::function<void(TPrintJob &)> &printPages)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog, so that the dialog starts with the wanted orientation.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (dialog) {
        QPrintDialog printDialog(&printer,
                                 MainWindowHost() ? MainWindowHost()->HostWindow() : nullptr);
        if (printDialog.exec() != QDialog::Accepted)
            return;
    }
    // Declared after the printer and so destroyed before it, which ends the painting while the
    // printer still exists.
    TPrintJob job(printer);
    printPages(job);
}

bool ShareableObject(bool active)
{
    if (!active)
        ShowError(Ln(u"Nothing to share."_s));
    return active;
}

namespace {

// The picture of an object, or a null one with the message shown when it cannot be made.
QImage MadePicture(const std::function<QImage()> &picture)
{
    const QImage image = picture();
    if (image.isNull())
        ShowError(Ln(u"The image could not be made."_s));
    return image;
}

} // namespace

// An inactive object is refused without a message, unlike in SharePictureObject. MadePicture and
// SaveJpeg report their own failures, so the caller needs just the result.
bool SharePictureObjectTo(bool active, const std::function<QImage()> &picture,
                          const QString &fileName)
{
    if (!active)
        return false; // nothing to share
    const QImage image = MadePicture(picture);
    return !image.isNull() && SaveJpeg(image, fileName);
}

void SharePictureObject(bool active, const std::function<QImage()> &picture, const QString &caption)
{
    // An inactive object has nothing to show: no empty picture is offered.
    if (!ShareableObject(active))
        return;
    const QImage image = MadePicture(picture);
    if (!image.isNull())
        SharePicture(image, caption);
}

void PrintPictureObjectPage(TPrintJob &job, bool landscape,
                            const std::function<void(QPainter &, int, int)> &draw)
{
    if (!job.StartObject(landscape))
        return;
    QPainter &painter = job.Painter();
    painter.save();
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    const QRect page = job.Printer().pageLayout().paintRectPixels(job.Printer().resolution());
    // The height is passed before the width.
    draw(painter, page.height(), page.width());
    // The drawing callback does not get the job, so the page is marked here; without this the next
    // object would be drawn on the same page.
    job.Used();
    painter.restore();
}

void SharePicture(const QImage &picture, const QString &fileName)
{
    if (picture.isNull())
        return;
    if (!DesktopMode) {
        // No share sheet on this platform: the picture goes to the clipboard.
        QApplication::clipboard()->setImage(picture);
        return;
    }
    // SaveJpeg checks the size before it uses the path, so this call just shows the message, and
    // the user is not asked for a file name in vain.
    if (picture.width() > JpegMaxSide || picture.height() > JpegMaxSide) {
        SaveJpeg(picture, QString());
        return;
    }
    QWidget *parent = MainWindowHost() ? MainWindowHost()->HostWindow() : nullptr;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Added by the dialog when the user types a name without a suffix.
    dialog.setDefaultSuffix(u"jpg"_s);
    dialog.setNameFilter(Ln(u"JPEG File"_s) + u" (*.jpg)"_s);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveJpeg(picture, dialog.selectedFiles().constFirst());
}
