#include "TableGrid.h"

#include "GridScrollBar.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilValue.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int CellPadding = 4;
constexpr int EdgeGrip = 4;
constexpr double MinimumColumnWidth = 10;
// The widest column the grid lays out: a stored width beyond it (a broken worksheet) would push
// the columns to its right out of every reach of the pixel arithmetic.
constexpr double MaximumColumnWidth = 100000;
constexpr int DragDistance = 6;
constexpr int ScrollDuration = 250; // ms of an animated scroll
const QColor LineColor(0xD0, 0xD0, 0xD0);
const QColor HeaderColor(0xF0, 0xF0, 0xF0);
const QColor AlternateColor(0xF5, 0xF5, 0xF5);

// Whether the key types a character (no shortcut, no control character).
bool StartsTyping(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

TTableGrid::TTableGrid(IGridRowSource *source, QWidget *parent)
    : QWidget(parent)
    , FSource(source)
    , FVertical(new TGridScrollBar(Qt::Vertical, this))
    , FHorizontal(new TGridScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hears of its own showing (see eventFilter).
    installEventFilter(this);
    FVertical->hide();
    FHorizontal->hide();
    connect(FVertical, &QScrollBar::valueChanged, this, [this](int value) {
        if (value == FTopRow)
            return;
        FTopRow = value;
        update();
    });
    connect(FHorizontal, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    FScrollAnimation = new QVariantAnimation(this);
    FScrollAnimation->setDuration(ScrollDuration);
    FScrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(FScrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { ScrollTo(value.toPoint()); });
    connect(FScrollAnimation, &QVariantAnimation::finished, this, &TTableGrid::Scrolled);
}

void TTableGrid::ResetRows()
{
    CloseEditor(false);
    FScrollAnimation->stop();
    FRowCount = std::max(0, FSource->SourceRowCount());
    FTopRow = 0;
    FSelected = -1;
    FScrollPending = false;
    UpdateScrollBars();
    update();
    emit RowsReset();
}

int TTableGrid::VisibleRowCount() const
{
    return std::max(1, RowArea().height() / FRowHeight);
}

int TTableGrid::MaxTopRow() const
{
    return std::max(0, FRowCount - VisibleRowCount());
}

void TTableGrid::SetTopRow(int row)
{
    const int top = std::clamp(row, 0, MaxTopRow());
    if (top == FTopRow)
        return;
    FTopRow = top;
    if (FBarHolds > 0)
        FBarValuePending = true;
    else
        FVertical->setValue(top);
    update();
}

void TTableGrid::SelectRow(int row)
{
    const int selected = row >= 0 && row < FRowCount ? row : -1;
    const bool changed = selected != FSelected;
    if (changed) {
        CloseEditor(true);
        FSelected = selected;
        update();
    }
    if (selected >= 0)
        ScrollToRow(selected);
    if (changed) {
        FSource->SourceSelectionChanged(selected);
        emit SelectedChanged(selected);
    }
}

void TTableGrid::ScrollToRow(int row)
{
    if (row < 0 || row >= FRowCount)
        return;
    // Without room for a whole row no row can come into sight. A grid that has no size yet
    // (its query ran before the layout) waits for one, rather than scroll down to a row it
    // cannot show and open with the rows above it out of sight.
    FScrollPending = RowArea().height() < FRowHeight;
    if (FScrollPending)
        return;
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + VisibleRowCount())
        SetTopRow(row - VisibleRowCount() + 1);
}

int TTableGrid::LeftOffset() const
{
    return SaneInt(LeftEdge());
}

int TTableGrid::LeftColumn() const
{
    return FHorizontal->value();
}

double TTableGrid::LeftEdge() const
{
    const int stop = FHorizontal->value();
    if (stop <= 0)
        return 0;
    const QList<double> stops = ColumnStops();
    return stops.isEmpty() ? 0 : stops.at(std::min<qsizetype>(stop, stops.size() - 1));
}

double TTableGrid::ShownWidth(int column) const
{
    const double width = FSource->SourceColumnWidth(column);
    return std::isfinite(width) ? std::clamp(width, 0.0, MaximumColumnWidth) : 0.0;
}

QList<double> TTableGrid::ColumnStops() const
{
    QList<double> stops;
    double left = 0;
    const int count = FSource->SourceColumnCount();
    for (int column = 0; column < count; ++column) {
        if (!FSource->SourceColumnVisible(column))
            continue;
        const double width = ShownWidth(column);
        if (width > 0)
            stops.append(left);
        left += width;
    }
    return stops;
}

int TTableGrid::LastStop(const QList<double> &stops, double total, int room)
{
    // Scrolled this far, the last column shows whole (unless it is wider than the room itself).
    qsizetype last = 0;
    while (last + 1 < stops.size() && total - stops.at(last) > room)
        ++last;
    return static_cast<int>(last);
}

int TTableGrid::StopAfter(int from, int dx) const
{
    const int last = FHorizontal->maximum();
    const int start = std::clamp(from, 0, last);
    const QList<double> stops = ColumnStops();
    if (dx == 0 || stops.isEmpty())
        return start;
    // As far as the step reaches without passing a column's left edge, one column at least.
    const double target = stops.at(start) + dx;
    int stop = start;
    if (dx > 0) {
        while (stop < last && stops.at(stop + 1) <= target)
            ++stop;
        return std::max(stop, std::min(start + 1, last));
    }
    while (stop > 0 && stops.at(stop - 1) >= target)
        --stop;
    return std::min(stop, std::max(start - 1, 0));
}

void TTableGrid::ScrollContentBy(int dx, int dy)
{
    QPoint from(FHorizontal->value(), FTopRow);
    QPoint start = from;
    if (FScrollAnimation->state() == QAbstractAnimation::Running) {
        start = FScrollAnimation->endValue().toPoint();
        FScrollAnimation->stop();
    }
    int rows = dy / FRowHeight;
    if (rows == 0 && dy != 0)
        rows = dy > 0 ? 1 : -1;
    const QPoint to(StopAfter(start.x(), dx), std::clamp(start.y() + rows, 0, MaxTopRow()));
    if (!isVisible() || to == from) {
        ScrollTo(to);
        emit Scrolled();
        return;
    }
    FScrollAnimation->setStartValue(from);
    FScrollAnimation->setEndValue(to);
    FScrollAnimation->start();
}

void TTableGrid::ScrollTo(const QPoint &place)
{
    FHorizontal->setValue(place.x());
    SetTopRow(place.y());
}

void TTableGrid::SetRowHeight(int height)
{
    FRowHeight = std::max(1, height);
    UpdateScrollBars();
    update();
}

void TTableGrid::SetAlternatingRows(bool value)
{
    FAlternating = value;
    update();
}

void TTableGrid::SetHeaderVisible(bool value)
{
    FHeader = value;
    UpdateScrollBars();
    update();
}

void TTableGrid::SetLines(bool value)
{
    FLines = value;
    update();
}

void TTableGrid::SetColumnResize(bool value)
{
    FResize = value;
    if (!value)
        FResizing = -1;
}

void TTableGrid::ColumnsChanged()
{
    UpdateScrollBars();
    update();
}

QSize TTableGrid::VerticalHint() const
{
    if (!FVerticalHint.isValid())
        FVerticalHint = FVertical->sizeHint();
    return FVerticalHint;
}

QSize TTableGrid::HorizontalHint() const
{
    if (!FHorizontalHint.isValid())
        FHorizontalHint = FHorizontal->sizeHint();
    return FHorizontalHint;
}

void TTableGrid::changeEvent(QEvent *event)
{
    // The bars follow the grid's style and font: their size hints may differ now.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        FVerticalHint = QSize();
        FHorizontalHint = QSize();
    }
    QWidget::changeEvent(event);
}

QRect TTableGrid::RowArea() const
{
    // A bar takes room when it is in sight: shown and the grid in sight too.
    const bool vertical = FBarHolds > 0 ? FVerticalShown && isVisible() : FVertical->isVisible();
    const bool horizontal =
        FBarHolds > 0 ? FHorizontalShown && isVisible() : FHorizontal->isVisible();
    const int right = width() - (vertical ? VerticalHint().width() : 0);
    const int bottom = height() - (horizontal ? HorizontalHint().height() : 0);
    return QRect(QPoint(0, HeaderHeight()), QPoint(right - 1, bottom - 1));
}

double TTableGrid::TotalWidth() const
{
    double total = 0;
    const int count = FSource->SourceColumnCount();
    for (int column = 0; column < count; ++column) {
        if (FSource->SourceColumnVisible(column))
            total += ShownWidth(column);
    }
    return total;
}

void TTableGrid::UpdateScrollBars()
{
    // The vertical bar shows when the rows do not fit; the horizontal one when the columns do
    // not. Each takes room from the other, so decide twice.
    const int barWidth = VerticalHint().width();
    const int barHeight = HorizontalHint().height();
    const double total = TotalWidth();
    bool vertical = false;
    bool horizontal = false;
    for (int pass = 0; pass < 2; ++pass) {
        const int rowsHeight = height() - HeaderHeight() - (horizontal ? barHeight : 0);
        vertical = FRowCount * FRowHeight > rowsHeight;
        horizontal = total > width() - (vertical ? barWidth : 0);
    }
    if (FBarHolds > 0) {
        // The rows follow the bars at once; the bars follow at the release.
        FVerticalShown = vertical;
        FHorizontalShown = horizontal;
        FTopRow = std::clamp(FTopRow, 0, MaxTopRow());
        FBarsPending = true;
        return;
    }
    FVertical->setVisible(vertical);
    FHorizontal->setVisible(horizontal);
    const QRect area = RowArea();
    FVertical->setGeometry(area.right() + 1, 0, barWidth, area.bottom() + 1);
    FHorizontal->setGeometry(0, area.bottom() + 1, area.right() + 1, barHeight);
    {
        const QSignalBlocker blocker(FVertical);
        FVertical->setRange(0, MaxTopRow());
        FVertical->setPageStep(VisibleRowCount());
        FTopRow = std::clamp(FTopRow, 0, MaxTopRow());
        FVertical->setValue(FTopRow);
    }
    // Sideways the bar counts columns: one step is one column, a page the columns in sight when
    // scrolled fully right, so the handle is as long as the share of the columns in sight.
    const QList<double> stops = ColumnStops();
    const int last = horizontal ? LastStop(stops, total, area.width()) : 0;
    FHorizontal->setRange(0, last);
    FHorizontal->setSingleStep(1);
    FHorizontal->setPageStep(std::max<int>(1, static_cast<int>(stops.size()) - last));
}

void TTableGrid::HoldScrollBars()
{
    if (FBarHolds++ > 0)
        return;
    FVerticalShown = !FVertical->isHidden();
    FHorizontalShown = !FHorizontal->isHidden();
    FBarsPending = false;
    FBarValuePending = false;
}

void TTableGrid::ReleaseScrollBars()
{
    if (FBarHolds == 0 || --FBarHolds > 0)
        return;
    if (FBarsPending)
        UpdateScrollBars();
    else if (FBarValuePending)
        FVertical->setValue(FTopRow);
    FBarsPending = false;
    FBarValuePending = false;
}

void TTableGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBars();
    if (FScrollPending) {
        FScrollPending = false;
        ScrollToRow(FSelected);
    }
}

void TTableGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = RowArea();
    painter.fillRect(rect(), palette().base());
    painter.setClipRect(area.intersected(event->rect()));
    PaintRows(painter, area);
    painter.setClipping(false);
    if (FHeader)
        PaintHeader(painter, area);
}

int TTableGrid::HeaderHeight() const
{
    if (!FHeader)
        return 0;
    return FSource->SourcePaintsCells() ? static_cast<int>(FRowHeight * 1.5) : FRowHeight;
}

void TTableGrid::PaintRows(QPainter &painter, const QRect &area) const
{
    const int columns = FSource->SourceColumnCount();
    const double left = -LeftEdge();
    const TGridTextLook look = FSource->SourceTextLook(font(), palette().color(QPalette::Text));
    const QFont plain = look.Font;
    QFont bold = plain;
    bold.setBold(true);
    const QColor text = look.Color;
    const QColor highlightText = palette().color(QPalette::HighlightedText);
    // A theme's selection colour under its selected text may read poorly (Fusion's white on
    // light blue is 3.7:1): the row is darkened as far as its text needs.
    const QColor highlight = ReadableGround(palette().color(QPalette::Highlight), highlightText);
    const bool paints = FSource->SourcePaintsCells();

    // Rows in sight only: the number of rows never matters here.
    const int last = std::min(FRowCount - 1, FTopRow + area.height() / FRowHeight);
    for (int row = FTopRow; row <= last; ++row) {
        const int top = area.top() + (row - FTopRow) * FRowHeight;
        const QRect line(area.left(), top, area.width(), FRowHeight);
        const bool selected = row == FSelected;
        QColor background = palette().color(QPalette::Base);
        if (selected)
            background = highlight;
        else if (FAlternating && row % 2 == 1)
            background = AlternateColor;
        if (background != palette().color(QPalette::Base))
            painter.fillRect(line, background);
        // The source's colours are chosen to read on the row's background.
        painter.setBackground(background);
        painter.setFont(FSource->SourceGroupRow(row) ? bold : plain);
        painter.setPen(selected ? highlightText : text);
        double x = left;
        for (int column = 0; column < columns; ++column) {
            if (!FSource->SourceColumnVisible(column))
                continue;
            const double width = ShownWidth(column);
            if (x > area.right())
                break; // the columns further right are out of sight
            if (x + width >= 0) {
                const QRect cell(SaneInt(x) + CellPadding, top, SaneInt(width) - 2 * CellPadding,
                                 FRowHeight);
                if (paints) {
                    painter.save();
                    painter.setClipRect(QRectF(x, top, width, FRowHeight), Qt::IntersectClip);
                    FSource->SourceDrawCell(painter, QRectF(cell), column, row,
                                            selected ? highlightText : text, painter.font());
                    painter.restore();
                } else if (const TGridCell value = FSource->SourceCell(column, row);
                           !value.Text.isEmpty()) {
                    painter.drawText(
                        cell, static_cast<int>(value.Alignment),
                        painter.fontMetrics().elidedText(value.Text, Qt::ElideRight, cell.width()));
                }
            }
            x += width;
            if (FLines)
                DrawGridLine(painter, QPointF(x - 1, top), QPointF(x - 1, top + FRowHeight - 1),
                             LineColor);
        }
        if (FLines)
            DrawGridLine(painter, QPointF(area.left(), top + FRowHeight - 1),
                         QPointF(area.right(), top + FRowHeight - 1), LineColor);
    }
}

void TTableGrid::PaintHeader(QPainter &painter, const QRect &area) const
{
    const QRect header(0, 0, area.width(), HeaderHeight());
    painter.fillRect(header, HeaderColor);
    const TGridTextLook look = FSource->SourceTextLook(font(), palette().color(QPalette::Text));
    painter.setFont(look.Font);
    const QColor text = look.Color;
    const int columns = FSource->SourceColumnCount();
    double x = -LeftEdge();
    for (int column = 0; column < columns && x <= area.right(); ++column) {
        if (!FSource->SourceColumnVisible(column))
            continue;
        const double width = ShownWidth(column);
        if (x + width < 0) {
            x += width;
            continue;
        }
        const QRect cell(SaneInt(x) + CellPadding, 0, SaneInt(width) - 2 * CellPadding,
                         HeaderHeight());
        if (FSource->SourcePaintsCells()) {
            painter.save();
            painter.setClipRect(QRectF(x, 0, width, HeaderHeight()), Qt::IntersectClip);
            FSource->SourceDrawHeader(painter, QRectF(x, 0, width, HeaderHeight()), column, text,
                                      look.Font);
            painter.restore();
        } else {
            painter.setPen(text);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(FSource->SourceColumnHeader(column),
                                                              Qt::ElideRight, cell.width()));
        }
        x += width;
        DrawGridLine(painter, QPointF(x - 1, 0), QPointF(x - 1, HeaderHeight() - 1), LineColor);
    }
    DrawGridLine(painter, QPointF(0, HeaderHeight() - 1),
                 QPointF(header.right(), HeaderHeight() - 1), LineColor);
}

int TTableGrid::ColumnEdgeAt(int x) const
{
    double edge = -LeftEdge();
    const int columns = FSource->SourceColumnCount();
    for (int column = 0; column < columns; ++column) {
        if (!FSource->SourceColumnVisible(column))
            continue;
        edge += ShownWidth(column);
        if (std::abs(x - edge) <= EdgeGrip)
            return column;
    }
    return -1;
}

void TTableGrid::mousePressEvent(QMouseEvent *event)
{
    if (parentWidget() && DesignMousePress(parentWidget(), event))
        return;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    if (position.y() < HeaderHeight()) {
        FResizing = FResize ? ColumnEdgeAt(position.x()) : -1;
        if (FResizing >= 0) {
            FResizeStart = position.x();
            FResizeWidth = ShownWidth(FResizing);
        } else {
            FPressed = ColumnAt(position.x());
            FPressX = position.x();
            FDragging = false;
        }
        return;
    }
    const QRect area = RowArea();
    if (!area.contains(position))
        return;
    SelectRow(FTopRow + (position.y() - area.top()) / FRowHeight);
}

void TTableGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (FResizing >= 0) {
        const double width =
            std::max(MinimumColumnWidth, FResizeWidth + position.x() - FResizeStart);
        FSource->SourceResizeColumn(FResizing, width);
        return;
    }
    if (FPressed >= 0 && FSource->SourceColumnMove() &&
        std::abs(position.x() - FPressX) >= DragDistance) {
        FDragging = true;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const bool edge = FResize && position.y() < HeaderHeight() && ColumnEdgeAt(position.x()) >= 0;
    if (edge)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void TTableGrid::mouseReleaseEvent(QMouseEvent *event)
{
    FResizing = -1;
    const int pressed = std::exchange(FPressed, -1);
    if (pressed >= 0) {
        const int x = event->position().toPoint().x();
        if (std::exchange(FDragging, false)) {
            unsetCursor();
            const int to = ColumnAt(x);
            if (to >= 0 && to != pressed)
                FSource->SourceMoveColumn(pressed, to);
        } else if (!Editing() && ColumnAt(x) == pressed) {
            FSource->SourceHeaderClick(pressed);
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TTableGrid::wheelEvent(QWheelEvent *event)
{
    QPoint delta = event->angleDelta();
    // Shift turns the wheel sideways, as in other programs; a sideways wheel or a touchpad's
    // sideways swipe comes sideways already.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    if (delta.x() != 0 && std::abs(delta.x()) >= std::abs(delta.y())) {
        // Columns that fit leave the turn to whatever holds the grid.
        event->setAccepted(WheelSideways(delta.x()));
        return;
    }
    const int steps = delta.y() / 40;
    if (steps != 0)
        SetTopRow(FTopRow - steps);
    event->accept();
}

bool TTableGrid::WheelSideways(int delta)
{
    const int last = FHorizontal->maximum();
    if (FHorizontal->isHidden() || last <= 0)
        return false;
    // A notch of a wheel is one column, as a click on the bar's arrow; a touchpad's many small
    // steps add up to one. A turn the other way starts afresh.
    constexpr qint64 Notch = QWheelEvent::DefaultDeltasPerStep;
    if ((delta > 0) != (FWheelSideways > 0))
        FWheelSideways = 0;
    const qint64 turned = qint64(FWheelSideways) + delta;
    const qint64 columns = turned / Notch;
    FWheelSideways = static_cast<int>(turned % Notch);
    if (columns == 0)
        return true;
    if (FScrollAnimation->state() == QAbstractAnimation::Running) {
        // A running scroll ends at once where it was heading; the wheel goes on from there.
        const QPoint end = FScrollAnimation->endValue().toPoint();
        FScrollAnimation->stop();
        ScrollTo(end);
        emit Scrolled();
    }
    const qint64 column = std::clamp<qint64>(FHorizontal->value() - columns, 0, last);
    if (column == 0 || column == last)
        FWheelSideways = 0;
    FHorizontal->setValue(static_cast<int>(column));
    return true;
}

void TTableGrid::keyPressEvent(QKeyEvent *event)
{
    if (FRowCount == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if ((event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return) && FSelected >= 0 &&
        EditSelectedRow())
        return;
    // A character typed on a row starts its editor with that character, as desktop grids do.
    if (FSelected >= 0 && StartsTyping(*event) && EditSelectedRow()) {
        QCoreApplication::sendEvent(FEditor, event);
        return;
    }
    const int page = VisibleRowCount();
    int row = FSelected < 0 ? FTopRow : FSelected;
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = FRowCount - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SelectRow(std::clamp(row, 0, FRowCount - 1));
}

bool TTableGrid::EditSelectedRow()
{
    for (int column = 0; column < FSource->SourceColumnCount(); ++column) {
        if (FSource->SourceColumnVisible(column) && EditCell(column, FSelected))
            return true;
    }
    return false;
}

double TTableGrid::ColumnLeft(int column) const
{
    double left = -LeftEdge();
    for (int index = 0; index < column; ++index) {
        if (FSource->SourceColumnVisible(index))
            left += ShownWidth(index);
    }
    return left;
}

double TTableGrid::ColumnWidthFor(double textWidth)
{
    // The text's whole pixels, the padding on both sides and the column's line.
    return std::ceil(std::max(0.0, textWidth)) + 2 * CellPadding + 1;
}

int TTableGrid::ColumnAt(int x) const
{
    double left = -LeftEdge();
    const int columns = FSource->SourceColumnCount();
    for (int column = 0; column < columns; ++column) {
        if (!FSource->SourceColumnVisible(column))
            continue;
        const double right = left + ShownWidth(column);
        if (x >= left && x < right)
            return column;
        left = right;
    }
    return -1;
}

void TTableGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    const QRect area = RowArea();
    if (event->button() == Qt::LeftButton && area.contains(position)) {
        const int row = FTopRow + (position.y() - area.top()) / FRowHeight;
        if (EditCell(ColumnAt(position.x()), row))
            return;
    }
    QWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

bool TTableGrid::EditCell(int column, int row)
{
    if (column < 0 || row < 0 || row >= FRowCount || !FSource->SourceCellEditable(column, row))
        return false;
    CloseEditor(false);
    SelectRow(row);
    ScrollToRow(row);
    FEditColumn = column;
    FEditRow = row;
    FEditor = new QLineEdit(this);
    FEditor->setFrame(false);
    FEditor->setText(FSource->SourceEditText(column, row));
    FEditor->selectAll();
    const QRect area = RowArea();
    FEditor->setGeometry(SaneInt(ColumnLeft(column)), area.top() + (row - FTopRow) * FRowHeight,
                         SaneInt(ShownWidth(column)) - 1, FRowHeight - 1);
    connect(FEditor, &QLineEdit::editingFinished, this, [this] { CloseEditor(true); });
    FEditor->installEventFilter(this);
    FEditor->show();
    FEditor->setFocus();
    return true;
}

void TTableGrid::CloseEditor(bool commit)
{
    if (!FEditor)
        return;
    // Taken first: writing the value may select another row, which closes the editor again.
    QLineEdit *editor = std::exchange(FEditor, nullptr);
    const QString text = editor->text();
    const bool changed = editor->isModified();
    editor->removeEventFilter(this);
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    setFocus();
    if (commit && changed)
        FSource->SourceEnterValue(FEditColumn, FEditRow, text);
}

bool TTableGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Show && FBarHolds == 0) {
        // Out of sight the bars take no room, so the rows and the bars were laid out without
        // them; in sight (a tab brought forward, a window shown at the size it already had, with
        // no resize to follow) they are laid out again.
        UpdateScrollBars();
        return false;
    }
    if (watched == FEditor && event->type() == QEvent::KeyPress) {
        // Handled here: the line edit lets Return and Enter through to the grid, which would
        // open the editor again.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            CloseEditor(key != Qt::Key_Escape);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
