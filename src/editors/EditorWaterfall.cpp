/*
 * Edits a waterfall's options, its sums with their direct values, and the look of its last value.
 * LoadWaterfall assigns the sums to FSums, the form's own collection, and the tree mirrors that
 * collection position by position. Selecting a node fills the matching panel through
 * ShowSelection, and edits in a panel go straight back into FSums through WriteSum or WriteValue.
 * FUpdate is set while the form itself changes controls, so that their signals write nothing. The
 * waterfall is changed only by ButtonOkClick.
 */
#include "EditorWaterfall.h"

#include "EditorColor.h"
#include "EditorDirectLink.h"
#include "IntChart.h"
#include "IntDirectValueCollection.h"
#include "IntTable.h"
#include "IntTree.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "UtilWorksheet.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString TabSection = u"TabControl"_s;
const QString TabIdent = u"Index"_s;
// Image numbers passed to the main window host, for sum nodes and for value nodes.
constexpr int SumImage = 41;
constexpr int ValueImage = 51;
// Starting colours of a sum made by New Sum, as alpha, red, green, blue: 0xFF00B050 is opaque with
// green 0xB0.
constexpr TAlphaColor NewPositiveColor = 0xFF00B050;
constexpr TAlphaColor NewNegativeColor = 0xFFC00000;
// Dynamic property under which a colour button keeps its colour; the button itself is the only
// store between loading and writing.
constexpr char ColorProperty[] = "AlphaColor";

// The classes whose objects a direct value of a waterfall may read.
bool IsWaterfallSource(const QObject *object)
{
    // inherits() compares class names along the whole base chain, so objects of derived classes
    // qualify too.
    for (const char *name : {"TIntChart", "TIntMapChart", "TIntTable", "TIntTree", "TIntValue"}) {
        if (object->inherits(name))
            return true;
    }
    return false;
}

// The object's direct fields of the kinds, sorted: through the reader registered for its class,
// else straight from the classes this library knows.
QStringList SourceFields(const QObject *object, const TFieldKindArray &kinds)
{
    QStringList list = DirectFieldsOf(object, kinds);
    // The casts are tried only when the registered reader yields nothing. TIntMapChart has no
    // branch here, so its fields can come only from the reader.
    if (list.isEmpty()) {
        if (const auto *table = qobject_cast<const TIntTable *>(object))
            table->DirectFields(kinds, list);
        else if (const auto *tree = qobject_cast<const TIntTree *>(object))
            tree->DirectFields(kinds, list);
        else if (const auto *value = qobject_cast<const TIntValue *>(object))
            value->DirectFields(kinds, list);
        else if (const auto *chart = qobject_cast<const TIntChart *>(object))
            chart->DirectFields(kinds, list);
    }
    SortTextNoCase(list);
    return list;
}

QIcon MenuIcon(int index)
{
    // Without a main window host the nodes simply get an empty icon.
    const IMainWindowHost *host = MainWindowHost();
    return host ? QIcon(host->MenuImage(index)) : QIcon();
}

TAlphaColor ButtonColor(const QPushButton *button)
{
    // A button that never received a colour would give 0; NewColorButton prevents that by setting
    // opaque black.
    return button->property(ColorProperty).toUInt();
}

// The button shows its colour as a swatch left of its caption.
void SetButtonColor(QPushButton *button, TAlphaColor color)
{
    button->setProperty(ColorProperty, color);
    QPixmap swatch(24, 14);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), QColor::fromRgba(color));
    painter.setPen(QColor::fromRgba(0xFF808080));
    // A one-pixel pen draws a rectangle's right and bottom edges one pixel beyond its size.
    // Shrinking 24 x 14 to 23 x 13 keeps the whole frame inside the pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // Painting must end before the pixmap is used for the icon.
    painter.end();
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

QPushButton *NewColorButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter in a caption field could otherwise open
    // a colour picker.
    button->setAutoDefault(false);
    SetButtonColor(button, 0xFF000000);
    return button;
}

QCheckBox *NewCheckBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit *NewEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Starts the picker from the button's colour and stores the choice in the button. Returns false on
// Cancel, which leaves the colour alone, so that the caller knows whether there is anything to
// write.
bool OpenColorPicker(QPushButton *button)
{
    TEditorColorForm form;
    form.LoadColor(ButtonColor(button));
    if (form.exec() != mrOk)
        return false;
    SetButtonColor(button, form.Color());
    return true;
}

} // namespace

// The text of a value node. A value named "Chart1" with the field "Revenue" reads "Chart1
// (Revenue)", without a field just "Chart1". A null value or one with no object yet reads as the
// translated "New".
QString WaterfallValueText(const TIntDirectValue *value)
{
    if (!value || value->Name().isEmpty())
        return Ln(u"New"_s);
    if (value->Field().isEmpty())
        return value->Name();
    return value->Name() + u" ("_s + value->Field() + u')';
}

TEditorWaterfallForm::TEditorWaterfallForm()
    : TEditorForm(u"EditorWaterfallForm"_s, u"Waterfall"_s, true)
    , FSums(new TIntWaterfallSumCollection(this))
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    FTabControl = new QTabWidget(PanelClient());
    FTabControl->setObjectName(u"TabControl"_s);
    FTabControl->addTab(NewPropertiesPage(), u"Properties"_s);
    FTabControl->addTab(NewValuesPage(), u"Values"_s);
    FTabControl->addTab(NewLastPage(), u"Last Value"_s);
    ClientLayout()->addWidget(FTabControl, 1);
    resize(640, 440);
    FormCreate();
    // Read after the three tabs are added, since only an existing tab can be selected.
    TRegistryIni(SettingsFileName).LoadTabControl(TabSection, TabIdent, FTabControl.data());
    // Nothing is selected in a form not loaded yet, so the blank panel shows.
    FTabEdit->setCurrentIndex(TabEditNone);
}

QWidget *TEditorWaterfallForm::NewPropertiesPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabProperties"_s);
    auto *layout = new QVBoxLayout(page);
    FEditZeroLine = NewCheckBox(u"EditZeroLine"_s, u"Zero Line"_s, page);
    FEditStairs = NewCheckBox(u"EditStairs"_s, u"Stairs"_s, page);
    FEditNulls = NewCheckBox(u"EditNulls"_s, u"Show Nulls"_s, page);
    layout->addWidget(FEditZeroLine);
    layout->addWidget(FEditStairs);
    layout->addWidget(FEditNulls);
    layout->addStretch();
    return page;
}

QWidget *TEditorWaterfallForm::NewValuesPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabValues"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    // The menu bar and the pop-up must exist before the first AddCommand, which adds to both.
    FMenuValues = new QMenuBar(page);
    FMenuValues->setObjectName(u"MenuValues"_s);
    FMenuValues->setNativeMenuBar(false);
    layout->addWidget(FMenuValues);
    FPopupValues = new QMenu(page);
    FPopupValues->setObjectName(u"PopupValues"_s);
    // The order of these calls is the order of the entries in both menus.
    AddCommand(u"New Sum"_s, [this] { NewSum(); });
    AddCommand(u"New Value"_s, [this] { NewValue(); });
    AddCommand(u"Delete"_s, [this] { DeleteNode(); });
    AddCommand(u"First"_s, [this] { MoveNode(TListMove::First); });
    AddCommand(u"Up"_s, [this] { MoveNode(TListMove::Up); });
    AddCommand(u"Down"_s, [this] { MoveNode(TListMove::Down); });
    AddCommand(u"Last"_s, [this] { MoveNode(TListMove::Last); });

    auto *splitter = new QSplitter(Qt::Horizontal, page);
    FTreeValues = new QTreeWidget(splitter);
    FTreeValues->setObjectName(u"TreeValues"_s);
    FTreeValues->setHeaderHidden(true);
    FTreeValues->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeValues, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        FPopupValues->popup(FTreeValues->viewport()->mapToGlobal(point));
    });
    connect(FTreeValues, &QTreeWidget::itemSelectionChanged, this,
            &TEditorWaterfallForm::ShowSelection);
    FTabEdit = new QStackedWidget(splitter);
    FTabEdit->setObjectName(u"TabEdit"_s);
    // The pages are added in the order none, sum, value; TabEditNone, TabEditSum and TabEditValue
    // are used as indexes into this stack and must agree with it.
    auto *none = new QWidget(FTabEdit);
    none->setObjectName(u"TabEditNone"_s);
    FTabEdit->addWidget(none);
    FTabEdit->addWidget(NewSumPanel());
    FTabEdit->addWidget(NewValuePanel());
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);
    return page;
}

// Puts one action into both the menu bar and the pop-up. It is a direct child of the form and
// named by its untranslated text, which is how Command finds it in any language.
void TEditorWaterfallForm::AddCommand(const QString &text, const std::function<void()> &run)
{
    auto *action = new QAction(Ln(text), this);
    action->setObjectName(text);
    // The lambda copies run, because the reference may point to a temporary that is gone when the
    // action fires.
    connect(action, &QAction::triggered, this, [run] { run(); });
    FMenuValues->addAction(action);
    FPopupValues->addAction(action);
}

QAction *TEditorWaterfallForm::Command(const QString &text) const
{
    return findChild<QAction *>(text, Qt::FindDirectChildrenOnly);
}

QWidget *TEditorWaterfallForm::NewSumPanel()
{
    auto *panel = new QWidget(FTabEdit);
    panel->setObjectName(u"TabEditSum"_s);
    auto *layout = new QFormLayout(panel);
    FEditSumCaption = NewEdit(u"EditSumCaption"_s, panel);
    FEditSumPositiveColor = NewColorButton(u"EditSumPositiveColor"_s, u"Positive Color"_s, panel);
    FEditSumNegativeColor = NewColorButton(u"EditSumNegativeColor"_s, u"Negative Color"_s, panel);
    layout->addRow(u"Caption"_s, FEditSumCaption);
    layout->addRow(FEditSumPositiveColor);
    layout->addRow(FEditSumNegativeColor);
    // textChanged also fires when ShowSelection sets the text; WriteSum tells that case by
    // FUpdate.
    connect(FEditSumCaption, &QLineEdit::textChanged, this, [this] { WriteSum(); });
    for (QPushButton *button : {FEditSumPositiveColor.data(), FEditSumNegativeColor.data()})
        connect(button, &QPushButton::clicked, this, [this, button] { ChooseSumColor(button); });
    return panel;
}

QWidget *TEditorWaterfallForm::NewValuePanel()
{
    auto *panel = new QWidget(FTabEdit);
    panel->setObjectName(u"TabEditValue"_s);
    auto *layout = new QFormLayout(panel);
    FEditValueObject = new QComboBox(panel);
    FEditValueObject->setObjectName(u"EditValueObject"_s);
    FEditValueField = new QComboBox(panel);
    FEditValueField->setObjectName(u"EditValueField"_s);
    FGridValueFilters = NewDirectFilterGrid(u"GridValueFilters"_s, panel);
    FEditValueUseName = NewCheckBox(u"EditValueUseName"_s, u"Use Item Name"_s, panel);
    FEditValueInvert = NewCheckBox(u"EditValueInvert"_s, u"Invert"_s, panel);
    layout->addRow(u"Object"_s, FEditValueObject);
    layout->addRow(u"Field"_s, FEditValueField);
    layout->addRow(u"Filters"_s, FGridValueFilters);
    layout->addRow(FEditValueUseName);
    layout->addRow(FEditValueInvert);
    // When the user picks another object, the field list and filter grid must be rebuilt first, as
    // WriteValue then stores what they show. ShowSelection rebuilds them itself, so nothing is
    // done while it runs.
    connect(FEditValueObject, &QComboBox::currentIndexChanged, this, [this] {
        if (FUpdate)
            return;
        FillFieldsAndFilters();
        WriteValue(TValueEdit::Object);
    });
    connect(FEditValueField, &QComboBox::currentIndexChanged, this,
            [this] { WriteValue(TValueEdit::Field); });
    // itemChanged fires for cells filled by code as well as for typed ones, so here too FUpdate
    // decides whether anything is written.
    connect(FGridValueFilters, &QTableWidget::itemChanged, this,
            [this] { WriteValue(TValueEdit::Filters); });
    connect(FEditValueUseName, &QCheckBox::toggled, this,
            [this] { WriteValue(TValueEdit::UseName); });
    connect(FEditValueInvert, &QCheckBox::toggled, this,
            [this] { WriteValue(TValueEdit::Invert); });
    return panel;
}

QWidget *TEditorWaterfallForm::NewLastPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabLast"_s);
    auto *layout = new QFormLayout(page);
    // The captions have no handler either; ButtonOkClick reads them straight from the edits.
    FEditLastPositiveCaption = NewEdit(u"EditLastPositiveCaption"_s, page);
    FEditLastNegativeCaption = NewEdit(u"EditLastNegativeCaption"_s, page);
    FEditLastPositiveColor = NewColorButton(u"EditLastPositiveColor"_s, u"Positive Color"_s, page);
    FEditLastNegativeColor = NewColorButton(u"EditLastNegativeColor"_s, u"Negative Color"_s, page);
    layout->addRow(u"Positive Caption"_s, FEditLastPositiveCaption);
    layout->addRow(u"Negative Caption"_s, FEditLastNegativeCaption);
    layout->addRow(FEditLastPositiveColor);
    layout->addRow(FEditLastNegativeColor);
    // Their colours are read only by OK.
    for (QPushButton *button : {FEditLastPositiveColor.data(), FEditLastNegativeColor.data()})
        connect(button, &QPushButton::clicked, this, [button] { OpenColorPicker(button); });
    return page;
}

void TEditorWaterfallForm::LoadWaterfall(TIntWaterfall *waterfall)
{
    FWaterfall = waterfall;
    if (!waterfall)
        return;
    setWindowTitle(waterfall->objectName());
    // From here on the tree, the panels and the commands work on FSums, so leaving without OK does
    // not touch the waterfall's sums.
    FSums->Assign(waterfall->Sums());
    FEditStairs->setChecked(waterfall->Stairs());
    FEditZeroLine->setChecked(waterfall->ZeroLine());
    FEditNulls->setChecked(waterfall->Nulls());
    FillObjects();
    FillTree();
    FEditLastPositiveCaption->setText(waterfall->LastPositiveCaption());
    FEditLastNegativeCaption->setText(waterfall->LastNegativeCaption());
    SetButtonColor(FEditLastPositiveColor, waterfall->LastPositiveColor());
    SetButtonColor(FEditLastNegativeColor, waterfall->LastNegativeColor());
}

void TEditorWaterfallForm::FillObjects()
{
    // Without the blocker, clearing and refilling the box would signal index changes and run the
    // handler while FObjects is only partly filled.
    const QSignalBlocker blocker(FEditValueObject);
    FEditValueObject->clear();
    FObjects.clear();
    FEditValueObject->addItem(u'(' + Ln(u"None"_s) + u')');
    // FObjects runs parallel to the box: entry 0 is "(None)" with a null object, and each later
    // entry is the object at the same index. Every addItem needs its append.
    FObjects.append(nullptr);
    const QObject *worksheet = FWaterfall ? WorksheetOf(FWaterfall) : nullptr;
    for (QObject *object : WorksheetComponents(worksheet)) {
        // Direct values refer to their object by name, so an unnamed object cannot be offered.
        if (object->objectName().isEmpty() || !IsWaterfallSource(object))
            continue;
        FEditValueObject->addItem(object->objectName() + u" ("_s +
                                  object->property("Table").toString() + u')');
        FObjects.append(object);
    }
}

// Makes a node that is not in a tree yet; the caller has to add it.
QTreeWidgetItem *TEditorWaterfallForm::NewSumNode(const TIntWaterfallSum *sum)
{
    auto *node = new QTreeWidgetItem({sum->Caption()});
    node->setIcon(0, MenuIcon(SumImage));
    return node;
}

void TEditorWaterfallForm::AddValueNode(QTreeWidgetItem *sumNode, const TIntDirectValue *value)
{
    // Constructing the node with its parent appends it as the last child, which matches a value at
    // the end of the sum's collection.
    auto *node = new QTreeWidgetItem(sumNode, {WaterfallValueText(value)});
    node->setIcon(0, MenuIcon(ValueImage));
}

void TEditorWaterfallForm::FillTree()
{
    // Rebuilds the whole tree from FSums in collection order, which sets up the equal positions
    // SumOf and ValueOf count on. No selection change is handled until the tree is complete.
    FUpdate = true;
    {
        const QSignalBlocker blocker(FTreeValues);
        FTreeValues->clear();
        for (int i = 0; i < FSums->Count(); ++i) {
            const TIntWaterfallSum *sum = FSums->Items(i);
            QTreeWidgetItem *node = NewSumNode(sum);
            FTreeValues->addTopLevelItem(node);
            for (int j = 0; j < sum->DirectValues()->Count(); ++j)
                AddValueNode(node, sum->DirectValues()->Items(j));
        }
        FTreeValues->expandAll();
    }
    FUpdate = false;
    // Called by hand because the selection signals were held back; after the rebuild nothing is
    // selected, so the blank panel appears.
    ShowSelection();
}

TIntWaterfallSum *TEditorWaterfallForm::SumOf(QTreeWidgetItem *node) const
{
    if (!node)
        return nullptr;
    // The tree has two levels: a value node leads to its parent, a sum node is its own top. The
    // position of the top node is the index in FSums, so every insertion, deletion or move must be
    // made on both sides.
    QTreeWidgetItem *top = node->parent() ? node->parent() : node;
    return FSums->Items(FTreeValues->indexOfTopLevelItem(top));
}

TIntDirectValue *TEditorWaterfallForm::ValueOf(QTreeWidgetItem *node) const
{
    // Null for no node and for a sum node, which is how callers tell a value from a sum.
    const TIntWaterfallSum *sum = node && node->parent() ? SumOf(node) : nullptr;
    return sum ? sum->DirectValues()->Items(node->parent()->indexOfChild(node)) : nullptr;
}

QTreeWidgetItem *TEditorWaterfallForm::SelectedNode() const
{
    const QList<QTreeWidgetItem *> selected = FTreeValues->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Showing a node fills the panel and writes nothing: a direct value whose object or field is
// gone keeps what it stores until the user edits it.
void TEditorWaterfallForm::ShowSelection()
{
    if (FUpdate)
        return;
    QTreeWidgetItem *node = SelectedNode();
    if (!node) {
        FTabEdit->setCurrentIndex(TabEditNone);
        return;
    }
    FUpdate = true;
    // Values are tried first, because SumOf also answers for a value node, with the sum that holds
    // it.
    if (const TIntDirectValue *value = ValueOf(node)) {
        // Index 0 is "(None)"; it stays when no object bears the stored name.
        int object = 0;
        // Direct values find their object without regard to case.
        for (int i = 1; i < FObjects.size() && object == 0; ++i) {
            if (FObjects.at(i) && SameTextNoCase(FObjects.at(i)->objectName(), value->Name()))
                object = i;
        }
        FEditValueObject->setCurrentIndex(object);
        // Called here because the object box's handler does nothing while FUpdate is set. It picks
        // the first field and empties the filters, so the stored field and filters must be set
        // after it.
        FillFieldsAndFilters();
        // A stored field the object does not offer shows as no field.
        FEditValueField->setCurrentIndex(FEditValueField->findText(value->Field()));
        FillDirectFilterGrid(FGridValueFilters, FilterFields(), value->Filters());
        FEditValueUseName->setChecked(value->UseName());
        FEditValueInvert->setChecked(value->Invert());
        FTabEdit->setCurrentIndex(TabEditValue);
    } else if (const TIntWaterfallSum *sum = SumOf(node)) {
        FEditSumCaption->setText(sum->Caption());
        SetButtonColor(FEditSumPositiveColor, sum->PositiveColor());
        SetButtonColor(FEditSumNegativeColor, sum->NegativeColor());
        FTabEdit->setCurrentIndex(TabEditSum);
    }
    FUpdate = false;
}

void TEditorWaterfallForm::FillFieldsAndFilters()
{
    // The old state is restored at the end rather than cleared. ShowSelection calls this with
    // FUpdate already true and still has controls to fill, whereas the object box's handler calls
    // it with false.
    const bool update = FUpdate;
    FUpdate = true;
    FEditValueField->clear();
    // value() gives null for an index outside the list, such as -1; the field box then stays
    // empty.
    if (const QObject *object = FObjects.value(FEditValueObject->currentIndex())) {
        FEditValueField->addItems(SourceFields(object, {fkDouble, fkCalcDouble}));
        // The first number field is the default for a newly chosen object, or none if the object
        // offers none.
        FEditValueField->setCurrentIndex(FEditValueField->count() > 0 ? 0 : -1);
    }
    FillDirectFilterGrid(FGridValueFilters, FilterFields(), {});
    FUpdate = update;
}

QStringList TEditorWaterfallForm::FilterFields() const
{
    const QObject *object = FObjects.value(FEditValueObject->currentIndex());
    return object ? SourceFields(object, {fkDimension}) : QStringList();
}

void TEditorWaterfallForm::WriteSum()
{
    QTreeWidgetItem *node = SelectedNode();
    // Only a sum node counts: for a value node SumOf would return its parent sum, which the sum
    // panel is not showing.
    TIntWaterfallSum *sum = node && !node->parent() ? SumOf(node) : nullptr;
    // While ShowSelection sets the caption, the colour buttons still hold the previous sum's
    // colours. Writing then would copy them into the newly selected sum.
    if (FUpdate || !sum)
        return;
    sum->SetCaption(FEditSumCaption->text());
    sum->SetPositiveColor(ButtonColor(FEditSumPositiveColor));
    sum->SetNegativeColor(ButtonColor(FEditSumNegativeColor));
    node->setText(0, sum->Caption());
}

void TEditorWaterfallForm::WriteValue(TValueEdit edit)
{
    QTreeWidgetItem *node = SelectedNode();
    TIntDirectValue *value = ValueOf(node);
    if (FUpdate || !value)
        return;
    // Only the property the user touched is written. If a stored field is no longer offered, the
    // field box is blank; ticking Invert must not overwrite that field with the blank.
    switch (edit) {
    case TValueEdit::Object: {
        // Another object: its name, its first number field and no filters yet.
        const QObject *object = FObjects.value(FEditValueObject->currentIndex());
        // "(None)" clears the name, so the node's text goes back to "New".
        value->SetName(object ? object->objectName() : QString());
        value->SetField(FEditValueField->currentText());
        value->SetFilters(DirectFilterLines(FGridValueFilters));
        break;
    }
    case TValueEdit::Field:
        value->SetField(FEditValueField->currentText());
        break;
    case TValueEdit::Filters:
        value->SetFilters(DirectFilterLines(FGridValueFilters));
        break;
    case TValueEdit::UseName:
        value->SetUseName(FEditValueUseName->isChecked());
        break;
    case TValueEdit::Invert:
        value->SetInvert(FEditValueInvert->isChecked());
        break;
    }
    node->setText(0, WaterfallValueText(value));
}

void TEditorWaterfallForm::ChooseSumColor(QPushButton *button)
{
    // A cancelled picker changes nothing, so there is nothing to write.
    if (OpenColorPicker(button))
        WriteSum();
}

void TEditorWaterfallForm::NewSum()
{
    // The sum goes into FSums and gets its colours before its node is selected, because selecting
    // runs ShowSelection, which finds the sum by the node's position and reads it. This relies on
    // Add appending, as addTopLevelItem does.
    TIntWaterfallSum *sum = FSums->Add();
    sum->SetCaption(Ln(u"New"_s));
    sum->SetPositiveColor(NewPositiveColor);
    sum->SetNegativeColor(NewNegativeColor);
    QTreeWidgetItem *node = NewSumNode(sum);
    FTreeValues->addTopLevelItem(node);
    FTreeValues->setCurrentItem(node);
}

void TEditorWaterfallForm::NewValue()
{
    QTreeWidgetItem *node = SelectedNode();
    // With a value node selected this is the sum around it, so the new value joins the same sum.
    TIntWaterfallSum *sum = SumOf(node);
    if (!sum) {
        ShowError(Ln(u"Nothing selected."_s));
        return;
    }
    // Added to the collection before the node exists, so that ValueOf finds it when the selection
    // changes below.
    TIntDirectValue *value = sum->DirectValues()->Add();
    value->SetKind(dkValue);
    QTreeWidgetItem *sumNode = node->parent() ? node->parent() : node;
    AddValueNode(sumNode, value);
    sumNode->setExpanded(true);
    // The node just added is the last child.
    FTreeValues->setCurrentItem(sumNode->child(sumNode->childCount() - 1));
}

void TEditorWaterfallForm::DeleteNode()
{
    QTreeWidgetItem *node = SelectedNode();
    if (!node)
        return;
    if (QTreeWidgetItem *parent = node->parent()) {
        // The collection entry goes first: its index is read from the node's place in the tree,
        // which is lost once the node is deleted.
        SumOf(node)->DirectValues()->Delete(parent->indexOfChild(node));
    } else {
        FSums->Delete(FTreeValues->indexOfTopLevelItem(node));
    }
    // Deleting the node can change the selection; ShowSelection must wait until the node is out of
    // the tree.
    FUpdate = true;
    delete node;
    FUpdate = false;
    // Shows whichever node is selected now, or the blank panel.
    ShowSelection();
}

void TEditorWaterfallForm::MoveNode(TListMove move)
{
    QTreeWidgetItem *node = SelectedNode();
    if (!node)
        return;
    QTreeWidgetItem *parent = node->parent();
    // A node moves only among its siblings: a value within its sum, a sum among the sums. The
    // casts give both branches a common type.
    TCollection *collection = parent ? static_cast<TCollection *>(SumOf(node)->DirectValues())
                                     : static_cast<TCollection *>(FSums);
    const int index = parent ? parent->indexOfChild(node) : FTreeValues->indexOfTopLevelItem(node);
    const int target = MoveTarget(move, index, collection->Count());
    // A negative target means the node stays where it is.
    if (target < 0)
        return;
    collection->Move(index, target);
    FUpdate = true;
    {
        const QSignalBlocker blocker(FTreeValues);
        if (parent) {
            // The node is taken out before it is inserted, so target is its final index: moving 1
            // to 2 in A, B, C gives A, C, B. The tree must end in the same order as the collection
            // after Move.
            parent->insertChild(target, parent->takeChild(index));
        } else {
            FTreeValues->insertTopLevelItem(target, FTreeValues->takeTopLevelItem(index));
            // A top-level item loses its expanded state when it is taken out of the tree.
            node->setExpanded(true);
        }
        // Taking the node out also dropped its selection. The panel already shows this node, so
        // ShowSelection need not run.
        FTreeValues->setCurrentItem(node);
    }
    FUpdate = false;
}

void TEditorWaterfallForm::ButtonOkClick()
{
    if (FWaterfall) {
        FWaterfall->SetStairs(FEditStairs->isChecked());
        FWaterfall->SetZeroLine(FEditZeroLine->isChecked());
        FWaterfall->SetNulls(FEditNulls->isChecked());
        // The one place where the edited sums reach the waterfall; their panels have kept FSums up
        // to date, so nothing has to be collected from them here.
        FWaterfall->Sums()->Assign(FSums);
        FWaterfall->SetLastPositiveCaption(FEditLastPositiveCaption->text());
        FWaterfall->SetLastNegativeCaption(FEditLastNegativeCaption->text());
        FWaterfall->SetLastPositiveColor(ButtonColor(FEditLastPositiveColor));
        FWaterfall->SetLastNegativeColor(ButtonColor(FEditLastNegativeColor));
    }
    DesignAddModified();
    done(mrOk);
}

void TEditorWaterfallForm::FormClose()
{
    // Saved under the section and key the constructor reads, so the next form opens on the same
    // tab.
    TRegistryIni(SettingsFileName).SaveTabControl(TabSection, TabIdent, FTabControl.data());
    TEditorForm::FormClose();
}
