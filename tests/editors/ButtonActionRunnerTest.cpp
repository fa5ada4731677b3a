#include "ButtonActionRunner.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "IntButton.h"
#include "IntFieldFilter.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntItemsFilter.h"
#include "IntLabel.h"
#include "IntObjectOperations.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "ObjectChoosers.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "../workbench/StartFormSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace ButtonActions;

const QString Worksheet = uR"(object IntFrame: TIntFrame
  object GridWorksheet: TIntGrid
    Align = Client
  end
end)"_s;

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
    void ScrollContentBy(int dx, int dy) override { Steps.append(QPoint(dx, dy)); }
    QList<QPoint> Steps;
};

// A record table that notes every operation a button action calls on it, as "name operation" or
// "name operation(argument)".
// The table's own drill-down, input, text and share operations are overridden.
class TOperationsDouble : public TIntTable, public IDimensionObject, public ISparkDimensionObject
{
public:
    TOperationsDouble(QWidget *parent, const QString &name, QStringList &log)
        : TIntTable(parent)
        , Log(log)
    {
        setObjectName(name);
    }
    void Drilldown() override { Note(u"Drilldown"_s); }
    void OpenInput() override { Note(u"OpenInput"_s); }
    void OpenText(const QString &fieldCaption) override { Note(u"OpenText"_s, fieldCaption); }
    void ChangeDimension(const QString &dimension) override
    {
        Note(u"ChangeDimension"_s, dimension);
    }
    void ChangeSparkDimension(const QString &dimension) override
    {
        Note(u"ChangeSparkDimension"_s, dimension);
    }
    void ShareObject() override { Note(u"ShareObject"_s); }

protected:
    void Note(const QString &operation, const QString &argument = QString())
    {
        QString line = objectName() + u' ' + operation;
        if (!argument.isNull())
            line += u'(' + argument + u')';
        Log.append(line);
    }

private:
    QStringList &Log;
};

// A tree: it has a tree picker of its own and is told the sender that opens it.
class TTreeDouble : public TOperationsDouble, public ITreeReferenceObject
{
public:
    using TOperationsDouble::TOperationsDouble;
    void TreeReference(QObject *sender) override
    {
        Note(u"TreeReference"_s, sender ? sender->objectName() : u"none"_s);
    }
};

// The choosers of the desktop layout, noting what they are asked to open.
class TChoosersDouble : public IObjectChoosers
{
public:
    void OpenDivision(QObject *sender, const QString &name) override
    {
        Log.append(u"Division "_s + sender->objectName() + u" ["_s + name + u']');
    }
    void OpenSubtable(QObject *object, QObject *sender) override
    {
        Log.append(u"Subtable "_s + object->objectName() + u' ' + sender->objectName());
    }
    void OpenSubtree(QObject *tree, QObject *sender) override
    {
        Log.append(u"Subtree "_s + tree->objectName() + u' ' + sender->objectName());
    }
    void OpenTree(QObject *tree, QObject *sender) override
    {
        Log.append(u"Tree "_s + tree->objectName() + u' ' + sender->objectName());
    }
    QStringList Log;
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
        GlobalConnection = &Connection;
        Tabs = Form->TabControl();
        Tabs->OpenStartWorksheet();
        ASSERT_TRUE(Tabs->StartFrame());
    }
    void TearDown() override
    {
        GlobalConnection = FormConnection;
        Form.reset();
        SetButtonActionRunner(nullptr);
        SetObjectChoosers(true, nullptr);
    }

    // A button on the worksheet shown now.
    TIntButton *NewButton(const QString &name)
    {
        TIntFrame *frame = Tabs->FocusedFrame();
        auto *button = new TIntButton(frame->findChild<TIntGrid *>());
        button->setObjectName(name);
        return button;
    }

    QString Focused() const { return Tabs->FocusedFile(); }

    // The targets of the object actions on the worksheet shown now: a table, a tree (both noting
    // their operations into the log) and a label, which has none of them.
    void AddTargets(QStringList &log)
    {
        TIntGrid *grid = Tabs->FocusedFrame()->findChild<TIntGrid *>();
        new TOperationsDouble(grid, u"TableSales"_s, log);
        new TTreeDouble(grid, u"TreeAreas"_s, log);
        (new TIntLabel(grid))->setObjectName(u"LabelNote"_s);
    }

    TestSupport::MessageRecorder Messages{QMessageBox::Cancel};
    TestServer Server;
    TConnection Connection;
    TConnection *FormConnection = nullptr;
    std::unique_ptr<TStartForm> Form;
    TDesignTabControl *Tabs = nullptr;
};

TEST_F(ButtonActionRunnerTest, OpenStartAndExclusive)
{
    TIntButton *start = NewButton(u"Button"_s);
    RunButtonAction(start, baStart, QString(), QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 1); // on the start worksheet: nothing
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
    RunButtonAction(exclusive, baOpenExclusive, u"B"_s, QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 2); // the start worksheet stays
    EXPECT_EQ(Focused(), u"B"_s);

    RunButtonAction(NewButton(u"Back"_s), baStart, QString(), QString());
    EXPECT_EQ(Tabs->VisibleTabCount(), 1);
    EXPECT_EQ(Tabs->FocusedFrame(), Tabs->StartFrame());
}

TEST_F(ButtonActionRunnerTest, ScrollByNinetyPercent)
{
    TIntFrame *frame = Tabs->FocusedFrame();
    auto *grid = new TScrollGridDouble(frame->findChild<TIntGrid *>());
    grid->setObjectName(u"Table1"_s);
    grid->resize(500, 200);
    TIntButton *button = NewButton(u"Button"_s);
    for (TButtonAction action : {baScrollRight, baScrollLeft, baScrollDown, baScrollUp})
        RunButtonAction(button, action, u"table1"_s, QString());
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
    RunButtonAction(button, baClear, u"FilterRegion;Unknown"_s, QString());
    EXPECT_TRUE(region->Items().isEmpty());
    EXPECT_EQ(price->Item(), u"Less=20"_s);
    region->SetItemsProperty({u"North=Northern region"_s});
    RunButtonAction(button, baClear, u"FilterRegion; FilterPrice"_s, QString());
    EXPECT_TRUE(region->Items().isEmpty());
    EXPECT_TRUE(price->Item().isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

struct TOperationCase
{
    TButtonAction Action;
    QString Parameter1;
    QString Parameter2;
    QString Expected; // the one noted operation, or empty for none
};

// Each action calls the operation of the named object that has it, once, with the second
// parameter where it takes one; a blank parameter, a missing target or one without the operation
// is passed over without a word.
TEST_F(ButtonActionRunnerTest, ObjectOperationsByCase)
{
    const QList<TOperationCase> cases = {
        {baDrilldown, u"TableSales"_s, QString(), u"TableSales Drilldown"_s},
        {baDrilldown, u"tablesales"_s, u"ignored"_s, u"TableSales Drilldown"_s},
        {baDrilldown, u"LabelNote"_s, QString(), QString()},
        {baDrilldown, u"Missing"_s, QString(), QString()},
        {baDrilldown, u"  "_s, QString(), QString()},
        {baInput, u"TreeAreas"_s, QString(), u"TreeAreas OpenInput"_s},
        {baInput, u"LabelNote"_s, QString(), QString()},
        {baShare, u"TableSales"_s, QString(), u"TableSales ShareObject"_s},
        {baShare, QString(), QString(), QString()},
        {baText, u"TableSales"_s, u"Revenue"_s, u"TableSales OpenText(Revenue)"_s},
        {baText, u"TableSales"_s, u" "_s, QString()},
        {baText, u" "_s, u"Revenue"_s, QString()},
        {baDimension, u"TableSales"_s, u"Month"_s, u"TableSales ChangeDimension(Month)"_s},
        {baDimension, u"TableSales"_s, QString(), QString()},
        {baDimension, u"LabelNote"_s, u"Month"_s, QString()},
        {baSparkDimension, u"TableSales"_s, u"Year"_s, u"TableSales ChangeSparkDimension(Year)"_s},
        {baSparkDimension, u"TableSales"_s, u"  "_s, QString()},
        {baTree, u"TreeAreas"_s, QString(), u"TreeAreas TreeReference(Button)"_s},
        {baTree, u"TableSales"_s, QString(), QString()},
        {baNone, u"TableSales"_s, u"Month"_s, QString()},
    };
    QStringList log;
    AddTargets(log);
    TIntButton *button = NewButton(u"Button"_s);
    for (const TOperationCase &test : cases) {
        log.clear();
        RunButtonAction(button, test.Action, test.Parameter1, test.Parameter2);
        const QStringList expected =
            test.Expected.isEmpty() ? QStringList() : QStringList{test.Expected};
        EXPECT_EQ(log, expected) << QVariant::fromValue(test.Action).toString().toStdString()
                                 << " [" << test.Parameter1.toStdString() << "] ["
                                 << test.Parameter2.toStdString() << "]";
    }
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// Division, subtable and subtree open the chooser of the layout in force with the button as
// sender: division for the name as written (blank: every data object), subtable for a data object,
// subtree for a tree only. Without choosers nothing opens.
TEST_F(ButtonActionRunnerTest, ChoosersOpenForTheirObjects)
{
    QStringList log;
    AddTargets(log);
    TIntButton *button = NewButton(u"Button"_s);
    const auto runAll = [button] {
        RunButtonAction(button, baDivision, u" TableSales "_s, QString());
        RunButtonAction(button, baDivision, QString(), QString());
        for (const QString &name : {u"TableSales"_s, u"TreeAreas"_s, u"LabelNote"_s, u"X"_s}) {
            RunButtonAction(button, baSubtable, name, QString());
            RunButtonAction(button, baSubtree, name, QString());
        }
    };
    runAll(); // no choosers registered
    TChoosersDouble choosers;
    SetObjectChoosers(true, &choosers);
    SetObjectChoosers(false, nullptr);
    runAll();
    EXPECT_EQ(choosers.Log,
              (QStringList{u"Division Button [ TableSales ]"_s, u"Division Button []"_s,
                           u"Subtable TableSales Button"_s, u"Subtable TreeAreas Button"_s,
                           u"Subtree TreeAreas Button"_s}));
    // The phone layout has its own set.
    choosers.Log.clear();
    DesktopMode = false;
    runAll();
    DesktopMode = true;
    EXPECT_TRUE(choosers.Log.isEmpty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace
