/*
 * Drives the worksheet's tab control on a frame that is really shown and checks what a user or a
 * designer would notice: pages and their names, captions, the text form, clicks, and where the
 * tabs stand. The fixture nests a control in a grid in a frame and puts recording doubles behind
 * the global design hooks, so a test acts on the control and then reads what the doubles caught.
 * Those hooks and the mode flags are shared by the whole process, which is why they are set before
 * a test and put back after it.
 */
#include "IntTabControl.h"
#include "DesignDoubles.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <functional>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The tab editor as the tab control sees it: counts what it is asked to open.
class TRecordingTabEditors : public ITabControlEditors
{
public:
    // Keeps one entry per call, repeats included, so two openings of the same control can be told
    // from one.
    void OpenTabControlEditor(TIntTabControl *control) override { Opened.append(control); }
    QList<TIntTabControl *> Opened;
};

class IntTabControlTest : public ::testing::Test
{
protected:
    // Runs before each test, so registering the classes must bear being repeated within one
    // process.
    void SetUp() override
    {
        RegisterWorksheetClasses();
        GlobalDesignSelection = &Selection;
        SetDesignTabs(&Tabs);
        SetWorksheetEditors(&Editors);
        SetTabControlEditors(&TabEditors);
        Frame.resize(320, 240);
        Grid = new TIntGrid(&Frame);
        Grid->setObjectName(u"Grid"_s);
        Grid->Init(1, 1, false, 0xFFFFFFFF);
        Control = new TIntTabControl(Grid);
        Control->setObjectName(u"TabControl"_s);
        // Init makes the first page: the first test finds a page count of 1 without having called
        // CreateTab.
        Control->Init();
        // Shown and aligned before the test body, because isVisible() needs every ancestor shown
        // and the mouse tests need tab rectangles that come from a real layout.
        Frame.show();
        Frame.AlignChildren();
        Grid->AlignChildren();
    }
    void TearDown() override
    {
        // The hooks point at members of this fixture, so they are cleared before those members are
        // destroyed. TearDown also runs after a failed ASSERT, so design mode cannot leak into the
        // next test.
        GlobalDesignSelection = nullptr;
        SetDesignTabs(nullptr);
        SetWorksheetEditors(nullptr);
        SetTabControlEditors(nullptr);
        DesignMode = false;
        DesktopMode = true;
    }

    TRecordingSelection Selection;
    TRecordingTabs Tabs;
    TRecordingEditors Editors;
    TRecordingTabEditors TabEditors;
    TIntFrame Frame;
    TIntGrid *Grid = nullptr;
    TIntTabControl *Control = nullptr;
};

TEST_F(IntTabControlTest, NewControlHasOnePageWithALayout)
{
    ASSERT_EQ(Control->PageCount(), 1);
    TIntTab *page = Control->ShownPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Text(), u"New"_s);
    EXPECT_EQ(page->objectName(), u"Tab"_s);
    EXPECT_EQ(Control->TabBar()->tabText(0), u"New"_s);
    const auto grids = page->findChildren<TIntGrid *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(grids.size(), 1);
    EXPECT_EQ(grids.first()->objectName(), u"Grid1"_s); // "Grid" is the worksheet's
    EXPECT_EQ(grids.first()->ColumnCollection()->Count(), 10);
    // A page counts as empty when it has no layout grid; the page without one further down gives
    // true.
    EXPECT_FALSE(page->CheckEmpty());
    EXPECT_TRUE(IsOnShownTab(grids.first()));
    // The options are one string and count() looks for a substring, so this expects four options
    // that begin with or equal ioDropTo.
    EXPECT_EQ(Control->IntOptions().count(u"ioDropTo"_s), 4);
    EXPECT_EQ(page->IntOptions(), u"ioEditPaste,ioEditClear,ioLayout"_s);
}

TEST_F(IntTabControlTest, PagesAreNamedAcrossTheWorksheet)
{
    // Names are given in order of creation: Tab went to the fixture's control, Tab1 goes to this
    // control's Init and Tab2 to the CreateTab after it. The loop walks control by control, hence
    // Tab, Tab2, Tab1.
    auto *second = new TIntTabControl(Grid);
    second->Init();
    Control->CreateTab(u"Two"_s);
    QStringList names;
    for (const TIntTabControl *control : {Control, second}) {
        for (int i = 0; i < control->PageCount(); ++i)
            names.append(control->Page(i)->objectName());
    }
    EXPECT_EQ(names, (QStringList{u"Tab"_s, u"Tab2"_s, u"Tab1"_s}));
    // The page made last is shown; the other page's layout is hidden from the worksheet.
    EXPECT_EQ(Control->TabIndex(), 1);
    EXPECT_FALSE(IsOnShownTab(Control->Page(0)->findChild<TIntGrid *>()));
}

TEST_F(IntTabControlTest, AfterDropAsksForTheCaption)
{
    Editors.Answer = u"Sales"_s;
    EXPECT_TRUE(Control->AfterDrop());
    EXPECT_EQ(Editors.Captions.last(), u"Caption"_s);
    // The prompt is offered the caption the page has now, not an empty text.
    EXPECT_EQ(Editors.Texts.last(), u"New"_s);
    EXPECT_FALSE(Editors.AllowEmpty);
    EXPECT_EQ(Control->TabBar()->tabText(0), u"Sales"_s);
    // With Ok false the double reports a prompt that was not confirmed, and AfterDrop hands that
    // on as false.
    Editors.Ok = false;
    EXPECT_FALSE(Control->AfterDrop());
}

TEST_F(IntTabControlTest, TextFormRoundTripsPages)
{
    Control->Page(0)->SetText(u"Regions"_s);
    TIntTab *second = Control->CreateTab(u"Products"_s);
    // The label sits in the second page's layout grid, so the text has to carry control, page,
    // grid and label, each nested in the one before.
    auto *label = new TIntLabel(second->findChild<TIntGrid *>());
    label->setObjectName(u"Label"_s);
    label->Init();
    // CreateTab left the new page shown. Going back to 0 proves that the index is read from the
    // text and is not simply the last page made.
    Control->SetTabIndex(0);
    QString text;
    int count = 0;
    ASSERT_TRUE(SaveComponentsText({Control}, &Frame, text, count));
    // A separate frame has all names free, so the copy can keep them; one renamed object would
    // already break the comparison of the two texts at the end.
    TIntFrame other;
    auto *target = new TIntGrid(&other);
    QList<QObject *> read;
    ASSERT_TRUE(LoadComponentsText(text, &other, target, read));
    ASSERT_EQ(read.size(), 1);
    auto *copy = qobject_cast<TIntTabControl *>(read.first());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->PageCount(), 2);
    EXPECT_EQ(copy->Page(0)->Text(), u"Regions"_s);
    EXPECT_EQ(copy->Page(1)->Text(), u"Products"_s);
    EXPECT_EQ(copy->TabBar()->tabText(1), u"Products"_s);
    EXPECT_EQ(copy->TabIndex(), 0);
    EXPECT_TRUE(copy->Page(1)->findChild<TIntLabel *>());
    QString again;
    ASSERT_TRUE(SaveComponentsText({copy}, &other, again, count));
    EXPECT_EQ(again, text);
}

TEST_F(IntTabControlTest, BrokenTextOpensWithoutACrash)
{
    // Two faults in one text: index 7 where only one page exists, and a page without a layout
    // grid. The index must end at 0 and the page must stay, reported as empty.
    const QString text = u"object Tabs: TIntTabControl\n  TabIndex = 7\n"
                         u"  object Bare: TIntTab\n    Text = 'No layout'\n  end\nend\n"_s;
    QList<QObject *> read;
    LoadComponentsText(text, &Frame, Grid, read);
    ASSERT_EQ(read.size(), 1);
    auto *copy = qobject_cast<TIntTabControl *>(read.first());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->PageCount(), 1);
    EXPECT_EQ(copy->TabIndex(), 0);
    EXPECT_TRUE(copy->Page(0)->CheckEmpty());
}

TEST_F(IntTabControlTest, DoubleClickOpensTheEditorOnlyInDesignMode)
{
    QTabBar *bar = Control->TabBar();
    const QPoint header = bar->tabRect(0).center();
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, header);
    EXPECT_TRUE(TabEditors.Opened.isEmpty());
    DesignMode = true;
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, header);
    // The page body opens the editor just as its header does, which gives the second of the two
    // entries.
    QTest::mouseDClick(Control->Page(0), Qt::LeftButton);
    EXPECT_EQ(TabEditors.Opened, (QList<TIntTabControl *>{Control, Control}));
    // The header stands for its page in a press.
    QTest::mousePress(bar, Qt::LeftButton, Qt::ShiftModifier, header);
    // last() must not be called on an empty list, so this check has to stop the test first.
    ASSERT_FALSE(Selection.Clicked.isEmpty());
    EXPECT_EQ(Selection.Clicked.last(), Control->Page(0));
    EXPECT_FALSE(TestSupport::saveScreenshot(&Frame, u"tab-control"_s).isEmpty());
}

// The tabs stand above the pages, below them, not at all, or as dots below them; the pages take
// the rest of the control.
TEST_F(IntTabControlTest, TabPositionPlacesTheTabsAndThePages)
{
    struct Case
    {
        TTabPosition position;
        bool tabsShown;
        // Read only where the tabs are shown, so its value in the None row has no effect.
        bool tabsBelow;
        const char *tabText;
    };
    // Each row starts from the state the row before left. Top after None proves that hidden tabs
    // come back, and Dots stands last so that the screenshot shows the dots.
    const Case cases[] = {
        {TTabPosition::PlatformDefault, true, false, "New"},
        {TTabPosition::Bottom, true, true, "New"},
        {TTabPosition::None, false, false, "New"},
        {TTabPosition::Top, true, false, "New"},
        {TTabPosition::Dots, true, true, "\u25CF"},
    };
    auto *stack = Control->findChild<QStackedWidget *>();
    ASSERT_NE(stack, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        Control->SetTabPosition(c.position);
        // Lets posted layout and show events run, so the geometry read below belongs to the new
        // position.
        QCoreApplication::processEvents();
        QTabBar *bar = Control->TabBar();
        EXPECT_EQ(bar->isVisible(), c.tabsShown);
        EXPECT_EQ(bar->tabText(0), QString::fromUtf8(c.tabText));
        // The tooltip keeps the caption even where the tab's text is only a dot.
        EXPECT_EQ(bar->tabToolTip(0), u"New"_s);
        const QRect pages = stack->geometry();
        EXPECT_EQ(pages.height(), Control->height() - (c.tabsShown ? bar->height() : 0));
        // QRect's bottom() is top + height - 1: pages of height 200 starting at 0 end at 199, so a
        // bar below them at 200 passes the comparison and a bar at 0 does not.
        if (c.tabsShown)
            EXPECT_EQ(bar->geometry().top() >= pages.bottom(), c.tabsBelow);
        else
            EXPECT_EQ(pages.top(), 0);
    }
    TestSupport::saveScreenshot(&Frame, u"tab-control-dots"_s);
}

} // namespace

namespace {

// However a page leaves (freed from outside, deleted, moved), the header keeps one tab per page
// with its caption, and the current tab is the shown page's.
TEST_F(IntTabControlTest, HeaderFollowsThePagesHoweverAPageGoes)
{
    struct Case
    {
        const char *name;
        int shown;                                    // the page shown before
        std::function<void(TIntTabControl *)> change; // what happens to the pages
        QStringList captions;                         // the pages after, in order
        QString shownAfter;
    };
    const Case cases[] = {
        {"the shown middle page freed",
         1,
         [](TIntTabControl *c) { delete c->Page(1); },
         {u"New"_s, u"Three"_s},
         u"Three"_s},
        {"the shown last page freed",
         2,
         [](TIntTabControl *c) { delete c->Page(2); },
         {u"New"_s, u"Two"_s},
         u"Two"_s},
        {"a hidden page before the shown one freed",
         2,
         [](TIntTabControl *c) { delete c->Page(0); },
         {u"Two"_s, u"Three"_s},
         u"Three"_s},
        {"the shown page moved first",
         2,
         [](TIntTabControl *c) { c->MovePage(2, 0); },
         {u"Three"_s, u"New"_s, u"Two"_s},
         u"Three"_s},
        {"the first page deleted",
         0,
         [](TIntTabControl *c) { c->DeletePage(0); },
         {u"Two"_s, u"Three"_s},
         u"Two"_s},
        {"every page freed",
         1,
         [](TIntTabControl *c) {
             // Ends only because the control notices each delete at once and lowers its page
             // count.
             while (c->PageCount() > 0)
                 delete c->Page(0);
         },
         {},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new control per row, since the changes destroy pages. Its pages are New, Two and
        // Three, with Three shown until SetTabIndex picks the row's page.
        auto *control = new TIntTabControl(Grid);
        control->Init();
        control->CreateTab(u"Two"_s);
        control->CreateTab(u"Three"_s);
        control->SetTabIndex(c.shown);
        control->setGeometry(0, 0, 300, 200);
        control->show();
        // Example: with page 2 shown and page 0 deleted, Three must stay shown although its index
        // drops to 1.
        c.change(control);
        QStringList captions, tabs;
        for (int i = 0; i < control->PageCount(); ++i)
            captions.append(control->Page(i)->Text());
        for (int i = 0; i < control->TabBar()->count(); ++i)
            tabs.append(control->TabBar()->tabText(i));
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(tabs, c.captions);
        EXPECT_EQ(control->ShownPage() ? control->ShownPage()->Text() : QString(), c.shownAfter);
        // A QTabBar without tabs has the current index -1, so the control's own index is compared
        // only while pages are left.
        EXPECT_EQ(control->TabBar()->currentIndex(),
                  control->PageCount() > 0 ? control->TabIndex() : -1);
        // A click on each tab shows that tab's page.
        for (int i = 0; i < control->TabBar()->count(); ++i) {
            QTest::mouseClick(control->TabBar(), Qt::LeftButton, {},
                              control->TabBar()->tabRect(i).center());
            EXPECT_EQ(control->ShownPage(), control->Page(i));
        }
        delete control;
    }
}

} // namespace
