/*
 * Wires the named actions of the main window to thin commands that act on the worksheet tabs, the
 * design selection, the files panel or one of the registered hooks. Connect looks each action up
 * by name, so an item the form does not have is passed over. Which items show and which are
 * enabled is worked out separately, by MainMenuStates and PopupDesignerItemVisible, from facts
 * handed to them. The hooks are one file-wide set, read when a command runs and not when it is
 * connected. The tab and designer pop-ups work in two steps: opening the menu remembers a widget
 * in a guarded pointer, and the chosen item later acts on that widget.
 */
#include "StartCommands.h"

#include "Connection.h"
#include "DebugTest.h"
#include "DesignSelection.h"
#include "DesignTabControl.h"
#include "DialogFrame.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "IntPanel.h"
#include "Language.h"
#include "Start.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"
#include "WorkFiles.h"

#include <QAction>
#include <QMenu>
#include <QMetaProperty>
#include <QTabBar>
#include <QTreeView>

namespace {

// Starts with every hook unset. Calling an empty std::function throws std::bad_function_call, so
// commands test their hook before they call it.
TStartHooks Hooks;

// Copies the text up to its terminating zero, so it must be given a zero-terminated string such as
// a u"" literal.
QString Str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// False both when there is no presenter and when it is closed. After true, GlobalPresenter can be
// used without a further null test, as PhoneKey does.
bool PresenterActive()
{
    return GlobalPresenter && GlobalPresenter->Active();
}

} // namespace

void SetStartHooks(const TStartHooks &hooks)
{
    // Replaces the whole set: a hook left empty in the new one becomes unset even if it was set
    // before. To change a single hook, start from a copy of StartHooks().
    Hooks = hooks;
}

// Refers to the live set, so a caller that keeps the reference sees the values of a later
// SetStartHooks.
const TStartHooks &StartHooks()
{
    return Hooks;
}

TCommandFacts CurrentCommandFacts()
{
    TCommandFacts facts;
    // Without a connection object both Connected and Designer are false.
    facts.Connected = GlobalConnection && GlobalConnection->Active();
    facts.Design = DesignMode;
    // Read without asking whether the connection is active, so the right can be true while
    // Connected is false. MainMenuStates joins the two itself.
    facts.Designer = GlobalConnection && GlobalConnection->Designer();
    facts.ChangePassword = CanChangePassword();
    return facts;
}

// Depends only on its two arguments and touches no action, so it can be evaluated for any
// combination of facts. Visible and enabled are independent: with a connection but no design mode,
// MenuMainFileSave comes out hidden and yet enabled.
QList<TMenuItemState> MainMenuStates(const TCommandFacts &facts, const TStartHooks &hooks)
{
    const bool connected = facts.Connected;
    const bool design = facts.Design;
    // The right counts only together with a connection. Designer true and Connected false hides
    // the designer item and its line.
    const bool designer = facts.Designer && connected;
    QList<TMenuItemState> states;
    const auto add = [&states](const char16_t *name, bool visible, bool enabled) {
        states.append({Str(name), visible, enabled});
    };
    // The application menu belongs to macOS.
    add(u"MenuMainMac", false, true);
    for (const char16_t *name : {u"MenuMainFileNew", u"MenuMainFileOpen", u"MenuMainFileSave",
                                 u"MenuMainFileSaveAs", u"MenuMainFileSaveAll"})
        add(name, design, connected);
    // Separators are listed like items, with enabled false, and follow the visibility of the group
    // they divide so that no stray line remains.
    add(u"MenuMainFileOpenLine", design, false);
    add(u"MenuMainFileSaveLine", design, false);
    for (const char16_t *name :
         {u"MenuMainFileClose", u"MenuMainFileCloseAll", u"MenuMainFilePrint"})
        add(name, true, connected);
    add(u"MenuMainFileCloseLine", true, false);
    add(u"MenuMainFileExitLine", true, false);
    add(u"MenuMainFileExit", true, true);
    // The menu itself can be opened without a connection; the items below it carry the connected
    // condition.
    add(u"MenuMainEdit", design, true);
    for (const char16_t *name :
         {u"MenuMainEditUndo", u"MenuMainEditRedo", u"MenuMainEditCut", u"MenuMainEditCopy",
          u"MenuMainEditPaste", u"MenuMainEditDuplicate", u"MenuMainEditClear",
          u"MenuMainEditSelectParent"})
        add(name, design, connected);
    add(u"MenuMainEditClearLine", design, false);
    add(u"MenuMainDatabase", true, true);
    add(u"MenuMainDatabaseRefresh", true, connected);
    add(u"MenuMainDatabaseRefreshLine", true, false);
    add(u"MenuMainDatabaseLogon", true, true);
    add(u"MenuMainDatabaseLogoff", true, connected);
    // Follows the password right and not Connected. MenuMainDatabaseEditPasswordClick tests the
    // same two conditions again when it runs.
    add(u"MenuMainDatabaseEditPassword", true, facts.ChangePassword && bool(hooks.EditPassword));
    add(u"MenuMainView", true, true);
    add(u"MenuMainViewTemplate", design, connected && bool(hooks.Template));
    add(u"MenuMainViewTemplateLine", design, false);
    add(u"MenuMainViewObjects", design, connected && bool(hooks.Objects));
    add(u"MenuMainViewOverview", design, connected && bool(hooks.Overview));
    // Visibility already includes the connection here, so whenever the item is shown it is also
    // enabled.
    add(u"MenuMainViewDesigner", designer, connected);
    add(u"MenuMainViewDesignerLine", designer, false);
    add(u"MenuMainLanguage", true, true);
    add(u"MenuMainLanguageEN", true, true);
    add(u"MenuMainLanguageDE", true, true);
    add(u"MenuMainHelp", true, true);
    add(u"MenuMainHelpWorksheetInfos", true, connected && bool(hooks.WorksheetInfos));
    // Needs no connection, so it is available before a logon. The explicit bool() is required
    // because std::function does not convert to a bool argument by itself.
    add(u"MenuMainHelpInfo", true, bool(hooks.Info));
    return states;
}

namespace {

// Casts across from QObject to an interface that need not derive from it, which is why this is
// dynamic_cast and not qobject_cast. A null object gives false. Each instance has the signature of
// TPopupDesignerItem::Runs, so its address can stand in the item table.
template<class Operation>
bool Implements(const QObject *object)
{
    return dynamic_cast<const Operation *>(object) != nullptr;
}

// Connect and Disconnect write the published "Active".
bool HasActive(const QObject *object)
{
    // Finds declared properties, inherited ones included, and gives -1 when there is none; a
    // dynamic property of that name does not count. The object must not be null, unlike in
    // Implements.
    const int index = object->metaObject()->indexOfProperty("Active");
    return index >= 0 && object->metaObject()->property(index).isWritable();
}

} // namespace

const QList<TPopupDesignerItem> &PopupDesignerItems()
{
    // Built on the first call and shared afterwards. Rows without a fourth value leave Runs null,
    // so the option alone decides for them. The four object commands have NeedsDesign false and
    // can therefore also appear outside design mode.
    static const QList<TPopupDesignerItem> items = {
        {QStringLiteral("PopupDesignerCut"), QStringLiteral("EditCut"), true},
        {QStringLiteral("PopupDesignerCopy"), QStringLiteral("EditCopy"), true},
        {QStringLiteral("PopupDesignerPaste"), QStringLiteral("EditPaste"), true},
        {QStringLiteral("PopupDesignerDuplicate"), QStringLiteral("EditDuplicate"), true},
        {QStringLiteral("PopupDesignerClear"), QStringLiteral("EditClear"), true},
        {QStringLiteral("PopupDesignerTemplate"), QStringLiteral("EditTemplate"), true,
         &Implements<ITemplateObject>},
        {QStringLiteral("PopupDesignerEditLine"), QStringLiteral("EditLine"), true},
        {QStringLiteral("PopupDesignerCustomize"), QStringLiteral("ObjectCustomize"), false,
         &Implements<ICustomizeObject>},
        {QStringLiteral("PopupDesignerFilter"), QStringLiteral("ObjectFilter"), false,
         &Implements<IViewFilterObject>},
        {QStringLiteral("PopupDesignerPrint"), QStringLiteral("ObjectPrint"), false,
         &Implements<IPrintableObject>},
        {QStringLiteral("PopupDesignerZoom"), QStringLiteral("ObjectZoom"), false,
         &Implements<IZoomObject>},
        {QStringLiteral("PopupDesignerObjectLine"), QStringLiteral("ObjectLine"), true},
        {QStringLiteral("PopupDesignerConnect"), QStringLiteral("DataConnect"), true, &HasActive},
        {QStringLiteral("PopupDesignerDisconnect"), QStringLiteral("DataDisconnect"), true,
         &HasActive},
    };
    return items;
}

bool PopupDesignerItemVisible(const TPopupDesignerItem &item, const QObject *object, bool design)
{
    // All three conditions must hold, and Runs is asked last. With design false, PopupDesignerZoom
    // still shows for an object that has ObjectZoom and implements IZoomObject, while
    // PopupDesignerConnect is hidden whatever the object can do.
    return HasIntOption(object, item.Option) && (design || !item.NeedsDesign) &&
           (!item.Runs || item.Runs(object));
}

// Takes off 50 but never goes below 1: 300 gives 250, 51 gives 1, and 30 gives 1 because the step
// shrinks to 29. A width of 1 or less comes back unchanged, which tells the caller there is
// nothing to do.
double NarrowedPanelWidth(double width)
{
    if (width <= 1)
        return width;
    const double step = width - 50 < 1 ? width - 1 : 50;
    return width - step;
}

// Adds 50 up to 0.7 of the frame width. For a frame of 1000 the limit is 700: 600 gives 650, 680
// gives 700 with a step of 20, and 800 stays 800, so a panel already beyond the limit is not
// pulled back.
double WidenedPanelWidth(double width, double frameWidth)
{
    const double limit = 0.7 * frameWidth;
    if (width >= limit)
        return width;
    const double step = width + 50 > limit ? limit - width : 50;
    return width + step;
}

// The form is also the QObject parent and so deletes this object. FForm is a guarded pointer that
// turns null when the form goes, which is why the commands test it.
TStartCommands::TStartCommands(TStartForm *form)
    : QObject(form)
    , FForm(form)
{
    setObjectName(QStringLiteral("StartCommands"));
}

TStartCommands::~TStartCommands()
{
    // Clears the global pointer only while it still names this object, so a different pop-up
    // registered in the meantime stays in place. The constructor does not register the object;
    // that is left to the caller.
    if (DesignerPopup() == this)
        SetDesignerPopup(nullptr);
}

QAction *TStartCommands::Action(const char16_t *name) const
{
    return FForm ? FForm->Action(Str(name)) : nullptr;
}

// An unknown name is passed over without a message, so a name here must match the form's action
// exactly or the item does nothing.
void TStartCommands::On(const char16_t *name, void (TStartCommands::*command)())
{
    if (QAction *action = Action(name))
        connect(action, &QAction::triggered, this, command);
}

// Call it once, after the form has made its actions. Actions that do not exist yet are skipped,
// and a second call would connect most commands twice, so that one click would run them twice.
void TStartCommands::Connect()
{
    if (!FForm)
        return;
    ConnectMainMenu();
    ConnectPanelMenus();
    ConnectPopups();
    ConnectPhoneButtons();
}

void TStartCommands::ConnectMainMenu()
{
    On(u"MenuMainFileNew", &TStartCommands::MenuMainFileNewClick);
    On(u"MenuMainFileOpen", &TStartCommands::MenuMainFileOpenClick);
    On(u"MenuMainFileSave", &TStartCommands::MenuMainFileSaveClick);
    On(u"MenuMainFileSaveAs", &TStartCommands::MenuMainFileSaveAsClick);
    On(u"MenuMainFileSaveAll", &TStartCommands::MenuMainFileSaveAllClick);
    On(u"MenuMainFileClose", &TStartCommands::MenuMainFileCloseClick);
    On(u"MenuMainFileCloseAll", &TStartCommands::MenuMainFileCloseAllClick);
    On(u"MenuMainFilePrint", &TStartCommands::MenuMainFilePrintClick);
    On(u"MenuMainEditUndo", &TStartCommands::MenuMainEditUndoClick);
    On(u"MenuMainEditRedo", &TStartCommands::MenuMainEditRedoClick);
    On(u"MenuMainEditCut", &TStartCommands::MenuMainEditCutClick);
    On(u"MenuMainEditCopy", &TStartCommands::MenuMainEditCopyClick);
    On(u"MenuMainEditPaste", &TStartCommands::MenuMainEditPasteClick);
    On(u"MenuMainEditDuplicate", &TStartCommands::MenuMainEditDuplicateClick);
    On(u"MenuMainEditSelectParent", &TStartCommands::MenuMainEditSelectParentClick);
    On(u"MenuMainDatabaseRefresh", &TStartCommands::MenuMainDatabaseRefreshClick);
    On(u"MenuMainDatabaseEditPassword", &TStartCommands::MenuMainDatabaseEditPasswordClick);
    On(u"MenuMainViewTemplate", &TStartCommands::MenuMainViewTemplateClick);
    On(u"MenuMainViewObjects", &TStartCommands::MenuMainViewObjectsClick);
    On(u"MenuMainViewOverview", &TStartCommands::MenuMainViewOverviewClick);
    On(u"MenuMainHelpWorksheetInfos", &TStartCommands::MenuMainHelpWorksheetInfosClick);
    On(u"MenuMainHelpInfo", &TStartCommands::MenuMainHelpInfoClick);
    // The item in the macOS application menu shares the command of the Help menu's item, as
    // MenuMainMacQuit below shares that of MenuMainFileExit.
    On(u"MenuMainMacAbout", &TStartCommands::MenuMainHelpInfoClick);
    On(u"MenuMainHelpTest", &TStartCommands::MenuMainHelpTestClick);
    // The commands that the main window's own start-up and keys also run.
    const auto onForm = [this](const char16_t *name, void (TStartForm::*command)()) {
        // The form is the receiver here, not this object, so these clicks go straight to its own
        // methods and the connections end with it.
        if (QAction *action = Action(name))
            connect(action, &QAction::triggered, FForm.data(), command);
    };
    onForm(u"MenuMainDatabaseLogon", &TStartForm::MenuMainDatabaseLogonClick);
    onForm(u"MenuMainDatabaseLogoff", &TStartForm::MenuMainDatabaseLogoffClick);
    onForm(u"MenuMainFileExit", &TStartForm::MenuMainFileExitClick);
    onForm(u"MenuMainMacQuit", &TStartForm::MenuMainFileExitClick);
    onForm(u"MenuMainEditClear", &TStartForm::MenuMainEditClearClick);
    onForm(u"MenuMainViewDesigner", &TStartForm::MenuMainViewDesignerClick);
    for (const QString &id : {QStringLiteral("EN"), QStringLiteral("DE")}) {
        // MenuMainLanguageEN calls ChangeLanguage with "EN". The id is captured by value because
        // the strings of the loop are gone by the time of a click.
        if (QAction *action = FForm->Action(QStringLiteral("MenuMainLanguage") + id))
            connect(action, &QAction::triggered, FForm.data(),
                    [form = FForm, id] { form->ChangeLanguage(id); });
    }
}

void TStartCommands::ConnectPanelMenus()
{
    // The items of a panel's menu bar and of its pop-up menu of the same name run one command.
    for (const char16_t *prefix : {u"Menu", u"Popup"}) {
        // Prefix and name make the full action name: "Menu" and "DatabaseExpand" give
        // MenuDatabaseExpand, and the second pass gives PopupDatabaseExpand.
        const QString p = Str(prefix);
        const auto on = [this, &p](const char16_t *name, void (TStartCommands::*command)()) {
            if (QAction *action = FForm->Action(p + Str(name)))
                connect(action, &QAction::triggered, this, command);
        };
        on(u"DatabaseExpand", &TStartCommands::MenuDatabaseExpandClick);
        on(u"DatabaseCollapse", &TStartCommands::MenuDatabaseCollapseClick);
        on(u"InspectorCollapse", &TStartCommands::MenuInspectorCollapseClick);
        on(u"ObjectsExpand", &TStartCommands::MenuObjectsExpandClick);
        on(u"ObjectsCollapse", &TStartCommands::MenuObjectsCollapseClick);
    }
    ConnectWorkFiles();
}

void TStartCommands::ConnectWorkFiles()
{
    // Tests the form itself because it can also be called from outside Connect. If the files panel
    // does not exist yet nothing is connected, and the call has to be repeated once it does.
    TWorkFiles *files = FForm ? FForm->WorkFiles() : nullptr;
    if (!files)
        return;
    files->SetPopupMenu(FForm->PopupMenu(QStringLiteral("PopupFiles")));
    const auto onFiles = [this, files](const char16_t *name, void (TWorkFiles::*command)()) {
        for (const QString &prefix : {QStringLiteral("Menu"), QStringLiteral("Popup")}) {
            // Qt::UniqueConnection lets this method run repeatedly for the same panel without
            // doubling a command. It works because the target is a member function; Qt cannot
            // recognise a repeated lambda. With the panel as receiver, the connections go when it
            // is destroyed.
            if (QAction *action = FForm->Action(prefix + Str(name)))
                connect(action, &QAction::triggered, files, command, Qt::UniqueConnection);
        }
    };
    onFiles(u"FilesBack", &TWorkFiles::DeletePath);
    onFiles(u"FilesNew", &TWorkFiles::NewFile);
    onFiles(u"FilesRename", &TWorkFiles::RenameFile);
    onFiles(u"FilesDelete", &TWorkFiles::DeleteFile);
}

void TStartCommands::ConnectPopups()
{
    On(u"PopupInspectorDefault", &TStartCommands::PopupInspectorDefaultClick);
    On(u"PopupInspectorAll", &TStartCommands::PopupInspectorAllClick);
    // Connected to aboutToShow so that visibility and ticks are worked out afresh each time the
    // menu opens.
    if (QMenu *inspector = FForm->PopupMenu(QStringLiteral("PopupInspector")))
        connect(inspector, &QMenu::aboutToShow, this, &TStartCommands::PopupInspectorPopup);
    On(u"PopupTabsClose", &TStartCommands::PopupTabsCloseClick);
    if (TDesignTabControl *tabs = FForm->TabControl()) {
        // Only with this policy does the tab bar emit customContextMenuRequested; without it
        // PopupTab would not be reached.
        tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tabs->tabBar(), &QWidget::customContextMenuRequested, this,
                &TStartCommands::PopupTab);
    }

    // These four reuse the main menu's commands, which act on the design selection and not on the
    // remembered pop-up object. That fits because Popup makes the object the selection before it
    // shows the menu in design mode.
    On(u"PopupDesignerCut", &TStartCommands::MenuMainEditCutClick);
    On(u"PopupDesignerCopy", &TStartCommands::MenuMainEditCopyClick);
    On(u"PopupDesignerPaste", &TStartCommands::MenuMainEditPasteClick);
    On(u"PopupDesignerDuplicate", &TStartCommands::MenuMainEditDuplicateClick);
    On(u"PopupDesignerClear", &TStartCommands::PopupDesignerClearClick);
    // From here on the commands act on FPopupControl, the object the menu was prepared for.
    On(u"PopupDesignerTemplate", &TStartCommands::PopupDesignerTemplateClick);
    On(u"PopupDesignerCustomize", &TStartCommands::PopupDesignerCustomizeClick);
    On(u"PopupDesignerFilter", &TStartCommands::PopupDesignerFilterClick);
    On(u"PopupDesignerPrint", &TStartCommands::PopupDesignerPrintClick);
    On(u"PopupDesignerZoom", &TStartCommands::PopupDesignerZoomClick);
    On(u"PopupDesignerConnect", &TStartCommands::PopupDesignerConnectClick);
    On(u"PopupDesignerDisconnect", &TStartCommands::PopupDesignerDisconnectClick);
}

void TStartCommands::ConnectPhoneButtons()
{
    On(u"ButtonSettings", &TStartCommands::ButtonSettingsClick);
    On(u"ButtonRefresh", &TStartCommands::ButtonRefreshClick);
    On(u"ButtonOpen", &TStartCommands::ButtonOpenClick);
    On(u"ButtonClose", &TStartCommands::ButtonCloseClick);
    On(u"ButtonLogoff", &TStartCommands::ButtonLogoffClick);
    On(u"ButtonTest", &TStartCommands::ButtonTestClick);
    On(u"ButtonPanel", &TStartCommands::ButtonPanelClick);
    On(u"ButtonPanelDec", &TStartCommands::ButtonPanelDecClick);
    On(u"ButtonPanelInc", &TStartCommands::ButtonPanelIncClick);
}

// Gives null without a message, for commands that should quietly do nothing. RequireFrame is the
// variant that tells the user.
TIntFrame *TStartCommands::FocusedFrame() const
{
    return FForm && FForm->TabControl() ? FForm->TabControl()->FocusedFrame() : nullptr;
}

TIntFrame *TStartCommands::RequireFrame() const
{
    TIntFrame *frame = FocusedFrame();
    if (!frame)
        ShowError(Ln(QStringLiteral("No worksheet.")));
    return frame;
}

// File

void TStartCommands::MenuMainFileNewClick()
{
    // The menu rule leaves this item enabled outside design mode and only hides it, so this test
    // is what ties the command to design mode. The save commands do the same.
    if (DesignMode && FForm)
        FForm->TabControl()->New(FForm->TabControl()->FocusedFile());
}

void TStartCommands::MenuMainFileOpenClick()
{
    if (FForm)
        FForm->TabControl()->Load();
}

void TStartCommands::MenuMainFileSaveClick()
{
    if (DesignMode && FForm)
        FForm->TabControl()->Save();
}

void TStartCommands::MenuMainFileSaveAsClick()
{
    if (DesignMode && FForm)
        FForm->TabControl()->SaveAs();
}

void TStartCommands::MenuMainFileSaveAllClick()
{
    if (DesignMode && FForm)
        FForm->TabControl()->SaveAll();
}

// Not limited to design mode: the phone's close button and back key run it as well.
void TStartCommands::MenuMainFileCloseClick()
{
    if (FForm)
        FForm->TabControl()->Close(ckDesigner);
}

void TStartCommands::MenuMainFileCloseAllClick()
{
    if (FForm)
        FForm->TabControl()->CloseAll(ckDesigner);
}

void TStartCommands::MenuMainFilePrintClick()
{
    if (TIntFrame *frame = FocusedFrame())
        frame->Print();
}

// Edit

void TStartCommands::MenuMainEditUndoClick()
{
    // The worksheet closes the open content editors before it rebuilds its objects.
    if (DesignMode && FForm)
        FForm->TabControl()->Undo();
}

void TStartCommands::MenuMainEditRedoClick()
{
    if (DesignMode && FForm)
        FForm->TabControl()->Redo();
}

// Also run by the designer pop-up, like copy, paste and duplicate. Each of them needs both design
// mode and an existing selection object, and otherwise does nothing.
void TStartCommands::MenuMainEditCutClick()
{
    if (DesignMode && DesignSelection())
        DesignSelection()->EditCut();
}

void TStartCommands::MenuMainEditCopyClick()
{
    if (DesignMode && DesignSelection())
        DesignSelection()->EditCopy();
}

void TStartCommands::MenuMainEditPasteClick()
{
    if (DesignMode && DesignSelection())
        DesignSelection()->EditPaste();
}

void TStartCommands::MenuMainEditDuplicateClick()
{
    if (DesignMode && DesignSelection())
        DesignSelection()->EditDuplicate();
}

void TStartCommands::MenuMainEditSelectParentClick()
{
    if (DesignMode && DesignSelection())
        DesignSelection()->SelectParent();
}

// Database

void TStartCommands::MenuMainDatabaseRefreshClick()
{
    if (!FForm)
        return;
    // Lives until the method returns, so it spans the refresh of the worksheets and of the panels.
    const TUserAction action;
    // Paired with HideWaitGlyph at the end. Any early return added in between would have to hide
    // the glyph too.
    ShowWaitGlyph(true);
    for (QObject *frame : FForm->TabControl()->VisibleFrames()) {
        if (auto *worksheet = qobject_cast<TIntFrame *>(frame))
            worksheet->Refresh();
    }
    // Read only after the worksheets have been refreshed, so the mode that holds by then decides.
    if (DesignMode)
        RefreshDesignPanels();
    HideWaitGlyph(true);
}

void TStartCommands::RefreshDesignPanels()
{
    // Has to come first, because this hook can end design mode and the steps after it depend on
    // that mode.
    if (Hooks.UpdateDatabase)
        Hooks.UpdateDatabase();
    // The database panel's logon check found the logon ended: the window has left design mode,
    // and the files panel would only be told "Not connected.".
    if (!DesignMode)
        return;
    // FForm is used without a test because MenuMainDatabaseRefreshClick has already made it.
    FForm->UpdateFiles();
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}

void TStartCommands::MenuMainDatabaseEditPasswordClick()
{
    if (CanChangePassword() && Hooks.EditPassword)
        Hooks.EditPassword();
}

// View

void TStartCommands::MenuMainViewTemplateClick()
{
    if (!DesignMode || !Hooks.Template)
        return;
    // Asked at the click, since the item's enabled state was worked out earlier and may no longer
    // hold.
    if (!CheckAlive()) {
        ShowError(Ln(QStringLiteral("Not connected.")));
        return;
    }
    Hooks.Template();
}

void TStartCommands::MenuMainViewObjectsClick()
{
    if (!DesignMode || !Hooks.Objects)
        return;
    // The hook is tested before the worksheet, so "No worksheet." is said only when the command
    // could otherwise have run. The overview and worksheet infos commands keep the same order.
    if (TIntFrame *frame = RequireFrame())
        Hooks.Objects(frame);
}

void TStartCommands::MenuMainViewOverviewClick()
{
    if (!DesignMode || !Hooks.Overview)
        return;
    if (TIntFrame *frame = RequireFrame())
        Hooks.Overview(frame);
}

// Help

void TStartCommands::MenuMainHelpWorksheetInfosClick()
{
    if (!Hooks.WorksheetInfos)
        return;
    // The second argument is readOnly: in design mode it is false and the texts can be edited,
    // otherwise it is true.
    if (TIntFrame *frame = RequireFrame())
        Hooks.WorksheetInfos(frame, !DesignMode);
}

void TStartCommands::MenuMainHelpInfoClick()
{
    if (Hooks.Info)
        Hooks.Info();
}

void TStartCommands::MenuMainHelpTestClick()
{
    OpenDebugTest();
}

// Side panels

void TStartCommands::ExpandTree(QWidget *panel, bool expand)
{
    // The search goes through all levels below the panel and takes the first tree view. A missing
    // panel or one without a tree is ignored.
    auto *tree = panel ? panel->findChild<QTreeView *>() : nullptr;
    if (!tree)
        return;
    if (expand)
        tree->expandAll();
    else
        tree->collapseAll();
}

void TStartCommands::MenuDatabaseExpandClick()
{
    // The panel is looked up by object name at every click, so it may be created after Connect has
    // run.
    if (FForm)
        ExpandTree(FForm->findChild<QWidget *>(QStringLiteral("PanelDatabase")), true);
}

void TStartCommands::MenuDatabaseCollapseClick()
{
    if (FForm)
        ExpandTree(FForm->findChild<QWidget *>(QStringLiteral("PanelDatabase")), false);
}

void TStartCommands::MenuInspectorCollapseClick()
{
    if (FForm)
        ExpandTree(FForm->findChild<QWidget *>(QStringLiteral("PanelInspector")), false);
}

void TStartCommands::MenuObjectsExpandClick()
{
    if (FForm)
        ExpandTree(FForm->findChild<QWidget *>(QStringLiteral("PanelObjects")), true);
}

void TStartCommands::MenuObjectsCollapseClick()
{
    if (FForm)
        ExpandTree(FForm->findChild<QWidget *>(QStringLiteral("PanelObjects")), false);
}

void TStartCommands::PopupInspectorPopup()
{
    const bool all = Hooks.InspectorAll && Hooks.InspectorAll();
    // The choice is normally hidden and appears with the Control key held. While the full set is
    // on it is offered without the key, so there is always a way back to the default set.
    const bool offered = all || IsControlKeyDown();
    for (const char16_t *name :
         {u"PopupInspectorSetLine", u"PopupInspectorDefault", u"PopupInspectorAll"}) {
        // Without a setter hook the three entries stay hidden, even with the key held.
        if (QAction *action = Action(name))
            action->setVisible(offered && Hooks.SetInspectorAll);
    }
    // The two ticks are set from the same value, so exactly one of them is asked for. The click
    // commands leave the ticks alone, as the next opening reads the hook again.
    if (QAction *action = Action(u"PopupInspectorDefault"))
        action->setChecked(!all);
    if (QAction *action = Action(u"PopupInspectorAll"))
        action->setChecked(all);
}

void TStartCommands::PopupInspectorDefaultClick()
{
    if (Hooks.SetInspectorAll)
        Hooks.SetInspectorAll(false);
}

void TStartCommands::PopupInspectorAllClick()
{
    if (Hooks.SetInspectorAll)
        Hooks.SetInspectorAll(true);
}

void TStartCommands::PopupTab(const QPoint &position)
{
    // The tabs lie behind an open phone page: what the request was meant for is not in sight.
    if (!FForm || FrontAppPage(FForm))
        return;
    TDesignTabControl *tabs = FForm->TabControl();
    // The position is in tab bar coordinates; tabAt gives -1 beside the tabs, and then no menu
    // opens.
    const int index = tabs->tabBar()->tabAt(position);
    if (index < 0)
        return;
    // Remembers the page and not its index, because tabs may move or close while the menu is open.
    // The guarded pointer turns null if the page is deleted.
    FPopupTab = tabs->widget(index);
    if (QMenu *menu = FForm->PopupMenu(QStringLiteral("PopupTabs")))
        menu->popup(tabs->tabBar()->mapToGlobal(position));
}

void TStartCommands::PopupTabsCloseClick()
{
    if (!FForm || !FPopupTab)
        return;
    TDesignTabControl *tabs = FForm->TabControl();
    // Looks the index up again at the click. A page that has left the tabs gives -1, and one whose
    // tab is now hidden is left alone.
    const int index = tabs->indexOf(FPopupTab);
    if (index < 0 || !tabs->isTabVisible(index))
        return;
    // Close is not told which tab is meant, so the remembered one is made current first.
    tabs->setCurrentIndex(index);
    tabs->Close(ckDesigner);
}

// Designer pop-up

void TStartCommands::PreparePopupDesigner(QWidget *control)
{
    // Later item commands read this pointer, so it is set even when no item turns out to be
    // visible. It becomes null if the object is destroyed while the menu is open.
    FPopupControl = control;
    for (const TPopupDesignerItem &item : PopupDesignerItems()) {
        if (QAction *action = FForm ? FForm->Action(item.Name) : nullptr)
            action->setVisible(PopupDesignerItemVisible(item, control, DesignMode));
    }
}

void TStartCommands::Popup(QWidget *control, const QPoint &globalPosition)
{
    if (!DesktopMode || !control || !FForm)
        return;
    // Done before the items are prepared and shown, since cut, copy, paste and duplicate work on
    // the selection and would otherwise hit an object selected earlier.
    if (DesignMode && GlobalDesignSelection)
        GlobalDesignSelection->PlaceControl(control);
    PreparePopupDesigner(control);
    QMenu *menu = FForm->PopupMenu(QStringLiteral("PopupDesigner"));
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    // Reads the visibility just set by PreparePopupDesigner, so that call must come first.
    // Separators do not count: an object that only has the EditLine option opens no menu.
    const bool any = std::any_of(actions.cbegin(), actions.cend(), [](const QAction *action) {
        return action->isVisible() && !action->isSeparator();
    });
    if (any)
        menu->popup(globalPosition);
}

void TStartCommands::PopupDesignerClearClick()
{
    if (FForm)
        FForm->MenuMainEditClearClick();
}

void TStartCommands::PopupDesignerTemplateClick()
{
    if (!DesignMode || !FPopupControl)
        return;
    // Tested before the object is asked, so the user gets a message instead of a click without
    // effect.
    if (TemplateValues.isEmpty()) {
        ShowError(Ln(QStringLiteral("No template.")));
        return;
    }
    if (auto *object = dynamic_cast<ITemplateObject *>(FPopupControl.data()))
        object->LoadTemplate();
}

void TStartCommands::PopupDesignerCustomizeClick()
{
    // A null pointer or an object without the interface both end as null here, so nothing happens.
    // Design mode is not required, in line with NeedsDesign false in the item table; filter, print
    // and zoom work alike.
    if (auto *object = dynamic_cast<ICustomizeObject *>(FPopupControl.data()))
        object->Customize();
}

void TStartCommands::PopupDesignerFilterClick()
{
    if (auto *object = dynamic_cast<IViewFilterObject *>(FPopupControl.data()))
        object->Filter();
}

void TStartCommands::PopupDesignerPrintClick()
{
    if (auto *object = dynamic_cast<IPrintableObject *>(FPopupControl.data()))
        object->Print(true);
}

void TStartCommands::PopupDesignerZoomClick()
{
    if (auto *object = dynamic_cast<IZoomObject *>(FPopupControl.data()))
        object->OpenZoom();
}

// The data objects publish "Active": true connects and queries, false disconnects.
void TStartCommands::SetPopupControlActive(bool active)
{
    QWidget *control = FPopupControl;
    // The null test must stand before HasActive, which reads the object's meta-object.
    if (!DesignMode || !control || !HasActive(control))
        return;
    // Writes by name, so the object's class need not be known. For an undeclared name Qt would
    // merely add a dynamic property and nothing would connect; HasActive has ruled that out.
    control->setProperty("Active", active);
    if (DesktopMode) {
        if (IWorksheetEditors *editors = WorksheetEditors())
            editors->UpdateInspector();
    }
}

void TStartCommands::PopupDesignerConnectClick()
{
    SetPopupControlActive(true);
}

void TStartCommands::PopupDesignerDisconnectClick()
{
    SetPopupControlActive(false);
}

// Phone tool bar: nothing while the side panel is shown as a fly-out.

void TStartCommands::ButtonSettingsClick()
{
    if (!PresenterActive() && Hooks.AppSettings)
        Hooks.AppSettings();
}

void TStartCommands::ButtonRefreshClick()
{
    if (!PresenterActive())
        MenuMainDatabaseRefreshClick();
}

void TStartCommands::ButtonOpenClick()
{
    if (PresenterActive() || !Hooks.AppLoadFile)
        return;
    // Takes the facts fresh at the press. The hook is tested earlier, so "Not connected." is not
    // said when there is no page to open.
    if (!CurrentCommandFacts().Connected) {
        ShowError(Ln(QStringLiteral("Not connected.")));
        return;
    }
    Hooks.AppLoadFile(WorksheetRootFolder, FForm ? FForm->TabControl()->FocusedFile() : QString());
}

void TStartCommands::ButtonCloseClick()
{
    if (!PresenterActive())
        MenuMainFileCloseClick();
}

void TStartCommands::ButtonLogoffClick()
{
    if (!PresenterActive() && FForm)
        FForm->MenuMainDatabaseLogoffClick();
}

void TStartCommands::ButtonTestClick()
{
    if (!PresenterActive())
        OpenDebugTest();
}

void TStartCommands::ButtonPanelClick()
{
    // PresenterActive is also false when there is no presenter at all, hence the second test
    // before Open is called.
    if (PresenterActive() || !GlobalPresenter)
        return;
    TIntFrame *frame = FocusedFrame();
    if (frame && frame->Panel())
        GlobalPresenter->Open(frame->Panel());
}

void TStartCommands::ButtonPanelDecClick()
{
    TIntFrame *frame = FocusedFrame();
    if (PresenterActive() || !frame || !frame->Panel())
        return;
    const double width = frame->PanelWidth();
    const double narrowed = NarrowedPanelWidth(width);
    // At the lower limit the same value comes back, and the exact comparison then avoids setting
    // an unchanged width.
    if (narrowed != width)
        frame->SetPanelWidth(narrowed);
}

void TStartCommands::ButtonPanelIncClick()
{
    TIntFrame *frame = FocusedFrame();
    if (PresenterActive() || !frame || !frame->Panel())
        return;
    const double width = frame->PanelWidth();
    // The limit follows the worksheet's present width, so after a rotation or resize the same
    // button can stop at a different value.
    const double widened = WidenedPanelWidth(width, frame->width());
    if (widened != width)
        frame->SetPanelWidth(widened);
}

// The return value tells the caller whether the key is used up; false leaves it for other
// handling. On the desktop it is always false.
bool TStartCommands::PhoneKey(int key)
{
    if (!FForm || DesktopMode)
        return false;
    if (key == Qt::Key_Menu) {
        // The menu key works as a switch: it closes an open fly-out and otherwise opens the panel.
        if (PresenterActive()) {
            GlobalPresenter->Close();
            return true;
        }
        QAction *panel = Action(u"ButtonPanel");
        // The key opens the panel only while its button is on show. It then counts as used even if
        // ButtonPanelClick finds no panel to open.
        if (panel && panel->isVisible()) {
            ButtonPanelClick();
            return true;
        }
        return false;
    }
    if (key != Qt::Key_Back)
        return false;
    // The back key undoes one level per press, in this order: fly-out, worksheet, logon. Changing
    // the order would log the user off with a worksheet still open.
    if (PresenterActive()) {
        GlobalPresenter->Close();
        return true;
    }
    const TCommandFacts facts = CurrentCommandFacts();
    TIntFrame *frame = FocusedFrame();
    // A worksheet whose Start() is true is closed only for a user with the designer right. For
    // others the condition is !(true && true), which is false, so the key goes on to log off.
    if (frame && !(frame->Start() && !facts.Designer)) {
        MenuMainFileCloseClick();
        return true;
    }
    if (facts.Connected) {
        FForm->MenuMainDatabaseLogoffClick();
        return true;
    }
    // With nothing to close and no connection the key is not used here, and the caller decides
    // what happens.
    return false;
}
