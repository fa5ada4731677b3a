// The record table's cells in colour, with arrows, bars and small charts, on screen, on the
// printer and in a shared picture.

#include "IntTable.h"

#include "GridPage.h"
#include "IntGridSpark.h"
#include "UtilDivision.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFilter.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilParse.h"
#include "UtilPrint.h"
#include "ValueCellRules.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using ValueCells::Argb;
using ValueCells::Black;
using ValueCells::ShapeGrey;
using ValueCells::White;

void DrawShape(const TIntTable &table, QPainter &painter, const QRectF &rect,
               const TIntTableColumn *column, const TVariant &value, int row, TAlphaColor c,
               TAlphaColor d)
{
    ValueCells::DrawShape(painter, rect, column, value, row, c,
                          [&](TIntGridSpark &spark) { table.LoadSpark(spark, column, row, d); });
}

using TTablePage = TColumnsPage<TIntTable, TIntTableColumn>;

// Whether the text (of a dimension: its caption part, after its first "=") holds a character of
// the ASCII range that no number text has; seen in its UTF-8 bytes, so that the many texts that
// are names are not decoded to be measured.
bool PlainlyNoNumber(const TVariant &value, bool dimension)
{
    if (!value.IsString())
        return false;
    static constexpr std::array<bool, 256> NumberCharacters = [] {
        std::array<bool, 256> characters{};
        for (int byte = 0x80; byte < 0x100; ++byte)
            characters[static_cast<std::size_t>(byte)] = true;
        for (const char c : std::string_view("0123456789 \t\n\v\f\r+-,.'%eE()$"))
            characters[static_cast<unsigned char>(c)] = true;
        return characters;
    }();
    const auto other = [](char c) { return !NumberCharacters[static_cast<unsigned char>(c)]; };
    const QUtf8StringView bytes = value.Utf8View();
    if (!dimension)
        return std::any_of(bytes.begin(), bytes.end(), other);
    // The last characters are part of the caption whatever comes before them: a name is seen from
    // its end, where its letters are met soon.
    for (qsizetype index = bytes.size(); index-- > 0;) {
        const char c = bytes.at(index);
        if (c == '=') {
            // The first "=" starts a caption of number characters; after an earlier one, this
            // one is part of the caption.
            return QByteArrayView(bytes.data(), index).contains('=');
        }
        if (other(c))
            return true;
    }
    return false;
}

} // namespace

QString TIntTable::PaintText(const TIntTableColumn *column, int row) const
{
    if (row < 0)
        return column->Header();
    const TVariant value = CellValue(column, row);
    if (value.IsEmpty())
        return {};
    if (column->IsDouble())
        return FormatNumber(column->Format(), value.ToDouble());
    const QString text = value.ToText();
    return column->IsDimension() ? ValueOrText(text) : text;
}

TAlphaColor TIntTable::CellColor(const TIntTableColumn *column, const TVariant &value, int row,
                                 TAlphaColor d)
{
    return ValueCells::CellColor(column, value, row, d);
}

TArrow TIntTable::CellArrow(const TIntTableColumn *column, const TVariant &value, int row)
{
    return ValueCells::CellArrow(column, value, row);
}

void TIntTable::LoadSpark(TIntGridSpark &spark, const TIntTableColumn *column, int row,
                          TAlphaColor d) const
{
    const TAlphaColor text =
        column->TextColor() != TIntTableColumn::NoColor ? column->TextColor() : d;
    spark.SetColor(text);
    const TViewRecordArray &rows = FView.Values();
    if (!FActive || row < 0 || row >= rows.size())
        return;
    const TCommandTable &reply = FCommand.Table();
    const TViewRecord &record = rows.at(row);
    for (const QString &name : column->SparkFields()) {
        const int field = reply.FindFieldIndex(name);
        if (field < 0 || reply.Fields().at(field).FieldType != ftDouble ||
            field >= record.Values.size())
            continue;
        const double value = record.Values.at(field).ToDouble();
        spark.Add(value, ValueCells::SparkColor(column, value, row, d));
    }
}

void TIntTable::DrawScreenCell(QPainter &painter, const QRectF &rect, const TIntTableColumn *column,
                               int row, TAlphaColor d, const QFont &font) const
{
    if (FDestroying || !column->Visible() || row < 0 || row >= RowCount())
        return;
    painter.save();
    const bool group = IsGroupRow(row);
    if (group) {
        // The cells of a group row form one band.
        painter.save();
        painter.setOpacity(0.75);
        painter.fillRect(rect.adjusted(-4, -4, 4, 4), Argb(d));
        painter.restore();
        const QColor under = painter.background().color();
        const QColor ink = Argb(d);
        painter.setBackground(QColor::fromRgbF(float(under.redF() * 0.25 + ink.redF() * 0.75),
                                               float(under.greenF() * 0.25 + ink.greenF() * 0.75),
                                               float(under.blueF() * 0.25 + ink.blueF() * 0.75)));
    }
    const TVariant value = CellValue(column, row);
    TAlphaColor c = CellColor(column, value, row, d);
    if (column->Layout() == clText) {
        // The grid's own text colour is made for the row's background; the colours of rules and
        // columns, and the inverted text on a group band, are made readable on it.
        if (group && c == d)
            c = InvertColor(c);
        if (group || c != d)
            c = ReadableColor(c, painter.background().color());
        painter.setFont(font);
        painter.setPen(Argb(c));
        const Qt::Alignment align =
            (column->IsDouble() ? Qt::AlignRight : Qt::AlignLeft) | TextVertAlign();
        const QRectF box(rect.left(), rect.top() - 4, rect.width(), rect.height() + 8);
        painter.setClipRect(box, Qt::IntersectClip); // cut at the cell's edge, unwrapped
        DrawFittedText(painter, box, int(align | Qt::TextSingleLine), PaintText(column, row));
    } else {
        DrawShape(*this, painter, rect, column, value, row, c, d);
    }
    painter.restore();
}

QString TIntTable::ScreenCellText(int column, int row) const
{
    const TIntTableColumn *each = Column(column);
    return each && each->Layout() == clText && row >= 0 ? PaintText(each, row) : QString();
}

namespace {

// A measured column of the record table: where its values are and how they are written.
struct TMeasuredColumn
{
    int Field = -1;
    bool Numbers = false;
    bool Sums = false;
    bool Dimension = false;
    std::unique_ptr<const TNumberMask> Mask; // for a column of numbers
    std::vector<double> Values;              // of the plain rows, for a column of numbers
};

} // namespace

void TIntTable::MeasureNumbers(const QList<int> &columns, const QFont &font,
                               TNumberWidths &widths) const
{
    if (FDestroying)
        return;
    // The texts PaintText writes, read straight from the view's rows, every column in one reading
    // of them; the numbers of the plain rows are written only as far as they may be the widest.
    const int plain = widths.FontIndex(font);
    const int bold = widths.FontIndex(GroupRowFont(font));
    std::vector<TMeasuredColumn> measured(static_cast<std::size_t>(columns.size()));
    for (qsizetype index = 0; index < columns.size(); ++index) {
        const TIntTableColumn *each = Column(columns.at(index));
        if (!each || each->Layout() != clText)
            continue;
        TMeasuredColumn &column = measured[static_cast<std::size_t>(index)];
        column.Field = each->FieldIndex;
        column.Numbers = each->IsDouble();
        column.Sums = each->IsSum();
        column.Dimension = each->IsDimension();
        if (column.Numbers) {
            column.Mask = std::make_unique<const TNumberMask>(each->Format());
            column.Values.reserve(static_cast<std::size_t>(FView.RecordCount()));
        }
    }
    for (const TViewRecord &row : FView.Values()) {
        for (std::size_t index = 0; index < measured.size(); ++index) {
            TMeasuredColumn &column = measured[index];
            if (column.Field < 0 || column.Field >= row.Values.size())
                continue;
            const int slot = static_cast<int>(index);
            const TVariant &value = row.Values.at(column.Field);
            if (!column.Numbers) {
                if (PlainlyNoNumber(value, column.Dimension)) {
                    widths.AddNoNumber();
                    continue;
                }
                const QString text = value.ToText();
                widths.Add(slot, column.Dimension ? ValueOrText(text) : text,
                           row.Group ? bold : plain);
            } else if (!row.Group) {
                column.Values.push_back(value.ToDouble());
            } else if (column.Sums) {
                widths.Add(slot, column.Mask->Format(value.ToDouble()), bold);
            }
        }
    }
    for (std::size_t index = 0; index < measured.size(); ++index) {
        const TMeasuredColumn &column = measured[index];
        if (column.Numbers)
            widths.AddNumbers(static_cast<int>(index), column.Values, *column.Mask, plain);
    }
}

void TIntTable::SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                               const QColor &text, const QFont &font) const
{
    if (const TIntTableColumn *each = Column(column); each && width() > 0)
        DrawScreenCell(painter, rect, each, row, text.rgba(), font);
}

void TIntTable::SourceDrawHeader(QPainter &painter, const QRectF &rect, int column,
                                 const QColor &text, const QFont &font) const
{
    const TIntTableColumn *each = Column(column);
    if (FDestroying || !each || width() <= 0)
        return;
    DrawHeaderCell(painter, rect, each->Header(), font, each->HeaderHorzAlign(), each->SortOrder(),
                   text.rgba());
}

void TIntTable::DrawPageCell(QPainter &painter, const QRectF &rect, const TIntTableColumn *column,
                             int row) const
{
    const bool band = row < 0 || IsGroupRow(row);
    if (band)
        painter.fillRect(rect, Qt::black);
    const TVariant value = row < 0 ? TVariant() : CellValue(column, row);
    if (row < 0 || column->Layout() == clText) {
        TAlphaColor c = CellColor(column, value, row, Black);
        if (band)
            c = c == Black ? White : ReadableColor(c, Qt::black);
        painter.setPen(Argb(c));
        const Qt::Alignment align = row >= 0 && column->IsDouble() ? Qt::AlignRight : Qt::AlignLeft;
        DrawPageCellText(painter, rect, PaintText(column, row), align | TextVertAlign());
        return;
    }
    DrawShape(*this, painter, rect, column, value, row, CellColor(column, value, row, ShapeGrey),
              ShapeGrey);
}

void TIntTable::PrintPages(TPrintJob &job)
{
    if (!FActive)
        return;
    TPageHead head;
    head.Caption = FPrinterCaption;
    LoadFilterPrintTexts(this, *FFilters, head.FilterLines);
    head.Landscape = FPrinterOrientation == poLandscape;
    head.GridRowHeight = FRowHeight;
    TTablePage page(*this);
    PrintGridPages(job, page, head);
}

void TIntTable::Print(bool dialog)
{
    if (DesktopMode && FActive)
        PrintOnOwn(FPrinterOrientation == poLandscape, dialog,
                   [this](TPrintJob &job) { PrintPages(job); });
}

QImage TIntTable::SharePicture()
{
    return GridObjectPicture<TIntTable, TIntTableColumn>(*this);
}

void TIntTable::Share()
{
    if (!ShareableObject(FActive))
        return;
    const QImage picture = SharePicture();
    ::SharePicture(picture, FPrinterCaption);
}
