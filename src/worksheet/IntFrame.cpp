/*
 * Holds the objects of one worksheet and runs what concerns them together: loading and saving,
 * undo and redo, refreshing, view settings, printing and the layout for wide or narrow screens.
 * Many operations take a fresh list from OwnedComponents and pick the objects to act on by class
 * or interface. Undo and Redo keep the worksheet as text; ReadText frees the objects and builds
 * them again from it, so pointers to them do not survive. Outside desktop mode the filter panel
 * follows the frame's shape through CheckPanel and FitPanel.
 */
#include "IntFrame.h"

#include "IntFilter.h"
#include "IntGrid.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntPanelSplitter.h"
#include "IntVertScrollBox.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilComponents.h"
#include "UtilDirect.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilPrint.h"

#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStackedWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Sorts objects by name for print and option lists.
bool NameLess(const QObject *a, const QObject *b)
{
    return a->objectName().compare(b->objectName(), Qt::CaseInsensitive) < 0;
}

double ScreenShortSide()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect desktop = screen->geometry();
    return std::min(desktop.width(), desktop.height());
}

// Null until SetFrameSettingsDialogs is called; the two open functions then do nothing. The
// pointer is not owned, so the dialogs must outlive its use here or be replaced by null first.
IFrameSettingsDialogs *SettingsDialogs = nullptr;

bool ExplicitlyHidden(const QWidget *control)
{
    // In Qt a child widget that was never shown counts as hidden too. The attribute singles out
    // widgets on which show or hide was called, so only a deliberate hide gives true.
    return control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

TIntFrame *SettingsFrameOf(QObject *object)
{
    if (auto *frame = qobject_cast<TIntFrame *>(object))
        return frame;
    return qobject_cast<TIntFrame *>(ComponentOwner(object));
}

} // namespace

void SetFrameSettingsDialogs(IFrameSettingsDialogs *dialogs)
{
    SettingsDialogs = dialogs;
}

void OpenLoadSettingsDialog(QObject *object)
{
    TIntFrame *frame = SettingsFrameOf(object);
    if (frame && SettingsDialogs)
        SettingsDialogs->OpenLoadSettings(frame);
}

void OpenSaveSettingsDialog(QObject *object)
{
    TIntFrame *frame = SettingsFrameOf(object);
    if (frame && SettingsDialogs)
        SettingsDialogs->OpenSaveSettings(frame);
}

// Climbs from the object towards its frame and fails at the first stacked widget whose current
// page is not the branch it came from. The climb ends at the frame, so a frame on a background tab
// does not count against its objects. A null object gives true.
bool IsOnShownTab(const QObject *object)
{
    const QObject *child = object;
    for (const QObject *parent = object ? object->parent() : nullptr; parent;
         child = parent, parent = parent->parent()) {
        if (qobject_cast<const TIntFrame *>(child))
            break;
        // A page of a tab control sits in a stacked widget that shows one page at a time.
        const auto *stack = qobject_cast<const QStackedWidget *>(parent);
        if (stack && stack->currentWidget() != child)
            return false;
    }
    return true;
}

// The result is a share of the screen's shorter side: with 400 pixels a button gets a row of 80, a
// grid 160 and an object of no listed kind 280. The filter test comes early, so an object that
// supports filters gets 0.2 whatever its class.
double PhoneRowFactor(const QObject *object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    if (name == QLatin1String("TIntButton") || SupportsIntFilter(object))
        return 0.2;
    if (qobject_cast<const TIntGrid *>(object))
        return 0.4;
    if (name == QLatin1String("TIntImage") || name == QLatin1String("TIntLabel"))
        return 0.2;
    if (name == QLatin1String("TIntTile"))
        return 0.4;
    if (name == QLatin1String("TIntValue"))
        return 0.2;
    return 0.7;
}

TIntFrame::TIntFrame(QWidget *parent)
    : TControl(parent)
{
    AttachDesignerPopup(this);
    // Qt sends drag and drop events only to widgets that accept drops; the drag handlers below
    // depend on it.
    setAcceptDrops(true);
    setAutoFillBackground(true);
}

TIntFrame::~TIntFrame() = default;

void TIntFrame::SetInfos(const QStringList &value)
{
    if (FInfos.join(u'\n') != value.join(u'\n'))
        FInfos = value;
}

double TIntFrame::PanelWidth() const
{
    const TIntPanel *panel = Panel();
    return panel ? panel->Size()->Width() : -1;
}

void TIntFrame::SetPanelWidth(double value)
{
    TIntPanel *panel = Panel();
    if (!panel || panel->Size()->Width() == value)
        return;
    setUpdatesEnabled(false);
    panel->Size()->SetWidth(value);
    AlignChildren();
    setUpdatesEnabled(true);
}

void TIntFrame::SetFileName(const QString &value)
{
    if (FFileName == value)
        return;
    FFileName = value;
    UpdateTabCaption();
}

QString TIntFrame::FileCaption() const
{
    // Folders are split by a backslash: Sales\Weekly gives Weekly, and a name without one is
    // returned whole.
    const qsizetype slash = FFileName.lastIndexOf(u'\\');
    return slash < 0 ? FFileName : FFileName.mid(slash + 1);
}

void TIntFrame::SetModified(bool value)
{
    if (FModified == value)
        return;
    FModified = value;
    UpdateTabCaption();
}

QString TIntFrame::TabCaption() const
{
    return FModified ? FileCaption() + u'*' : FileCaption();
}

// The panel is looked up on each call, so the answer stays right after Clear, Load or ReadText has
// freed or replaced it.
TIntPanel *TIntFrame::Panel() const
{
    for (QObject *component : OwnedComponents()) {
        if (auto *panel = qobject_cast<TIntPanel *>(component))
            return panel;
    }
    return nullptr;
}

TIntPanelSplitter *TIntFrame::PanelSplitter() const
{
    for (QObject *component : OwnedComponents()) {
        if (auto *splitter = qobject_cast<TIntPanelSplitter *>(component))
            return splitter;
    }
    return nullptr;
}

void TIntFrame::Init()
{
    SetAlign(Client);
    auto *panel = new TIntPanel(this);
    panel->setObjectName(UniqueComponentNameFrom(panel, QStringLiteral("FilterPanel")));
    panel->SetAlign(MostLeft);
    panel->Size()->SetWidth(250);
    panel->Init();
    auto *splitter = new TIntPanelSplitter(this);
    splitter->setObjectName(UniqueComponentName(splitter));
    // Most-left controls are placed before left ones, so the splitter ends up against the right
    // edge of the panel.
    splitter->SetAlign(Left);
    AlignChildren();
}

bool TIntFrame::Load(bool start)
{
    const bool result = LoadFrameFile(this, FFileName);
    if (DesignTabs())
        DesignTabs()->CheckTabs();
    if (!result)
        return false;
    FStart = start;
    // Outside desktop mode the splitter goes, and so does a panel that is empty. Both must be gone
    // before CheckPanel, since FitPanel looks the panel up again and turns the panel buttons off
    // when there is none.
    if (!DesktopMode) {
        delete PanelSplitter();
        TIntPanel *panel = Panel();
        if (panel && panel->CheckEmpty())
            delete panel;
        CheckPanel();
    }
    return true;
}

bool TIntFrame::Save()
{
    if (!SaveFrameFile(this, FFileName))
        return false;
    SetModified(false);
    return true;
}

void TIntFrame::AddModified()
{
    SetModified(true);
}

void TIntFrame::UpdateTabCaption()
{
    if (FTab)
        emit TabCaptionChanged(TabCaption());
}

QList<QObject *> TIntFrame::OwnedComponents() const
{
    QList<QObject *> list;
    ForEachOwnedComponent(this, [&list](QObject *component) { list.append(component); });
    return list;
}

QObjectList TIntFrame::MessengerComponents() const
{
    return OwnedComponents();
}

bool TIntFrame::MessengerOwns(const QObject *object) const
{
    // Every component below the frame is one it owns: no need to list them.
    if (!IsComponent(object))
        return false;
    for (const QObject *above = object->parent(); above; above = above->parent()) {
        if (above == this)
            return true;
    }
    return false;
}

void TIntFrame::Clear()
{
    setUpdatesEnabled(false);
    // Last first, as listed (a parent before its children): children go before their parents.
    // Freeing one object may free others, which their guards then skip, without listing the
    // worksheet again for every object.
    const QList<QObject *> owned = OwnedComponents();
    QList<QPointer<QObject>> guarded(owned.cbegin(), owned.cend());
    for (auto each = guarded.crbegin(); each != guarded.crend(); ++each)
        delete each->data();
    // Whatever a destructor may have made meanwhile goes too.
    for (QList<QObject *> left = OwnedComponents(); !left.isEmpty(); left = OwnedComponents())
        delete left.last();
    setUpdatesEnabled(true);
}

void TIntFrame::Disconnect()
{
    setUpdatesEnabled(false);
    const QList<QObject *> owned = OwnedComponents();
    for (auto it = owned.crbegin(); it != owned.crend(); ++it) {
        if (auto *data = dynamic_cast<IDataObject *>(*it))
            data->Disconnect();
    }
    setUpdatesEnabled(true);
}

void TIntFrame::QueryAgain()
{
    // Objects that are still active would not answer the opening's activation.
    Disconnect();
    SendFrameLoaded(this);
}

void TIntFrame::Refresh()
{
    const TUserAction action;
    FLoading = true;
    SendLocalKind(mkFrameRefresh, this);
    FLoading = false;
    ::SendDirectRefresh(this, QString());
}

bool TIntFrame::CheckEmpty() const
{
    return HasNoIntChild(this, {QStringLiteral("TIntPanel"), QStringLiteral("TIntPanelSplitter")});
}

bool TIntFrame::PanelLeftAlone() const
{
    return DesktopMode || (GlobalPresenter && GlobalPresenter->Active());
}

void TIntFrame::CheckPanel()
{
    if (DesktopMode)
        return;
    if (GlobalPresenter && GlobalPresenter->Active()) {
        GlobalPresenter->UpdateSize();
        return;
    }
    // The worksheet's layout takes the room the panel gives or leaves.
    if (FitPanel())
        AlignChildren();
}

// Shows the panel on a frame wider than high and hides it otherwise, a square one included; the
// panel buttons are switched to match. The result tells whether the visibility changed and the
// children need a new layout. At 800 by 600 a hidden panel is shown and the result is true; at 600
// by 800 it stays hidden and the result is false.
bool TIntFrame::FitPanel()
{
    TIntPanel *panel = Panel();
    if (!panel) {
        if (DesignTabs())
            DesignTabs()->ShowPanelButtons(false, false);
        return false;
    }
    const bool wide = width() > height();
    const bool changed = panel->isHidden() == wide;
    if (changed)
        panel->setVisible(wide);
    if (DesignTabs())
        DesignTabs()->ShowPanelButtons(!wide, wide);
    return changed;
}

void TIntFrame::AddUndo()
{
    AddUndo(true);
}

// Puts the current worksheet text into slot 0, the newest step. If the text cannot be made, undo
// and redo stay as they are. Redo passes false, since it still has to read FRedo after this call.
void TIntFrame::AddUndo(bool clearRedo)
{
    QString text;
    if (!ComponentToText(this, text))
        return;
    if (text.size() <= UndoTextLimit) {
        for (int i = UndoCount - 1; i > 0; --i)
            FUndo[i] = FUndo[i - 1];
    } else {
        // A text above the limit is still kept, but as the only step, so that long texts do not
        // pile up.
        for (QString &slot : FUndo)
            slot.clear();
    }
    FUndo[0] = text;
    if (clearRedo)
        FRedo.clear();
}

void TIntFrame::AddRedo()
{
    QString text;
    if (ComponentToText(this, text))
        FRedo = text;
}

// Replaces the objects of the frame by those in the text. The old objects are gone even when
// reading fails, so callers must not use pointers to them after the call.
bool TIntFrame::ReadText(const QString &text)
{
    // The design selection must let go of the objects before Clear frees them.
    if (GlobalDesignSelection)
        GlobalDesignSelection->Clear();
    Clear();
    const bool result = TextToComponent(this, text);
    for (QObject *component : OwnedComponents()) {
        auto *control = qobject_cast<QWidget *>(component);
        if (control && !ExplicitlyHidden(control))
            control->show();
    }
    AlignChildren();
    // The objects read back come alive as on opening the worksheet, each data object asking for
    // its data again: after Undo or Redo the worksheet shows its data as before, not empty
    // objects that wait for a refresh. Filters keep the selection the text holds.
    const TUserAction action;
    SendFrameLoaded(this);
    return result;
}

void TIntFrame::Undo()
{
    if (FUndo[0].isEmpty())
        return;
    // An open content editor holds objects that are about to be freed, and may still write to
    // them while it closes: it goes before the worksheet is taken down.
    CloseContentEditors();
    AddRedo();
    if (!ReadText(FUndo[0]))
        return;
    // The step is used up only after a successful reading. With three slots, A, B, C become B, C
    // and an empty one; a failed reading leaves them in place.
    for (int i = 0; i < UndoCount - 1; ++i)
        FUndo[i] = FUndo[i + 1];
    FUndo[UndoCount - 1].clear();
}

void TIntFrame::Redo()
{
    if (FRedo.isEmpty())
        return;
    CloseContentEditors();
    // The current state becomes an undo step, so the redo can itself be undone. FRedo is emptied
    // only once its text was read successfully.
    AddUndo(false);
    if (ReadText(FRedo))
        FRedo.clear();
}

void TIntFrame::LoadSettings(const QString &file, bool refresh)
{
    if (!QFile::exists(file))
        return; // nothing stored: nothing read, and no empty file left behind
    TRegistryIni ini(file);
    // A file without this entry reads as -1. Settings stored under a different version number are
    // ignored as a whole.
    if (ini.ReadInteger(QStringLiteral("Frame"), QStringLiteral("Version"), -1) != FVersion)
        return;
    const QList<QObject *> owned = OwnedComponents();
    for (auto it = owned.crbegin(); it != owned.crend(); ++it) {
        // An object with both interfaces is handled as view settings only; SaveSettings tests in
        // the same order, so reading matches writing.
        if (auto *settings = dynamic_cast<IViewSettings *>(*it))
            settings->LoadSettings(ini);
        else if (auto *filter = qobject_cast<IIntFilter *>(*it))
            filter->LoadSettings(ini);
    }
    if (refresh)
        SendLocalKind(mkFrameRefresh, this);
}

void TIntFrame::SaveSettings(const QString &file)
{
    // The view is written beside the old file, which it replaces only once it is whole.
    const QString partial = file + QStringLiteral(".partial");
    QFile::remove(partial);
    bool written = false;
    {
        TRegistryIni ini(partial);
        for (QObject *component : OwnedComponents()) {
            if (auto *settings = dynamic_cast<IViewSettings *>(component))
                settings->SaveSettings(ini);
            else if (const auto *filter = qobject_cast<IIntFilter *>(component))
                filter->SaveSettings(ini);
        }
        ini.WriteInteger(QStringLiteral("Frame"), QStringLiteral("Version"), FVersion);
        written = ini.UpdateFile();
    }
    // If writing or renaming fails, the partial file is removed and the earlier settings stay in
    // place.
    if (!written || std::rename(QFile::encodeName(partial).constData(),
                                QFile::encodeName(file).constData()) != 0)
        QFile::remove(partial);
}

// Fills two parallel lists: names[i] belongs to objects[i]. The frame itself may be among them;
// the other entries are widgets. Sorting ignores case, and equal names keep their component order.
void TIntFrame::LoadOptionObjects(QStringList &names, QList<QObject *> &objects,
                                  const QString &option) const
{
    names.clear();
    objects.clear();
    QList<QObject *> list;
    if (HasIntOption(this, option))
        list.append(const_cast<TIntFrame *>(this));
    for (QObject *component : OwnedComponents()) {
        if (component->isWidgetType() && HasIntOption(component, option))
            list.append(component);
    }
    std::stable_sort(list.begin(), list.end(), NameLess);
    for (QObject *object : std::as_const(list)) {
        names.append(object->objectName());
        objects.append(object);
    }
}

void TIntFrame::Print()
{
    QList<QObject *> list;
    for (QObject *component : OwnedComponents()) {
        const auto *printable = dynamic_cast<IPrintableObject *>(component);
        if (printable && printable->Printable() && printable->PrintedWithWorksheet())
            list.append(component);
    }
    std::stable_sort(list.begin(), list.end(), NameLess);
    if (list.isEmpty()) {
        ShowError(Ln(QStringLiteral("Nothing to print.")));
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, MainWindowHost() ? MainWindowHost()->HostWindow() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintObjects(list, printer);
}

void TIntFrame::PrintObjects(const QList<QObject *> &objects, QPrinter &printer)
{
    // One printer and one job: the objects follow one another on new pages.
    TPrintJob job(printer);
    for (QObject *object : objects) {
        if (auto *printable = dynamic_cast<IPrintableObject *>(object))
            printable->PrintPages(job);
    }
}

void TIntFrame::NormaliseLoadedObjects()
{
    if (!isHidden())
        show();
    for (QObject *component : OwnedComponents()) {
        if (auto *loaded = dynamic_cast<ILoadedObject *>(component))
            loaded->NormaliseLoaded();
        if (!component->isWidgetType())
            continue;
        auto *control = static_cast<QWidget *>(component);
        const QMetaObject *meta = control->metaObject();
        const int styled = meta->indexOfProperty("StyledSettings");
        if (styled >= 0) {
            const QMetaProperty property = meta->property(styled);
            // A default-made value of the property's flag type has no flag set: nothing is taken
            // from the style, and the object's own text settings apply. Finding the property by
            // name serves any class that has one.
            QVariant none(property.metaType());
            property.write(control, none);
        }
        // Controls read onto a shown worksheet stay hidden until shown, unless the text hid them.
        if (HasIntOptions(control) && !ExplicitlyHidden(control))
            control->show();
        if (HasIntOption(control, QStringLiteral("Popup")))
            AttachDesignerPopup(control);
    }
    AlignChildren();
}

// Turns the first grid directly on the frame into a single column inside a scroll box. Objects
// keep their reading order, row by row and left to right, each with a spacer above and one more
// after the last. With a shorter screen side of 400, a button and a grid give 32 + 80 + 32 + 160 +
// 32 = 336 pixels of height.
void TIntFrame::StackForPhone()
{
    TIntGrid *old = nullptr;
    for (QObject *child : children()) {
        old = qobject_cast<TIntGrid *>(child);
        if (old)
            break;
    }
    if (!old)
        return;
    int placed = 0;
    for (int i = 0; i < old->ControlCollection()->Count(); ++i) {
        if (old->ControlCollection()->ControlItem(i)->Control())
            ++placed;
    }
    if (placed < 2)
        return;

    auto *stack = new TIntGrid(this);
    stack->setObjectName(UniqueComponentNameFrom(stack, QStringLiteral("Grid")));
    stack->SetAlign(MostTop);
    stack->Margins()->SetLeft(32);
    stack->Margins()->SetRight(32);
    stack->ColumnCollection()->BeginUpdate();
    stack->RowCollection()->BeginUpdate();
    stack->ColumnCollection()->Clear();
    stack->RowCollection()->Clear();
    stack->ColumnCollection()->AddSize(TCellSizeItem::Percent, 1);
    stack->Size()->SetHeight(0);
    const double shortSide = ScreenShortSide();
    double height = 0;
    const auto addSpacer = [&] {
        const int row = stack->RowCollection()->Count();
        stack->RowCollection()->AddSize(TCellSizeItem::Absolute, 32);
        auto *line = new TIntLine(stack);
        line->setObjectName(UniqueComponentNameFrom(line, QStringLiteral("Line")));
        line->SetAlign(Client);
        line->SetLineType(TIntLine::Bottom);
        line->Stroke()->SetColor(0x00000000);
        stack->ControlCollection()->AddControl(line, 0, row);
        height += 32;
    };
    // An object spanning several cells is met once per covered cell; it gets its spacer and its
    // row only at the first meeting, so that no empty rows appear.
    QList<QWidget *> moved;
    // The cells are copied once, before the loop moves objects out of the grid. Indexes found in
    // the copy are used on the collection itself, so it must keep its order until the loop ends.
    const QList<TCellItem> items = old->ControlCollection()->CellItems();
    for (int row = 0; row < old->RowCollection()->Count(); ++row) {
        for (int column = 0; column < old->ColumnCollection()->Count(); ++column) {
            const int index = CoveringItem(items, column, row);
            if (index < 0)
                continue;
            QWidget *object = old->ControlCollection()->ControlItem(index)->Control();
            if (!object || moved.contains(object))
                continue;
            moved.append(object);
            addSpacer();
            const double rowHeight = shortSide * PhoneRowFactor(object);
            const int stackRow = stack->RowCollection()->Count();
            stack->RowCollection()->AddSize(TCellSizeItem::Absolute, rowHeight);
            // The spacer rows and the side margins of the stack now set the distances, so the
            // object's own margins go.
            if (auto *control = qobject_cast<TControl *>(object))
                control->Margins()->SetAll(0);
            // The object must leave the old grid before that is deleted, or it would be freed as
            // its child. Qt hides a widget when its parent changes, hence the show below.
            object->setParent(stack);
            stack->ControlCollection()->AddControl(object, 0, stackRow);
            object->show();
            height += rowHeight;
        }
    }
    addSpacer();
    stack->Size()->SetHeight(height);
    stack->RowCollection()->EndUpdate();
    stack->ColumnCollection()->EndUpdate();
    delete old;

    auto *box = new TIntVertScrollBox(this);
    box->setObjectName(UniqueComponentNameFrom(box, QStringLiteral("VertScrollBox")));
    box->SetAlign(Client);
    box->AddControl(stack);
    // A control made on a frame that is on screen already stays hidden until it is shown.
    box->show();
    AlignChildren();
}

void TIntFrame::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    if (DesktopMode && GlobalDesignSelection)
        GlobalDesignSelection->ControlClick(this, event->button(), event->modifiers());
}

void TIntFrame::resizeEvent(QResizeEvent *event)
{
    const bool focused = DesignTabs() && DesignTabs()->FocusedFrame() == this;
    // The panel follows the new size before the children are laid out beside it, in one pass.
    if (focused && !PanelLeftAlone())
        FitPanel();
    TControl::resizeEvent(event);
    if (focused) {
        // Outside a presentation FitPanel has already set the panel, so this finds nothing to
        // change and causes no second layout; with an active presenter it updates the size
        // instead.
        CheckPanel();
        if (GlobalDesignSelection)
            GlobalDesignSelection->ShowCatcher();
    }
}

// Built anew for each drag event, so emptiness is judged as the worksheet stands at that moment.
// Enter, move and drop share the rule, so a drop is judged like the move before it.
TDropRule TIntFrame::DropRule() const
{
    TDropRule rule;
    rule.Condition = CheckEmpty();
    rule.DatabaseKinds = FrameDatabaseKinds();
    rule.Objects = true;
    rule.Option = QStringLiteral("DropToGrid");
    return rule;
}

void TIntFrame::dragEnterEvent(QDragEnterEvent *event)
{
    DesignDragMove(event, DropRule(), this);
}

void TIntFrame::dragMoveEvent(QDragMoveEvent *event)
{
    DesignDragMove(event, DropRule(), this);
}

void TIntFrame::dropEvent(QDropEvent *event)
{
    DesignDrop(event, DropRule(), this);
}
