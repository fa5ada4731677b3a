#include "ChartClasses.h"
#include "DesignRenameFileForm.h"
#include "DesignSaveFileForm.h"
#include "DesignTabControl.h"
#include "DesktopLogon.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntPanel.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "SampleFileStore.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkFiles.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::PhoneChild;
using TestSupport::WhenModal;

// A person trying the demo as a designer: saves the start worksheet under a new name, finds it
// in the files panel, opens it again, renames it and deletes it. The program talks to the sample
// data with the sample server's file store in front of it, as the demo runs.
class DemoFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server, {u"charts"_s, u"databasetree"_s, u"files"_s, u"filterdialogs"_s, u"filters"_s,
                     u"logon"_s, u"lookup"_s, u"records"_s, u"worksheets"_s}));
        Server.setInterceptor([this](const QStringList &lines) { return Store.answer(lines); });
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(SettingsFileName);
    }

    // Logs on through the logon dialog and waits for the start worksheet's filled table.
    ::testing::AssertionResult LogOn()
    {
        WhenModal<TDesktopLogonForm>([](TDesktopLogonForm *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
        });
        Form = NewStartForm();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form))
            return ::testing::AssertionFailure() << "the main window was not shown";
        if (!TableFilled())
            return ::testing::AssertionFailure() << "the start worksheet's table was not filled";
        return ::testing::AssertionSuccess();
    }

    // Switches design mode on through the menu and waits for the files panel's first files.
    ::testing::AssertionResult DesignerOn()
    {
        Form->Action(u"MenuMainViewDesigner"_s)->trigger();
        if (!DesignMode)
            return ::testing::AssertionFailure() << "design mode did not come on";
        if (!QTest::qWaitFor([this] { return Item(u"Start"_s) != nullptr; }, 2000))
            return ::testing::AssertionFailure() << "the files panel shows no \"Start\"";
        return ::testing::AssertionSuccess();
    }

    bool TableFilled() const
    {
        return QTest::qWaitFor(
            [this] {
                TIntFrame *frame = Form->TabControl()->FocusedFrame();
                auto *table = frame ? frame->findChild<TIntTable *>(u"TableSales"_s) : nullptr;
                return table && table->Active() && table->RowCount() > 0;
            },
            5000);
    }

    TWorkFiles &Files() const { return *Form->WorkFiles(); }

    // The lines of the first request with that command word since the requests were cleared.
    QStringList Request(const QString &command) const
    {
        for (const RecordedRequest &request : Server.requests()) {
            const QStringList lines = request.bodyLines();
            if (lines.value(0) == command)
                return lines;
        }
        return {};
    }

    // The names the files panel shows, folders first.
    QStringList Shown() const
    {
        QStringList names;
        for (int i = 0; i < Files().topLevelItemCount(); ++i)
            names.append(Files().topLevelItem(i)->text(0));
        return names;
    }

    QTreeWidgetItem *Item(const QString &name) const
    {
        const QList<QTreeWidgetItem *> items = Files().findItems(name, Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.first();
    }

    void Select(const QString &name)
    {
        QTreeWidgetItem *item = Item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        Files().setCurrentItem(item);
    }

    void DoubleClick(const QString &name)
    {
        QTreeWidgetItem *item = Item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QPoint point = Files().visualItemRect(item).center();
        QTest::mouseClick(Files().viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(Files().viewport(), Qt::LeftButton, {}, point);
    }

    TestSupport::MessageRecorder Messages;
    TestServer Server;
    SampleFileStore Store{[this](const QStringList &lines) { return Server.ruleReply(lines); }};
    QPointer<TStartForm> Form;
};

TEST_F(DemoFilesTest, SaveUnderANewNameFindReopenRenameAndDelete)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOn());
    ASSERT_TRUE(DesignerOn());
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Start"_s}));

    // Save As under a new name: the dialog checks the name with the server, then the text goes.
    Server.clearRequests();
    WhenModal<TDesignSaveFileForm>([](TDesignSaveFileForm *dialog) {
        dialog->EditName()->setText(u"Sales copy"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileSaveAs"_s)->trigger();
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Sales copy"_s);
    EXPECT_EQ(Request(u"CHECK FILE"_s).mid(0, 2),
              QStringList({u"CHECK FILE"_s, u"FILE=App\\Sales copy"_s}));
    const QStringList saved = Request(u"SET FILE"_s);
    ASSERT_GE(saved.size(), 3);
    EXPECT_EQ(saved.mid(0, 2).join(u'|').toStdString(), "SET FILE|FILE=[App\\Sales copy]");
    EXPECT_TRUE(saved.at(2).startsWith(u"TEXT=object "_s)) << saved.at(2).toStdString();
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'\n').toStdString();

    // The files panel shows it beside the start worksheet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Item(u"Sales copy"_s) != nullptr; }, 2000));
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Sales copy"_s, u"Start"_s}));
    TestSupport::saveScreenshot(Form, u"DemoFilesSaved"_s);

    // Closed and opened again from the panel, it comes back with its filled table, and the
    // server gives back exactly the lines it was sent.
    Form->Action(u"MenuMainFileCloseAll"_s)->trigger();
    ASSERT_EQ(Form->TabControl()->FocusedFrame(), nullptr);
    Server.clearRequests();
    DoubleClick(u"Sales copy"_s);
    ASSERT_TRUE(TableFilled());
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Sales copy"_s);
    EXPECT_EQ(Request(u"GET FILE"_s).mid(0, 2),
              QStringList({u"GET FILE"_s, u"FILE=[App\\Sales copy]"_s}));
    // Every line but the first, which names the worksheet by its tab.
    QStringList text;
    for (const QString &line : saved.mid(3)) {
        if (line.startsWith(u"TEXT="_s))
            text.append(line.mid(5));
    }
    QString again;
    ASSERT_TRUE(ComponentToText(Form->TabControl()->FocusedFrame(), again));
    EXPECT_EQ(again.trimmed().split(u'\n').mid(1).join(u'\n').toStdString(),
              text.join(u'\n').toStdString());

    // Renamed: the panel shows the new name only, and that name opens.
    Select(u"Sales copy"_s);
    WhenModal<TDesignRenameFileForm>([](TDesignRenameFileForm *dialog) {
        dialog->EditNew()->setText(u"Sales archive"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Files().RenameFile();
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Sales archive"_s, u"Start"_s}));
    Form->Action(u"MenuMainFileCloseAll"_s)->trigger();
    DoubleClick(u"Sales archive"_s);
    ASSERT_TRUE(TableFilled());
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Sales archive"_s);

    // Deleted (after "Yes"): gone from the panel, and its name is free again.
    Form->Action(u"MenuMainFileCloseAll"_s)->trigger();
    Select(u"Sales archive"_s);
    Files().DeleteFile();
    EXPECT_EQ(Messages.questions(), QStringList{u"Delete \"Sales archive\"?"_s});
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Start"_s}));
    TestSupport::saveScreenshot(Form, u"DemoFilesDeleted"_s);
}

// The designer renames and deletes the files of open worksheets in the files panel: a renamed
// worksheet's tab takes the new name and its save writes the new file; a deleted one stays open
// with its content, and its save asks for a name instead of bringing the old file back.
TEST_F(DemoFilesTest, OpenWorksheetsFollowTheirRenamedAndDeletedFiles)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOn());
    ASSERT_TRUE(DesignerOn());
    TDesignTabControl &tabs = *Form->TabControl();
    const auto tabText = [&tabs] { return tabs.tabText(tabs.currentIndex()); };
    const auto saveAs = [](const QString &name) {
        WhenModal<TDesignSaveFileForm>([name](TDesignSaveFileForm *dialog) {
            dialog->EditName()->setText(name);
            QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
        });
    };
    saveAs(u"Sales copy"_s);
    Form->Action(u"MenuMainFileSaveAs"_s)->trigger();
    ASSERT_EQ(tabs.FocusedFile(), u"Sales copy"_s);

    // Renamed: the tab shows the new name, and Save writes that file.
    Select(u"Sales copy"_s);
    WhenModal<TDesignRenameFileForm>([](TDesignRenameFileForm *dialog) {
        dialog->EditNew()->setText(u"Sales archive"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Form->Action(u"MenuFilesRename"_s)->trigger();
    EXPECT_EQ(tabs.FocusedFile(), u"Sales archive"_s);
    EXPECT_EQ(tabText(), u"Sales archive"_s);
    tabs.FocusedFrame()->AddModified();
    Server.clearRequests();
    Form->Action(u"MenuMainFileSave"_s)->trigger();
    EXPECT_EQ(Request(u"SET FILE"_s).mid(0, 2),
              QStringList({u"SET FILE"_s, u"FILE=[App\\Sales archive]"_s}));
    EXPECT_FALSE(tabs.FocusedFrame()->Modified());
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Sales archive"_s, u"Start"_s}));

    // Deleted: the tab stays, flagged; Save asks for a name, and cancelled writes nothing.
    Select(u"Sales archive"_s);
    Form->Action(u"MenuFilesDelete"_s)->trigger();
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Start"_s}));
    EXPECT_EQ(tabs.FocusedFile(), u"Sales archive"_s);
    EXPECT_EQ(tabText(), u"Sales archive*"_s);
    EXPECT_TRUE(tabs.FocusedFrame()->Modified());
    Server.clearRequests();
    bool asked = false;
    WhenModal<TDesignSaveFileForm>([&asked](TDesignSaveFileForm *dialog) {
        asked = true;
        QTest::mouseClick(dialog->ButtonCancel(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileSave"_s)->trigger();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Request(u"SET FILE"_s).isEmpty());
    // Save All asks the same, and cancelled writes nothing either.
    asked = false;
    WhenModal<TDesignSaveFileForm>([&asked](TDesignSaveFileForm *dialog) {
        asked = true;
        QTest::mouseClick(dialog->ButtonCancel(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileSaveAll"_s)->trigger();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Request(u"SET FILE"_s).isEmpty());
    EXPECT_TRUE(tabs.FocusedFrame()->Modified());
    // Named again, its old name included, it is saved under it and is an ordinary worksheet.
    saveAs(u"Sales archive"_s);
    Form->Action(u"MenuMainFileSave"_s)->trigger();
    EXPECT_EQ(Request(u"SET FILE"_s).value(1), u"FILE=[App\\Sales archive]"_s);
    EXPECT_EQ(tabText(), u"Sales archive"_s);
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Sales archive"_s, u"Start"_s}));
    // Deleted once more and saved under another name: that file, from then on without asking.
    Select(u"Sales archive"_s);
    Form->Action(u"MenuFilesDelete"_s)->trigger();
    Server.clearRequests();
    saveAs(u"Sales kept"_s);
    Form->Action(u"MenuMainFileSave"_s)->trigger();
    EXPECT_EQ(Request(u"SET FILE"_s).value(1), u"FILE=[App\\Sales kept]"_s);
    EXPECT_EQ(tabText(), u"Sales kept"_s);
    Server.clearRequests();
    tabs.FocusedFrame()->AddModified();
    Form->Action(u"MenuMainFileSave"_s)->trigger();
    EXPECT_EQ(Request(u"SET FILE"_s).value(1), u"FILE=[App\\Sales kept]"_s);
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Sales kept"_s, u"Start"_s}));

    // A renamed folder takes its open worksheets along.
    tabs.Load(u"Reports\\Charts"_s, false);
    ASSERT_EQ(tabs.FocusedFile(), u"Reports\\Charts"_s)
        << Messages.messages().join(u'|').toStdString();
    Select(u"Reports"_s);
    WhenModal<TDesignRenameFileForm>([](TDesignRenameFileForm *dialog) {
        dialog->EditNew()->setText(u"Archive"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Form->Action(u"MenuFilesRename"_s)->trigger();
    EXPECT_EQ(tabs.FocusedFile(), u"Archive\\Charts"_s);
    EXPECT_EQ(tabText(), u"Charts"_s);
    Server.clearRequests();
    Form->Action(u"MenuMainFileSave"_s)->trigger();
    EXPECT_EQ(Request(u"SET FILE"_s).value(1), u"FILE=[App\\Archive\\Charts]"_s);
    TestSupport::saveScreenshot(Form, u"DemoFilesRenamedFolder"_s);
}

// Save All with a worksheet whose file was deleted while it was open: it is not passed over
// without a word. Its tab comes forward and the save dialog asks for its name; named, it is
// saved under that name with the others; cancelled, it stays unsaved and flagged. The tab the
// designer was on is in front again afterwards.
TEST_F(DemoFilesTest, SaveAllAsksForTheNameOfADeletedWorksheet)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOn());
    ASSERT_TRUE(DesignerOn());
    TDesignTabControl &tabs = *Form->TabControl();
    WhenModal<TDesignSaveFileForm>([](TDesignSaveFileForm *dialog) {
        dialog->EditName()->setText(u"Sales copy"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileSaveAs"_s)->trigger();
    ASSERT_EQ(tabs.FocusedFile(), u"Sales copy"_s);
    tabs.Load(u"Reports\\Charts"_s, false);
    ASSERT_EQ(tabs.FocusedFile(), u"Reports\\Charts"_s);
    Select(u"Sales copy"_s);
    Form->Action(u"MenuFilesDelete"_s)->trigger();
    ASSERT_EQ(Shown(), QStringList({u"Reports"_s, u"Start"_s}));
    const auto savedFiles = [this] {
        QStringList files;
        for (const RecordedRequest &request : Server.requests()) {
            const QStringList lines = request.bodyLines();
            if (lines.value(0) == u"SET FILE"_s)
                files.append(lines.value(1));
        }
        return files;
    };

    // Named in the dialog, on its own tab: saved under that name, the other one as it is.
    Server.clearRequests();
    QString askedOn;
    WhenModal<TDesignSaveFileForm>([&](TDesignSaveFileForm *dialog) {
        askedOn = tabs.FocusedFile();
        TestSupport::saveScreenshot(Form, u"DemoFilesSaveAllDeleted"_s);
        dialog->EditName()->setText(u"Sales kept"_s);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileSaveAll"_s)->trigger();
    EXPECT_EQ(askedOn, u"Sales copy"_s);
    EXPECT_EQ(savedFiles(),
              QStringList({u"FILE=[App\\Sales kept]"_s, u"FILE=[App\\Reports\\Charts]"_s}));
    EXPECT_EQ(tabs.FocusedFile(), u"Reports\\Charts"_s);
    EXPECT_EQ(Shown(), QStringList({u"Reports"_s, u"Sales kept"_s, u"Start"_s}));

    // Deleted again and the dialog cancelled: the others are saved, that one stays flagged.
    Select(u"Sales kept"_s);
    Form->Action(u"MenuFilesDelete"_s)->trigger();
    Server.clearRequests();
    bool asked = false;
    WhenModal<TDesignSaveFileForm>([&asked](TDesignSaveFileForm *dialog) {
        asked = true;
        QTest::mouseClick(dialog->ButtonCancel(), Qt::LeftButton);
    });
    Form->Action(u"MenuMainFileSaveAll"_s)->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(savedFiles(), QStringList{u"FILE=[App\\Reports\\Charts]"_s});
    EXPECT_EQ(tabs.FocusedFile(), u"Reports\\Charts"_s);
    for (int i = 0; i < tabs.count(); ++i) {
        if (tabs.Tab(i) && tabs.Tab(i)->Frame() &&
            tabs.Tab(i)->Frame()->FileName() == u"Sales kept"_s)
            EXPECT_TRUE(tabs.Tab(i)->Frame()->Modified());
    }
}

// The designer makes a new worksheet with File > New and with the files panel's New: the side
// panel and the 10 x 10 cells show at once, and a worksheet file dragged from the files panel
// lands in a cell without closing and opening the worksheet first.
TEST_F(DemoFilesTest, ANewWorksheetIsReadyAtOnce)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOn());
    Form->resize(1280, 800);
    ASSERT_TRUE(DesignerOn());

    for (const char16_t *menu : {u"MenuMainFileNew", u"MenuFilesNew"}) {
        const QString action = QString::fromUtf16(menu);
        SCOPED_TRACE(action.toStdString());
        const QString name = action + u" plan"_s;
        WhenModal<TDesignSaveFileForm>([name](TDesignSaveFileForm *dialog) {
            dialog->EditName()->setText(name);
            QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
        });
        Form->Action(action)->trigger();
        TIntFrame *frame = Form->TabControl()->FocusedFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->FileName(), name);
        auto *filter = frame->findChild<TIntGrid *>(u"GridFilter"_s);
        auto *sheet = frame->findChild<TIntGrid *>(u"GridWorksheet"_s);
        ASSERT_TRUE(filter && sheet && frame->Panel());
        EXPECT_TRUE(frame->Panel()->isVisible());
        EXPECT_TRUE(filter->isVisible());
        EXPECT_TRUE(sheet->isVisible());
        // Once the new tab has its size, the cells fill the worksheet beside the side panel.
        EXPECT_TRUE(QTest::qWaitFor(
            [frame, sheet] {
                return sheet->width() > 200 && sheet->geometry().right() >= frame->width() - 1;
            },
            2000));
        EXPECT_EQ(sheet->ColumnExtents().size(), 10);
        EXPECT_EQ(sheet->RowExtents().size(), 10);

        // The start worksheet, dragged from the files panel onto the middle of the cells.
        Select(u"Start"_s);
        TDragItem dragged;
        dragged.Source = TDragItem::FileItem;
        dragged.Kind = FileItemTagOf(Item(u"Start"_s));
        dragged.Text = u"Start"_s;
        dragged.Path = FileItemPathOf(Item(u"Start"_s));
        const std::unique_ptr<QMimeData> data(NewDragData(dragged));
        const QPoint at = sheet->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &drop);
        auto *button = sheet->findChild<TIntButton *>(u"Button"_s);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Parameter1(), u"Start"_s);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(frame->Modified());
        TestSupport::saveScreenshot(Form, u"DemoFilesNewWorksheet"_s);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'\n').toStdString();
}

} // namespace
