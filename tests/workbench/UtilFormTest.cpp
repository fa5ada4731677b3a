/*
 * Checks how forms get their translated texts and their menu images. Form builds one window with
 * many kinds of component, captioned in English; the tests run TranslateForm, TranslateComponents
 * or SetMenuImages over it and look at the captions and icons afterwards. The outcome depends on
 * global state, namely GlobalLanguage, DesktopMode and the main window host, which has to be set
 * before the call. A worksheet frame and file tabs sit in the same window to show that their words
 * stay as they are.
 */
#include "UtilForm.h"
#include "DesignTabControl.h"
#include "IntFrame.h"
#include "Language.h"
#include "UtilGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Supplies an image for the indexes used here, so that an icon still missing after SetMenuImages
// was left out by that function and not by the host. The index becomes the red part of the colour
// and so has to lie within 0 to 255; the tests use 17 and 41.
class ImageHost : public IMainWindowHost
{
public:
    QWidget *HostWindow() const override { return nullptr; }
    QPixmap MenuImage(int index) const override
    {
        QPixmap image(16, 16);
        image.fill(QColor(index, 0, 0));
        return image;
    }
};

class UtilFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Language.SetId(QStringLiteral("DE"));
        GlobalLanguage = &Language;
        // The desktop layout is the usual case here; the phone test switches it off itself.
        DesktopMode = true;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and must not outlive it.
        GlobalLanguage = nullptr;
        DesktopMode = true;
    }
    TLanguage Language;
};

struct Form
{
    // The widgets below hang under this window through Qt's parent links and are deleted with it,
    // so the raw pointers are good only as long as the Form lives.
    QMainWindow window;
    QMenu *fileMenu = nullptr;
    QAction *open = nullptr;
    QAction *separator = nullptr;
    QMenuBar *panelBar = nullptr;
    QMenu *popup = nullptr;
    QLabel *label = nullptr;
    QLabel *dash = nullptr;
    QPushButton *button = nullptr;
    QCheckBox *check = nullptr;
    QComboBox *combo = nullptr;
    QTableWidget *grid = nullptr;
    QTabWidget *tabs = nullptr;
    // The program's own tabs of open worksheets, showing a worksheet whose words are its own.
    TDesignTabControl *fileTabs = nullptr;
    QAction *toolAction = nullptr;
    TIntFrame *frame = nullptr;
    QLabel *frameLabel = nullptr;
    QTabBar *frameTabs = nullptr;
    QMenu *framePopup = nullptr;

    Form()
    {
        window.setObjectName(QStringLiteral("DesktopTestForm"));
        window.setWindowTitle(QStringLiteral("Database"));
        fileMenu = window.menuBar()->addMenu(QStringLiteral("File"));
        open = fileMenu->addAction(QStringLiteral("Open"));
        separator = fileMenu->addSeparator();
        QMenu *sub = fileMenu->addMenu(QStringLiteral("Language"));
        sub->addAction(QStringLiteral("German"));
        auto *central = new QWidget(&window);
        auto *layout = new QVBoxLayout(central);
        window.setCentralWidget(central);
        panelBar = new QMenuBar(central);
        panelBar->addAction(QStringLiteral("Expand"));
        layout->addWidget(panelBar);
        popup = new QMenu(&window);
        popup->addAction(QStringLiteral("Copy"));
        label = new QLabel(QStringLiteral("Password"), central);
        // A caption without a word, which has to come through translation unchanged.
        dash = new QLabel(QStringLiteral("-"), central);
        button = new QPushButton(QStringLiteral("Cancel"), central);
        check = new QCheckBox(QStringLiteral("Save Password"), central);
        combo = new QComboBox(central);
        combo->addItems({QStringLiteral("Open"), QStringLiteral("Close")});
        grid = new QTableWidget(0, 1, central);
        grid->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Database")));
        tabs = new QTabWidget(central);
        tabs->addTab(new QWidget, QStringLiteral("User"));
        fileTabs = new TDesignTabControl(central);
        // Created without a parent; addTab takes it over.
        auto *tab = new TDesignTab;
        fileTabs->addTab(tab, QStringLiteral("Filters"));
        auto *toolBar = new QToolBar(&window);
        toolAction = toolBar->addAction(QStringLiteral("Refresh"));
        frame = new TIntFrame(tab);
        tab->SetFrame(frame);
        // The same word as on the label outside the frame. That one gets translated, so this one
        // can keep its English only because of where it sits.
        frameLabel = new QLabel(QStringLiteral("Password"), frame);
        frameTabs = new QTabBar(frame);
        frameTabs->addTab(QStringLiteral("Data"));
        framePopup = new QMenu(frame);
        framePopup->addAction(QStringLiteral("Paste"));
    }
};

TEST_F(UtilFormTest, TranslatesEveryKindOfComponentOnce)
{
    Form form;
    TranslateForm(&form.window);
    EXPECT_EQ(form.window.windowTitle(), QStringLiteral("Datenbank"));
    EXPECT_EQ(form.fileMenu->title(), Language.LnStr(QStringLiteral("File"), false));
    EXPECT_EQ(form.open->text(), Language.LnStr(QStringLiteral("Open"), false));
    // The comparison with LnStr would also hold if the word came back unchanged, so one caption
    // has to differ from the English.
    EXPECT_NE(form.open->text(), QStringLiteral("Open"));
    EXPECT_EQ(form.label->text(), Language.LnStr(QStringLiteral("Password"), false));
    EXPECT_EQ(form.dash->text(), QStringLiteral("-"));
    EXPECT_EQ(form.button->text(), Language.LnStr(QStringLiteral("Cancel"), false));
    EXPECT_EQ(form.check->text(), Language.LnStr(QStringLiteral("Save Password"), false));
    EXPECT_EQ(form.combo->itemText(1), Language.LnStr(QStringLiteral("Close"), false));
    EXPECT_EQ(form.grid->horizontalHeaderItem(0)->text(), QStringLiteral("Datenbank"));
    EXPECT_EQ(form.tabs->tabText(0), Language.LnStr(QStringLiteral("User"), false));
    EXPECT_EQ(form.popup->actions().at(0)->text(), Language.LnStr(QStringLiteral("Copy"), false));
    EXPECT_EQ(form.panelBar->actions().at(0)->text(),
              Language.LnStr(QStringLiteral("Expand"), false));
    EXPECT_EQ(form.toolAction->text(), Language.LnStr(QStringLiteral("Refresh"), false));
    // Translating a form also sets the margins of a menu bar inside it, to 1 on each side.
    EXPECT_EQ(form.panelBar->contentsMargins(), QMargins(1, 1, 1, 1));
    // In the File menu Open is action 0, the separator 1 and the Language submenu 2; its first
    // entry shows that nested menus are reached.
    const QAction *german = form.fileMenu->actions().at(2)->menu()->actions().at(0);
    EXPECT_EQ(german->text(), QStringLiteral("Deutsch"));
}

TEST_F(UtilFormTest, LeavesFramesAndFileTabsAlone)
{
    Form form;
    TranslateForm(&form.window);
    // The ordinary tab widget in the same window does get its tab translated; the tabs of open
    // worksheets do not.
    EXPECT_EQ(form.fileTabs->tabText(0), QStringLiteral("Filters"));
    EXPECT_EQ(form.frameLabel->text(), QStringLiteral("Password"));
    EXPECT_EQ(form.frameTabs->tabText(0), QStringLiteral("Data"));
    EXPECT_EQ(form.framePopup->actions().at(0)->text(), QStringLiteral("Paste"));
}

TEST_F(UtilFormTest, ExcludedComponentsKeepTheirText)
{
    Form form;
    TranslateComponents(&form.window, {form.label, form.button});
    EXPECT_EQ(form.label->text(), QStringLiteral("Password"));
    EXPECT_EQ(form.button->text(), QStringLiteral("Cancel"));
    // Not in the list of exclusions, so its new text shows that the call did translate and that
    // the other two were really skipped.
    EXPECT_NE(form.check->text(), QStringLiteral("Save Password"));
}

TEST_F(UtilFormTest, PhoneLayoutLeavesMenusUntranslated)
{
    // Switched off before the form is built and translated; TearDown switches it on again for the
    // next test.
    DesktopMode = false;
    Form form;
    TranslateForm(&form.window);
    EXPECT_EQ(form.open->text(), QStringLiteral("Open"));
    EXPECT_EQ(form.popup->actions().at(0)->text(), QStringLiteral("Copy"));
    // Only menus are left out in this mode; a label still changes.
    EXPECT_NE(form.label->text(), QStringLiteral("Password"));
}

TEST_F(UtilFormTest, EnglishChangesNoTextButSetsMenuBarMargins)
{
    // Replaces the German that SetUp chose. GlobalLanguage points at this same object, so it needs
    // no new assignment.
    Language.SetId(QStringLiteral("EN"));
    Form form;
    TranslateForm(&form.window);
    EXPECT_EQ(form.open->text(), QStringLiteral("Open"));
    EXPECT_EQ(form.label->text(), QStringLiteral("Password"));
    // The margins do not depend on the language: they are set even when no text changes.
    EXPECT_EQ(form.panelBar->contentsMargins(), QMargins(1, 1, 1, 1));
}

TEST_F(UtilFormTest, MenuImagesOnlyForDesktopForms)
{
    ImageHost host;
    SetMainWindowHost(&host);
    Form form;
    form.open->setProperty(MenuImageIndexProperty, 17);
    // The popup belongs to the worksheet frame, whose words translation leaves alone.
    form.framePopup->actions().at(0)->setProperty(MenuImageIndexProperty, 41);
    SetMenuImages(&form.window);
    EXPECT_FALSE(form.open->icon().isNull());
    // Images, unlike translations, do reach into the frame.
    EXPECT_FALSE(form.framePopup->actions().at(0)->icon().isNull());

    // The same caption and the same index 17 as above, with the host still set and DesktopMode
    // still on, yet no icon is expected: what decides is the form.
    QDialog phone;
    phone.setObjectName(QStringLiteral("AppLogonForm"));
    auto *menu = new QMenu(&phone);
    QAction *item = menu->addAction(QStringLiteral("Open"));
    item->setProperty(MenuImageIndexProperty, 17);
    SetMenuImages(&phone);
    EXPECT_TRUE(item->icon().isNull());
    // The host is a local of this test, so the global has to let go of it before the test returns.
    SetMainWindowHost(nullptr);
}

} // namespace
