/*
 * Checks a worksheet tree against a local test server that answers from canned rules: the request
 * text, rows and captions, values read by linked tiles, cell editing, printing, painting, and
 * stored text and view settings. A test loads a reply, configures the tree, and lets Connect send
 * the request and bind the reply; after that cells are read by grid row, not by record. With sums
 * at the bottom the two orders differ, and two tests read a reply again without binding it to
 * prove that stale rows neither show nor write anything. The connection is a global that the
 * fixture sets and clears.
 */
#include "IntTree.h"

#include "ComponentWriter.h"
#include "Connection.h"
#include "DesignReader.h"
#include "DrawnTexts.h"
#include "IntFrame.h"
#include "IntGroupItem.h"
#include "IntTile.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilInput.h"
#include "UtilPrint.h"
#include "ValueCellRules.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

// What the write-back of a typed value is answered.
const QString WriteRules = uR"(
rule SET RECORD
  output OK
rule SPREAD RECORDS
  output OK
)"_s;

// Compared as std::string, two requests that differ are printed as readable text by the failed
// check.
std::string BodyText(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

// The position of the lines matters: HeaderLinesByProperty edits this list by index, with TREE at
// 2, LEVEL at 3 and INVISIBLES, ITEMFACTOR and SUMSONLY at 6 to 8.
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

// Frame is declared after Server and Connection and so is destroyed first. Tree is created with
// Frame as its parent; a test that calls Frame.Clear() has to assign a new Tree and call
// RevenueTree again, because both pointers refer to the earlier objects.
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
        // Dimension before the equals sign, tree after it; either part left blank stops Connect
        // with a message.
        Tree->SetTree(u"Region=Sales areas"_s);
        // Init adds the caption column, so it has to run before the first column is touched and
        // before Revenue is appended; this keeps Revenue as column 1.
        Tree->Init();
        Tree->Columns().constFirst()->SetFormat(QString());
        Revenue = Tree->AddColumn(fkDouble, fcSum, u"Revenue"_s);
    }

    void Serve(const QString &fixtures = AreasReply) { ASSERT_TRUE(Server.loadFixtures(fixtures)); }

    // A tile whose second text shows the first Revenue value of Tree1.
    TIntTile *RevenueTile()
    {
        auto *tile = new TIntTile(&Frame);
        tile->setObjectName(u"Tile1"_s);
        tile->Init();
        TIntDirectLink *first = tile->Text2Link();
        first->SetKind(dkValue);
        first->SetName(u"Tree1"_s);
        first->SetField(u"Revenue"_s);
        return tile;
    }

    // The grid row that shows the node (its caption without the indent); -1 when none does.
    int RowOf(const QString &caption) const
    {
        // Searches the captions as displayed, so the result is a grid row and changes with
        // SumsBottom: North is row 1 with sums on top and row 2 with sums below. The first match
        // wins.
        const QStringList texts = FixedTexts();
        for (int row = 0; row < texts.size(); ++row) {
            if (texts.at(row).trimmed() == caption)
                return row;
        }
        return -1;
    }
    // The middle of the cell of the grid column in the row (columns 100 wide, rows 24 high
    // below a header of 36).
    static QPoint CellPoint(int column, int row)
    {
        // Column 1, row 2 gives (150, 96): 36 for the header, two rows of 24 and half a row. It
        // holds only for columns set to a width of 100.
        return QPoint(column * 100 + 50, 48 + row * 24);
    }

    QStringList FixedTexts() const
    {
        // Goes through CellValue and CellText, so the texts carry the indentation and come in grid
        // order.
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
    // This tree gets no Init, so it has no columns, not even the caption column.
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
    // The reply's fields 0 and 1 are level and kind, 2 is the item and so the caption column; the
    // first value column follows at 3.
    EXPECT_EQ(Tree->Columns().at(0)->FieldIndex, 2);
    EXPECT_EQ(Revenue->FieldIndex, 3);
    EXPECT_EQ(Tree->RowCount(), 6);
}

// A tree's numbers in narrow cells read whole or visibly cut, on screen and on a page.
TEST_F(TreeTest, NumbersInNarrowCellsAreWholeOrMarked)
{
    // Formatted as 13,814,400, this number takes ten characters and is too wide for the two
    // narrower cells below.
    Serve(QString(AreasReply).replace(u"| 5500"_s, u"| 13814400"_s));
    RevenueTree();
    Revenue->SetFormat(u"#,##0"_s);
    Tree->Connect();
    ASSERT_EQ(Tree->RowCount(), 6);
    const QFont font = Tree->font();
    for (const double width : {120.0, 45.0, 8.0}) {
        SCOPED_TRACE(width);
        // CellText knows no width, so it gives the full text to compare the drawn pieces with.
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
            // Of the widths 120, 45 and 8 the first alone has room for the whole text; the other
            // two must be cut, and the check above demands that the cut is visible.
            EXPECT_EQ(drawn == whole, width > 100) << drawn.toStdString();
        }
    }
}

TEST_F(TreeTest, HeaderLinesByProperty)
{
    // Remove lines are taken out of RevenueRequest at At, then Lines are inserted there. The
    // subtree case inserts at 3, between TREE and LEVEL; the level case replaces the line at 3.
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
        // Each case starts from a frame without the earlier tree, so no property set by one case
        // leaks into the next and the name Tree1 is free again.
        Frame.Clear();
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
        RevenueTree();
        each.Change(Tree);
        Tree->Connect();
        QStringList expected = RevenueRequest;
        // Removing at the same index repeatedly works because the rest moves up: the flags case
        // removes index 6 three times and so loses INVISIBLES, ITEMFACTOR and SUMSONLY.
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
        // The first case alone gets a blank table; the others reach the checks for dimension and
        // tree.
        Tree->SetTable(message == u"No table."_s ? QString() : u"Sales"_s);
        Tree->SetTree(tree);
        Tree->Connect();
        EXPECT_FALSE(Tree->Active());
        ASSERT_EQ(messages.messages().size(), 1) << tree.toStdString();
        EXPECT_EQ(messages.messages().constFirst(), message);
    }
    // The checks run before sending: with a reply loaded, a request would have been counted.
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
    // With a period and a group item set, the column is sent as GROUPSUM rather than SUM.
    units->SetDateCalc(dcYearToDate);
    TIntGroupItem *group = units->Groups()->Add();
    group->SetDimension(u"Product"_s);
    group->SetItem(u"P1"_s);
    Tree->Connect();
    QStringList expected = RevenueRequest;
    expected.append({u"MAX=[Label].[Label].[Default]"_s, u"CALCDOUBLE=[Margin].[Margin].[1000]"_s,
                     u"GROUPSUM=[Units].[Units].[Default],[0].[YearToDate],[Product].[P1]"_s});
    EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(expected)));
    // Caption and Revenue hold 2 and 3, so label gets 4; stray is skipped with -1, and margin and
    // units follow at 5 and 6. The reply here has four fields: the indexes come from the column
    // order, not from the reply.
    EXPECT_EQ(label->FieldIndex, 4);
    EXPECT_EQ(stray->FieldIndex, -1);
    EXPECT_EQ(margin->FieldIndex, 5);
    EXPECT_EQ(units->FieldIndex, 6);
    EXPECT_EQ(units->Header(), u"Units"_s);
}

// ---------------------------------------------------------------------------------------------
// Rows and cells

TEST_F(TreeTest, CaptionsIndentedByLevel)
{
    Serve();
    RevenueTree();
    Tree->Connect();
    // Three spaces for each level below the first: Hamburg on level 3 gets six. The caption is the
    // part after the equals sign, or the whole item when there is none, as with Bremen.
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
    // The kind "Sum/Kpi" of row 5 makes it italic and keeps it from being bold as well.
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
    // Each result lists record indexes in display order, a node after its subtree. For 1, 2, 3, 3,
    // 2, 3: records 2 and 3 come before their sum 1, record 5 before 4, and the top node 0 ends
    // the list.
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
    // Row 5 is the last row shown and holds record 0, the top sum; DirectRecord counts shown rows.
    EXPECT_EQ(Tree->DirectRecord(u"Revenue"_s, 5), TVariant(5500.0));
}

// Every reader of a tree with its sums below reads the rows in the order shown: a tile linked to
// the tree's first value shows the first row (Hamburg), not the server's first record (the top
// sum), as the screen and DirectRecord do.
TEST_F(TreeTest, ATileLinkedToASumsBelowTreeShowsTheFirstShownRow)
{
    Serve();
    RevenueTree();
    Tree->SetSumsBottom(true);
    TIntTile *tile = RevenueTile();
    tile->setGeometry(0, 420, 240, 160);
    TIntDirectLink *count = tile->Text3Link();
    count->SetKind(dkCount);
    count->SetName(u"Tree1"_s);
    Tree->Connect(); // tells the tile
    ASSERT_EQ(FixedTexts().constFirst().trimmed(), u"Hamburg"_s);
    EXPECT_EQ(Tree->DirectRecord(u"Revenue"_s, 0), TVariant(1000.0));
    // With no filter, the direct value has to agree with the first shown row: 1000 for Hamburg,
    // where record 0 would give 5500.
    EXPECT_EQ(Tree->DirectValue(dkValue, u"Revenue"_s, {}, true), TVariant(1000.0));
    EXPECT_EQ(tile->Text2(), u"1,000"_s);
    EXPECT_EQ(tile->Text3(), u"6"_s);
    TestSupport::saveScreenshot(&Frame, u"tree-sums-below-tile"_s);

    // Without SumsBottom the first row, and so the first value, is the top sum.
    Tree->SetSumsBottom(false);
    // Changing the order is enough to update the rows and the tile: neither Connect nor
    // UpdateLinks is called.
    EXPECT_EQ(FixedTexts().constFirst(), u"All areas"_s);
    EXPECT_EQ(tile->Text2(), u"5,500"_s);
}

// A reply read again with another number of records, without being bound, between the ordering
// and a linked tile's read: no row and no direct value reads a record of it, nothing fails.
TEST_F(TreeTest, AReplyOfAnotherSizeReadUnboundGivesNoValue)
{
    Serve();
    RevenueTree();
    Tree->SetSumsBottom(true);
    TIntTile *tile = RevenueTile();
    Tree->Connect();
    ASSERT_EQ(tile->Text2(), u"1,000"_s);
    // One reply smaller and one larger than the six rows that were ordered, so row numbers both
    // run past the new records and fall short of them.
    for (const int records : {2, 9}) {
        SCOPED_TRACE(records);
        QString fixture = u"rule CONSOLIDATE TREE\n  output OK\n  field TreeLevel Integer\n"
                          u"  field TreeKind String\n  field TreeItem String\n"
                          u"  field Revenue Double\n"_s;
        for (int record = 0; record < records; ++record)
            fixture += u"  record 1 | Item | N%1 | 7\n"_s.arg(record);
        Server.clearRules();
        Serve(fixture);
        // Run reads the new reply into the command while the tree keeps the order made for six
        // records.
        ASSERT_TRUE(Tree->Command().Run(false));
        ASSERT_EQ(Tree->Command().Table().RecordCount(), records);
        tile->UpdateLinks(QString());
        EXPECT_TRUE(tile->Text2().isEmpty()) << tile->Text2().toStdString();
        EXPECT_TRUE(Tree->DirectValue(dkValue, u"Revenue"_s, {}, true).IsEmpty());
        EXPECT_EQ(Tree->DirectRecord(u"Revenue"_s, 0), TVariant(u"#InvalidNumber: 1"_s));
        // Goes one row past the new reply: with 2 records the rows 0 to 2 are tried.
        for (int row = 0; row < records + 1; ++row)
            EXPECT_TRUE(Tree->CellValue(Revenue, row).IsEmpty()) << row;
        Tree->Grid()->repaint();
    }
}

TEST_F(TreeTest, SumsBottomWithoutLevelsKeepsTheReplyOrder)
{
    // The level field is called Depth here. Ordering looks for the levels by name and, not finding
    // them, keeps the record order, while the indentation of B still comes from the first field by
    // position.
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
    // Row 0 is treated differently: after the second query nothing is selected.
    EXPECT_EQ(Tree->Selected(), -1);
}

TEST_F(TreeTest, ThresholdsCompareDividedValues)
{
    Serve();
    RevenueTree();
    Revenue->SetDivision(dvThousand);
    // The limit is given undivided and compared as 5000 / 1000 = 5; likewise 600 becomes 0.6. So
    // 5.0 takes the greater colour, 0.5 the less colour and 3.0 neither.
    Revenue->SetGreaterValue(5000);
    Revenue->SetGreaterColor(0xFF00AA00);
    Revenue->SetLessValue(600);
    Revenue->SetLessColor(0xFFCC0000);
    Tree->Connect();
    // The reply's values are already divided: 5500 is far beyond 5 (thousand).
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(5.0), 0, 0xFF123456), 0xFF00AA00);
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(0.5), 0, 0xFF123456), 0xFFCC0000);
    EXPECT_EQ(ValueCells::CellColor(Revenue, TVariant(3.0), 0, 0xFF123456), 0xFF123456);
    // A third argument of -1 gives the plain colour back, even for a value that reaches the limit.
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
                // Bounds the indentation: at most 64 steps of three spaces plus a one-letter
                // caption, 193 characters. Without a cap, level 2147483647 would ask for billions
                // of spaces.
                EXPECT_LE(text.size(), 64 * 3 + 1);
            }
        }
        TestSupport::saveScreenshot(Tree, u"tree-broken-reply"_s);
    }
    // The levels below 1 came last; a text where a number belongs shows as 0.
    EXPECT_EQ(Tree->CellText(Revenue, Tree->CellValue(Revenue, 0), 0), u"7"_s);
    // Row 0 is B, the one record with a level of 1 or more; A with its unreadable level follows as
    // row 1, and its value "x" gives 0.
    EXPECT_EQ(Tree->CellText(Revenue, Tree->CellValue(Revenue, 1), 1), u"0"_s);
}

// ---------------------------------------------------------------------------------------------
// Operations

TEST_F(TreeTest, DirectValues)
{
    Serve();
    RevenueTree();
    EXPECT_EQ(Tree->DirectRecordCount(), TVariant(u"#Inactive"_s));
    Tree->Connect();
    EXPECT_EQ(Tree->DirectRecordCount(), TVariant(qint32(6)));
    // Rows run from 0 to 5, and the message names the position counted from 1, so row 6 reads as
    // 7.
    EXPECT_EQ(Tree->DirectRecord(u"Revenue"_s, 6), TVariant(u"#InvalidNumber: 7"_s));
    EXPECT_EQ(Tree->DirectRecord(u"Units"_s, 0), TVariant(u"#FieldNotFound: Units"_s));
    // Asked by the caption of the fixed column, the answer is the bare caption without
    // indentation.
    EXPECT_EQ(Tree->DirectRecord(u"Tree"_s, 1), TVariant(u"North"_s));
    // Neither x nor y is the tree's dimension, yet North is found; the answer is North's 1500
    // alone, without South's 4000.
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
    // Frees Revenue alone: Units keeps its fixed division and Label holds text, so ChangeDivision
    // has to pass over both.
    Revenue->SetDivisionFixed(false);
    Tree->Connect();
    const int requests = Server.requestCount();
    Tree->ChangeDivision(dvMillion);
    EXPECT_EQ(Revenue->Division(), dvMillion);
    EXPECT_EQ(fixedDivision->Division(), dvDefault);
    EXPECT_EQ(text->Division(), dvDefault);
    EXPECT_EQ(Server.requestCount(), requests + 1);
    // Setting the division already in force must not query again.
    Tree->ChangeDivision(dvMillion);
    EXPECT_EQ(Server.requestCount(), requests + 1);
}

TEST_F(TreeTest, InputAndTextOpenNothingWithoutRegisteredDialogs)
{
    Serve();
    RevenueTree();
    TIntTreeColumn *note = Tree->AddColumn(fkString, fcMax, u"Note"_s);
    Tree->Connect();
    EXPECT_EQ(note->FieldIndex, 4);
    const qsizetype requests = Server.requestCount();
    // Tried first without a selected row, then with row 2; neither these calls nor OpenText may
    // send a request.
    Tree->OpenInput();
    Tree->SelectRow(2);
    Tree->OpenInput();
    Tree->OpenText(u"Note"_s);
    EXPECT_EQ(Server.requestCount(), requests);
}

TEST_F(TreeTest, EditingIsKeptAndSurvivesSavingAndReading)
{
    EXPECT_FALSE(Tree->Options().testFlag(TIntTable::Editing)); // a new tree starts without
    Tree->SetOptions(Tree->Options() | TIntTable::Editing);
    EXPECT_TRUE(Tree->Options().testFlag(TIntTable::Editing));
    TComponentWriter writer(&Frame);
    TIntFrame other;
    auto *copy = new TIntTree(&other);
    TDesignReader reader(&other);
    reader.ReadProperties(copy, writer.WriteProperties(Tree));
    EXPECT_TRUE(copy->Options().testFlag(TIntTable::Editing));
}

// One attempt to edit a cell. Shown, Lines and After matter only when an editor is expected; an
// empty Lines makes the test demand that nothing opens and nothing is sent.
struct TEditCase
{
    const char *Name;
    bool SumsBottom;
    QString Node; // the row typed into, by its caption
    int Column;   // 0: the caption column, 1: Revenue
    bool Editing; // the grid option
    bool Enabled; // the column's
    TSumEditing SumEditing;
    QString Shown;     // the editor's text
    QStringList Lines; // the request sent; empty: no editor opens
    QString After;     // the cell's text afterwards
};

class TreeEdit : public TreeTest, public testing::WithParamInterface<TEditCase>
{
};

// The user double-clicks a cell, types 1200 and presses Return: the request names the node the
// row shows, whichever order the rows are shown in.
TEST_P(TreeEdit, TypedValueIsWrittenForTheNodeOfTheRow)
{
    const TEditCase &edit = GetParam();
    // Reading and writing rules are loaded together, because the same test first connects and then
    // sends SET RECORD or SPREAD RECORDS.
    Serve(AreasReply + WriteRules);
    RevenueTree();
    Tree->SetSumsBottom(edit.SumsBottom);
    // CellPoint computes with columns of 100, so the widths are set to match before the click.
    for (TIntTreeColumn *column : Tree->Columns())
        column->SetColumnWidth(100);
    if (edit.Editing)
        Tree->SetOptions(Tree->Options() | TIntTable::Editing);
    Revenue->SetEnabled(edit.Enabled);
    Revenue->SetSumEditing(edit.SumEditing);
    Frame.show();
    Tree->Connect();
    // The row is looked up by caption after Connect, so the same node is hit in either order:
    // Hamburg is row 2 with sums on top and row 0 with sums below.
    const int row = RowOf(edit.Node);
    ASSERT_GE(row, 0);
    const qsizetype requests = Server.requestCount();
    QTest::mouseDClick(Tree->Grid(), Qt::LeftButton, {}, CellPoint(edit.Column, row));
    auto *editor = Tree->Grid()->findChild<QLineEdit *>();
    if (edit.Lines.isEmpty()) {
        EXPECT_FALSE(Tree->Grid()->Editing());
        EXPECT_EQ(Server.requestCount(), requests);
        return;
    }
    ASSERT_TRUE(Tree->Grid()->Editing());
    ASSERT_NE(editor, nullptr);
    // The editor offers the bare number, 1000, while the cell shows 1,000.
    EXPECT_EQ(editor->text(), edit.Shown);
    editor->selectAll();
    QTest::keyClicks(editor, u"1200"_s);
    TestSupport::saveScreenshot(&Frame, u"tree-cell-editor"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(Tree->Grid()->Editing());
    // Exactly one request, the write itself: the tree is not queried again, so the new text comes
    // from the value kept in the tree. The server's canned reply would still say 1000 for Hamburg.
    ASSERT_EQ(Server.requestCount(), requests + 1);
    EXPECT_EQ(BodyText(Server.lastRequest().body), BodyText(RequestBody(edit.Lines)));
    EXPECT_EQ(Tree->CellText(Revenue, Tree->CellValue(Revenue, row), row), edit.After);
}

const QStringList SetHamburg = {u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[1200]"_s,
                                u"ITEM=[Region].[Hamburg]"_s};
// A sum is spread over what lies under its node, which FILTERTREE names as dimension, tree and
// node.
const QStringList SpreadNorth = {u"SPREAD RECORDS"_s,
                                 u"TABLE=[Sales]"_s,
                                 u"DISTRIBUTION=[Revenue].[1200]"_s,
                                 u"CREATE=False"_s,
                                 u"NEEDALLDIMENSIONS=False"_s,
                                 u"FILTERTREE=[Region].[Sales areas].[North]"_s};

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeEdit,
    testing::Values(
        TEditCase{"item", false, u"Hamburg"_s, 1, true, true, seNone, u"1000"_s, SetHamburg,
                  u"1,200"_s},
        TEditCase{"item, sums below", true, u"Hamburg"_s, 1, true, true, seNone, u"1000"_s,
                  SetHamburg, u"1,200"_s},
        TEditCase{"sum", false, u"North"_s, 1, true, true, seDistribution, u"1500"_s, SpreadNorth,
                  u"1,200"_s},
        TEditCase{"sum, sums below", true, u"North"_s, 1, true, true, seDistribution, u"1500"_s,
                  SpreadNorth, u"1,200"_s},
        TEditCase{"sum without SumEditing", true, u"North"_s, 1, true, true, seNone, {}, {}, {}},
        TEditCase{"without Editing", false, u"Hamburg"_s, 1, false, true, seNone, {}, {}, {}},
        TEditCase{"disabled column", false, u"Hamburg"_s, 1, true, false, seNone, {}, {}, {}},
        TEditCase{"caption column", false, u"Hamburg"_s, 0, true, true, seNone, {}, {}, {}}),
    [](const testing::TestParamInfo<TEditCase> &info) {
        // Test names may hold letters, digits and underscores, so other characters are replaced:
        // "item, sums below" becomes item__sums_below. Two cases must not end up with the same
        // name.
        std::string name = info.param.Name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// A row beyond the reply, or rows ordered for records the reply no longer holds (it was read
// again without being bound), name no node: typing, the text dialog and the input dialog write
// nothing and say so once.
TEST_F(TreeTest, RowsThatNameNoRecordWriteNothingAndSaySoOnce)
{
    Serve(AreasReply + WriteRules);
    RevenueTree();
    Tree->SetSumsBottom(true);
    Tree->SetOptions(Tree->Options() | TIntTable::Editing);
    Revenue->SetEnabled(true);
    TIntTreeColumn *note = Tree->AddColumn(fkString, fcMax, u"Note"_s);
    note->SetEnabled(true);
    Tree->Connect();
    const qsizetype requests = Server.requestCount();
    // With six records the rows run from 0 to 5, so 6 and -1 are the nearest rows outside on
    // either side. Column 1 is Revenue.
    const QList<std::pair<const char *, std::function<void()>>> operations = {
        {"typed beyond the reply", [this] { Tree->SourceEnterValue(1, 6, u"5"_s); }},
        {"written beyond the reply", [this] { EXPECT_FALSE(WriteTreeCell(Tree, 1, 6, u"5"_s)); }},
        {"written before the reply", [this] { EXPECT_FALSE(WriteTreeCell(Tree, 1, -1, u"5"_s)); }},
    };
    for (const auto &[name, operation] : operations) {
        SCOPED_TRACE(name);
        MessageRecorder messages;
        operation();
        // The recorder lives for one operation, so a message given twice, once by the caller and
        // once by the writer, would show here.
        EXPECT_EQ(messages.messages(), QStringList{u"Invalid row."_s});
    }

    // The same request answered with other levels, read without binding.
    Server.clearRules();
    // Again six records, so the count gives no hint of the change; the levels differ. Grid row 1
    // was ordered to record 3, which was Bremen before and is Munich now, so a write to that row
    // has to be refused.
    Serve(uR"(
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Revenue Double
  field Note String
  record 1 | Item | Hamburg=Hamburg | 1000 |
  record 1 | Item | Bremen | 500 |
  record 1 | Item | Kiel | 200 |
  record 1 | Item | Munich | 700 |
  record 1 | Item | Berlin | 900 |
  record 1 | Item | Leipzig | 300 |
)"_s + WriteRules);
    ASSERT_TRUE(Tree->Command().Run(false));
    const qsizetype read = Server.requestCount();
    ASSERT_EQ(read, requests + 1);
    // The text and input dialogs of such a row: TreeInputDialogs.RowsOfAnotherReplyOpenNoDialog.
    Tree->SelectRow(1);
    MessageRecorder messages;
    Tree->SourceEnterValue(1, 1, u"5"_s);
    EXPECT_EQ(messages.messages(), QStringList{u"Invalid row."_s});
    EXPECT_EQ(Server.requestCount(), read);
}

TEST_F(TreeTest, SharedPictureHoldsEveryRowAndAnInactiveTreeExportsNone)
{
    Serve();
    RevenueTree();
    Tree->SetPrinterCaption(u"Sales areas"_s);
    {
        MessageRecorder messages;
        // An inactive tree has no rows to draw: it gives a null picture and says so once.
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
    // Levels repeat as 1, 2, 3, with an item on the third: i = 5 gives "record 3 | Item | N5=Node
    // 5 | 5". The argument %3 is filled in at each of its three places.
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
    // Counted after the job's block has ended, when the file is complete, and compared with the
    // number the job itself kept.
    EXPECT_EQ(TestSupport::pdfPageCount(path), pages);
    const QString renderer = QStandardPaths::findExecutable(u"pdftoppm"_s);
    // Optional picture of page 2 for viewing; without the tool on the machine the test still
    // passes.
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
    // The Trend values cover the three ranges: 5500 and 4000 reach 2000, 1500 lies between, 1000
    // and 500 are at or below 1000.
    arrow->SetGreaterValue(2000);
    arrow->SetLessValue(1000);
    Tree->Columns().constFirst()->SetWidth(180);
    Tree->Connect();
    ASSERT_EQ(FixedTexts().size(), 6);
    Tree->SelectRow(2);
    Frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    TestSupport::saveScreenshot(Tree, u"tree-painted"_s);

    TTableGrid *grid = Tree->Grid();
    const QImage image = grid->grab().toImage();
    // The header is one and a half rows high, which gives the top of row 0.
    const int header = grid->RowHeight() * 3 / 2;
    // The pixels of a cell that pass the test, inside its row without the row's edges.
    const auto count = [&](int column, int row, const std::function<bool(QRgb)> &test) {
        int found = 0;
        const int top = header + row * grid->RowHeight();
        for (int y = top + 2; y < top + grid->RowHeight() - 2; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (grid->ColumnAt(x) == column && test(image.pixel(x, y)))
                    ++found;
            }
        }
        return found;
    };
    // Compares exactly, so the softened edges of letters are not counted; a few pixels of full
    // colour are enough for the checks above 0.
    const auto green = [](QRgb pixel) { return pixel == 0xFF008800u; };
    const auto white = [](QRgb pixel) { return pixel == 0xFFFFFFFFu; };
    // Revenue at or above 2,000 is written in the threshold colour: all areas and the south.
    EXPECT_GT(count(1, 0, green), 0);
    // North's 1500 and Bremen's 500 stay below 2000 and must not use the colour.
    EXPECT_EQ(count(1, 1, green), 0);
    EXPECT_EQ(count(1, 3, green), 0);
    EXPECT_GT(count(1, 4, green), 0);
    // The arrow column draws a shape in every row, whichever side of the thresholds.
    for (int row = 0; row < 6; ++row)
        EXPECT_GT(count(2, row, [&](QRgb pixel) { return !white(pixel); }), 20) << row;
    // The selected row is highlighted in the selection's blue, unlike the rows around it.
    const QRgb selected = image.pixel(2, header + 2 * grid->RowHeight() + 3);
    EXPECT_NE(selected, image.pixel(2, header + grid->RowHeight() + 3));
    EXPECT_NE(selected, image.pixel(2, header + 3 * grid->RowHeight() + 3));
    EXPECT_GT(qBlue(selected), qRed(selected) + 60);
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
    // Names and Uids are given fixed values, so the text compared with the golden file is the same
    // in each run.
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
    // Two, not three: the stored caption column is read back and no second one is added.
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
    // The Uids appear in the section names of the settings, as in Tree_Tree1_Sales_Column_B, so
    // short fixed ones keep the golden file stable.
    Tree->Columns().at(0)->SetUid(u"A"_s);
    Revenue->SetUid(u"B"_s);
    units->SetUid(u"C"_s);
    Tree->SetLevel(3);
    Revenue->SetWidth(120.5);
    units->SetColumnVisible(false);
    // Units moves in front of the caption column, which leaves Revenue at index 2.
    Tree->SetColumnIndex(units, 0);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"view.ini"_s);
    {
        // The settings object gets its own block so that it is gone before the file is read.
        TRegistryIni ini(path);
        Tree->SaveSettings(ini);
    }
    EXPECT_EQ(TestSupport::readTextFile(path).toStdString(),
              TestSupport::readTextFile(
                  TestSupport::sourcePath(u"tests/worksheet/golden/tree-view.ini"_s))
                  .toStdString());

    // Back to the designed view, then load it again.
    Tree->SetLevel(0);
    // Level, position and visibility are put back first, so the values checked for them after
    // loading come from the file.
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
        // Out of range for this tree: a level below 0, index 7 with three columns, and a width of
        // 0.
        ini.WriteInteger(u"Tree_Tree1_Sales"_s, u"Level"_s, -1);
        ini.WriteInteger(u"Tree_Tree1_Sales_Column_B"_s, u"Index"_s, 7);
        ini.WriteFloat(u"Tree_Tree1_Sales_Column_B"_s, u"Width"_s, 0);
    }
    {
        TRegistryIni ini(path);
        Tree->LoadSettings(ini);
    }
    // The values of the last good load remain; Revenue is at 2 because units still comes first.
    EXPECT_EQ(Tree->Level(), 3);
    EXPECT_EQ(Tree->ColumnIndex(Revenue), 2);
    EXPECT_EQ(Revenue->Width(), 120.5);

    // With the switch off, SaveSettings must return without creating the tree's section.
    Tree->SetLoadSaveSettings(false);
    TRegistryIni none{QString()};
    Tree->SaveSettings(none);
    EXPECT_FALSE(none.SectionExists(u"Tree_Tree1_Sales"_s));
}

} // namespace
