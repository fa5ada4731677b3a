/*
 * Runs button actions on a live main window fed by a test server and checks what they do to tabs,
 * scrolling and filters. The fixture connects, opens the start worksheet and swaps its own
 * connection in for the global one. Each test puts controls on the grid of the focused worksheet,
 * calls RunButtonAction with an action and a target string, then reads the tabs, the recorded
 * scroll steps, the filters or the recorded messages.
 */
#include "ButtonActionRunner.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "IntButton.h"
#include "IntFieldFilter.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntItemsFilter.h"
#include "IntObjectOperations.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace ButtonActions;

// Every rule serves this one layout. It needs its grid: the tests look it up with findChild and
// make it the parent of their controls.
const QString Worksheet = uR"(object IntFrame: TIntFrame
  object GridWorksheet: TIntGrid
    Align = Client
  end
end)"_s;

// For "B" the match line reads FILE=[App\B], followed by one quoted record for each of the five
// worksheet lines. The quotes keep the indentation; the text is not escaped, so a layout line must
// hold no double quote.
QString Rule(const QString &file)
{
    QString rule =
        u"rule GET FILE\nmatch FILE=[App\\"_s + file + u"]\noutput OK\nfield Text String\n"_s;
    for (const QString &line : Worksheet.split(u'\n'))
        rule += u"record \""_s + line + u"\"\n"_s;
    return rule;
}

// A record table that records how it is told to scroll (the grids scroll animated).
class TScrollGridDouble : public TIntTable, public IScrollObject
{
public:
    using TIntTable::TIntTable;
    // Only notes the request, in call order, so a test can compare distances without waiting for
    // an animation.
    void ScrollContentBy(int dx, int dy) override { Steps.append(QPoint(dx, dy)); }
    QList<QPoint> Steps;
};

// The main window as main() makes it, with the start worksheet open; buttons run their actions
// through the runner the workbench installs.
class ButtonActionRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        DesktopMode = true;
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(
            Server.loadFixtures(Rule(u"Start"_s) + Rule(u"Reports\\Regions"_s) + Rule(u"B"_s)));
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        Connection.SetDesigner(true);
        Connection.SetWorksheet(u"Start"_s);
        Form.reset(NewStartForm());
        // The window frees the program's connection with itself; the test's stands in meanwhile.
        FormConnection = GlobalConnection;
        // Must come before the start worksheet opens, so that global users of the connection reach
        // the test server.
        GlobalConnection = &Connection;
        Tabs = Form->TabControl();
        Tabs->OpenStartWorksheet();
        ASSERT_TRUE(Tabs->StartFrame());
    }
    void TearDown() override
    {
        // The window's own connection goes back before the window is destroyed; otherwise the
        // window would free Connection, a member that the fixture destroys itself.
        GlobalConnection = FormConnection;
        Form.reset();
        SetButtonActionRunner(nullptr);
    }

    // A button on the worksheet shown now.
    TIntButton *NewButton(const QString &name)
    {
        // Looks up the focused frame on each call, so after a tab change the button lands on the
        // new worksheet. The grid owns it.
        TIntFrame *frame = Tabs->FocusedFrame();
        auto *button = new TIntButton(frame->findChild<TIntGrid *>());
        button->setObjectName(name);
        return button;
    }

    QString Focused() const { return Tabs->FocusedFile(); }

    TestSupport::MessageRecorder Messages{QMessageBox::Cancel};
    TestServer Server;
    TConnection Connection;
    // Holds the window's connection between SetUp and TearDown.
    TConnection *FormConnection = nullptr;
    std::unique_ptr<TStartForm> Form;
    // Borrowed from Form; invalid once Form is reset.
    TDesignTabControl *Tabs = nullptr;
};

TEST_F(ButtonActionRunnerTest, OpenStartAndExclusive)
{
    TIntButton *start = NewButton(u"Button"_s);
    RunButtonAction(start, baStart, QString(), QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 1); // on the start worksheet: nothing
    // A blank file name opens no tab.
    RunButtonAction(start, baOpen, u"  "_s, QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 1);
    RunButtonAction(start, baOpen, u"Reports\\Regions"_s, QString());
    ASSERT_EQ(Tabs->VisibleTabCount(), 2);
    EXPECT_EQ(Focused(), u"Reports\\Regions"_s);

    // A modified worksheet whose close the user cancels stops the exclusive open.
    TIntButton *exclusive = NewButton(u"Button"_s);
    Tabs->FocusedFrame()->SetModified(true);
    RunButtonAction(exclusive, baOpenExclusive, u"B"_s, QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 2);
    EXPECT_EQ(Focused(), u"Reports\\Regions"_s);
    EXPECT_EQ(Messages.questions().size(), 1);
    Messages.setAnswer(QMessageBox::No);
    // The cancelled close left this button's worksheet open, so it can be used again. With No,
    // Regions closes and B opens: the count stays 2.
    RunButtonAction(exclusive, baOpenExclusive, u"B"_s, QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 2); // the start worksheet stays
    EXPECT_EQ(Focused(), u"B"_s);

    // Needs a new button, since the earlier one belonged to the worksheet just closed.
    RunButtonAction(NewButton(u"Back"_s), baStart, QString(), QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 1);
    EXPECT_EQ(Tabs->FocusedFrame(), Tabs->StartFrame());
}

TEST_F(ButtonActionRunnerTest, ScrollByNinetyPercent)
{
    TIntFrame *frame = Tabs->FocusedFrame();
    auto *grid = new TScrollGridDouble(frame->findChild<TIntGrid *>());
    grid->setObjectName(u"Table1"_s);
    // The size fixes the expected steps: 500 * 0.9 = 450 across and 200 * 0.9 = 180 down.
    grid->resize(500, 200);
    TIntButton *button = NewButton(u"Button"_s);
    // The target is "table1" while the grid is "Table1": names match regardless of case.
    for (TButtonAction action : {baScrollRight, baScrollLeft, baScrollDown, baScrollUp})
        RunButtonAction(button, action, u"table1"_s, QString());
    // An unknown target adds no step and shows no message.
    RunButtonAction(button, baScrollRight, u"Missing"_s, QString());
    EXPECT_EQ(grid->Steps, (QList<QPoint>{{450, 0}, {-450, 0}, {0, 180}, {0, -180}}));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(ButtonActionRunnerTest, ClearEmptiesEveryNamedFilter)
{
    TIntFrame *frame = Tabs->FocusedFrame();
    auto *region = new TIntItemsFilter(frame->findChild<TIntGrid *>());
    region->setObjectName(u"FilterRegion"_s);
    region->SetReference(u"Region"_s);
    region->SetItemsProperty({u"North=Northern region"_s});
    auto *price = new TIntFieldFilter(frame->findChild<TIntGrid *>());
    price->setObjectName(u"FilterPrice"_s);
    price->SetReference(u"Price"_s);
    price->SetItemProperty(u"Less=20"_s);
    TIntButton *button = NewButton(u"Button"_s);
    // The unknown name is skipped silently, and the filter not named keeps its value.
    RunButtonAction(button, baClear, u"FilterRegion;Unknown"_s, QString());
    EXPECT_TRUE(region->Items().isEmpty());
    EXPECT_EQ(price->Item(), u"Less=20"_s);
    // Filled again, or the next check would pass on a filter that was already empty.
    region->SetItemsProperty({u"North=Northern region"_s});
    // The space after the semicolon must not hide the second name.
    RunButtonAction(button, baClear, u"FilterRegion; FilterPrice"_s, QString());
    EXPECT_TRUE(region->Items().isEmpty());
    EXPECT_TRUE(price->Item().isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace
