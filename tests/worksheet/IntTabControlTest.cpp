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
    void OpenTabControlEditor(TIntTabControl *control) override { Opened.append(control); }
    QList<TIntTabControl *> Opened;
};

class IntTabControlTest : public ::testing::Test
{
protected:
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
        Control->Init();
        Frame.show();
        Frame.AlignChildren();
        Grid->AlignChildren();
    }
    void TearDown() override
    {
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
    EXPECT_FALSE(page->CheckEmpty());
    EXPECT_TRUE(IsOnShownTab(grids.first()));
    EXPECT_EQ(Control->IntOptions().count(u"ioDropTo"_s), 4);
    EXPECT_EQ(page->IntOptions(), u"ioEditPaste,ioEditClear,ioLayout"_s);
}

TEST_F(IntTabControlTest, PagesAreNamedAcrossTheWorksheet)
{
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
    EXPECT_EQ(Editors.Texts.last(), u"New"_s);
    EXPECT_FALSE(Editors.AllowEmpty);
    EXPECT_EQ(Control->TabBar()->tabText(0), u"Sales"_s);
    Editors.Ok = false;
    EXPECT_FALSE(Control->AfterDrop());
}

TEST_F(IntTabControlTest, TextFormRoundTripsPages)
{
    Control->Page(0)->SetText(u"Regions"_s);
    TIntTab *second = Control->CreateTab(u"Products"_s);
    auto *label = new TIntLabel(second->findChild<TIntGrid *>());
    label->setObjectName(u"Label"_s);
    label->Init();
    Control->SetTabIndex(0);
    QString text;
    int count = 0;
    ASSERT_TRUE(SaveComponentsText({Control}, &Frame, text, count));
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
    QTest::mouseDClick(Control->Page(0), Qt::LeftButton);
    EXPECT_EQ(TabEditors.Opened, (QList<TIntTabControl *>{Control, Control}));
    // The header stands for its page in a press.
    QTest::mousePress(bar, Qt::LeftButton, Qt::ShiftModifier, header);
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
        bool tabsBelow;
        const char *tabText;
    };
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
        QCoreApplication::processEvents();
        QTabBar *bar = Control->TabBar();
        EXPECT_EQ(bar->isVisible(), c.tabsShown);
        EXPECT_EQ(bar->tabText(0), QString::fromUtf8(c.tabText));
        EXPECT_EQ(bar->tabToolTip(0), u"New"_s);
        const QRect pages = stack->geometry();
        EXPECT_EQ(pages.height(), Control->height() - (c.tabsShown ? bar->height() : 0));
        if (c.tabsShown)
            EXPECT_EQ(bar->geometry().top() >= pages.bottom(), c.tabsBelow);
        else
            EXPECT_EQ(pages.top(), 0);
    }
    TestSupport::saveScreenshot(&Frame, u"tab-control-dots"_s);
}

} // namespace
