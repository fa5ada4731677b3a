/*
 * Keeps a worksheet's cell layout as three collections (columns, rows and placed objects) and
 * turns them into pixel geometry for the child controls. An item's setters announce a change
 * through its collection, whose Changed signal makes the layout request a realign and repaint
 * itself. AlignChildren first finds cells for children without an item, then works out the column
 * and row sizes and sets the geometry of the children from their items. Those sizes are calculated
 * anew on each request, so there is no cached copy to keep in step. Loading and Loaded bracket
 * reading; in between, children without an item are left alone.
 */
#include "IntGrid.h"

#include "Language.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

TCellSizeStyle StyleOf(TCellSizeItem::TSizeStyle style)
{
    // Percent leaves the switch for the final return, so a value outside the enumeration is
    // treated as a percentage too.
    switch (style) {
    case TCellSizeItem::Absolute:
        return TCellSizeStyle::Absolute;
    case TCellSizeItem::Auto:
        return TCellSizeStyle::Auto;
    case TCellSizeItem::Percent:
        break;
    }
    return TCellSizeStyle::Percent;
}

QColor ColorOfAlpha(TAlphaColor color)
{
    return QColor::fromRgba(color);
}

// Tells the item's collection, and so the layout that owns it, that the item changed.
void NotifyCollection(const TCollectionItem *item)
{
    // An item without a collection has nobody to tell. Otherwise the empty update pair is the
    // announcement itself; it changes nothing.
    if (TCollection *collection = item->Collection()) {
        collection->BeginUpdate();
        collection->EndUpdate();
    }
}

} // namespace

void TCellSizeItem::SetSizeStyle(TSizeStyle value)
{
    // The setters do not compare with the old value, so setting the same value again still
    // notifies. Callers that set many items put an update around them.
    FSizeStyle = value;
    NotifyCollection(this);
}

void TCellSizeItem::SetValue(double value)
{
    FValue = value;
    NotifyCollection(this);
}

TCellSize TCellSizeItem::CellSize() const
{
    return {StyleOf(FSizeStyle), FValue};
}

TCellSizeItem *TCellSizeCollection::AddSize(TCellSizeItem::TSizeStyle style, double value)
{
    // CreateItem of this collection makes nothing but TCellSizeItem, which is what the cast relies
    // on.
    auto *item = static_cast<TCellSizeItem *>(Add());
    item->SetSizeStyle(style);
    item->SetValue(value);
    return item;
}

QList<TCellSize> TCellSizeCollection::CellSizes() const
{
    QList<TCellSize> sizes;
    for (int i = 0; i < Count(); ++i)
        sizes.append(SizeItem(i)->CellSize());
    return sizes;
}

bool TCellSizeCollection::DesignDelete(int index, QString &error)
{
    // The layout passes itself as parent when it creates its collections. A collection with
    // another parent has no placed objects to look after and deletes the plain way.
    auto *grid = qobject_cast<TIntGrid *>(parent());
    if (!grid)
        return TCollection::DesignDelete(index, error);
    return grid->DeleteCellSize(this == grid->ColumnCollection(), index, error);
}

void TControlItem::SetColumn(int value)
{
    // Only the lower end is limited. The item does not know how many columns the layout has, so
    // users of the value check the upper end themselves.
    FColumn = std::max(0, value);
    NotifyCollection(this);
}

void TControlItem::SetColumnSpan(int value)
{
    // A span below 1 would cover no cell, so 0 and negative values become 1.
    FColumnSpan = std::max(1, value);
    NotifyCollection(this);
}

void TControlItem::SetControl(QWidget *value)
{
    FControl = value;
    NotifyCollection(this);
}

void TControlItem::SetRow(int value)
{
    FRow = std::max(0, value);
    NotifyCollection(this);
}

void TControlItem::SetRowSpan(int value)
{
    FRowSpan = std::max(1, value);
    NotifyCollection(this);
}

TCellItem TControlItem::CellItem() const
{
    // The last value tells whether an object stands in the cells. FControl turns null by itself
    // when the widget is destroyed, so the item may outlive its object and then counts as holding
    // none.
    return {FColumn, FRow, FColumnSpan, FRowSpan, !FControl.isNull()};
}

TControlItem *TControlCollection::AddControl(QWidget *control, int column, int row)
{
    // The update holds the item's separate changes together until the object, column and row are
    // all set.
    BeginUpdate();
    auto *item = static_cast<TControlItem *>(Add());
    item->SetControl(control);
    item->SetColumn(column);
    item->SetRow(row);
    EndUpdate();
    return item;
}

QList<TCellItem> TControlCollection::CellItems() const
{
    QList<TCellItem> items;
    for (int i = 0; i < Count(); ++i)
        items.append(ControlItem(i)->CellItem());
    return items;
}

TIntGrid::TIntGrid(QWidget *parent)
    : TControl(parent)
    , FColumns(new TCellSizeCollection(this))
    , FRows(new TCellSizeCollection(this))
    , FControls(new TControlCollection(this))
    , FIntOptions(QStringLiteral("ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,"
                                 "ioEditCut,ioEditCopy,ioEditPaste,ioEditDuplicate,ioEditClear,"
                                 "ioLayout,ioPopup"))
{
    AttachDesignerPopup(this);
    setAcceptDrops(true);
    for (TCollection *collection :
         {static_cast<TCollection *>(FColumns), static_cast<TCollection *>(FRows),
          static_cast<TCollection *>(FControls)}) {
        // A repaint is needed besides the realign, because the cell lines drawn in design mode
        // follow the column and row sizes.
        connect(collection, &TCollection::Changed, this, [this] {
            RequestRealign();
            update();
        });
    }
}

void TIntGrid::SetColor(TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

bool TIntGrid::Margin() const
{
    return ControlMargin(this);
}

void TIntGrid::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

bool TIntGrid::IsEmpty() const
{
    for (int i = 0; i < FControls->Count(); ++i) {
        if (FControls->ControlItem(i)->Control())
            return false;
    }
    return true;
}

int TIntGrid::EmptyCount() const
{
    return EmptyCellCount(FControls->CellItems(), FColumns->Count(), FRows->Count());
}

void TIntGrid::Init()
{
    const TRegistryIni ini(SettingsFileName);
    const QString section = QStringLiteral("Grid");
    Init(ini.ReadInteger(section, QStringLiteral("Columns"), 10),
         ini.ReadInteger(section, QStringLiteral("Rows"), 10),
         ini.ReadBool(section, QStringLiteral("Header"), false), 0xFFFFFFFF);
}

void TIntGrid::Init(int columns, int rows, bool fixed, TAlphaColor color)
{
    SetAlign(Client);
    SetColor(color);
    // With at least one column and one row, the divisions for the percentages below cannot divide
    // by zero.
    columns = std::clamp(columns, 1, 100);
    rows = std::clamp(rows, 1, 100);
    FColumns->BeginUpdate();
    FRows->BeginUpdate();
    FColumns->Clear();
    for (int c = 0; c < columns; ++c)
        FColumns->AddSize(TCellSizeItem::Percent, 100.0 / columns);
    FRows->Clear();
    for (int r = 0; r < rows; ++r) {
        // The fixed first row takes 50 and the others share 100 percent: 5 rows give one of 50 and
        // four of 25 percent. A single fixed row never reaches the division by rows - 1.
        if (fixed && r == 0)
            FRows->AddSize(TCellSizeItem::Absolute, 50);
        else if (fixed)
            FRows->AddSize(TCellSizeItem::Percent, 100.0 / (rows - 1));
        else
            FRows->AddSize(TCellSizeItem::Percent, 100.0 / rows);
    }
    FRows->EndUpdate();
    FColumns->EndUpdate();
}

TControlItem *TIntGrid::FindControl(const QWidget *control) const
{
    // Without this check a null argument would match an item whose object has been destroyed.
    if (!control)
        return nullptr;
    for (int i = 0; i < FControls->Count(); ++i) {
        if (FControls->ControlItem(i)->Control() == control)
            return FControls->ControlItem(i);
    }
    return nullptr;
}

bool TIntGrid::FindControl(const QWidget *control, QPoint &cell) const
{
    const TControlItem *item = FindControl(control);
    if (!item)
        return false;
    cell = QPoint(item->Column(), item->Row());
    return true;
}

bool TIntGrid::FindControl(const QWidget *control, QRect &cells) const
{
    const TControlItem *item = FindControl(control);
    if (!item)
        return false;
    // Both corners of the QRect are inclusive, hence the - 1: column 2 with span 3 gives columns 2
    // to 4, a width of 3.
    cells =
        QRect(QPoint(item->Column(), item->Row()),
              QPoint(item->Column() + item->ColumnSpan() - 1, item->Row() + item->RowSpan() - 1));
    return true;
}

// The object is not known here, so the cells of an object that already stands in the layout count
// as covered, unlike in PlaceControl.
bool TIntGrid::CanPlaceControl(const QPointF &point) const
{
    const QList<TCellItem> items = FControls->CellItems();
    const QPoint cell = MouseCell(point);
    if (cell.x() >= 0 && !IsCellCovered(items, cell.x(), cell.y()))
        return true;
    return FirstFreeCell(items, FColumns->Count(), FRows->Count()).has_value();
}

bool TIntGrid::PlaceControl(QWidget *control, int size, const QPointF &point)
{
    if (!control)
        return false;
    // The object's own cells count as free: it may move within the layout.
    QList<TCellItem> items;
    for (int i = 0; i < FControls->Count(); ++i) {
        if (FControls->ControlItem(i)->Control() != control)
            items.append(FControls->ControlItem(i)->CellItem());
    }
    QPoint cell = MouseCell(point);
    // The size mode applies only to the cell under the point. An object sent to the first free
    // cell instead keeps a span of one cell.
    QSize span(1, 1);
    if (cell.x() >= 0 && !IsCellCovered(items, cell.x(), cell.y())) {
        span = PlacementSpan(items, FColumns->Count(), FRows->Count(), cell.x(), cell.y(), size);
    } else {
        // Checked before anything changes: a full layout refuses the object and leaves it as it
        // was.
        const std::optional<QPoint> free = FirstFreeCell(items, FColumns->Count(), FRows->Count());
        if (!free)
            return false;
        cell = *free;
    }
    control->hide();
    // Removing the old item and adding the new one form one update. The old item must go first, or
    // an object moved within the layout would have two.
    FControls->BeginUpdate();
    RemoveControl(control);
    TControlItem *item = FControls->AddControl(control, cell.x(), cell.y());
    if (span.width() > 1)
        item->SetColumnSpan(span.width());
    if (span.height() > 1)
        item->SetRowSpan(span.height());
    FControls->EndUpdate();
    // The item exists before the object becomes a child; otherwise PlaceStrays could take it for a
    // child without a cell and give it a second item.
    control->setParent(this);
    // Undoes the hide above, and is needed for a new parent in any case, since QWidget::setParent
    // hides the widget.
    control->show();
    AlignChildren();
    return true;
}

// Only makes the item, with a span of one cell; the object's parent is not changed here.
TControlItem *TIntGrid::AddControlExpanding(QWidget *control)
{
    if (const std::optional<QPoint> free =
            FirstFreeCell(FControls->CellItems(), FColumns->Count(), FRows->Count())) {
        return FControls->AddControl(control, free->x(), free->y());
    }
    switch (FExpandStyle) {
    case AddRows:
        // A row has no cells without a column, so an empty layout gets both. AddColumns does the
        // same the other way round.
        if (FColumns->Count() == 0)
            FColumns->AddSize(TCellSizeItem::Percent, 100);
        FRows->AddSize(TCellSizeItem::Percent, 100);
        // The new row is the last one: with 3 full rows it gets index 3, and the object goes into
        // its first column.
        return FControls->AddControl(control, 0, FRows->Count() - 1);
    case AddColumns:
        if (FRows->Count() == 0)
            FRows->AddSize(TCellSizeItem::Percent, 100);
        FColumns->AddSize(TCellSizeItem::Percent, 100);
        return FControls->AddControl(control, FColumns->Count() - 1, 0);
    case FixedSize:
        break;
    }
    return nullptr;
}

void TIntGrid::RemoveControl(const QWidget *control)
{
    // Runs backwards because deleting an item moves the later ones down by one, and goes on after
    // a match so that no second item of the object remains.
    for (int i = FControls->Count() - 1; i >= 0; --i) {
        if (FControls->ControlItem(i)->Control() == control)
            FControls->Delete(i);
    }
}

bool TIntGrid::DeleteCellSize(bool columns, int index, QString &error)
{
    TCellSizeCollection *sizes = columns ? FColumns : FRows;
    // An index out of range is refused without a message; error stays as the caller passed it.
    if (index < 0 || index >= sizes->Count())
        return false;
    // All items are checked before anything changes, so a refusal leaves the layout as it was. An
    // object in column 2 with span 3 blocks columns 2, 3 and 4, but not 5. Items without an object
    // block nothing.
    for (int i = 0; i < FControls->Count(); ++i) {
        const TControlItem *item = FControls->ControlItem(i);
        const int first = columns ? item->Column() : item->Row();
        const int span = std::max(1, columns ? item->ColumnSpan() : item->RowSpan());
        if (item->Control() && index >= first && index < first + span) {
            error = Ln(columns ? QStringLiteral("Cannot delete a column that contains controls")
                               : QStringLiteral("Cannot delete a row that contains controls"));
            return false;
        }
    }
    // Sizes and items are updated together, so that the new count and the moved positions belong
    // to one change.
    sizes->BeginUpdate();
    FControls->BeginUpdate();
    sizes->Delete(index);
    for (int i = 0; i < FControls->Count(); ++i) {
        TControlItem *item = FControls->ControlItem(i);
        // Deleting column 3 moves an item from column 5 to 4. Items that start at or before the
        // deleted index stay; those with an object end before it, as checked above.
        if (columns && item->Column() > index)
            item->SetColumn(item->Column() - 1);
        else if (!columns && item->Row() > index)
            item->SetRow(item->Row() - 1);
    }
    FControls->EndUpdate();
    sizes->EndUpdate();
    return true;
}

// Gives the size that the objects ask for in each column or row, for the cells sized as Auto. A
// column or row without a suitable object stays at 0.
QList<double> TIntGrid::AutoExtents(bool columns) const
{
    const int count = columns ? FColumns->Count() : FRows->Count();
    QList<double> extents(count, 0.0);
    for (int i = 0; i < FControls->Count(); ++i) {
        const TControlItem *item = FControls->ControlItem(i);
        const auto *control = qobject_cast<const TControl *>(item->Control());
        if (!control)
            continue;
        const int index = columns ? item->Column() : item->Row();
        const int span = columns ? item->ColumnSpan() : item->RowSpan();
        // An object over several cells does not say how much each of them needs, so it is left
        // out, as is an item outside the layout.
        if (span != 1 || index < 0 || index >= count)
            continue;
        const TBounds *m = control->Margins();
        const double extent = columns ? control->Size()->Width() + m->Left() + m->Right()
                                      : control->Size()->Height() + m->Top() + m->Bottom();
        // The largest object decides: one 80 wide with margins of 5 and 5 asks for 90 and wins
        // over one that asks for 70. AlignChildren takes the same margins off again.
        extents[index] = std::max(extents.at(index), extent);
    }
    return extents;
}

QList<double> TIntGrid::ColumnExtents() const
{
    return CellExtents(FColumns->CellSizes(), width(), AutoExtents(true));
}

QList<double> TIntGrid::RowExtents() const
{
    return CellExtents(FRows->CellSizes(), height(), AutoExtents(false));
}

QRectF TIntGrid::ItemRect(const TControlItem *item) const
{
    if (!item)
        return QRectF();
    return CellRect(ColumnExtents(), RowExtents(), item->Column(), item->Row(), item->ColumnSpan(),
                    item->RowSpan());
}

QPoint TIntGrid::MouseCell(const QPointF &point) const
{
    return MouseCellOf(ColumnExtents(), RowExtents(), point);
}

int TIntGrid::MouseColumn(double x) const
{
    return MouseIndex(ColumnExtents(), width(), x);
}

int TIntGrid::MouseRow(double y) const
{
    return MouseIndex(RowExtents(), height(), y);
}

void TIntGrid::OpenEditor()
{
    if (DesignMode && WorksheetEditors())
        WorksheetEditors()->OpenGridEditor(this);
}

void TIntGrid::PlaceStrays()
{
    // During reading a child may be there before its item. Placing it now would give it a cell
    // that its own item does not name.
    if (FReading)
        return;
    for (QObject *child : children()) {
        auto *control = qobject_cast<TControl *>(child);
        if (!control || FindControl(control))
            continue;
        if (!AddControlExpanding(control))
            control->hide(); // no room: kept, but not shown
    }
}

void TIntGrid::AlignChildren()
{
    // Must come before the sizes are calculated, since placing a child can add a row or column.
    PlaceStrays();
    // Calculated once for all items: setting a child's geometry below must not shift the cells of
    // the next ones.
    const QList<double> columns = ColumnExtents();
    const QList<double> rows = RowExtents();
    for (int i = 0; i < FControls->Count(); ++i) {
        const TControlItem *item = FControls->ControlItem(i);
        auto *control = qobject_cast<TControl *>(item->Control());
        // An item may name an object that now has another parent; its geometry is not this
        // layout's to set.
        if (!control || control->parentWidget() != this)
            continue;
        const QRectF cell = CellRect(columns, rows, item->Column(), item->Row(), item->ColumnSpan(),
                                     item->RowSpan());
        const TBounds *m = control->Margins();
        const QRectF inner = cell.adjusted(m->Left(), m->Top(), -m->Right(), -m->Bottom());
        control->setGeometry(PixelRect(inner));
    }
}

void TIntGrid::SetMessenger(const TMessenger &messenger)
{
    if (messenger.Kind() == mkTemplate)
        LoadTemplate();
}

void TIntGrid::Loading()
{
    FReading = true;
}

void TIntGrid::Loaded()
{
    // Reset before the realign is requested, so that the realign can place the children that were
    // read without an item.
    FReading = false;
    RequestRealign();
}

void TIntGrid::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    // Opaque black is the default colour and stands for no fill: the background stays as the base
    // class painted it.
    if (FColor != 0xFF000000)
        painter.fillRect(rect(), ColorOfAlpha(FColor));
    if (!DesignMode)
        return;
    painter.setPen(QPen(QColor::fromRgba(0xFFC0C0C0), 1));
    const QList<double> columns = ColumnExtents();
    const QList<double> rows = RowExtents();
    double x = 0;
    // Lines are drawn only between cells, not at the far edge: widths of 100, 50 and 50 give lines
    // at 100 and 150.
    for (qsizetype c = 0; c + 1 < columns.size(); ++c) {
        x += columns.at(c);
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    double y = 0;
    for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
        y += rows.at(r);
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

void TIntGrid::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    DesignMousePress(this, event);
}

void TIntGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    // OpenEditor checks for design mode itself, so the editor needs both modes.
    if (DesktopMode)
        OpenEditor();
}

void TIntGrid::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}

// Dragging and dropping share this one rule, so what is accepted while moving over the layout is
// judged by the same terms on the drop.
TDropRule TIntGrid::DropRule() const
{
    TDropRule rule;
    rule.DatabaseKinds = ControlDatabaseKinds();
    rule.Files = true;
    rule.Objects = true;
    rule.Option = QStringLiteral("DropToGrid");
    return rule;
}

void TIntGrid::dragEnterEvent(QDragEnterEvent *event)
{
    DesignDragMove(event, DropRule(), this);
}

void TIntGrid::dragMoveEvent(QDragMoveEvent *event)
{
    DesignDragMove(event, DropRule(), this);
}

void TIntGrid::dropEvent(QDropEvent *event)
{
    DesignDrop(event, DropRule(), this);
}
