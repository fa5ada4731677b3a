#include "EditorMapChart.h"

#include "EditorReference.h"
#include "EditorString.h"
#include "IntColorRange.h"
#include "IntFilter.h"
#include "IntMapChart.h"
#include "IntMapChartArea.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilDraw.h"
#include "UtilFilter.h"
#include "UtilFormat.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "WorkInspector.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int NameRole = Qt::UserRole;
// The database panel's kinds that the values list takes.
constexpr int DimensionKind = 13;
constexpr int NumberFieldKind = 15;

// The new-item menu of a list page, first in its menu bar and its pop-up menu.
QMenu *AddNewMenu(TEditorListPage *page, const QString &name)
{
    auto *menu = new QMenu(Ln(QStringLiteral("New")), page);
    menu->setObjectName(name);
    page->MenuBar()->addMenu(menu);
    page->Popup()->addMenu(menu);
    return menu;
}

} // namespace

TEditorMapChartForm::TEditorMapChartForm()
    : TEditorContentForm(QStringLiteral("EditorMapChartForm"))
{
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("TabControl"));

    auto *properties = new QWidget;
    properties->setObjectName(QStringLiteral("TabProperties"));
    auto *propertiesLayout = new QVBoxLayout(properties);
    FEditNulls = new QCheckBox(Ln(QStringLiteral("Show Nulls")), properties);
    FEditNulls->setObjectName(QStringLiteral("EditNulls"));
    propertiesLayout->addWidget(FEditNulls);
    propertiesLayout->addStretch(1);
    connect(FEditNulls, &QCheckBox::toggled, this, [this](bool checked) {
        if (FUpdate || !FMap)
            return;
        FMap->SetNulls(checked);
        DesignAddModified();
        if (TWorkInspector *inspector = WorkInspector())
            inspector->CheckRefresh(FMap);
    });
    FTabs->addTab(properties, Ln(QStringLiteral("Properties")));

    FValues = new TEditorListPage(QStringLiteral("MenuBarValues"), QStringLiteral("ListValues"),
                                  QStringLiteral("PopupValues"));
    FValues->setObjectName(QStringLiteral("TabValues"));
    FNewValue = AddNewMenu(FValues, QStringLiteral("MenuValuesNew"));
    FValues->AddCommand(QStringLiteral("Delete"), [this] { DeleteValue(); });
    FValues->AddCommand(
        QStringLiteral("Activate"), [this] { ActivateValue(); }, true);
    AddMoveCommands(FValues, [this](TListMove move) { MoveValue(move); });
    FValues->SetDeleteCommand([this] { DeleteValue(); });
    FTabs->addTab(FValues, Ln(QStringLiteral("Values")));

    FTabs->addTab(NewImagePage(), Ln(QStringLiteral("Image")));

    FRanges = new TEditorListPage(QStringLiteral("MenuBarRanges"), QStringLiteral("ListRanges"),
                                  QStringLiteral("PopupRanges"));
    FRanges->setObjectName(QStringLiteral("TabRanges"));
    FRanges->AddCommand(QStringLiteral("New"), [this] { NewRange(); });
    FRanges->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteRange(); }, true);
    AddMoveCommands(FRanges, [this](TListMove move) { MoveRange(move); });
    FRanges->SetDeleteCommand([this] { DeleteRange(); });
    FTabs->addTab(FRanges, Ln(QStringLiteral("Ranges")));

    FFilters = new TEditorListPage(QStringLiteral("MenuBarFilters"), QStringLiteral("ListFilters"),
                                   QStringLiteral("PopupFilters"));
    FFilters->setObjectName(QStringLiteral("TabFilters"));
    FNewFilter = AddNewMenu(FFilters, QStringLiteral("MenuFiltersNew"));
    FFilters->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteFilter(); }, true);
    AddMoveCommands(FFilters, [this](TListMove move) { MoveFilter(move); });
    FFilters->SetDeleteCommand([this] { DeleteFilter(); });
    FTabs->addTab(FFilters, Ln(QStringLiteral("Filters")));

    ClientLayout()->addWidget(FTabs);
    for (TEditorListPage *page : {FValues.data(), FFilters.data()}) {
        page->List()->setAcceptDrops(true);
        page->List()->viewport()->setAcceptDrops(true);
        page->List()->viewport()->installEventFilter(this);
    }
    connect(FValues, &TEditorListPage::SelectionChanged, this, [this] {
        ShowSelected(FValues, [this](int i) -> QObject * { return FMap->Values()->Items(i); });
    });
    connect(FRanges, &TEditorListPage::SelectionChanged, this, [this] {
        ShowSelected(FRanges, [this](int i) -> QObject * { return FMap->ColorRanges()->Items(i); });
    });
    connect(FFilters, &TEditorListPage::SelectionChanged, this, [this] {
        ShowSelected(FFilters, [this](int i) -> QObject * { return FMap->Filters()->Items(i); });
    });
    connect(FItems, &TEditorListPage::SelectionChanged, this, &TEditorMapChartForm::DrawImage);
    connect(FTabs, &QTabWidget::currentChanged, this, &TEditorMapChartForm::FormActivate);
    resize(520, 420);
}

QWidget *TEditorMapChartForm::NewImagePage()
{
    auto *page = new QSplitter(Qt::Horizontal);
    page->setObjectName(QStringLiteral("TabImage"));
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
    FImage->installEventFilter(this);
    // The label fills the view, so that a press beside the picture reaches it too.
    scroll->setWidgetResizable(true);
    scroll->setWidget(FImage);
    layout->addWidget(scroll, 1);
    page->addWidget(right);
    page->setStretchFactor(1, 1);
    return page;
}

void TEditorMapChartForm::LoadMapChart(TIntMapChart *map, bool dragDrop)
{
    FMap = map;
    BuildNewMenus();
    LoadObject(map, FTabs);
    RefreshItems();
    if (dragDrop)
        FTabs->setCurrentIndex(2);
}

void TEditorMapChartForm::BuildNewMenus()
{
    FNewValue->clear();
    FNewFilter->clear();
    if (!FMap)
        return;
    QStringList dimensions;
    QStringList numbers;
    LoadTableFields(FMap->Table(), &dimensions, &numbers, nullptr, nullptr, nullptr, false);
    const auto submenu = [this](const QString &caption, const QStringList &fields,
                                TFieldCalc calc) {
        QMenu *menu = FNewValue->addMenu(Ln(caption));
        menu->setObjectName(caption);
        for (const QString &field : fields)
            menu->addAction(field, this, [this, field, calc] { NewValue(fkDouble, calc, field); });
    };
    submenu(QStringLiteral("Dimension (Count)"), dimensions, fcCountItems);
    submenu(QStringLiteral("Number"), numbers, fcSum);
    QStringList conversions;
    LoadTableDateDimensions(FMap->Table(), conversions);
    submenu(QStringLiteral("Time Conversion (Count)"), conversions, fcCountItems);
    FNewValue->addAction(Ln(QStringLiteral("Calculation")), this,
                         &TEditorMapChartForm::NewCalculation);
    TNamedObjectList filters;
    LoadFilterNames(FMap, filters);
    for (const TNamedObject &filter : filters) {
        const QPointer<QObject> object = filter.Object;
        FNewFilter->addAction(filter.Text, this, [this, object] {
            if (object)
                NewFilter(object->objectName());
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Lists

QString TEditorMapChartForm::ValueText(const TIntValueItem *item)
{
    QString kind = FieldKindText(item->Kind());
    if (item->HasGroups())
        kind += u'/' + Ln(QStringLiteral("Group"));
    return item->FieldCaption() + QStringLiteral(" (") + kind + u')';
}

QString TEditorMapChartForm::RangeText(const TIntColorRange *range)
{
    return FormatNumber(QStringLiteral("#,##0.00"), range->Min()) + QStringLiteral(" - ") +
           FormatNumber(QStringLiteral("#,##0.00"), range->Max());
}

void TEditorMapChartForm::Reload()
{
    if (!FMap)
        return;
    FUpdate = true;
    FEditNulls->setChecked(FMap->Nulls());
    const QObject *inspected = WorkInspector() ? WorkInspector()->InspectedObject() : nullptr;
    QStringList lines;
    int select = -1;
    for (int i = 0; i < FMap->Values()->Count(); ++i) {
        lines.append(ValueText(FMap->Values()->Items(i)));
        if (FMap->Values()->Items(i) == inspected)
            select = i;
    }
    FValues->Fill(lines, select);
    lines.clear();
    select = -1;
    for (int i = 0; i < FMap->ColorRanges()->Count(); ++i) {
        lines.append(RangeText(FMap->ColorRanges()->Items(i)));
        if (FMap->ColorRanges()->Items(i) == inspected)
            select = i;
    }
    FRanges->Fill(lines, select);
    lines.clear();
    select = -1;
    TNamedObjectList named;
    LoadFilterNames(FMap, named);
    for (int i = 0; i < FMap->Filters()->Count(); ++i) {
        const QString name = FMap->Filters()->Items(i)->Name();
        QString line = name;
        for (const TNamedObject &object : named)
            if (object.Object && object.Object->objectName() == name)
                line = object.Text;
        lines.append(line);
        if (FMap->Filters()->Items(i) == inspected)
            select = i;
    }
    FFilters->Fill(lines, select);
    FUpdate = false;
}

void TEditorMapChartForm::ShowSelected(TEditorListPage *page,
                                       const std::function<QObject *(int)> &itemAt)
{
    TWorkInspector *inspector = WorkInspector();
    if (FUpdate || !FMap || !inspector || page->Filling())
        return;
    const int index = page->Selected();
    if (QObject *item = index >= 0 ? itemAt(index) : nullptr)
        inspector->Load(item, true);
    else if (page == FValues || page == FFilters)
        inspector->ClearAll(false);
}

void TEditorMapChartForm::FormActivate()
{
    if (FUpdate || !FMap || !isVisible())
        return;
    if (FTabs->currentWidget() == FValues)
        ShowSelected(FValues, [this](int i) -> QObject * { return FMap->Values()->Items(i); });
    else if (FTabs->currentWidget() == FFilters)
        ShowSelected(FFilters, [this](int i) -> QObject * { return FMap->Filters()->Items(i); });
}

void TEditorMapChartForm::Added(QObject *item)
{
    if (TWorkInspector *inspector = WorkInspector(); inspector && item)
        inspector->Load(item, true);
    Reload();
    DesignAddModified();
}

void TEditorMapChartForm::Deleted(int index, int remaining,
                                  const std::function<QObject *(int)> &itemAt)
{
    if (TWorkInspector *inspector = WorkInspector()) {
        inspector->ClearAll(false);
        if (remaining > 0)
            inspector->Load(itemAt(std::clamp(index, 0, remaining - 1)), true);
    }
    Reload();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Values, ranges, filters

void TEditorMapChartForm::NewValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                                   const QString &caption)
{
    if (FMap)
        Added(FMap->AddValue(kind, calc, field, caption));
}

void TEditorMapChartForm::NewCalculation()
{
    QString caption;
    if (FMap && EditStringModal(Ln(QStringLiteral("Caption")),
                                Ln(QStringLiteral("Calculated Number")), false, caption))
        NewValue(fkCalcDouble, fcSum, Ln(QStringLiteral("Calculated")), caption);
}

void TEditorMapChartForm::DeleteValue()
{
    const int index = FValues->Selected();
    if (!FMap || index < 0)
        return;
    FMap->DeleteValue(index);
    Deleted(index, FMap->Values()->Count(),
            [this](int i) -> QObject * { return FMap->Values()->Items(i); });
}

void TEditorMapChartForm::ActivateValue()
{
    const int index = FValues->Selected();
    if (!FMap || index < 0)
        return;
    FMap->SetValue(FMap->Values()->Items(index)->FieldCaption());
    if (TWorkInspector *inspector = WorkInspector())
        inspector->CheckRefresh(FMap);
    DesignAddModified();
}

void TEditorMapChartForm::MoveValue(TListMove move)
{
    const int index = FValues->Selected();
    const int target = FMap ? MoveTarget(move, index, FMap->Values()->Count()) : -1;
    if (target < 0)
        return;
    // The fields keep their request order only on the next query: no query now.
    FMap->Values()->Move(index, target);
    Reload();
    FValues->List()->setCurrentRow(target);
    DesignAddModified();
}

void TEditorMapChartForm::NewRange()
{
    if (FMap)
        Added(FMap->AddRange());
}

void TEditorMapChartForm::DeleteRange()
{
    const int index = FRanges->Selected();
    if (!FMap || index < 0)
        return;
    FMap->DeleteRange(index);
    Deleted(index, FMap->ColorRanges()->Count(),
            [this](int i) -> QObject * { return FMap->ColorRanges()->Items(i); });
}

void TEditorMapChartForm::MoveRange(TListMove move)
{
    const int index = FRanges->Selected();
    const int target = FMap ? MoveTarget(move, index, FMap->ColorRanges()->Count()) : -1;
    if (target < 0)
        return;
    FMap->ColorRanges()->Move(index, target);
    // The first matching range decides: a new order may give other colours.
    FMap->CheckConnect();
    Reload();
    FRanges->List()->setCurrentRow(target);
    DesignAddModified();
}

void TEditorMapChartForm::NewFilter(const QString &name)
{
    if (FMap)
        Added(FMap->AddFilter(name));
}

void TEditorMapChartForm::DeleteFilter()
{
    const int index = FFilters->Selected();
    if (!FMap || index < 0)
        return;
    FMap->DeleteFilter(index);
    Deleted(index, FMap->Filters()->Count(),
            [this](int i) -> QObject * { return FMap->Filters()->Items(i); });
}

void TEditorMapChartForm::MoveFilter(TListMove move)
{
    const int index = FFilters->Selected();
    const int target = FMap ? MoveTarget(move, index, FMap->Filters()->Count()) : -1;
    if (target < 0)
        return;
    FMap->Filters()->Move(index, target);
    Reload();
    FFilters->List()->setCurrentRow(target);
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Picture page

QString TEditorMapChartForm::SelectedItem() const
{
    const QListWidgetItem *item = FItems->List()->currentItem();
    return item && item->isSelected() ? item->data(NameRole).toString() : QString();
}

QString TEditorMapChartForm::ItemText(const QString &item) const
{
    const bool active = FMap && FMap->Areas()->FindItem(item) >= 0;
    return active ? item + QStringLiteral(" (") + Ln(QStringLiteral("Active")) + u')' : item;
}

void TEditorMapChartForm::RenewItemText()
{
    if (QListWidgetItem *item = FItems->List()->currentItem())
        item->setText(ItemText(item->data(NameRole).toString()));
}

void TEditorMapChartForm::RefreshItems()
{
    if (!FMap || FMap->Reference().isEmpty())
        return;
    QStringList items;
    const bool loaded = LoadDimensionItems(FMap->Reference(), items, MaxItems);
    items = SortedNamesNoCase(items);
    // A failed or cut reply would delete the points of items it merely lacks.
    if (loaded && items.size() < MaxItems && FMap->Areas()->Count() > 0) {
        const int before = FMap->Areas()->Count();
        FMap->Areas()->CheckItems(items);
        if (FMap->Areas()->Count() != before) {
            FMap->UpdateMapChart();
            DesignAddModified();
        }
    }
    FItems->Fill({}, -1);
    for (const QString &name : std::as_const(items)) {
        auto *item = new QListWidgetItem(ItemText(name), FItems->List());
        item->setData(NameRole, name);
    }
    if (FItems->List()->count() > 0)
        FItems->List()->setCurrentRow(0);
    DrawImage();
}

void TEditorMapChartForm::DeleteItemPoint()
{
    const QString item = SelectedItem();
    if (!FMap || item.isEmpty() || FMap->Areas()->FindItem(item) < 0)
        return;
    FMap->Areas()->DeleteItem(item);
    RenewItemText();
    DrawImage();
    DesignAddModified();
}

void TEditorMapChartForm::PlacePoint(const QPointF &pixel)
{
    const QString item = SelectedItem();
    if (!FMap || item.isEmpty())
        return;
    const QImage picture = FMap->TemplatePicture();
    const int x = static_cast<int>(pixel.x());
    const int y = static_cast<int>(pixel.y());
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
    const bool transparent = ConfirmDialog(Ln(QStringLiteral("Convert white to transparent?")),
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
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
    if (!path.isEmpty())
        LoadTemplateFile(path);
}

void TEditorMapChartForm::DrawImage()
{
    FEditorImage = FMap ? FMap->TemplatePicture() : QImage();
    const int index = FMap ? FMap->Areas()->FindItem(SelectedItem()) : -1;
    const TIntMapChartArea *area = index >= 0 ? FMap->Areas()->Items(index) : nullptr;
    if (area && !FEditorImage.isNull() && area->X() >= 0 && area->X() <= FEditorImage.width() &&
        area->Y() >= 0 && area->Y() <= FEditorImage.height()) {
        // A 16-pixel square: a broad white frame between two thin black ones, visible on any
        // region colour.
        QPainter painter(&FEditorImage);
        const QRectF square(area->X() - 8, area->Y() - 8, 16, 16);
        painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(square.adjusted(3.5, 3.5, -3.5, -3.5));
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.drawRect(square.adjusted(5.5, 5.5, -5.5, -5.5));
    }
    FImage->setPixmap(QPixmap::fromImage(FEditorImage));
}

bool TEditorMapChartForm::DropItem(QObject *list, const TDragItem &item)
{
    if (!FMap)
        return false;
    if (list == FValues->List()->viewport() && item.Source == TDragItem::DatabaseItem &&
        (item.Kind == DimensionKind || item.Kind == NumberFieldKind)) {
        NewValue(fkDouble, item.Kind == DimensionKind ? fcCountItems : fcSum, item.Name);
        return true;
    }
    if (list == FFilters->List()->viewport() && item.Source == TDragItem::Control && item.Dragged &&
        SupportsIntFilter(item.Dragged)) {
        NewFilter(item.Dragged->objectName());
        return true;
    }
    return false;
}

bool TEditorMapChartForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FImage && event->type() == QEvent::MouseButtonPress) {
        PlacePoint(static_cast<QMouseEvent *>(event)->position());
        return true;
    }
    const bool list =
        FValues && FFilters &&
        (watched == FValues->List()->viewport() || watched == FFilters->List()->viewport());
    if (list && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const TDragItem item = ReadDragItem(drag->mimeData());
        const bool values = watched == FValues->List()->viewport();
        const bool accepted = values
                                  ? item.Source == TDragItem::DatabaseItem &&
                                        (item.Kind == DimensionKind || item.Kind == NumberFieldKind)
                                  : item.Source == TDragItem::Control && item.Dragged &&
                                        SupportsIntFilter(item.Dragged);
        AnswerDrop(drag, accepted);
        return true;
    }
    if (list && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const TDragItem item = ReadDragItem(drop->mimeData());
        if (AnswerDrop(drop, true))
            DropItem(watched, item);
        return true;
    }
    return TEditorContentForm::eventFilter(watched, event);
}

void OpenMapChartEditor(TIntMapChart *map, bool dragDrop)
{
    ShowContentEditor<TEditorMapChartForm>(
        map, [map, dragDrop](TEditorMapChartForm *form) { form->LoadMapChart(map, dragDrop); });
}
