/*
 * Builds and runs the main window for both the desktop and the phone layout. FormCreate creates
 * the globals, then the menus, pop-ups and central area, connects the commands, loads the settings
 * and starts a timer that opens the logon. Menu items and buttons are registered by name, and
 * later code reaches them through that name. Logon, logoff and design-mode messages arrive in
 * SetMessenger, which switches the window between its states and refreshes menus, buttons and side
 * panels. Closing asks the worksheets first, then saves the settings and frees the globals.
 */
#include "Start.h"

#include "AppLogon.h"
#include "Connection.h"
#include "DesignMode.h"
#include "DesignSaveFileForm.h"
#include "DesignSelection.h"
#include "DesktopLogon.h"
#include "DialogFrame.h"
#include "Language.h"
#include "RegistryIni.h"
#include "StartCommands.h"
#include "StartImages.h"
#include "StartStatus.h"
#include "UtilFile.h"
#include "UtilForm.h"
#include "UtilList.h"
#include "UtilLogon.h"
#include "UtilMessage.h"
#include "UtilStartup.h"
#include "WorkFiles.h"
#include "WorkInspector.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings section that holds the language and the panel sizes. Changing the text would make
// stored values unreachable.
const QString StartSection = QStringLiteral("StartForm");
// Milliseconds between the end of FormCreate and the first logon dialog.
constexpr int LogonInterval = 250;
constexpr int SplitterWidth = 8;
constexpr int IconSize = 25;

// The icon bar's buttons in their fixed slots, each mirroring a menu item.
struct TIconSlot
{
    // The object name of the tool button, by which UpdateMainMenu finds it again on the strip.
    const char16_t *Icon;
    // The registered name of the menu action whose picture, state and text the button takes over.
    const char16_t *MenuItem;
};
// The position in this table is the slot on the bar, at 25 pixels each: IconPrint has index 7 and
// sits at x = 175. Reordering the entries moves the buttons.
constexpr TIconSlot IconSlots[] = {
    {u"IconNew", u"MenuMainFileNew"},
    {u"IconOpen", u"MenuMainFileOpen"},
    {u"IconSave", u"MenuMainFileSave"},
    {u"IconSaveAs", u"MenuMainFileSaveAs"},
    {u"IconSaveAll", u"MenuMainFileSaveAll"},
    {u"IconClose", u"MenuMainFileClose"},
    {u"IconCloseAll", u"MenuMainFileCloseAll"},
    {u"IconPrint", u"MenuMainFilePrint"},
    {u"IconSelectParent", u"MenuMainEditSelectParent"},
    {u"IconLogon", u"MenuMainDatabaseLogon"},
    {u"IconRefresh", u"MenuMainDatabaseRefresh"},
    {u"IconTemplate", u"MenuMainViewTemplate"},
    {u"IconObjects", u"MenuMainViewObjects"},
    {u"IconOverview", u"MenuMainViewOverview"},
    {u"IconDesigner", u"MenuMainViewDesigner"},
};

QString Str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The null test lets this be asked while no connection object exists, which counts as not
// connected.
bool Connected()
{
    return GlobalConnection && GlobalConnection->Active();
}

bool DesignerRight()
{
    return GlobalConnection && GlobalConnection->Designer();
}

// The dynamic property that carries an action's image index from the building of the menu to the
// later building of the icon bar.
const char LazyImageProperty[] = "LazyImageIndex";

} // namespace

QIcon TStartForm::LazyImage(int index) const
{
    return LazyStartImage(this, index);
}

// The index is stored beside the icon because BuildIconBar, which runs much later, reads it back
// to give its button the same picture.
void TStartForm::SetLazyImage(QAction *action, int index) const
{
    action->setProperty(LazyImageProperty, index);
    action->setIcon(LazyImage(index));
}

// Gives the language used when the settings name none. German is chosen for Germany alone: a
// German (Austria) locale falls through to the language object's current id, or to "EN" when there
// is no such object.
QString DefaultLanguageId(const QLocale &locale)
{
    if (locale.language() == QLocale::German && locale.territory() == QLocale::Germany)
        return QStringLiteral("DE");
    return GlobalLanguage ? GlobalLanguage->Id() : QStringLiteral("EN");
}

TStartForm::TStartForm()
    : FPanelSizes(new TPanelSizes(this))
{
    setObjectName(QStringLiteral("StartForm"));
    // Qt deletes the window once a close is accepted, so it has to be created with new and must
    // not be touched after closing.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Has to run once after construction. The constructor makes only the panel-size helper, so the
// actions, the tab control and the logon timer do not exist before this call.
void TStartForm::Build()
{
    FormCreate();
}

TStartForm::~TStartForm()
{
    // A window destroyed without closing (the phone layout never closes) still frees the
    // globals.
    if (FGlobalsCreated) {
        // FormClose clears the same flag before freeing, so a window that was closed and then
        // deleted frees the globals once, not twice.
        FGlobalsCreated = false;
        FreeGlobals();
    }
    // No hook outlives the window it was wired to.
    if (MainWindowHost() == this)
        SetMainWindowHost(nullptr);
    if (DesignTabs() == this)
        SetDesignTabs(nullptr);
    if (DesignerPopup() == this)
        SetDesignerPopup(nullptr);
}

QWidget *TStartForm::HostWindow() const
{
    return const_cast<TStartForm *>(this);
}

// Each picture is made on the first request for its index and served from FMenus afterwards, so
// menus and tree items that share an index share one pixmap.
QPixmap TStartForm::MenuImage(int index) const
{
    auto found = FMenus.constFind(index);
    if (found == FMenus.constEnd())
        found = FMenus.insert(index, StartImage(index));
    return *found;
}

QObject *TStartForm::MessengerMainWindow() const
{
    return const_cast<TStartForm *>(this);
}

// Lists the trees in the fixed order database, files, objects. Those not made yet are left out, so
// before BuildPanelTrees has run the list is empty.
QObjectList TStartForm::MessengerSidePanels() const
{
    QObjectList panels;
    for (QObject *panel :
         {static_cast<QObject *>(FWorkDatabase), static_cast<QObject *>(FWorkFiles),
          static_cast<QObject *>(FWorkObjects)}) {
        if (panel)
            panels.append(panel);
    }
    return panels;
}

QObjectList TStartForm::MessengerVisibleFrames() const
{
    return FTabControl ? FTabControl->VisibleFrames() : QObjectList();
}

void TStartForm::SwitchDesignMode(bool on)
{
    SetDesignMode(on);
}

void TStartForm::UpdateFiles()
{
    if (FWorkFiles)
        FWorkFiles->UpdateFiles();
}

bool TStartForm::AskFileName(const QString &root, const QString &path, bool save, bool saveAs,
                             QString &result)
{
    return AskServerFileName(root, path, save, saveAs, result);
}

void TStartForm::FormVirtualKeyboardShown()
{
    // The file bar belongs to the phone layout, so on the desktop both keyboard handlers do
    // nothing.
    if (FToolBarFile)
        FToolBarFile->setEnabled(false);
}

void TStartForm::FormVirtualKeyboardHidden()
{
    if (FToolBarFile)
        FToolBarFile->setEnabled(true);
}

void TStartForm::AddModified()
{
    if (FTabControl)
        FTabControl->AddModified();
}

void TStartForm::CheckTabs()
{
    if (FTabControl)
        FTabControl->CheckTabs();
}

TIntFrame *TStartForm::FocusedFrame() const
{
    return FTabControl ? FTabControl->FocusedFrame() : nullptr;
}

void TStartForm::Popup(QWidget *control, const QPoint &globalPosition)
{
    if (FCommands)
        FCommands->Popup(control, globalPosition);
}

void TStartForm::ShowPanelButtons(bool panel, bool decInc)
{
    // The buttons are on the phone's tool bar only.
    if (!FToolBar)
        return;
    // The side panel opens as a fly-out only where a presenter shows it; without one the button
    // would do nothing.
    Action(QStringLiteral("ButtonPanel"))->setVisible(panel && GlobalPresenter);
    Action(QStringLiteral("ButtonPanelDec"))->setVisible(decInc);
    Action(QStringLiteral("ButtonPanelInc"))->setVisible(decInc);
}

// Makes an action and registers it under its name for later lookup. The text "-" asks for a
// separator, which lets the item tables describe lines and commands in the same form.
QAction *TStartForm::NewAction(const QString &name, const QString &text, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    // A separator is drawn as a line; a text would be drawn beside it.
    if (text == QStringLiteral("-")) {
        action->setSeparator(true);
        action->setText(QString());
    }
    // Inserting replaces an earlier entry of the same name, so a name must be unique across the
    // main menu, the pop-ups, the panel menu bars and the phone's buttons.
    FActions.insert(name, action);
    return action;
}

// The plain name goes to the menu's action and the menu itself gets the suffix "Menu": for
// "MenuMainFile" the lookup returns the action in the bar, while the QMenu is called
// "MenuMainFileMenu".
QMenu *TStartForm::NewMenu(const QString &name, const QString &text, QWidget *parent)
{
    auto *menu = new QMenu(text, parent);
    menu->setObjectName(name + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(name);
    FActions.insert(name, menu->menuAction());
    return menu;
}

void TStartForm::BuildMainMenu()
{
    struct TItem
    {
        const char16_t *Name;
        const char16_t *Text;
        QKeySequence Shortcut;
        int Image;
    };
    // Turns a table into menu items in table order. An empty shortcut sets none, and image 0 means
    // no picture. The window is the actions' parent, not the menu.
    const auto fill = [this](QMenu *menu, std::initializer_list<TItem> items) {
        for (const TItem &item : items) {
            QAction *action = NewAction(Str(item.Name), Str(item.Text), this);
            if (!item.Shortcut.isEmpty())
                action->setShortcut(item.Shortcut);
            if (item.Image > 0)
                SetLazyImage(action, item.Image);
            menu->addAction(action);
        }
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Keeps the bar inside the window on platforms that would move it to a system-wide menu, so
    // that hiding it for the phone layout works on this widget.
    bar->setNativeMenuBar(false);

    QMenu *mac = NewMenu(QStringLiteral("MenuMainMac"), QStringLiteral("Mac"), bar);
    fill(mac, {{u"MenuMainMacAbout", u"About Korvel", {}, 0},
               {u"MenuMainMacLine", u"-", {}, 0},
               {u"MenuMainMacQuit", u"Quit Korvel", QKeySequence(Qt::CTRL | Qt::Key_Q), 0}});
    QMenu *file = NewMenu(QStringLiteral("MenuMainFile"), QStringLiteral("File"), bar);
    fill(file, {{u"MenuMainFileNew", u"New", QKeySequence(Qt::CTRL | Qt::Key_N), imNew},
                {u"MenuMainFileOpen", u"Open", QKeySequence(Qt::CTRL | Qt::Key_O), imOpen},
                {u"MenuMainFileOpenLine", u"-", {}, 0},
                {u"MenuMainFileSave", u"Save", QKeySequence(Qt::CTRL | Qt::Key_S), imSave},
                {u"MenuMainFileSaveAs", u"Save As", {}, imSaveAs},
                {u"MenuMainFileSaveAll", u"Save All", {}, imSaveAll},
                {u"MenuMainFileSaveLine", u"-", {}, 0},
                {u"MenuMainFileClose", u"Close", QKeySequence(Qt::CTRL | Qt::Key_W), imClose},
                {u"MenuMainFileCloseAll", u"Close All", {}, imCloseAll},
                {u"MenuMainFileCloseLine", u"-", {}, 0},
                {u"MenuMainFilePrint", u"Print", QKeySequence(Qt::CTRL | Qt::Key_P), imPrint},
                {u"MenuMainFileExitLine", u"-", {}, 0},
                {u"MenuMainFileExit", u"Exit", QKeySequence(Qt::ALT | Qt::Key_F4), 0}});
    QMenu *edit = NewMenu(QStringLiteral("MenuMainEdit"), QStringLiteral("Edit"), bar);
    fill(edit, {{u"MenuMainEditUndo", u"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), 0},
                {u"MenuMainEditRedo", u"Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), 0},
                {u"MenuMainEditCut", u"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), 0},
                {u"MenuMainEditCopy", u"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), 0},
                {u"MenuMainEditPaste", u"Paste", QKeySequence(Qt::CTRL | Qt::Key_V), 0},
                {u"MenuMainEditDuplicate", u"Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D), 0},
                {u"MenuMainEditClear", u"Clear", {}, 0},
                {u"MenuMainEditClearLine", u"-", {}, 0},
                {u"MenuMainEditSelectParent", u"Select Parent", QKeySequence(Qt::Key_F2),
                 imSelectParent}});
    QMenu *database = NewMenu(QStringLiteral("MenuMainDatabase"), QStringLiteral("Database"), bar);
    fill(database, {{u"MenuMainDatabaseRefresh", u"Refresh", QKeySequence(Qt::Key_F5), imRefresh},
                    {u"MenuMainDatabaseRefreshLine", u"-", {}, 0},
                    {u"MenuMainDatabaseLogon", u"Logon", {}, imLogon},
                    {u"MenuMainDatabaseLogoff", u"Logoff", {}, 0},
                    {u"MenuMainDatabaseEditPassword", u"Change Password", {}, 0}});
    QMenu *view = NewMenu(QStringLiteral("MenuMainView"), QStringLiteral("View"), bar);
    fill(view, {{u"MenuMainViewTemplate", u"Template", {}, imTemplate},
                {u"MenuMainViewTemplateLine", u"-", {}, 0},
                {u"MenuMainViewObjects", u"Objects", {}, imObjects},
                {u"MenuMainViewOverview", u"Overview", QKeySequence(Qt::Key_F8), imOverview},
                {u"MenuMainViewDesigner", u"Designer", QKeySequence(Qt::Key_F9), imDesigner},
                {u"MenuMainViewDesignerLine", u"-", {}, 0}});
    QMenu *language = NewMenu(QStringLiteral("MenuMainLanguage"), QStringLiteral("Language"), view);
    fill(language,
         {{u"MenuMainLanguageEN", u"English", {}, 0}, {u"MenuMainLanguageDE", u"German", {}, 0}});
    // Added after the View items were filled in, so the submenu lands below the last separator.
    // For the same reason it is missing from the list of menus put on the bar below.
    view->addMenu(language);
    QMenu *help = NewMenu(QStringLiteral("MenuMainHelp"), QStringLiteral("Help"), bar);
    fill(help, {{u"MenuMainHelpWorksheetInfos", u"Worksheet Infos", {}, 0},
                {u"MenuMainHelpInfo", u"Info", {}, 0},
                {u"MenuMainHelpTest", u"Test", {}, 0}});
    for (QMenu *menu : {mac, file, edit, database, view, help})
        bar->addMenu(menu);

    // The ticks themselves are set by UpdateLanguage once the settings are loaded.
    for (const char16_t *name : {u"MenuMainLanguageEN", u"MenuMainLanguageDE"})
        Action(Str(name))->setCheckable(true);
    // The items are connected to their commands by TStartCommands.
}

// Needs the finished main menu, since each button takes its picture and text from a menu action.
// UpdateMainMenu calls it when it first finds a connection, and sets the visibility and enabled
// state right afterwards.
void TStartForm::BuildIconBar()
{
    FToolBarIcons = new QToolBar(this);
    FToolBarIcons->setObjectName(QStringLiteral("ToolBarIcons"));
    FToolBarIcons->setMovable(false);
    FToolBarIcons->setFloatable(false);
    FToolBarIcons->setContentsMargins(0, 0, 0, 0);
    FToolBarIcons->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; }"));
    // Hidden icons leave their slot empty: the buttons sit at fixed places.
    auto *strip = new QWidget(FToolBarIcons);
    strip->setObjectName(QStringLiteral("IconStrip"));
    // With 15 slots of 25 pixels the strip is 375 wide. The fixed size is needed because the
    // buttons are placed by hand, without a layout to measure them.
    strip->setFixedSize(IconSize * int(std::size(IconSlots)), IconSize);
    int slot = 0;
    for (const TIconSlot &icon : IconSlots) {
        QAction *item = Action(Str(icon.MenuItem));
        auto *button = new QToolButton(strip);
        button->setObjectName(Str(icon.Icon));
        button->setAutoRaise(true);
        button->setGeometry(slot * IconSize, 0, IconSize, IconSize);
        // An action without the property would yield index 0, so every item named in IconSlots
        // needs an image number in BuildMainMenu.
        button->setIcon(LazyImage(item->property(LazyImageProperty).toInt()));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(item->text());
        // The click triggers the menu action itself, so a command is connected in one place for
        // both.
        connect(button, &QToolButton::clicked, item, &QAction::trigger);
        ++slot;
    }
    FToolBarIcons->addWidget(strip);
    addToolBar(Qt::TopToolBarArea, FToolBarIcons);
}

void TStartForm::BuildPhoneToolBar()
{
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    // The same height as TPresenter::ToolBarHeight, below which the fly-out panel is placed. The
    // two values have to change together, or the panel would overlap the bar or leave a gap.
    FToolBar->setFixedHeight(48);
    // The file buttons have a bar of their own, so that they can be disabled while the virtual
    // keyboard is up and hidden while logged off, with the settings button unaffected.
    FToolBarFile = new QToolBar(FToolBar);
    FToolBarFile->setObjectName(QStringLiteral("ToolBarFile"));
    FToolBarFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto &[name, text] :
         {std::pair{u"ButtonPanel", u"More"}, std::pair{u"ButtonPanelDec", u"<"},
          std::pair{u"ButtonPanelInc", u">"}, std::pair{u"ButtonLogoff", u"Logoff"},
          std::pair{u"ButtonTest", u"Test"}, std::pair{u"ButtonClose", u"Close"},
          std::pair{u"ButtonOpen", u"Open"}, std::pair{u"ButtonRefresh", u"Refresh"}}) {
        FToolBarFile->addAction(NewAction(Str(name), Str(text), FToolBarFile));
    }
    // The inner bar is shown and hidden through its place on the outer bar.
    FToolBarFileAction = FToolBar->addWidget(FToolBarFile);
    // The expanding empty widget takes up the free width and so pushes the settings button to the
    // right edge.
    auto *spacer = new QWidget(FToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FToolBar->addWidget(spacer);
    FToolBar->addAction(NewAction(QStringLiteral("ButtonSettings"), QStringLiteral("?"), FToolBar));
    addToolBar(Qt::TopToolBarArea, FToolBar);
    // A tool bar added to this area later starts on a new row instead of beside the phone's bar.
    addToolBarBreak(Qt::TopToolBarArea);
}

// Makes all pop-up menus as direct children of the window, which is how PopupMenu finds them by
// name. Their items are registered with the same NewAction as the main menu's.
void TStartForm::BuildPopups()
{
    FPopupDesigner = new QMenu(this);
    FPopupDesigner->setObjectName(QStringLiteral("PopupDesigner"));
    for (const auto &[name, text] :
         {std::pair{u"PopupDesignerCut", u"Cut"}, std::pair{u"PopupDesignerCopy", u"Copy"},
          std::pair{u"PopupDesignerPaste", u"Paste"},
          std::pair{u"PopupDesignerDuplicate", u"Duplicate"},
          std::pair{u"PopupDesignerClear", u"Clear"},
          std::pair{u"PopupDesignerTemplate", u"Use Template"},
          std::pair{u"PopupDesignerEditLine", u"-"},
          std::pair{u"PopupDesignerCustomize", u"Customize"},
          std::pair{u"PopupDesignerFilter", u"Filter"}, std::pair{u"PopupDesignerPrint", u"Print"},
          std::pair{u"PopupDesignerZoom", u"Zoom"}, std::pair{u"PopupDesignerObjectLine", u"-"},
          std::pair{u"PopupDesignerConnect", u"Connect"},
          std::pair{u"PopupDesignerDisconnect", u"Disconnect"}}) {
        FPopupDesigner->addAction(NewAction(Str(name), Str(text), FPopupDesigner));
    }
    FPopupTabs = new QMenu(this);
    FPopupTabs->setObjectName(QStringLiteral("PopupTabs"));
    FPopupTabs->addAction(
        NewAction(QStringLiteral("PopupTabsClose"), QStringLiteral("Close"), FPopupTabs));

    // The pop-up menus of the side panels' trees.
    const auto popupOf =
        [this](const QString &name,
               std::initializer_list<std::pair<const char16_t *, const char16_t *>> items) {
            auto *menu = new QMenu(this);
            menu->setObjectName(name);
            for (const auto &[itemName, text] : items)
                menu->addAction(NewAction(Str(itemName), Str(text), menu));
            return menu;
        };
    popupOf(QStringLiteral("PopupDatabase"),
            {{u"PopupDatabaseExpand", u"Expand"}, {u"PopupDatabaseCollapse", u"Collapse"}});
    popupOf(QStringLiteral("PopupFiles"), {{u"PopupFilesBack", u"Back"},
                                           {u"PopupFilesNew", u"New"},
                                           {u"PopupFilesRename", u"Rename"},
                                           {u"PopupFilesDelete", u"Delete"}});
    popupOf(QStringLiteral("PopupInspector"), {{u"PopupInspectorCaption", u"Caption"},
                                               {u"PopupInspectorCollapse", u"Collapse"},
                                               {u"PopupInspectorSetLine", u"-"},
                                               {u"PopupInspectorDefault", u"Default"},
                                               {u"PopupInspectorAll", u"All"}});
    // The caption item starts disabled and hidden. BuildPanelTrees later hands this action to the
    // inspector.
    Action(QStringLiteral("PopupInspectorCaption"))->setEnabled(false);
    Action(QStringLiteral("PopupInspectorCaption"))->setVisible(false);
    for (const char16_t *name : {u"PopupInspectorDefault", u"PopupInspectorAll"})
        Action(Str(name))->setCheckable(true);
    popupOf(QStringLiteral("PopupObjects"),
            {{u"PopupObjectsExpand", u"Expand"}, {u"PopupObjectsCollapse", u"Collapse"}});
}

// The search stops at direct children, so the main menu's menus, which belong to the menu bar or
// to the View menu, are not found here. An unknown name gives null.
QMenu *TStartForm::PopupMenu(const QString &name) const
{
    return findChild<QMenu *>(name, Qt::FindDirectChildrenOnly);
}

// Builds the central area: a splitter with the left panel, the worksheet area and the right panel.
// The panels get their headings and menu bars here, while their trees are added later by
// BuildPanelTrees.
void TStartForm::BuildClient()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("PanelClient"));
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    FSplitterMain = new QSplitter(Qt::Horizontal, client);
    FSplitterMain->setObjectName(QStringLiteral("SplitterMain"));
    FSplitterMain->setHandleWidth(SplitterWidth);
    // Keeps a side panel from being dragged down to nothing; panels disappear through
    // ShowDesignPanels instead.
    FSplitterMain->setChildrenCollapsible(false);
    clientLayout->addWidget(FSplitterMain);

    const auto menuBarOf =
        [this](const QString &name,
               std::initializer_list<std::pair<const char16_t *, const char16_t *>> items) {
            auto *bar = new QMenuBar;
            bar->setObjectName(name);
            for (const auto &[itemName, text] : items)
                bar->addAction(NewAction(Str(itemName), Str(text), bar));
            // Collected so that UpdatePanelMenuBars can refresh all four bars after a logon or
            // logoff.
            FPanelMenuBars.append(bar);
            return bar;
        };

    QMenuBar *menuBarDatabase =
        menuBarOf(QStringLiteral("MenuBarDatabase"),
                  {{u"MenuDatabaseExpand", u"Expand"}, {u"MenuDatabaseCollapse", u"Collapse"}});
    QWidget *database =
        NewSidePanel(QStringLiteral("PanelDatabase"), QStringLiteral("Database"), menuBarDatabase);
    FPanelFiles =
        NewSidePanel(QStringLiteral("PanelFiles"), QStringLiteral("Worksheets"),
                     menuBarOf(QStringLiteral("MenuBarFiles"), {{u"MenuFilesBack", u"Back"},
                                                                {u"MenuFilesNew", u"New"},
                                                                {u"MenuFilesRename", u"Rename"},
                                                                {u"MenuFilesDelete", u"Delete"}}));
    auto *path = new QLabel(FPanelFiles);
    path->setObjectName(QStringLiteral("LabelFilesPath"));
    path->setContentsMargins(6, 2, 6, 2);
    // Inserts the path label as the third entry of the panel's layout. The cast relies on
    // NewSidePanel giving its panel a QVBoxLayout.
    static_cast<QVBoxLayout *>(FPanelFiles->layout())->insertWidget(2, path);
    FSplitterFiles = NewPanelSplitter(QStringLiteral("PanelLeft"), database, FPanelFiles);
    FPanelLeft = FSplitterFiles;

    QWidget *inspector = NewSidePanel(
        QStringLiteral("PanelInspector"), QStringLiteral("Properties"),
        menuBarOf(QStringLiteral("MenuBarInspector"),
                  {{u"MenuInspectorCollapse", u"Collapse"}, {u"MenuInspectorPath", u"Path"}}));
    QMenuBar *menuBarObjects =
        menuBarOf(QStringLiteral("MenuBarObjects"),
                  {{u"MenuObjectsExpand", u"Expand"}, {u"MenuObjectsCollapse", u"Collapse"}});
    FPanelObjects =
        NewSidePanel(QStringLiteral("PanelObjects"), QStringLiteral("Objects"), menuBarObjects);
    FSplitterObjects = NewPanelSplitter(QStringLiteral("PanelRight"), inspector, FPanelObjects);
    FPanelRight = FSplitterObjects;

    auto *worksheets = new QWidget;
    worksheets->setObjectName(QStringLiteral("PanelWorksheets"));
    worksheets->setMinimumWidth(PanelMinimum);
    auto *grid = new QGridLayout(worksheets);
    grid->setContentsMargins(0, 0, 0, 0);
    // The tabs of open worksheets take this place; their texts are file names.
    FTabControl = new TDesignTabControl(worksheets);
    FTabControl->setObjectName(QStringLiteral("DesignTabControl"));
    FTabControl->SetHost(this);
    // Published globally because other classes, such as TPresenter when it closes, reach the tabs
    // without knowing this window.
    GlobalDesignTabControl = FTabControl;
    FTabControl->hide();
    grid->addWidget(FTabControl, 0, 0);
    FButtonLogon = new QPushButton(QStringLiteral("Logon to Database"), worksheets);
    FButtonLogon->setObjectName(QStringLiteral("ButtonLogon"));
    FButtonLogon->setFixedSize(233, 64);
    // The button shares grid cell 0, 0 with the tab control, so one of them has to be hidden:
    // DatabaseLogon shows the tabs and hides the button, DatabaseLogoff does the reverse.
    grid->addWidget(FButtonLogon, 0, 0, Qt::AlignCenter);
    connect(FButtonLogon, &QPushButton::clicked, this, &TStartForm::ButtonLogonClick);

    FSplitterMain->addWidget(FPanelLeft);
    FSplitterMain->addWidget(worksheets);
    FSplitterMain->addWidget(FPanelRight);
    // Index 1 is the worksheet area, because the left panel was added before it. It takes the
    // extra width when the window grows, and the side panels keep theirs.
    FSplitterMain->setStretchFactor(1, 1);
    FPanelSizes->SetSplitters(FSplitterMain, FSplitterFiles, FSplitterObjects);
    setCentralWidget(client);

    FLabelStatus = BuildStatusBar(this);
}

// The files panel takes the body of the "Worksheets" panel. Its menu bar's and pop-up menu's
// items are connected to it by the commands (TStartCommands).
void TStartForm::BuildWorkFiles(QMenuBar *menuBar, QLabel *labelPath)
{
    FWorkFiles = new TWorkFiles;
    PlacePanelTree(FPanelFiles, FWorkFiles);
    FWorkFiles->SetMenuBar(menuBar);
    FWorkFiles->SetLabelPath(labelPath);
    // The commands were connected while this panel did not exist yet, so its items are wired as
    // soon as it is in place.
    if (FCommands)
        FCommands->ConnectWorkFiles();
}

// Nothing shows the trees before the first logon fills them or design mode shows the panels, so
// start-up leaves them out. Made at the logon, ahead of the message that fills them, they ask the
// server in the order they always did. Each starts in the state of the moment: empty and logged
// off, or filled by the logon message that follows.
void TStartForm::BuildPanelTrees()
{
    // FWorkDatabase doubles as the mark that the trees exist. A second logon, or design mode
    // turned on again, therefore keeps the present trees and their menu connections.
    if (FWorkDatabase || !FPanelLeft || !FPanelRight)
        return;
    FWorkDatabase = new TWorkDatabase;
    FWorkDatabase->SetMenuBar(findChild<QMenuBar *>(QStringLiteral("MenuBarDatabase")));
    PlacePanelTree(findChild<QWidget *>(QStringLiteral("PanelDatabase")), FWorkDatabase);
    BuildWorkFiles(findChild<QMenuBar *>(QStringLiteral("MenuBarFiles")),
                   findChild<QLabel *>(QStringLiteral("LabelFilesPath")));
    FWorkObjects = new TWorkObjects;
    FWorkObjects->SetMenuBar(findChild<QMenuBar *>(QStringLiteral("MenuBarObjects")));
    PlacePanelTree(FPanelObjects, FWorkObjects);
    InstallWorkInspector(findChild<QWidget *>(QStringLiteral("PanelInspectorBody")),
                         Action(QStringLiteral("MenuInspectorPath")),
                         Action(QStringLiteral("PopupInspectorCaption")));
}

void TStartForm::PlacePanelTree(QWidget *panel, QWidget *tree)
{
    // The body is found by the panel's name plus "Body", so "PanelFiles" needs a child called
    // "PanelFilesBody". The body must not have a layout yet, since a widget accepts only one.
    auto *body = panel->findChild<QWidget *>(panel->objectName() + QStringLiteral("Body"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree);
}

void TStartForm::FormCreate()
{
    // Everything built below reads the globals (the layout flag, the folders, the language
    // table, the connection), so they come first.
    CreateGlobals();
    // Records that this window owes a FreeGlobals call, paid by FormClose or by the destructor.
    FGlobalsCreated = true;

    setWindowTitle(QStringLiteral("Korvel"));
    move(270, 50);
    resize(921, 682);
    // The phone's tool bar has no place in the desktop layout, and the desktop's icon bar is made
    // when the first logon shows it.
    if (!DesktopMode)
        BuildPhoneToolBar();
    // The order of these three and the commands matters: the commands look items up by name, so
    // the menus, the pop-ups and the panels' menu bars have to be registered before Connect runs.
    BuildMainMenu();
    BuildPopups();
    BuildClient();
    // The refresh command re-reads this window's database tree.
    TStartHooks hooks = StartHooks();
    // The guarded pointer makes the hook harmless if it is called after the window is gone, and
    // the second test covers the time before the first logon, when there is no database tree.
    hooks.UpdateDatabase = [form = QPointer<TStartForm>(this)] {
        if (form && form->WorkDatabase())
            form->WorkDatabase()->UpdateDatabase();
    };
    // The hooks were read as a set, changed in one member and are written back whole, so hooks
    // that others have installed stay in place.
    SetStartHooks(hooks);
    FCommands = new TStartCommands(this);
    FCommands->Connect();
    FTimerLogon = new QTimer(this);
    FTimerLogon->setObjectName(QStringLiteral("TimerLogon"));
    FTimerLogon->setInterval(LogonInterval);
    // One shot is enough: the timer opens the first logon, and later ones come from the button or
    // the menu.
    FTimerLogon->setSingleShot(true);
    connect(FTimerLogon, &QTimer::timeout, this, &TStartForm::ButtonLogonClick);
    // With the window given as context, Qt drops this connection when the window is destroyed,
    // although the input method object lives on.
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
        if (QGuiApplication::inputMethod()->isVisible())
            FormVirtualKeyboardShown();
        else
            FormVirtualKeyboardHidden();
    });

    // The application menu of other platforms and the test menu are built with the others (the
    // commands find every item by name) but never shown here.
    Action(QStringLiteral("MenuMainMac"))->setVisible(false);
    Action(QStringLiteral("MenuMainHelpTest"))->setVisible(false);
    SetMenuImages(this);
    // One window serves both layouts: the phone shows only its tool bar, the desktop its menu
    // bar and status line. The panel buttons, the icon bar and the file bar wait for a logon.
    if (FToolBar) {
        FToolBar->setVisible(true);
        // ShowPanelButtons shows the first three again when they are wanted, and ButtonLogonClick
        // decides on the test button.
        for (const char16_t *name :
             {u"ButtonPanel", u"ButtonPanelDec", u"ButtonPanelInc", u"ButtonTest"})
            Action(Str(name))->setVisible(false);
        FToolBarFileAction->setVisible(false);
    }
    statusBar()->setVisible(DesktopMode);
    menuBar()->setVisible(DesktopMode);
    // Worksheets can only be opened once logged on; until then the tabs would be an empty strip.
    FTabControl->hide();
    if (DesktopMode) {
        // Design mode starts off whatever the last session left, so the side panels show the
        // user's view.
        Action(QStringLiteral("MenuInspectorPath"))->setText(QString());
        UpdatePanelMenuBars();
        SetDesignMode(false);
        FButtonLogon->setFocus();
    } else {
        // The phone's pages fill the screen: the side panels are built with the window but
        // have no place there.
        delete FPanelLeft;
        delete FPanelRight;
    }
    // The colours new worksheet objects start with.
    BackColor = 0xFFE1E1E1;
    FillColor = 0xFFFFFFFF;
    GridColor = 0xFF000000;
    LineColor = 0xFF000000;
    // Maximised unless the settings say otherwise; the language they name also decides the
    // texts set below.
    setWindowState(Qt::WindowMaximized);
    // Runs after the menus, panels and status line are built, because it restores the form and
    // translates the texts already set on it.
    LoadSettings();
    Action(QStringLiteral("MenuMainMacAbout"))->setText(Ln(QStringLiteral("About Korvel")));
    Action(QStringLiteral("MenuMainMacQuit"))->setText(Ln(QStringLiteral("Quit Korvel")));
    FLabelStatus->SetFullText(QString());
    UpdateMainMenu();
    // The logon dialog opens from the timer, not from here, so that the window is shown (and
    // the event loop runs) before the modal dialog appears over it.
    FTimerLogon->start();
}

// Restores the window, the language and the panel sizes. The language id is set before
// TranslateForm, which would otherwise work with the previous language.
void TStartForm::LoadSettings()
{
    const TRegistryIni ini(SettingsFileName);
    ini.LoadForm(this);
    // A stored language wins. The system locale decides only while the settings hold no entry, as
    // on a first start.
    const QString id = ini.ReadString(StartSection, QStringLiteral("Language"),
                                      DefaultLanguageId(QLocale::system()));
    if (GlobalLanguage)
        GlobalLanguage->SetId(id);
    TranslateForm(this);
    UpdateLanguage();
    // The phone layout has deleted its side panels by now, so there are no splitter sizes to
    // restore.
    if (DesktopMode)
        FPanelSizes->Load(ini, StartSection);
}

// Writes the window and, on the desktop, the panel sizes. The language is absent because
// ChangeLanguage stores it at the moment it is chosen.
void TStartForm::SaveSettings()
{
    TRegistryIni ini(SettingsFileName);
    ini.SaveForm(this);
    if (DesktopMode)
        FPanelSizes->Save(ini, StartSection);
}

// Sets both ticks from the active language, so at most one of them is on. Without a language
// object "EN" counts as active.
void TStartForm::UpdateLanguage()
{
    const QString id = GlobalLanguage ? GlobalLanguage->Id() : QStringLiteral("EN");
    Action(QStringLiteral("MenuMainLanguageEN"))->setChecked(id == QStringLiteral("EN"));
    Action(QStringLiteral("MenuMainLanguageDE"))->setChecked(id == QStringLiteral("DE"));
}

void TStartForm::ChangeLanguage(const QString &id)
{
    const QString active = GlobalLanguage ? GlobalLanguage->Id() : QStringLiteral("EN");
    // Clicking a checkable item has already flipped its tick, so choosing the active language
    // again would leave it unticked without this update.
    if (id == active) {
        UpdateLanguage();
        return;
    }
    // The choice is only stored. The running program keeps its language, and LoadSettings picks up
    // the new one at the next start.
    TRegistryIni(SettingsFileName).WriteString(StartSection, QStringLiteral("Language"), id);
    ShowError(Ln(QStringLiteral("A restart of the program is required to activate the language.")));
    // Moves the tick back to the language still in use, since the click had put it on the one just
    // chosen.
    UpdateLanguage();
}

void TStartForm::UpdatePanelMenuBars()
{
    for (const QPointer<QMenuBar> &bar : std::as_const(FPanelMenuBars))
        UpdateMenuBar(bar);
}

// Brings the main menu and then the icon bar into line with the current state. It has to be called
// again after each change of connection or design mode, as nothing here watches them.
void TStartForm::UpdateMainMenu()
{
    if (!DesktopMode)
        return;
    const bool connected = Connected();
    // The rules for visibility and enabling are in MainMenuStates; this loop only applies its
    // result to the actions by name.
    for (const TMenuItemState &item : MainMenuStates(CurrentCommandFacts(), StartHooks()))
        SetMenuItemState(Action(item.Name), item.Visible, item.Enabled);

    // Until the first logon there is no icon bar: it would be hidden.
    if (!connected && !FToolBarIcons)
        return;
    // Painting is held back so that the bar and its buttons change in one step instead of one
    // after the other.
    setUpdatesEnabled(false);
    if (!FToolBarIcons)
        BuildIconBar();
    const QWidget *strip = FToolBarIcons->findChild<QWidget *>(QStringLiteral("IconStrip"));
    // After a logoff the bar is kept but hidden, so the next logon shows the same buttons again
    // instead of building new ones.
    FToolBarIcons->setVisible(connected);
    for (const TIconSlot &icon : IconSlots) {
        auto *button = strip->findChild<QToolButton *>(Str(icon.Icon));
        const QAction *item = Action(Str(icon.MenuItem));
        // The buttons copy the state of the menu actions, so the loop over the menu states has to
        // come first. A hidden button leaves its slot empty and does not shift its neighbours.
        button->setVisible(item->isVisible());
        button->setEnabled(item->isEnabled());
        button->setToolTip(item->text());
    }
    setUpdatesEnabled(true);
}

// The phone's counterpart of UpdateMainMenu. The two are called together after a logon or logoff,
// and each returns at once in the other's layout.
void TStartForm::UpdatePhoneButtons()
{
    if (DesktopMode)
        return;
    const bool connected = Connected();
    // Hides or shows the inner bar as a whole; the buttons on it keep their own visibility.
    FToolBarFileAction->setVisible(connected);
    Action(QStringLiteral("ButtonLogoff"))->setVisible(connected);
    // Pages that have not joined the program yet leave their buttons disabled.
    SetMenuItemState(Action(QStringLiteral("ButtonOpen")), DesignerRight(),
                     bool(StartHooks().AppLoadFile));
    SetMenuItemState(Action(QStringLiteral("ButtonSettings")), true,
                     bool(StartHooks().AppSettings));
}

// The entry point for program-wide messages. Kinds not listed are ignored, and a design-mode
// change matters only on the desktop, where there are side panels and a main menu to adjust.
void TStartForm::SetMessenger(const TMessenger &messenger)
{
    switch (messenger.Kind()) {
    case mkDatabaseLogon:
        DatabaseLogon();
        break;
    case mkDatabaseLogoff:
        DatabaseLogoff();
        break;
    case mkDesignerChange:
        if (DesktopMode) {
            setUpdatesEnabled(false);
            ShowDesignPanels();
            setUpdatesEnabled(true);
            // The menu follows the panels once painting is on again, because UpdateMainMenu
            // switches updates off and on itself.
            UpdateMainMenu();
        }
        break;
    default:
        break;
    }
}

void TStartForm::ShowDesignPanels()
{
    if (!FPanelLeft || !FPanelRight)
        return;
    // The sizes are noted before the visibility changes and applied after the panels are shown
    // again, since a splitter gives the space of a hidden panel to its neighbours.
    FPanelSizes->Note();
    if (DesignMode)
        BuildPanelTrees();
    // Both panels follow design mode together; the worksheet area between them stays visible.
    FPanelLeft->setVisible(DesignMode);
    FPanelRight->setVisible(DesignMode);
    if (DesignMode)
        FPanelSizes->Apply();
}

// Turns the window to its logged-on state. The connection must already be active when the message
// arrives, because the menu and button updates ask for it.
void TStartForm::DatabaseLogon()
{
    if (GlobalConnection) {
        const TConnection &connection = *GlobalConnection;
        FLabelStatus->SetFullText(ConnectionCaption(connection.User(), connection.Database(),
                                                    connection.Host(), connection.Port(), true));
    }
    // The side panels' trees come next in this message's round, and fill themselves.
    BuildPanelTrees();
    FTabControl->show();
    // The logon button lies in the same place as the tabs, so it has to go when they appear.
    FButtonLogon->hide();
    UpdatePanelMenuBars();
    UpdateMainMenu();
    UpdatePhoneButtons();
    // Worksheets kept through a lost logon hold nothing of the new one yet; the start worksheet,
    // when it is not one of them, queries as it opens.
    FTabControl->QueryKeptWorksheets();
    // The start worksheet opens in a tab; without one the designer turns on.
    FTabControl->OpenStartWorksheet();
}

// Returns the window to its logged-off look. Design mode is switched off last, after the menus and
// buttons have been updated for the lost connection.
void TStartForm::DatabaseLogoff()
{
    FLabelStatus->SetFullText(QString());
    FButtonLogon->show();
    // The tabs are hidden, not closed. Worksheets still open after a lost logon stay in them and
    // are queried again by DatabaseLogon.
    FTabControl->hide();
    UpdatePanelMenuBars();
    UpdateMainMenu();
    UpdatePhoneButtons();
    SetDesignMode(false);
}

void TStartForm::ButtonLogonClick()
{
    // Both the logon button and the start-up timer end here. A click within the first 250 ms is
    // dropped because the timer is about to open the logon anyway; when the timer itself fires, a
    // single-shot timer is no longer active and the test passes.
    if (!isVisible() || FTimerLogon->isActive())
        return;
    if (DesktopMode) {
        MenuMainDatabaseLogonClick();
        return;
    }
    auto *page = new TAppLogonForm;
    page->LoadConnection();
    page->ShowPage();
    // FormCreate hid the test button; it appears only if a connection exists at this point and
    // debug mode is on.
    if (Connected())
        Action(QStringLiteral("ButtonTest"))->setVisible(DebugMode);
}

// Runs the desktop logon as a modal dialog. Worksheets are dealt with first, and if they refuse to
// close while connected, the present logon stays untouched.
void TStartForm::MenuMainDatabaseLogonClick()
{
    if (!CloseWorksheetsBeforeLogon())
        return;
    CloseToolWindows();
    {
        // The inner block destroys the dialog before focus and activation return to the main
        // window.
        const auto form = std::make_unique<TDesktopLogonForm>();
        form->LoadConnection();
        form->exec();
    }
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    raise();
    activateWindow();
    // Success is judged by the connection and not by the dialog's result, so a cancelled and a
    // failed logon take the same way back to the logon button.
    if (!Connected()) {
        FButtonLogon->setFocus();
        return;
    }
    // The hook may be unset, and calling an empty function object would throw.
    if (StartHooks().SetInspectorAll)
        StartHooks().SetInspectorAll(false);
    Action(QStringLiteral("MenuMainHelpTest"))->setVisible(DebugMode);
}

void TStartForm::MenuMainDatabaseLogoffClick()
{
    // CloseWorksheets can be refused, and then the user stays logged on with the worksheets open.
    if (!Connected() || !CloseWorksheets(ckAll))
        return;
    CloseToolWindows();
    Logoff();
    // The focus is set after Logoff because the button is hidden while the window is in its
    // logged-on state.
    FButtonLogon->setFocus();
}

void TStartForm::MenuMainFileExitClick()
{
    // Goes through closeEvent, so leaving by the menu asks the same questions as closing the
    // window.
    close();
}

void TStartForm::MenuMainViewDesignerClick()
{
    // Only the mode is switched here; panels and menu follow when the mkDesignerChange message
    // reaches SetMessenger.
    SetDesignMode(!DesignMode);
}

bool TStartForm::CloseWorksheets(TCloseKind kind)
{
    // True means nothing stands in the way, which includes the case of no tab control.
    return !FTabControl || FTabControl->CloseAll(kind);
}

// While connected, all worksheets have to close before another logon. Without a connection only
// the unmodified ones are closed and the answer is true, so changed worksheets survive into the
// new logon, where QueryKeptWorksheets fills them.
bool TStartForm::CloseWorksheetsBeforeLogon()
{
    if (Connected() || !FTabControl)
        return CloseWorksheets(ckAll);
    FTabControl->CloseUnmodified();
    return true;
}

// Decides whether the window may close. The tool windows are closed only after the worksheets have
// agreed, so a refusal leaves them open.
bool TStartForm::FormCloseQuery()
{
    if (!DesktopMode)
        return false;
    if (!CloseWorksheets(ckAll))
        return false;
    CloseToolWindows();
    return true;
}

// Saving comes before FreeGlobals because the settings are written with the program's globals
// still in place.
void TStartForm::FormClose()
{
    hide();
    FPanelSizes->Note();
    SaveSettings();
    // Stops a logon still pending from the first 250 ms, which would otherwise start after the
    // globals are gone.
    FTimerLogon->stop();
    if (FGlobalsCreated) {
        FGlobalsCreated = false;
        FreeGlobals();
    }
}

void TStartForm::closeEvent(QCloseEvent *event)
{
    // A further close event after the first accepted one passes straight through, without asking
    // or saving again.
    if (FClosed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Set before FormClose, so that a close event arriving while it runs is accepted at once.
    FClosed = true;
    FormClose();
    event->accept();
}

void TStartForm::MenuMainEditClearClick()
{
    // Both the Delete key and other callers come through here, so the mode and the selection are
    // tested again.
    if (DesignMode && GlobalDesignSelection)
        GlobalDesignSelection->EditClear();
}

// On the phone a key goes to the front page, then to the commands, and is ignored if neither takes
// it. On the desktop two keys are handled here and the rest goes to QMainWindow.
void TStartForm::keyPressEvent(QKeyEvent *event)
{
    if (!DesktopMode) {
        // The menu and back keys act on a page in front before they act on this window; with
        // nothing to go back from the key is left to the platform.
        if (TAppForm *page = FrontAppPage(this); page && page->PageKey(event->key()))
            return;
        if (FCommands && FCommands->PhoneKey(event->key()))
            return;
        event->ignore();
        return;
    }
    // With a line edit focused, Delete is meant for its text, so the selected objects are left
    // alone and the key goes on to the base class.
    if (event->key() == Qt::Key_Delete && DesignMode &&
        !qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        MenuMainEditClearClick();
        return;
    }
    // Shift+F12 gives the window a fixed size of 1100 by 800. It leaves the maximised state first,
    // since the size is meant for the normal window.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::ShiftModifier) {
        setUpdatesEnabled(false);
        showNormal();
        resize(1100, 800);
        setUpdatesEnabled(true);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TStartForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Runs after the base class has handled the new size. The selection may not exist yet, for
    // example while the window is being built.
    if (GlobalDesignSelection)
        GlobalDesignSelection->ShowCatcher();
}
