#include "DesignLoadFileForm.h"
#include "DesignSelection.h"
#include "EditorCollection.h"
#include "EditorTesting.h"
#include "IntChart.h"
#include "IntGrid.h"
#include "IntValue.h"
#include "RegistryIni.h"
#include "Start.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A designer in the demo edits the start worksheet in the main window against the sample server:
// the sales table, the two key-figure values and the chart of "Start".
class DemoDesignerEditsTest : public DemoDesignerTest
{
protected:
    void SetUp() override { StartDemoServer(); }

    ::testing::AssertionResult StartOnTheStartWorksheet()
    {
        TIntTable *table = nullptr;
        if (::testing::AssertionResult opened = StartDesigner(Start, table); !opened)
            return opened;
        Form->resize(1280, 800);
        if (!QTest::qWaitFor([this] { return Shown().Complete(); }, 5000))
            return ::testing::AssertionFailure() << "the start worksheet's data did not come";
        return ::testing::AssertionSuccess();
    }

    // What the start worksheet's data objects show now; each is looked up afresh, since Undo and
    // Redo make the objects anew.
    struct TShown
    {
        bool TableActive = false;
        int Rows = 0;
        bool RevenueActive = false;
        QString Revenue;
        bool MarginThere = false;
        bool MarginActive = false;
        QString Margin;
        bool ChartActive = false;

        bool Complete() const
        {
            return TableActive && Rows > 0 && RevenueActive && !Revenue.isEmpty() &&
                   (!MarginThere || (MarginActive && !Margin.isEmpty())) && ChartActive;
        }
    };
    TShown Shown() const
    {
        TShown shown;
        if (const auto *table = Start->findChild<TIntTable *>(u"TableSales"_s)) {
            shown.TableActive = table->Active();
            shown.Rows = table->RowCount();
        }
        if (const auto *revenue = Start->findChild<TIntValue *>(u"ValueRevenue"_s)) {
            shown.RevenueActive = revenue->Active();
            shown.Revenue = revenue->ShownText();
        }
        if (const auto *margin = Start->findChild<TIntValue *>(u"ValueMargin"_s)) {
            shown.MarginThere = true;
            shown.MarginActive = margin->Active();
            shown.Margin = margin->ShownText();
        }
        if (const auto *chart = Start->findChild<TIntChart *>(u"ChartSales"_s))
            shown.ChartActive = chart->Active();
        return shown;
    }

    // Opens the editor of a collection row of the object as the inspector's row button does.
    static void OpenCollectionRow(QObject *object, const QString &property)
    {
        TInspectorEdit edit;
        edit.Object = object;
        edit.Name = property;
        OpenInspectorDialog(u"TEditorCollectionForm"_s, edit);
    }

    TIntFrame *Start = nullptr;
};

TEST_F(DemoDesignerEditsTest, UndoAndRedoAfterClearingAValueKeepTheDataOfTheWorksheet)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(StartOnTheStartWorksheet());
    const TShown before = Shown();
    ASSERT_TRUE(before.MarginThere);

    auto *margin = Start->findChild<TIntValue *>(u"ValueMargin"_s);
    DesignSelection()->ControlClick(margin, Qt::NoModifier);
    Form->Action(u"MenuMainEditClear"_s)->trigger();
    ASSERT_FALSE(Shown().MarginThere);
    EXPECT_EQ(Shown().Rows, before.Rows);

    // Undo brings the value back, and every data object shows its data as before: no Refresh.
    Form->Action(u"MenuMainEditUndo"_s)->trigger();
    const TShown undone = Shown();
    EXPECT_TRUE(undone.TableActive);
    EXPECT_EQ(undone.Rows, before.Rows);
    EXPECT_TRUE(undone.RevenueActive);
    EXPECT_EQ(undone.Revenue, before.Revenue);
    EXPECT_TRUE(undone.MarginThere);
    EXPECT_TRUE(undone.MarginActive);
    EXPECT_EQ(undone.Margin, before.Margin);
    EXPECT_TRUE(undone.ChartActive);
    TestSupport::saveScreenshot(Form, u"designer-undo-keeps-the-data"_s);

    // Redo clears the value again; the others keep showing their data.
    Form->Action(u"MenuMainEditRedo"_s)->trigger();
    const TShown redone = Shown();
    EXPECT_FALSE(redone.MarginThere);
    EXPECT_TRUE(redone.TableActive);
    EXPECT_EQ(redone.Rows, before.Rows);
    EXPECT_TRUE(redone.RevenueActive);
    EXPECT_EQ(redone.Revenue, before.Revenue);
    EXPECT_TRUE(redone.ChartActive);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
    TestSupport::saveScreenshot(Form, u"designer-redo-keeps-the-data"_s);
}

struct TCellSizeRow
{
    const char16_t *Property;
    bool Columns;
    const char16_t *Message;
};

class DemoCollectionDeleteTest : public DemoDesignerEditsTest,
                                 public ::testing::WithParamInterface<TCellSizeRow>
{
};

// The collection editor opened from the inspector's row of the layout's columns (rows) refuses,
// as the layout editor does, to delete one that holds an object; an empty one goes.
TEST_P(DemoCollectionDeleteTest, CollectionEditorRefusesALayoutLineThatHoldsAnObject)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    const TCellSizeRow &row = GetParam();
    ASSERT_TRUE(StartOnTheStartWorksheet());
    auto *grid = Start->findChild<TIntGrid *>(u"GridWorksheet"_s);
    ASSERT_NE(grid, nullptr);
    auto *revenue = Start->findChild<TIntValue *>(u"ValueRevenue"_s);
    QRect cells;
    ASSERT_TRUE(grid->FindControl(revenue, cells));
    Start->SetModified(false);

    // The editor the inspector opens for a collection row (the row of the layout's columns or
    // rows), beside the main window.
    const QString property = QString::fromUtf16(row.Property);
    OpenCollectionRow(grid, property);
    TCellSizeCollection *sizes = row.Columns ? grid->ColumnCollection() : grid->RowCollection();
    auto *editor = TEditorContentForm::OpenEditorOf<TEditorCollectionForm>(sizes);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    const int count = sizes->Count();
    const QStringList texts = ListTexts(editor->Page()->List());

    const int held = row.Columns ? cells.left() : cells.top();
    editor->Page()->List()->setCurrentRow(held);
    editor->Page()->Command(u"Delete"_s)->trigger();
    EXPECT_EQ(Messages.lastMessage(), QString::fromUtf16(row.Message));
    EXPECT_EQ(sizes->Count(), count);
    EXPECT_EQ(ListTexts(editor->Page()->List()), texts);
    QRect after;
    ASSERT_TRUE(grid->FindControl(revenue, after));
    EXPECT_EQ(after, cells);
    EXPECT_FALSE(Start->Modified());
    TestSupport::saveScreenshot(editor, u"collection-editor-refuses-"_s + property);
    editor->close();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DemoCollectionDeleteTest,
    ::testing::Values(
        TCellSizeRow{u"ColumnCollection", true, u"Cannot delete a column that contains controls"},
        TCellSizeRow{u"RowCollection", false, u"Cannot delete a row that contains controls"}),
    [](const auto &info) { return info.param.Columns ? "Columns" : "Rows"; });

// Where a window's frame stands against the window it is centred on, in pixels.
int OffCentre(const QWidget *window, const QRect &area)
{
    const QPoint offset = window->frameGeometry().center() - area.center();
    return std::max(std::abs(offset.x()), std::abs(offset.y()));
}

QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A dialog that keeps its place, opened for the first time, stands centred on the main window or
// on the screen; it keeps that place, and opens there again.
TEST_F(DemoDesignerEditsTest, DialogsThatKeepTheirPlaceOpenCentredTheFirstTime)
{
    if (TestSupport::PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(StartOnTheStartWorksheet());
    // The main window within the screen, away from its centre.
    Form->setGeometry(QRect(QPoint(20, 10), ScreenArea().size() * 3 / 4));
    QCoreApplication::processEvents();
    ASSERT_FALSE(TRegistryIni(SettingsFileName).SectionExists(u"DesignLoadFileForm"_s));

    QRect first;
    int offCentre = -1;
    WhenModal<TDesignLoadFileForm>([&](TDesignLoadFileForm *dialog) {
        first = dialog->frameGeometry();
        offCentre =
            std::min(OffCentre(dialog, Form->frameGeometry()), OffCentre(dialog, ScreenArea()));
        TestSupport::saveScreenshot(Form, u"open-dialog-first-place"_s);
        dialog->findChild<QPushButton *>(u"ButtonCancel"_s)->click();
    });
    Form->Action(u"MenuMainFileOpen"_s)->trigger();
    ASSERT_GE(offCentre, 0) << "the dialog did not open";
    EXPECT_LE(offCentre, 2);
    EXPECT_NE(first.topLeft(), QPoint(0, 0));
    const TRegistryIni stored(SettingsFileName);
    EXPECT_EQ(stored.ReadInteger(u"DesignLoadFileForm"_s, u"Left"_s, -1), first.x());
    EXPECT_EQ(stored.ReadInteger(u"DesignLoadFileForm"_s, u"Top"_s, -1), first.y());

    QPoint again;
    WhenModal<TDesignLoadFileForm>([&again](TDesignLoadFileForm *dialog) {
        again = dialog->frameGeometry().topLeft();
        dialog->findChild<QPushButton *>(u"ButtonCancel"_s)->click();
    });
    Form->Action(u"MenuMainFileOpen"_s)->trigger();
    EXPECT_EQ(again, first.topLeft());

    // A content editor, too, opens centred on the main window the first time.
    auto *grid = Start->findChild<TIntGrid *>(u"GridWorksheet"_s);
    OpenCollectionRow(grid, u"ColumnCollection"_s);
    auto *editor =
        TEditorContentForm::OpenEditorOf<TEditorCollectionForm>(grid->ColumnCollection());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_LE(OffCentre(editor, Form->frameGeometry()), 2);
    editor->close();
}

} // namespace
