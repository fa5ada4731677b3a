/*
 * Keeps the list of selected worksheet objects and, beside it, the handles drawn for them, and
 * runs the designer's clipboard commands on that list. Clicks arrive in ControlClick and end in
 * PlaceControl, AddControl or RemoveControl, which change list and handles together and then bring
 * the inspector in step. Both lists hold guarded pointers, because objects and tabs can be freed
 * elsewhere; Prune drops the dead entries before the lists are used by position. Paste and clear
 * share one order: close the content editors, take the undo point, change the worksheet, mark it
 * modified, refresh the tiles, update the inspector.
 */
#include "DesignSelection.h"

#include "ComponentProperties.h"
#include "DesignCatcher.h"
#include "DesignTabControl.h"
#include "IntControl.h"
#include "IntFilterControl.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntPanel.h"
#include "IntTabControl.h"
#include "Language.h"
#include "Messenger.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilMessage.h"
#include "UtilPointers.h"

#include <QGuiApplication>

namespace {

// Starts the first clipboard line; a copy of three objects begins with "ControlCount=3".
const QString CountPrefix = QStringLiteral("ControlCount=");

// The worksheet is the top of the selectable objects: it gets no handles, is not deleted by
// EditClear and has no parent to select.
bool IsFrame(const QObject *object)
{
    return qobject_cast<const TIntFrame *>(object) != nullptr;
}

bool IsTabPage(const QObject *object)
{
    return qobject_cast<const TIntTab *>(object) != nullptr;
}

// An items or tree filter that sits inside a table filter stands for the table filter when
// clicked.
QWidget *TableFilterOf(QWidget *control)
{
    const auto *filter = qobject_cast<const TIntListFilter *>(control);
    if (!filter || !filter->IsTableFilter())
        return control;
    return filter->TableFilter();
}

// A tab page is empty when nothing of the worksheet lies on it (its content container included).
bool TabPageEmpty(const QWidget *page)
{
    // findChildren searches all levels, so objects inside the content container are found too.
    // Helper widgets without IntOptions do not count.
    for (const QWidget *child : page->findChildren<QWidget *>()) {
        if (HasIntOptions(child))
            return false;
    }
    return true;
}

// Before a tab page goes, its tab control shows the first other page.
void ActivateOtherPage(QWidget *control)
{
    const auto *page = qobject_cast<TIntTab *>(control);
    if (TIntTabControl *tabs = page ? page->TabControl() : nullptr)
        tabs->ShowOtherPage(page);
}

// Shows every tab page between the object and its worksheet, the outermost last, so that the
// object is visible however deep it sits.
void ShowTabPagesOf(QWidget *control)
{
    for (QWidget *w = control; w && !IsFrame(w); w = w->parentWidget()) {
        auto *page = qobject_cast<TIntTab *>(w);
        if (TIntTabControl *tabs = page ? page->TabControl() : nullptr)
            tabs->ShowPage(page);
    }
}

} // namespace

TDesignSelection::TDesignSelection() = default;

TDesignSelection::~TDesignSelection()
{
    // The handles are children of a tab, not of the selection, so they have to be freed here.
    // Those that went with their tab are already null and are skipped.
    FreeCatchers();
}

// Falls back to the program's tab control also when the one that was set has been destroyed. The
// result can still be null, so callers test it.
TDesignTabControl *TDesignSelection::TabControl() const
{
    return FTabs ? FTabs.data() : GlobalDesignTabControl.data();
}

// Call this before using FControls by index or size: CheckControl, for one, dereferences its
// entries without a null test.
void TDesignSelection::Prune()
{
    FControls.removeAll(QPointer<QWidget>());
    RemoveCatchers(nullptr); // handles of objects freed elsewhere
}

QList<QWidget *> TDesignSelection::Controls() const
{
    return LivePointers(FControls);
}

QList<QObject *> TDesignSelection::ControlObjects() const
{
    QList<QObject *> list;
    for (QWidget *control : Controls())
        list.append(control);
    return list;
}

int TDesignSelection::Count() const
{
    return Controls().size();
}

bool TDesignSelection::IsSelected(const QWidget *control) const
{
    return control && Controls().contains(control);
}

// Gives a copy without dead entries, so the caller can go through it while FCatchers changes.
QList<TDesignCatcher *> TDesignSelection::Catchers() const
{
    QList<TDesignCatcher *> list;
    for (const QPointer<TDesignCatcher> &catcher : FCatchers) {
        if (catcher)
            list.append(catcher);
    }
    return list;
}

// Makes the handles as children of the focused tab, so that they go when the tab is freed; without
// a focused tab the object's window holds them. A worksheet gets none.
void TDesignSelection::AddCatchers(QWidget *control)
{
    if (!control || IsFrame(control))
        return;
    QWidget *parent = nullptr;
    if (TDesignTabControl *tabs = TabControl())
        parent = tabs->FocusedTab();
    if (!parent)
        parent = control->window();
    // A tab page gets the move handle alone, other objects also one for each side. A selected grid
    // thus has five handles, a selected page one.
    QList<TDesignCatcher::TPosition> positions{TDesignCatcher::poMove};
    if (!IsTabPage(control))
        positions = {TDesignCatcher::poTop, TDesignCatcher::poLeft, TDesignCatcher::poBottom,
                     TDesignCatcher::poRight, TDesignCatcher::poMove};
    for (const TDesignCatcher::TPosition position : positions) {
        auto *catcher = new TDesignCatcher(parent);
        catcher->Load(control, position);
        // An object freed behind the selection's back takes its handles with it.
        QObject::connect(control, &QObject::destroyed, catcher, &QObject::deleteLater);
        FCatchers.append(catcher);
    }
}

// Frees the handles of one object and those whose object is gone. With nullptr only the latter
// match, which is how Prune uses it.
void TDesignSelection::RemoveCatchers(const QWidget *control)
{
    // Goes backwards, so that removing an entry does not shift those still to be visited.
    for (qsizetype i = FCatchers.size() - 1; i >= 0; --i) {
        TDesignCatcher *catcher = FCatchers.at(i);
        if (!catcher) {
            FCatchers.removeAt(i); // freed with the tab that held it
        } else if (catcher->Control() == control || !catcher->Control()) {
            // The object can be gone while its handle still waits for deleteLater; deleting the
            // handle now also cancels that pending deletion.
            FCatchers.removeAt(i);
            delete catcher;
        }
    }
}

void TDesignSelection::FreeCatchers()
{
    const QList<TDesignCatcher *> catchers = Catchers();
    // The list is emptied before the handles are deleted, so it holds no handle that is being
    // destroyed.
    FCatchers.clear();
    qDeleteAll(catchers);
}

// The inspector shows exactly one object: with none or with two or more selected it is cleared.
void TDesignSelection::UpdateInspector()
{
    const QList<QWidget *> controls = Controls();
    if (controls.size() == 1) {
        if (FInspector)
            FInspector->Load(controls.first());
    } else {
        InspectorClearAll();
    }
}

void TDesignSelection::InspectorClearAll()
{
    if (FInspector)
        FInspector->ClearAll();
}

// Every mouse button selects in the same way; the button is ignored.
bool TDesignSelection::ControlClick(QWidget *control, Qt::MouseButton button,
                                    Qt::KeyboardModifiers shift)
{
    Q_UNUSED(button)
    return ControlClick(control, shift);
}

// The result tells whether Shift was held, not whether the selection changed. Outside design mode
// the click is left alone and gives false.
bool TDesignSelection::ControlClick(QWidget *control, Qt::KeyboardModifiers shift)
{
    if (!DesktopMode || !DesignMode)
        return false;
    const bool withShift = shift.testFlag(Qt::ShiftModifier);
    if (withShift) {
        if (Count() == 0) {
            PlaceControl(control);
        } else if (IsSelected(control)) {
            RemoveControl(control);
        } else {
            // Keeps the selection within one container. With A and B selected on a grid, a Shift
            // click on C inside another container drops A and B first and leaves only C selected.
            CheckControl(control);
            AddControl(control);
        }
    } else {
        PlaceControl(control);
    }
    return withShift;
}

void TDesignSelection::PlaceControl(QWidget *control)
{
    if (!control)
        return;
    control = TableFilterOf(control);
    Prune();
    // Clicking the only selected object again keeps its handles and just refreshes them, without
    // loading the inspector anew.
    if (FControls.size() == 1 && FControls.first() == control) {
        ShowCatcher();
        return;
    }
    FControls.clear();
    FreeCatchers();
    AddControl(control);
}

void TDesignSelection::AddControl(QWidget *control)
{
    if (!control)
        return;
    Prune();
    // An object already selected is not entered twice and gets no second set of handles, but the
    // inspector is still updated.
    if (!IsSelected(control)) {
        FControls.append(control);
        AddCatchers(control);
    }
    UpdateInspector();
}

void TDesignSelection::RemoveControl(QWidget *control)
{
    if (!control)
        return;
    Prune();
    if (IsSelected(control)) {
        RemoveCatchers(control);
        FControls.removeAll(QPointer<QWidget>(control));
    }
    UpdateInspector();
}

void TDesignSelection::CheckControl(QWidget *control)
{
    if (!control)
        return;
    Prune();
    for (qsizetype i = FControls.size() - 1; i >= 0; --i) {
        QWidget *selected = FControls.at(i);
        // Containers are compared by direct parent widget, so an object nested deeper in the same
        // container is dropped as well. The control itself stays if it is selected.
        if (selected != control && selected->parentWidget() != control->parentWidget()) {
            RemoveCatchers(selected);
            FControls.removeAt(i);
        }
    }
    UpdateInspector();
}

void TDesignSelection::Clear()
{
    Clear(true);
}

// With inspector false the inspector goes on showing its object; the caller must then load or
// clear it.
void TDesignSelection::Clear(bool inspector)
{
    FControls.clear();
    FreeCatchers();
    if (inspector)
        InspectorClearAll();
}

void TDesignSelection::ControlResize(QWidget *control)
{
    if (DesignMode && IsSelected(control))
        ShowCatcher();
}

void TDesignSelection::ShowCatcher()
{
    for (TDesignCatcher *catcher : Catchers())
        catcher->Refresh();
}

void TDesignSelection::HideCatcher()
{
    for (TDesignCatcher *catcher : Catchers())
        catcher->hide();
}

void TDesignSelection::PaintCatcher()
{
    for (TDesignCatcher *catcher : Catchers())
        catcher->update();
}

// Looking at the first object is enough, since the selection lies in one container.
bool TDesignSelection::CanSelectParent() const
{
    const QList<QWidget *> controls = Controls();
    return !controls.isEmpty() && !IsFrame(controls.first()) && controls.first()->parentWidget();
}

void TDesignSelection::SelectParent()
{
    if (!CanSelectParent())
        return;
    // The parent is read before PlaceControl replaces the selection. The loop below ends at the
    // topmost widget at the latest, so it does not run into null.
    QWidget *parent = Controls().first()->parentWidget();
    // The inner content of a tab page or scroll box is no worksheet object: its owner is.
    while (parent && !HasIntOptions(parent) && parent->parentWidget())
        parent = parent->parentWidget();
    // A side panel is not selected itself; its own parent takes its place.
    if (qobject_cast<TIntPanel *>(parent) && parent->parentWidget())
        parent = parent->parentWidget();
    PlaceControl(parent);
    UpdateInspector();
}

int DesignerClipboardCount(const QStringList &clipboard)
{
    if (clipboard.isEmpty() || !clipboard.first().startsWith(CountPrefix))
        return -1;
    // A number that cannot be read counts as no clipboard: "ControlCount=3" gives 3,
    // "ControlCount=x" gives -1. A count of 0 is returned as it is and refused later by
    // PasteTarget.
    bool ok = false;
    const int count = clipboard.first().mid(CountPrefix.size()).toInt(&ok);
    return ok ? count : -1;
}

bool TDesignSelection::CanEditCopy() const
{
    const QList<QObject *> list = ControlObjects();
    // The empty selection is refused first, so the option test always has at least one object to
    // judge.
    return !list.isEmpty() && ControlsHaveIntOption(list, QStringLiteral("EditCopy"));
}

bool TDesignSelection::CopyToClipboard()
{
    const TDesignTabControl *tabs = TabControl();
    const TIntFrame *frame = tabs ? tabs->FocusedFrame() : nullptr;
    QString text;
    int count = 0;
    // Nothing is written to the clipboard before this test passes, so a failed copy keeps the
    // earlier content.
    if (!frame || !SaveComponentsText(ControlObjects(), frame, text, count))
        return false;
    // Text of two lines, "a" and "b", each with its line end, splits into "a", "b" and an empty
    // string. The empty one is dropped and the count line put in front, which makes three lines.
    DesignerClipboard = text.split(u'\n');
    // The writer ends its last line; the clipboard keeps lines, not an empty one after them.
    if (!DesignerClipboard.isEmpty() && DesignerClipboard.last().isEmpty())
        DesignerClipboard.removeLast();
    DesignerClipboard.prepend(CountPrefix + QString::number(count));
    return true;
}

void TDesignSelection::EditCopy()
{
    if (CanEditCopy())
        CopyToClipboard();
}

bool TDesignSelection::CanEditCut() const
{
    const QList<QObject *> list = ControlObjects();
    return !list.isEmpty() && ControlsHaveIntOption(list, QStringLiteral("EditCut"));
}

void TDesignSelection::EditCut()
{
    if (!CanEditCut())
        return;
    // Copying has to come first, while the objects still exist. EditClear then takes the undo
    // point, as copying changes nothing on the worksheet.
    EditCopy();
    EditClear();
}

// Finds the object that would receive the given number of pasted objects, or nullptr when the
// paste is refused. The first selected object decides; with nothing selected it is the focused
// worksheet, if that is empty. Counts below 1, which include the -1 of an unusable clipboard, are
// refused.
QWidget *TDesignSelection::PasteTarget(int count) const
{
    if (count < 1)
        return nullptr;
    const QList<QWidget *> controls = Controls();
    if (controls.isEmpty()) {
        const TDesignTabControl *tabs = TabControl();
        TIntFrame *frame = tabs ? tabs->FocusedFrame() : nullptr;
        return frame && frame->CheckEmpty() && count == 1 ? frame : nullptr;
    }
    QWidget *target = controls.first();
    if (!HasIntOption(target, QStringLiteral("EditPaste")))
        return nullptr;
    if (const auto *frame = qobject_cast<TIntFrame *>(target))
        return frame->CheckEmpty() && count == 1 ? target : nullptr;
    // A grid needs a free cell for each object: with two empty cells it takes two objects but not
    // three. Worksheet, side panel and tab page take a single object and only while empty.
    if (const auto *grid = qobject_cast<TIntGrid *>(target))
        return grid->EmptyCount() >= count ? target : nullptr;
    if (const auto *panel = qobject_cast<TIntPanel *>(target))
        return panel->CheckEmpty() && count == 1 ? target : nullptr;
    if (IsTabPage(target))
        return TabPageEmpty(target) && count == 1 ? target : nullptr;
    return target;
}

// This also makes sure that there is a tab control with a focused worksheet, which EditPaste then
// uses without testing again.
bool TDesignSelection::CanEditPaste() const
{
    const TDesignTabControl *tabs = TabControl();
    return tabs && tabs->FocusedFrame() &&
           PasteTarget(DesignerClipboardCount(DesignerClipboard)) != nullptr;
}

void TDesignSelection::EditPaste()
{
    if (!CanEditPaste())
        return;
    // The target follows from the selection, so it must be found before FControls is cleared.
    QWidget *target = PasteTarget(DesignerClipboardCount(DesignerClipboard));
    TIntFrame *frame = TabControl()->FocusedFrame();
    CloseContentEditors();
    // The undo point must hold the state before the new objects, so it is taken ahead of the
    // loading.
    AddUndo();
    // Leaves out the count line; the rest is the text as the writer made it.
    const QString text = DesignerClipboard.mid(1).join(u'\n');
    FreeCatchers();
    QList<QObject *> list;
    const bool complete = LoadComponentsText(text, frame, target, list);
    // The pasted objects replace the old selection, so that the user can go on working with them.
    FControls.clear();
    for (QObject *object : list) {
        auto *control = qobject_cast<QWidget *>(object);
        if (!control)
            continue;
        FControls.append(control);
        if (auto *placed = qobject_cast<TControl *>(control)) {
            placed->SetAlign(TControl::None);
            placed->SetAlign(TControl::Client);
            // Widgets added to a parent already on screen stay hidden until shown. Objects stored
            // as invisible are left hidden.
            if (placed->StoredVisible())
                placed->show();
        }
    }
    // A cell layout gives the new objects their cells now, so that the handles find them.
    if (auto *container = qobject_cast<TControl *>(target))
        container->AlignChildren();
    for (QWidget *control : Controls())
        AddCatchers(control);
    // Whatever was read is on the worksheet now, also when the text broke off: the worksheet has
    // changed either way, and the undo point taken above returns to the state before.
    AddModified();
    RefreshTiles();
    UpdateInspector();
    if (!complete)
        ShowError(Ln(QStringLiteral("Error loading components.")));
}

bool TDesignSelection::CanEditDuplicate() const
{
    const QList<QWidget *> controls = Controls();
    if (controls.isEmpty() ||
        !ControlsHaveIntOption(ControlObjects(), QStringLiteral("EditDuplicate")))
        return false;
    // The copies go into the container of the originals, so it must accept pasting too.
    const QWidget *parent = controls.first()->parentWidget();
    return parent && HasIntOption(parent, QStringLiteral("EditPaste"));
}

void TDesignSelection::EditDuplicate()
{
    if (!CanEditDuplicate())
        return;
    QWidget *parent = Controls().first()->parentWidget();
    // Duplicating goes through the designer clipboard and replaces its content. If the copy fails,
    // the selection is still untouched.
    if (!CopyToClipboard())
        return;
    FControls.clear();
    FreeCatchers();
    // EditPaste takes its target from the selection, so the container is selected for it. It still
    // applies its own rules: duplicating two objects on a grid needs two empty cells.
    AddControl(parent);
    EditPaste();
}

bool TDesignSelection::CanEditClear() const
{
    const QList<QObject *> list = ControlObjects();
    return !list.isEmpty() && ControlsHaveIntOption(list, QStringLiteral("EditClear"));
}

void TDesignSelection::EditClear()
{
    if (!CanEditClear())
        return;
    // The inspector lets go of its object before that object is deleted.
    InspectorClearAll();
    CloseContentEditors();
    AddUndo();
    // Goes backwards because entries are removed on the way. There is no Prune here, so dead
    // entries are dropped in the loop.
    for (qsizetype i = FControls.size() - 1; i >= 0; --i) {
        QWidget *control = FControls.at(i);
        if (!control) {
            FControls.removeAt(i);
            continue;
        }
        if (IsFrame(control))
            continue; // a worksheet is never deleted; it stays selected
        RemoveCatchers(control);
        // The tab control has to switch while the page still exists, as the other page is found
        // through it.
        if (IsTabPage(control))
            ActivateOtherPage(control);
        FControls.removeAt(i);
        control->hide();
        // The parent must be read before the delete and is needed after it. Deleting at once, not
        // later, lets AlignChildren work without the object.
        QWidget *parent = control->parentWidget();
        delete control;
        // A cell layout drops the item of the deleted object.
        if (auto *container = qobject_cast<TControl *>(parent))
            container->AlignChildren();
    }
    AddModified();
    RefreshTiles();
    // Shows the worksheet in the inspector again if it was selected and stayed.
    UpdateInspector();
}

void TDesignSelection::AddModified()
{
    DesignAddModified();
}

void TDesignSelection::AddUndo()
{
    if (TDesignTabControl *tabs = TabControl())
        tabs->AddUndo();
}

void TDesignSelection::RefreshTiles()
{
    const TDesignTabControl *tabs = TabControl();
    if (TIntFrame *frame = tabs ? tabs->FocusedFrame() : nullptr)
        SendLocalMessage(mkDirectRefresh, frame, QString(), {QStringLiteral("TIntTile")});
}

TDesignSelection *DesignSelection()
{
    // Gives nullptr also when the global selection is of another class.
    return dynamic_cast<TDesignSelection *>(GlobalDesignSelection);
}

// Does nothing when no worksheet can be found for the control, when there is no selection yet or
// when the name is unknown; the current selection then stays.
void SelectDesignObject(QWidget *control, const QString &name)
{
    TIntFrame *frame = qobject_cast<TIntFrame *>(control);
    if (!frame && control)
        frame = qobject_cast<TIntFrame *>(ComponentOwner(control));
    TDesignSelection *selection = DesignSelection();
    if (!frame || !selection)
        return;
    auto *found = qobject_cast<QWidget *>(FindOwnedComponent(frame, name));
    if (!found)
        return;
    if (qobject_cast<TIntPanel *>(found)) {
        selection->Clear();
        return;
    }
    // The pages are switched first, so the object is in view when its handles are made.
    ShowTabPagesOf(found);
    selection->PlaceControl(found);
}

bool IsDragModifier(Qt::KeyboardModifiers shift)
{
    // Qt reports the Command key of macOS as the control modifier.
    return shift.testFlag(Qt::ControlModifier);
}

bool IsControlKeyDown()
{
    // Asks for the state of the keys at this moment, not the state at the last event Qt handled.
    // On macOS this too is the Command key.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}
