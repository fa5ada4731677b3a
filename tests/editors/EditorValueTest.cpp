#include "EditorValue.h"
#include "EditorString.h"
#include "EditorTesting.h"
#include "IntChart.h"
#include "IntItemsFilter.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QMenu>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The totals of revenue and cost: the reply to every value request of these tests.
const QString ValueReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Revenue Double
  field Cost Double
  record 1200 | 700
)"_s;

// A key-figure value of revenue and cost on the design worksheet, with a region filter beside
// it, and its editor open.
class EditorValueTest : public SampleLookupEditorsFixture
{
protected:
    void SetUp() override
    {
        SampleLookupEditorsFixture::SetUp();
        ASSERT_TRUE(server.loadFixtures(ValueReply));
        filter = new TIntItemsFilter(grid);
        filter->setObjectName(u"FilterRegion"_s);
        filter->SetReference(u"Region"_s);
        grid->ControlCollection()->AddControl(filter, 0, 0);
        value = new TIntValue(grid);
        value->setObjectName(u"ValueRevenue"_s);
        value->Init();
        grid->ControlCollection()->AddControl(value, 1, 0)->SetColumnSpan(2);
        value->SetTable(u"Sales"_s);
        value->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
        value->AddValue(fkDouble, fcSum, u"Cost"_s, QString());
        value->SetHeader(u"Revenue"_s);
        value->SetValue(u"Revenue"_s);
        value->SetActive(true);
        grid->AlignChildren();
        Settle();
        frame->SetModified(false);
        QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, value->rect().center());
        form = TEditorContentForm::OpenEditorOf<TEditorValueForm>(value);
        ASSERT_NE(form, nullptr);
        server.clearRequests();
    }
    void TearDown() override
    {
        for (QWidget *editor : work.Editors())
            delete editor;
        SetChartEditors(nullptr);
        SetValueEditors(nullptr);
        SampleLookupEditorsFixture::TearDown();
    }

    void Select(TEditorListPage *page, int row)
    {
        form->TabControl()->setCurrentWidget(page);
        page->List()->setCurrentRow(row);
    }
    QAction *NumberItem(const QString &text) const
    {
        for (QAction *item : form->ValuesPage()->findChild<QMenu *>(u"Number"_s)->actions()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

    TIntItemsFilter *filter = nullptr;
    TIntValue *value = nullptr;
    TEditorValueForm *form = nullptr;
};

TEST_F(EditorValueTest, ListsValuesWithTheirKindsAndTheFilters)
{
    value->AddFilter(u"FilterRegion"_s);
    value->Values()->Items(1)->SetDateCalc(dcYear);
    form->ChangeEditor(value);
    EXPECT_EQ(form->windowTitle(), u"ValueRevenue"_s);
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Cost (Number/Group)"_s}));
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
    EXPECT_FALSE(form->EditChartVisible()->isChecked());
    // The pop-up menu has no Format entry.
    EXPECT_TRUE(form->ValuesPage()->MenuBar()->actions().contains(
        form->ValuesPage()->Command(u"Format"_s)));
    EXPECT_FALSE(
        form->ValuesPage()->Popup()->actions().contains(form->ValuesPage()->Command(u"Format"_s)));

    for (int page = 0; page < 3; ++page) {
        form->TabControl()->setCurrentIndex(page);
        TestSupport::saveScreenshot(form, u"editor-value-page-"_s + QString::number(page));
    }
}

TEST_F(EditorValueTest, ActivateTitlesShowsAndColoursByTheItem)
{
    Select(form->ValuesPage(), 1);
    form->ValueActivateClick();
    EXPECT_EQ(value->Header(), u"Cost"_s);
    EXPECT_EQ(value->Value(), u"Cost"_s);
    EXPECT_EQ(value->ColorValue(), u"Cost"_s);
    EXPECT_TRUE(value->ShownText().endsWith(u"700"_s)) << value->ShownText().toStdString();
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorValueTest, ANumberFieldAddedTwiceGivesTwoValues)
{
    NumberItem(u"Quantity"_s)->trigger();
    NumberItem(u"Quantity"_s)->trigger();
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Cost (Number)"_s, u"Quantity (Number)"_s,
                           u"Quantity (Number)"_s}));
    EXPECT_EQ(work.InspectedObject(), value->Values()->Items(3));
    EXPECT_EQ(form->ValuesPage()->Selected(), 3);
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(EditorValueTest, CopyAndCalculationAskForACaption)
{
    Select(form->ValuesPage(), 0);
    QString asked;
    WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        asked = prompt->findChild<QLineEdit *>(u"EditString"_s)->text();
        prompt->findChild<QLineEdit *>(u"EditString"_s)->setText(u"Revenue again"_s);
        prompt->ButtonOk()->click();
    });
    form->ValueCopyClick();
    EXPECT_EQ(asked, u"Revenue"_s);
    WhenModal<TEditorStringForm>([&asked](TEditorStringForm *prompt) {
        asked = prompt->findChild<QLineEdit *>(u"EditString"_s)->text();
        prompt->findChild<QLineEdit *>(u"EditString"_s)->setText(u"Profit"_s);
        prompt->ButtonOk()->click();
    });
    form->findChild<QAction *>(u"Calculation"_s)->trigger();
    EXPECT_EQ(asked, u"Calculated Number"_s);
    EXPECT_EQ(ListTexts(form->ValuesPage()->List()),
              (QStringList{u"Revenue (Number)"_s, u"Cost (Number)"_s, u"Revenue again (Number)"_s,
                           u"Profit (Calculated Number)"_s}));
    // Cancel adds nothing.
    WhenModal<TEditorStringForm>(
        [](TEditorStringForm *prompt) { prompt->ButtonCancel()->click(); });
    form->ValueCopyClick();
    EXPECT_EQ(value->Values()->Count(), 4);
}

TEST_F(EditorValueTest, AllValuesMayBeDeleted)
{
    Select(form->ValuesPage(), 1);
    form->ValueDeleteClick();
    EXPECT_EQ(work.InspectedObject(), value->Values()->Items(0));
    form->ValueDeleteClick();
    EXPECT_TRUE(ListTexts(form->ValuesPage()->List()).isEmpty());
    EXPECT_EQ(value->Values()->Count(), 0);
    EXPECT_EQ(work.InspectedObject(), nullptr);
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorValueTest, MovesFlagTheWorksheetButSendNothing)
{
    struct Case
    {
        int Row;
        TListMove Move;
        QStringList Order;
    };
    const QStringList swapped{u"Cost (Number)"_s, u"Revenue (Number)"_s};
    const QStringList kept{u"Revenue (Number)"_s, u"Cost (Number)"_s};
    for (const Case &c : {Case{0, TListMove::First, kept}, Case{1, TListMove::Last, kept},
                          Case{1, TListMove::Up, swapped}, Case{0, TListMove::Down, kept},
                          Case{1, TListMove::First, swapped}, Case{0, TListMove::Last, kept}}) {
        frame->SetModified(false);
        Select(form->ValuesPage(), c.Row);
        const QStringList before = ListTexts(form->ValuesPage()->List());
        form->ValueMoveClick(c.Move);
        EXPECT_EQ(ListTexts(form->ValuesPage()->List()), c.Order);
        EXPECT_EQ(frame->Modified(), before != c.Order);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(EditorValueTest, ChartVisibleSwitchesTheRing)
{
    form->EditChartVisible()->setChecked(true);
    EXPECT_TRUE(value->ChartVisible());
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorValueTest, FieldsAndFiltersDropOnTheirLists)
{
    const auto drop = [](QListWidget *list, const TDragItem &item) {
        std::unique_ptr<QMimeData> data(NewDragData(item));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->viewport(), &dropped);
        return dropped.isAccepted();
    };
    TDragItem number;
    number.Source = TDragItem::DatabaseItem;
    number.Kind = 15;
    number.Name = u"Quantity"_s;
    EXPECT_TRUE(drop(form->ValuesPage()->List(), number));
    EXPECT_TRUE(drop(form->ValuesPage()->List(), number));
    TDragItem dimension = number;
    dimension.Kind = 13;
    dimension.Name = u"Customer"_s;
    EXPECT_TRUE(drop(form->ValuesPage()->List(), dimension));
    EXPECT_EQ(value->Values()->Items(4)->FieldCalc(), fcCountItems);
    TDragItem text = number;
    text.Kind = 30;
    EXPECT_FALSE(drop(form->ValuesPage()->List(), text));
    EXPECT_EQ(value->Values()->Count(), 5);
    TDragItem object;
    object.Source = TDragItem::Control;
    object.Dragged = filter;
    EXPECT_TRUE(drop(form->FiltersPage()->List(), object));
    EXPECT_TRUE(drop(form->FiltersPage()->List(), object));
    EXPECT_EQ(ListTexts(form->FiltersPage()->List()), QStringList{u"FilterRegion (Region)"_s});
}

} // namespace
