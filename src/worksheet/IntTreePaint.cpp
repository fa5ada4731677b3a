// The tree's cells in colour, with arrows, bars and small charts, on screen, on the printer and
// in a shared picture.

#include "IntTree.h"

#include "IntGridSpark.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilPrint.h"
#include "ValueCellRules.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

using ValueCells::Argb;
using ValueCells::Black;
using ValueCells::ShapeGrey;
using ValueCells::White;

// Draws the cell layouts other than plain text. The spark's numbers come through the callback, so
// the shared drawing code needs no knowledge of the tree; c is the colour after the column's
// rules, d the fallback that LoadSpark gets.
void DrawShape(const TIntTree &tree, QPainter &painter, const QRectF &rect,
               const TIntTreeColumn *column, const TVariant &value, int row, TAlphaColor c,
               TAlphaColor d)
{
    ValueCells::DrawShape(painter, rect, column, value, row, c,
                          [&](TIntGridSpark &spark) { tree.LoadSpark(spark, column, row, d); });
}

} // namespace

// Adds one point for each name in SparkFields that the reply holds as a double field, in the order
// of that list. The spark's own colour is set before the record is looked up, so it is set even
// when the row has no record and no points follow.
void TIntTree::LoadSpark(TIntGridSpark &spark, const TIntTreeColumn *column, int row,
                         TAlphaColor d) const
{
    const TAlphaColor text = column->TextColor() != ValueCells::NoColor ? column->TextColor() : d;
    spark.SetColor(text);
    const int record = RecordOf(row);
    if (!FActive || record < 0)
        return;
    const TCommandTable &reply = FCommand.Table();
    for (const QString &name : column->SparkFields()) {
        const int field = reply.FindFieldIndex(name);
        // A name the reply lacks, or a field of another type, is skipped, so the spark can hold
        // fewer points than the list has names.
        if (field < 0 || reply.Fields().at(field).FieldType != ftDouble)
            continue;
        const double value = reply.Value(record, field).ToDouble();
        spark.Add(value, ValueCells::SparkColor(column, value, row, d));
    }
}

// Draws one cell in the grid's font and colour d. The checks stand before save(), so an early
// return leaves no unmatched save; the save and restore pair keeps this cell's clip, pen and font
// from reaching the next one.
void TIntTree::DrawScreenCell(QPainter &painter, const QRectF &rect, const TIntTreeColumn *column,
                              int row, TAlphaColor d, const QFont &font) const
{
    if (FDestroying || !column->Visible() || row < 0 || row >= RowCount())
        return;
    painter.save();
    const TVariant value = CellValue(column, row);
    const TAlphaColor c = ValueCells::CellColor(column, value, row, d);
    if (column->Layout() == clText) {
        painter.setFont(RowFont(font, row));
        // The grid's own text colour is made for the row's background; a rule's or the
        // column's colour is made readable on it.
        painter.setPen(Argb(c == d ? c : ReadableColor(c, painter.background().color())));
        const Qt::Alignment align =
            (column->IsDouble() ? Qt::AlignRight : Qt::AlignLeft) | TextVertAlign();
        // The box reaches 4 pixels past the cell at top and bottom, so a tall font is not cut by
        // the row: a cell from 100 to 120 gets a box from 96 to 124 with the same centre.
        const QRectF box(rect.left(), rect.top() - 4, rect.width(), rect.height() + 8);
        painter.setClipRect(box, Qt::IntersectClip); // cut at the cell's edge, unwrapped
        DrawFittedText(painter, box, int(align | Qt::TextSingleLine), CellText(column, value, row));
    } else {
        DrawShape(*this, painter, rect, column, value, row, c, d);
    }
    painter.restore();
}

// Goes through the same CellValue and CellText as DrawScreenCell, so both give one text. Shape
// layouts, negative rows and unknown columns give an empty string.
QString TIntTree::ScreenCellText(int column, int row) const
{
    const TIntTreeColumn *each = Column(column);
    return each && each->Layout() == clText && row >= 0 ? CellText(each, CellValue(each, row), row)
                                                        : QString();
}

// The grid's text colour is passed on as the fallback d; a cell that no rule colours keeps it
// unchanged.
void TIntTree::SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                              const QColor &text, const QFont &font) const
{
    if (const TIntTreeColumn *each = Column(column); each && width() > 0)
        DrawScreenCell(painter, rect, each, row, text.rgba(), font);
}

void TIntTree::SourceDrawHeader(QPainter &painter, const QRectF &rect, int column,
                                const QColor &text, const QFont &font) const
{
    const TIntTreeColumn *each = Column(column);
    if (FDestroying || !each || width() <= 0)
        return;
    DrawHeaderCell(painter, rect, each->Header(), font, each->HeaderHorzAlign(), soNone,
                   text.rgba());
}

// Draws one printed cell; a row below 0 stands for the header. A row without a bound record leaves
// the value empty.
void TIntTree::DrawPageCell(QPainter &painter, const QRectF &rect, const TIntTreeColumn *column,
                            int row) const
{
    // Printed values are the reply's own, without the screen's conversion to a number.
    TVariant value;
    if (row < 0)
        value = TVariant(column->Header());
    else if (const int record = RecordOf(row); record >= 0 && column->FieldIndex >= 0)
        value = FCommand.Table().Value(record, column->FieldIndex);
    // The header takes the text path even in a column whose layout is a shape.
    if (row < 0 || column->Layout() == clText) {
        TAlphaColor c = ValueCells::CellColor(column, value, row, Black);
        if (row < 0) {
            painter.fillRect(rect, Qt::black);
            c = White;
        }
        painter.setPen(Argb(c));
        painter.setFont(RowFont(painter.font(), row));
        const Qt::Alignment align = row >= 0 && column->IsDouble() ? Qt::AlignRight : Qt::AlignLeft;
        QString text;
        // An empty number goes on as it is and prints blank, because CellText returns nothing for
        // an empty value; a filled one is made a double first.
        if (row >= 0 && column->IsDouble() && !value.IsEmpty())
            text = CellText(column, TVariant(value.ToDouble()), row);
        else
            text = CellText(column, value, row);
        DrawPageCellText(painter, rect, text, align | TextVertAlign());
        return;
    }
    DrawShape(*this, painter, rect, column, value, row,
              ValueCells::CellColor(column, value, row, ShapeGrey), ShapeGrey);
}

void TIntTree::PrintPages(TPrintJob &job)
{
    PrintGridObjectPages<TIntTree, TIntTreeColumn>(*this, job);
}

void TIntTree::Print(bool dialog)
{
    PrintGridObjectOnPrinter<TIntTree, TIntTreeColumn>(*this, dialog);
}

QImage TIntTree::SharePicture()
{
    return GridObjectPicture<TIntTree, TIntTreeColumn>(*this);
}

void TIntTree::ShareObject()
{
    if (!ShareableObject(FActive))
        return;
    // The member draws the picture; the global function of the same name, reached with the leading
    // ::, takes it together with the printer caption.
    const QImage picture = SharePicture();
    ::SharePicture(picture, FPrinterCaption);
}
