/*
 * Edits a map chart: its values, colour ranges and filters on list pages, and on a picture page
 * the point that an item has on the template picture. LoadMapChart sets FMap before it builds the
 * menus and fills the lists, and the code tests FMap before using it. On the picture page the
 * selected item, the chart's areas and the drawn marker belong together: placing or deleting a
 * point changes the area first, then renews the item's text and redraws the picture from the
 * areas.
 */
#include "EditorMapChart.h"

#include "EditorReference.h"
#include "EditorString.h"
#include "EditorValue.h"
#include "IntColorRange.h"
#include "IntFilter.h"
#include "IntMapChart.h"
#include "IntMapChartArea.h"
#include "IntValueItem.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilFilter.h"
#include "UtilFormat.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "WorkInspector.h"

#include <QFileDialog>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The plain item name is kept under this role because the visible text can carry the "Active"
// suffix, which must not get into a lookup.
constexpr int NameRole = Qt::UserRole;

} // namespace

TEditorMapChartForm::TEditorMapChartForm()
    : TEditorDataForm(QStringLiteral("EditorMapChartForm"))
{
    QWidget *properties = AddPropertiesPage();
    FEditNulls = AddCheckBox(properties, QStringLiteral("EditNulls"), QStringLiteral("Show Nulls"),
                             [this](bool checked) {
                                 if (!FMap)
                                     return;
                                 FMap->SetNulls(checked);
                                 DesignAddModified();
                                 UpdateInspectorRows();
                             });

    // The callbacks read FMap when the page asks for its entries, because the constructor runs
    // before LoadMapChart sets it.
    FValues = AddListPage(
        QStringLiteral("TabValues"), QStringLiteral("Values"), QStringLiteral("MenuBarValues"),
        QStringLiteral("ListValues"), QStringLiteral("PopupValues"),
        [this] { return CollectionEntries(FMap ? FMap->Values() : nullptr); },
        [](const QObject *entry) { return TEditorValueForm::ValueText(entry); });
    PageMenu(FValues, QStringLiteral("New"));
    FValues->AddCommand(QStringLiteral("Copy"), [this] { CopyValue(); });
    FValues->AddCommand(QStringLiteral("Delete"), [this] { DeleteValue(); });
    FValues->AddCommand(QStringLiteral("Format"),
                        [this] { EditSelectedRow(FValues, QStringLiteral("Format")); });
    FValues->AddCommand(
        QStringLiteral("Activate"), [this] { ActivateValue(); }, true);
    FValues->AddCommand(
        QStringLiteral("Visual Script"),
        [this] { EditSelectedRow(FValues, QStringLiteral("VisualScript")); }, true);
    AddMoveCommands(FValues, [this](TListMove move) { MoveValue(move); });
    // The key needs its own registration; adding a command named "Delete" does not bind it.
    FValues->SetDeleteCommand([this] { DeleteValue(); });
    connect(FValues->List(), &QListWidget::itemDoubleClicked, this,
            [this] { EditSelectedRow(FValues, QStringLiteral("Format")); });
    SetValueFieldDrop(FValues,
                      [this](TFieldKind kind, TFieldCalc calc, const QString &field,
                             const QString &caption) { NewValue(kind, calc, field, caption); });

    // This page must keep its place after the properties and the values, since LoadMapChart
    // selects it by index.
    TabControl()->addTab(NewImagePage(), Ln(QStringLiteral("Image")));

    FRanges = AddListPage(
        QStringLiteral("TabRanges"), QStringLiteral("Ranges"), QStringLiteral("MenuBarRanges"),
        QStringLiteral("ListRanges"), QStringLiteral("PopupRanges"),
        [this] { return CollectionEntries(FMap ? FMap->ColorRanges() : nullptr); },
        [](const QObject *entry) {
            // The page hands over plain objects; one of another type gives an empty line.
            const auto *range = qobject_cast<const TIntColorRange *>(entry);
            return range ? RangeText(range) : QString();
        });
    FRanges->AddCommand(QStringLiteral("New"), [this] { NewRange(); });
    FRanges->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteRange(); }, true);
    AddMoveCommands(FRanges, [this](TListMove move) { MoveRange(move); });
    FRanges->SetDeleteCommand([this] { DeleteRange(); });
    connect(FRanges->List(), &QListWidget::itemDoubleClicked, this,
            [this] { EditSelectedRow(FRanges, QStringLiteral("Color")); });

    // The page reaches the filters only through these callbacks, each of which tests FMap at the
    // time of the call.
    FFilters = AddFiltersPage(
        [this] { return FMap ? FMap->Filters() : nullptr; },
        [this](const QString &name) { return FMap ? FMap->AddFilter(name) : nullptr; },
        [this](int index) {
            if (FMap)
                FMap->DeleteFilter(index);
        });

    // Another item means another marker, so the picture is drawn again. FItems exists only after
    // NewImagePage has run.
    connect(FItems, &TEditorListPage::SelectionChanged, this, &TEditorMapChartForm::DrawImage);
    resize(520, 420);
}

QWidget *TEditorMapChartForm::EditedControl() const
{
    return FMap;
}

QWidget *TEditorMapChartForm::NewImagePage()
{
    auto *page = new QSplitter(Qt::Horizontal);
    page->setObjectName(QStringLiteral("TabImage"));
    // The lines here are item names, not objects, so this list is built directly and its selection
    // redraws the picture instead of loading the inspector.
    FItems = new TEditorListPage(QStringLiteral("MenuBarItems"), QStringLiteral("ListItems"),
                                 QStringLiteral("PopupItems"));
    FItems->AddCommand(QStringLiteral("Delete"), [this] { DeleteItemPoint(); });
    FItems->AddCommand(QStringLiteral("Refresh"), [this] { RefreshItems(); });
    FItems->SetDeleteCommand([this] { DeleteItemPoint(); });
    FItems->setMinimumWidth(100);
    page->addWidget(FItems);

    auto *right = new QWidget;
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QMenuBar(right);
    bar->setObjectName(QStringLiteral("MenuBarImage"));
    bar->setNativeMenuBar(false);
    QAction *load = bar->addAction(Ln(QStringLiteral("Load")));
    load->setObjectName(QStringLiteral("Load"));
    connect(load, &QAction::triggered, this, &TEditorMapChartForm::LoadTemplateClick);
    layout->addWidget(bar);
    auto *scroll = new QScrollArea(right);
    scroll->setBackgroundRole(QPalette::Dark);
    // The picture unscaled at the top-left corner, so that a pixel of it is a pixel here.
    FImage = new QLabel;
    FImage->setObjectName(QStringLiteral("Image"));
    FImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FImage->setCursor(Qt::CrossCursor);
    FImage->setContextMenuPolicy(Qt::ActionsContextMenu);
    FImage->addAction(load);
    // A QLabel has no signal for a mouse press; eventFilter catches the press and passes its
    // position to PlacePoint.
    FImage->installEventFilter(this);
    // The label fills the view, so that a press beside the picture reaches it too.
    scroll->setWidgetResizable(true);
    scroll->setWidget(FImage);
    layout->addWidget(scroll, 1);
    page->addWidget(right);
    // Extra width goes to the picture, not to the item list.
    page->setStretchFactor(1, 1);
    return page;
}

void TEditorMapChartForm::LoadMapChart(TIntMapChart *map, bool dragDrop)
{
    // Set first, because the calls below read the table, the filters and the reference through
    // FMap.
    FMap = map;
    BuildNewMenus();
    BuildFilterMenu();
    LoadObject(map, TabControl());
    RefreshItems();
    // Index 2 relies on the constructor's tab order: properties, values, picture.
    if (dragDrop)
        TabControl()->setCurrentIndex(2);
}

void TEditorMapChartForm::BuildNewMenus()
{
    // The fields depend on the chart's table, so these menus can be built only once a chart is
    // loaded.
    AddValueFieldMenus(FValues, LoadFields(FMap ? FMap->Table() : QString()),
                       [this](TFieldKind kind, TFieldCalc calc, const QString &field,
                              const QString &caption) { NewValue(kind, calc, field, caption); });
}

QString TEditorMapChartForm::RangeText(const TIntColorRange *range)
{
    // A range from 0 to 1500.5 reads "0.00 - 1,500.50" in English notation.
    return FormatNumber(QStringLiteral("#,##0.00"), range->Min()) + QStringLiteral(" - ") +
           FormatNumber(QStringLiteral("#,##0.00"), range->Max());
}

void TEditorMapChartForm::ReloadProperties()
{
    FEditNulls->setChecked(FMap && FMap->Nulls());
}

void TEditorMapChartForm::FormActivate()
{
    // Only the values and the filters page hand their selection to the inspector.
    const QWidget *page = TabControl()->currentWidget();
    if (FMap && isVisible() && (page == FValues || page == FFilters))
        TEditorDataForm::FormActivate();
}

// ---------------------------------------------------------------------------------------------
// Values, ranges

void TEditorMapChartForm::NewValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                                   const QString &caption)
{
    if (FMap)
        ShowAdded(FMap->AddValue(kind, calc, field, caption));
}

void TEditorMapChartForm::CopyValue()
{
    // The caption dialog runs its own event loop, during which the value or the chart can be
    // destroyed. The guarded pointer becomes null in that case, which is why both are tested again
    // after the dialog.
    const QPointer<TIntValueItem> old = qobject_cast<TIntValueItem *>(SelectedEntry(FValues));
    QString caption;
    if (!old || !EditStringModal(QStringLiteral("Caption"), old->FieldCaption(), false, caption))
        return;
    if (FMap && old)
        ShowAdded(FMap->CopyValue(old, caption));
}

void TEditorMapChartForm::DeleteValue()
{
    // The row is checked against the collection as well as for -1, so a list that is out of step
    // with the chart cannot delete past the end.
    const int index = FValues->Selected();
    if (FMap && index >= 0 && index < FMap->Values()->Count())
        DeleteEntry(FValues, index, [this](int at) { FMap->DeleteValue(at); });
}

void TEditorMapChartForm::ActivateValue()
{
    const auto *item = qobject_cast<const TIntValueItem *>(SelectedEntry(FValues));
    if (!FMap || !item)
        return;
    // The chart is told the active value by its caption, not by its position in the list.
    FMap->SetValue(item->FieldCaption());
    if (TWorkInspector *inspector = WorkInspector())
        inspector->CheckRefresh(FMap);
    DesignAddModified();
}

void TEditorMapChartForm::MoveValue(TListMove move)
{
    // The values keep their request order only on the next query: no query now.
    if (FMap)
        MoveCollectionItem(FValues, FMap->Values(), move);
}

void TEditorMapChartForm::NewRange()
{
    if (FMap)
        ShowAdded(FMap->AddRange());
}

void TEditorMapChartForm::DeleteRange()
{
    const int index = FRanges->Selected();
    // As for the values, the row must also exist in the chart's own collection before it is
    // deleted.
    if (FMap && index >= 0 && index < FMap->ColorRanges()->Count())
        DeleteEntry(FRanges, index, [this](int at) { FMap->DeleteRange(at); });
}

void TEditorMapChartForm::MoveRange(TListMove move)
{
    // The first matching range decides: a new order may give other colours.
    if (FMap && MoveCollectionItem(FRanges, FMap->ColorRanges(), move))
        FMap->CheckConnect();
}

// ---------------------------------------------------------------------------------------------
// Picture page

QString TEditorMapChartForm::SelectedItem() const
{
    // An item can stay current after it has been deselected, so both are tested. An empty name
    // stands for no selection, and the callers rely on that.
    const QListWidgetItem *item = FItems->List()->currentItem();
    return item && item->isSelected() ? item->data(NameRole).toString() : QString();
}

QString TEditorMapChartForm::ItemText(const QString &item, bool active)
{
    // An item North with a point reads "North (Active)"; without one it is just "North".
    return active ? item + QStringLiteral(" (") + Ln(QStringLiteral("Active")) + u')' : item;
}

void TEditorMapChartForm::RenewItemText()
{
    QListWidgetItem *item = FItems->List()->currentItem();
    if (!item || !FMap)
        return;
    // Only the current line is rewritten, after looking its area up again. This keeps the
    // selection and avoids loading the items anew, but the area must already be changed when this
    // is called.
    const QString name = item->data(NameRole).toString();
    item->setText(ItemText(name, FMap->Areas()->FindItem(name) >= 0));
}

void TEditorMapChartForm::RefreshItems()
{
    // Without a reference there is no dimension to load items from, so the list and the areas stay
    // as they are.
    if (!FMap || FMap->Reference().isEmpty())
        return;
    QStringList items;
    const bool loaded = LoadDimensionItems(FMap->Reference(), items, MaxItems);
    items = SortedNamesNoCase(items);
    // The areas are looked up once per item: a search of all areas for each item would make a
    // map of many regions slow to open.
    const QLocale locale;
    // The areas are collected in upper case for the "Active" mark, so case does not matter there.
    // The test for unknown items compares the exact spelling: an area "north" beside an item
    // "North" counts as unknown and leads to CheckItems.
    QSet<QString> areas;
    bool unknown = false;
    {
        const QSet<QString> known(items.cbegin(), items.cend());
        for (int i = 0; i < FMap->Areas()->Count(); ++i) {
            const QString &item = FMap->Areas()->Items(i)->Item();
            areas.insert(locale.toUpper(item));
            unknown = unknown || !known.contains(item);
        }
    }
    // A failed or cut reply would delete the points of items it merely lacks.
    if (loaded && items.size() < MaxItems && unknown) {
        FMap->Areas()->CheckItems(items);
        FMap->UpdateMapChart();
        DesignAddModified();
        // CheckItems may have changed the areas, so the names collected before it can no longer be
        // used for the marks.
        areas.clear();
        for (int i = 0; i < FMap->Areas()->Count(); ++i)
            areas.insert(locale.toUpper(FMap->Areas()->Items(i)->Item()));
    }
    // Filling with no lines empties the list without SelectionChanged, so the picture is not drawn
    // for a half-built list.
    FItems->Fill({}, -1);
    for (const QString &name : std::as_const(items)) {
        // Given the list as its parent, the new line appends itself and belongs to the list.
        auto *item = new QListWidgetItem(ItemText(name, areas.contains(locale.toUpper(name))),
                                         FItems->List());
        item->setData(NameRole, name);
    }
    if (FItems->List()->count() > 0)
        FItems->List()->setCurrentRow(0);
    // Selecting the first row already draws through SelectionChanged; this call is needed for an
    // empty list, where no selection changes.
    DrawImage();
}

void TEditorMapChartForm::DeleteItemPoint()
{
    const QString item = SelectedItem();
    // An item without a point ends here, so the worksheet is not flagged for a deletion that
    // changes nothing.
    if (!FMap || item.isEmpty() || FMap->Areas()->FindItem(item) < 0)
        return;
    FMap->Areas()->DeleteItem(item);
    // Comes after the deletion, because the text is derived from whether an area is still found.
    RenewItemText();
    DrawImage();
    DesignAddModified();
}

void TEditorMapChartForm::PlacePoint(const QPointF &pixel)
{
    const QString item = SelectedItem();
    if (!FMap || item.isEmpty())
        return;
    // The picture is shown unscaled from the label's corner, so the position of the press can be
    // compared with its size directly.
    const QImage picture = FMap->TemplatePicture();
    const int x = static_cast<int>(pixel.x());
    const int y = static_cast<int>(pixel.y());
    // A picture of 400 by 300 accepts x from 0 to 399 and y from 0 to 299. The unrounded position
    // is tested for the lower bound, because the cast turns -0.5 into 0. A null picture has width
    // 0, so no press lies inside it. A press outside removes the item's point if it has one, and
    // otherwise returns without flagging a change.
    if (pixel.x() >= 0 && pixel.y() >= 0 && x <= picture.width() - 1 && y <= picture.height() - 1)
        FMap->Areas()->AddEditItem(item, x, y);
    else if (FMap->Areas()->FindItem(item) >= 0)
        FMap->Areas()->DeleteItem(item);
    else
        return;
    RenewItemText();
    DrawImage();
    DesignAddModified();
}

bool TEditorMapChartForm::LoadTemplateFile(const QString &path)
{
    // Read into a copy first: a file that is no picture leaves the template alone.
    QImage picture;
    if (!FMap || !picture.load(path) || picture.isNull())
        return false;
    // Asked only after the file has been read, so an unreadable file brings no question.
    const bool transparent = ConfirmDialog(Ln(QStringLiteral("Convert white to transparent?")),
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    // The picture is prepared whatever the answer; the answer only sets the transparency argument.
    PrepareTemplateBitmap(picture, transparent, true);
    FMap->SetTemplatePicture(picture);
    DrawImage();
    DesignAddModified();
    return true;
}

void TEditorMapChartForm::LoadTemplateClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        Ln(QStringLiteral("Bitmap File")) + QStringLiteral(" (*.bmp);;") +
            Ln(QStringLiteral("All Files")) + QStringLiteral(" (*)"));
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        LoadTemplateFile(path);
}

void TEditorMapChartForm::DrawImage()
{
    // Starts from the chart's picture on each call, which removes the previous marker. QImage
    // copies on write, so the marker is painted into FEditorImage and does not reach the template.
    FEditorImage = FMap ? FMap->TemplatePicture() : QImage();
    const int index = FMap ? FMap->Areas()->FindItem(SelectedItem()) : -1;
    // No area, or one outside the picture, leaves the picture without a marker.
    const TIntMapChartArea *area = index >= 0 ? FMap->Areas()->Items(index) : nullptr;
    if (area && !FEditorImage.isNull() && area->X() >= 0 && area->X() <= FEditorImage.width() &&
        area->Y() >= 0 && area->Y() <= FEditorImage.height()) {
        // A 16-pixel square: a broad white frame between two thin black ones, visible on any
        // region colour.
        QPainter painter(&FEditorImage);
        // The square is centred on the point: X 100 and Y 50 give a square from 92, 42 to 108, 58.
        const QRectF square(area->X() - 8, area->Y() - 8, 16, 16);
        painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A pen is centred on its line, so 5 pixels at an inset of 3.5 cover 1 to 6 pixels from
        // the edge.
        painter.drawRect(square.adjusted(3.5, 3.5, -3.5, -3.5));
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The black lines cover 0 to 1 and 5 to 6 pixels from the edge. The inner one overlaps the
        // white frame, so it has to be drawn after it, which leaves 4 pixels of white between
        // them.
        painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.drawRect(square.adjusted(5.5, 5.5, -5.5, -5.5));
    }
    // The painter has ended with the block above, so the image is finished when it is converted.
    FImage->setPixmap(QPixmap::fromImage(FEditorImage));
}

bool TEditorMapChartForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FImage && event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the label, which is what PlacePoint expects.
        PlacePoint(static_cast<QMouseEvent *>(event)->position());
        return true;
    }
    return TEditorDataForm::eventFilter(watched, event);
}

void OpenMapChartEditor(TIntMapChart *map, bool dragDrop)
{
    // dragDrop matters only for a new form: an editor already open for this map is brought to the
    // front without being loaded again, and a null map opens nothing.
    ShowContentEditor<TEditorMapChartForm>(
        map, [map, dragDrop](TEditorMapChartForm *form) { form->LoadMapChart(map, dragDrop); });
}
