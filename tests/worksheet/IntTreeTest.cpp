#include "IntTree.h"

#include "ComponentWriter.h"
#include "Connection.h"
#include "DrawnTexts.h"
#include "IntFrame.h"
#include "IntGroupItem.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TableDoubles.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "TreeDoubles.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilPrint.h"
#include "ValueCellRules.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::MessageRecorder;
using TestSupport::RequestBody;

// Six nodes of the sales areas, levels 1, 2, 3, 3, 2, 3, and a key figure on top.
const QString AreasReply = uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  record 1 | Sum | All=All areas | 5500
  record 2 | Sum | North=North | 1500
  record 3 | Item | Hamburg=Hamburg | 1000
  record 3 | Item | Bremen | 500
  record 2 | Sum | South=South | 4000
  record 3 | Sum/Kpi | Margin=Margin % | 12
)"_s;

std::string BodyText(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

const QStringList RevenueRequest = {u"CONSOLIDATE TREE"_s,
                                    u"TABLE=[Sales]"_s,
                                    u"TREE=[Region].[Sales areas]"_s,
                                    u"LEVEL=0"_s,
                                    u"NULLFACTOR=True"_s,
                                    u"NULLS=False"_s,
                                    u"INVISIBLES=False"_s,
                                    u"ITEMFACTOR=False"_s,
                                    u"SUMSONLY=False"_s,
                                    u"GROUPSTOFILTERS=False"_s,
                                    u"PARALLEL=True"_s,
                                    u"FORMAT="_s,
                                    u"SUM=[Revenue].[Revenue].[Default]"_s};

class TreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        Tree->SetSize(700, 400);
    }
    void TearDown() override
    {
        GlobalConnection = nullptr;
        DesktopMode = true;
    }

    // The fixed caption column and Revenue on Region=Sales areas of Sales.
    void RevenueTree()
    {
        Tree->SetTable(u"Sales"_s);
        Tree->SetTree(u"Region=Sales areas"_s);
        Tree->Init();
        Tree->Columns().constFirst()->SetFormat(QString());
        Revenue = Tree->AddColumn(fkDouble, fcSum, u"Revenue"_s);
    }

    void Serve(const QString &fixtures = AreasReply) { ASSERT_TRUE(Server.loadFixtures(fixtures)); }

    QStringList FixedTexts() const
    {
        QStringList texts;
        const TIntTreeColumn *fixed = Tree->Columns().constFirst();
        for (int row = 0; row < Tree->RowCount(); ++row)
            texts.append(Tree->CellText(fixed, Tree->CellValue(fixed, row), row));
        return texts;
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTree *Tree = nullptr;
    TIntTreeColumn *Revenue = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Stored properties and the request

TEST_F(TreeTest, NewTreeValues)
{
    TIntTree tree;
    EXPECT_FALSE(tree.Active());
    EXPECT_EQ(tree.Level(), 0);
    EXPECT_TRUE(tree.NullFactor());
    EXPECT_FALSE(tree.Nulls());
    EXPECT_TRUE(tree.Indent());
    EXPECT_TRUE(tree.SumsBold());
    EXPECT_TRUE(tree.KpisItalic());
    EXPECT_TRUE(tree.Parallel());
    EXPECT_TRUE(tree.LoadSaveSettings());
    EXPECT_EQ(tree.PrinterOrientation(), poLandscape);
    EXPECT_EQ(tree.RowCount(), 0);
    EXPECT_FALSE(tree.IntOptions().contains(u"ioObjectFilter"_s));
    EXPECT_TRUE(tree.IntOptions().endsWith(u"ioOverview,ioPopup"_s));
    EXPECT_EQ(tree.Columns().size(), 0);
}

TEST_F(TreeTest, InitPlacesTheFixedCaptionColumn)
{
    Tree->Init();
    ASSERT_EQ(Tree->Columns().size(), 1);
    const TIntTreeColumn *fixed = Tree->Columns().constFirst();
    EXPECT_TRUE(fixed->Fixed());
    EXPECT_EQ(fixed->Kind(), fkDimension);
    EXPECT_EQ(fixed->FieldCaption(), u"Tree"_s);
    EXPECT_EQ(fixed->ColumnWidth(), 80);
    EXPECT_EQ(fixed->Uid().size(), 32);
    EXPECT_TRUE(Tree->Options().testFlag(TIntTable::RowSelect));
}

TEST_F(TreeTest, RequestOfTheRevenueExample)
{
    Serve();
    RevenueTree();
    Tree->Connect();
    EXPECT_TRUE(Tree->Active());
    EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(RevenueRequest)));
    EXPECT_EQ(Tree->Columns().at(0)->FieldIndex, 2);
    EXPECT_EQ(Revenue->FieldIndex, 3);
    EXPECT_EQ(Tree->RowCount(), 6);
}

// A tree's numbers in narrow cells read whole or visibly cut, on screen and on a page.
TEST_F(TreeTest, NumbersInNarrowCellsAreWholeOrMarked)
{
    Serve(QString(AreasReply).replace(u"| 5500"_s, u"| 13814400"_s));
    RevenueTree();
    Revenue->SetFormat(u"#,##0"_s);
    Tree->Connect();
    ASSERT_EQ(Tree->RowCount(), 6);
    const QFont font = Tree->font();
    for (const double width : {120.0, 45.0, 8.0}) {
        SCOPED_TRACE(width);
        const QString whole = Tree->CellText(Revenue, Tree->CellValue(Revenue, 0), 0);
        ASSERT_EQ(whole, u"13,814,400"_s);
        const QRectF cell(4, 0, width, 20);
        const QString screen =
            TestSupport::DrawnTexts([&](QPainter &painter) {
                Tree->DrawScreenCell(painter, cell, Revenue, 0, 0xFF000000, font);
            }).join(QString());
        const QString page = TestSupport::DrawnTexts([&](QPainter &painter) {
                                 painter.setFont(font);
                                 Tree->DrawPageCell(painter, cell, Revenue, 0);
                             }).join(QString());
        for (const QString &drawn : {screen, page}) {
            EXPECT_TRUE(TestSupport::WholeOrMarked(whole, drawn));
            EXPECT_EQ(drawn == whole, width > 100) << drawn.toStdString();
        }
    }
}

TEST_F(TreeTest, HeaderLinesByProperty)
{
    struct Case
    {
        const char *Name;
        std::function<void(TIntTree *)> Change;
        QStringList Lines; // the lines between TREE= and LEVEL=, or replacing one
        int At;
        int Remove;
    };
    const QList<Case> cases = {
        {"subtable",
         [](TIntTree *t) { t->SetSubtable(u" Orders "_s); },
         {u"SUBTABLE=[Orders]"_s},
         2,
         0},
        {"calculation",
         [](TIntTree *t) { t->SetTablecalculation(u"Plan"_s); },
         {u"TABLECALCULATION=[Plan]"_s},
         2,
         0},
        {"subtree",
         [](TIntTree *t) {
             t->SetSubtree(u"North"_s);
             t->SetSubtreeExpand(true);
         },
         {u"SUBTREE=[North]"_s, u"SUBTREEEXPAND=True"_s},
         3,
         0},
        {"level", [](TIntTree *t) { t->SetLevel(2); }, {u"LEVEL=2"_s}, 3, 1},
        {"flags",
         [](TIntTree *t) {
             t->SetSumsOnly(true);
             t->SetInvisibles(true);
         },
         {u"INVISIBLES=True"_s, u"ITEMFACTOR=False"_s, u"SUMSONLY=True"_s},
         6,
         3},
    };
    Serve();
    for (const Case &each : cases) {
        SCOPED_TRACE(each.Name);
        Frame.Clear();
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        RevenueTree();
        each.Change(Tree);
        Tree->Connect();
        QStringList expected = RevenueRequest;
        for (int i = 0; i < each.Remove; ++i)
            expected.removeAt(each.At);
        for (int i = 0; i < each.Lines.size(); ++i)
            expected.insert(each.At + i, each.Lines.at(i));
        EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(expected)));
    }
}

TEST_F(TreeTest, BlankNamesSayWhatIsMissingAndSendNothing)
{
    const QList<std::pair<QString, QString>> cases = {
        {u"Region=Sales areas"_s, u"No table."_s},
        {u"=Sales areas"_s, u"No dimension."_s},
        {u"Region"_s, u"No tree."_s},
        {u"Region= "_s, u"No tree."_s},
    };
    Serve();
    RevenueTree();
    for (const auto &[tree, message] : cases) {
        MessageRecorder messages;
        Tree->SetTable(message == u"No table."_s ? QString() : u"Sales"_s);
        Tree->SetTree(tree);
        Tree->Connect();
        EXPECT_FALSE(Tree->Active());
        ASSERT_EQ(messages.messages().size(), 1) << tree.toStdString();
        EXPECT_EQ(messages.messages().constFirst(), message);
    }
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(TreeTest, ColumnsTakeTheirFieldsInGridOrder)
{
    Serve();
    RevenueTree();
    TIntTreeColumn *label = Tree->AddColumn(fkString, fcMax, u"Label"_s);
    // A stored worksheet may hold a non-fixed dimension column: it sends nothing and reads
    // nothing, so the columns after it keep their own fields.
    TIntTreeColumn *stray = Tree->AddColumn(fkDouble, fcSum, u"Stray"_s);
    stray->SetKind(fkDimension);
    TIntTreeColumn *margin = Tree->AddColumn(fkCalcDouble, fcSum, u"Margin"_s);
    margin->SetDivision(dvThousand);
    TIntTreeColumn *units = Tree->AddColumn(fkDouble, fcSum, u"Units"_s);
    units->SetDateCalc(dcYearToDate);
    TIntGroupItem *group = units->Groups()->Add();
    group->SetDimension(u"Product"_s);
    group->SetItem(u"P1"_s);
    Tree->Connect();
    QStringList expected = RevenueRequest;
    expected.append({u"MAX=[Label].[Label].[Default]"_s, u"CALCDOUBLE=[Margin].[Margin].[1000]"_s,
                     u"GROUPSUM=[Units].[Units].[Default],[0].[YearToDate],[Product].[P1]"_s});
    EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(expected)));
    EXPECT_EQ(label->FieldIndex, 4);
    EXPECT_EQ(stray->FieldIndex, -1);
    EXPECT_EQ(margin->FieldIndex, 5);
    EXPECT_EQ(units->FieldIndex, 6);
    EXPECT_EQ(units->Header(), u"Units"_s);
}

TEST_F(TreeTest, TopFromFilterStartsAtTheFiltersSumAndLeavesItsLinesOut)
{
    Serve();
    RevenueTree();
    auto *areas = new TTestTreeFilter(&Frame);
    areas->setObjectName(u"FilterAreas"_s);
    areas->Ref = u"region=SALES AREAS"_s;
    areas->Items = {u"sum:Coast=The coast"_s};
    areas->QueryLines = {u"FILTERTREE=[Region].[Sales areas].[Coast]"_s};
    Tree->AddFilter(u"FilterAreas"_s);
    EXPECT_EQ(Tree->AddFilter(u"filterareas"_s), nullptr);

    Tree->Connect();
    QStringList off = RevenueRequest;
    off.append(u"FILTERTREE=[Region].[Sales areas].[Coast]"_s);
    EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(off)));

    Tree->SetTopFromFilter(true);
    QStringList on = RevenueRequest;
    on[2] = u"TREE=[Region].[Sales areas].[Coast]"_s;
    EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(on)));
}

// ---------------------------------------------------------------------------------------------
// Rows and cells

TEST_F(TreeTest, CaptionsIndentedByLevel)
{
    Serve();
    RevenueTree();
    Tree->Connect();
    EXPECT_EQ(FixedTexts(), (QStringList{u"All areas"_s, u"   North"_s, u"      Hamburg"_s,
                                         u"      Bremen"_s, u"   South"_s, u"      Margin %"_s}));
    Tree->SetIndent(false);
    EXPECT_EQ(FixedTexts().at(2), u"Hamburg"_s);
    EXPECT_EQ(Tree->CellText(Revenue, Tree->CellValue(Revenue, 0), 0), u"5,500"_s);
}

TEST_F(TreeTest, SumsBoldKeyFiguresItalic)
{
    Serve();
    RevenueTree();
    Tree->Connect();
    const QFont plain;
    EXPECT_TRUE(Tree->RowFont(plain, 0).bold());
    EXPECT_FALSE(Tree->RowFont(plain, 2).bold());
    EXPECT_TRUE(Tree->RowFont(plain, 5).italic());
    EXPECT_FALSE(Tree->RowFont(plain, 5).bold());
    Tree->SetSumsBold(false);
    EXPECT_FALSE(Tree->RowFont(plain, 0).bold());
    Tree->SetSumsBold(true);
    Tree->SetSumsOnly(true); // re-queries; a sum row is no longer bold
    EXPECT_FALSE(Tree->RowFont(plain, 0).bold());
}

TEST_F(TreeTest, SumsBelowTheirItems)
{
    const QList<std::pair<QList<int>, QList<int>>> cases = {
        {{1, 2, 3, 3, 2, 3}, {2, 3, 1, 5, 4, 0}},
        {{}, {}},
        {{1, 1, 1}, {0, 1, 2}},
        {{1, 2, 2, 1, 2}, {1, 2, 0, 4, 3}},
        // Levels below 1 belong to no subtree: the others keep their order, those come last.
        {{0, 1, 2, -5, 2}, {2, 4, 1, 0, 3}},
        // A huge level costs nothing.
        {{1, 2000000000, 1}, {1, 0, 2}},
    };
    for (const auto &[levels, order] : cases)
        EXPECT_EQ(SumsBottomOrder(levels), order);
}

TEST_F(TreeTest, SumsBottomReordersTheRows)
{
    Serve();
    RevenueTree();
    Tree->SetSumsBottom(true);
    Tree->Connect();
    EXPECT_EQ(FixedTexts(), (QStringList{u"      Hamburg"_s, u"      Bremen"_s, u"   North"_s,
                                         u"      Margin %"_s, u"   South"_s, u"All areas"_s}));
    EXPECT_EQ(Tree->DirectRecord(u"Revenue"_s, 5), TVariant(5500.0));
}

TEST_F(TreeTest, SumsBottomWithoutLevelsKeepsTheReplyOrder)
{
    Serve(uR"(
rule CONSOLIDATE TREE
  output OK
  field Depth Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  record 1 | Sum | A | 1
  record 2 | Item | B | 2
)"_s);
    RevenueTree();
    Tree->SetSumsBottom(true);
    Tree->Connect();
    EXPECT_EQ(FixedTexts(), (QStringList{u"A"_s, u"   B"_s}));
}

TEST_F(TreeTest, ASelectionBeyondRowZeroSurvivesARequery)
{
    Serve();
    RevenueTree();
    Tree->Connect();
    Tree->SelectRow(5);
    Tree->CheckConnect();
    EXPECT_EQ(Tree->Selected(), 5);
    Tree->SelectRow(0);
    Tree->CheckConnect();
    EXPECT_EQ(Tree->Selected(), -1);
}

TEST_F(TreeTest, ThresholdsCompareDividedValues)
{
    Serve();
    RevenueTree();
    Revenue->SetDivision(dvThousand);
    Revenue->SetGreaterValue(5000);
    Revenue->SetGreaterColor(0xFF00AA00);
    Revenue->SetLessValue(600);
    Revenue->SetLessColor(0xFFCC0000);
    Tree->Connect();
    // The reply's values are already divided: 5500 is far beyond 5 (thousand).
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(5.0), 0, 0xFF123456), 0xFF00AA00);
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(0.5), 0, 0xFF123456), 0xFFCC0000);
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(3.0), 0, 0xFF123456), 0xFF123456);
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(5.0), -1, 0xFF123456), 0xFF123456);
}

TEST_F(TreeTest, BrokenRepliesGiveEmptyCells)
{
    const QStringList replies = {
        // Short of fields: no node, no values.
        uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  record 1 | Sum
)"_s,
        // A level in text, a huge level and one far below zero.
        uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel String
  field TreeKind String
  field TreeItem String
  field Revenue String
  record top | Sum | A=A | x
  record 2147483647 | Item | B=B | 7
  record -2147483648 | Item | C=C |
)"_s,
    };
    for (const QString &reply : replies) {
        Server.clearRules();
        Serve(reply);
        Frame.Clear();
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        Tree->SetSumsBottom(true);
        RevenueTree();
        Tree->Connect();
        ASSERT_TRUE(Tree->Active());
        for (int row = 0; row < Tree->RowCount(); ++row) {
            for (TIntTreeColumn *column : Tree->Columns()) {
                const QString text = Tree->CellText(column, Tree->CellValue(column, row), row);
                EXPECT_LE(text.size(), 64 * 3 + 1);
            }
        }
        TestSupport::saveScreenshot(Tree, u"tree-broken-reply"_s);
    }
    // The levels below 1 came last; a text where a number belongs shows as 0.
    EXPECT_EQ(Tree->CellText(Revenue, Tree->CellValue(Revenue, 0), 0), u"7"_s);
    EXPECT_EQ(Tree->CellText(Revenue, Tree->CellValue(Revenue, 1), 1), u"0"_s);
}

// ---------------------------------------------------------------------------------------------
// Operations

TEST_F(TreeTest, DrilldownFillsTheNamedFilter)
{
    struct Case
    {
        bool TreeFilter;
        bool SumsOnly;
        int Row;
        QStringList Items;
    };
    const QList<Case> cases = {
        {false, false, 2, {u"Hamburg=Hamburg"_s}}, // an item
        {false, false, 3, {u"Bremen="_s}},         // "=" added
        {false, false, 1, {}},                     // a sum: nothing
        {true, false, 1, {u"Sum:North=North"_s}},
        {true, false, 3, {u"Item:Bremen="_s}},
        {true, true, 3, {}}, // sums only: an item gives nothing
        {true, true, 4, {u"Sum:South=South"_s}},
    };
    Serve();
    RevenueTree();
    Tree->SetDrilldownFilter(u" FilterArea "_s);
    Tree->Connect();
    for (const Case &each : cases) {
        TTreeTestFilter *filter = nullptr;
        if (each.TreeFilter) {
            filter = new TTestTreeFilter(&Frame);
            filter->Ref = u"REGION=sales areas"_s;
        } else {
            filter = new TTestItemsFilter(&Frame);
            filter->Ref = u"region"_s;
        }
        filter->setObjectName(u"FilterArea"_s);
        filter->Items = {u"old"_s};
        filter->SumsOnly = each.SumsOnly;
        Tree->SelectRow(-1);
        Tree->SelectRow(each.Row); // the user's choice drills down
        EXPECT_EQ(filter->Items, each.Items) << each.Row;
        delete filter;
    }
}

TEST_F(TreeTest, DrilldownLeavesFiltersOfOtherReferencesAlone)
{
    Serve();
    RevenueTree();
    auto *filter = new TTestItemsFilter(&Frame);
    filter->setObjectName(u"FilterArea"_s);
    filter->Ref = u"Product"_s;
    filter->Items = {u"old"_s};
    Tree->SetDrilldownFilter(u"FilterArea"_s);
    Tree->Connect();
    Tree->SelectRow(2);
    EXPECT_EQ(filter->Items, QStringList{u"old"_s});
    DesktopMode = false; // the phone drills down only with AppDrilldown
    filter->Ref = u"Region"_s;
    Tree->SelectRow(3);
    EXPECT_EQ(filter->Selections, 0);
    Tree->SetAppDrilldown(true);
    Tree->SelectRow(2);
    EXPECT_EQ(filter->Items, QStringList{u"Hamburg=Hamburg"_s});
}

TEST_F(TreeTest, DirectValues)
{
    Serve();
    RevenueTree();
    EXPECT_EQ(Tree->DirectRecordCount(), TVariant(u"#Inactive"_s));
    Tree->Connect();
    EXPECT_EQ(Tree->DirectRecordCount(), TVariant(qint32(6)));
    EXPECT_EQ(Tree->DirectRecord(u"Revenue"_s, 6), TVariant(u"#InvalidNumber: 7"_s));
    EXPECT_EQ(Tree->DirectRecord(u"Units"_s, 0), TVariant(u"#FieldNotFound: Units"_s));
    EXPECT_EQ(Tree->DirectRecord(u"Tree"_s, 1), TVariant(u"North"_s));
    EXPECT_EQ(Tree->DirectValue(dkValue, u"Revenue"_s, {u"x=North"_s, u"y=South"_s}, true),
              TVariant(1500.0));
    EXPECT_EQ(Tree->DirectValue(dkSum, u"Nope"_s, {}, true), TVariant(u"#FieldNotFound: Nope"_s));
    QStringList fields;
    Tree->DirectFields({fkDouble}, fields);
    EXPECT_EQ(fields, QStringList{u"Revenue"_s});
}

TEST_F(TreeTest, ChangeDivisionMovesOnlyFreeNumberColumns)
{
    Serve();
    RevenueTree();
    TIntTreeColumn *fixedDivision = Tree->AddColumn(fkDouble, fcSum, u"Units"_s);
    TIntTreeColumn *text = Tree->AddColumn(fkString, fcMax, u"Label"_s);
    Revenue->SetDivisionFixed(false);
    Tree->Connect();
    const int requests = Server.requestCount();
    Tree->ChangeDivision(dvMillion);
    EXPECT_EQ(Revenue->Division(), dvMillion);
    EXPECT_EQ(fixedDivision->Division(), dvDefault);
    EXPECT_EQ(text->Division(), dvDefault);
    EXPECT_EQ(Server.requestCount(), requests + 1);
    Tree->ChangeDivision(dvMillion);
    EXPECT_EQ(Server.requestCount(), requests + 1);
}

TEST_F(TreeTest, InputAndTextGoThroughTheRegisteredOperations)
{
    Serve();
    RevenueTree();
    TIntTreeColumn *note = Tree->AddColumn(fkString, fcMax, u"Note"_s);
    Tree->Connect();
    Tree->OpenInput(); // nothing registered: nothing
    TTestTreeCellOperations operations;
    SetTreeCellOperations(&operations);
    Tree->SelectRow(2);
    Tree->OpenInput();
    operations.Result = u"new"_s;
    Tree->OpenText(u"note"_s);
    Tree->OpenText(u"Revenue"_s); // not a text column
    Tree->SelectRow(1);
    Tree->OpenText(u"Note"_s); // a sum row
    SetTreeCellOperations(nullptr);
    EXPECT_EQ(operations.Calls,
              (QStringList{u"input Sales 2"_s, u"text 2 2 Note  ro"_s, u"write 2 2 new"_s}));
    EXPECT_EQ(note->FieldIndex, 4);
}

TEST_F(TreeTest, SharedPictureHoldsEveryRowAndAnInactiveTreeExportsNone)
{
    Serve();
    RevenueTree();
    Tree->SetPrinterCaption(u"Sales areas"_s);
    {
        MessageRecorder messages;
        EXPECT_TRUE(Tree->SharePicture().isNull());
        EXPECT_EQ(messages.messages().size(), 1);
    }
    Tree->SetRowHeight(42); // rows twice as high as the default
    Tree->Connect();
    const QImage picture = Tree->SharePicture();
    ASSERT_FALSE(picture.isNull());
    // The last row (the key figure) is still in the picture: its bottom is not cut off.
    EXPECT_GT(picture.height(), 6 * 30);
    picture.save(TestSupport::outputFolder() + u"/tree-share.png"_s);
}

TEST_F(TreeTest, ManyRowsPrintOnPagesWithTheHeadOnEach)
{
    QString records;
    for (int i = 0; i < 300; ++i)
        records += u"  record %1 | %2 | N%3=Node %3 | %3\n"_s.arg(i % 3 + 1)
                       .arg(i % 3 == 2 ? u"Item"_s : u"Sum"_s)
                       .arg(i);
    Serve(uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
)"_s + records);
    RevenueTree();
    Tree->SetPrinterCaption(u"Sales areas"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"tree-print.pdf"_s);
    printer.setOutputFileName(path);
    {
        TPrintJob job(printer);
        Tree->PrintPages(job); // inactive: nothing
        EXPECT_EQ(job.PageNumber(), 1);
    }
    Tree->Connect();
    ASSERT_EQ(Tree->RowCount(), 300);
    int pages = 0;
    {
        TPrintJob job(printer);
        Tree->PrintPages(job);
        pages = job.PageNumber();
    }
    EXPECT_GT(pages, 3);
    EXPECT_EQ(TestSupport::pdfPageCount(path), pages);
    const QString renderer = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (!renderer.isEmpty())
        QProcess::execute(renderer, {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"2"_s, u"-l"_s, u"2"_s,
                                     u"-singlefile"_s, path,
                                     QDir(TestSupport::outputFolder()).filePath(u"tree-print"_s)});
}

TEST_F(TreeTest, TreePainted)
{
    Serve(uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  field Trend Double
  record 1 | Sum | All=All areas | 5500 | 5500
  record 2 | Sum | North=North | 1500 | 1500
  record 3 | Item | Hamburg=Hamburg | 1000 | 1000
  record 3 | Item | Bremen | 500 | 500
  record 2 | Sum | South=South | 4000 | 4000
  record 3 | Sum/Kpi | Margin=Margin % | 12 | 1500
)"_s);
    RevenueTree();
    Revenue->SetGreaterValue(2000);
    Revenue->SetGreaterColor(0xFF008800);
    TIntTreeColumn *arrow = Tree->AddColumn(fkDouble, fcSum, u"Revenue"_s, u"Trend"_s);
    arrow->SetLayout(clArrow);
    arrow->SetGreaterValue(2000);
    arrow->SetLessValue(1000);
    Tree->Columns().constFirst()->SetWidth(180);
    Tree->Connect();
    Tree->SelectRow(2);
    Frame.show();
    TestSupport::saveScreenshot(Tree, u"tree-painted"_s);
}

// ---------------------------------------------------------------------------------------------
// Worksheet text and view settings

TEST_F(TreeTest, WorksheetWithATreeRoundTrips)
{
    RevenueTree();
    Tree->SetSubtree(u"North"_s);
    Tree->SetLevel(2);
    Tree->SetSumsBottom(true);
    Tree->SetNulls(true);
    Tree->SetDrilldownFilter(u"FilterArea"_s);
    Tree->SetPrinterCaption(u"Sales areas"_s);
    Tree->Filters()->Add()->CreateName(u"FilterYear"_s);
    Tree->Columns().at(0)->setObjectName(u"ColumnArea"_s);
    Tree->Columns().at(0)->SetUid(u"0123456789ABCDEF0123456789ABCDEF"_s);
    Revenue->setObjectName(u"ColumnRevenue"_s);
    Revenue->SetUid(u"FEDCBA9876543210FEDCBA9876543210"_s);
    Revenue->SetLayout(clPercent);
    Revenue->SetSumEditing(seDistribution);
    Revenue->SetSparkFields({u"Jan"_s, u"Feb"_s});

    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/worksheet/golden/tree-worksheet.txt"_s));
    EXPECT_EQ(text.toStdString(), golden.toStdString());

    TIntFrame copy;
    copy.setObjectName(u"Frame_1"_s);
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *tree = qobject_cast<TIntTree *>(FindOwnedComponent(&copy, u"Tree1"_s));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Dimension(), u"Region"_s);
    EXPECT_EQ(tree->Columns().size(), 2);
    EXPECT_TRUE(tree->Columns().at(0)->Fixed());
    EXPECT_EQ(tree->Columns().at(1)->SumEditing(), seDistribution);
    QString again;
    ASSERT_TRUE(ComponentToText(&copy, again));
    EXPECT_EQ(again.toStdString(), text.toStdString());
}

TEST_F(TreeTest, ViewSettingsRoundTripAndIgnoreWhatCannotBe)
{
    RevenueTree();
    TIntTreeColumn *units = Tree->AddColumn(fkDouble, fcSum, u"Units"_s);
    Tree->Columns().at(0)->SetUid(u"A"_s);
    Revenue->SetUid(u"B"_s);
    units->SetUid(u"C"_s);
    Tree->SetLevel(3);
    Revenue->SetWidth(120.5);
    units->SetColumnVisible(false);
    Tree->SetColumnIndex(units, 0);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"view.ini"_s);
    {
        TRegistryIni ini(path);
        Tree->SaveSettings(ini);
    }
    EXPECT_EQ(TestSupport::readTextFile(path).toStdString(),
              TestSupport::readTextFile(
                  TestSupport::sourcePath(u"tests/worksheet/golden/tree-view.ini"_s))
                  .toStdString());

    // Back to the designed view, then load it again.
    Tree->SetLevel(0);
    Tree->SetColumnIndex(units, 2);
    units->SetColumnVisible(true);
    {
        TRegistryIni ini(path);
        Tree->LoadSettings(ini);
    }
    EXPECT_EQ(Tree->Level(), 3);
    EXPECT_EQ(Tree->Columns().at(0), units);
    EXPECT_FALSE(units->Visible());
    EXPECT_EQ(Revenue->Width(), 120.5);
    EXPECT_EQ(Revenue->ColumnWidth(), 80); // the designed width stays

    // Values no tree can take are left alone.
    {
        TRegistryIni ini(path);
        ini.WriteInteger(u"Tree_Tree1_Sales"_s, u"Level"_s, -1);
        ini.WriteInteger(u"Tree_Tree1_Sales_Column_B"_s, u"Index"_s, 7);
        ini.WriteFloat(u"Tree_Tree1_Sales_Column_B"_s, u"Width"_s, 0);
    }
    {
        TRegistryIni ini(path);
        Tree->LoadSettings(ini);
    }
    EXPECT_EQ(Tree->Level(), 3);
    EXPECT_EQ(Tree->ColumnIndex(Revenue), 2);
    EXPECT_EQ(Revenue->Width(), 120.5);

    Tree->SetLoadSaveSettings(false);
    TRegistryIni none{QString()};
    Tree->SaveSettings(none);
    EXPECT_FALSE(none.SectionExists(u"Tree_Tree1_Sales"_s));
}

} // namespace
