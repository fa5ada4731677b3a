#pragma once

#include "DesignTabControl.h"
#include "Messenger.h"
#include "StartCommands.h"
#include "StartPanels.h"
#include "StartStatus.h"
#include "UtilFile.h"
#include "UtilGlobals.h"
#include "WorkDatabase.h"
#include "WorkFiles.h"
#include "WorkObjects.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

// The language the program starts in when the settings name none: German on a German
// (Germany) system, else the text table's current one.
QString DefaultLanguageId(const QLocale &locale);

// The application's main window. Building it sets up the globals, builds the desktop layout
// (main menu, icon bar, side panels, status line) or the phone layout (one tool bar, full-screen
// pages), restores its geometry, panel sizes and language from the settings and arms a one-shot
// timer that opens the logon dialog. It follows logon, logoff and design mode through the
// message bus, and closing it shuts the program down in a fixed order.
//
// It is made in two steps with the wiring between them (RegisterWorkbench): building already
// sends messages, which need the window registered as the bus's main window.
class TStartForm : public QMainWindow,
                   public IMainWindowHost,
                   public IDesignTabsHost,
                   public IDesignTabs,
                   public IDesignerPopup,
                   public IMessengerReceiver,
                   public IMessengerWorkbench
{
    Q_OBJECT

public:
    TStartForm();
    ~TStartForm() override;

    // Builds the window; once, after RegisterWorkbench.
    void Build();

    // IMainWindowHost
    QWidget *HostWindow() const override;
    QPixmap MenuImage(int index) const override;
    // IMessengerReceiver: the handler of logon, logoff and design-mode changes.
    void SetMessenger(const TMessenger &messenger) override;
    // IMessengerWorkbench
    QObject *MessengerMainWindow() const override;
    QObjectList MessengerSidePanels() const override;
    QObjectList MessengerVisibleFrames() const override;
    // IDesignTabsHost: what the tabs of open worksheets need of this window.
    void SwitchDesignMode(bool on) override;
    // Also IDesignTabs: the worksheet objects reach the tabs through the window, whose tabs are
    // made only while it is built.
    void ShowPanelButtons(bool panel, bool decInc) override;
    void UpdateFiles() override;
    bool AskFileName(const QString &root, const QString &path, bool save, bool saveAs,
                     QString &result) override;
    // IDesignTabs (the tabs of open worksheets; nothing before they are made).
    void AddModified() override;
    void CheckTabs() override;
    TIntFrame *FocusedFrame() const override;
    // IDesignerPopup: the commands' pop-up menu.
    void Popup(QWidget *control, const QPoint &globalPosition) override;

    // The logon timer's work: the logon command on the desktop, the logon page on the phone.
    void ButtonLogonClick();
    // The commands of this window (menu items, tool-bar buttons).
    void MenuMainDatabaseLogonClick();
    void MenuMainDatabaseLogoffClick();
    void MenuMainFileExitClick();
    void MenuMainViewDesignerClick();
    void MenuMainEditClearClick();
    // Writes the chosen language for the next start and says that a restart is needed.
    void ChangeLanguage(const QString &id);
    // Ticks the item of the active language.
    void UpdateLanguage() override;
    // The visible and enabled state of the menu items and icons (desktop).
    void UpdateMainMenu();
    // The tool-bar buttons that follow the connection (phone).
    void UpdatePhoneButtons();
    // While the platform's on-screen keyboard is shown the file tool bar is disabled.
    void FormVirtualKeyboardShown();
    void FormVirtualKeyboardHidden();

    // Components by their role, for the commands that follow and for tests.
    QTimer *TimerLogon() const { return FTimerLogon; }
    QLabel *LabelStatus() const { return FLabelStatus; }
    QPushButton *ButtonLogon() const { return FButtonLogon; }
    // The place of the tabs of open worksheets.
    TDesignTabControl *TabControl() const { return FTabControl; }
    QWidget *PanelLeft() const { return FPanelLeft; }
    QWidget *PanelRight() const { return FPanelRight; }
    // The side panels' trees (desktop only; none on the phone). They are made at the first
    // logon or when design mode first shows the panels, whichever comes first.
    TWorkFiles *WorkFiles() const { return FWorkFiles; }
    TWorkDatabase *WorkDatabase() const { return FWorkDatabase; }
    TWorkObjects *WorkObjects() const { return FWorkObjects; }
    // The icon bar, made when it is first shown (at logon); none before.
    QToolBar *ToolBarIcons() const { return FToolBarIcons; }
    // The phone's file bar; the phone tool bar is made only in the phone layout.
    QToolBar *ToolBarFile() const { return FToolBarFile; }
    // A menu item or tool-bar action by its component name ("MenuMainDatabaseLogon").
    QAction *Action(const QString &name) const { return FActions.value(name); }
    // A pop-up menu by its component name ("PopupDesigner").
    QMenu *PopupMenu(const QString &name) const;
    // The commands of the menus, icons, pop-up menus and phone buttons (StartCommands).
    TStartCommands *Commands() const { return FCommands; }

    // The panel sizes kept in the settings.
    double LeftWidth() const { return FPanelSizes->LeftWidth(); }
    double RightWidth() const { return FPanelSizes->RightWidth(); }
    double FilesHeight() const { return FPanelSizes->FilesHeight(); }
    double ObjectsHeight() const { return FPanelSizes->ObjectsHeight(); }
    void SetPanelSizes(double leftWidth, double rightWidth, double filesHeight,
                       double objectsHeight)
    {
        FPanelSizes->Set(leftWidth, rightWidth, filesHeight, objectsHeight);
    }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();

    // An image of the shared list, made when it is first painted.
    QIcon LazyImage(int index) const;
    void SetLazyImage(QAction *action, int index) const;
    QAction *NewAction(const QString &name, const QString &text, QObject *parent);
    QMenu *NewMenu(const QString &name, const QString &text, QWidget *parent);
    void BuildMainMenu();
    void BuildIconBar();
    void BuildPhoneToolBar();
    void BuildPopups();
    void BuildClient();
    void BuildWorkFiles(QMenuBar *menuBar, QLabel *labelPath);
    // Makes the side panels' trees once and wires them into the panels and the commands.
    void BuildPanelTrees();
    // Puts a panel's tree into the body of the side panel of that name.
    void PlacePanelTree(QWidget *panel, QWidget *tree);
    void LoadSettings();
    void SaveSettings();
    void ShowDesignPanels();
    void DatabaseLogon();
    void DatabaseLogoff();
    void UpdatePanelMenuBars();
    // Closes every open worksheet, each possibly after asking to save; false when one refuses.
    bool CloseWorksheets(TCloseKind kind);
    // Before a logon: every worksheet closes as closing asks. A logon that ended without the
    // user (the server no longer knew it) has left the worksheets open, and no server takes a
    // save now: those with changes stay open for a save after this logon, the others close.
    bool CloseWorksheetsBeforeLogon();

    bool FClosed = false;
    bool FGlobalsCreated = false;
    QHash<QString, QPointer<QAction>> FActions;
    QPointer<QTimer> FTimerLogon;
    QPointer<TStatusLabel> FLabelStatus;
    QPointer<QPushButton> FButtonLogon;
    QPointer<TDesignTabControl> FTabControl;
    QPointer<QSplitter> FSplitterMain;
    QPointer<QSplitter> FSplitterFiles;
    QPointer<QSplitter> FSplitterObjects;
    QPointer<QWidget> FPanelLeft;
    QPointer<QWidget> FPanelRight;
    QPointer<QWidget> FPanelFiles;
    QPointer<TWorkFiles> FWorkFiles;
    QPointer<QWidget> FPanelObjects;
    QPointer<TWorkDatabase> FWorkDatabase;
    QPointer<TWorkObjects> FWorkObjects;
    QList<QPointer<QMenuBar>> FPanelMenuBars;
    QPointer<QToolBar> FToolBarIcons;
    QPointer<QToolBar> FToolBar;
    QPointer<QToolBar> FToolBarFile;
    QPointer<QAction> FToolBarFileAction;
    QPointer<QMenu> FPopupDesigner;
    QPointer<QMenu> FPopupTabs;
    QPointer<TStartCommands> FCommands;
    mutable QHash<int, QPixmap> FMenus;
    TPanelSizes *FPanelSizes;
};
