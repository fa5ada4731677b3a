#pragma once

#include "UtilDesign.h"
#include "UtilLogon.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class TIntFrame;
class TStartForm;

// What some commands of the main window open or reach, and that lives in a higher library or
// joins the program later. Registered once at start-up. A command whose hook is not set is shown
// as its rule says, but disabled (menu item, icon and phone button alike).
struct TStartHooks
{
    // The information dialog, modal.
    std::function<void()> Info;
    // The change-password dialog, modal.
    std::function<void()> EditPassword;
    // The template tool: a new one, loaded with the current template and shown without waiting,
    // unless one is open already (then nothing).
    std::function<void()> Template;
    // The overview diagram over the worksheet, modal.
    std::function<void(TIntFrame *frame)> Overview;
    // The objects dialog of the worksheet, modal.
    std::function<void(TIntFrame *frame)> Objects;
    // The strings editor of the worksheet's "Infos", modal; read-only outside design mode.
    std::function<void(TIntFrame *frame, bool readOnly)> WorksheetInfos;
    // Phone: the settings page, shown without waiting.
    std::function<void()> AppSettings;
    // Phone: the file browser page below the root folder, on the file, shown without waiting.
    std::function<void(const QString &root, const QString &file)> AppLoadFile;
    // The database panel reads the database tree again.
    std::function<void()> UpdateDatabase;
    // The inspector's property set: every property (true) or its default set. Setting it lists
    // the inspected object's properties again.
    std::function<bool()> InspectorAll;
    std::function<void(bool all)> SetInspectorAll;
};
void SetStartHooks(const TStartHooks &hooks);
const TStartHooks &StartHooks();

// What the visible and enabled state of the commands depends on.
struct TCommandFacts
{
    bool Connected = false;      // a logon id is held
    bool Design = false;         // DesignMode
    bool Designer = false;       // the user's designer right
    bool ChangePassword = false; // CanChangePassword
};
// The facts now, from the global connection and DesignMode.
TCommandFacts CurrentCommandFacts();

// One main-menu item (or separator) with the state its rule gives it.
struct TMenuItemState
{
    QString Name;
    bool Visible = true;
    bool Enabled = true;
};
// The state of every item of the desktop's main menu for the facts; commands whose hook is not
// set are disabled. The test window's item is not listed: a logon in debug mode shows it.
QList<TMenuItemState> MainMenuStates(const TCommandFacts &facts, const TStartHooks &hooks);

// An item of the designer pop-up menu: the word that follows "io" in the IntOptions of the
// objects it is offered for, and whether it is offered only in design mode.
struct TPopupDesignerItem
{
    QString Name;
    QString Option;
    bool NeedsDesign = true;
    // Whether the object can carry out the item's command; null: every object that has the
    // option can. An item whose command the object lacks is not shown.
    bool (*Runs)(const QObject *object) = nullptr;
};
const QList<TPopupDesignerItem> &PopupDesignerItems();
// Whether the item is shown for the object: it has the item's option, design mode is on where
// the item needs it, and the object can carry out the command.
bool PopupDesignerItemVisible(const TPopupDesignerItem &item, const QObject *object, bool design);

// The phone's side-panel width after "<" and after ">" (the limit of ">" is 0.7 x the worksheet's
// width); the width itself when the button does nothing.
double NarrowedPanelWidth(double width);
double WidenedPanelWidth(double width, double frameWidth);

// The commands of the main window: every menu item, icon, pop-up item and phone button is
// connected here to a thin command that forwards to the tabs of open worksheets, the design
// selection, the side panels, or opens a dialog. It is also the designer pop-up menu of the
// worksheet objects.
class TStartCommands : public QObject, public IDesignerPopup
{
    Q_OBJECT

public:
    explicit TStartCommands(TStartForm *form);
    ~TStartCommands() override;

    // Connects the items of the form to their commands.
    void Connect();
    // Connects the files panel's menu bar and pop-up menu to the files panel, once it is made.
    void ConnectWorkFiles();

    // IDesignerPopup: in design mode the object becomes the selection; the items its IntOptions
    // allow are shown. Nothing on the phone, and nothing when no item is allowed.
    void Popup(QWidget *control, const QPoint &globalPosition) override;
    // The object the designer pop-up menu was last opened for.
    QWidget *PopupControl() const { return FPopupControl; }
    // Shows the items of the designer pop-up for the object without opening the menu.
    void PreparePopupDesigner(QWidget *control);
    // The pop-up of a worksheet tab, for the tab at that place of the tab strip.
    void PopupTab(const QPoint &position);
    // The phone's menu and back keys; true when the key was used.
    bool PhoneKey(int key);

    // File
    void MenuMainFileNewClick();
    void MenuMainFileOpenClick();
    void MenuMainFileSaveClick();
    void MenuMainFileSaveAsClick();
    void MenuMainFileSaveAllClick();
    void MenuMainFileCloseClick();
    void MenuMainFileCloseAllClick();
    void MenuMainFilePrintClick();
    // Edit
    void MenuMainEditUndoClick();
    void MenuMainEditRedoClick();
    void MenuMainEditCutClick();
    void MenuMainEditCopyClick();
    void MenuMainEditPasteClick();
    void MenuMainEditDuplicateClick();
    void MenuMainEditSelectParentClick();
    // Database
    void MenuMainDatabaseRefreshClick();
    void MenuMainDatabaseEditPasswordClick();
    // View
    void MenuMainViewTemplateClick();
    void MenuMainViewObjectsClick();
    void MenuMainViewOverviewClick();
    // Help
    void MenuMainHelpWorksheetInfosClick();
    void MenuMainHelpInfoClick();
    void MenuMainHelpTestClick();
    // Side panels
    void MenuDatabaseExpandClick();
    void MenuDatabaseCollapseClick();
    void MenuInspectorCollapseClick();
    void MenuObjectsExpandClick();
    void MenuObjectsCollapseClick();
    void PopupInspectorPopup();
    void PopupInspectorDefaultClick();
    void PopupInspectorAllClick();
    void PopupTabsCloseClick();
    // Designer pop-up
    void PopupDesignerClearClick();
    void PopupDesignerTemplateClick();
    void PopupDesignerCustomizeClick();
    void PopupDesignerFilterClick();
    void PopupDesignerPrintClick();
    void PopupDesignerZoomClick();
    void PopupDesignerConnectClick();
    void PopupDesignerDisconnectClick();
    // Phone tool bar
    void ButtonSettingsClick();
    void ButtonRefreshClick();
    void ButtonOpenClick();
    void ButtonCloseClick();
    void ButtonLogoffClick();
    void ButtonTestClick();
    void ButtonPanelClick();
    void ButtonPanelDecClick();
    void ButtonPanelIncClick();

private:
    void ConnectMainMenu();
    void ConnectPanelMenus();
    void ConnectPopups();
    void ConnectPhoneButtons();
    QAction *Action(const char16_t *name) const;
    void On(const char16_t *name, void (TStartCommands::*command)());
    TIntFrame *FocusedFrame() const;
    // The focused worksheet; without one "No worksheet." is said.
    TIntFrame *RequireFrame() const;
    void SetPopupControlActive(bool active);
    // Refresh in design mode: the database tree (with its logon check), the files panel and the
    // inspector.
    void RefreshDesignPanels();
    static void ExpandTree(QWidget *panel, bool expand);

    QPointer<TStartForm> FForm;
    QPointer<QWidget> FPopupControl;
    QPointer<QWidget> FPopupTab;
};
