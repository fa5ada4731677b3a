#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// One printer, one painter and one job for everything a print command prints: the worksheet
// prints its objects one after another on new pages of the same job.
class TPrintJob
{
public:
    explicit TPrintJob(QPrinter &printer);
    ~TPrintJob();
    TPrintJob(const TPrintJob &) = delete;
    TPrintJob &operator=(const TPrintJob &) = delete;

    // Opens the job on the first call; false when the printer cannot be opened.
    bool Begin();
    // An object starts printing in the orientation: the job opens in it, or a new page in it
    // follows what was printed before. False when the printer cannot be opened.
    bool StartObject(bool landscape);
    // A new page, unless nothing has been printed on the current one yet.
    void NewPage();
    // Marks the current page as printed on (the next NewPage starts another).
    void Used() { FUsed = true; }
    // The page being printed, counted from 1.
    int PageNumber() const { return FPage; }
    QPainter &Painter() { return *FPainter; }
    QPrinter &Printer() { return FPrinter; }
    // Ends the job (also done by the destructor).
    void End();

private:
    QPrinter &FPrinter;
    std::unique_ptr<QPainter> FPainter;
    int FPage = 1;
    bool FUsed = false;
};

// What a grid object (record table, tree, sparkline grid) gives the page renderer.
class IPageGrid
{
public:
    virtual ~IPageGrid() = default;
    // The columns that are printed, in order, and their widths.
    virtual int PageColumnCount() const = 0;
    virtual double PageColumnWidth(int column) const = 0;
    virtual int PageRowCount() const = 0;
    // Draws one cell (row -1: the header row) onto the page; the painter's state is saved
    // around the call.
    virtual void DrawPageCell(QPainter &painter, const QRectF &rect, int column, int row) = 0;
};

// Prints one object on its own: the printer in the orientation, the print dialog first when
// asked (nothing on Cancel), then the object's pages into one job.
void PrintOnOwn(bool landscape, bool dialog, const std::function<void(TPrintJob &)> &printPages);

// The head of every page and the sizes the rows take.
struct TPageHead
{
    QString Caption;         // shown 1.5 times larger, centred, when not blank
    QStringList FilterLines; // one line each, below the caption
    bool Landscape = false;
    double GridRowHeight = 0;   // the grid's row height on screen (0: 21)
    double PrintedRowLines = 1; // a printed row's height in lines of text (small charts: 4)
};

// The line height of the painter's font ("Ag").
double PageLineHeight(const QPainter &painter);

// Draws the grid as pages: with a job onto its printer (5 % margin on the left in portrait, at
// the top in landscape, a "Page" footer and page breaks), without one onto a single picture.
// height and width are the page's (or picture's) size. Nothing without printed columns.
void DrawGridPages(QPainter &painter, IPageGrid &grid, const TPageHead &head, TPrintJob *job,
                   double height, double width);

// A grid object's pages in a shared job: a new object in the head's orientation, the grid in a
// 10-point font on the printer's page.
void PrintGridPages(TPrintJob &job, IPageGrid &grid, const TPageHead &head);

// The text of a page cell: inset by 2 at the sides and raised by 2, not wrapped; vertically
// centred unless the alignment says otherwise.
void DrawPageCellText(QPainter &painter, const QRectF &rect, const QString &text,
                      Qt::Alignment align);

// The picture of the grid for sharing: white, as high as the rows need, cropped at the bottom.
// A null image with the message shown when the picture cannot be made (larger than a JPEG file
// holds, which is checked before it is made, or nothing
// left after cropping).
QImage GridPicture(IPageGrid &grid, const TPageHead &head, int filterCount);

// Desktop: asks for a JPEG file (default name, overwrite prompt) and writes the picture to it.
// Phone: puts the picture on the clipboard. A picture JPEG cannot hold or a failed write shows
// a message and leaves no file.
void SharePicture(const QImage &picture, const QString &fileName);

// Whether an object can be shared: one that is not active has nothing to show, which is said
// (translated) instead of offering an empty picture.
bool ShareableObject(bool active);

// The share of an object drawn as one picture (chart, map chart, waterfall): to a file, false for
// an inactive object and for a picture that cannot be made (said); as the share command, said
// for an inactive object, else offered under the caption.
bool SharePictureObjectTo(bool active, const std::function<QImage()> &picture,
                          const QString &fileName);
void SharePictureObject(bool active, const std::function<QImage()> &picture,
                        const QString &caption);
// The page of such an object in a shared job: a new object in the orientation, drawn by `draw`
// (painter, page height, page width) in a 9-point font onto the printer's page.
void PrintPictureObjectPage(TPrintJob &job, bool landscape,
                            const std::function<void(QPainter &, int, int)> &draw);

// JPEG's largest side.
inline constexpr int JpegMaxSide = 65500;
// Writes the picture as JPEG; false (with the message shown) when it cannot.
bool SaveJpeg(const QImage &picture, const QString &path);
