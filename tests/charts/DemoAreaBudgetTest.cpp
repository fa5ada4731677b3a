#include "IntFrame.h"
#include "IntTree.h"
#include "SampleDataFixture.h"
#include "TestSupport.h"
#include "UtilComponents.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// The demo's "Reports\Area budget" against the sample server, whose database keeps what is
// written and adds it up.
class DemoAreaBudget : public SampleDataTest
{
protected:
    // The grid row that shows the node's caption; -1 when none does.
    static int RowOf(const TIntTree *tree, const QString &caption)
    {
        const TIntTreeColumn *fixed = tree->Columns().constFirst();
        for (int row = 0; row < tree->RowCount(); ++row) {
            if (tree->CellText(fixed, tree->CellValue(fixed, row), row).trimmed() == caption)
                return row;
        }
        return -1;
    }
    static QStringList Captions(const TIntTree *tree)
    {
        QStringList captions;
        const TIntTreeColumn *fixed = tree->Columns().constFirst();
        for (int row = 0; row < tree->RowCount(); ++row)
            captions.append(tree->CellText(fixed, tree->CellValue(fixed, row), row).trimmed());
        return captions;
    }
    static QString Budget(const TIntTree *tree, const QString &caption)
    {
        const TIntTreeColumn *budget = tree->Columns().at(1);
        const int row = RowOf(tree, caption);
        return tree->CellText(budget, tree->CellValue(budget, row), row);
    }
    // The middle of the cell of the grid column in the row, from the columns' widths.
    static QPoint CellPoint(const TIntTree *tree, int column, int row)
    {
        double left = 0;
        for (int each = 0; each < column; ++each)
            left += tree->Columns().at(each)->Width();
        const int rowHeight = tree->Grid()->RowHeight();
        return QPoint(int(left + tree->Columns().at(column)->Width() / 2),
                      rowHeight * 3 / 2 + row * rowHeight + rowHeight / 2);
    }
    // Double-clicks the cell, types the text and presses Return, as a person does.
    static void Type(TIntTree *tree, int column, int row, const QString &text)
    {
        // The editor of an earlier cell is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseDClick(tree->Grid(), Qt::LeftButton, {}, CellPoint(tree, column, row));
        ASSERT_TRUE(tree->Grid()->Editing());
        auto *editor = tree->Grid()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(DemoAreaBudget, ABudgetTypedIntoANodeIsSentForItAndKeptAfterARefresh)
{
    TIntFrame frame;
    frame.setObjectName(u"AreaBudget"_s);
    frame.resize(900, 600);
    frame.show();
    frame.SetFileName(u"Reports\\Area budget"_s);
    ASSERT_TRUE(frame.Load(true));
    auto *tree = qobject_cast<TIntTree *>(FindOwnedComponent(&frame, u"TreeBudget"_s));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->Active());
    EXPECT_TRUE(tree->Options().testFlag(TIntTable::Editing));
    // The sums stand below their regions.
    EXPECT_EQ(Captions(tree), (QStringList{u"Northern region"_s, u"Western region"_s, u"Coast"_s,
                                           u"Southern region"_s, u"All regions"_s}));
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-area-budget"_s);

    // A region: the request names the region the row shows.
    Type(tree, 1, RowOf(tree, u"Southern region"_s), u"4500"_s);
    EXPECT_EQ(Server.lastRequest().body,
              RequestBody({u"SET RECORD"_s, u"TABLE=[Budget]"_s, u"VALUE=[Budget].[4500]"_s,
                           u"ITEM=[Region].[South]"_s}));
    // An area: its budget is spread over the regions below it.
    Type(tree, 1, RowOf(tree, u"Coast"_s), u"5600"_s);
    EXPECT_EQ(
        Server.lastRequest().body,
        RequestBody({u"SPREAD RECORDS"_s, u"TABLE=[Budget]"_s, u"DISTRIBUTION=[Budget].[5600]"_s,
                     u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s,
                     u"FILTERTREE=[Region].[Budget areas].[Coast]"_s}));
    EXPECT_EQ(Budget(tree, u"Southern region"_s), u"4,500"_s);
    EXPECT_EQ(Budget(tree, u"Coast"_s), u"5,600"_s);

    // Actual is only shown.
    QTest::mouseDClick(tree->Grid(), Qt::LeftButton, {},
                       CellPoint(tree, 2, RowOf(tree, u"Southern region"_s)));
    EXPECT_FALSE(tree->Grid()->Editing());

    const qsizetype requests = Server.requestCount();
    frame.Refresh();
    EXPECT_EQ(Server.requestCount(), requests + 1);
    EXPECT_TRUE(Server.lastRequest().body.startsWith("CONSOLIDATE TREE\r\n"));
    EXPECT_EQ(Budget(tree, u"Southern region"_s), u"4,500"_s);
    EXPECT_EQ(Budget(tree, u"Coast"_s), u"5,600"_s);
    // The area's budget went to its regions in proportion to theirs (3,000 and 2,000), and the
    // sum of all regions adds the typed values up.
    EXPECT_EQ(Budget(tree, u"Northern region"_s), u"3,360"_s);
    EXPECT_EQ(Budget(tree, u"Western region"_s), u"2,240"_s);
    EXPECT_EQ(Budget(tree, u"All regions"_s), u"10,100"_s);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-area-budget-typed"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
