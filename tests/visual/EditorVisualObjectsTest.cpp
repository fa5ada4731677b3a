/*
 * Takes one stored script through the calculation editor for several kinds of data object and
 * expects it back line by line. Each parameter row supplies a function that builds the object on
 * the worksheet, along with the names and entries the editor should show for it. The test puts the
 * script into the object's VisualScript property, opens the editor on it, compares folders and
 * tabs, and clicks OK. The server fixtures answer the requests for dimensions and commands, so
 * SetUp loads them before an editor exists.
 */
#include "../workbench/DesignFixture.h"
#include "ChartClasses.h"
#include "EditorVisual.h"
#include "IntChart.h"
#include "IntChartSeries.h"
#include "IntMapChart.h"
#include "IntSpark.h"
#include "IntSparkCollection.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntValue.h"
#include "IntValueItem.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "VisualGroup.h"
#include "VisualRegistration.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The commands cover the node kinds used in the script: Field, Number and Subtraction. The third
// value is the number of inputs, so Subtraction takes two.
const QString Catalogue = uR"(
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Fixed Boolean
  record Region | False
  record City | False
  record Month | True

rule SHOW VISUAL COMMANDS
  match FILTER=[SELECT]
  output OK
  field Name String
  field Caption String
  field ItemInputs Integer
  field Group String
  record Field | Field | 0 | Fields
  record Number | Number | 0 | Values
  record Subtraction | Subtraction | 2 | Operators
)"_s;

// A script of three calculations as the editor writes it: a variable, the object's calculated
// field from one of its number fields less the variable, and a second variable reading the
// calculated field.
QStringList Script(const QString &number, const QString &calculated)
{
    // The Subtraction node refers to its operands by the ids of the two Field nodes before it, so
    // ids must survive saving. The line break in GROUPINFOS is written as &#10; to keep the entry
    // on one line. Only one node has an ITEMCOLOR; saving must neither lose it nor add one to the
    // others.
    return QStringList{u"GROUP=Var1"_s,
                       u"GROUPINFOS=Half"_s,
                       u"ITEM=Number"_s,
                       u"ITEMID={1A000000-0000-4000-8000-000000000001}"_s,
                       u"ITEMINPUT=0.5"_s,
                       u"ITEMX=24"_s,
                       u"ITEMY=24"_s,
                       u"GROUP="_s + calculated,
                       u"GROUPINFOS="_s + number + u" less half&#10;second line"_s,
                       u"ITEM=Field"_s,
                       u"ITEMID={1B000000-0000-4000-8000-000000000001}"_s,
                       u"ITEMINPUT="_s + number,
                       u"ITEMINPUT="_s,
                       u"ITEMX=24"_s,
                       u"ITEMY=24"_s,
                       u"ITEM=Field"_s,
                       u"ITEMID={1B000000-0000-4000-8000-000000000002}"_s,
                       u"ITEMINPUT=Var1"_s,
                       u"ITEMINPUT="_s,
                       u"ITEMCOLOR=Green"_s,
                       u"ITEMX=192"_s,
                       u"ITEMY=24"_s,
                       u"ITEM=Subtraction"_s,
                       u"ITEMID={1B000000-0000-4000-8000-000000000003}"_s,
                       u"ITEMINPUT={1B000000-0000-4000-8000-000000000001}"_s,
                       u"ITEMINPUT={1B000000-0000-4000-8000-000000000002}"_s,
                       u"ITEMX=96"_s,
                       u"ITEMY=120"_s,
                       u"GROUP=Var2"_s,
                       u"GROUPINFOS="_s,
                       u"ITEM=Field"_s,
                       u"ITEMID={1C000000-0000-4000-8000-000000000001}"_s,
                       u"ITEMINPUT="_s + calculated,
                       u"ITEMINPUT=#,##0"_s,
                       u"ITEMX=48"_s,
                       u"ITEMY=48"_s};
}

// One kind of data object: how it is made on the worksheet (returning the object and the
// column or item whose inspector row opens the editor), its number field and calculated field,
// and the entries its "Fields" folder lists, in order.
struct TObjectRow
{
    // Names the test case and its screenshot.
    const char16_t *Name;
    std::function<std::pair<QObject *, QObject *>(QWidget *frame)> Make;
    // Both names are captions, which can differ from the field: the value object shows Revenue as
    // "Total revenue", and the script refers to it that way.
    QString Number;
    QString Calculated;
    QStringList Fields;
    // The number of entries the editor offers for lookups; 0 for an object without dimensions.
    int Dimensions;
};

class EditorVisualObjectsTest : public DesignFixture,
                                public ::testing::WithParamInterface<TObjectRow>
{
protected:
    // The base class goes first, as the frame, the connection and the message recorder used here
    // come from it.
    void SetUp() override
    {
        DesignFixture::SetUp();
        RegisterChartClasses();
        InitFolders();
        QFile::remove(SettingsFileName);
        ASSERT_TRUE(server.start());
        TestSupport::ConnectTo(connection, server);
        ASSERT_TRUE(server.loadFixtures(Catalogue))
            << server.fixtureErrors().join(u'\n').toStdString();
    }
    void TearDown() override
    {
        QFile::remove(SettingsFileName);
        DesignFixture::TearDown();
    }

    TestServer server;
};

// Lists direct children only; deeper levels are not followed.
QStringList FolderTexts(const QTreeWidgetItem *folder)
{
    QStringList texts;
    for (int i = 0; i < folder->childCount(); ++i)
        texts.append(folder->child(i)->text(0));
    return texts;
}

TEST_P(EditorVisualObjectsTest, EveryStoredCalculationOpensAndSavesUnchanged)
{
    const TObjectRow &row = GetParam();
    const auto [object, field] = row.Make(frame);
    ASSERT_NE(object, nullptr);
    const QStringList script = Script(row.Number, row.Calculated);
    // setProperty returns true only for a property the class declares, so a kind lacking
    // VisualScript fails here and not later in the editor.
    ASSERT_TRUE(object->setProperty("VisualScript", script));
    // Reading it back first separates a loss in the property itself from one in the editor.
    ASSERT_EQ(object->property("VisualScript").toStringList(), script);
    // Building the object may have marked the worksheet as changed. With the flag cleared, the
    // last check shows that OK sets it, even though the script stays the same.
    frame->SetModified(false);

    // The inspector's row of the calculated column or item names the object and its caption.
    QString caption;
    // Goes from the column or item back to its data object and fills in the caption, which
    // LoadObject needs below to pick the calculation to open.
    ASSERT_EQ(VisualDataObject(field, caption), object);
    EXPECT_EQ(caption, row.Calculated);

    TEditorVisualForm form;
    form.LoadObject(frame, object, u"VisualScript"_s, script, nullptr, caption);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(u'\n').toStdString();
    const QTreeWidgetItem *fields = form.TreeFields()->topLevelItem(0);
    // The calculated field is followed by the first line of its description in brackets: "Revenue
    // less half&#10;second line" appears as "(Revenue less half)".
    EXPECT_EQ(FolderTexts(fields), row.Fields);
    EXPECT_EQ(form.LookupDimensions().size(), row.Dimensions);
    EXPECT_EQ(form.FindField(row.Calculated), row.Calculated);
    QStringList tabs;
    for (int i = 0; i < form.TabControlGroups()->count(); ++i)
        tabs.append(form.TabControlGroups()->tabText(i));
    EXPECT_EQ(tabs, QStringList({u"Var1"_s, row.Calculated, u"Var2"_s}));
    // Tabs follow the order of the script, and the caption passed in makes the middle one current.
    // It holds three nodes: two fields and the subtraction.
    EXPECT_EQ(form.TabControlGroups()->currentIndex(), 1);
    EXPECT_EQ(form.ActiveGroup()->Items().size(), 3);

    form.show();
    // The editor has to be on screen before the picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TestSupport::saveScreenshot(&form, u"editor-visual-"_s + QString::fromUtf16(row.Name));
    form.ButtonOk()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(object->property("VisualScript").toStringList().join(u'\n'), script.join(u'\n'));
    EXPECT_TRUE(frame->Modified());
}

std::pair<QObject *, QObject *> MakeTree(QWidget *frame)
{
    auto *tree = new TIntTree(frame);
    tree->setObjectName(u"TreeAreas"_s);
    // The part before the equals sign is the dimension. The folder therefore lists City, not Area,
    // for the dimension column added next.
    tree->SetTree(u"City=Sales areas"_s);
    tree->AddColumn(fkDimension, fcSum, u"Area"_s, u"Area"_s);
    tree->AddColumn(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s);
    TIntTreeColumn *share = tree->AddColumn(fkCalcDouble, fcSum, u"Share"_s, u"Share"_s);
    tree->AddColumn(fkString, fcSum, u"Remark"_s, u"Remark"_s);
    return {tree, share};
}

// Dimensions are added as columns and numbers as values, so the folder lists Region and Month
// ahead of Revenue and Trend.
std::pair<QObject *, QObject *> MakeSpark(QWidget *frame)
{
    auto *spark = new TIntSpark(frame);
    spark->setObjectName(u"SparkSales"_s);
    spark->AddColumn(u"Region"_s, u"Region"_s);
    spark->AddColumn(u"Month"_s, u"Month"_s);
    spark->AddValue(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s);
    TIntSparkItem *trend = spark->AddValue(fkCalcDouble, fcSum, u"Trend"_s, u"Trend"_s);
    return {spark, trend};
}

std::pair<QObject *, QObject *> MakeValue(QWidget *frame)
{
    auto *value = new TIntValue(frame);
    value->setObjectName(u"ValueMargin"_s);
    // Field and caption differ here, so this row shows that the editor works with captions: "Total
    // revenue" and "Margin %", not Revenue and MarginPercent.
    value->AddValue(fkDouble, fcSum, u"Revenue"_s, u"Total revenue"_s);
    TIntValueItem *margin = value->AddValue(fkCalcDouble, fcSum, u"MarginPercent"_s, u"Margin %"_s);
    return {value, margin};
}

std::pair<QObject *, QObject *> MakeMapChart(QWidget *frame)
{
    auto *map = new TIntMapChart(frame);
    map->setObjectName(u"MapSales"_s);
    // The map has no dimension column; its reference supplies the Region entry and the single
    // lookup dimension.
    map->SetReference(u"Region"_s);
    map->AddValue(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s);
    TIntValueItem *density = map->AddValue(fkCalcDouble, fcSum, u"Density"_s, u"Density"_s);
    return {map, density};
}

std::pair<QObject *, QObject *> MakeTable(QWidget *frame)
{
    auto *table = new TIntTable(frame);
    table->setObjectName(u"TableSales"_s);
    TIntTableColumn *margin = nullptr;
    const std::pair<TFieldKind, const char16_t *> columns[] = {
        {fkDimension, u"Region"}, {fkDouble, u"Revenue"}, {fkCalcDouble, u"Margin"}};
    for (const auto &[kind, field] : columns) {
        auto *column = new TIntTableColumn(table);
        column->SetKind(kind);
        column->SetField(QString::fromUtf16(field));
        column->SetFieldCaption(QString::fromUtf16(field));
        // Overwritten on every pass, so it ends up as the last column. The calculated field must
        // therefore stay last in the array above.
        margin = column;
    }
    return {table, margin};
}

std::pair<QObject *, QObject *> MakeChart(QWidget *frame)
{
    auto *chart = new TIntChart(frame);
    chart->setObjectName(u"ChartRegions"_s);
    // The label supplies the dimension, and the two series supply the numbers. The calculated
    // series is returned as the one that opens the editor.
    chart->AddLabel(u"Region"_s);
    chart->AddDouble(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s, u"Bar"_s);
    TIntChartSeries *share =
        chart->AddDouble(fkCalcDouble, fcSum, u"Share"_s, u"Share"_s, u"Bar"_s);
    return {chart, share};
}

// The function at the end names each case after its row, giving names such as
// Kinds/EditorVisualObjectsTest.EveryStoredCalculationOpensAndSavesUnchanged/Tree. GoogleTest
// needs these names to be unique and free of blanks, so a new row needs a distinct Name made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorVisualObjectsTest,
    ::testing::Values(
        // The tree's dimension column stands for its tree's dimension.
        TObjectRow{u"Tree",
                   MakeTree,
                   u"Revenue"_s,
                   u"Share"_s,
                   {u"City"_s, u"Revenue"_s, u"Share (Revenue less half)"_s, u"Remark"_s},
                   1},
        TObjectRow{u"Spark",
                   MakeSpark,
                   u"Revenue"_s,
                   u"Trend"_s,
                   {u"Region"_s, u"Month"_s, u"Revenue"_s, u"Trend (Revenue less half)"_s},
                   2},
        TObjectRow{u"Value",
                   MakeValue,
                   u"Total revenue"_s,
                   u"Margin %"_s,
                   {u"Total revenue"_s, u"Margin % (Total revenue less half)"_s},
                   0},
        TObjectRow{u"Table",
                   MakeTable,
                   u"Revenue"_s,
                   u"Margin"_s,
                   {u"Region"_s, u"Revenue"_s, u"Margin (Revenue less half)"_s},
                   1},
        TObjectRow{u"Chart",
                   MakeChart,
                   u"Revenue"_s,
                   u"Share"_s,
                   {u"Region"_s, u"Revenue"_s, u"Share (Revenue less half)"_s},
                   1},
        TObjectRow{u"MapChart",
                   MakeMapChart,
                   u"Revenue"_s,
                   u"Density"_s,
                   {u"Region"_s, u"Revenue"_s, u"Density (Revenue less half)"_s},
                   1}),
    [](const auto &info) { return QString::fromUtf16(info.param.Name).toStdString(); });

} // namespace
