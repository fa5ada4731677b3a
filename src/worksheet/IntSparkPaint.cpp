// The sparkline grid's cells and small charts on screen, on the printer and in a shared
// picture.

#include "IntSpark.h"

#include "GridPage.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilParse.h"
#include "UtilPrint.h"

#include <QPainter>

namespace {

// Default colour of printed text; a column whose text colour equals it counts as having none of
// its own.
constexpr TAlphaColor Black = 0xFF000000;

using TSparkPage = TColumnsPage<TIntSpark, TIntSparkColumn>;

} // namespace

// A chart cell is handed to the matrix and returns before any font or pen is set; the rest handles
// text cells only.
void TIntSpark::SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                               const QColor &text, const QFont &font) const
{
    const TIntSparkColumn *each = Column(column);
    if (FDestroying || !each || !isVisible() || width() <= 0 || row < 0 || row >= FData->RowCount())
        return;
    if (each->Chart()) {
        // On the selected row the small chart keeps its colours on a light ground.
        if (IsDarkBackground(painter.background().color()))
            DrawLightCellGround(painter, rect);
        FData->Draw(row, painter, rect, FLayout, FColorSchema);
        return;
    }
    painter.setFont(font);
    // The column's own colour is adjusted to the painter's background brush, so the caller has to
    // set that brush to the cell's ground beforehand. Without an own colour the caller's text
    // colour is used as it is.
    painter.setPen(
        each->TextColor() != TIntSparkColumn::NoColor
            ? QColor::fromRgba(ReadableColor(each->TextColor(), painter.background().color()))
            : text);
    // Cut at the cell's edge, not wrapped.
    const QRectF box(rect.left(), rect.top() - 4, rect.width(), rect.height() + 8);
    // The box reaches 4 above and below the cell, so the clip cuts mainly at the sides;
    // intersecting keeps a narrower clip set by the caller in force.
    painter.setClipRect(box, Qt::IntersectClip);
    DrawFittedText(painter, box, int(Qt::AlignLeft | TextVertAlign() | Qt::TextSingleLine),
                   ScreenCellText(column, row));
}

QString TIntSpark::ScreenCellText(int column, int row) const
{
    // A small chart's cell has no text.
    return CellText(column, row);
}

void TIntSpark::SourceDrawHeader(QPainter &painter, const QRectF &rect, int column,
                                 const QColor &text, const QFont &font) const
{
    const TIntSparkColumn *each = Column(column);
    if (FDestroying || !each || !isVisible() || width() <= 0)
        return;
    DrawHeaderCell(painter, rect, each->Header(), font, each->HeaderHorzAlign(), soNone,
                   text.rgba());
}

// A negative row stands for the header, drawn white on black even for the chart column. The column
// must not be null. A row past the end prints nothing, because both Draw and GetItem check the
// range.
void TIntSpark::DrawPageCell(QPainter &painter, const QRectF &rect, const TIntSparkColumn *column,
                             int row) const
{
    if (row >= 0 && column->Chart()) {
        FData->Draw(row, painter, rect, FLayout, FColorSchema);
        return;
    }
    TAlphaColor color = row >= 0 && column->TextColor() != Black ? column->TextColor() : Black;
    if (row < 0) {
        painter.fillRect(rect, Qt::black);
        color = 0xFFFFFFFF;
    }
    // An item held as name=caption is printed by its caption, while the header is taken as it
    // stands.
    const QString text =
        row < 0 ? column->Header() : ValueOrText(FData->GetItem(row, column->DataIndex));
    if (text.isEmpty())
        return;
    painter.setPen(QColor::fromRgba(color));
    DrawPageCellText(painter, rect, text, Qt::AlignLeft | TextVertAlign());
}

// Checks FActive itself, so a caller that brings its own job gets no pages from an inactive grid
// either.
void TIntSpark::PrintPages(TPrintJob &job)
{
    if (!FActive)
        return;
    TPageHead head;
    head.Caption = FPrinterCaption;
    LoadFilterPrintTexts(this, *FFilters, head.FilterLines);
    head.Landscape = FPrinterOrientation == poLandscape;
    head.GridRowHeight = FRowHeight;
    head.PrintedRowLines = 4; // room for the small charts
    TSparkPage page(*this);
    PrintGridPages(job, page, head);
}

// Works in desktop mode only. The orientation goes to PrintOnOwn for the job and again into the
// page head in PrintPages, both from FPrinterOrientation.
void TIntSpark::Print(bool dialog)
{
    if (!DesktopMode || !FActive)
        return;
    PrintOnOwn(FPrinterOrientation == poLandscape, dialog,
               [this](TPrintJob &job) { PrintPages(job); });
}

// Builds the same caption and filter lines as the printout but leaves orientation and printed row
// lines at their defaults. An inactive grid yields a null image.
QImage TIntSpark::SharePicture()
{
    if (!FActive)
        return {}; // an inactive grid shares nothing
    TPageHead head;
    head.Caption = FPrinterCaption;
    LoadFilterPrintTexts(this, *FFilters, head.FilterLines);
    head.GridRowHeight = FRowHeight;
    TSparkPage page(*this);
    return GridPicture(page, head, FFilters->Count());
}

// The leading :: is needed because the member SharePicture hides the global function of that name;
// the member makes the image and the global one receives it with the caption.
void TIntSpark::Share()
{
    if (!ShareableObject(FActive))
        return;
    ::SharePicture(SharePicture(), FPrinterCaption);
}
