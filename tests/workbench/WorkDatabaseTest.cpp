/*
 * Sends logon and logoff messages to the database panel and the objects panel and compares the
 * resulting trees with expected text. A scripted reply goes from the test server through the
 * connection, which the panels reach by the global pointer, into tree items; Describe then turns
 * the items into lines that can be compared with one string. The replies have to be served before
 * the logon is sent, because the checks follow directly after it. The objects panel takes the same
 * messages but builds its list without asking the server.
 */
#include "WorkDatabase.h"
#include "Connection.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "WorkFiles.h"
#include "WorkObjects.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestSupport::RequestBody;

// The Level column alone gives the nesting. Region at 2 goes under Dimensions at 1, Regions at 3
// under Region and North at 4 under Regions; Date at 2 then climbs back to Dimensions. Date is the
// one record with Fixed set, so its image (49) can be told from Region's (36).
const QString DatabaseTree = QStringLiteral(R"(
rule ALIVE
  output OK

rule SHOW DATABASE TREE
  output OK
  field Level Integer
  field Kind String
  field Name String
  field Fixed Boolean
  record 1 | HeaderDimensions | Dimensions | False
  record 2 | Dimension | Region | False
  record 3 | Tree | Regions | False
  record 4 | Subtree | North | False
  record 2 | Dimension | Date | True
  record 1 | HeaderTables | Tables | False
  record 2 | Table | Sales | False
  record 3 | Double | Amount | False
  record 3 | String | Note | False
  record 3 | Subtable | Quarters | False
  record 3 | Tablecalculation | Margin | False
  record 1 | HeaderTexts | Texts | False
  record 2 | Text | Welcome | False
)");

// Stands in for the main window's image list: every image a small square, so that items show one.
class TPanelImagesHost : public IMainWindowHost
{
public:
    // The host registers itself for as long as it lives and leaves a null host behind, so two of
    // these must not overlap: the first one to go would unregister the other.
    TPanelImagesHost() { SetMainWindowHost(this); }
    ~TPanelImagesHost() override { SetMainWindowHost(nullptr); }
    // Copying is ruled out because a copy's destructor would clear the registration while the
    // registered object is still in use.
    TPanelImagesHost(const TPanelImagesHost &) = delete;
    TPanelImagesHost &operator=(const TPanelImagesHost &) = delete;
    QWidget *HostWindow() const override { return nullptr; }
    QPixmap MenuImage(int index) const override
    {
        // An index other than the folder's, -1 included, gives the file icon, so items of an
        // unknown kind get a picture as well.
        const QStyle::StandardPixmap pixmap =
            index == FolderImageIndex ? QStyle::SP_DirIcon : QStyle::SP_FileIcon;
        return QApplication::style()->standardIcon(pixmap).pixmap(16, 16);
    }
};

// The receiver has to implement IMessengerReceiver besides being a QObject: the cast goes sideways
// from one base to the other, and its result is used as it is.
void Send(QObject *receiver, TMessengerKind kind)
{
    TMessenger messenger;
    messenger.SetKind(kind);
    dynamic_cast<IMessengerReceiver *>(receiver)->SetMessenger(messenger);
}

// "text tag tagString image", children indented by two blanks under their parent.
void Describe(const QTreeWidgetItem *item, int depth, QStringList &lines)
{
    // At depth 1 a dimension reads "  Region 13 Region 36". The closing " +" needs both children
    // and the expanded state, so a collapsed parent looks like a leaf with indented lines below
    // it. An empty tag string leaves two blanks in a row, as in "Data 0  41 +".
    lines.append(QString(depth * 2, u' ') + item->text(0) + u' ' +
                 item->data(0, ItemTagRole).toString() + u' ' +
                 item->data(0, ItemTagStringRole).toString() + u' ' +
                 item->data(0, ImageIndexRole).toString() +
                 (item->childCount() > 0 && item->isExpanded() ? QStringLiteral(" +") : QString()));
    for (int i = 0; i < item->childCount(); ++i)
        Describe(item->child(i), depth + 1, lines);
}

// The tree becomes one string, so a failed comparison shows as a difference of lines and a single
// check covers text, tags, images, nesting and order.
std::string Describe(const QTreeWidget &tree)
{
    QStringList lines;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        Describe(tree.topLevelItem(i), 0, lines);
    return lines.join(u'\n').toStdString();
}

// Joins the expected lines just as Describe joins the real ones, with no line break at the end;
// otherwise equal trees would compare as different.
std::string Lines(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

// Gives each test a server of its own, a connection with the designer right and both panels. The
// tests serve their own replies, so the server knows no rules after SetUp.
class WorkDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        // Without this right the panels stay empty and send nothing, so the other tests would have
        // nothing to look at.
        Connection.SetDesigner(true);
        GlobalConnection = &Connection;
        // The two panels are of different classes; the casts give the list one element type,
        // without which it could not be deduced.
        for (auto *tree :
             {static_cast<QTreeWidget *>(&Database), static_cast<QTreeWidget *>(&Objects)})
            tree->resize(240, 380);
        // The action is there so that a test can disable it and see the logon enable it again.
        Bar.addAction(QStringLiteral("Expand"));
        Database.SetMenuBar(&Bar);
    }
    // The global pointer leads to a member of this fixture and must not outlive it.
    void TearDown() override { GlobalConnection = nullptr; }
    void Serve(const QString &fixtures)
    {
        // A failed assertion here leaves this helper but not the calling test; the parse errors
        // are printed so that a mistyped fixture is not taken for a fault of the panel.
        ASSERT_TRUE(Server.loadFixtures(fixtures))
            << Server.fixtureErrors().join(u'\n').toStdString();
    }
    // A tree reply with these records, under the four columns.
    void ServeRecords(const QStringList &records)
    {
        // The passed records are only the part after the word "record": "1 | HeaderTables | Tables
        // | False" becomes the line "record 1 | HeaderTables | Tables | False". The ALIVE rule is
        // needed because the logon asks for it before the tree.
        QString text = QStringLiteral("rule ALIVE\noutput OK\nrule SHOW DATABASE TREE\noutput OK\n"
                                      "field Level Integer\nfield Kind String\nfield Name String\n"
                                      "field Fixed Boolean\n");
        for (const QString &record : records)
            text += QStringLiteral("record ") + record + u'\n';
        Serve(text);
    }

    // Declared first and so destroyed last: the image host stays registered until both trees are
    // gone. The connection likewise outlives the panels.
    TPanelImagesHost Images;
    QMenuBar Bar;
    TestServer Server;
    TConnection Connection;
    TWorkDatabase Database;
    TWorkObjects Objects;
};

// Covers the whole round: two requests in a fixed order, the nested tree, the menu bar enabled and
// the tree emptied by the logoff.
TEST_F(WorkDatabaseTest, LogonConfirmsTheLogonThenNestsTheRecordsByLevel)
{
    Serve(DatabaseTree);
    TestSupport::MessageRecorder messages;
    // Disabled by hand, so that the check after the logon proves that the panel enabled it.
    Database.MenuBar()->actions().first()->setEnabled(false);
    Send(&Database, mkDatabaseLogon);
    EXPECT_EQ(TestSupport::RequestBodies(Server),
              (QList<QByteArray>{RequestBody({QStringLiteral("ALIVE")}),
                                 RequestBody({QStringLiteral("SHOW DATABASE TREE")})}));
    // Only the headers Dimensions and Tables come expanded. Texts has a child too but stays
    // closed, and so do Region, Regions and Sales further down. Margin, a table calculation, hangs
    // under its table like a column.
    EXPECT_EQ(Describe(Database), Lines({
                                      QStringLiteral("Dimensions 21 Dimensions 41 +"),
                                      QStringLiteral("  Region 13 Region 36"),
                                      QStringLiteral("    Regions 36 Regions 15"),
                                      QStringLiteral("      North 32 North 59"),
                                      QStringLiteral("  Date 13 Date 49"),
                                      QStringLiteral("Tables 26 Tables 41 +"),
                                      QStringLiteral("  Sales 33 Sales 14"),
                                      QStringLiteral("    Amount 15 Amount 51"),
                                      QStringLiteral("    Note 30 Note 53"),
                                      QStringLiteral("    Quarters 31 Quarters 57"),
                                      QStringLiteral("    Margin 34 Margin 101"),
                                      QStringLiteral("Texts -1 Texts 41"),
                                      QStringLiteral("  Welcome 35 Welcome 88"),
                                  }));
    EXPECT_TRUE(Database.MenuBar()->actions().first()->isEnabled());
    EXPECT_TRUE(messages.messages().isEmpty());
    Database.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Database));
    TestSupport::saveScreenshot(&Database, QStringLiteral("work-database"));

    Send(&Database, mkDatabaseLogoff);
    EXPECT_EQ(Database.topLevelItemCount(), 0);
}

// Asks DatabaseKindOf directly, without server or tree, so a wrong number is reported with its
// kind rather than as a different tree.
TEST_F(WorkDatabaseTest, EveryKindHasItsTagAndImage)
{
    struct TCase
    {
        const char16_t *Kind;
        bool Fixed;
        int Tag;
        int Image;
    };
    // Fixed changes the image of a dimension, 36 to 49, but not that of a string, which has 53
    // here with the flag set and in the tree test without it. HeaderTexts has an image but no tag.
    // The last three rows show that the match is case-sensitive, since "table" gives -1 where
    // "Table" gives 33, and that unknown and empty kinds give -1 twice.
    const TCase cases[] = {
        {u"Calculation", false, 10, 10},
        {u"Command", false, 11, 102},
        {u"CommandGroup", false, 12, 103},
        {u"Dimension", false, 13, 36},
        {u"Dimension", true, 13, 49},
        {u"Distribution", false, 14, 56},
        {u"Double", false, 15, 51},
        {u"Formula", false, 16, 105},
        {u"HeaderCalculations", false, 18, 41},
        {u"HeaderCommands", false, 19, 41},
        {u"HeaderCommandGroups", false, 20, 41},
        {u"HeaderDimensions", false, 21, 41},
        {u"HeaderDimensionsCustom", false, 22, 41},
        {u"HeaderDimensionsFixed", false, 23, 41},
        {u"HeaderLinks", false, 24, 41},
        {u"HeaderScripts", false, 25, 41},
        {u"HeaderTables", false, 26, 41},
        {u"HeaderTexts", false, -1, 41},
        {u"HeaderVariables", false, 27, 41},
        {u"Link", false, 28, 106},
        {u"Script", false, 29, 58},
        {u"String", true, 30, 53},
        {u"Subtable", false, 31, 57},
        {u"Subtree", false, 32, 59},
        {u"Table", false, 33, 14},
        {u"Tablecalculation", false, 34, 101},
        {u"Text", false, 35, 88},
        {u"Tree", false, 36, 15},
        {u"Variable", false, 37, 104},
        {u"table", false, -1, -1},
        {u"Cube", false, -1, -1},
        {u"", false, -1, -1},
    };
    for (const TCase &c : cases) {
        // The checks below do not stop the loop, so one run names all the rows that are wrong.
        const TDatabaseKind kind = DatabaseKindOf(QString::fromUtf16(c.Kind), c.Fixed);
        EXPECT_EQ(kind.Tag, c.Tag) << QString::fromUtf16(c.Kind).toStdString();
        EXPECT_EQ(kind.Image, c.Image) << QString::fromUtf16(c.Kind).toStdString();
    }
}

TEST_F(WorkDatabaseTest, ARecordWithoutItsLevelAboveHangsAtTheTop)
{
    // Orphan at 3 comes before any level 2, and First at 2 before any level 1, so both go to the
    // top. Tables, Sales and Amount then nest as usual, which shows that the strays did not
    // disturb the levels after them. Zero at 0 and Deep at 99 have no level 0 or 98 above to need
    // or find, and end at the top too.
    ServeRecords(
        {QStringLiteral("3 | Double | Orphan | False"), QStringLiteral("2 | Table | First | False"),
         QStringLiteral("1 | HeaderTables | Tables | False"),
         QStringLiteral("2 | Table | Sales | False"), QStringLiteral("3 | Double | Amount | False"),
         QStringLiteral("0 | Table | Zero | False"), QStringLiteral("99 | Table | Deep | False")});
    Send(&Database, mkDatabaseLogon);
    EXPECT_EQ(Describe(Database), Lines({
                                      QStringLiteral("Orphan 15 Orphan 51"),
                                      QStringLiteral("First 33 First 14"),
                                      QStringLiteral("Tables 26 Tables 41 +"),
                                      QStringLiteral("  Sales 33 Sales 14"),
                                      QStringLiteral("    Amount 15 Amount 51"),
                                      QStringLiteral("Zero 33 Zero 14"),
                                      QStringLiteral("Deep 33 Deep 14"),
                                  }));
}

// Covers the replies that must not fill the panel, and which of them the user is told about.
TEST_F(WorkDatabaseTest, BadRepliesLeaveTheTreeEmpty)
{
    struct TCase
    {
        const char *Name;
        QString Fixtures;
        // Number of requests expected: 1 when the logon check fails, because the tree is then not
        // asked for, otherwise 2.
        int Requests;
        int Messages;
    };
    // Only an error reply to the tree request shows a message. A lost logon passes without one
    // here, and so does a reply whose columns are not the expected four or whose Level is not an
    // integer.
    const TCase cases[] = {
        {"lost logon", QStringLiteral("rule ALIVE\noutput Error: Unknown logon.\n"), 1, 0},
        {"failed request",
         QStringLiteral("rule ALIVE\noutput OK\nrule SHOW DATABASE TREE\noutput Error: No.\n"), 2,
         1},
        {"missing column",
         QStringLiteral("rule ALIVE\noutput OK\nrule SHOW DATABASE TREE\noutput OK\n"
                        "field Level Integer\nfield Kind String\nfield Name String\n"
                        "record 1 | Table | Sales\n"),
         2, 0},
        {"level as text",
         QStringLiteral("rule ALIVE\noutput OK\nrule SHOW DATABASE TREE\noutput OK\n"
                        "field Level String\nfield Kind String\nfield Name String\n"
                        "field Fixed Boolean\nrecord 1 | Table | Sales | False\n"),
         2, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new server for each row starts the request count at zero and carries no rules over
        // from the row before; the connection is pointed at it each time.
        TestServer server;
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.loadFixtures(c.Fixtures));
        TestSupport::ConnectTo(Connection, server);
        Connection.SetDesigner(true);
        TestSupport::MessageRecorder messages;
        // The old item makes the empty tree mean something: it shows that the update clears what
        // stood there, not just that nothing was added. The tree owns the item.
        Database.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Old")}));
        Database.UpdateDatabase();
        EXPECT_EQ(server.requestCount(), c.Requests);
        EXPECT_EQ(Database.topLevelItemCount(), 0);
        EXPECT_EQ(messages.messages().size(), c.Messages);
    }
}

// Not even the ALIVE check is sent. The objects panel stays empty as well, though its list needs
// no server, so the right itself decides.
TEST_F(WorkDatabaseTest, UserWithoutDesignerRightSeesEmptyPanels)
{
    Serve(DatabaseTree);
    Connection.SetDesigner(false);
    Send(&Database, mkDatabaseLogon);
    Send(&Objects, mkDatabaseLogon);
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_EQ(Database.topLevelItemCount(), 0);
    EXPECT_EQ(Objects.topLevelItemCount(), 0);
}

// Checks what a drop learns about an item from its place in the tree, one path from the top for
// each row.
TEST_F(WorkDatabaseTest, DraggedItemsCarryTheNamesTheDropNeeds)
{
    Serve(DatabaseTree);
    Send(&Database, mkDatabaseLogon);
    struct TCase
    {
        QStringList Path;
        TDragItem::TSource Source;
        int Kind;
        const char16_t *Name;
        const char16_t *Parent;
        const char16_t *Grandparent;
    };
    // Kind repeats the item's tag, such as 13 for Region. How many names above go along depends on
    // the kind: North carries its tree and its dimension, Quarters its table, while Amount and
    // Note, columns of the same table, carry no parent. Headers and texts give Nothing with kind
    // -1.
    const TCase cases[] = {
        {{u"Dimensions"_qs}, TDragItem::Nothing, -1, u"", u"", u""},
        {{u"Dimensions"_qs, u"Region"_qs}, TDragItem::DatabaseItem, 13, u"Region", u"", u""},
        {{u"Dimensions"_qs, u"Region"_qs, u"Regions"_qs},
         TDragItem::DatabaseItem,
         36,
         u"Regions",
         u"Region",
         u""},
        {{u"Dimensions"_qs, u"Region"_qs, u"Regions"_qs, u"North"_qs},
         TDragItem::DatabaseItem,
         32,
         u"North",
         u"Regions",
         u"Region"},
        {{u"Tables"_qs, u"Sales"_qs}, TDragItem::DatabaseItem, 33, u"Sales", u"", u""},
        {{u"Tables"_qs, u"Sales"_qs, u"Amount"_qs},
         TDragItem::DatabaseItem,
         15,
         u"Amount",
         u"",
         u""},
        {{u"Tables"_qs, u"Sales"_qs, u"Note"_qs}, TDragItem::DatabaseItem, 30, u"Note", u"", u""},
        {{u"Tables"_qs, u"Sales"_qs, u"Quarters"_qs},
         TDragItem::DatabaseItem,
         31,
         u"Quarters",
         u"Sales",
         u""},
        // A table calculation goes with its table, which the drop sets with it.
        {{u"Tables"_qs, u"Sales"_qs, u"Margin"_qs},
         TDragItem::DatabaseItem,
         34,
         u"Margin",
         u"Sales",
         u""},
        {{u"Texts"_qs, u"Welcome"_qs}, TDragItem::Nothing, -1, u"", u"", u""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Path.join(u'/').toStdString());
        // Without the recursive flag the search covers top-level items only, and value(0) gives
        // null when there is none, which ends the walk below at once.
        QTreeWidgetItem *item = Database.findItems(c.Path.first(), Qt::MatchExactly).value(0);
        // Goes down one name at a time. For Tables/Sales/Note it starts at Tables, finds Sales
        // among its children, then Note among those of Sales. A name not found leaves item null
        // and stops the loop, so the assertion after it reports the path.
        for (qsizetype i = 1; item && i < c.Path.size(); ++i) {
            QTreeWidgetItem *parent = item;
            item = nullptr;
            for (int k = 0; k < parent->childCount(); ++k) {
                if (parent->child(k)->text(0) == c.Path.at(i))
                    item = parent->child(k);
            }
        }
        ASSERT_NE(item, nullptr);
        const TDragItem dragged = DatabaseDragItem(item);
        EXPECT_EQ(dragged.Source, c.Source);
        EXPECT_EQ(dragged.Kind, c.Kind);
        EXPECT_EQ(dragged.Name, QString::fromUtf16(c.Name));
        EXPECT_EQ(dragged.ParentName, QString::fromUtf16(c.Parent));
        EXPECT_EQ(dragged.GrandparentName, QString::fromUtf16(c.Grandparent));
    }
}

// The eighteen are 5 filters, 6 data objects, 5 worksheet parts and 2 navigation objects; the four
// group headers are not counted.
TEST_F(WorkDatabaseTest, TheObjectsPanelShowsEighteenKindsInFourGroups)
{
    Send(&Objects, mkDatabaseLogon);
    EXPECT_EQ(Server.requestCount(), 0);
    // The shown text and the tag string can differ: "Items Filter" stands for ItemsFilter and
    // "Tabs" for TabControl. Data is the one group with tag 0 and an empty tag string.
    EXPECT_EQ(Describe(Objects), Lines({
                                     QStringLiteral("Filter 17 Filter 41 +"),
                                     QStringLiteral("  Items Filter 62 ItemsFilter 35"),
                                     QStringLiteral("  Tree Filter 62 TreeFilter 35"),
                                     QStringLiteral("  Attributes Filter 62 AttributesFilter 35"),
                                     QStringLiteral("  Field Filter 62 FieldFilter 35"),
                                     QStringLiteral("  Table Filter 62 TableFilter 35"),
                                     QStringLiteral("Data 0  41 +"),
                                     QStringLiteral("  Value 62 Value 33"),
                                     QStringLiteral("  Table 62 Table 14"),
                                     QStringLiteral("  Chart 62 Chart 43"),
                                     QStringLiteral("  Tree 62 Tree 15"),
                                     QStringLiteral("  Map Chart 62 MapChart 16"),
                                     QStringLiteral("  Spark 62 Spark 48"),
                                     QStringLiteral("Worksheet 17 Worksheet 41 +"),
                                     QStringLiteral("  Grid 62 Grid 54"),
                                     QStringLiteral("  Tabs 62 TabControl 32"),
                                     QStringLiteral("  Label 62 Label 13"),
                                     QStringLiteral("  Image 62 Image 55"),
                                     QStringLiteral("  Waterfall 62 Waterfall 93"),
                                     QStringLiteral("Navigation 17 Navigation 41 +"),
                                     QStringLiteral("  Button 62 Button 42"),
                                     QStringLiteral("  Tile 62 Tile 21"),
                                 }));
    Objects.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Objects));
    TestSupport::saveScreenshot(&Objects, QStringLiteral("work-objects"));
    Send(&Objects, mkDatabaseLogoff);
    EXPECT_EQ(Objects.topLevelItemCount(), 0);
}

TEST_F(WorkDatabaseTest, TheDemoDatabaseTreeFillsThePanel)
{
    Serve(u"rule ALIVE\noutput OK\n"_qs);
    // Loaded on top of the ALIVE rule, which has to be there for the logon to get as far as asking
    // for the tree.
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(Server, {u"databasetree"_qs}));
    Send(&Database, mkDatabaseLogon);
    // Has to stop the test on failure, since the lines below reach into the items without checking
    // them.
    ASSERT_EQ(Database.topLevelItemCount(), 6);
    const QTreeWidgetItem *dimensions = Database.topLevelItem(0);
    EXPECT_TRUE(dimensions->isExpanded());
    // Vehicles lies four levels under the Dimensions header, one deeper than North in the tree
    // above, so the grandparent's name is checked for a deeper item as well.
    EXPECT_EQ(dimensions->child(0)->child(1)->child(0)->child(0)->text(0), u"Vehicles"_qs);
    EXPECT_EQ(DatabaseDragItem(dimensions->child(0)->child(1)->child(0)->child(0)).GrandparentName,
              u"Product"_qs);
}

} // namespace
