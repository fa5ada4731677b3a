/*
 * Lets the user choose which number columns of a table or tree feed a column's small chart, and in
 * which order. LoadSparkFields fills the left tree with the captions of the grid's number columns
 * and the right list with the lines chosen so far. Double-clicks, drops and the "All" command copy
 * captions to the right, skipping those already listed. Until OK the edits live in the right list
 * alone; ButtonOkClick then checks each line against the tree and hands the list to
 * WriteColumnStrings. The free functions at the top hide the difference between table and tree
 * columns.
 */
#include "EditorSparkFields.h"

#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"

#include <QDropEvent>
#include <QMenuBar>
#include <QMetaProperty>
#include <QVBoxLayout>

namespace {

constexpr int DefaultLeftWidth = 200;
const QString LeftWidthKey = QStringLiteral("LeftWidth");

// The form in which captions are compared: " Sales " and "SALES" both become "SALES". It is used
// for comparing, while the lines keep their text as it stands.
QString Normalized(const QString &text)
{
    return text.trimmed().toUpper();
}

} // namespace

// Goes from the column to its grid and collects the captions of the columns for which IsDouble
// holds, the given column included if it is one. If the object is neither kind of column, or its
// owner is not the matching grid, the list comes back empty.
QStringList GridNumberCaptions(const QObject *column)
{
    QStringList captions;
    if (const auto *tableColumn = qobject_cast<const TIntTableColumn *>(column)) {
        if (const auto *table = qobject_cast<const TIntTable *>(tableColumn->Table())) {
            for (const TIntTableColumn *each : table->Columns()) {
                if (each->IsDouble())
                    captions.append(each->FieldCaption());
            }
        }
    } else if (const auto *treeColumn = qobject_cast<const TIntTreeColumn *>(column)) {
        if (const auto *tree = qobject_cast<const TIntTree *>(treeColumn->Tree())) {
            for (const TIntTreeColumn *each : tree->Columns()) {
                if (each->IsDouble())
                    captions.append(each->FieldCaption());
            }
        }
    }
    return captions;
}

QString GridColumnCaption(const QObject *column)
{
    if (const auto *tableColumn = qobject_cast<const TIntTableColumn *>(column))
        return tableColumn->FieldCaption();
    if (const auto *treeColumn = qobject_cast<const TIntTreeColumn *>(column))
        return treeColumn->FieldCaption();
    return QString();
}

void WriteColumnStrings(QObject *object, const QString &name, QStringList *strings,
                        const QStringList &lines)
{
    if (object) {
        const QMetaObject *meta = object->metaObject();
        // The index is -1 for a name the class doesn't publish; such an object falls through to
        // the plain list below.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        // Through the setter, so that the column reacts to its new list.
        if (index >= 0 && meta->property(index).isWritable()) {
            meta->property(index).write(object, lines);
            return;
        }
    }
    if (strings)
        *strings = lines;
}

TEditorSparkFieldsForm::TEditorSparkFieldsForm()
    : TEditorForm(QStringLiteral("EditorSparkFieldsForm"), QStringLiteral("Spark Fields"), true)
{
    FSplitter = new QSplitter(PanelClient());
    FSplitter->setObjectName(QStringLiteral("SplitterLeft"));
    // Keeps either pane from being dragged shut.
    FSplitter->setChildrenCollapsible(false);
    FPanelLeft = new QWidget(FSplitter);
    FPanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    FPanelLeft->setMinimumWidth(100);
    auto *left = new QVBoxLayout(FPanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    auto *menuFields = new QMenuBar(FPanelLeft);
    menuFields->setObjectName(QStringLiteral("MenuBarFields"));
    // Keeps the menu inside the pane on platforms that would move it to a global menu bar.
    menuFields->setNativeMenuBar(false);
    left->addWidget(menuFields);
    FTreeFields = new QTreeWidget(FPanelLeft);
    FTreeFields->setObjectName(QStringLiteral("TreeFields"));
    FTreeFields->setHeaderHidden(true);
    FTreeFields->setRootIsDecorated(false);
    FTreeFields->setDragEnabled(true);
    // Items leave the tree but never move inside it.
    FTreeFields->setDragDropMode(QAbstractItemView::DragOnly);
    // The context menu is made of the actions added to the tree, so "All" below serves both the
    // menu bar and the right click.
    FTreeFields->setContextMenuPolicy(Qt::ActionsContextMenu);
    left->addWidget(FTreeFields, 1);
    auto *all = new QAction(Ln(QStringLiteral("All")), this);
    all->setObjectName(QStringLiteral("All"));
    connect(all, &QAction::triggered, this, &TEditorSparkFieldsForm::MenuFieldsAllClick);
    menuFields->addAction(all);
    FTreeFields->addAction(all);
    connect(FTreeFields, &QTreeWidget::itemDoubleClicked, this,
            &TEditorSparkFieldsForm::TreeFieldsDblClick);
    FSplitter->addWidget(FPanelLeft);

    FPageSparks = new TEditorListPage(QStringLiteral("MenuBarSparks"), QStringLiteral("ListSparks"),
                                      QStringLiteral("PopupSparks"), FSplitter);
    FPageSparks->setObjectName(QStringLiteral("PanelRight"));
    FPageSparks->AddCommand(
        QStringLiteral("Delete"), [this] { MenuSparksDeleteClick(); }, true);
    FPageSparks->SetDeleteCommand([this] { MenuSparksDeleteClick(); });
    AddMoveCommands(FPageSparks, [this](TListMove move) { MoveSpark(move); });
    FPageSparks->List()->setAcceptDrops(true);
    // Drag and drop events of an item view arrive at its viewport, so the filter has to sit there
    // and not on the list.
    FPageSparks->List()->viewport()->installEventFilter(this);
    FSplitter->addWidget(FPageSparks);
    ClientLayout()->addWidget(FSplitter);
    resize(496, 394);
    FormCreate();
    // The default applies when no width was saved and whenever the program is not in desktop mode.
    double width = DefaultLeftWidth;
    if (DesktopMode)
        width = TRegistryIni(SettingsFileName).ReadFloat(objectName(), LeftWidthKey, width);
    // The two sizes share the form's starting width of 496: the default of 200 on the left leaves
    // 296 on the right.
    FSplitter->setSizes({static_cast<int>(width), 496 - static_cast<int>(width)});
}

void TEditorSparkFieldsForm::FormClose()
{
    // Saved under the same section and key that the constructor reads, so the next form opens with
    // this width.
    if (DesktopMode)
        TRegistryIni(SettingsFileName).WriteFloat(objectName(), LeftWidthKey, FPanelLeft->width());
    TEditorForm::FormClose();
}

void TEditorSparkFieldsForm::LoadSparkFields(QObject *object, const QString &name,
                                             QStringList *strings)
{
    FObject = object;
    FName = name;
    // The list stays the caller's and is not copied, so it must outlive the form at least until OK
    // has been handled.
    FStrings = strings;
    const QString caption = GridColumnCaption(object);
    if (qobject_cast<TIntTableColumn *>(object) || qobject_cast<TIntTreeColumn *>(object))
        setWindowTitle(Ln(QStringLiteral("Spark Field")) + u": " + caption);
    FTreeFields->clear();
    for (const QString &field : GridNumberCaptions(object))
        FTreeFields->addTopLevelItem(new QTreeWidgetItem(QStringList(field)));
    QStringList lines;
    // An object's property takes precedence; the caller's list is read when there is no object.
    if (object)
        lines = object->property(name.toLatin1().constData()).toStringList();
    else if (strings)
        lines = *strings;
    FPageSparks->Fill(lines, -1);
}

QStringList TEditorSparkFieldsForm::Lines() const
{
    QStringList lines;
    const QListWidget *list = FPageSparks->List();
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

bool TEditorSparkFieldsForm::Listed(const QString &text) const
{
    for (const QString &line : Lines()) {
        if (Normalized(line) == Normalized(text))
            return true;
    }
    return false;
}

void TEditorSparkFieldsForm::AppendLine(const QString &text)
{
    FPageSparks->List()->addItem(text);
}

// Also serves the drop handler, which is why it takes no argument: the field added is the tree's
// current item, whether it was double-clicked or dragged.
void TEditorSparkFieldsForm::TreeFieldsDblClick()
{
    const QTreeWidgetItem *item = FTreeFields->currentItem();
    if (!item || Listed(item->text(0)))
        return;
    AppendLine(item->text(0));
    FPageSparks->List()->setCurrentRow(FPageSparks->List()->count() - 1);
}

void TEditorSparkFieldsForm::MenuFieldsAllClick()
{
    bool added = false;
    for (int i = 0; i < FTreeFields->topLevelItemCount(); ++i) {
        const QString text = FTreeFields->topLevelItem(i)->text(0);
        // Tested against the list as it grows, so two grid columns with the same caption yield one
        // line.
        if (!Listed(text)) {
            AppendLine(text);
            added = true;
        }
    }
    if (added)
        FPageSparks->List()->setCurrentRow(FPageSparks->List()->count() - 1);
}

void TEditorSparkFieldsForm::MenuSparksDeleteClick()
{
    const int row = FPageSparks->Selected();
    if (row < 0)
        return;
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete FPageSparks->List()->takeItem(row);
    // The line above becomes the selected one: after deleting row 3, row 2 is selected. After
    // deleting row 0 no line is.
    FPageSparks->List()->clearSelection();
    if (row > 0)
        FPageSparks->List()->setCurrentRow(row - 1);
}

void TEditorSparkFieldsForm::MoveSpark(TListMove move)
{
    QListWidget *list = FPageSparks->List();
    const int row = FPageSparks->Selected();
    // A negative target means there is nothing to do, and the return below also keeps a missing
    // selection from reaching item(row).
    const int target = MoveTarget(move, row, list->count());
    if (target < 0)
        return;
    // An exchange: the lines in between keep their places.
    const QString text = list->item(row)->text();
    // Exchanging rows 0 and 2 of A, B, C gives C, B, A. The texts are swapped and the items stay
    // in place, so the selection has to follow separately.
    list->item(row)->setText(list->item(target)->text());
    list->item(target)->setText(text);
    list->setCurrentRow(target);
}

bool TEditorSparkFieldsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (FPageSparks && watched == FPageSparks->List()->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Enter and move events derive from QDropEvent, so one cast fits both.
            auto *drag = static_cast<QDropEvent *>(event);
            // Drags from anything but a tree are left to the base class.
            if (qobject_cast<QTreeWidget *>(drag->source())) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // Any tree's item is accepted, but only the field tree's adds a line.
            if (drop->source() == FTreeFields)
                TreeFieldsDblClick();
            // Returning true keeps the list's own drop handling from inserting the item a second
            // time.
            drop->acceptProposedAction();
            return true;
        }
    }
    return TEditorForm::eventFilter(watched, event);
}

void TEditorSparkFieldsForm::ButtonOkClick()
{
    QStringList fields;
    // Normalized once here, so that each line below needs a single lookup.
    for (int i = 0; i < FTreeFields->topLevelItemCount(); ++i)
        fields.append(Normalized(FTreeFields->topLevelItem(i)->text(0)));
    const QStringList lines = Lines();
    for (const QString &line : lines) {
        // A loaded line may name a column the tree doesn't offer. The first such line is reported
        // and the form stays open with nothing written.
        if (!fields.contains(Normalized(line))) {
            ShowError(LnFormat(QStringLiteral("Invalid field \"%s\"."), {line}));
            return;
        }
    }
    // Written as listed, since the order of the lines is the drawing order.
    WriteColumnStrings(FObject, FName, FStrings, lines);
    DesignAddModified();
    done(mrOk);
}
