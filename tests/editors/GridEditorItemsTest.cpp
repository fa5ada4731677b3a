#include "EditorComboEdit.h"
#include "EditorSpark.h"
#include "EditorTable.h"
#include "EditorTesting.h"
#include "EditorTree.h"
#include "IntSpark.h"
#include "IntSparkColumn.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;

// Format and Visual Script of the table, tree and sparkline grid editors open the selected
// entry's row of the program's inspector: the format box's list editor (the real dialog) and the
// visual script dialog (a double: it belongs to a later library).
class GridEditorItemsTest : public GridEditorsFixture
{
protected:
    void SetUp() override
    {
        // A modal dialog left open by an earlier test would take this test's dialogs (and leave
        // them open): every test starts without one.
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        GridEditorsFixture::SetUp();
        RegisterInspectorOpener(u"TEditorVisualForm"_s, [this](TInspectorEdit &edit) {
            visualObject = edit.Object;
            visualName = edit.Name;
            return false;
        });
    }
    // Runs the command and answers the format box's list editor with Cancel; true when it
    // opened for the entry's "Format".
    template<class Command>
    bool FormatOpens(Command command)
    {
        bool opened = false;
        TestSupport::WhenModal<TEditorComboEditForm>([&opened](TEditorComboEditForm *form) {
            opened = true;
            TestSupport::saveScreenshot(form, u"grid-editor-format"_s);
            form->ButtonCancel()->click();
        });
        command();
        return opened;
    }

    QPointer<QObject> visualObject;
    QString visualName;
};

TEST_F(GridEditorItemsTest, FormatAndVisualScriptOpenTheSelectedEntrysInspectorRow)
{
    auto *table = Place<TIntTable>(u"TableSales"_s);
    table->AddColumn(fkDimension, fcSum, u"Region"_s, QString());
    table->AddColumn(fkDouble, fcSum, u"Revenue"_s, QString());
    table->OpenEditor();
    auto *tableEditor = TEditorContentForm::OpenEditorOf<TEditorTableForm>(table);
    ASSERT_NE(tableEditor, nullptr);
    tableEditor->TabControl()->setCurrentIndex(1);
    tableEditor->PageColumns()->List()->setCurrentRow(1);
    work.ClearAll(false);
    EXPECT_TRUE(FormatOpens([tableEditor] { tableEditor->FormatClick(); }));
    EXPECT_EQ(work.InspectedObject(), table->Column(1));
    work.ClearAll(false);
    tableEditor->VisualScriptClick();
    EXPECT_EQ(work.InspectedObject(), table->Column(1));
    EXPECT_EQ(visualObject, table->Column(1));
    EXPECT_EQ(visualName, u"VisualScript"_s);
    work.CloseEditors();

    auto *tree = Place<TIntTree>(u"TreeAreas"_s);
    tree->AddColumn(fkString, fcSum, u"Area"_s, QString())->SetFixed(true);
    tree->AddColumn(fkDouble, fcSum, u"Revenue"_s, QString());
    tree->OpenEditor();
    auto *treeEditor = TEditorContentForm::OpenEditorOf<TEditorTreeForm>(tree);
    ASSERT_NE(treeEditor, nullptr);
    treeEditor->TabControl()->setCurrentIndex(1);
    treeEditor->PageColumns()->List()->setCurrentRow(1);
    EXPECT_TRUE(FormatOpens([treeEditor] { treeEditor->FormatClick(); }));
    EXPECT_EQ(work.InspectedObject(), tree->Column(1));
    visualObject = nullptr;
    treeEditor->VisualScriptClick();
    EXPECT_EQ(visualObject, tree->Column(1));
    work.CloseEditors();

    auto *spark = Place<TIntSpark>(u"SparkSales"_s);
    TIntSparkColumn *month = spark->AddColumn(u"Month"_s, QString());
    spark->AddValue(fkDouble, fcSum, u"Revenue"_s, QString());
    spark->OpenEditor();
    auto *sparkEditor = TEditorContentForm::OpenEditorOf<TEditorSparkForm>(spark);
    ASSERT_NE(sparkEditor, nullptr);
    sparkEditor->TabControl()->setCurrentIndex(1);
    sparkEditor->PageColumns()->List()->setCurrentRow(0);
    EXPECT_TRUE(FormatOpens([sparkEditor] { sparkEditor->FormatClick(); }));
    EXPECT_EQ(work.InspectedObject(), month);
    sparkEditor->TabControl()->setCurrentIndex(2);
    sparkEditor->PageValues()->List()->setCurrentRow(0);
    visualObject = nullptr;
    sparkEditor->VisualScriptClick();
    EXPECT_NE(visualObject, nullptr);
    EXPECT_EQ(visualObject, work.InspectedObject());
    EXPECT_EQ(visualName, u"VisualScript"_s);
}

} // namespace
