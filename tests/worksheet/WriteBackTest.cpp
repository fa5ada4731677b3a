/*
 * Checks how an edited cell of a table or tree becomes a request to the server, and what the cell
 * holds afterwards. The fixture starts a local test server with scripted rules, connects to it and
 * queries a table, and tree tests query a tree on top. A test then writes a cell and compares the
 * body the server received last, or, where nothing may be sent, the number of requests before and
 * after. Error texts are caught by a recorder instead of being shown.
 */
#include "UtilInput.h"

#include "Connection.h"
#include "IntFrame.h"
#include "IntGroupItem.h"
#include "IntTable.h"
#include "IntTree.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"
#include "WorksheetFilters.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::MessageRecorder;
using TestSupport::RequestBody;

// In a dimension value the part before the equals sign is the item and the part after it the
// caption: North=Northern region is written back as North. The SET RECORD rule for the value
// locked stands before the general one, because the general one matches the same request too.
const QString Fixtures = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Product String
  field Revenue Double
  field Note String
  record North=Northern region | P1=Pen | 100 | hello
  record South | P2 | 200 | x
rule CONSOLIDATE TREE
  output OK
  field TreeLevel Integer
  field TreeKind String
  field TreeItem String
  field Amount Double
  record 1 | Sum | Office=Office supplies | 300
  record 2 | Item | P1=Pen | 100
  record 2 | Sum/Kpi | Margin | 10
rule SPREAD RECORDS
  output OK
rule SET RECORD
  match VALUE=[Note].[locked]
  output Record is locked.
rule SET RECORD
  output OK
)"_s;

// Compared as text so that a failure prints readable request lines.
std::string Text(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

class WriteBack : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        TestSupport::ConnectTo(Connection, Server);
        // The write functions take no connection argument, so the tests provide it through this
        // global. It points to a member, which is why TearDown clears it.
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetTable(u"Sales"_s);
        // The order of these calls gives the column numbers the tests pass as plain figures: 0
        // Region, 1 Product, 2 Revenue, 3 Note. Columns are added before Connect, which runs the
        // query.
        Region = AddColumn(fkDimension, u"Region"_s);
        Product = AddColumn(fkDimension, u"Product"_s);
        Revenue = AddColumn(fkDouble, u"Revenue"_s);
        Note = AddColumn(fkString, u"Note"_s);
        Table->Connect();
        ASSERT_TRUE(Table->Active());
    }
    void TearDown() override { GlobalConnection = nullptr; }

    TIntTableColumn *AddColumn(TFieldKind kind, const QString &field)
    {
        auto *column = new TIntTableColumn(Table);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
        return column;
    }

    // Filters on the worksheet: one on a dimension the table shows (it adds nothing), one on
    // another dimension, one on a field (a field filter adds nothing to a write-back), and one
    // that the edited column's group names.
    void AddFilters()
    {
        // The edited rows are in North or South, so a West in a request would show that this
        // filter was wrongly used beside the Region column.
        NewItemsFilter(&Frame, u"Regions"_s, u"Region"_s, {u"West="_s});
        NewItemsFilter(&Frame, u"Cities"_s, u"City"_s, {u"Hamburg=Hamburg city"_s});
        NewFieldFilter(&Frame, u"Amounts"_s, u"Region"_s, u"Equal=West"_s);
        // Deliberately left out of the list below: it is not one of the table's own filters and
        // reaches the request only through the group that names it.
        NewItemsFilter(&Frame, u"Channels"_s, u"Channel"_s, {u"Shop="_s});
        for (const QString &name : {u"Regions"_s, u"Cities"_s, u"Amounts"_s})
            Table->Filters()->Add()->SetName(name);
    }

    // Item groups of the edited column, one per rule.
    static void AddGroups(TIntGroupCollection *groups)
    {
        // The four groups cover the forms a group can take here: a named filter, a node of a tree,
        // a single item, and a dimension without an item, for which no request line is expected.
        groups->Add()->SetFilter(u"Channels"_s);
        TIntGroupItem *node = groups->Add();
        node->SetDimension(u"Product"_s);
        node->SetTree(u"Catalogue"_s);
        node->SetItem(u"Office"_s);
        TIntGroupItem *item = groups->Add();
        item->SetDimension(u"Year"_s);
        item->SetItem(u"2024"_s);
        groups->Add()->SetDimension(u"Nothing"_s);
    }

    // Holds the newest request of any kind, including the query made while setting up, so a test
    // that expects no write has to compare request counts instead.
    QByteArray LastBody() const { return Server.lastRequest().body; }

    // The tree Product=Catalogue of Sales with its caption column and Amount, queried.
    TIntTree *ProductTree()
    {
        // Sends a query of its own, so tests read their starting request count after calling this.
        // It also sets Amount, which is null until then; Amount is column 1, behind the caption
        // column that Init adds.
        auto *tree = new TIntTree(&Frame);
        tree->setObjectName(u"Tree1"_s);
        tree->SetTable(u"Sales"_s);
        tree->SetTree(u"Product=Catalogue"_s);
        tree->Init();
        Amount = tree->AddColumn(fkDouble, fcSum, u"Amount"_s);
        tree->Connect();
        EXPECT_TRUE(tree->Active());
        return tree;
    }

    // Members are destroyed in reverse order, so the server outlives the connection and the frame
    // with its table.
    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
    TIntTableColumn *Region = nullptr;
    TIntTableColumn *Product = nullptr;
    TIntTableColumn *Revenue = nullptr;
    TIntTableColumn *Note = nullptr;
    TIntTreeColumn *Amount = nullptr;
    MessageRecorder Messages;
};

// One editing mode with the request lines expected before and after the SUBTABLE line, which is
// the same for each mode and is added by the test.
struct TEditingCase
{
    TItemEditing Editing;
    QStringList Head;
    QStringList Position;
};

class WriteBackEditing : public WriteBack, public testing::WithParamInterface<TEditingCase>
{
};

// Row 0 is the record North, P1. The typed 1234,5 has a decimal comma and must arrive as 1234.5,
// and the lines are compared as one body, so their order counts as well.
TEST_P(WriteBackEditing, SendsTheWholeRequestInItsOrder)
{
    AddFilters();
    Table->SetSubtable(u"Plan"_s);
    Revenue->SetItemEditing(GetParam().Editing);
    Revenue->SetDateOffset(-1);
    AddGroups(Revenue->Groups());
    ASSERT_TRUE(WriteTableCell(Table, 2, 0, u"1234,5"_s))
        << Messages.messages().join(u'|').toStdString();
    QStringList lines = GetParam().Head;
    lines.append(u"SUBTABLE=[Plan]"_s);
    lines.append(GetParam().Position);
    EXPECT_EQ(Text(LastBody()), Text(RequestBody(lines)));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// Both flags follow the one argument. Spread(FACTOR, false) gives the command, the table,
// FACTOR=[Revenue].[1234.5], CREATE=False and NEEDALLDIMENSIONS=False.
QStringList Spread(const QString &keyword, bool create)
{
    const QString flag = create ? u"True"_s : u"False"_s;
    return {u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, keyword + u"=[Revenue].[1234.5]"_s,
            u"CREATE="_s + flag, u"NEEDALLDIMENSIONS="_s + flag};
}

// First come the dimensions of the edited row, then the table's filter on a dimension it does not
// show, then the groups in the order they were added, and last the date offset.
const QStringList SpreadPosition{u"FILTER=[Region].[North]"_s,
                                 u"FILTER=[Product].[P1]"_s,
                                 u"FILTER=[City].[Hamburg]"_s,
                                 u"FILTER=[Channel].[Shop]"_s,
                                 u"FILTERTREE=[Product].[Catalogue].[Office]"_s,
                                 u"FILTER=[Year].[2024]"_s,
                                 u"DATEOFFSET=-1"_s};

// The ie...Create modes differ from their plain forms only in the two flags. ieRecord addresses a
// single record: it uses ITEM lines, has no flags, and leaves out the group on the tree node
// Office, which stands for no single item.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBackEditing,
    testing::Values(
        TEditingCase{ieDistribution, Spread(u"DISTRIBUTION"_s, false), SpreadPosition},
        TEditingCase{ieDistributionCreate, Spread(u"DISTRIBUTION"_s, true), SpreadPosition},
        TEditingCase{ieFactor, Spread(u"FACTOR"_s, false), SpreadPosition},
        TEditingCase{iePercent, Spread(u"PERCENT"_s, false), SpreadPosition},
        TEditingCase{ieTarget, Spread(u"TARGET"_s, false), SpreadPosition},
        TEditingCase{ieValue, Spread(u"VALUE"_s, false), SpreadPosition},
        TEditingCase{ieValueCreate, Spread(u"VALUE"_s, true), SpreadPosition},
        TEditingCase{ieRecord,
                     {u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Revenue].[1234.5]"_s},
                     {u"ITEM=[Region].[North]"_s, u"ITEM=[Product].[P1]"_s,
                      u"ITEM=[City].[Hamburg]"_s, u"ITEM=[Channel].[Shop]"_s,
                      u"ITEM=[Year].[2024]"_s, u"DATEOFFSET=-1"_s}}));

// One text typed into row 1, which starts as South, P2, 200 and x.
struct TTypedCase
{
    int Column;
    QString Typed;
    QString Sent;  // the value part; empty: nothing is sent
    QString Shown; // the cell's text afterwards
};

class WriteBackTyped : public WriteBack, public testing::WithParamInterface<TTypedCase>
{
};

TEST_P(WriteBackTyped, ChecksEscapesAndShowsTheTypedValue)
{
    const qsizetype requests = Server.requestCount();
    // With one decimal place in the format, the shown text tells a number that was read and
    // formatted from one merely copied: 12 typed, 12.0 shown.
    Revenue->SetFormat(u"0.0"_s);
    const bool written = WriteTableCell(Table, GetParam().Column, 1, GetParam().Typed);
    // A refused number must stop before the server is contacted, produce one message and leave the
    // old value in the cell.
    if (GetParam().Sent.isEmpty()) {
        EXPECT_FALSE(written);
        EXPECT_EQ(Server.requestCount(), requests);
        EXPECT_EQ(Messages.messages(), QStringList{u"Invalid number."_s});
    } else {
        ASSERT_TRUE(written);
        EXPECT_EQ(Server.requestCount(), requests + 1); // the table is not asked again
        const QString field = GetParam().Column == 2 ? u"Revenue"_s : u"Note"_s;
        EXPECT_EQ(Text(LastBody()),
                  Text(RequestBody({u"SET RECORD"_s, u"TABLE=[Sales]"_s,
                                    u"VALUE=["_s + field + u"].["_s + GetParam().Sent + u']',
                                    u"ITEM=[Region].[South]"_s, u"ITEM=[Product].[P2]"_s})));
    }
    EXPECT_EQ(Table->CellText(GetParam().Column, 1), GetParam().Shown);
}

// For the number column a trailing line break is dropped, a thousands dot together with a decimal
// comma is refused, and so are nan and inf, which Qt's own conversion accepts. The text column
// sends 1,5 unchanged. Only the sent text is escaped; the cell keeps the typed characters, line
// breaks included.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBackTyped,
    testing::Values(TTypedCase{2, u"1234,5"_s, u"1234.5"_s, u"1234.5"_s},
                    TTypedCase{2, u"12\r\n"_s, u"12"_s, u"12.0"_s},
                    TTypedCase{2, u"1.234,5"_s, QString(), u"200.0"_s},
                    TTypedCase{2, u"nan"_s, QString(), u"200.0"_s},
                    TTypedCase{2, u"inf"_s, QString(), u"200.0"_s},
                    TTypedCase{2, u"abc"_s, QString(), u"200.0"_s},
                    TTypedCase{3, u"a=b [x]"_s, u"a&#61;b &#91;x&#93;"_s, u"a=b [x]"_s},
                    TTypedCase{3, u"one\r\ntwo"_s, u"one&#10;two"_s, u"one\r\ntwo"_s},
                    TTypedCase{3, u"1,5"_s, u"1,5"_s, u"1,5"_s}));

// The value is kept twice, in the query result and in the view. The view row holds the index of
// its record, since a row number need not be a record number, and FieldIndex finds the value in
// both.
TEST_F(WriteBack, ValueLandsInTheResultTableAndTheViewRow)
{
    ASSERT_TRUE(WriteTableCell(Table, 2, 1, u"250"_s));
    const int record = Table->View().Values().at(1).Index;
    EXPECT_EQ(Table->Command().Table().GetValue(record, Revenue->FieldIndex).ToDouble(), 250);
    EXPECT_EQ(Table->View().Values().at(1).Values.at(Revenue->FieldIndex).ToDouble(), 250);
}

// The scripted rule answers this value with a text other than OK. That text is the message, and
// the cell must not show a value the server did not take.
TEST_F(WriteBack, RefusedWriteShowsTheServersMessageAndKeepsTheCell)
{
    EXPECT_FALSE(WriteTableCell(Table, 3, 0, u"locked"_s));
    EXPECT_EQ(Messages.messages(), QStringList{u"Record is locked."_s});
    EXPECT_EQ(Table->CellText(3, 0), u"hello"_s);
}

// The server stops after the table was filled, so only the write can fail. Just the start of the
// message is compared, which leaves its ending open.
TEST_F(WriteBack, UnreachableServerShowsItsMessageAndKeepsTheCell)
{
    Server.stop();
    EXPECT_FALSE(WriteTableCell(Table, 3, 0, u"new"_s));
    ASSERT_EQ(Messages.messages().size(), 1);
    EXPECT_TRUE(Messages.messages().first().startsWith(u"Unable to connect to server."_s));
    EXPECT_EQ(Table->CellText(3, 0), u"hello"_s);
}

// Column 0 is a dimension, row 5 lies past the two records and column 9 past the four columns.
TEST_F(WriteBack, DimensionColumnsAndCellsOutsideTheRowsAreNotWritten)
{
    const qsizetype requests = Server.requestCount();
    EXPECT_FALSE(WriteTableCell(Table, 0, 0, u"East"_s));
    EXPECT_FALSE(WriteTableCell(Table, 2, 5, u"1"_s));
    EXPECT_FALSE(WriteTableCell(Table, 9, 0, u"1"_s));
    EXPECT_EQ(Server.requestCount(), requests);
}

TEST_F(WriteBack, GroupRowsAreNotWritten)
{
    Region->SetIsGroup(true);
    Table->UpdateView();
    // Confirms that row 0 has become a group row. The same cell is writable in other tests, so the
    // refusal below comes from the grouping.
    ASSERT_TRUE(Table->IsGroupRow(0));
    const qsizetype requests = Server.requestCount();
    EXPECT_FALSE(WriteTableCell(Table, 2, 0, u"1"_s));
    EXPECT_EQ(Server.requestCount(), requests);
}

TEST_F(WriteBack, FindsInputColumnsAndCellItems)
{
    // The name is matched without regard to case or surrounding blanks, and the result is the
    // field index. A dimension column gives -1, and so does a component that is no table.
    EXPECT_EQ(FindInputColumn(Table, u" revenue "_s), Revenue->FieldIndex);
    EXPECT_EQ(FindInputColumn(Table, u"Note"_s), Note->FieldIndex);
    EXPECT_EQ(FindInputColumn(Table, u"Region"_s), -1);
    EXPECT_EQ(FindInputColumn(&Frame, u"Revenue"_s), -1);

    NewItemsFilter(&Frame, u"Cities"_s, u"City"_s, {u"HH=Hamburg"_s});
    Table->Filters()->Add()->SetName(u"Cities"_s);
    // The cell's own row answers first, and a filter of the table answers for a dimension it does
    // not show, such as City. A dimension found in neither gives an empty text, as do rows -1 and
    // 2, just outside the two records.
    EXPECT_EQ(GetCellFilterTexts(Table, 0, u"region"_s), u"North=Northern region"_s);
    EXPECT_EQ(GetCellFilterTexts(Table, 1, u"Product"_s), u"P2"_s);
    EXPECT_EQ(GetCellFilterTexts(Table, 0, u"City"_s), u"HH=Hamburg"_s);
    EXPECT_EQ(GetCellFilterTexts(Table, 0, u"Year"_s), QString());
    EXPECT_EQ(GetCellFilterTexts(Table, -1, u"Region"_s), QString());
    EXPECT_EQ(GetCellFilterTexts(Table, 2, u"Region"_s), QString());
}

// Row numbers refer to the scripted tree: 0 is the sum Office, 1 the item P1 and 2 the row Margin
// of kind Sum/Kpi.
struct TTreeCase
{
    int Row;
    TItemEditing ItemEditing;
    TSumEditing SumEditing;
    QStringList Lines; // empty: nothing is sent
};

class WriteBackTree : public WriteBack, public testing::WithParamInterface<TTreeCase>
{
};

TEST_P(WriteBackTree, WritesItemAndSumRows)
{
    TIntTree *tree = ProductTree();
    // The tree's own dimension in another case: that filter adds nothing.
    NewItemsFilter(&Frame, u"Products"_s, u"product"_s, {u"P9="_s});
    NewItemsFilter(&Frame, u"Cities"_s, u"City"_s, {u"Hamburg="_s});
    tree->Filters()->Add()->SetName(u"Products"_s);
    tree->Filters()->Add()->SetName(u"Cities"_s);
    // A group on a tree node. It shows up as the last FILTERTREE line of the spread requests and
    // is missing from the SET RECORD one.
    TIntGroupItem *node = Amount->Groups()->Add();
    node->SetDimension(u"Region"_s);
    node->SetTree(u"Areas"_s);
    node->SetItem(u"North"_s);
    Amount->SetItemEditing(GetParam().ItemEditing);
    Amount->SetSumEditing(GetParam().SumEditing);
    const qsizetype requests = Server.requestCount();
    const bool written = WriteTreeCell(tree, 1, GetParam().Row, u"7"_s);
    if (GetParam().Lines.isEmpty()) {
        EXPECT_FALSE(written);
        EXPECT_EQ(Server.requestCount(), requests);
        return;
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(Text(LastBody()), Text(RequestBody(GetParam().Lines)));
    // The row number serves directly as the record number here, unlike in a table, where the view
    // maps one to the other.
    EXPECT_EQ(tree->Command().Table().GetValue(GetParam().Row, Amount->FieldIndex).ToDouble(), 7);
    EXPECT_EQ(tree->CellText(Amount, tree->CellValue(Amount, GetParam().Row), GetParam().Row),
              u"7"_s);
}

// An item row follows the item setting and a sum row the sum setting, so with seNone row 0 sends
// nothing. Row 2 sends a VALUE spread although its settings are ieRecord and seNone. Sum rows
// address their node by FILTERTREE, an item row its item by FILTER or ITEM.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBackTree,
    testing::Values(
        TTreeCase{1,
                  ieRecord,
                  seNone,
                  {u"SET RECORD"_s, u"TABLE=[Sales]"_s, u"VALUE=[Amount].[7]"_s,
                   u"ITEM=[Product].[P1]"_s, u"ITEM=[City].[Hamburg]"_s}},
        TTreeCase{1,
                  ieValue,
                  seNone,
                  {u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Amount].[7]"_s,
                   u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s, u"FILTER=[Product].[P1]"_s,
                   u"FILTER=[City].[Hamburg]"_s, u"FILTERTREE=[Region].[Areas].[North]"_s}},
        TTreeCase{0,
                  ieRecord,
                  seFactor,
                  {u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"FACTOR=[Amount].[7]"_s,
                   u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s,
                   u"FILTERTREE=[Product].[Catalogue].[Office]"_s, u"FILTER=[City].[Hamburg]"_s,
                   u"FILTERTREE=[Region].[Areas].[North]"_s}},
        TTreeCase{0, ieRecord, seNone, {}},
        TTreeCase{2,
                  ieRecord,
                  seNone,
                  {u"SPREAD RECORDS"_s, u"TABLE=[Sales]"_s, u"VALUE=[Amount].[7]"_s,
                   u"CREATE=False"_s, u"NEEDALLDIMENSIONS=False"_s,
                   u"FILTERTREE=[Product].[Catalogue].[Margin]"_s, u"FILTER=[City].[Hamburg]"_s,
                   u"FILTERTREE=[Region].[Areas].[North]"_s}}));

TEST_F(WriteBack, TreeWithoutKindAndItemFieldsSendsNothing)
{
    TIntTree *tree = ProductTree();
    // Replaces the tree's result with one that has no TreeKind and TreeItem fields, so nothing
    // tells what a row stands for. This is a request too, which is why the count is taken
    // afterwards.
    ASSERT_TRUE(tree->Command().Run(u"CONSOLIDATE RECORDS"_s, false));
    tree->Bind();
    const qsizetype requests = Server.requestCount();
    EXPECT_FALSE(WriteTreeCell(tree, 1, 0, u"7"_s));
    EXPECT_FALSE(WriteTreeCell(tree, 0, 1, u"7"_s)); // the fixed column
    EXPECT_EQ(Server.requestCount(), requests);
}

TEST_F(WriteBack, TreeCellItemsAndInputColumns)
{
    TIntTree *tree = ProductTree();
    NewItemsFilter(&Frame, u"Regions"_s, u"Region"_s, {u"N=North"_s});
    tree->Filters()->Add()->SetName(u"Regions"_s);
    // Row 1 is an item and yields its text; row 0 is a sum and yields none for the tree's
    // dimension. Region is not in the tree and comes from the filter.
    EXPECT_EQ(GetCellFilterTexts(tree, 1, u"Product"_s), u"P1=Pen"_s);
    EXPECT_EQ(GetCellFilterTexts(tree, 0, u"Product"_s), QString());
    EXPECT_EQ(GetCellFilterTexts(tree, 0, u"Region"_s), u"N=North"_s);
    // A field index, not a column number: TreeLevel, TreeKind and TreeItem take 0 to 2, so Amount
    // is 3, although it is column 1 of the tree.
    EXPECT_EQ(FindInputColumn(tree, u"amount"_s), 3);
    EXPECT_EQ(FindInputColumn(tree, u"Product"_s), -1);
}

} // namespace
