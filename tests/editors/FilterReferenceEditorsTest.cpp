#include "ChartClasses.h"
#include "EditorDimensionReference.h"
#include "EditorFieldFilterReference.h"
#include "EditorTableReference.h"
#include "EditorTesting.h"
#include "EditorTreeFilterReference.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;

// A filter dropped on a worksheet asks for what it filters through the program's own pickers:
// OK writes the choice and confirms the drop, Cancel leaves the filter as it was.
class FilterReferenceEditorsTest : public SampleLookupEditorsFixture
{
};

// Picks the last list item of the modal picker T and confirms (or cancels) it.
template<class T>
void PickLast(bool confirm)
{
    TestSupport::WhenModal<T>([confirm](T *form) {
        form->List()->setCurrentRow(form->List()->count() - 1);
        (confirm ? form->ButtonOk() : form->ButtonCancel())->click();
    });
}

TEST_F(FilterReferenceEditorsTest, DimensionPickersWriteTheReference)
{
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        TIntItemsFilter items(frame);
        TIntAttributesFilter attributes(frame);
        PickLast<TEditorDimensionReferenceForm>(confirm);
        EXPECT_EQ(items.DimensionReference(false), confirm);
        PickLast<TEditorDimensionReferenceForm>(confirm);
        EXPECT_EQ(attributes.DimensionReference(), confirm);
        EXPECT_EQ(items.Reference(), confirm ? u"Year"_s : QString());
        EXPECT_EQ(attributes.Reference(), confirm ? u"Year"_s : QString());
    }
}

TEST_F(FilterReferenceEditorsTest, TreeFilterPickerWritesDimensionAndTree)
{
    TIntTreeFilter filter(frame);
    TestSupport::WhenModal<TEditorTreeFilterReferenceForm>(
        [](TEditorTreeFilterReferenceForm *form) { form->ButtonCancel()->click(); });
    EXPECT_FALSE(filter.TreeFilterReference());
    EXPECT_EQ(filter.Reference(), QString());
    TestSupport::WhenModal<TEditorTreeFilterReferenceForm>(
        [](TEditorTreeFilterReferenceForm *form) {
            form->ListDimensions()->setCurrentRow(4); // Customer, Day, Month, Product, Region
            form->ButtonOk()->click();
        });
    EXPECT_TRUE(filter.TreeFilterReference());
    EXPECT_EQ(filter.Reference(), u"Region=Sales areas"_s);
}

TEST_F(FilterReferenceEditorsTest, FieldPickerWritesFieldAndKindWithoutFlagging)
{
    TIntFieldFilter filter(frame);
    TestSupport::WhenModal<TEditorFieldFilterReferenceForm>(
        [](TEditorFieldFilterReferenceForm *form) {
            form->EditField()->setText(u"Amount"_s);
            form->EditText()->setChecked(true);
            form->ButtonOk()->click();
        });
    EXPECT_TRUE(filter.FieldReference());
    EXPECT_EQ(filter.Reference(), u"Amount"_s);
    EXPECT_EQ(filter.FilterKind(), fkText);
    // The drop that opened it flags the worksheet, not the picker.
    EXPECT_FALSE(frame->Modified());

    TestSupport::WhenModal<TEditorFieldFilterReferenceForm>(
        [](TEditorFieldFilterReferenceForm *form) {
            form->EditField()->setText(u"Other"_s);
            form->ButtonCancel()->click();
        });
    EXPECT_FALSE(filter.FieldReference());
    EXPECT_EQ(filter.Reference(), u"Amount"_s);
}

// A field pasted with a line break would put a request line of its own into every request that
// obeys the filter ("SUBTABLE=[Budget]].[Equal].[5]"): OK refuses it with a message and the
// dialog stays open. Should a stored worksheet bring such a field, the table that obeys the
// filter sends nothing and names the filter's property.
TEST_F(FilterReferenceEditorsTest, FieldPickerRefusesAPastedLineBreak)
{
    const QString pasted = u"Revenue\r\nSUBTABLE=[Budget]"_s;
    auto *filter = new TIntFieldFilter(frame);
    filter->setObjectName(u"FilterAmount"_s);
    server.clearRequests();
    bool stayedOpen = false;
    TestSupport::WhenModal<TEditorFieldFilterReferenceForm>(
        [&](TEditorFieldFilterReferenceForm *form) {
            form->EditField()->clear();
            QGuiApplication::clipboard()->setText(pasted);
            form->EditField()->paste();
            EXPECT_EQ(form->EditField()->text(), pasted);
            form->ButtonOk()->click();
            stayedOpen = form->isVisible();
            form->ButtonCancel()->click();
        });
    EXPECT_FALSE(filter->FieldReference());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.messages(), QStringList{u"Field must not contain line breaks."_s});
    EXPECT_EQ(filter->Reference(), QString());

    filter->SetReference(pasted);
    filter->SetItemProperty(u"Equal=5"_s);
    TIntTable *table =
        AddRecordTable(frame, u"TableSales"_s, u"Sales"_s, {{fkDimension, u"Region"_s}});
    table->AddFilter(u"FilterAmount"_s);
    messages.clear();
    table->Connect();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(
        messages.messages(),
        QStringList{
            u"FilterAmount: the property Reference holds a line break, so nothing was sent."_s});
    EXPECT_FALSE(table->Active());
}

TEST_F(FilterReferenceEditorsTest, TableFilterAsksForItsTableFirst)
{
    auto *container = new TIntTableFilter(frame);
    PickLast<TEditorTableReferenceForm>(false);
    EXPECT_FALSE(container->AfterDrop());
    EXPECT_EQ(container->Table(), QString());
    EXPECT_EQ(TestSupport::RequestBodies(server).last(),
              TestSupport::RequestBody({u"SHOW TABLES"_s}));
}

} // namespace
