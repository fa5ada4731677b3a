/*
 * Shows the widgets of a frame as a tree and hands the chosen one to the designer. LoadFrame
 * builds the tree once, recursing through AddChildren, and stores each object's name as tag text
 * in its node. The OK handler needs just that tag and the frame, since the nodes keep no pointers
 * to the widgets. The tree is a snapshot: later changes to the frame show after another LoadFrame.
 */
#include "EditorObjects.h"

#include "DesignSelection.h"
#include "IntFrame.h"
#include "IntTabControl.h"
#include "Language.h"
#include "PanelTree.h"
#include "UtilComponents.h"
#include "UtilGroupCaption.h"
#include "UtilMessage.h"
#include "WorkFiles.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// A node of the tree: its text, the object's name as tag text and the image of the object's kind
// (none for a tab page).
QTreeWidgetItem *NewNode(QTreeWidgetItem *parent, const QString &text, const QString &tag,
                         const QObject *object)
{
    return NewPanelItem(parent->treeWidget(), parent, text, 0, tag, ObjectImageIndex(object));
}

} // namespace

TEditorObjectsForm::TEditorObjectsForm()
    : TEditorForm(QStringLiteral("EditorObjectsForm"), QStringLiteral("Objects"), true)
{
    auto *menuBar = new QMenuBar(PanelClient());
    menuBar->setObjectName(QStringLiteral("MenuBar"));
    // Keeps the bar inside the dialog; on macOS Qt would otherwise move it to the system menu bar.
    menuBar->setNativeMenuBar(false);
    ClientLayout()->addWidget(menuBar);
    FTreeObjects = new QTreeWidget(PanelClient());
    FTreeObjects->setObjectName(QStringLiteral("TreeObjects"));
    FTreeObjects->setHeaderHidden(true);
    FTreeObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With this policy the tree's own actions form its context menu, so the actions added below
    // serve both the bar and the right click.
    FTreeObjects->setContextMenuPolicy(Qt::ActionsContextMenu);
    ClientLayout()->addWidget(FTreeObjects, 1);
    for (const QString &text : {QStringLiteral("Expand"), QStringLiteral("Collapse")}) {
        auto *action = new QAction(Ln(text), this);
        // The object name stays untranslated, so the action can be found in every language.
        action->setObjectName(text);
        const bool expand = text == u"Expand";
        connect(action, &QAction::triggered, this, [this, expand] {
            expand ? FTreeObjects->expandAll() : FTreeObjects->collapseAll();
        });
        menuBar->addAction(action);
        FTreeObjects->addAction(action);
    }
    ButtonOk()->setText(Ln(QStringLiteral("Select")));
    connect(FTreeObjects, &QTreeWidget::itemDoubleClicked, this,
            &TEditorObjectsForm::ButtonOkClick);
    resize(320, 420);
    FormCreate();
}

void TEditorObjectsForm::LoadFrame(TIntFrame *frame)
{
    FFrame = frame;
    // Cleared before the null test, so a null frame leaves an empty tree instead of the previous
    // one.
    FTreeObjects->clear();
    if (!frame)
        return;
    const QString caption = frame->FileCaption();
    QTreeWidgetItem *root =
        NewPanelItem(FTreeObjects, nullptr, caption, 0, caption, ObjectImageIndex(frame));
    AddChildren(root, frame);
    // Sorts every level by node text after the build, so pages and controls appear by name and not
    // in child or page order.
    FTreeObjects->sortItems(0, Qt::AscendingOrder);
    FTreeObjects->expandAll();
}

// Recurses depth first. A widget without options adds no node, and its children hang on the
// nearest listed ancestor passed in as parent.
void TEditorObjectsForm::AddChildren(QTreeWidgetItem *parent, QWidget *control)
{
    if (auto *tabs = qobject_cast<TIntTabControl *>(control)) {
        // Pages come from the tab control's own list rather than from children(), so its internal
        // helper widgets are not walked. A page named Tab1 with the text Sales reads "Tab1
        // (Sales)", while its tag stays "Tab1".
        for (int i = 0; i < tabs->PageCount(); ++i) {
            TIntTab *page = tabs->Page(i);
            AddChildren(NewNode(parent, page->objectName() + u" (" + page->Text() + u')',
                                page->objectName(), nullptr),
                        page);
        }
        return;
    }
    for (QObject *child : control->children()) {
        // children() also returns objects that are no widgets, such as layouts; these are skipped.
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        // Plain helper widgets (scroll viewports) are looked through; a worksheet object is
        // listed only with the layout option, and what it holds only then.
        if (!HasIntOptions(widget))
            AddChildren(parent, widget);
        else if (HasIntOption(widget, QStringLiteral("Layout")))
            AddChildren(NewNode(parent, widget->objectName(), widget->objectName(), widget),
                        widget);
    }
}

void TEditorObjectsForm::ButtonOkClick()
{
    const QList<QTreeWidgetItem *> selected = FTreeObjects->selectedItems();
    if (selected.isEmpty()) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    QTreeWidgetItem *node = selected.first();
    // The node without a parent stands for the frame itself and is selected directly; other nodes
    // are looked up by their tag. If the frame is gone by now, neither branch runs and the dialog
    // just closes.
    if (FFrame && !node->parent()) {
        if (TDesignSelection *selection = DesignSelection())
            selection->PlaceControl(FFrame);
    } else if (FFrame) {
        SelectDesignObject(FFrame, node->data(0, ItemTagStringRole).toString());
    }
    // The choice is a designer action, not an edit: the dialog does not report OK.
    done(mrCancel);
}
