/*
 * Tests the behaviour that dialogs inherit from their base forms, using one small desktop form and
 * one phone page. The forms count calls of their handlers, and the tests compare those counts with
 * the dialog result, the stored geometry or the page's lifetime. The settings file and DesktopMode
 * are shared by the whole process, so the fixture resets both before and after a test.
 */
#include "DialogFrame.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A desktop form that keeps its geometry, as the resizable dialogs do.
class SizedForm : public TDesktopForm
{
public:
    SizedForm()
        : TDesktopForm(QStringLiteral("DesktopSizedForm"), true)
    {
        setWindowTitle(QStringLiteral("Database"));
        auto *layout = new QVBoxLayout(this);
        Edit = new QLineEdit(this);
        layout->addWidget(Edit);
        BindEditKeys({Edit});
        resize(300, 200);
        // Comes last because it translates the title and restores the stored size: a saved 420 x
        // 260 has to replace the 300 x 200 set just above, not be overwritten by it.
        FormCreate();
    }
    void ButtonOkClick() override
    {
        // Counted before the check, so a refused OK counts too: with an empty edit the count rises
        // and the form stays open.
        ++OkClicks;
        if (!Edit->text().isEmpty())
            done(mrOk);
    }
    void ButtonCancelClick() override
    {
        ++CancelClicks;
        done(mrCancel);
    }
    QLineEdit *Edit = nullptr;
    int OkClicks = 0;
    int CancelClicks = 0;
};

class WatchingPage : public TAppForm
{
public:
    WatchingPage()
        : TAppForm(QStringLiteral("AppWatchingForm"))
    {
        FormCreate();
    }
    void FormClose() override { ++Closings; }
    // Static, because the page is already deleted when a test reads the count. It outlives the
    // test as well, so each test that uses it first sets it to 0.
    static inline int Closings = 0;
};

class DialogFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
    }
    void TearDown() override
    {
        DesktopMode = true;
        QFile::remove(SettingsFileName);
    }
};

TEST_F(DialogFrameTest, GeometryIsKeptInTheSectionNamedAfterTheForm)
{
    {
        SizedForm form;
        form.show();
        form.setGeometry(60, 70, 420, 260);
        form.ButtonCancelClick();
        EXPECT_EQ(form.result(), mrCancel);
    }
    const TRegistryIni ini(SettingsFileName);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DesktopSizedForm"), QStringLiteral("Width"), 0), 420);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DesktopSizedForm"), QStringLiteral("Height"), 0),
              260);
    SizedForm second;
    EXPECT_EQ(second.size(), QSize(420, 260));
}

TEST_F(DialogFrameTest, PhoneLayoutKeepsNoGeometry)
{
    DesktopMode = false;
    SizedForm form;
    form.show();
    form.ButtonCancelClick();
    EXPECT_FALSE(QFile::exists(SettingsFileName));
}

TEST_F(DialogFrameTest, EnterAndEscapeRunTheButtonHandlers)
{
    SizedForm form;
    form.show();
    QTest::keyClick(form.Edit, Qt::Key_Return);
    EXPECT_EQ(form.OkClicks, 1);
    // The check failed: the form stays open.
    EXPECT_TRUE(form.isVisible());
    // Makes the edit non-empty, so the next Enter passes the check. That one is the keypad key,
    // Key_Enter, where the first was Key_Return.
    QTest::keyClicks(form.Edit, QStringLiteral("x"));
    QTest::keyClick(form.Edit, Qt::Key_Enter);
    EXPECT_EQ(form.OkClicks, 2);
    EXPECT_EQ(form.result(), mrOk);

    SizedForm other;
    other.show();
    QTest::keyClick(other.Edit, Qt::Key_Escape);
    EXPECT_EQ(other.CancelClicks, 1);
    EXPECT_EQ(other.result(), mrCancel);
}

TEST_F(DialogFrameTest, CloseBoxRunsTheCancelHandlerAndSavesOnce)
{
    SizedForm form;
    form.show();
    form.close();
    EXPECT_EQ(form.CancelClicks, 1);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_TRUE(TRegistryIni(SettingsFileName).SectionExists(QStringLiteral("DesktopSizedForm")));
}

TEST_F(DialogFrameTest, FormsAreTranslatedWhenCreated)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    GlobalLanguage = &language;
    SizedForm form;
    // The title is read only after this reset, so the translation must have been stored during
    // construction. The reset also keeps the global from pointing at a local object after the
    // test.
    GlobalLanguage = nullptr;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Datenbank"));
}

TEST_F(DialogFrameTest, PhonePageFreesItselfOnceClosed)
{
    WatchingPage::Closings = 0;
    QPointer<WatchingPage> page = new WatchingPage;
    page->ShowPage();
    EXPECT_EQ(page->size(), AppPageSize);
    page->close();
    // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand.
    // The QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(WatchingPage::Closings, 1);
}

TEST_F(DialogFrameTest, PhonePageClosesWhenItsObjectIsDestroyed)
{
    WatchingPage::Closings = 0;
    auto *object = new QLabel;
    QPointer<WatchingPage> page = new WatchingPage;
    page->WatchObject(object);
    page->ShowPage();
    delete object;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(WatchingPage::Closings, 1);
}

} // namespace
