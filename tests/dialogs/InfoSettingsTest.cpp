/*
 * Checks the desktop info box and the settings page, with their texts, links, keys and the
 * handling of a language change. The fixture gives the tests their own language and connection
 * through global pointers, and starts from a removed settings file in English and desktop mode.
 * Tests of the settings page turn desktop mode off and use the connection's user data to decide
 * which controls are expected. Where a main window is needed, a small host widget stands in for it
 * and must be registered before the page is created.
 */
#include "AppEditPassword.h"
#include "AppSettings.h"
#include "Connection.h"
#include "DesktopInfo.h"
#include "Language.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The main window as the settings page sees it: it counts the updates of its language choice
// and holds a label that follows the language.
class LanguageHost : public QWidget, public IMainWindowHost
{
public:
    LanguageHost()
    {
        // The test of the language choice reads the stored value back from a section of this same
        // name.
        setObjectName(QStringLiteral("StartForm"));
        resize(AppPageSize);
        auto *layout = new QVBoxLayout(this);
        Caption = new QLabel(QStringLiteral("Password"), this);
        layout->addWidget(Caption);
    }
    // The interface hands out a changeable widget from a const method, hence the cast.
    QWidget *HostWindow() const override { return const_cast<LanguageHost *>(this); }
    QPixmap MenuImage(int) const override { return {}; }
    // Merely counts. A new text on Caption must therefore come from the code that switches the
    // language, not from this host.
    void UpdateLanguage() override { ++Updates; }

    QLabel *Caption = nullptr;
    int Updates = 0;
};

// Notes the addresses handed to the platform to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Urls;

public slots:
    // Found by its name as a string when registered as a URL handler, so it has to stay a slot of
    // a Q_OBJECT class. That in turn is why the moc output is included at the end.
    void Open(const QUrl &url) { Urls.append(url); }
};

class InfoSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitFolders();
        // Removed here and again in TearDown, so that a language stored by one test does not reach
        // the next.
        QFile::remove(SettingsFileName);
        Language.SetId(QStringLiteral("EN"));
        // The globals point at members of the fixture, which live just as long as one test;
        // TearDown clears them before the members go.
        GlobalLanguage = &Language;
        GlobalConnection = &Connection;
        DesktopMode = true;
    }
    void TearDown() override
    {
        // A host lives on the stack of its test and is gone by now, so the registered pointer must
        // not outlive this.
        SetMainWindowHost(nullptr);
        GlobalConnection = nullptr;
        GlobalLanguage = nullptr;
        DesktopMode = true;
        QFile::remove(SettingsFileName);
    }

    // The user id is what makes the connection count as logged on; a test that wants the opposite
    // empties it again afterwards.
    void LogOn(const QString &user, const QString &domain)
    {
        Connection.SetUid(QStringLiteral("U1"));
        Connection.SetUser(user);
        Connection.SetDomain(domain);
    }

    TLanguage Language;
    TConnection Connection;
};

TEST_F(InfoSettingsTest, InfoBoxTellsTheProductUntranslatedAndClosesByKey)
{
    // With German set, a product text that went through the translation by mistake could differ
    // from the literals below.
    Language.SetId(QStringLiteral("DE"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        TDesktopInfoForm form;
        form.show();
        // Key presses at the end of the round need the box to be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        const TInfoLabels &labels = form.Labels();
        EXPECT_EQ(labels.LabelApp->text(), QStringLiteral("Korvel"));
        EXPECT_EQ(labels.LabelVersion->text(), QStringLiteral("Version 5.1.1"));
        EXPECT_EQ(labels.LabelCopyright->text(), TInfoLabels::CopyrightText());
        EXPECT_EQ(labels.LabelUrl->text(), TInfoLabels::Url());
        EXPECT_EQ(labels.LabelUrl->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Every other text is translated.
        EXPECT_EQ(form.windowTitle(), Language.LnStr(QStringLiteral("Info"), false));
        EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("ButtonClose"))->text(),
                  Language.LnStr(QStringLiteral("Close"), false));
        // The box has no language or password controls.
        EXPECT_EQ(form.findChild<QComboBox *>(), nullptr);
        // One picture is enough, as the three rounds differ just in the key.
        if (key == Qt::Key_Return)
            TestSupport::saveScreenshot(&form, QStringLiteral("DesktopInfoForm"));
        QTest::keyClick(&form, key);
        EXPECT_FALSE(form.isVisible()) << key;
    }
}

TEST_F(InfoSettingsTest, ClickOnTheAddressOpensIt)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    TDesktopInfoForm form;
    form.show();
    QTest::mouseClick(form.Labels().LabelUrl, Qt::LeftButton);
    // Taken back before the check, since the handler is a local object that ends with this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(recorder.Urls, QList<QUrl>({QUrl(TInfoLabels::Url())}));
}

TEST_F(InfoSettingsTest, SettingsPageKeepsThePasswordRowOnlyForUsersWhoMayChangeIt)
{
    DesktopMode = false;
    struct Case
    {
        bool Active;
        QString User;
        QString Domain;
        // Whether the password row is expected. In these cases it takes a logged-on user without a
        // domain whose name is neither Sys nor Demo; "dEMO" shows that case does not matter there.
        bool Row;
    };
    const QList<Case> cases = {
        {true, QStringLiteral("Anna"), QString(), true},
        {true, QStringLiteral("Anna"), QStringLiteral("CORP"), false},
        {true, QStringLiteral("Sys"), QString(), false},
        {true, QStringLiteral("dEMO"), QString(), false},
        {false, QStringLiteral("Anna"), QString(), false},
    };
    for (const Case &c : cases) {
        LogOn(c.User, c.Domain);
        if (!c.Active)
            Connection.SetUid(QString());
        // The pointer turns null when the page is deleted, which lets the end of the round prove
        // that OK really disposed of it.
        QPointer<TAppSettingsForm> page = new TAppSettingsForm;
        page->ShowPage();
        QCoreApplication::processEvents();
        EXPECT_EQ(page->EditPassword() != nullptr, c.Row) << c.User.toStdString();
        EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("LabelPassword")) != nullptr, c.Row);
        // Index 0 stands for English, which SetUp has chosen; the next test uses index 1 for
        // German.
        EXPECT_EQ(page->EditLanguage()->currentIndex(), 0);
        EXPECT_EQ(page->Labels().LabelVersion->text(), QStringLiteral("Version 5.1.1"));
        // The note follows right below the language, or below the password row.
        const QWidget *above = c.Row ? static_cast<QWidget *>(page->EditPassword())
                                     : static_cast<QWidget *>(page->EditLanguage());
        EXPECT_GE(page->LabelInfo()->y(), above->geometry().bottom());
        if (c.Row)
            TestSupport::saveScreenshot(page, QStringLiteral("AppSettingsForm"));
        else if (c.Domain.isEmpty() && c.Active)
            TestSupport::saveScreenshot(page, QStringLiteral("AppSettingsFormWithoutPassword"));
        page->ButtonOkClick();
        // Deletion was merely posted by the click. No event loop runs in the test, so the event is
        // sent by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull());
    }
}

TEST_F(InfoSettingsTest, ChoosingGermanSwitchesAtOnceAndIsKeptForTheNextStart)
{
    DesktopMode = false;
    LanguageHost host;
    // Has to come before the page is created, because the page takes the registered host as its
    // parent.
    SetMainWindowHost(&host);
    host.show();
    LogOn(QStringLiteral("Anna"), QString());
    auto *page = new TAppSettingsForm;
    EXPECT_EQ(page->parentWidget(), &host);
    // Presetting the choice while the page is not shown changes nothing.
    page->EditLanguage()->setCurrentIndex(1);
    EXPECT_EQ(Language.Id(), QStringLiteral("EN"));
    // Back to the first entry, so that choosing index 1 below is a real change; a combo box sends
    // no change signal for the index it already has.
    page->EditLanguage()->setCurrentIndex(0);
    page->ShowPage();

    page->EditLanguage()->setCurrentIndex(1);
    EXPECT_EQ(Language.Id(), QStringLiteral("DE"));
    EXPECT_EQ(host.Updates, 1);
    EXPECT_EQ(host.Caption->text(), Language.LnStr(QStringLiteral("Password"), false));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("LabelLanguage"))->text(),
              Language.LnStr(QStringLiteral("Language"), false));
    EXPECT_EQ(page->Labels().LabelApp->text(), QStringLiteral("Korvel"));
    // Read through a new TRegistryIni, so the check covers what was stored and not just what the
    // language object holds.
    EXPECT_EQ(TRegistryIni(SettingsFileName)
                  .ReadString(QStringLiteral("StartForm"), QStringLiteral("Language"), {}),
              QStringLiteral("DE"));

    // "Change" shows the password page over the main window, without waiting.
    page->EditPassword()->click();
    // The click has already returned, so the page can be looked up among the host's children and
    // closed from here.
    auto *password = host.findChild<TAppEditPasswordForm *>();
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->isVisible());
    password->close();
    page->close();
    // Sends the pending deletions while the host, a local object, still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

#include "InfoSettingsTest.moc"
