#include "AppChooser.h"
#include "AppLoadFile.h"
#include "AppSettings.h"
#include "AppSubtableReference.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "InputDialog.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "ItemFilterDialog.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "NewItemDialog.h"
#include "Presenter.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartCommands.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

    // A key of the phone pressed by the user: the platform hands it to the window, which gives
    // it to its focused control.
    void Press(Qt::Key key) { QTest::keyClick(Form->windowHandle(), key); }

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

TEST_F(PhoneKeysTest, PhoneLanguage)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(u"PhoneKeysPhone.Language*"_s));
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

} // namespace
