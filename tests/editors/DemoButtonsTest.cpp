#include "EditorDivision.h"
#include "EditorSubtableReference.h"
#include "EditorTesting.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::ClickAsUser;
using TestSupport::WhenModal;

// A person using the demo presses every button of the start worksheet and of "Reports\Units"
// with the mouse, and sees what each does.
class DemoButtonsTest : public DemoDesignerTest
{
protected:
    void SetUp() override { StartDemoServer(); }

    // Presses the worksheet's button, which the user sees.
    void Press(TIntFrame *frame, const QString &name)
    {
        auto *button = frame->findChild<TIntButton *>(name);
        ASSERT_TRUE(button) << name.toStdString();
        EXPECT_TRUE(button->isVisible()) << name.toStdString();
        ClickAsUser(button);
        QCoreApplication::processEvents();
    }

    // The requests the start worksheet's sales table sent.
    int SalesRequests() const
    {
        int count = 0;
        for (const QByteArray &body : TestSupport::RequestBodies(Server))
            count += body.contains("SUM=[Q1].[Quarters]") ? 1 : 0;
        return count;
    }

    // The regions of the sales table's record rows.
    static QStringList Regions(const TIntTable *table)
    {
        QStringList regions;
        for (int row = 0; row < table->RowCount(); ++row) {
            if (!table->IsGroupRow(row) && !regions.contains(table->CellText(0, row)))
                regions.append(table->CellText(0, row));
        }
        return regions;
    }
};

TEST_F(DemoButtonsTest, TheStartWorksheetsButtons)
{
    TIntFrame *start = nullptr;
    TIntTable *table = nullptr;
    ASSERT_TRUE(OpenTheDemo(Form, start, table));
    auto *filter = start->findChild<TIntItemsFilter *>(u"FilterRegion"_s);
    ASSERT_TRUE(filter);
    auto *pages = start->findChild<TIntTabControl *>(u"TabActions"_s);
    ASSERT_TRUE(pages && pages->TabIndex() == 0);
    const QStringList every = Regions(table);
    EXPECT_EQ(every.size(), 4);
    Server.clearRequests();

    // "North only" selects North in the region filter; the table shows North alone.
    Press(start, u"ButtonNorth"_s);
    EXPECT_EQ(filter->Items(), QStringList{u"North=Northern region"_s});
    EXPECT_EQ(Regions(table), QStringList{u"North"_s});
    EXPECT_EQ(SalesRequests(), 1);
    TestSupport::saveScreenshot(Form, u"demo-buttons-north"_s);

    // "Clear filters" empties every filter it names: the table shows every region again.
    Press(start, u"ButtonClear"_s);
    EXPECT_TRUE(filter->Items().isEmpty());
    EXPECT_EQ(Regions(table), every);
    EXPECT_EQ(SalesRequests(), 2);

    // "Refresh" asks the server again for what every object shows.
    Press(start, u"ButtonRefresh"_s);
    EXPECT_EQ(SalesRequests(), 3);
    EXPECT_EQ(Regions(table), every);

    // "Open regions" opens "Reports\Regions" on a page of its own.
    Press(start, u"ButtonRegions"_s);
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Reports\\Regions"_s);
    EXPECT_EQ(Form->TabControl()->VisibleTabCount(), 2);
    TestSupport::saveScreenshot(Form, u"demo-buttons-regions"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
}

TEST_F(DemoButtonsTest, TheUnitsWorksheetsButtons)
{
    TIntFrame *start = nullptr;
    TIntTable *startTable = nullptr;
    ASSERT_TRUE(OpenTheDemo(Form, start, startTable));
    TIntFrame *units = nullptr;
    ASSERT_TRUE(OpenDemoWorksheet(u"Reports\\Units"_s, units));
    auto *table = units->findChild<TIntTable *>(u"TableSales"_s);
    ASSERT_TRUE(QTest::qWaitFor([table] { return table && table->RowCount() > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(table->CellText(2, 0), u"13,814,400.00"_s);

    // "Units" offers the divisions; thousands divide the table's figures and name the button.
    QStringList divisions;
    WhenModal<TEditorDivisionForm>([&divisions](TEditorDivisionForm *form) {
        divisions = ListTexts(form->List());
        TestSupport::saveScreenshot(form, u"demo-buttons-division"_s);
        form->List()->setCurrentRow(1);
        form->ButtonOk()->click();
    });
    Press(units, u"ButtonUnits"_s);
    EXPECT_GE(divisions.size(), 3);
    EXPECT_EQ(units->findChild<TIntButton *>(u"ButtonUnits"_s)->Text(), u"[1,000]"_s);
    EXPECT_EQ(table->CellText(2, 0), u"13,814.40"_s);

    // "Subtable" offers the table's subtables; the name chosen becomes the button's caption.
    QStringList subtables;
    WhenModal<TEditorSubtableReferenceForm>([&subtables](TEditorSubtableReferenceForm *form) {
        subtables = ListTexts(form->List());
        form->List()->setCurrentRow(0);
        form->ButtonOk()->click();
    });
    Press(units, u"ButtonSubtable"_s);
    EXPECT_EQ(subtables, QStringList({u"Sales North"_s, u"Sales South"_s}));
    EXPECT_EQ(table->Subtable(), u"Sales North"_s);
    EXPECT_EQ(units->findChild<TIntButton *>(u"ButtonSubtable"_s)->Text(), u"Sales North"_s);
    TestSupport::saveScreenshot(Form, u"demo-buttons-units"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
}

} // namespace
