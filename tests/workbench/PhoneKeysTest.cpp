#include "AppChooser.h"
#include "AppLoadFile.h"
#include "AppLogon.h"
#include "AppSettings.h"
#include "AppSubtableReference.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "GridLayout.h"
#include "GridObject.h"
#include "InputDialog.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntItemsFilter.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntVertScrollBox.h"
#include "ItemFilterDialog.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "NewItemDialog.h"
#include "Presenter.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartCommands.h"
#include "StartFormSupport.h"
#include "TableGrid.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilValue.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <atomic>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::PhoneChild;

namespace {

// Besides the sample data: a worksheet whose tab pages are named with words of the program's
// text table, and a key the server refuses at length.
const QString ExtraRules = uR"(
rule GET FILE
  match FILE=[App\Reports\Pages]
  output OK
  field Text String
  record "object Pages: TIntFrame"
  record "  Align = Client"
  record "  object ButtonPages: TIntButton"
  record "    Align = Top"
  record "    Text = 'Open'"
  record "  end"
  record "  object TabPages: TIntTabControl"
  record "    Align = Client"
  record "    object TabFilter: TIntTab"
  record "      Text = 'Filter'"
  record "    end"
  record "    object TabData: TIntTab"
  record "      Text = 'Data'"
  record "    end"
  record "    object TabStart: TIntTab"
  record "      Text = 'Start'"
  record "    end"
  record "  end"
  record "end"

rule CHECK FILE
  match FILE=App\Reports\Pages
  output OK
  field Exists Boolean
  record True

rule GET FILE
  match FILE=[App\Reports\Blank]
  output OK
  field Text String

rule GET FILE
  match FILE=[App\Reports\Bare]
  output OK
  field Text String
  record "object Bare: TIntFrame"
  record "  Align = Client"
  record "  object GridBare: TIntGrid"
  record "    Align = Client"
  record "  end"
  record "end"

rule GET FILE
  match FILE=[App\Reports\Single]
  output OK
  field Text String
  record "object Single: TIntFrame"
  record "  Align = Client"
  record "  object GridSingle: TIntGrid"
  record "    Align = Client"
  record "    ColumnCollection = <"
  record "      item"
  record "        Value = 100.000000000000000000"
  record "      end>"
  record "    RowCollection = <"
  record "      item"
  record "        Value = 100.000000000000000000"
  record "      end>"
  record "    ControlCollection = <"
  record "      item"
  record "        Control = LabelSingle"
  record "      end>"
  record "    object LabelSingle: TIntLabel"
  record "      Align = Client"
  record "      Text = 'Single'"
  record "    end"
  record "  end"
  record "end"

rule CREATE ITEM
  match ITEM=[Taken]
  output "Error: The item Taken exists already in the dimension Product; choose another key, or pick the existing item from the list of items."
)"_s;

// While it lives the program's messages show in real message boxes.
class MessageBoxes
{
public:
    MessageBoxes()
        : FPrevious(SetMessagePresenter(nullptr))
    {
    }
    ~MessageBoxes() { SetMessagePresenter(FPrevious); }
    MessageBoxes(const MessageBoxes &) = delete;
    MessageBoxes &operator=(const MessageBoxes &) = delete;

private:
    IMessagePresenter *FPrevious;
};

// The texts of the labels and buttons inside a worksheet.
QStringList ControlTexts(const QWidget *frame)
{
    QStringList texts;
    for (const QLabel *label : frame->findChildren<QLabel *>())
        texts.append(label->text());
    for (const QAbstractButton *button : frame->findChildren<QAbstractButton *>())
        texts.append(button->text());
    return texts;
}

// The phone layout's pages over the real main window, at a phone's width, with the sample data.
class PhoneKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(ExtraRules))
            << Server.fixtureErrors().join(u'\n').toStdString();
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        Server.setInterceptor({});
        SetStartHooks({});
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(GlobalConnection, nullptr);
        SetFilterDialogs(nullptr);
        QFile::remove(SettingsFileName);
    }

    void Start()
    {
        Form = NewStartForm();
        Form->TimerLogon()->stop();
        Form->showNormal();
        Form->resize(450, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        GlobalConnection->SetUser(u"Anna"_s);
        GlobalConnection->SetWorksheet(u"Start"_s);
        ASSERT_TRUE(Logon(true));
        QCoreApplication::processEvents();
    }

    // Opens the worksheet in a tab, as the Open page does, and returns it.
    TIntFrame *Open(const QString &file)
    {
        Form->TabControl()->Load(file, false);
        QCoreApplication::processEvents();
        TIntFrame *frame = Form->TabControl()->FocusedFrame();
        return Form->TabControl()->FocusedFile() == file ? frame : nullptr;
    }

    // Shows the window and logs on through the logon page, as Anna, with its "Phone" switch set
    // as given: the start worksheet opens.
    void StartThroughTheLogonPage(bool phone)
    {
        Form = NewStartForm();
        Form->TimerLogon()->stop();
        Form->showNormal();
        Form->resize(450, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        Form->ButtonLogonClick();
        QPointer<TAppLogonForm> page = Page<TAppLogonForm>();
        ASSERT_FALSE(page.isNull());
        page->Controls().EditUser->setText(u"Anna"_s);
        page->Controls().EditPassword->setText(u"secret"_s);
        if (page->Controls().EditPhone->isChecked() != phone)
            QTest::mouseClick(page->Controls().EditPhone, Qt::LeftButton, {},
                              QPoint(8, page->Controls().EditPhone->height() / 2));
        ASSERT_EQ(page->Controls().EditPhone->isChecked(), phone);
        QTest::mouseClick(page->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
        Settle();
        ASSERT_TRUE(page.isNull());
        ASSERT_TRUE(GlobalConnection->Active());
        ASSERT_EQ(GlobalConnection->Phone(), phone);
    }

    // A key of the phone pressed by the user: the platform hands it to the window, which gives
    // it to its focused control.
    void Press(Qt::Key key) { QTest::keyClick(Form->windowHandle(), key); }

    // The Menu key as a platform with context menus hands it over: the key, then the request
    // for the context menu of the focused control that such a platform sends for this key.
    void PressMenu()
    {
        Press(Qt::Key_Menu);
        const QPoint centre = Form->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, Form->mapToGlobal(centre));
        QCoreApplication::sendEvent(Form->windowHandle(), &request);
    }

    // The open page of the class, if one is shown.
    template<class T>
    T *Page() const
    {
        for (T *page : Form->findChildren<T *>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }

    // The bodies the server received that begin with the command word.
    qsizetype Sent(const QString &command) const
    {
        qsizetype count = 0;
        for (const RecordedRequest &request : Server.requests()) {
            const QByteArray first = request.body.left(request.body.indexOf('\n')).trimmed();
            if (first == command.toUtf8())
                ++count;
        }
        return count;
    }

    // A closed worksheet: the phone keeps the worksheet of a closed tab for the next file.
    static bool Closed(const QPointer<TIntFrame> &frame)
    {
        return frame.isNull() || frame->FileName().isEmpty();
    }

    void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestServer Server;
    TestSupport::MessageRecorder Messages;
    QPointer<TStartForm> Form;
};

TEST_F(PhoneKeysTest, PhoneInputPageAndNewItem)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.InputPage*"_s));
}

TEST_F(PhoneKeysTest, PhoneBackAndMenu)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.BackAndMenu*"_s));
}

TEST_F(PhoneKeysTest, PhoneMenuOverEveryPage)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.MenuOverEveryPage*"_s));
}

TEST_F(PhoneKeysTest, PhoneFlagStacks)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.PhoneFlagStacks*"_s));
}

TEST_F(PhoneKeysTest, PhoneFlagOff)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.WithoutThePhoneFlag*"_s));
}

TEST_F(PhoneKeysTest, PhoneLanguage)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.Language*"_s));
}

// Runs the phone child tests named with the prefix and "On", then "Off": the Phone flag set and
// not.
void RunWithTheFlagOnAndOff(const QString &prefix)
{
    for (const QString &flag : {u"On"_s, u"Off"_s})
        EXPECT_TRUE(TestSupport::RunPhoneChild(prefix + flag)) << flag.toStdString();
}

TEST_F(PhoneKeysTest, PhoneTurnsBehind)
{
    if (PhoneChild())
        GTEST_SKIP();
    RunWithTheFlagOnAndOff(u"PhoneTurns.TurnsBehindWithTheFlag"_s);
}

TEST_F(PhoneKeysTest, PhoneTurnsBehindBadInput)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneTurns.TurnsBehindBadInput"_s));
}

TEST_F(PhoneKeysTest, PhoneLandscape)
{
    if (PhoneChild())
        GTEST_SKIP();
    RunWithTheFlagOnAndOff(u"PhoneTurns.LandscapeWithTheFlag"_s);
}

class PhoneKeysPhone : public PhoneKeysTest
{
};

TEST_F(PhoneKeysPhone, InputPageShowsItsEditorsAndEveryPageHasAWayBack)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    Start();
    QPointer<TIntFrame> frame = Open(u"Reports\\Input"_s);
    ASSERT_FALSE(frame.isNull());
    auto *table = frame->findChild<TIntTable *>(u"TablePlan"_s);
    ASSERT_NE(table, nullptr);
    table->SelectRow(2);
    TestSupport::ClickAsUser(frame->findChild<TIntButton *>(u"ButtonInput"_s));
    QPointer<TAppInputForm> input = Page<TAppInputForm>();
    ASSERT_FALSE(input.isNull());
    Settle();

    // Every editor lies within the page and within the list that holds it.
    ASSERT_EQ(input->Dialog().Edits().size(), 2);
    const QWidget *viewport = input->TreeInput()->viewport();
    for (const QLineEdit *edit : input->Dialog().Edits()) {
        EXPECT_TRUE(edit->isVisible());
        const QRect onPage(edit->mapTo(input, QPoint(0, 0)), edit->size());
        const QRect inList(edit->mapTo(viewport, QPoint(0, 0)), edit->size());
        EXPECT_TRUE(input->rect().contains(onPage)) << edit->objectName().toStdString();
        EXPECT_TRUE(viewport->rect().contains(inList)) << edit->objectName().toStdString();
        EXPECT_GE(edit->width(), 40) << edit->objectName().toStdString();
    }
    TestSupport::saveScreenshot(Form, u"AppInputFormPhone"_s);

    // The item chooser of the product, then its New page: Cancel, Back and Escape each leave it
    // without a request.
    ASSERT_EQ(input->Dialog().Filters().size(), 2);
    TestSupport::ClickAsUser(input->Dialog().Filters().at(1));
    QPointer<TAppItemFilterForm> items = Page<TAppItemFilterForm>();
    ASSERT_FALSE(items.isNull());
    EXPECT_EQ(FrontAppPage(Form), items.data());
    const QList<Qt::Key> ways{Qt::Key_unknown, Qt::Key_Back, Qt::Key_Escape};
    for (const Qt::Key way : ways) {
        QTest::mouseClick(items->findChild<QPushButton *>(u"ButtonItemsNew"_s), Qt::LeftButton);
        QPointer<TAppNewItemForm> newItem = Page<TAppNewItemForm>();
        ASSERT_FALSE(newItem.isNull());
        EXPECT_EQ(FrontAppPage(Form), newItem.data());
        newItem->Edits().at(0)->setText(u"P9"_s);
        if (way == Qt::Key_unknown) {
            TestSupport::saveScreenshot(Form, u"AppNewItemFormPhone"_s);
            QTest::mouseClick(newItem->findChild<QPushButton *>(u"ButtonCancel"_s), Qt::LeftButton);
        } else {
            Press(way);
        }
        Settle();
        EXPECT_TRUE(newItem.isNull()) << way;
        EXPECT_FALSE(items.isNull());
        EXPECT_TRUE(items->isVisible());
    }
    EXPECT_EQ(Sent(u"CREATE ITEM"_s), 0);

    // A key the server refuses: its message, in a real message box, fits the phone's window,
    // and the page stays.
    const MessageBoxes boxes;
    QTest::mouseClick(items->findChild<QPushButton *>(u"ButtonItemsNew"_s), Qt::LeftButton);
    QPointer<TAppNewItemForm> newItem = Page<TAppNewItemForm>();
    ASSERT_FALSE(newItem.isNull());
    newItem->Edits().at(0)->setText(u"Taken"_s);
    for (const int width : {450, 360}) {
        Form->resize(width, 800);
        Settle();
        QRect box;
        TestSupport::WhenModal<QMessageBox>([&box, width](QMessageBox *message) {
            box = message->frameGeometry();
            TestSupport::saveScreenshot(message, u"AppMessageBox"_s + QString::number(width));
            message->accept();
        });
        newItem->ButtonOkClick();
        const QRect window = Form->frameGeometry();
        EXPECT_FALSE(box.isNull());
        EXPECT_LE(box.width(), window.width()) << width;
        EXPECT_TRUE(window.contains(box)) << width;
    }
    EXPECT_EQ(Sent(u"CREATE ITEM"_s), 2);
    EXPECT_FALSE(newItem.isNull());
    Form->resize(450, 800);
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(newItem.isNull());

    // Back while the item page's chooser is in front closes it; the input page is in front.
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(items.isNull());
    ASSERT_FALSE(input.isNull());
    EXPECT_EQ(FrontAppPage(Form), input.data());

    // Back pressed while the input page's request runs reaches the program once the reply is
    // read: the request is whole and the page closes; the worksheet stays.
    const qsizetype reads = Sent(u"SHOW RECORDS"_s);
    QWidget *window = Form;
    std::atomic<bool> pressed = false;
    Server.setInterceptor([window, &pressed](const QStringList &lines) {
        if (lines.value(0) == u"SHOW RECORDS"_s && !pressed.exchange(true)) {
            QCoreApplication::postEvent(
                window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier));
        }
        return std::optional<FixtureReply>();
    });
    QTest::mouseClick(input->findChild<QPushButton *>(u"ButtonRefresh"_s), Qt::LeftButton);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(Sent(u"SHOW RECORDS"_s), reads + 1);
    EXPECT_TRUE(Server.lastRequest().body.contains("TABLE=[Plan]"));
    Settle();
    Server.setInterceptor({});
    EXPECT_TRUE(input.isNull());
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Reports\\Input"_s);

    // Back twice quickly over two pages closes both and nothing else; a third press closes the
    // worksheet, with no page left over it.
    TestSupport::ClickAsUser(frame->findChild<TIntButton *>(u"ButtonInput"_s));
    input = Page<TAppInputForm>();
    ASSERT_FALSE(input.isNull());
    TestSupport::ClickAsUser(input->Dialog().Filters().at(1));
    items = Page<TAppItemFilterForm>();
    ASSERT_FALSE(items.isNull());
    Press(Qt::Key_Back);
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(items.isNull());
    EXPECT_TRUE(input.isNull());
    EXPECT_FALSE(frame.isNull());
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(Closed(frame));
    EXPECT_NE(Form->TabControl()->FocusedFile(), u"Reports\\Input"_s);
    EXPECT_EQ(FrontAppPage(Form), nullptr);
    EXPECT_EQ(Sent(u"CREATE ITEM"_s), 2);
    EXPECT_EQ(Sent(u"DISCONNECT"_s), 0);
    EXPECT_TRUE(GlobalConnection->Active());
}

TEST_F(PhoneKeysPhone, BackAndMenuActOnThePageInFront)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    Start();
    ASSERT_NE(Form->TabControl()->FocusedFrame(), nullptr);
    QPointer<TIntFrame> frame = Open(u"Reports\\Units"_s);
    ASSERT_FALSE(frame.isNull());
    const int tabs = Form->TabControl()->TabCount();

    // The subtable chooser, the Open page and the settings page: Menu does nothing over them,
    // Back closes them and leaves the worksheet.
    const QList<std::function<void()>> openers{
        [&] { TestSupport::ClickAsUser(frame->findChild<TIntButton *>(u"ButtonSubtable"_s)); },
        [&] { Form->Action(u"ButtonOpen"_s)->trigger(); },
        [&] { Form->Action(u"ButtonSettings"_s)->trigger(); },
    };
    for (const auto &open : openers) {
        open();
        Settle();
        QPointer<TAppForm> page = FrontAppPage(Form);
        ASSERT_FALSE(page.isNull());
        ASSERT_TRUE(page->isVisible());
        Press(Qt::Key_Menu);
        Settle();
        EXPECT_FALSE(GlobalPresenter->Active()) << page->objectName().toStdString();
        EXPECT_TRUE(page->isVisible()) << page->objectName().toStdString();
        Press(Qt::Key_Back);
        Settle();
        EXPECT_TRUE(page.isNull());
        EXPECT_FALSE(frame.isNull());
        EXPECT_EQ(Form->TabControl()->TabCount(), tabs);
        EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Reports\\Units"_s);
    }
    EXPECT_FALSE(Page<TAppSubtableReferenceForm>());
    EXPECT_EQ(Sent(u"DISCONNECT"_s), 0);

    // With no page open the keys act on the window: Back closes the worksheet, Menu opens and
    // closes the start worksheet's side panel.
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(Closed(frame));
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Start"_s);
    ASSERT_TRUE(Form->Action(u"ButtonPanel"_s)->isVisible());
    Press(Qt::Key_Menu);
    EXPECT_TRUE(GlobalPresenter->Active());
    Press(Qt::Key_Menu);
    EXPECT_FALSE(GlobalPresenter->Active());
    EXPECT_EQ(Sent(u"DISCONNECT"_s), 0);
    EXPECT_TRUE(GlobalConnection->Active());
}

// Whether a menu pops up anywhere.
bool MenuShown()
{
    if (QApplication::activePopupWidget())
        return true;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMenu *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

// Whether the keyboard focus lies on the widget or inside it.
bool HoldsFocus(const QWidget *widget)
{
    const QWidget *focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

TEST_F(PhoneKeysPhone, MenuOverEveryPageOpensNoMenuAndClosesNothing)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    QPointer<TIntFrame> units = Open(u"Reports\\Units"_s);
    ASSERT_FALSE(units.isNull());
    QPointer<TIntFrame> input = Open(u"Reports\\Input"_s);
    ASSERT_FALSE(input.isNull());
    input->findChild<TIntTable *>(u"TablePlan"_s)->SelectRow(2);
    const auto openInput = [&] {
        TestSupport::ClickAsUser(input->findChild<TIntButton *>(u"ButtonInput"_s));
        Settle();
    };
    const auto openItem = [&] {
        openInput();
        TestSupport::ClickAsUser(Page<TAppInputForm>()->Dialog().Filters().at(1));
        Settle();
    };
    struct PageCase
    {
        const char *page;
        QString file;               // the worksheet behind the page
        std::function<void()> open; // the user's way to the page
        int depth;                  // the pages open on the way, the last in front
    };
    const QList<PageCase> cases{
        {"subtable chooser", u"Reports\\Units"_s,
         [&] { TestSupport::ClickAsUser(units->findChild<TIntButton *>(u"ButtonSubtable"_s)); }, 1},
        {"Open", u"Reports\\Units"_s, [&] { Form->Action(u"ButtonOpen"_s)->trigger(); }, 1},
        {"settings", u"Reports\\Input"_s, [&] { Form->Action(u"ButtonSettings"_s)->trigger(); }, 1},
        {"input page", u"Reports\\Input"_s, openInput, 1},
        {"New Item", u"Reports\\Input"_s,
         [&] {
             openItem();
             QTest::mouseClick(
                 Page<TAppItemFilterForm>()->findChild<QPushButton *>(u"ButtonItemsNew"_s),
                 Qt::LeftButton);
         },
         3},
        {"items filter", u"Reports\\Input"_s,
         [&] {
             TestSupport::ClickAsUser(input->findChild<TIntItemsFilter *>(u"FilterPlanRegion"_s));
         },
         1},
    };
    const int tabs = Form->TabControl()->TabCount();
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.page);
        Form->TabControl()->Load(c.file, false);
        Settle();
        // The focus on the tab strip, where the platform's focus chain may leave it: the Menu
        // key's request for a context menu would reach the strip's "Close" menu.
        Form->TabControl()->tabBar()->setFocus(Qt::OtherFocusReason);
        c.open();
        Settle();
        QPointer<TAppForm> page = FrontAppPage(Form);
        ASSERT_FALSE(page.isNull());
        EXPECT_TRUE(HoldsFocus(page));

        // Once, then twice quickly: no menu, no tab closed, the page stays in front with the
        // focus.
        for (const int presses : {1, 2}) {
            for (int press = 0; press < presses; ++press)
                PressMenu();
            Settle();
            EXPECT_FALSE(MenuShown()) << presses;
            EXPECT_EQ(Form->TabControl()->TabCount(), tabs) << presses;
            EXPECT_EQ(FrontAppPage(Form), page.data()) << presses;
            EXPECT_TRUE(HoldsFocus(page)) << presses;
        }
        EXPECT_FALSE(GlobalPresenter->Active());

        // Back closes the pages one by one; the focus goes to the page then in front, and at
        // last back to the worksheet.
        for (int depth = c.depth; depth > 0; --depth) {
            Press(Qt::Key_Back);
            Settle();
            if (depth > 1)
                EXPECT_TRUE(HoldsFocus(FrontAppPage(Form))) << depth;
        }
        EXPECT_TRUE(page.isNull());
        EXPECT_EQ(FrontAppPage(Form), nullptr);
        EXPECT_EQ(Form->TabControl()->FocusedFile(), c.file);
        EXPECT_TRUE(HoldsFocus(Form->TabControl()->FocusedFrame()));
        EXPECT_EQ(Form->TabControl()->TabCount(), tabs);
    }

    // Menu and Back together, in either order: the page closes, no menu shows, the worksheet
    // stays with the focus.
    Form->TabControl()->Load(u"Reports\\Units"_s, false);
    Settle();
    for (const bool menuFirst : {true, false}) {
        TestSupport::ClickAsUser(units->findChild<TIntButton *>(u"ButtonSubtable"_s));
        Settle();
        QPointer<TAppForm> page = FrontAppPage(Form);
        ASSERT_FALSE(page.isNull());
        if (menuFirst) {
            PressMenu();
            Press(Qt::Key_Back);
        } else {
            Press(Qt::Key_Back);
            PressMenu();
        }
        Settle();
        EXPECT_TRUE(page.isNull()) << menuFirst;
        EXPECT_FALSE(MenuShown()) << menuFirst;
        EXPECT_EQ(Form->TabControl()->TabCount(), tabs) << menuFirst;
        EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Reports\\Units"_s) << menuFirst;
        EXPECT_TRUE(HoldsFocus(units)) << menuFirst;
    }

    // The phone turned while a page is open: the page covers the turned window and keeps the
    // focus; Menu still does nothing; Back gives the worksheet back.
    Form->Action(u"ButtonSettings"_s)->trigger();
    Settle();
    QPointer<TAppForm> settings = FrontAppPage(Form);
    ASSERT_FALSE(settings.isNull());
    Form->resize(800, 450);
    Settle();
    EXPECT_EQ(settings->geometry(), Form->rect());
    EXPECT_TRUE(HoldsFocus(settings));
    PressMenu();
    Settle();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(FrontAppPage(Form), settings.data());
    TestSupport::saveScreenshot(Form, u"AppSettingsTurnedPhone"_s);
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(settings.isNull());
    EXPECT_TRUE(HoldsFocus(units));
    EXPECT_EQ(Form->TabControl()->TabCount(), tabs);
    EXPECT_EQ(Sent(u"DISCONNECT"_s), 0);
    EXPECT_TRUE(GlobalConnection->Active());
}

// Whether the worksheet's objects stand in one column on screen, in the order of names: the
// column fills the frame's scroll box (which reaches the frame's right edge), and each object is
// shown as wide as the column less its margins, below the one before it.
::testing::AssertionResult StackedInOneColumn(const TIntFrame *frame, const QStringList &names)
{
    if (!frame || !frame->isVisible())
        return ::testing::AssertionFailure() << "the worksheet is not shown";
    const auto *box = frame->findChild<TIntVertScrollBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (!box || !box->isVisible())
        return ::testing::AssertionFailure() << "no scroll box shows";
    if (box->geometry().right() != frame->rect().right())
        return ::testing::AssertionFailure()
               << "the scroll box ends at " << box->geometry().right();
    const QWidget *content = box->Content();
    const QWidget *viewport = content->parentWidget();
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (content->width() != viewport->width() || viewport->width() < box->width() - scrollBar)
        return ::testing::AssertionFailure()
               << "the column is " << content->width() << " wide in a view of " << viewport->width()
               << " in a box of " << box->width();
    const auto *column = content->findChild<TIntGrid *>(QString(), Qt::FindDirectChildrenOnly);
    if (!column || !column->isVisible())
        return ::testing::AssertionFailure() << "no column shows";
    const int margins = SaneInt(column->Margins()->Left() + column->Margins()->Right());
    QStringList found;
    int below = 0;
    for (int row = 0; row < column->RowCollection()->Count(); ++row) {
        const int index = CoveringItem(column->ControlCollection()->CellItems(), 0, row);
        QWidget *object =
            index < 0 ? nullptr : column->ControlCollection()->ControlItem(index)->Control();
        if (!object || qobject_cast<TIntLine *>(object))
            continue;
        const QString name = object->objectName();
        found.append(name);
        const QRect place(object->mapTo(content, QPoint(0, 0)), object->size());
        if (!object->isVisible())
            return ::testing::AssertionFailure() << name.toStdString() << " is hidden";
        if (place.left() != SaneInt(column->Margins()->Left()) ||
            place.width() != content->width() - margins || place.width() <= margins)
            return ::testing::AssertionFailure()
                   << name.toStdString() << " stands at " << place.left() << ", " << place.width()
                   << " wide, in a column " << content->width() << " wide";
        if (place.top() < below || place.height() <= 0)
            return ::testing::AssertionFailure() << name.toStdString() << " is not below";
        below = place.bottom() + 1;
    }
    if (found != names)
        return ::testing::AssertionFailure()
               << "the column holds " << found.join(u", "_s).toStdString();
    return ::testing::AssertionSuccess();
}

// Whether the widget shows more than a plain fill (a blank page shows one or two colours).
bool ShowsSomething(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() > 8;
}

// Activates the tab of the file by a tap on the tab strip.
void TapTab(TDesignTabControl *tabs, const QString &file)
{
    QTabBar *bar = tabs->tabBar();
    for (int index = 0; index < tabs->count(); ++index) {
        const auto *tab = qobject_cast<TDesignTab *>(tabs->widget(index));
        if (tabs->isTabVisible(index) && tab && tab->Frame() && tab->Frame()->FileName() == file)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
}

const QStringList StartObjects{u"LabelTitle"_s, u"ValueRevenue"_s, u"ValueMargin"_s,
                               u"TableSales"_s, u"ChartSales"_s,   u"TabActions"_s};
const QStringList DashboardObjects{u"LabelTitle"_s,      u"ValueRevenue"_s,       u"ChartBar"_s,
                                   u"MapChartRegions"_s, u"WaterfallDashboard"_s, u"TileChart"_s};

TEST_F(PhoneKeysPhone, PhoneFlagStacksEveryWorksheetIntoOneVisibleColumn)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    StartThroughTheLogonPage(true);
    TDesignTabControl *tabs = Form->TabControl();
    QPointer<TIntFrame> start = tabs->FocusedFrame();
    ASSERT_EQ(tabs->FocusedFile(), u"Start"_s);
    EXPECT_TRUE(StackedInOneColumn(start, StartObjects));
    EXPECT_TRUE(ShowsSomething(start));
    TestSupport::saveScreenshot(Form, u"PhoneStackStart"_s);

    QPointer<TIntFrame> dashboard = Open(u"Reports\\Dashboard"_s);
    ASSERT_FALSE(dashboard.isNull());
    EXPECT_TRUE(StackedInOneColumn(dashboard, DashboardObjects));
    EXPECT_TRUE(ShowsSomething(dashboard));
    TestSupport::saveScreenshot(Form, u"PhoneStackDashboard"_s);

    // Refresh, switching tabs on the tab strip and turning the phone keep the columns.
    Form->Action(u"ButtonRefresh"_s)->trigger();
    Settle();
    EXPECT_TRUE(StackedInOneColumn(dashboard, DashboardObjects));
    TapTab(tabs, u"Start"_s);
    Settle();
    ASSERT_EQ(tabs->FocusedFrame(), start.data());
    EXPECT_TRUE(StackedInOneColumn(start, StartObjects));
    TapTab(tabs, u"Reports\\Dashboard"_s);
    Settle();
    ASSERT_EQ(tabs->FocusedFrame(), dashboard.data());
    EXPECT_TRUE(StackedInOneColumn(dashboard, DashboardObjects));
    Form->resize(800, 450);
    Settle();
    EXPECT_TRUE(StackedInOneColumn(dashboard, DashboardObjects));
    TestSupport::saveScreenshot(Form, u"PhoneStackDashboardTurned"_s);
    Form->resize(450, 800);
    Settle();

    // Closed with Back and opened a second time.
    Press(Qt::Key_Back);
    Settle();
    EXPECT_TRUE(Closed(dashboard));
    EXPECT_TRUE(StackedInOneColumn(tabs->FocusedFrame(), StartObjects));
    dashboard = Open(u"Reports\\Dashboard"_s);
    ASSERT_FALSE(dashboard.isNull());
    EXPECT_TRUE(StackedInOneColumn(dashboard, DashboardObjects));
    EXPECT_TRUE(ShowsSomething(dashboard));

    // A worksheet without lines, one whose layout is empty and one of a single object open
    // unstacked, their layouts shown.
    const QList<std::pair<QString, QString>> plain{{u"Reports\\Blank"_s, QString()},
                                                   {u"Reports\\Bare"_s, u"GridBare"_s},
                                                   {u"Reports\\Single"_s, u"LabelSingle"_s}};
    for (const auto &[file, object] : plain) {
        QPointer<TIntFrame> frame = Open(file);
        ASSERT_FALSE(frame.isNull()) << file.toStdString();
        EXPECT_TRUE(frame->isVisible()) << file.toStdString();
        EXPECT_EQ(frame->findChild<TIntVertScrollBox *>(), nullptr) << file.toStdString();
        if (object.isEmpty())
            continue;
        const auto *shown = frame->findChild<QWidget *>(object);
        ASSERT_NE(shown, nullptr) << file.toStdString();
        EXPECT_TRUE(shown->isVisible()) << file.toStdString();
        EXPECT_GT(shown->width(), frame->width() / 2) << file.toStdString();
    }
    EXPECT_TRUE(GlobalConnection->Active());
}

TEST_F(PhoneKeysPhone, WithoutThePhoneFlagTheLayoutStaysAsDesigned)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    StartThroughTheLogonPage(false);
    for (const QString &file : {u"Start"_s, u"Reports\\Dashboard"_s}) {
        QPointer<TIntFrame> frame = Open(file);
        ASSERT_FALSE(frame.isNull()) << file.toStdString();
        EXPECT_EQ(frame->findChild<TIntVertScrollBox *>(), nullptr) << file.toStdString();
        const auto *layout = frame->findChild<TIntGrid *>(file == u"Start"_s ? u"GridWorksheet"_s
                                                                             : u"GridDashboard"_s,
                                                          Qt::FindDirectChildrenOnly);
        ASSERT_NE(layout, nullptr) << file.toStdString();
        EXPECT_TRUE(layout->isVisible()) << file.toStdString();
        EXPECT_TRUE(ShowsSomething(frame)) << file.toStdString();
    }
}

// The tab texts of the tab control of open worksheets and of one worksheet's tab control.
QStringList TabTexts(const QTabBar *bar)
{
    QStringList texts;
    for (int index = 0; index < bar->count(); ++index)
        texts.append(bar->tabText(index));
    return texts;
}

TEST_F(PhoneKeysPhone, LanguageChangeKeepsTheWorksheetsWords)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    Start();
    QPointer<TIntFrame> filters = Open(u"Reports\\Filters"_s);
    ASSERT_FALSE(filters.isNull());
    QPointer<TIntFrame> pages = Open(u"Reports\\Pages"_s);
    ASSERT_FALSE(pages.isNull());
    auto *control = pages->findChild<TIntTabControl *>(u"TabPages"_s);
    ASSERT_NE(control, nullptr);
    const QStringList files = TabTexts(Form->TabControl()->tabBar());
    ASSERT_TRUE(files.contains(u"Filters"_s)) << files.join(u", "_s).toStdString();
    const QStringList captions{u"Filter"_s, u"Data"_s, u"Start"_s};
    ASSERT_EQ(TabTexts(control->TabBar()), captions);
    const QStringList words = ControlTexts(filters) + ControlTexts(pages);
    const qsizetype requests = Server.requestCount();

    // German, English, then German again, on the settings page.
    Form->Action(u"ButtonSettings"_s)->trigger();
    QPointer<TAppSettingsForm> settings = Page<TAppSettingsForm>();
    ASSERT_FALSE(settings.isNull());
    for (const int index : {1, 0, 1}) {
        settings->EditLanguage()->setCurrentIndex(index);
        Settle();
        EXPECT_EQ(TabTexts(Form->TabControl()->tabBar()), files) << index;
        EXPECT_EQ(TabTexts(control->TabBar()), captions) << index;
        EXPECT_EQ(ControlTexts(filters) + ControlTexts(pages), words) << index;
        EXPECT_EQ(pages->findChild<TIntButton *>(u"ButtonPages"_s)->Text(), u"Open"_s);
    }
    EXPECT_EQ(GlobalLanguage->Id(), u"DE"_s);
    EXPECT_EQ(Form->Action(u"ButtonOpen"_s)->text(), u"Öffnen"_s);
    EXPECT_EQ(Form->Action(u"ButtonRefresh"_s)->text(), u"Aktualisieren"_s);
    EXPECT_EQ(settings->findChild<QPushButton *>(u"ButtonOk"_s)->text(), u"OK"_s);
    TestSupport::saveScreenshot(Form, u"AppSettingsGermanPhone"_s);
    QTest::mouseClick(settings->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(settings.isNull());
    EXPECT_EQ(FrontAppPage(Form), nullptr);
    TestSupport::saveScreenshot(Form, u"WorksheetTabsGermanPhone"_s);

    // Nothing was asked of the server, and both worksheets are open.
    EXPECT_EQ(Server.requestCount(), requests);
    EXPECT_FALSE(filters.isNull());
    EXPECT_FALSE(pages.isNull());
    EXPECT_EQ(TabTexts(Form->TabControl()->tabBar()), files);
}

// Whether the grid object's columns show whole, or run past its width with its sideways bar in
// sight to reach them.
::testing::AssertionResult ColumnsWholeOrReached(const TGridObject *grid)
{
    const TTableGrid *view = grid->Grid();
    if (!view || !view->isVisible())
        return ::testing::AssertionSuccess();
    double total = 0;
    for (int column = 0; column < grid->SourceColumnCount(); ++column) {
        if (grid->SourceColumnVisible(column))
            total += grid->SourceColumnWidth(column);
    }
    int room = view->width();
    const QScrollBar *sideways = nullptr;
    for (const QScrollBar *bar : view->findChildren<QScrollBar *>()) {
        if (bar->orientation() == Qt::Horizontal)
            sideways = bar;
        else if (bar->isVisible())
            room -= bar->width();
    }
    if (total > room + 1 && (!sideways || !sideways->isVisible()))
        return ::testing::AssertionFailure() << grid->objectName().toStdString() << ": columns "
                                             << total << " wide in " << room << " without a bar";
    return ::testing::AssertionSuccess();
}

// Whether the worksheet in front is laid out for the size it has: it fills its tab; the side
// panel shows exactly when the worksheet is wider than high, with the matching panel buttons;
// every client-aligned control fills the rest without overlapping the panel or leaving a band;
// every table lies whole within the worksheet's width with its columns whole or reachable.
::testing::AssertionResult LaidOutForItsSize(TStartForm *form, const TIntFrame *frame)
{
    if (!frame || !frame->isVisible())
        return ::testing::AssertionFailure() << "the worksheet is not shown";
    if (frame->size() != frame->parentWidget()->size())
        return ::testing::AssertionFailure()
               << "the worksheet is " << frame->width() << "x" << frame->height() << " in a tab of "
               << frame->parentWidget()->width() << "x" << frame->parentWidget()->height();
    const bool wide = frame->width() > frame->height();
    int left = 0;
    if (const TIntPanel *panel = frame->Panel()) {
        if (panel->isVisible() != wide)
            return ::testing::AssertionFailure()
                   << "the panel is " << (panel->isVisible() ? "shown" : "hidden") << " at "
                   << frame->width() << "x" << frame->height();
        if (wide)
            left = panel->geometry().right() + 1 + SaneInt(panel->Margins()->Right());
        if (form->Action(u"ButtonPanel"_s)->isVisible() == wide ||
            form->Action(u"ButtonPanelDec"_s)->isVisible() != wide ||
            form->Action(u"ButtonPanelInc"_s)->isVisible() != wide)
            return ::testing::AssertionFailure() << "the panel buttons do not match";
    }
    for (QObject *child : frame->children()) {
        const auto *control = qobject_cast<TControl *>(child);
        if (!control || !control->isVisible() || control->Align() != TControl::Client)
            continue;
        const TBounds *m = control->Margins();
        const QRect place = control->geometry();
        if (place.left() != left + SaneInt(m->Left()) ||
            place.right() != frame->width() - 1 - SaneInt(m->Right()))
            return ::testing::AssertionFailure()
                   << control->objectName().toStdString() << " stands at " << place.left() << ".."
                   << place.right() << " in a worksheet " << frame->width() << " wide, beside "
                   << left;
    }
    for (const TControl *control : frame->findChildren<TControl *>()) {
        // The grid objects share a base without meta-object of its own.
        const auto *grid = dynamic_cast<const TGridObject *>(control);
        if (!grid || !grid->isVisible())
            continue;
        const QRect place(grid->mapTo(frame, QPoint(0, 0)), grid->size());
        if (place.left() < 0 || place.right() >= frame->width())
            return ::testing::AssertionFailure()
                   << grid->objectName().toStdString() << " runs from " << place.left() << " to "
                   << place.right() << " in a worksheet " << frame->width() << " wide";
        const ::testing::AssertionResult columns = ColumnsWholeOrReached(grid);
        if (!columns)
            return columns;
    }
    return ::testing::AssertionSuccess();
}

// The objects a stacked worksheet of the demo holds, in order; empty for one not stacked.
QStringList StackedObjects(const QString &file)
{
    if (file == u"Start"_s)
        return StartObjects;
    if (file == u"Reports\\Dashboard"_s)
        return DashboardObjects;
    return {};
}

// What the user does between two looks at the worksheet in front: turn the phone, tap a tab, open
// the settings page, press Back, or tap Refresh.
struct TTurnStep
{
    enum TKind
    {
        Turn,
        Tap,
        Page,
        Back,
        Refresh
    };
    TKind Kind;
    int Width = 0;
    int Height = 0;
    QString File;
};

TTurnStep TurnTo(int width, int height)
{
    return {TTurnStep::Turn, width, height, {}};
}

TTurnStep TapOn(const QString &file)
{
    return {TTurnStep::Tap, 0, 0, file};
}

TTurnStep Act(TTurnStep::TKind kind)
{
    return {kind, 0, 0, {}};
}

class PhoneTurns : public PhoneKeysPhone
{
protected:
    void Do(const TTurnStep &step)
    {
        switch (step.Kind) {
        case TTurnStep::Turn:
            Form->resize(step.Width, step.Height);
            break;
        case TTurnStep::Tap:
            TapTab(Form->TabControl(), step.File);
            break;
        case TTurnStep::Page:
            Form->Action(u"ButtonSettings"_s)->trigger();
            break;
        case TTurnStep::Back:
            Press(Qt::Key_Back);
            break;
        case TTurnStep::Refresh:
            Form->Action(u"ButtonRefresh"_s)->trigger();
            break;
        }
        Settle();
    }

    // The worksheet in front is laid out for its size, and with the Phone flag stacked into
    // a column as wide as its scroll box less the margins; without it as designed.
    void ExpectFrontLaidOut(bool phone)
    {
        TIntFrame *frame = Form->TabControl()->FocusedFrame();
        ASSERT_NE(frame, nullptr);
        const QString file = Form->TabControl()->FocusedFile();
        SCOPED_TRACE(file.toStdString() + " at " + std::to_string(Form->width()) + "x" +
                     std::to_string(Form->height()));
        EXPECT_TRUE(LaidOutForItsSize(Form, frame));
        const QStringList objects = StackedObjects(file);
        if (phone && !objects.isEmpty()) {
            EXPECT_TRUE(StackedInOneColumn(frame, objects));
        } else if (!objects.isEmpty()) {
            EXPECT_EQ(frame->findChild<TIntVertScrollBox *>(), nullptr);
            EXPECT_TRUE(frame->findChild<TIntGrid *>(file == u"Start"_s ? u"GridWorksheet"_s
                                                                        : u"GridDashboard"_s,
                                                     Qt::FindDirectChildrenOnly));
        }
    }

    // Start and Dashboard open through the logon page, Dashboard in front, in portrait.
    void OpenStartAndDashboard(bool phone)
    {
        ASSERT_NO_FATAL_FAILURE(StartThroughTheLogonPage(phone));
        ASSERT_NE(Open(u"Reports\\Dashboard"_s), nullptr);
    }

    void RunTurnCases(bool phone)
    {
        ASSERT_NO_FATAL_FAILURE(OpenStartAndDashboard(phone));
        const QString start = u"Start"_s;
        const QString dashboard = u"Reports\\Dashboard"_s;
        const TTurnStep landscape = TurnTo(800, 450);
        const TTurnStep portrait = TurnTo(450, 800);
        struct TCase
        {
            const char *Name;
            QList<TTurnStep> Steps;
        };
        const QList<TCase> cases{
            {"TurnedInFront", {TapOn(start), landscape}},
            {"TurnedBehind", {landscape, TapOn(start)}},
            {"TurnedTwice", {landscape, TapOn(start), portrait, TapOn(dashboard), TapOn(start)}},
            {"TurnedUnderAPage",
             {Act(TTurnStep::Page), landscape, Act(TTurnStep::Back), TapOn(start)}},
            {"TurnedThenRefresh", {landscape, TapOn(start), Act(TTurnStep::Refresh)}},
            {"TurnedWiderBehind",
             {landscape, TapOn(start), TapOn(dashboard), TurnTo(900, 450), TapOn(start)}},
        };
        for (const TCase &c : cases) {
            SCOPED_TRACE(c.Name);
            Do(portrait);
            Do(TapOn(dashboard));
            ASSERT_EQ(Form->TabControl()->FocusedFile(), dashboard);
            for (const TTurnStep &step : c.Steps) {
                Do(step);
                if (step.Kind != TTurnStep::Turn && step.Kind != TTurnStep::Page)
                    ExpectFrontLaidOut(phone);
            }
            ExpectFrontLaidOut(phone);
            TestSupport::saveScreenshot(Form, u"PhoneTurn"_s +
                                                  (phone ? u"Stacked"_s : u"Designed"_s) +
                                                  QString::fromLatin1(c.Name));
        }
        ExpectStillLoggedOnWithoutMessage();
    }

    void SurveyLandscape(bool phone);

    void ExpectStillLoggedOnWithoutMessage()
    {
        EXPECT_TRUE(GlobalConnection->Active());
        EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
    }
};

TEST_F(PhoneTurns, TurnsBehindWithTheFlagOn)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    RunTurnCases(true);
}

TEST_F(PhoneTurns, TurnsBehindWithTheFlagOff)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    RunTurnCases(false);
}

TEST_F(PhoneTurns, TurnsBehindBadInput)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    ASSERT_NO_FATAL_FAILURE(OpenStartAndDashboard(true));
    const QString start = u"Start"_s;
    const QString dashboard = u"Reports\\Dashboard"_s;

    // Ten turns in a row while Dashboard is in front: Start was last laid out at 800x450, and
    // comes forward at 900x450.
    Do(TurnTo(800, 450));
    Do(TapOn(start));
    Do(TapOn(dashboard));
    for (int turn = 0; turn < 10; ++turn)
        Do(turn % 2 == 0 ? TurnTo(450, 800 + 100 * (turn % 4 / 2))
                         : TurnTo(800 + 100 * (turn / 8), 450));
    ASSERT_EQ(Form->size(), QSize(900, 450));
    ExpectFrontLaidOut(true);
    Do(TapOn(start));
    ExpectFrontLaidOut(true);
    TestSupport::saveScreenshot(Form, u"PhoneTurnTenTimesBehind"_s);

    // The front tab closed with Back right after a turn: Start, turned behind, comes forward by
    // itself.
    Do(TurnTo(450, 800));
    Do(TapOn(dashboard));
    Do(TurnTo(800, 450));
    QPointer<TIntFrame> closed = Form->TabControl()->FocusedFrame();
    Do(Act(TTurnStep::Back));
    EXPECT_TRUE(Closed(closed));
    ASSERT_EQ(Form->TabControl()->FocusedFile(), start);
    ExpectFrontLaidOut(true);
    TestSupport::saveScreenshot(Form, u"PhoneTurnFrontClosed"_s);

    // A turn while a worksheet is still loading: the platform hands it over while the file is
    // fetched; the program takes it once free.
    Do(TurnTo(450, 800));
    QPointer<TStartForm> window = Form;
    Server.setInterceptor([window](const QStringList &lines) {
        if (lines.value(0) == u"GET FILE"_s && lines.contains(u"FILE=[App\\Reports\\Dashboard]"_s))
            QMetaObject::invokeMethod(
                window.data(), [window] { window->resize(800, 450); }, Qt::QueuedConnection);
        return std::optional<FixtureReply>();
    });
    ASSERT_NE(Open(dashboard), nullptr);
    Server.setInterceptor({});
    Settle();
    ASSERT_EQ(Form->size(), QSize(800, 450));
    ExpectFrontLaidOut(true);
    EXPECT_TRUE(StackedInOneColumn(Form->TabControl()->FocusedFrame(), DashboardObjects));
    Do(TapOn(start));
    ExpectFrontLaidOut(true);

    // A worksheet without lines, one whose layout is empty and one of a single object, each
    // turned behind Start and brought forward.
    for (const QString &file : {u"Reports\\Blank"_s, u"Reports\\Bare"_s, u"Reports\\Single"_s}) {
        SCOPED_TRACE(file.toStdString());
        Do(TurnTo(450, 800));
        ASSERT_NE(Open(file), nullptr);
        Do(TapOn(start));
        Do(TurnTo(800, 450));
        Do(TapOn(file));
        ASSERT_EQ(Form->TabControl()->FocusedFile(), file);
        ExpectFrontLaidOut(true);
        const QWidget *single =
            Form->TabControl()->FocusedFrame()->findChild<QWidget *>(u"LabelSingle"_s);
        if (single)
            EXPECT_EQ(single->width(), Form->TabControl()->FocusedFrame()->width());
    }
    TestSupport::saveScreenshot(Form, u"PhoneTurnSingleObject"_s);
    ExpectStillLoggedOnWithoutMessage();
}

// Every worksheet of the demo in landscape, at two widths, turned with it in front and turned
// behind another tab: laid out for its size, its tables whole or reachable.
void PhoneTurns::SurveyLandscape(bool phone)
{
    ASSERT_NO_FATAL_FAILURE(StartThroughTheLogonPage(phone));
    const QStringList files{u"Start"_s,
                            u"Reports\\Area budget"_s,
                            u"Reports\\Charts"_s,
                            u"Reports\\Dashboard"_s,
                            u"Reports\\Editors"_s,
                            u"Reports\\Filters"_s,
                            u"Reports\\Input"_s,
                            u"Reports\\KeyFigures"_s,
                            u"Reports\\Monthly revenue"_s,
                            u"Reports\\Regions"_s,
                            u"Reports\\Sales areas"_s,
                            u"Reports\\Units"_s,
                            u"Reports\\Views"_s};
    const QString other = u"Reports\\Units"_s;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString behind = file == u"Start"_s ? other : u"Start"_s;
        Do(TurnTo(450, 800));
        ASSERT_NE(Open(behind), nullptr);
        ASSERT_NE(Open(file), nullptr);
        for (const QSize size : {QSize(800, 450), QSize(900, 450)}) {
            for (const bool inFront : {true, false}) {
                SCOPED_TRACE(inFront ? "turned in front" : "turned behind");
                Do(TurnTo(450, 800));
                Do(TapOn(inFront ? file : behind));
                Do(TurnTo(size.width(), size.height()));
                Do(TapOn(file));
                ASSERT_EQ(Form->TabControl()->FocusedFile(), file);
                ExpectFrontLaidOut(phone);
            }
            QString name = file.mid(file.lastIndexOf(u'\\') + 1);
            name.remove(u' ');
            const QString screen = u"PhoneLandscape"_s + (phone ? u"Stacked"_s : u"Designed"_s) +
                                   name + QString::number(size.width());
            TestSupport::saveScreenshot(Form, screen);
            // The whole column of a stacked worksheet, beyond what the window shows at once.
            if (const auto *box =
                    Form->TabControl()->FocusedFrame()->findChild<TIntVertScrollBox *>())
                TestSupport::saveScreenshot(box->Content(), screen + u"Column"_s);
        }
        if (file != u"Start"_s)
            Do(Act(TTurnStep::Back));
    }
    ExpectStillLoggedOnWithoutMessage();
}

TEST_F(PhoneTurns, LandscapeWithTheFlagOn)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    SurveyLandscape(true);
}

TEST_F(PhoneTurns, LandscapeWithTheFlagOff)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhoneKeysTest";
    SurveyLandscape(false);
}

} // namespace
