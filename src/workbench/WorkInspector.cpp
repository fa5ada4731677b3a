/*
 * Lists the properties of one inspected object as tree rows with an editing control on each, and
 * writes what the user commits back through Qt's meta-object system. A new object goes through
 * SetInspectedObject, which refreshes caption and path and rebuilds the rows; sub-objects are
 * loaded when their row expands and freed when it collapses. Typed and chosen values go through
 * WriteValue and AfterWrite, while picker buttons open a dialog first. A setter or dialog can
 * rebuild the tree at any moment, so code that continues after one holds a property path and an
 * object and finds the row again with LiveRow.
 */
#include "WorkInspector.h"

#include "ComponentProperties.h"
#include "InspectorNames.h"
#include "InspectorOpeners.h"
#include "IntEditor.h"
#include "Language.h"
#include "RequestLine.h"
#include "StartCommands.h"
#include "UtilColorText.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilPointers.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// The value is in ARGB order: FF is full opacity and 80 is a half-strength green.
const QColor RowGreen = QColor::fromRgba(0xFF008000);

// The editors that confirm through the inspector: it writes and flags after their OK.
bool FlagsAfterOk(const QString &dialog)
{
    return dialog == u"TEditorColorForm" || dialog == u"TEditorTileColorForm" ||
           dialog == u"TEditorSetForm" || dialog == u"TEditorGroupsForm" ||
           dialog == u"TEditorNameForm";
}

QIcon ColorIcon(TAlphaColor color)
{
    // A new pixmap holds undefined pixels, so it is cleared before a colour that may be
    // translucent is painted on it.
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would ignore it and
    // paint the colour opaque.
    painter.fillRect(pixmap.rect(), QColor::fromRgba(color));
    painter.setPen(Qt::gray);
    // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so 15 by 11 is
    // passed to stay inside the 16 by 12 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

TWorkInspector *WorkInspector()
{
    // The result is null without a design selection, without an inspector in it, or when that
    // inspector is of another class, so callers test it.
    TDesignSelection *selection = DesignSelection();
    return selection ? dynamic_cast<TWorkInspector *>(selection->Inspector()) : nullptr;
}

TWorkInspector::TWorkInspector(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("WorkInspector"));
    setColumnCount(2);
    setHeaderHidden(true);
    // Stretching the last section would override the fixed width of column 1, which resizeEvent
    // sets to match the controls.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAnimated(false);
    // These signals also fire when code calls setExpanded, so UpdateInspector and ExpandRow load
    // and free sub-rows by the same path as a click.
    connect(this, &QTreeWidget::itemExpanded, this, &TWorkInspector::RowExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TWorkInspector::RowCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this, &TWorkInspector::PaintBranch);
}

TWorkInspector::~TWorkInspector()
{
    FBuilding = true;
    // The selection and the content editor registry hold plain references to this object. Each is
    // cleared just when it still names this inspector, so one installed later keeps its place.
    if (TDesignSelection *selection = DesignSelection();
        selection && selection->Inspector() == this)
        selection->SetInspector(nullptr);
    if (ContentEditors() == this)
        SetContentEditors(nullptr);
}

void TWorkInspector::SetPathComponent(QAction *action)
{
    FPathComponent = action;
    UpdatePath();
}

void TWorkInspector::SetCaptionComponent(QAction *action)
{
    FCaptionComponent = action;
    UpdateCaption();
}

void TWorkInspector::Load(QObject *object, bool editor)
{
    if (!object) {
        ClearAll(false);
        return;
    }
    // Loading the object already shown changes nothing: the expanded rows stay, and with editor
    // true the selection is left alone as well.
    if (object == FInspectedObject)
        return;
    if (editor) {
        if (TDesignSelection *selection = DesignSelection())
            selection->Clear(false);
    }
    SetInspectedObject(object);
}

void TWorkInspector::ClearAll(bool closeEditors)
{
    if (closeEditors)
        CloseEditors();
    SetInspectedObject(nullptr);
}

void TWorkInspector::SetInspectedObject(QObject *object)
{
    // FInspectedObject turns null by itself when the object is destroyed, while its rows remain. A
    // null request therefore counts as done only when the tree is empty too; otherwise the stale
    // rows would stay.
    if (object == FInspectedObject && (object || topLevelItemCount() == 0))
        return;
    FInspectedObject = object;
    UpdateCaption();
    UpdatePath();
    UpdateInspector(false);
}

void TWorkInspector::UpdateCaption()
{
    if (!FCaptionComponent)
        return;
    if (!FInspectedObject) {
        FCaptionComponent->setVisible(false);
        return;
    }
    QString name = QLatin1StringView(FInspectedObject->metaObject()->className());
    // The class prefix is cut off: TIntTable becomes "--- Table ---", and a class without TInt
    // loses just its first letter.
    name = name.startsWith(u"TInt") ? name.mid(4) : name.mid(1);
    FCaptionComponent->setText(QStringLiteral("--- ") + name + QStringLiteral(" ---"));
    FCaptionComponent->setVisible(true);
}

QString TWorkInspector::PathText() const
{
    QObject *object = FInspectedObject;
    if (!object || !IsComponent(object) || !HasIntOptions(object))
        return {};
    if (object->inherits("TIntFrame"))
        return u'<' + Ln(QStringLiteral("Worksheet")) + u'>';
    QStringList chain;
    // Walks up the parents and puts each name in front, so the outermost container comes first and
    // the frame itself is left out. A tab contributes its Text rather than its object name, and
    // steps that are not components add nothing. Label1 inside Panel1 on the frame gives
    // "<Panel1/Label1>".
    for (QObject *step = object; step && !step->inherits("TIntFrame"); step = step->parent()) {
        if (step->inherits("TIntTab"))
            chain.prepend(step->property("Text").toString());
        else if (IsComponent(step))
            chain.prepend(step->objectName());
    }
    return u'<' + chain.join(u'/') + u'>';
}

void TWorkInspector::UpdatePath()
{
    if (FPathComponent)
        FPathComponent->setText(PathText());
}

// With refresh true, the paths of the expanded rows are noted before clear() frees them and are
// expanded again afterwards. Paths are used because no row pointer survives the rebuild. Outside
// design mode the tree is just emptied, even when an object is set.
void TWorkInspector::UpdateInspector(bool refresh)
{
    FBuilding = true;
    // Moving the focus to the tree makes a row control that had it emit editingFinished now, while
    // its row still exists to receive the commit.
    setFocus();
    if (!DesignMode || !FInspectedObject) {
        clear();
        FBuilding = false;
        return;
    }
    setUpdatesEnabled(false);
    QStringList expanded;
    if (refresh) {
        std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *item) {
            for (int i = 0; i < item->childCount(); ++i) {
                auto *row = dynamic_cast<TInspectorItem *>(item->child(i));
                // Sub-rows exist just while their parent is expanded, so the search need not enter
                // collapsed rows.
                if (row && row->isExpanded()) {
                    expanded.append(row->FPath);
                    collect(row);
                }
            }
        };
        collect(invisibleRootItem());
    }
    clear();
    LoadObject(FInspectedObject, nullptr);
    FBuilding = false;
    std::function<void(QTreeWidgetItem *)> expand = [&](QTreeWidgetItem *item) {
        for (int i = 0; i < item->childCount(); ++i) {
            auto *row = dynamic_cast<TInspectorItem *>(item->child(i));
            if (row && row->FEmptyItem && expanded.contains(row->FPath)) {
                // setExpanded runs RowExpanded before it returns, so the sub-rows are loaded by
                // the time the recursive call looks for further paths among them.
                row->setExpanded(true);
                expand(row);
            }
        }
    };
    if (refresh)
        expand(invisibleRootItem());
    setUpdatesEnabled(true);
}

void TWorkInspector::CheckRefresh(QObject *object)
{
    // The argument merely has to be non-null. What is listed again is the inspected object,
    // whichever object reported the change.
    if (!object)
        return;
    UpdateInspector(true);
    ChangeEditors();
}

void TWorkInspector::SetAll(bool all)
{
    FAll = all;
    UpdateInspector(true);
}

void TWorkInspector::LoadObject(QObject *object, TInspectorItem *parent)
{
    // A null parent puts the rows at the top level; otherwise they become children of the parent,
    // and their paths start with its path.
    if (!object)
        return;
    const bool building = FBuilding;
    FBuilding = true;
    const QList<TInspectorRow> rows = InspectorRows(FInspectedObject, object, FAll);
    for (const TInspectorRow &spec : rows)
        NewRow(spec, object, parent);
    FBuilding = building;
}

TInspectorItem *TWorkInspector::NewRow(const TInspectorRow &spec, QObject *object,
                                       TInspectorItem *parent)
{
    auto *row = new TInspectorItem;
    row->FRow = spec;
    row->FPropName = spec.Name;
    // A Size property below the row "TextSettings.Font" gets the path "TextSettings.Font.Size",
    // the form FindRow and LiveRow compare.
    row->FPath = parent ? parent->FPath + u'.' + spec.Name : spec.Name;
    row->FClassText = InspectorClassText(object);
    row->FRootObject = FInspectedObject;
    row->FPathObject = object;
    row->FItemObject = spec.ItemObject;
    row->setText(0, spec.Display);
    row->setData(0, Qt::UserRole, spec.Name);
    // The row has to be in the tree before setItemWidget is called below, which finds its place
    // through the item's model index.
    if (parent)
        parent->addChild(row);
    else
        addTopLevelItem(row);
    if (spec.Control == TRowControl::Details) {
        // A row without children has no expander, so it gets a placeholder. This is a plain
        // QTreeWidgetItem, which is why the casts to TInspectorItem elsewhere pass over it.
        row->FEmptyItem = new QTreeWidgetItem(row);
    }
    row->FEdit = NewControl(row);
    // The tree takes ownership of the control here and disposes of it together with the row.
    if (row->FEdit)
        setItemWidget(row, 1, row->FEdit);
    if (!spec.ToolTip.isEmpty()) {
        row->setToolTip(0, spec.ToolTip);
        row->setToolTip(1, spec.ToolTip);
        if (row->FEdit)
            row->FEdit->setToolTip(spec.ToolTip);
    }
    return row;
}

// Builds the control for the row's kind, connects its commit signal and fills in the value. The
// handlers capture the bare row pointer, so a pending commit has to arrive before the row is
// freed; UpdateInspector and RowCollapsed take the focus first for that reason.
QWidget *TWorkInspector::NewControl(TInspectorItem *row)
{
    const TInspectorRow &spec = row->FRow;
    QWidget *control = nullptr;
    switch (spec.Control) {
    case TRowControl::ColorButton:
    case TRowControl::Picker: {
        auto *button = new QPushButton;
        button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
        connect(button, &QPushButton::clicked, this, [this, row] { PickerClick(row); });
        control = button;
        break;
    }
    case TRowControl::SpinBox: {
        auto *box = new QSpinBox;
        // A spin box starts with the range 0 to 99 and would clamp larger or negative values as
        // soon as they are shown.
        box->setRange(INT_MIN, INT_MAX);
        connect(box, &QSpinBox::editingFinished, this, [this, row, box] {
            // editingFinished comes with Enter and again when the focus leaves. AfterWrite has
            // renewed the row's text by then, so the second signal finds no difference and writes
            // nothing.
            if (box->value() != row->FRow.Text.toLongLong())
                WriteValue(row, box->value());
        });
        control = box;
        break;
    }
    case TRowControl::NumberBox: {
        auto *box = new QDoubleSpinBox;
        box->setDecimals(4);
        box->setRange(-2147483648.0, 2147483647.0);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        connect(box, &QDoubleSpinBox::editingFinished, this, [this, row, box] {
            // The box shows four decimals of the value; only a typed change is written.
            const double shown = QString::number(row->FRow.Text.toDouble(), 'f', 4).toDouble();
            // A stored 0.123456 is shown as 0.1235. Comparing with the rounded 0.1235 means that
            // passing through the box does not replace the stored value by the rounded one.
            if (box->value() != shown)
                WriteValue(row, box->value());
        });
        control = box;
        break;
    }
    case TRowControl::BooleanBox:
    case TRowControl::EnumBox: {
        auto *box = new QComboBox;
        box->addItems(spec.Items);
        box->setMaxVisibleItems(20);
        // activated reports a user's choice, even of the entry already selected, and is not
        // emitted when ShowValue sets the index.
        connect(box, &QComboBox::activated, this, [this, row, box](int index) {
            // Choosing what the row shows already is no change.
            if (box->itemText(index) == row->FRow.Text)
                return;
            // The first entry stands for true, so the row's Items must list the true text before
            // the false one. A bool is written here, not the entry's text.
            if (row->FRow.Control == TRowControl::BooleanBox)
                WriteValue(row, index == 0);
            else
                WriteValue(row, box->itemText(index));
        });
        control = box;
        break;
    }
    case TRowControl::FormatBox: {
        auto *box = new QComboBox;
        box->setEditable(true);
        box->setMaxVisibleItems(20);
        // Without this, each text confirmed with Enter would be added to the list of formats.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(spec.Items);
        connect(box, &QComboBox::activated, this, [this, row, box](int index) {
            if (box->itemText(index) != row->FRow.Text)
                WriteValue(row, box->itemText(index));
        });
        // Picking an entry and then leaving the box raises both signals. The comparison with the
        // renewed row text keeps the second from writing again.
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, row, box] {
            if (box->currentText() != row->FRow.Text)
                WriteValue(row, box->currentText());
        });
        control = box;
        break;
    }
    case TRowControl::LineEdit: {
        auto *edit = new QLineEdit;
        connect(edit, &QLineEdit::editingFinished, this, [this, row, edit] {
            if (edit->isModified()) {
                // The flag is reset before the write, because a message box or a rebuild during
                // the write can take the focus and raise editingFinished again. The edit is not
                // touched after WriteValue, which may have freed it.
                edit->setModified(false);
                WriteValue(row, edit->text());
            }
        });
        control = edit;
        break;
    }
    case TRowControl::Details: {
        auto *edit = new QLineEdit;
        edit->setReadOnly(true);
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        control = edit;
        break;
    }
    case TRowControl::Label:
        control = new QLabel;
        break;
    case TRowControl::Nothing:
        return nullptr;
    }
    control->setFixedWidth(ControlWidth());
    control->setObjectName(QStringLiteral("Edit") + spec.Name);
    // ShowValue reaches the control through the row, so the field is set here, before NewRow
    // assigns the returned pointer.
    row->FEdit = control;
    ShowValue(row);
    return control;
}

// Brings an existing control into line with the row's FRow without reading the object. Whoever
// wants the present value renews FRow with InspectorRow first.
void TWorkInspector::ShowValue(TInspectorItem *row)
{
    QWidget *control = row->FEdit;
    if (!control)
        return;
    const TInspectorRow &spec = row->FRow;
    const QSignalBlocker blocker(control);
    control->setEnabled(spec.Enabled);
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        button->setText(spec.Text);
        if (spec.Control == TRowControl::ColorButton)
            button->setIcon(ColorIcon(StringToAlphaColor(spec.Text)));
    } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        spin->setValue(static_cast<int>(spec.Text.toLongLong()));
    } else if (auto *number = qobject_cast<QDoubleSpinBox *>(control)) {
        number->setValue(spec.Text.toDouble());
    } else if (auto *box = qobject_cast<QComboBox *>(control)) {
        if (box->isEditable())
            box->setEditText(spec.Text);
        else
            box->setCurrentIndex(box->findText(spec.Text));
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(spec.Text);
        edit->setModified(false);
        // A text longer than the control is then shown from its beginning.
        edit->setCursorPosition(0);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(spec.Text);
    }
}

// Common end of the typed and chosen edits, including the one from OpenComboEdit; colours are
// written by PickerClick itself. It returns silently when the property is read-only. The caller
// must treat its row and control as possibly gone afterwards.
void TWorkInspector::WriteValue(TInspectorItem *row, const QVariant &value)
{
    const QPointer<QObject> object = row->FPathObject;
    const QMetaProperty property = FindMetaProperty(object, row->FPropName);
    if (!object || !property.isWritable())
        return;
    // A typed text is one line: a line break would split the request lines that names, captions
    // and formats go into. The row shows the kept value again before the message, so that the
    // focus leaving it writes nothing more.
    if (value.metaType().id() == QMetaType::QString && HasLineBreak(value.toString())) {
        ShowValue(row);
        ShowError(LnFormat(QStringLiteral("%s must not contain line breaks."), {row->FPropName}));
        return;
    }
    const QString path = row->FPath;
    // A value the object refuses is not reported: the row shows what the object keeps.
    property.write(object, value);
    AfterWrite(path, object, true);
}

TInspectorItem *TWorkInspector::LiveRow(const QString &path, const QObject *object) const
{
    TInspectorItem *row = object ? FindRow(path) : nullptr;
    // The path alone is not enough: if a write makes the inspector show another object, that one
    // may have a "Text" row too. Comparing the object keeps the old object's value out of it.
    return row && row->FPathObject == object ? row : nullptr;
}

void TWorkInspector::AfterWrite(const QString &path, const QObject *object, bool changeEditors)
{
    // A setter may have refreshed the inspector, which frees every row: the row is looked up
    // again rather than kept across the write.
    if (TInspectorItem *row = LiveRow(path, object)) {
        // The value is read back from the object, so a setter that adjusted or refused the input
        // is reflected in the row and in the later no-change comparisons.
        row->FRow = InspectorRow(row->FPathObject, row->FPropName);
        ShowValue(row);
    }
    if (changeEditors)
        ChangeEditors();
    // The worksheet is flagged even when the row is no longer listed, since the write has taken
    // place regardless.
    DesignAddModified();
}

// Decides by dialog name whether the picker suits the object. A dialog without a rule here is
// allowed for every object.
bool TWorkInspector::PickerAllowed(const TInspectorItem *row) const
{
    const QObject *object = row->FPathObject;
    const QString &dialog = row->FRow.Dialog;
    if (dialog == u"TEditorSubtableReferenceForm" ||
        dialog == u"TEditorTablecalculationReferenceForm")
        return InheritsAny(object, {"TIntChart", "TIntMapChart", "TIntSpark", "TIntTable",
                                    "TIntTree", "TIntValue"});
    if (dialog == u"TEditorSparkFieldsForm")
        return InheritsAny(object, {"TIntTableColumn", "TIntTreeColumn"});
    if (dialog == u"TEditorSummaryCalcForm")
        return InheritsAny(object, {"TIntTableColumn"});
    if (dialog == u"TEditorViewFilterForm")
        return InheritsAny(object, {"TIntTable"});
    if (dialog == u"TEditorNameForm")
        return IsComponent(object);
    if (dialog == u"TEditorGroupsForm") {
        const QString kind = InspectorValueText(object, QStringLiteral("Kind"));
        return InheritsAny(object, {"TIntAreaSeries", "TIntBarSeries", "TIntHorizBarSeries",
                                    "TIntLineSeries", "TIntPieSeries", "TIntSparkItem",
                                    "TIntTableColumn", "TIntTreeColumn", "TIntValueItem"}) &&
               (kind == u"fkDouble" || kind == u"fkString");
    }
    return true;
}

void TWorkInspector::PickerClick(TInspectorItem *row)
{
    if (!row->FPathObject || !PickerAllowed(row) || !HasInspectorOpener(row->FRow.Dialog))
        return;
    TInspectorEdit edit;
    edit.Object = row->FPathObject;
    edit.Name = row->FPropName;
    edit.Text = row->FRow.Text;
    const QString dialog = row->FRow.Dialog;
    if (row->FRow.Control == TRowControl::ColorButton) {
        // The colour is taken from the property itself as an unsigned number, not parsed from the
        // button's text.
        edit.Color = FindMetaProperty(edit.Object, edit.Name).read(edit.Object).toUInt();
        edit.None = edit.Name == u"GreaterColor" || edit.Name == u"LessColor";
    }
    const bool colour = row->FRow.Control == TRowControl::ColorButton;
    const QString path = row->FPath;
    // The dialog, or a setter after it, may rebuild the rows: from here on the row is looked
    // up again by its path.
    row = nullptr;
    const bool ok = OpenInspectorDialog(dialog, edit);
    if (!edit.Object)
        return;
    if (ok && colour)
        FindMetaProperty(edit.Object, edit.Name).write(edit.Object, edit.Color);
    // The dialogs named in FlagsAfterOk are followed by AfterWrite, the tile colour one without
    // telling the content editors. For the others, and after a cancel, the row is just read again,
    // so it shows whatever the object now holds.
    if (ok && FlagsAfterOk(dialog)) {
        AfterWrite(path, edit.Object, dialog != u"TEditorTileColorForm");
    } else if (TInspectorItem *current = LiveRow(path, edit.Object)) {
        current->FRow = InspectorRow(edit.Object, edit.Name);
        ShowValue(current);
    }
    // The path is built from object names, so a rename has to be carried into the menu item.
    if (dialog == u"TEditorNameForm")
        UpdatePath();
}

void TWorkInspector::OpenComboEdit(TInspectorItem *row)
{
    auto *box = qobject_cast<QComboBox *>(row->FEdit);
    if (!box || !HasInspectorOpener(QStringLiteral("TEditorComboEditForm")))
        return;
    TInspectorEdit edit;
    edit.Object = row->FPathObject;
    edit.Name = row->FPropName;
    edit.Text = row->FRow.Text;
    edit.Combo = box;
    const QString path = row->FPath;
    const QPointer<QObject> object = row->FPathObject;
    // The dialog hands its result back in the combo box. If the box was destroyed while the dialog
    // ran, there is no result to read, and guard is null.
    const QPointer<QComboBox> guard = box;
    row = nullptr;
    if (!OpenInspectorDialog(QStringLiteral("TEditorComboEditForm"), edit) || !guard)
        return;
    const QString text = guard->currentText();
    TInspectorItem *current = LiveRow(path, object);
    if (current && text != current->FRow.Text)
        WriteValue(current, text);
}

// Only top-level rows are searched. " text " finds the row Text, and a match whose control is
// neither a button nor a format box is passed over.
void TWorkInspector::EditItem(const QString &text)
{
    const QString wanted = text.trimmed().toUpper();
    for (TInspectorItem *row : TopRows()) {
        if (!row->FEdit || row->FPropName.trimmed().toUpper() != wanted)
            continue;
        if (auto *button = qobject_cast<QPushButton *>(row->FEdit)) {
            if (button->isEnabled())
                button->click();
            // The dialog may have rebuilt the tree, leaving the pointers in the TopRows list
            // stale, so the loop ends here even if the button was disabled.
            return;
        }
        if (row->FRow.Control == TRowControl::FormatBox) {
            if (row->FEdit->isEnabled())
                OpenComboEdit(row);
            return;
        }
    }
}

QList<TInspectorItem *> TWorkInspector::TopRows() const
{
    QList<TInspectorItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (auto *row = dynamic_cast<TInspectorItem *>(topLevelItem(i)))
            rows.append(row);
    }
    return rows;
}

// Searches depth first among the rows that exist. "TextSettings.Font.Size" is therefore found only
// while both TextSettings and its Font row are expanded.
TInspectorItem *TWorkInspector::FindRow(const QString &path) const
{
    std::function<TInspectorItem *(QTreeWidgetItem *)> find =
        [&](QTreeWidgetItem *item) -> TInspectorItem * {
        for (int i = 0; i < item->childCount(); ++i) {
            auto *row = dynamic_cast<TInspectorItem *>(item->child(i));
            if (!row)
                continue;
            if (row->FPath == path)
                return row;
            if (TInspectorItem *found = find(row))
                return found;
        }
        return nullptr;
    };
    return find(invisibleRootItem());
}

void TWorkInspector::ExpandRow(TInspectorItem *row, bool expand)
{
    if (row)
        row->setExpanded(expand);
}

void TWorkInspector::RowExpanded(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<TInspectorItem *>(item);
    // More than one child means that sub-rows were loaded already beside the placeholder; loading
    // again would duplicate them.
    if (!row || !row->FEmptyItem || row->childCount() > 1)
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && focused != this)
        setFocus();
    // The placeholder is hidden, not deleted, because RowCollapsed needs it to keep the row
    // expandable.
    row->FEmptyItem->setHidden(true);
    if (row->FItemObject)
        LoadObject(row->FItemObject, row);
    // One top-level branch is open at a time. Expanding a nested row leaves its siblings and
    // ancestors as they are.
    if (!row->parent())
        CollapseDeselected(row);
    setCurrentItem(row);
}

// Frees the sub-rows and their controls, so the next expansion reads the sub-object afresh. The
// row is left with the placeholder as its single child, the state RowExpanded tests for.
void TWorkInspector::RowCollapsed(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<TInspectorItem *>(item);
    if (!row || !row->FEmptyItem)
        return;
    // A control in one of the sub-rows commits on losing the focus, which has to happen before the
    // loop below deletes its row.
    if (QWidget *focused = QApplication::focusWidget(); focused && focused != this)
        setFocus();
    row->FEmptyItem->setHidden(false);
    // Taking a child shifts the later ones down, so the loop runs from the end.
    for (int i = row->childCount() - 1; i >= 0; --i) {
        if (row->child(i) != row->FEmptyItem)
            delete row->takeChild(i);
    }
}

void TWorkInspector::CollapseDeselected(QTreeWidgetItem *selected)
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = topLevelItem(i);
        // Collapsing a branch triggers RowCollapsed, which also frees its sub-rows.
        if (item != selected && item->childCount() > 0 && item->isExpanded())
            item->setExpanded(false);
    }
}

// Colours the names of the whole top-level branch that holds the current row. The other branches
// get an empty brush, which returns them to the default text colour.
void TWorkInspector::PaintBranch()
{
    QTreeWidgetItem *current = currentItem();
    while (current && current->parent())
        current = current->parent();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = topLevelItem(i);
        const QBrush brush = top == current ? QBrush(RowGreen) : QBrush();
        std::function<void(QTreeWidgetItem *)> paint = [&](QTreeWidgetItem *item) {
            item->setForeground(0, brush);
            for (int c = 0; c < item->childCount(); ++c)
                paint(item->child(c));
        };
        paint(top);
    }
}

int TWorkInspector::ControlWidth() const
{
    // Half the visible width, at most 140 pixels: a viewport of 200 gives 100, one of 400 gives
    // 140.
    return std::min(viewport()->width() / 2, 140);
}

void TWorkInspector::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    const int width = ControlWidth();
    // The control column is four pixels wider than its controls. With a viewport of 400 that is
    // 144, leaving 256 for the names.
    header()->resizeSection(1, width + 4);
    // The iterator also visits nested rows, so controls in expanded branches are resized along
    // with the top ones.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        if (auto *row = dynamic_cast<TInspectorItem *>(*it); row && row->FEdit)
            row->FEdit->setFixedWidth(width);
    }
}

void TWorkInspector::AddEditor(QWidget *form)
{
    // A form has to implement IIntEditor to be listed, and adding it twice has no effect. The list
    // holds guarded pointers and does not own the forms.
    if (!dynamic_cast<IIntEditor *>(form) || Editors().contains(form))
        return;
    FEditors.append(form);
}

void TWorkInspector::DeleteEditor(QWidget *form)
{
    FEditors.removeAll(form);
}

QList<QWidget *> TWorkInspector::Editors() const
{
    return LivePointers(FEditors);
}

void TWorkInspector::ChangeEditors()
{
    // Editors() returns a separate list, so a form that adds or removes an editor during the call
    // does not disturb the loop. The object passed on is null when nothing is inspected.
    for (QWidget *form : Editors()) {
        if (auto *editor = dynamic_cast<IIntEditor *>(form))
            editor->ChangeEditor(FInspectedObject);
    }
}

// Closes the newest editor first and waits until the forms are gone. Events are processed
// meanwhile, so other handlers can run before this returns. Without open editors it returns early
// and leaves the inspected object in place.
void TWorkInspector::CloseEditors()
{
    const QList<QWidget *> editors = Editors();
    if (editors.isEmpty()) {
        FEditors.clear();
        return;
    }
    for (qsizetype i = editors.size() - 1; i >= 0; --i) {
        if (auto *editor = dynamic_cast<IIntEditor *>(editors.at(i)))
            editor->CloseEditor();
    }
    // The closed editors free themselves from the event loop; wait for them, not for a time,
    // but give up after five seconds.
    QElapsedTimer timer;
    timer.start();
    while (!Editors().isEmpty() && timer.elapsed() < 5000) {
        // Deferred deletions are sent explicitly because processEvents does not deliver them on
        // its own; without this the list could stay filled until the time limit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // The argument must be false: with true, ClearAll would call back into this method.
    ClearAll(false);
    FEditors.clear();
}

TWorkInspector *InstallWorkInspector(QWidget *body, QAction *path, QAction *caption)
{
    auto *inspector = new TWorkInspector(body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inspector);
    inspector->SetPathComponent(path);
    inspector->SetCaptionComponent(caption);
    if (TDesignSelection *selection = DesignSelection()) {
        // WorkInspector() finds the inspector through this registration, and so do the hooks set
        // below.
        selection->SetInspector(inspector);
        // An inspector made after objects were selected shows the one selected object.
        const QList<QWidget *> controls = selection->Controls();
        if (controls.size() == 1)
            inspector->Load(controls.first());
    }
    // A keeper of the content editors or a property-set switch registered before stays.
    if (!ContentEditors())
        SetContentEditors(inspector);
    // This is a copy of the registered hooks. Two members are filled in and the whole set is
    // stored again, so the other hooks are kept.
    TStartHooks hooks = StartHooks();
    if (!hooks.InspectorAll && !hooks.SetInspectorAll) {
        // The program's inspector of the moment, not this one: the hooks outlive a window.
        hooks.InspectorAll = [] {
            const TWorkInspector *current = WorkInspector();
            return current && current->All();
        };
        hooks.SetInspectorAll = [](bool all) {
            if (TWorkInspector *current = WorkInspector())
                current->SetAll(all);
        };
        SetStartHooks(hooks);
    }
    return inspector;
}
