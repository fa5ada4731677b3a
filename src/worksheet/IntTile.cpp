/*
 * Paints a coloured tile with two rows of three texts and a small chart between them, and runs a
 * button action when it is clicked. A direct refresh message reaches SetMessenger, which lets the
 * links renew texts and colour and reads the chart's numbers from a record table; painting then
 * uses only these stored results. The layout is worked out afresh from the texts and the tile's
 * size whenever it is needed: natural widths decide a row's scale, the scale decides each text's
 * room, and the room decides how a text is cut and placed. Links must be given their worksheet
 * before they are updated, so UpdateLinks attaches them first.
 */
#include "IntTile.h"

#include "ComponentProperties.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "Language.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilParse.h"
#include "UtilWorksheet.h"

#include <QDropEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

QString TileIntOptions()
{
    return QStringLiteral("ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,"
                          "ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,ioOverview,ioPopup");
}

TIntTile::TIntTile(QWidget *parent)
    : TControl(parent)
    , FColorLink(new TIntDirectLink(this))
{
    // The loop variable is a reference to the pointer, so the array itself is filled. All links
    // have to exist before AttachLinks runs below.
    for (TIntDirectLink *&link : FTextLinks)
        link = new TIntDirectLink(this);
    FSpark.SetColor(0xFFFFFFFF);
    setAcceptDrops(true);
    AttachDesignerPopup(this);
    AttachLinks();
}

QString TIntTile::IntOptions() const
{
    return TileIntOptions();
}

void TIntTile::Init()
{
    SetAlign(Client);
    SetText(0, Ln(QStringLiteral("Tile")));
    // The three texts of the upper row start at size 14, those of the lower row at 12.
    for (int i = 0; i < TextCount; ++i)
        SetTextSize(i, i < 3 ? 14 : 12);
}

bool TIntTile::AfterDrop()
{
    IWorksheetEditors *editors = WorksheetEditors();
    if (!editors)
        return true; // no dialog to ask with: the tile keeps its text
    QString result;
    // A cancelled dialog returns false and leaves the text as it was.
    if (!editors->EditString(QStringLiteral("Tile"), FTexts[0], false, result))
        return false;
    SetText(0, result);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Links, colour and spark

void TIntTile::AttachLinks()
{
    // Sets the worksheet anew on every call, since the tile may have been moved to another one.
    QObject *worksheet = WorksheetOf(this);
    FColorLink->SetOwner(worksheet);
    for (TIntDirectLink *link : FTextLinks)
        link->SetOwner(worksheet);
}

bool TIntTile::event(QEvent *event)
{
    // The designer's link wizard offers the objects of the link's worksheet, so the links know it
    // as soon as the tile is placed, not only after the first refresh.
    if (event->type() == QEvent::ParentChange)
        AttachLinks();
    return TControl::event(event);
}

// The name is passed on to each link and says what was refreshed. The colour is worked out last,
// from the value its link then holds.
void TIntTile::UpdateLinks(const QString &name)
{
    AttachLinks();
    FColorLink->Update(name);
    for (int i = 0; i < TextCount; ++i) {
        TIntDirectLink *link = FTextLinks[i];
        link->Update(name);
        // A text without a link keeps what was typed; only linked texts are overwritten.
        if (link->Kind() != dkNone)
            SetText(i, link->Text());
    }
    UpdateColor();
}

// With a greater value of 100 and a less value of 50, 120 takes the greater colour, 50 the less
// colour, and 70 keeps FColor. Both limits belong to their ranges, and where the ranges overlap
// the greater one wins because it is tested first. A link without a number leaves FColor.
void TIntTile::UpdateColor()
{
    TAlphaColor color = FColor;
    const TVariant value = FColorLink->Value();
    if (FColorLink->Kind() != dkNone && value.IsNumeric()) {
        const double x = value.ToDouble();
        if (x >= FGreaterValue) {
            // Opaque black stands for no colour set: the tile then keeps FColor, and the less rule
            // is not tried instead.
            if (FGreaterColor != 0xFF000000)
                color = FGreaterColor;
        } else if (x <= FLessValue) {
            if (FLessColor != 0xFF000000)
                color = FLessColor;
        }
    }
    // The result is kept apart from FColor, so the chosen colour returns once the value leaves the
    // range.
    FDrawColor = color;
    update();
}

void TIntTile::UpdateSpark(const QString &name)
{
    QString tableName;
    QString fieldName;
    SplitKeyValue(FSparkLink, tableName, fieldName);
    // An empty name reloads in any case, as the setters need; otherwise only a refresh of the
    // linked table goes on, whatever the case of its name.
    if (!name.isEmpty() && name.trimmed().toUpper() != tableName.trimmed().toUpper())
        return;
    // Cleared before the lookup, so a link that finds no active table or no number column leaves
    // an empty chart, which paintEvent skips, rather than old values.
    FSpark.Clear();
    QObject *worksheet = WorksheetOf(this);
    const auto *table =
        qobject_cast<const TIntTable *>(FindOwnedComponent(worksheet, tableName.trimmed()));
    const TIntTableColumn *column = table ? table->FindColumn(fieldName) : nullptr;
    if (column && column->IsDouble() && table->Active()) {
        const TCommandTable &result = table->Command().Table();
        // The numbers come from the reply in its own order, so sorting and grouping in the table's
        // view do not alter the chart.
        for (int r = 0; r < result.RecordCount(); ++r) {
            const double number = result.GetValue(r, column->FieldIndex).ToDouble();
            // A value that is not finite is entered as 0, which keeps one point for each record
            // and the scale finite.
            FSpark.Add(std::isfinite(number) ? number : 0, 0xFFFFFFFF);
        }
    }
    update();
}

bool TIntTile::WorksheetLoading() const
{
    // The cast only fits the parameter of WorksheetOf; the tile is not changed.
    const auto *frame = qobject_cast<const TIntFrame *>(WorksheetOf(const_cast<TIntTile *>(this)));
    return frame && frame->Loading();
}

void TIntTile::SetMessenger(const TMessenger &messenger)
{
    // Refreshes during loading are passed over, when the linked objects may not all exist yet.
    if (messenger.Kind() != mkDirectRefresh || WorksheetLoading())
        return;
    UpdateLinks(messenger.Parameter());
    UpdateSpark(messenger.Parameter());
}

// ---------------------------------------------------------------------------------------------
// Painting

namespace {

// The distance of the texts from the tile's edges, and the least room between two texts.
constexpr double TileInset = 5;
constexpr double TileGap = 5;

// Text2 and Text3 wrap; the others keep to one line.
bool TextWraps(int index)
{
    return index == 1 || index == 2;
}

} // namespace

// A size of 0 means none is set, and the widget's own font size stays.
QFont TIntTile::StoredFont(int index) const
{
    QFont result = font();
    const double size = FTextSizes.at(index);
    if (std::isfinite(size) && size > 0)
        result.setPointSizeF(size);
    return result;
}

// The scale belongs to the whole row, so its texts shrink together and keep their proportions.
QFont TIntTile::TextFont(int index) const
{
    QFont result = StoredFont(index);
    const double scale = RowScale(index < 3 ? 0 : 3);
    if (scale < 1)
        result.setPointSizeF(result.pointSizeF() * scale);
    return result;
}

// The width on one line at the stored size, which callers multiply by a scale. It must not measure
// with TextFont: that asks RowScale, which asks RowMeets, which comes back here without end.
double TIntTile::NaturalWidth(int index) const
{
    const QString &text = FTexts.at(index);
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(StoredFont(index)).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).width();
}

// The argument first is 0 for the upper row and 3 for the lower. In a tile 200 wide, three texts
// of 60 just fit: the left one with its gap ends at 5 + 60 + 5 = 70, where the centred middle one
// starts. A left text of 61 would meet it.
bool TIntTile::RowMeets(int first, double scale) const
{
    const double left = NaturalWidth(first) * scale;
    const double middle = NaturalWidth(first + 1) * scale;
    const double right = NaturalWidth(first + 2) * scale;
    const double w = width();
    const double inner = std::max(0.0, w - 2 * TileInset);
    const double middleStart = w / 2 - middle / 2;
    const double middleEnd = w / 2 + middle / 2;
    // A pair is compared only when both texts exist. The last test covers an empty middle, where
    // the left and right texts can meet directly.
    return left > inner || middle > inner || right > inner ||
           (left > 0 && middle > 0 && TileInset + left + TileGap > middleStart) ||
           (middle > 0 && right > 0 && middleEnd + TileGap > w - TileInset - right) ||
           (left > 0 && right > 0 && TileInset + left + TileGap > w - TileInset - right);
}

double TIntTile::RowScale(int first) const
{
    // Texts that would meet shrink first, to no less than 70 % of their size.
    for (const double scale : {1.0, 0.9, 0.8, 0.7}) {
        // The largest step that fits is taken: a row that would need 0.85 gets 0.8.
        if (!RowMeets(first, scale))
            return scale;
    }
    // Returned even if the texts still meet at that size; RowRoom then limits their widths.
    return 0.7;
}

std::array<double, 3> TIntTile::RowRoom(int first) const
{
    // The texts keep their places and widths as long as the row's texts do not meet: the left
    // one from the left edge, the middle one centred, the right one from the right edge. Where
    // they would meet even shrunk (a narrow phone screen), the middle text (the key figure) keeps
    // its width as far as the sides keep a little room, and the sides get what is left beside
    // it, so that no text runs into another.
    const double scale = RowScale(first);
    const double w = width();
    // The tile's full width stands for no limit, and FittedText relies on it to leave the text
    // uncut.
    if (!RowMeets(first, scale))
        return {w, w, w};
    const double left = NaturalWidth(first) * scale;
    const double middle = NaturalWidth(first + 1) * scale;
    const double right = NaturalWidth(first + 2) * scale;
    const double inner = std::max(0.0, w - 2 * TileInset);
    if (middle > 0) {
        // With 190 inside the edges and scaled widths of 80, 150 and 40, sides is 190 / 6 = 31.7,
        // the centre gets 190 - 2 * 36.7 = 116.7, and each side is left with 31.7. The lower bound
        // of the clamp cannot exceed its upper bound, because it is at most the middle width
        // itself.
        const double sides = std::min(std::max(left, right), inner / 6);
        const double centre =
            std::clamp(inner - 2 * (sides + TileGap), std::min(middle, inner / 3), middle);
        const double side = std::max(0.0, (inner - centre) / 2 - TileGap);
        return {side, centre, side};
    }
    // Without a middle text the two sides share the room by their widths: of 190 inside, 185
    // remain beside the gap, so widths of 300 and 70 get 150 and 35.
    if (left > 0 && right > 0) {
        const double shared = std::max(0.0, inner - TileGap);
        const double leftRoom = shared * left / (left + right);
        return {leftRoom, 0, shared - leftRoom};
    }
    // A single side text has the whole inner width to itself.
    return {inner, inner, inner};
}

QString TIntTile::FittedText(int index) const
{
    const QString &text = FTexts.at(index);
    if (text.isEmpty())
        return text;
    // The remainder picks the column: texts 1 and 4 are both in the middle of their rows.
    const double room = RowRoom(index < 3 ? 0 : 3).at(index % 3);
    if (room >= width())
        return text;
    return FitText(QFontMetricsF(TextFont(index)), text, room, TextWraps(index));
}

// Measures the text as it will be drawn, already cut and scaled. The width is held to the room,
// since a single word that cannot wrap may measure wider.
QSizeF TIntTile::TextExtent(int index) const
{
    if (FTexts.at(index).isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF metrics(TextFont(index));
    const int flags = TextWraps(index) ? Qt::TextWordWrap : 0;
    const double room = RowRoom(index < 3 ? 0 : 3).at(index % 3);
    const QSizeF size =
        metrics.boundingRect(QRectF(0, 0, room, height()), flags, FittedText(index)).size();
    return QSizeF(std::min(size.width(), room), size.height());
}

QRectF TIntTile::TextRect(int index) const
{
    const QSizeF size = TextExtent(index);
    const double w = size.width();
    double h = size.height();
    if (index < 3) {
        // A tile too low for both rows keeps the lower one whole and cuts the upper one short.
        double below = 0;
        for (int i = 3; i < TextCount; ++i)
            below = std::max(below, TextExtent(i).height());
        // In a tile 60 high with a lower row of 20, the upper row gets at most 60 - 10 - 20 - 5 =
        // 25. An empty lower row sets no limit.
        if (below > 0)
            h = std::min(h, std::max(0.0, height() - 2 * TileInset - below - TileGap));
    }
    const double column = index % 3;
    double left = TileInset;
    if (column == 1)
        left = width() / 2.0 - w / 2;
    else if (column == 2)
        left = width() - TileInset - w;
    // The upper row hangs from the top edge and the lower one stands on the bottom edge, so a
    // taller lower text grows upwards.
    const double top = index < 3 ? TileInset : height() - TileInset - h;
    return QRectF(left, top, w, h).intersected(QRectF(rect()));
}

// Takes the space between the tallest texts of both rows; the 10 is the inset plus the gap. At a
// height of 100 with rows of 20 and 15, the chart runs from 30 to 75.
QRectF TIntTile::SparkRect() const
{
    double above = 0;
    double below = 0;
    for (int i = 0; i < 3; ++i) {
        above = std::max(above, TextExtent(i).height());
        below = std::max(below, TextExtent(i + 3).height());
    }
    const QRectF spark(QPointF(5, above + 10), QPointF(width() - 5, height() - (below + 10)));
    return spark.intersected(QRectF(rect()));
}

void TIntTile::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.fillRect(QRectF(rect()), QColor::fromRgba(FDrawColor));
    painter.setPen(Qt::white);
    for (int i = 0; i < TextCount; ++i) {
        if (FTexts.at(i).isEmpty())
            continue;
        painter.setFont(TextFont(i));
        // TextRect already places each text at its measured size, so even the right-hand texts are
        // drawn from the left and top of their rectangles.
        int flags = Qt::AlignLeft | Qt::AlignTop;
        if (TextWraps(i))
            flags |= Qt::TextWordWrap;
        DrawFittedText(painter, TextRect(i), flags, FittedText(i));
    }
    if (!FSpark.Empty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        DrawSparkCell(FSpark,
                      FSparkLines ? CellDrawingEnums::clSparkLines : CellDrawingEnums::clSparkBars,
                      painter, SparkRect());
    }
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// Mouse and drops

void TIntTile::RunAction()
{
    RunButtonAction(this, FAction, FParameter1, FParameter2);
}

// On the desktop the action runs at the press, unless the designer takes the press for itself.
// Elsewhere the press is only noted and mouseReleaseEvent decides.
void TIntTile::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    FPressed = true;
    if (!DesktopMode || DesignMousePress(this, event))
        return;
    RunAction();
}

void TIntTile::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    // Moving off the tile before letting go cancels the click. The flag is cleared before the
    // action runs, so the tile no longer counts as pressed during it.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && !DesktopMode)
        RunAction();
}

void TIntTile::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    DesignEditText(
        this, FTexts[0], [this](const QString &text) { SetText(0, text); },
        QStringLiteral("Text1"));
}

void TIntTile::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}

namespace {

// Built for each event, so it follows the current DesignMode. Entering, moving and dropping use
// the same rule and therefore accept the same things.
TDropRule TileDropRule()
{
    TDropRule rule;
    rule.Condition = DesignMode;
    rule.Files = true;
    rule.Objects = true;
    rule.Option = QStringLiteral("DropToTile");
    return rule;
}

} // namespace

void TIntTile::dragEnterEvent(QDragEnterEvent *event)
{
    DesignDragMove(event, TileDropRule(), this);
}

void TIntTile::dragMoveEvent(QDragMoveEvent *event)
{
    DesignDragMove(event, TileDropRule(), this);
}

void TIntTile::dropEvent(QDropEvent *event)
{
    DesignDropItem(event, TileDropRule(), this,
                   [this](const TDragItem &item) { return DropItem(item); });
}

// A dropped file sets action, path and first text together. A dropped control only becomes the
// first parameter, by its object name, and the action stays as chosen. Anything else returns false
// with the tile unchanged.
bool TIntTile::DropItem(const TDragItem &item)
{
    if (item.Source == TDragItem::FileItem && item.Kind == FileItemTag) {
        FAction = ButtonActions::baOpen;
        FParameter1 = item.Path;
        SetText(0, item.Text);
    } else if (item.Source == TDragItem::Control && item.Dragged &&
               HasIntOption(item.Dragged, QStringLiteral("DropToTile"))) {
        FParameter1 = item.Dragged->objectName();
    } else {
        return false;
    }
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    // Closing the worksheet would otherwise drop the new link unasked.
    DesignAddModified();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Setters

void TIntTile::SetColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    UpdateColor();
}

void TIntTile::SetGreaterColor(TAlphaColor value)
{
    if (value == FGreaterColor)
        return;
    FGreaterColor = value;
    UpdateColor();
}

void TIntTile::SetGreaterValue(double value)
{
    // A limit that is not finite is ignored and the former one stays, so UpdateColor always
    // compares with a real number.
    if (value == FGreaterValue || !std::isfinite(value))
        return;
    FGreaterValue = value;
    UpdateColor();
}

void TIntTile::SetLessColor(TAlphaColor value)
{
    if (value == FLessColor)
        return;
    FLessColor = value;
    UpdateColor();
}

void TIntTile::SetLessValue(double value)
{
    if (value == FLessValue || !std::isfinite(value))
        return;
    FLessValue = value;
    UpdateColor();
}

// An index out of range is ignored. Setting a text does not detach its link, so the next refresh
// of a linked text replaces it.
void TIntTile::SetText(int index, const QString &value)
{
    if (index < 0 || index >= TextCount || FTexts[index] == value)
        return;
    FTexts[index] = value;
    update();
}

void TIntTile::SetTextSize(int index, double value)
{
    // A size that is not a number equals nothing, so it passes this test and is stored as 0, the
    // widget's own size.
    if (index < 0 || index >= TextCount || FTextSizes[index] == value)
        return;
    // A size that is not finite or absurd would stall the text layout.
    FTextSizes[index] = std::isfinite(value) ? std::clamp(value, 0.0, 400.0) : 0;
    update();
}

void TIntTile::SetSparkLink(const QString &value)
{
    if (value == FSparkLink)
        return;
    FSparkLink = value;
    // The empty name reloads the chart at once, without waiting for a refresh of the newly linked
    // table.
    UpdateSpark(QString());
}

void TIntTile::SetSparkLines(bool value)
{
    if (value == FSparkLines)
        return;
    FSparkLines = value;
    UpdateSpark(QString());
}

bool TIntTile::Margin() const
{
    return ControlMargin(this);
}

void TIntTile::SetMargin(bool value)
{
    SetControlMargin(this, value);
}
