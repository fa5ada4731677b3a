/*
 * Checks the main window's commands: which menu items, icons, pop-up items and phone buttons are
 * shown and enabled, and what happens when they are clicked, called by shortcut or called
 * directly. The StartCommandRules tests feed tables of cases to the rule functions without a
 * window. The StartCommandsTest tests open the real window over a test server with scripted
 * replies, log a user on and drive it by mouse and keys. Much of the state is global, such as the
 * design mode, the connection, the start hooks and the template values. A test that needs hooks
 * sets them before Start, which keeps those it finds. The phone tests run in a child process.
 */
#include "StartCommands.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DebugTest.h"
#include "DesignLoadFileForm.h"
#include "DesignSelection.h"
#include "EditorGrid.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "IntObjectOperations.h"
#include "IntPanel.h"
#include "IntTable.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "Presenter.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilFrameFile.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputMethod>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using TestSupport::PhoneChild;
using TestSupport::WhenModal;

// Four users: a designer without start worksheet, a user without the designer right, the demo
// user and a user of a domain (both designers). Each logon id is the user's initial and "1".
const QString Fixtures = QStringLiteral(R"(
rule CONNECT
  match USER=Designer
  output OK
  field Uid String
  field Domain String
  field Worksheet String
  field Sys Boolean
  field Admin Boolean
  field Designer Boolean
  record D1 | | | False | False | True

rule CONNECT
  match USER=Viewer
  output OK
  field Uid String
  field Domain String
  field Sys Boolean
  field Admin Boolean
  field Designer Boolean
  record V1 | | False | False | False

rule CONNECT
  match USER=demo
  output OK
  field Uid String
  field Domain String
  field Sys Boolean
  field Admin Boolean
  field Designer Boolean
  record M1 | | False | False | True

rule CONNECT
  match USER=Mary
  output OK
  field Uid String
  field Domain String
  field Sys Boolean
  field Admin Boolean
  field Designer Boolean
  record C1 | CORP | False | False | True

rule DISCONNECT
  output OK

# The designer's logon is confirmed by the database panel, then by the template tool; the third
# check finds it forgotten.
rule ALIVE
  match Uid=D1
  output OK
  reply
  output OK
  reply
  output Error: Unknown logon.

rule ALIVE
  output OK

rule SET FILE
  output OK

rule SHOW FILES
  output OK
  field Kind String
  field Name String
  field File String
  record File | Sheet | Sheet

rule GET FILE
  match FILE=[App\Sheet]
  output OK
  field Text String
  record "object Sheet: TIntFrame"
  record "  object GridWorksheet: TIntGrid"
  record "    Align = Client"
  record "    ColumnCollection = <"
  record "      item"
  record "        Value = 50.000000000000000000"
  record "      end"
  record "      item"
  record "        Value = 50.000000000000000000"
  record "      end>"
  record "    RowCollection = <"
  record "      item"
  record "        Value = 50.000000000000000000"
  record "      end"
  record "      item"
  record "        Value = 50.000000000000000000"
  record "      end>"
  record "    ControlCollection = <"
  record "      item"
  record "        Control = LabelA"
  record "      end"
  record "      item"
  record "        Column = 1"
  record "        Control = LabelB"
  record "      end>"
  record "    object LabelA: TIntLabel"
  record "      Text = 'A'"
  record "    end"
  record "    object LabelB: TIntLabel"
  record "      Text = 'B'"
  record "    end"
  record "  end"
  record "end"

rule GET FILE
  match FILE=[App\Other]
  output OK
  field Text String
  record "object Other: TIntFrame"
  record "  object GridWorksheet: TIntGrid"
  record "    Align = Client"
  record "  end"
  record "end"
)");

} // namespace

// A worksheet object with every operation of the designer pop-up; its IntOptions are set by the
// test.
class TPopupObject : public QWidget,
                     public IPrintableObject,
                     public ITemplateObject,
                     public ICustomizeObject,
                     public IViewFilterObject,
                     public IZoomObject
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    // The options are fixed for the object's lifetime. Attaching the pop-up here makes a
    // right-click on the object open the designer menu, as it does on the real worksheet objects.
    TPopupObject(const QString &options, QWidget *parent)
        : QWidget(parent)
        , FOptions(options)
    {
        setObjectName(QStringLiteral("PopupObject"));
        setAutoFillBackground(true);
        AttachDesignerPopup(this);
    }
    QString IntOptions() const { return FOptions; }
    bool Active() const { return FActive; }
    void SetActive(bool value)
    {
        // Each write is recorded, even one that does not change the value, so a test sees every
        // time a command touches the property.
        FActive = value;
        Calls.append(value ? QStringLiteral("Active=True") : QStringLiteral("Active=False"));
    }
    bool Printable() const override { return true; }
    void Print(bool dialog) override
    {
        Calls.append(dialog ? QStringLiteral("Print(True)") : QStringLiteral("Print(False)"));
    }
    void PrintPages(TPrintJob &) override { Calls.append(QStringLiteral("PrintPages")); }
    void LoadTemplate() override { Calls.append(QStringLiteral("LoadTemplate")); }
    void Customize() override { Calls.append(QStringLiteral("Customize")); }
    void Filter() override { Calls.append(QStringLiteral("Filter")); }
    void OpenZoom() override { Calls.append(QStringLiteral("OpenZoom")); }

    // The operations called on the object, in their order. Tests compare the whole list, so an
    // unwanted extra call fails them too, and clear it between steps.
    QStringList Calls;

private:
    QString FOptions;
    bool FActive = false;
};

namespace {

class StartCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The error text of the server is added to the failure, since without a server no later
        // step can work.
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server, {QStringLiteral("charts"), QStringLiteral("databasetree"),
                     QStringLiteral("worksheets"), QStringLiteral("records")}));
        TestSupport::WriteServerSettings(Server);
        // Without hooks the commands that open dialogs stay disabled. A test that wants one puts
        // its own hook in place before calling Start.
        SetStartHooks({});
    }
    void TearDown() override
    {
        // The editors, hooks and template values are global, so they are reset here whether or not
        // the test touched them. After that the window is deleted and pending deletions are
        // carried out, and the null check proves that the window took its connection with it.
        SetContentEditors(nullptr);
        SetStartHooks({});
        TemplateValues.clear();
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(GlobalConnection, nullptr);
        QFile::remove(SettingsFileName);
    }

    void Start()
    {
        // The test's doubles of the commands' dialogs (none: the commands stay disabled) stand in
        // for the program's own, which the window's registration sets.
        const TStartHooks hooks = StartHooks();
        // Creating the window replaces the hooks, which is why they were saved just before and are
        // put back right after.
        Form = NewStartForm();
        SetStartHooks(hooks);
        // The menu was built while the window's own hooks were set, so its states are worked out
        // again with the test's hooks.
        Form->UpdateMainMenu();
        // Without the timer nothing logs on by itself, and tests can look at the logged-off state
        // for as long as they need.
        Form->TimerLogon()->stop();
        Form->showNormal();
        Form->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        Form->activateWindow();
        // Shortcuts reach only an active window, so the test waits until the platform reports it
        // as active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    }

    // Logs the user on as the logon dialog does; the worksheet is the connection's start
    // worksheet (none: the desktop turns design mode on).
    void LogOn(const QString &user, const QString &worksheet = QString())
    {
        // Everything the logon reads from the connection is set first. The worksheet is
        // overwritten as well, so a value left by an earlier logon in the same test does not carry
        // over. The user name selects one of the scripted CONNECT replies.
        GlobalConnection->SetUser(user);
        GlobalConnection->SetPassword(QString());
        GlobalConnection->SetDatabase(QStringLiteral("Demo"));
        GlobalConnection->SetWorksheet(worksheet);
        ASSERT_TRUE(Logon(true));
        QCoreApplication::processEvents();
    }

    // A misspelt name is reported with its text before null is returned, which makes the cause
    // visible even when the caller then uses the result.
    QAction *A(const QString &name) const
    {
        QAction *action = Form->Action(name);
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action;
    }
    // Works only after the first logon, because the icon bar does not exist before it.
    QToolButton *Icon(const QString &name) const
    {
        return Form->ToolBarIcons()->findChild<QToolButton *>(name);
    }
    TIntFrame *Frame() const { return Form->TabControl()->FocusedFrame(); }
    TDesignTabControl *Tabs() const { return Form->TabControl(); }

    // Sends the key to the window itself and then processes events, so effects that were queued
    // have happened when it returns.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A pop-up menu that closed may leave no window active; shortcuts need the window.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QApplication::activeWindow() != Form.data()) {
            Form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
        }
        QTest::keyClick(Form, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // Opens the menu of the menu bar by a click on its title and then clicks the item.
    void ClickMenuItem(const QString &menuName, const QString &itemName,
                       const QString &screenshot = QString())
    {
        // Uses real clicks instead of triggering the action, so a title that opens no menu, or an
        // item that cannot be reached by mouse, makes the test fail.
        QMenuBar *bar = Form->menuBar();
        QAction *title = A(menuName);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu *menu = title->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        if (!screenshot.isEmpty())
            TestSupport::saveScreenshot(menu, screenshot);
        const QRect item = menu->actionGeometry(A(itemName));
        // A hidden item has no valid rectangle in its menu. Stopping here reports it by name
        // instead of clicking at some other place.
        ASSERT_TRUE(item.isValid()) << itemName.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
        QCoreApplication::processEvents();
    }

    // Right-clicks the widget and waits for the pop-up menu.
    QMenu *RightClick(QWidget *widget, const QString &menuName, const QPoint &at = QPoint())
    {
        // A null point stands for the centre of the widget. QPoint(0, 0) is null too, so the top
        // left corner cannot be asked for.
        const QPoint position = at.isNull() ? widget->rect().center() : at;
        // Through the window, as the platform delivers it: the press also asks for the
        // context menu.
        QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {},
                          widget->mapTo(Form.data(), position));
        QMenu *menu = Form->PopupMenu(menuName);
        // Gives null both for an unknown menu name and for a menu that does not open within two
        // seconds, so callers check the result before using it.
        if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return nullptr;
        return menu;
    }

    // Lists the object names in menu order, separators included. It reads the flag of each action,
    // which does not require the menu to be open.
    static QStringList VisibleItems(const QMenu *menu)
    {
        QStringList names;
        for (const QAction *action : menu->actions()) {
            if (action->isVisible())
                names.append(action->objectName());
        }
        return names;
    }

    TestServer Server;
    QPointer<TStartForm> Form;
};

// -- Rules ---------------------------------------------------------------------------------------

struct TPasswordRow
{
    // The first three values are the arguments of CanChangePassword, in that order.
    bool Active;
    const char16_t *Domain;
    const char16_t *User;
    bool Expected;
};

// A password can be changed only when the user is connected, belongs to no domain and is neither
// demo nor sys. The names are compared as a whole and without regard to case: DEMO is refused like
// demo, while demo2 is an ordinary user and allowed.
TEST(StartCommandRules, PasswordRule)
{
    const TPasswordRow rows[] = {
        {true, u"", u"Anna", true},      {true, u"", u"demo", false},  {true, u"", u"DEMO", false},
        {true, u"", u"Demo", false},     {true, u"", u"sys", false},   {true, u"", u"SYS", false},
        {true, u"CORP", u"Anna", false}, {false, u"", u"Anna", false}, {true, u"", u"demo2", true},
    };
    for (const TPasswordRow &row : rows) {
        EXPECT_EQ(CanChangePassword(row.Active, QString::fromUtf16(row.Domain),
                                    QString::fromUtf16(row.User)),
                  row.Expected)
            << QString::fromUtf16(row.User).toStdString();
    }
}

// The facts of the five states a desktop user meets.
enum TState
{
    LoggedOff,
    Viewer,   // logged on without the designer right
    Designer, // with the designer right, design mode off
    Design,   // design mode on
    Demo      // the demo user in design mode: no password change
};

// The four values are, in order: connected, design mode on, designer right, password change
// allowed. An empty list leaves them all false, which is the logged-off state.
TCommandFacts FactsOf(TState state)
{
    switch (state) {
    case LoggedOff:
        return {};
    case Viewer:
        return {true, false, false, true};
    case Designer:
        return {true, false, true, true};
    case Design:
        return {true, true, true, true};
    case Demo:
        return {true, true, true, false};
    }
    // Each state returns inside the switch, so this line serves only a value outside the
    // enumeration.
    return {};
}

struct TMenuRow
{
    TState State;
    // True sets all the hooks made in the test, false sets none; no row mixes them.
    bool Hooks;
    const char16_t *Item;
    bool Visible;
    bool Enabled;
};

// Visible and enabled are decided separately, and the rows pin down both. A viewer's
// MenuMainFileNew is hidden yet enabled, because hiding follows design mode while enabling follows
// the connection. Items that open a dialog also need its hook: MenuMainHelpInfo is enabled with
// the hook even when logged off, and disabled without it. Separators, the names ending in Line,
// are never enabled, and the Edit menu itself always is.
TEST(StartCommandRules, MainMenuStatesFollowConnectionDesignModeRightsAndHooks)
{
    const TMenuRow rows[] = {
        {LoggedOff, false, u"MenuMainMac", false, true},
        {LoggedOff, false, u"MenuMainFileNew", false, false},
        {LoggedOff, false, u"MenuMainFileClose", true, false},
        {LoggedOff, false, u"MenuMainFilePrint", true, false},
        {LoggedOff, false, u"MenuMainFileExit", true, true},
        {LoggedOff, false, u"MenuMainEdit", false, true},
        {LoggedOff, false, u"MenuMainDatabaseRefresh", true, false},
        {LoggedOff, false, u"MenuMainDatabaseLogon", true, true},
        {LoggedOff, false, u"MenuMainDatabaseLogoff", true, false},
        {LoggedOff, true, u"MenuMainDatabaseEditPassword", true, false},
        {LoggedOff, false, u"MenuMainViewDesigner", false, false},
        {LoggedOff, true, u"MenuMainHelpWorksheetInfos", true, false},
        {LoggedOff, true, u"MenuMainHelpInfo", true, true},
        {LoggedOff, false, u"MenuMainHelpInfo", true, false},
        {Viewer, false, u"MenuMainFileNew", false, true},
        {Viewer, false, u"MenuMainFileOpenLine", false, false},
        {Viewer, false, u"MenuMainFileClose", true, true},
        {Viewer, false, u"MenuMainFileCloseAll", true, true},
        {Viewer, false, u"MenuMainFileCloseLine", true, false},
        {Viewer, false, u"MenuMainEditUndo", false, true},
        {Viewer, false, u"MenuMainDatabaseLogoff", true, true},
        {Viewer, false, u"MenuMainDatabaseEditPassword", true, false},
        {Viewer, true, u"MenuMainDatabaseEditPassword", true, true},
        {Viewer, true, u"MenuMainViewTemplate", false, true},
        {Viewer, false, u"MenuMainViewDesigner", false, true},
        {Viewer, false, u"MenuMainViewDesignerLine", false, false},
        {Viewer, true, u"MenuMainHelpWorksheetInfos", true, true},
        {Viewer, false, u"MenuMainHelpWorksheetInfos", true, false},
        {Designer, false, u"MenuMainViewDesigner", true, true},
        {Designer, false, u"MenuMainViewDesignerLine", true, false},
        {Designer, false, u"MenuMainFileSave", false, true},
        {Designer, false, u"MenuMainEdit", false, true},
        {Design, false, u"MenuMainFileNew", true, true},
        {Design, false, u"MenuMainFileOpen", true, true},
        {Design, false, u"MenuMainFileSave", true, true},
        {Design, false, u"MenuMainFileSaveAs", true, true},
        {Design, false, u"MenuMainFileSaveAll", true, true},
        {Design, false, u"MenuMainFileOpenLine", true, false},
        {Design, false, u"MenuMainFileSaveLine", true, false},
        {Design, false, u"MenuMainEdit", true, true},
        {Design, false, u"MenuMainEditRedo", true, true},
        {Design, false, u"MenuMainEditClear", true, true},
        {Design, false, u"MenuMainEditClearLine", true, false},
        {Design, false, u"MenuMainEditSelectParent", true, true},
        {Design, false, u"MenuMainViewTemplate", true, false},
        {Design, true, u"MenuMainViewTemplate", true, true},
        {Design, false, u"MenuMainViewTemplateLine", true, false},
        {Design, false, u"MenuMainViewObjects", true, false},
        {Design, true, u"MenuMainViewObjects", true, true},
        {Design, false, u"MenuMainViewOverview", true, false},
        {Design, true, u"MenuMainViewOverview", true, true},
        {Demo, true, u"MenuMainDatabaseEditPassword", true, false},
        {Demo, true, u"MenuMainViewOverview", true, true},
    };
    // The rules look only at whether a hook is set, so empty functions are enough and none of them
    // is called.
    TStartHooks hooks;
    hooks.Info = [] {};
    hooks.EditPassword = [] {};
    hooks.Template = [] {};
    hooks.Overview = [](TIntFrame *) {};
    hooks.Objects = [](TIntFrame *) {};
    hooks.WorksheetInfos = [](TIntFrame *, bool) {};
    for (const TMenuRow &row : rows) {
        const QString item = QString::fromUtf16(row.Item);
        // The states are computed afresh for each row, with either all the hooks or a default-made
        // set that holds none.
        const QList<TMenuItemState> states =
            MainMenuStates(FactsOf(row.State), row.Hooks ? hooks : TStartHooks());
        const auto found =
            std::find_if(states.cbegin(), states.cend(),
                         [&item](const TMenuItemState &s) { return s.Name == item; });
        // Stops the test when an item is not in the list, because the next lines read through the
        // iterator.
        ASSERT_NE(found, states.cend()) << item.toStdString();
        EXPECT_EQ(found->Visible, row.Visible) << item.toStdString() << " state " << row.State;
        EXPECT_EQ(found->Enabled, row.Enabled) << item.toStdString() << " state " << row.State;
    }
}

struct TWidthRow
{
    // Width is the panel's present width and FrameWidth that of the worksheet; the other two are
    // the widths after one step down and one step up.
    double Width;
    double FrameWidth;
    double Narrowed;
    double Widened;
};

// One step is 50. Narrowing stops at 1, so 40 gives 1, while a panel already below that keeps its
// width: 0.5 stays 0.5. Widening stops at 70 percent of the worksheet, so 680 of 1000 gives 700
// and not 730. A panel that is already wider is not pulled back: 750 stays 750.
TEST(StartCommandRules, PhonePanelWidthSteps)
{
    const TWidthRow rows[] = {
        {220, 1000, 170, 270}, {40, 1000, 1, 90},     {1, 1000, 1, 51},      {0.5, 1000, 0.5, 50.5},
        {51, 1000, 1, 101},    {680, 1000, 630, 700}, {700, 1000, 650, 700}, {750, 1000, 700, 750},
    };
    for (const TWidthRow &row : rows) {
        EXPECT_DOUBLE_EQ(NarrowedPanelWidth(row.Width), row.Narrowed) << row.Width;
        EXPECT_DOUBLE_EQ(WidenedPanelWidth(row.Width, row.FrameWidth), row.Widened) << row.Width;
    }
}

struct TPopupRow
{
    // The option names as the object reports them, separated by commas.
    const char16_t *Options;
    bool Design;
    const char16_t *Item;
    bool Visible;
};

// An item needs its option in the object's list, and the designer's items need design mode as
// well. With ioObjectPrint,ioEditCut the cut item shows in design mode only, while print shows in
// both. Option names are compared with regard to case, so ioobjectcustomize does not bring up the
// customize item.
TEST(StartCommandRules, DesignerPopupItemsFollowTheObjectsOptions)
{
    const TPopupRow rows[] = {
        {u"ioObjectPrint", false, u"PopupDesignerPrint", true},
        {u"ioObjectPrint", false, u"PopupDesignerCut", false},
        {u"ioObjectPrint", true, u"PopupDesignerCut", false},
        {u"ioObjectPrint,ioEditCut", false, u"PopupDesignerCut", false},
        {u"ioObjectPrint,ioEditCut", true, u"PopupDesignerCut", true},
        {u"ioDataConnect", false, u"PopupDesignerConnect", false},
        {u"ioDataConnect", true, u"PopupDesignerConnect", true},
        {u"ioObjectZoom,ioObjectLine", false, u"PopupDesignerObjectLine", false},
        {u"ioObjectZoom,ioObjectLine", true, u"PopupDesignerObjectLine", true},
        {u"ioObjectCustomize", false, u"PopupDesignerCustomize", true},
        {u"ioobjectcustomize", false, u"PopupDesignerCustomize", false},
        {u"", true, u"PopupDesignerPaste", false},
    };
    for (const TPopupRow &row : rows) {
        // The object has no parent and is never shown: the rule depends on the object's options
        // and abilities, not on its place in a window.
        TPopupObject object(QString::fromUtf16(row.Options), nullptr);
        const QString name = QString::fromUtf16(row.Item);
        // The begin and the end come from separate calls, so the search relies on
        // PopupDesignerItems returning a reference to one lasting list.
        const auto item = std::find_if(
            PopupDesignerItems().cbegin(), PopupDesignerItems().cend(),
            [&name](const TPopupDesignerItem &candidate) { return candidate.Name == name; });
        ASSERT_NE(item, PopupDesignerItems().cend());
        EXPECT_EQ(PopupDesignerItemVisible(*item, &object, row.Design), row.Visible)
            << name.toStdString() << " " << QString::fromUtf16(row.Options).toStdString();
    }
}

// The real worksheet objects: an item is shown only where the object carries out its command,
// whatever its IntOptions promise.
TEST(StartCommandRules, DesignerPopupShowsOnlyWhatTheObjectCanDo)
{
    using namespace Qt::StringLiterals;
    struct TRealRow
    {
        // A function instead of a finished object, so each row gets a new one that is created and
        // destroyed inside the loop.
        std::function<QWidget *()> Make;
        bool Design;
        QStringList Visible;
    };
    const auto table = [] { return static_cast<QWidget *>(new TIntTable); };
    const auto label = [] { return static_cast<QWidget *>(new TIntLabel); };
    const auto waterfall = [] { return static_cast<QWidget *>(new TIntWaterfall); };
    // The expected names stand in menu order, since the lists are compared as a whole. A label has
    // nothing to offer outside design mode, so its list is empty there; a later test relies on
    // this, where a right-click on a label opens no menu.
    const QList<TRealRow> rows{
        {table,
         false,
         {u"PopupDesignerCustomize"_s, u"PopupDesignerFilter"_s, u"PopupDesignerPrint"_s}},
        {table,
         true,
         {u"PopupDesignerCut"_s, u"PopupDesignerCopy"_s, u"PopupDesignerDuplicate"_s,
          u"PopupDesignerClear"_s, u"PopupDesignerEditLine"_s, u"PopupDesignerCustomize"_s,
          u"PopupDesignerFilter"_s, u"PopupDesignerPrint"_s, u"PopupDesignerObjectLine"_s,
          u"PopupDesignerConnect"_s, u"PopupDesignerDisconnect"_s}},
        {label, false, {}},
        {waterfall, false, {u"PopupDesignerPrint"_s, u"PopupDesignerZoom"_s}},
        {label,
         true,
         {u"PopupDesignerCut"_s, u"PopupDesignerCopy"_s, u"PopupDesignerDuplicate"_s,
          u"PopupDesignerClear"_s}},
    };
    for (const TRealRow &row : rows) {
        // The object has no parent that would delete it, so the smart pointer does so at the end
        // of each round.
        const std::unique_ptr<QWidget> object(row.Make());
        QStringList visible;
        for (const TPopupDesignerItem &item : PopupDesignerItems()) {
            if (PopupDesignerItemVisible(item, object.get(), row.Design))
                visible.append(item.Name);
        }
        EXPECT_EQ(visible, row.Visible)
            << object->metaObject()->className() << (row.Design ? " design" : "");
    }
}

// -- The main window -----------------------------------------------------------------------------

TEST_F(StartCommandsTest, MenusAndIconsFollowEachState)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    // Logged off: logon only.
    EXPECT_TRUE(A(QStringLiteral("MenuMainDatabaseLogon"))->isEnabled());
    EXPECT_FALSE(A(QStringLiteral("MenuMainDatabaseLogoff"))->isEnabled());
    EXPECT_FALSE(A(QStringLiteral("MenuMainFileClose"))->isEnabled());
    EXPECT_FALSE(A(QStringLiteral("MenuMainFileNew"))->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainEdit"))->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainDatabaseEditPassword"))->isEnabled());
    // No icon bar before the first logon shows it.
    EXPECT_EQ(Form->ToolBarIcons(), nullptr);
    // Commands whose dialogs have not joined the program are there, disabled.
    EXPECT_TRUE(A(QStringLiteral("MenuMainHelpInfo"))->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainHelpInfo"))->isEnabled());

    // A user without the designer right, with a start worksheet.
    LogOn(QStringLiteral("Viewer"), QStringLiteral("Sheet"));
    // The viewer has a start worksheet and lacks the designer right, so the logon leaves design
    // mode off.
    EXPECT_FALSE(DesignMode);
    EXPECT_TRUE(Form->ToolBarIcons()->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainViewDesigner"))->isVisible());
    EXPECT_TRUE(Icon(QStringLiteral("IconDesigner"))->isHidden());
    EXPECT_FALSE(A(QStringLiteral("MenuMainFileNew"))->isVisible());
    EXPECT_TRUE(Icon(QStringLiteral("IconNew"))->isHidden());
    EXPECT_TRUE(A(QStringLiteral("MenuMainFileClose"))->isEnabled());
    EXPECT_TRUE(A(QStringLiteral("MenuMainFilePrint"))->isEnabled());
    EXPECT_TRUE(A(QStringLiteral("MenuMainDatabaseRefresh"))->isEnabled());
    EXPECT_TRUE(A(QStringLiteral("MenuMainHelpWorksheetInfos"))->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainHelpWorksheetInfos"))->isEnabled());
    EXPECT_FALSE(A(QStringLiteral("MenuMainEdit"))->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainViewTemplate"))->isVisible());
    // The password rule holds, but the dialog has not joined: disabled.
    EXPECT_FALSE(A(QStringLiteral("MenuMainDatabaseEditPassword"))->isEnabled());
    // Hidden icons leave their slots empty: every icon keeps its place.
    const QList<std::pair<QString, QString>> iconSlots = {
        {QStringLiteral("IconNew"), QStringLiteral("MenuMainFileNew")},
        {QStringLiteral("IconOpen"), QStringLiteral("MenuMainFileOpen")},
        {QStringLiteral("IconSave"), QStringLiteral("MenuMainFileSave")},
        {QStringLiteral("IconSaveAs"), QStringLiteral("MenuMainFileSaveAs")},
        {QStringLiteral("IconSaveAll"), QStringLiteral("MenuMainFileSaveAll")},
        {QStringLiteral("IconClose"), QStringLiteral("MenuMainFileClose")},
        {QStringLiteral("IconCloseAll"), QStringLiteral("MenuMainFileCloseAll")},
        {QStringLiteral("IconPrint"), QStringLiteral("MenuMainFilePrint")},
        {QStringLiteral("IconSelectParent"), QStringLiteral("MenuMainEditSelectParent")},
        {QStringLiteral("IconLogon"), QStringLiteral("MenuMainDatabaseLogon")},
        {QStringLiteral("IconRefresh"), QStringLiteral("MenuMainDatabaseRefresh")},
        {QStringLiteral("IconTemplate"), QStringLiteral("MenuMainViewTemplate")},
        {QStringLiteral("IconObjects"), QStringLiteral("MenuMainViewObjects")},
        {QStringLiteral("IconOverview"), QStringLiteral("MenuMainViewOverview")},
        {QStringLiteral("IconDesigner"), QStringLiteral("MenuMainViewDesigner")}};
    // The names alone, in the order of the slots; the loop below takes the expected position from
    // this order.
    QStringList icons;
    for (const auto &[icon, item] : iconSlots)
        icons.append(icon);
    // Each slot is 25 pixels wide and counted whether or not its icon is shown. IconClose is the
    // sixth entry, slot 5, so it sits at x = 125 although the five icons before it are hidden for
    // this user.
    for (int slot = 0; slot < icons.size(); ++slot) {
        EXPECT_EQ(Icon(icons[slot])->geometry(), QRect(slot * 25, 0, 25, 25))
            << icons[slot].toStdString();
    }
    QStringList shown;
    for (const QString &icon : icons) {
        // Asks whether the icon itself was hidden. Unlike isVisible, this does not depend on the
        // bar or the window being on screen.
        if (!Icon(icon)->isHidden())
            shown.append(icon);
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("IconClose"), QStringLiteral("IconCloseAll"),
                                  QStringLiteral("IconPrint"), QStringLiteral("IconLogon"),
                                  QStringLiteral("IconRefresh")}));
    TestSupport::saveScreenshot(Form, QStringLiteral("StartCommandsViewer"));
    Form->MenuMainDatabaseLogoffClick();
    // The bar is hidden at logoff but not deleted, so it can be asked for its state here, unlike
    // before the first logon.
    EXPECT_FALSE(Form->ToolBarIcons()->isVisible());

    // The designer without start worksheet lands in design mode.
    LogOn(QStringLiteral("Designer"));
    EXPECT_TRUE(DesignMode);
    // Icon and menu item must agree on both being shown and being enabled, for every pair in the
    // table, so a new icon is covered by adding its pair above.
    for (const auto &[icon, item] : iconSlots) {
        EXPECT_EQ(!Icon(icon)->isHidden(), A(item)->isVisible()) << icon.toStdString();
        EXPECT_EQ(Icon(icon)->isEnabled(), A(item)->isEnabled()) << icon.toStdString();
    }
    EXPECT_FALSE(Icon(QStringLiteral("IconNew"))->isHidden());
    EXPECT_TRUE(Icon(QStringLiteral("IconNew"))->isEnabled());
    EXPECT_FALSE(Icon(QStringLiteral("IconDesigner"))->isHidden());
    EXPECT_TRUE(A(QStringLiteral("MenuMainEdit"))->isVisible());
    EXPECT_TRUE(A(QStringLiteral("MenuMainEditUndo"))->isEnabled());
    // Template, objects and overview are in the menu and on the bar, disabled.
    for (const QString &name :
         {QStringLiteral("MenuMainViewTemplate"), QStringLiteral("MenuMainViewObjects"),
          QStringLiteral("MenuMainViewOverview")}) {
        EXPECT_TRUE(A(name)->isVisible()) << name.toStdString();
        EXPECT_FALSE(A(name)->isEnabled()) << name.toStdString();
    }
    EXPECT_FALSE(Icon(QStringLiteral("IconTemplate"))->isHidden());
    EXPECT_FALSE(Icon(QStringLiteral("IconTemplate"))->isEnabled());
    Tabs()->Load(QStringLiteral("Sheet"), false);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(Form, QStringLiteral("StartCommandsDesignMode"));
    {
        // The icon bar three times enlarged: the disabled template, objects and overview icons.
        const QPixmap bar = Form->ToolBarIcons()->grab();
        bar.scaled(bar.size() * 3)
            .save(TestSupport::outputFolder() + QStringLiteral("/StartCommandsIconBar.png"));
    }

    // F9 leaves design mode: the designer menus go, the designer command stays.
    Key(Qt::Key_F9);
    EXPECT_FALSE(DesignMode);
    EXPECT_FALSE(A(QStringLiteral("MenuMainFileNew"))->isVisible());
    EXPECT_FALSE(A(QStringLiteral("MenuMainEdit"))->isVisible());
    EXPECT_TRUE(A(QStringLiteral("MenuMainViewDesigner"))->isVisible());
    EXPECT_TRUE(Icon(QStringLiteral("IconNew"))->isHidden());
    EXPECT_FALSE(Icon(QStringLiteral("IconDesigner"))->isHidden());
    // F9 switches both ways for this user, who has the designer right; the second press brings the
    // designer menus back.
    Key(Qt::Key_F9);
    EXPECT_TRUE(DesignMode);
    EXPECT_TRUE(A(QStringLiteral("MenuMainFileNew"))->isVisible());

    // The file menu as the designer sees it.
    QMenu *file = A(QStringLiteral("MenuMainFile"))->menu();
    // Opened by a click on its title, as the user does it, because the picture is to show the menu
    // in its real state.
    QTest::mouseClick(Form->menuBar(), Qt::LeftButton, {},
                      Form->menuBar()->actionGeometry(A(QStringLiteral("MenuMainFile"))).center());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    TestSupport::saveScreenshot(file, QStringLiteral("StartCommandsFileMenu"));
    file->close();
}

// Logs on as four users in turn in the same window and compares the menu item with the password
// rule for each of them.
TEST_F(StartCommandsTest, PasswordChangeFollowsTheRuleOnceItsDialogIsThere)
{
    if (PhoneChild())
        GTEST_SKIP();
    int opened = 0;
    TStartHooks hooks;
    hooks.EditPassword = [&opened] { ++opened; };
    // Set before Start, which saves the hooks it finds and restores them over those of the window.
    SetStartHooks(hooks);
    Start();
    // Designer and Viewer have plain names and no domain, so they are allowed. The user demo is
    // refused by name, and Mary because the logon reply puts her in the domain CORP.
    for (const auto &[user, allowed] :
         {std::pair{QStringLiteral("Designer"), true}, std::pair{QStringLiteral("demo"), false},
          std::pair{QStringLiteral("Mary"), false}, std::pair{QStringLiteral("Viewer"), true}}) {
        LogOn(user, QStringLiteral("Sheet"));
        QAction *item = A(QStringLiteral("MenuMainDatabaseEditPassword"));
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->isEnabled(), allowed) << user.toStdString();
        opened = 0;
        // Calls the command directly, past the disabled menu item, to show that the command
        // applies the rule itself as well.
        Form->Commands()->MenuMainDatabaseEditPasswordClick();
        EXPECT_EQ(opened, allowed ? 1 : 0) << user.toStdString();
        // Ends the session so that the next round starts with a fresh logon, and lets the last
        // check see the item disabled while nobody is connected.
        Form->MenuMainDatabaseLogoffClick();
        EXPECT_FALSE(A(QStringLiteral("MenuMainDatabaseEditPassword"))->isEnabled());
    }
}

TEST_F(StartCommandsTest, ShortcutsRunTheirCommands)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    LogOn(QStringLiteral("Designer"));
    ASSERT_TRUE(DesignMode);
    Tabs()->Load(QStringLiteral("Sheet"), false);
    ASSERT_NE(Frame(), nullptr);

    // Ctrl+S saves the focused worksheet.
    QString text;
    // The expected request is built from the worksheet's text before the key is pressed: the lines
    // of SaveFileInput, each ended by a carriage return and line feed, then the user's id.
    ASSERT_TRUE(ComponentToText(Frame(), text));
    QByteArray expected;
    for (const QString &line : SaveFileInput(QStringLiteral("Sheet"), text))
        expected += line.toUtf8() + "\r\n";
    expected += "Uid=D1\r\n";
    Server.clearRequests();
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Server.requestCount(), 1);
    // Compared as standard strings, so that a difference is printed as readable text.
    EXPECT_EQ(QString::fromUtf8(Server.lastRequest().body).toStdString(),
              QString::fromUtf8(expected).toStdString());

    // F5 refreshes the worksheets and, in design mode, re-reads the files panel.
    Server.clearRequests();
    Key(Qt::Key_F5);
    // One request in all: Sheet holds only a grid and labels, so refreshing it asks the server
    // nothing, and the listing comes from the files panel.
    ASSERT_EQ(Server.requestCount(), 1);
    EXPECT_EQ(Server.lastRequest().body,
              QByteArray("SHOW FILES\r\nDIRECTORY=App\r\nSUBDIRECTORIES=False\r\nUid=D1\r\n"));

    // Ctrl+Z and Ctrl+Y close the content editors before the worksheet is rebuilt: the editor of
    // a cell layout on it is gone while the worksheet still is as it was.
    TIntFrame *frame = Frame();
    // A second, empty grid that exists only to have an editor opened on it. It gets a name because
    // undo and redo rebuild the worksheet's objects, after which this pointer must not be used.
    auto *layout = new TIntGrid(frame);
    layout->setObjectName(QStringLiteral("GridUndo"));
    layout->SetSize(120, 80);
    // Starts at a count that cannot occur, so the checks fail if the editor is never destroyed.
    int labelsSeen = -1;
    bool redoEmpty = false;
    // Looks the grid up by name each time, since the one found before the undo has been replaced
    // by the time the second editor is opened. It returns a guarded pointer, so the test can watch
    // the editor disappear.
    const auto openLayoutEditor = [&]() -> QPointer<QWidget> {
        auto *grid = frame->findChild<TIntGrid *>(QStringLiteral("GridUndo"));
        if (!grid)
            return nullptr;
        OpenGridEditor(grid);
        QPointer<QWidget> editor = TEditorContentForm::OpenEditorOf<TEditorGridForm>(grid);
        if (editor) {
            // Runs at the moment the editor is destroyed and notes how the worksheet looks just
            // then. This is what reveals the order: the notes must still show the state before the
            // undo or redo.
            QObject::connect(editor, &QObject::destroyed, frame, [&] {
                labelsSeen = int(frame->findChildren<TIntLabel *>().size());
                redoEmpty = frame->RedoText().isEmpty();
            });
        }
        return editor;
    };
    // The undo point holds both labels; deleting LabelB afterwards leaves one. Undo therefore has
    // to lead from one label back to two, and redo from two to one.
    frame->AddUndo();
    delete frame->findChild<TIntLabel *>(QStringLiteral("LabelB"));
    ASSERT_EQ(frame->findChildren<TIntLabel *>().size(), 1);
    QPointer<QWidget> editor = openLayoutEditor();
    ASSERT_NE(editor, nullptr);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor, nullptr);
    // When the editor went there was still one label and nothing to redo, so the undo had not
    // begun. Only after that does the worksheet have two labels again.
    EXPECT_EQ(labelsSeen, 1);
    EXPECT_TRUE(redoEmpty);
    EXPECT_EQ(frame->findChildren<TIntLabel *>().size(), 2);
    editor = openLayoutEditor();
    ASSERT_NE(editor, nullptr);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor, nullptr);
    // The same order for redo: the editor saw the two labels that undo had brought back, and one
    // is left after it.
    EXPECT_EQ(labelsSeen, 2);
    EXPECT_EQ(frame->findChildren<TIntLabel *>().size(), 1);

    // Ctrl+W closes the worksheet; the tabs' close asks the editors too.
    Server.clearRequests();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Tabs()->VisibleTabCount(), 0);
    EXPECT_EQ(Server.requestCount(), 0);

    // Outside design mode the designer commands do nothing, also when called directly.
    Tabs()->Load(QStringLiteral("Sheet"), false);
    Key(Qt::Key_F9);
    ASSERT_FALSE(DesignMode);
    Server.clearRequests();
    // The shortcut and the direct calls are both tried. The direct calls show that the commands
    // check the design mode themselves and do not rely on a disabled menu item.
    Key(Qt::Key_S, Qt::ControlModifier);
    Form->Commands()->MenuMainFileSaveClick();
    Form->Commands()->MenuMainFileSaveAllClick();
    EXPECT_EQ(Server.requestCount(), 0);
    // Gives the undo command something it could go back to; otherwise doing nothing would prove
    // nothing.
    Frame()->AddUndo();
    // Reading the worksheet back would delete this label and make a new one, which would turn the
    // guarded pointer null. A lookup by name could not tell the two apart.
    const QPointer<TIntLabel> kept = Frame()->findChild<TIntLabel *>(QStringLiteral("LabelA"));
    ASSERT_NE(kept, nullptr);
    Form->Commands()->MenuMainEditUndoClick();
    EXPECT_NE(kept, nullptr); // the worksheet was not read back
    // Ctrl+P prints the worksheet: nothing on it can be printed.
    TestSupport::MessageRecorder messages;
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Nothing to print.")});
}

TEST_F(StartCommandsTest, OpenAsksForTheFileWithTheOpenDialog)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    LogOn(QStringLiteral("Designer"));
    bool listed = false;
    // The dialog runs its own event loop inside the key press below, so the code that answers it
    // must be waiting beforehand.
    WhenModal<TDesignLoadFileForm>([&listed](TDesignLoadFileForm *dialog) {
        QTreeWidget *tree = dialog->TreeFiles();
        // True only when the server's listing arrived as exactly one entry named Sheet. The result
        // is checked after the dialog has gone, where a failure can be reported in the test
        // itself.
        listed = tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->text(0) == u"Sheet";
        if (listed)
            tree->setCurrentItem(tree->topLevelItem(0));
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Server.clearRequests();
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(listed);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Tabs()->FocusedFile(), QStringLiteral("Sheet"));
    // The last request is the loading of the file, with the root folder put in front of the name
    // chosen in the dialog.
    EXPECT_EQ(Server.lastRequest().body, QByteArray("GET FILE\r\nFILE=[App\\Sheet]\r\nUid=D1\r\n"));
}

// Goes through the mouse for every command, in contrast to the shortcut test. Each step leaves the
// state the next one starts from, so the order of the steps cannot be changed freely.
TEST_F(StartCommandsTest, MenuClicksAndIconsRunTheirCommands)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    LogOn(QStringLiteral("Designer"));
    Tabs()->Load(QStringLiteral("Sheet"), false);
    Tabs()->Load(QStringLiteral("Other"), false);
    ASSERT_EQ(Tabs()->VisibleTabCount(), 2);
    // The worksheet loaded last has the focus, so File > Close has to close Other and bring Sheet
    // back to the front.
    ASSERT_EQ(Tabs()->FocusedFile(), QStringLiteral("Other"));

    // File > Close closes the focused worksheet.
    ClickMenuItem(QStringLiteral("MenuMainFile"), QStringLiteral("MenuMainFileClose"));
    EXPECT_EQ(Tabs()->VisibleTabCount(), 1);
    EXPECT_EQ(Tabs()->FocusedFile(), QStringLiteral("Sheet"));

    // Database > Refresh re-reads the files panel.
    Server.clearRequests();
    ClickMenuItem(QStringLiteral("MenuMainDatabase"), QStringLiteral("MenuMainDatabaseRefresh"));
    ASSERT_EQ(Server.requestCount(), 1);
    EXPECT_EQ(Server.lastRequest().bodyLines().value(0), QStringLiteral("SHOW FILES"));

    // The refresh icon does the same, the close-all icon closes every worksheet.
    Server.clearRequests();
    QTest::mouseClick(Icon(QStringLiteral("IconRefresh")), Qt::LeftButton);
    EXPECT_EQ(Server.requestCount(), 1);
    QTest::mouseClick(Icon(QStringLiteral("IconCloseAll")), Qt::LeftButton);
    // This designer has no start worksheet that would be kept, so no tab is left.
    EXPECT_EQ(Tabs()->VisibleTabCount(), 0);

    // View > Designer leaves design mode; its icon comes back to it.
    ClickMenuItem(QStringLiteral("MenuMainView"), QStringLiteral("MenuMainViewDesigner"));
    EXPECT_FALSE(DesignMode);
    QTest::mouseClick(Icon(QStringLiteral("IconDesigner")), Qt::LeftButton);
    EXPECT_TRUE(DesignMode);

    // Database > Logoff sends "DISCONNECT".
    Server.clearRequests();
    ClickMenuItem(QStringLiteral("MenuMainDatabase"), QStringLiteral("MenuMainDatabaseLogoff"));
    // Logging off takes exactly one request, and the connection is inactive as soon as the click
    // has been handled.
    ASSERT_EQ(Server.requestCount(), 1);
    EXPECT_EQ(Server.lastRequest().body, QByteArray("DISCONNECT\r\nUid=D1\r\n"));
    EXPECT_FALSE(GlobalConnection->Active());
}

// Each hook notes its name and arguments instead of opening a dialog, so one list shows which
// commands ran, in which order and for which worksheet.
TEST_F(StartCommandsTest, HooksOpenTheirDialogsAndAWorksheetIsRequired)
{
    if (PhoneChild())
        GTEST_SKIP();
    QStringList calls;
    TStartHooks hooks;
    hooks.Info = [&calls] { calls.append(QStringLiteral("Info")); };
    hooks.Template = [&calls] { calls.append(QStringLiteral("Template")); };
    hooks.Objects = [&calls](TIntFrame *frame) {
        calls.append(QStringLiteral("Objects ") + frame->FileName());
    };
    hooks.Overview = [&calls](TIntFrame *frame) {
        calls.append(QStringLiteral("Overview ") + frame->FileName());
    };
    // The flag tells the dialog whether the worksheet's details may be changed: false in design
    // mode, true outside it, as the last entry of the expected list shows.
    hooks.WorksheetInfos = [&calls](TIntFrame *frame, bool readOnly) {
        calls.append(QStringLiteral("Infos ") + frame->FileName() +
                     (readOnly ? QStringLiteral(" read-only") : QString()));
    };
    SetStartHooks(hooks);
    Start();
    LogOn(QStringLiteral("Designer"));
    EXPECT_TRUE(A(QStringLiteral("MenuMainViewTemplate"))->isEnabled());
    EXPECT_TRUE(Icon(QStringLiteral("IconOverview"))->isEnabled());

    TestSupport::MessageRecorder messages;
    // Three commands that need a worksheet, tried while none is open. Each reports "No worksheet."
    // and none reaches its hook.
    Key(Qt::Key_F8);
    A(QStringLiteral("MenuMainViewObjects"))->trigger();
    A(QStringLiteral("MenuMainHelpWorksheetInfos"))->trigger();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(messages.messages(), QStringList(3, QStringLiteral("No worksheet.")));

    // From here on a worksheet is open and the same commands reach their hooks. The scripted
    // replies to ALIVE for this user are used up in order, so another check of the logon added to
    // this test would move the refusal to a different step.
    Tabs()->Load(QStringLiteral("Sheet"), false);
    Key(Qt::Key_F8);
    QTest::mouseClick(Icon(QStringLiteral("IconObjects")), Qt::LeftButton);
    A(QStringLiteral("MenuMainHelpWorksheetInfos"))->trigger();
    A(QStringLiteral("MenuMainHelpInfo"))->trigger();
    Server.clearRequests();
    QTest::mouseClick(Icon(QStringLiteral("IconTemplate")), Qt::LeftButton);
    // The template tool confirms the logon first.
    ASSERT_EQ(Server.requestCount(), 1);
    EXPECT_EQ(Server.lastRequest().body, QByteArray("ALIVE\r\nUid=D1\r\n"));
    // Leaves design mode, so that the same command now asks for the read-only form.
    Key(Qt::Key_F9);
    A(QStringLiteral("MenuMainHelpWorksheetInfos"))->trigger();
    EXPECT_EQ(calls,
              QStringList({QStringLiteral("Overview Sheet"), QStringLiteral("Objects Sheet"),
                           QStringLiteral("Infos Sheet"), QStringLiteral("Info"),
                           QStringLiteral("Template"), QStringLiteral("Infos Sheet read-only")}));
    // Still the three messages from before, so none of the commands above reported anything.
    EXPECT_EQ(messages.messages().size(), 3);

    // A logon the server has forgotten (its second answer to "ALIVE"): "Not connected.", no
    // template tool, and the window is logged off.
    Key(Qt::Key_F9);
    calls.clear();
    A(QStringLiteral("MenuMainViewTemplate"))->trigger();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(messages.lastMessage(), QStringLiteral("Not connected."));
    EXPECT_FALSE(GlobalConnection->Active());
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
}

TEST_F(StartCommandsTest, TheTestWindowOpensModallyAfterADebugLogon)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    QString title;
    int rows = 0;
    // Title and row count are copied while the dialog is open, since the form is not to be used
    // after it has closed.
    WhenModal<TDebugTestForm>([&title, &rows](TDebugTestForm *form) {
        title = form->windowTitle();
        rows = form->Grid()->rowCount();
        form->close();
    });
    // A logon in debug mode shows the item.
    A(QStringLiteral("MenuMainHelpTest"))->setVisible(true);
    // Returns only after the dialog has been closed by the code above, so both values are filled
    // in when they are checked.
    A(QStringLiteral("MenuMainHelpTest"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Test"));
    EXPECT_GT(rows, 0);
}

// Follows the pop-up over three targets: an object with chosen options, one that is prepared
// without a click, and a real label. The first and the last are tried with design mode on and off.
TEST_F(StartCommandsTest, DesignerPopupOffersWhatTheObjectAllows)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    LogOn(QStringLiteral("Designer"));
    Tabs()->Load(QStringLiteral("Sheet"), false);
    // Offers five operations and none of the editing ones, so cut, copy and clear must not appear
    // in its menu although design mode is on.
    auto *object = new TPopupObject(
        QStringLiteral("ioObjectPrint,ioDataConnect,ioDataDisconnect,ioEditTemplate,ioObjectZoom"),
        Frame());
    // In the free lower half of the worksheet.
    object->setGeometry(Frame()->width() / 2 + 10, Frame()->height() / 2 + 10, 100, 60);
    // The worksheet's grid fills the same area, so the object is brought to the front to be the
    // one under the pointer.
    object->raise();
    object->show();
    QCoreApplication::processEvents();

    // In design mode the object under the pointer becomes the selection.
    QMenu *menu = RightClick(object, QStringLiteral("PopupDesigner"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(DesignSelection()->Controls(), QList<QWidget *>{object});
    // The order is that of the menu, not that of the option list, which names print first and the
    // template fourth.
    EXPECT_EQ(
        VisibleItems(menu),
        QStringList({QStringLiteral("PopupDesignerTemplate"), QStringLiteral("PopupDesignerPrint"),
                     QStringLiteral("PopupDesignerZoom"), QStringLiteral("PopupDesignerConnect"),
                     QStringLiteral("PopupDesignerDisconnect")}));
    TestSupport::saveScreenshot(menu, QStringLiteral("StartCommandsDesignerPopup"));
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(A(QStringLiteral("PopupDesignerPrint"))).center());
    // The menu command prints with the dialog, and one click causes exactly one call.
    EXPECT_EQ(object->Calls, QStringList{QStringLiteral("Print(True)")});

    object->Calls.clear();
    // Triggered without opening the menu again: the commands still act on the object the pop-up
    // was last prepared for.
    for (const QString &item :
         {QStringLiteral("PopupDesignerConnect"), QStringLiteral("PopupDesignerZoom"),
          QStringLiteral("PopupDesignerDisconnect")})
        A(item)->trigger();
    EXPECT_EQ(object->Calls, QStringList({QStringLiteral("Active=True"), QStringLiteral("OpenZoom"),
                                          QStringLiteral("Active=False")}));

    // "Use Template" needs a template.
    object->Calls.clear();
    TestSupport::MessageRecorder messages;
    // With no template stored the command reports it and leaves the object alone. The check after
    // the second try expects a single LoadTemplate, so a call made here would show up there.
    A(QStringLiteral("PopupDesignerTemplate"))->trigger();
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("No template.")});
    TemplateValues = QStringList{QStringLiteral("ColorSchema=Cold")};
    A(QStringLiteral("PopupDesignerTemplate"))->trigger();
    EXPECT_EQ(object->Calls, QStringList{QStringLiteral("LoadTemplate")});

    // Customize and Filter reach the object's own dialogs.
    auto *grid = new TPopupObject(QStringLiteral("ioObjectCustomize,ioObjectFilter"), Frame());
    // Makes the object the target of the pop-up and sets the visible items, as a right-click
    // would, but without showing a menu.
    Form->Commands()->PreparePopupDesigner(grid);
    EXPECT_TRUE(A(QStringLiteral("PopupDesignerCustomize"))->isVisible());
    A(QStringLiteral("PopupDesignerCustomize"))->trigger();
    A(QStringLiteral("PopupDesignerFilter"))->trigger();
    EXPECT_EQ(grid->Calls, QStringList({QStringLiteral("Customize"), QStringLiteral("Filter")}));
    delete grid;

    // Outside design mode only the user's items stay; the selection is not touched.
    Key(Qt::Key_F9);
    ASSERT_FALSE(DesignMode);
    menu = RightClick(object, QStringLiteral("PopupDesigner"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(VisibleItems(menu), QStringList({QStringLiteral("PopupDesignerPrint"),
                                               QStringLiteral("PopupDesignerZoom")}));
    // Leaving design mode emptied the selection, and this right-click did not select the object,
    // unlike the first one.
    EXPECT_EQ(DesignSelection()->Count(), 0);
    menu->close();
    object->Calls.clear();
    // The item is hidden now, so the command is called directly; it must refuse outside design
    // mode by itself.
    Form->Commands()->PopupDesignerConnectClick();
    EXPECT_TRUE(object->Calls.isEmpty());

    // A label offers only designer items: outside design mode no menu opens at all.
    auto *label = Frame()->findChild<TIntLabel *>(QStringLiteral("LabelA"));
    ASSERT_NE(label, nullptr);
    // Clicks without the RightClick helper, which would wait two seconds for a menu that is not
    // supposed to come.
    QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {},
                      label->mapTo(Form.data(), label->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Form->PopupMenu(QStringLiteral("PopupDesigner"))->isVisible());
    Key(Qt::Key_F9);
    menu = RightClick(label, QStringLiteral("PopupDesigner"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(VisibleItems(menu),
              QStringList({QStringLiteral("PopupDesignerCut"), QStringLiteral("PopupDesignerCopy"),
                           QStringLiteral("PopupDesignerDuplicate"),
                           QStringLiteral("PopupDesignerClear")}));
    EXPECT_EQ(DesignSelection()->Controls(), QList<QWidget *>{label});
    // "Clear" deletes the label after an undo point.
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(A(QStringLiteral("PopupDesignerClear"))).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame()->findChild<TIntLabel *>(QStringLiteral("LabelA")), nullptr);
    EXPECT_TRUE(Frame()->Modified());
    // Undo creates the label anew, so it is looked up by name; the pointer used for the
    // right-click went out of use with the deletion.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Frame()->findChild<TIntLabel *>(QStringLiteral("LabelA")), nullptr);
}

// The focused worksheet is Other, while the right-click lands on the first tab, Sheet. That Other
// remains shows that the command follows the pointer and not the focus.
TEST_F(StartCommandsTest, TabPopupClosesTheTabUnderThePointer)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    LogOn(QStringLiteral("Designer"));
    Tabs()->Load(QStringLiteral("Sheet"), false);
    Tabs()->Load(QStringLiteral("Other"), false);
    QCoreApplication::processEvents();
    QTabBar *bar = Tabs()->tabBar();
    // The position is passed on purpose: the default, the centre of the whole tab bar, need not
    // lie on the first tab.
    QMenu *menu = RightClick(bar, QStringLiteral("PopupTabs"), bar->tabRect(0).center());
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(A(QStringLiteral("PopupTabsClose"))).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(Tabs()->VisibleTabCount(), 1);
    EXPECT_EQ(Tabs()->FocusedFile(), QStringLiteral("Other"));
}

// Without the designer right neither closing nor closing all removes the start worksheet, so the
// user is never left with an empty window.
TEST_F(StartCommandsTest, ViewerKeepsTheStartWorksheet)
{
    if (PhoneChild())
        GTEST_SKIP();
    Start();
    LogOn(QStringLiteral("Viewer"), QStringLiteral("Sheet"));
    ASSERT_EQ(Tabs()->VisibleTabCount(), 1);
    Key(Qt::Key_W, Qt::ControlModifier);
    A(QStringLiteral("MenuMainFileCloseAll"))->trigger();
    EXPECT_EQ(Tabs()->VisibleTabCount(), 1);
    EXPECT_TRUE(Frame()->Start());
}

TEST_F(StartCommandsTest, PanelMenusAndInspectorPopup)
{
    if (PhoneChild())
        GTEST_SKIP();
    // Stands in for the inspector's setting. The first hook reads it, the second changes it and
    // records each change, so the test can tell a click that sets a value from one that does
    // nothing.
    bool all = false;
    QList<bool> set;
    TStartHooks hooks;
    hooks.InspectorAll = [&all] { return all; };
    hooks.SetInspectorAll = [&all, &set](bool value) {
        all = value;
        set.append(value);
    };
    SetStartHooks(hooks);
    Start();
    LogOn(QStringLiteral("Designer"));
    QMenu *inspector = Form->PopupMenu(QStringLiteral("PopupInspector"));
    ASSERT_NE(inspector, nullptr);
    // Clears a control key that may still count as pressed, because the menu looks at it when it
    // opens.
    QTest::keyRelease(Form->windowHandle(), Qt::Key_Control);
    // Without Ctrl and with the default set, the choice is not offered.
    inspector->popup(Form->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitFor([inspector] { return inspector->isVisible(); }, 2000));
    EXPECT_EQ(VisibleItems(inspector), QStringList{QStringLiteral("PopupInspectorCollapse")});
    inspector->close();
    // Ctrl held offers the choice; the default set carries the check.
    QTest::keyPress(Form->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    inspector->popup(Form->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitFor([inspector] { return inspector->isVisible(); }, 2000));
    // Released only after the menu is open; released earlier, the key would no longer count and
    // the choice would not be offered.
    QTest::keyRelease(Form->windowHandle(), Qt::Key_Control);
    // The four entries are the collapse command, a separator and the two choices.
    EXPECT_EQ(VisibleItems(inspector).size(), 4);
    EXPECT_TRUE(A(QStringLiteral("PopupInspectorDefault"))->isChecked());
    EXPECT_FALSE(A(QStringLiteral("PopupInspectorAll"))->isChecked());
    inspector->close();
    // With the full set switched on the choice is offered even without the control key, so the
    // user can always find the way back to the default.
    all = true;
    inspector->popup(Form->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitFor([inspector] { return inspector->isVisible(); }, 2000));
    EXPECT_EQ(VisibleItems(inspector), QStringList({QStringLiteral("PopupInspectorCollapse"),
                                                    QStringLiteral("PopupInspectorSetLine"),
                                                    QStringLiteral("PopupInspectorDefault"),
                                                    QStringLiteral("PopupInspectorAll")}));
    EXPECT_TRUE(A(QStringLiteral("PopupInspectorAll"))->isChecked());
    EXPECT_FALSE(A(QStringLiteral("PopupInspectorDefault"))->isChecked());
    QTest::mouseClick(
        inspector, Qt::LeftButton, {},
        inspector->actionGeometry(A(QStringLiteral("PopupInspectorDefault"))).center());
    // Choosing the default wrote false exactly once; opening the menu and setting its check marks
    // wrote nothing.
    EXPECT_EQ(set, QList<bool>{false});

    // The files panel's pop-up goes back like its menu bar.
    Form->WorkFiles()->PushPath(QStringLiteral("Sales"));
    Server.clearRequests();
    A(QStringLiteral("PopupFilesBack"))->trigger();
    ASSERT_EQ(Server.requestCount(), 1);
    EXPECT_EQ(Server.lastRequest().body,
              QByteArray("SHOW FILES\r\nDIRECTORY=App\r\nSUBDIRECTORIES=False\r\nUid=D1\r\n"));

    // Expand and collapse act on the panel's tree.
    TWorkDatabase *tree = Form->WorkDatabase();
    // The tree is filled by hand, which keeps this step independent of what the server offers. The
    // items belong to the tree and are freed with it.
    tree->clear();
    auto *top = new QTreeWidgetItem(tree, {QStringLiteral("Sales")});
    new QTreeWidgetItem(top, {QStringLiteral("Region")});
    // One command comes from the panel's menu bar and the other from its pop-up, so the pair shows
    // that both act on the same tree.
    A(QStringLiteral("MenuDatabaseExpand"))->trigger();
    EXPECT_TRUE(top->isExpanded());
    A(QStringLiteral("PopupDatabaseCollapse"))->trigger();
    EXPECT_FALSE(top->isExpanded());
}

// The phone layout runs in a process of its own, started with "--phone".
TEST_F(StartCommandsTest, PhoneLayout)
{
    if (PhoneChild())
        GTEST_SKIP();
    // Succeeds only when the child does, so a failure in the phone tests shows up in the ordinary
    // test run.
    EXPECT_TRUE(TestSupport::RunPhoneChild(QStringLiteral("StartCommandsPhone.*")));
}

// The same fixture under another suite name, by which the parent picks the tests for the child.
class StartCommandsPhone : public StartCommandsTest
{
};

// One long session, because most steps depend on the state left by the one before: panel,
// keyboard, fly-out, refresh, and then the back key down to the logoff.
TEST_F(StartCommandsPhone, ButtonsAndKeys)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in the child started by StartCommandsTest.PhoneLayout";
    Start();
    ASSERT_FALSE(DesktopMode);
    LogOn(QStringLiteral("Designer"), QStringLiteral("Start"));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_FALSE(DesignMode);
    // The open button is the designer's; its page has not joined yet: disabled.
    EXPECT_TRUE(A(QStringLiteral("ButtonOpen"))->isVisible());
    // The designer right makes the button visible, but with no hook set there is nothing for it to
    // open.
    EXPECT_FALSE(A(QStringLiteral("ButtonOpen"))->isEnabled());
    EXPECT_FALSE(A(QStringLiteral("ButtonSettings"))->isEnabled());
    QStringList opened;
    TStartHooks hooks;
    // Notes the root folder and the current file it is given, which is where the page is to start.
    hooks.AppLoadFile = [&opened](const QString &root, const QString &file) {
        opened.append(root + u'|' + file);
    };
    SetStartHooks(hooks);
    // The hooks are set after Start here, so the buttons have to be brought up to date by hand.
    Form->UpdatePhoneButtons();
    EXPECT_TRUE(A(QStringLiteral("ButtonOpen"))->isEnabled());
    A(QStringLiteral("ButtonOpen"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("App|Start")});

    // "<" and ">" narrow and widen the side panel.
    TIntFrame *frame = Frame();
    ASSERT_NE(frame->Panel(), nullptr);
    const double width = frame->PanelWidth();
    A(QStringLiteral("ButtonPanelDec"))->trigger();
    EXPECT_DOUBLE_EQ(frame->PanelWidth(), NarrowedPanelWidth(width));
    A(QStringLiteral("ButtonPanelInc"))->trigger();
    // Widening starts from the narrowed width and is limited by the worksheet's width. With room
    // for the step this returns to the first width; the rule functions used here have a table test
    // of their own.
    EXPECT_DOUBLE_EQ(frame->PanelWidth(),
                     WidenedPanelWidth(NarrowedPanelWidth(width), frame->width()));
    TestSupport::saveScreenshot(Form, QStringLiteral("StartCommandsPhone"));

    // While the on-screen keyboard is shown the file tool bar takes no taps.
    QWidget *refresh = Form->ToolBarFile()->widgetForAction(A(QStringLiteral("ButtonRefresh")));
    ASSERT_NE(refresh, nullptr);
    // Called directly because no keyboard appears on the offscreen platform.
    Form->FormVirtualKeyboardShown();
    EXPECT_FALSE(Form->ToolBarFile()->isEnabled());
    Server.clearRequests();
    // The click goes to the button's own widget, which is disabled together with its tool bar, so
    // no request may follow.
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(Server.requestCount(), 0);
    TestSupport::saveScreenshot(Form, QStringLiteral("StartCommandsPhoneKeyboardShown"));
    // The platform tells when the keyboard goes (offscreen it is never shown).
    ASSERT_FALSE(QGuiApplication::inputMethod()->isVisible());
    // The signal says only that something changed. As the keyboard is not visible at this moment,
    // the window has to take it as hidden and enable the tool bar again.
    emit QGuiApplication::inputMethod()->visibleChanged();
    EXPECT_TRUE(Form->ToolBarFile()->isEnabled());
    // The same change once more, this time through the window's own handler for the hidden
    // keyboard instead of the platform's signal.
    Form->FormVirtualKeyboardShown();
    Form->FormVirtualKeyboardHidden();
    EXPECT_TRUE(Form->ToolBarFile()->isEnabled());

    // Without a presenter for the fly-out "More" would do nothing: it stays hidden.
    IPresenter *const presenter = GlobalPresenter;
    auto *flyout = dynamic_cast<TPresenter *>(presenter);
    ASSERT_NE(flyout, nullptr);
    GlobalPresenter = nullptr;
    // The same call is repeated below once the presenter is back and shows the button then, so the
    // presenter alone makes the difference.
    Form->ShowPanelButtons(true, false);
    EXPECT_FALSE(A(QStringLiteral("ButtonPanel"))->isVisible());

    // "More" opens the side panel as the window's fly-out; while it is open the buttons do
    // nothing, and the menu key closes it.
    GlobalPresenter = presenter;
    Form->ShowPanelButtons(true, false);
    EXPECT_TRUE(A(QStringLiteral("ButtonPanel"))->isVisible());
    A(QStringLiteral("ButtonPanel"))->trigger();
    EXPECT_TRUE(flyout->Active());
    EXPECT_EQ(flyout->Panel(), frame->Panel());
    EXPECT_TRUE(flyout->isVisible());
    // Three buttons are tried under the open fly-out, and each has its own witness: the panel's
    // width, the number of tabs and the number of calls to the open hook. All three must stay as
    // they were.
    const double before = frame->PanelWidth();
    A(QStringLiteral("ButtonPanelDec"))->trigger();
    A(QStringLiteral("ButtonClose"))->trigger();
    A(QStringLiteral("ButtonOpen"))->trigger();
    EXPECT_DOUBLE_EQ(frame->PanelWidth(), before);
    EXPECT_EQ(Tabs()->VisibleTabCount(), 1);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(flyout->Panel(), frame->Panel());
    // Sent as an event of its own rather than through the key helper, because the accepted flag
    // can be read afterwards. It tells whether the window used the key or left it to the platform.
    QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &menuKey);
    EXPECT_TRUE(menuKey.isAccepted());
    EXPECT_FALSE(flyout->Active());
    EXPECT_EQ(flyout->Panel(), nullptr);
    EXPECT_FALSE(flyout->isVisible());
    // The wide worksheet shows its panel in place again, so "More" goes.
    EXPECT_TRUE(frame->Panel()->isVisible());
    EXPECT_FALSE(A(QStringLiteral("ButtonPanel"))->isVisible());
    // With the fly-out closed and "More" shown, the menu key opens it again; back closes it.
    Form->ShowPanelButtons(true, false);
    QKeyEvent menuKey2(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &menuKey2);
    EXPECT_TRUE(flyout->Active());
    EXPECT_EQ(flyout->Panel(), frame->Panel());
    // With the fly-out open, back closes only the fly-out. The worksheet stays, as the tab count
    // shows, and so does the connection.
    QKeyEvent backKey(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &backKey);
    EXPECT_FALSE(flyout->Active());
    EXPECT_EQ(flyout->Panel(), nullptr);
    EXPECT_EQ(Tabs()->VisibleTabCount(), 1);
    A(QStringLiteral("ButtonPanel"))->setVisible(false);

    // Refresh asks nothing of the files panel on the phone; only the worksheet's two key-figure
    // values, its record table and its chart query again.
    Server.clearRequests();
    A(QStringLiteral("ButtonRefresh"))->trigger();
    // Four requests: two key figures, one record table and one chart query. A fifth would mean
    // that the files panel had asked as well.
    EXPECT_EQ(Server.requestCount(), 4);
    EXPECT_EQ(Server.lastRequest().bodyLines().value(0), QStringLiteral("CONSOLIDATE RECORDS"));

    // The back key closes the worksheet (a designer may close the start worksheet), then logs
    // off, then is left to the platform.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &back);
    EXPECT_TRUE(back.isAccepted());
    EXPECT_EQ(Tabs()->VisibleTabCount(), 0);
    EXPECT_TRUE(GlobalConnection->Active());
    Server.clearRequests();
    QKeyEvent back2(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &back2);
    EXPECT_TRUE(back2.isAccepted());
    EXPECT_FALSE(GlobalConnection->Active());
    EXPECT_EQ(Server.lastRequest().body, QByteArray("DISCONNECT\r\nUid=D1\r\n"));
    QKeyEvent back3(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    // With no worksheet open and nobody logged on there is nothing left to do, so the key is not
    // accepted and the platform may handle it.
    QCoreApplication::sendEvent(Form, &back3);
    EXPECT_FALSE(back3.isAccepted());

    // Not connected, the open button says so.
    TestSupport::MessageRecorder messages;
    // Calls the command directly, since the check is about its answer when nobody is connected and
    // not about the state of the button.
    Form->Commands()->ButtonOpenClick();
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Not connected.")});

    // A user without the designer right keeps the start worksheet: back logs off.
    LogOn(QStringLiteral("Viewer"), QStringLiteral("Start"));
    EXPECT_FALSE(A(QStringLiteral("ButtonOpen"))->isVisible());
    // Closing does not remove this user's start worksheet. The single back key below therefore
    // goes straight to the logoff, where the designer needed two.
    A(QStringLiteral("ButtonClose"))->trigger();
    EXPECT_EQ(Tabs()->VisibleTabCount(), 1);
    QKeyEvent back4(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &back4);
    EXPECT_FALSE(GlobalConnection->Active());
}

} // namespace

#include "StartCommandsTest.moc"
