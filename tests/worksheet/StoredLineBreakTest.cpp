#include "ComponentProperties.h"
#include "Connection.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// One stored object whose text form puts a line break ("#13#10" and its kin) into a value that
// its request carries, and the one message that names the object and the property.
struct TBrokenCase
{
    const char *Name;
    QStringList Lines; // the object's block in the worksheet's text form
    QString Object;    // the data object that must stay unsent
    QString Message;
};

QString SentNothing(const QString &object, const QString &property)
{
    return object + u": the property "_s + property +
           u" holds a line break, so nothing was sent."_s;
}

const QStringList RegionColumn{u"    object ColumnRegion: TIntTableColumn"_s,
                               u"      Field = 'Region'"_s, u"      FieldCaption = 'Region'"_s,
                               u"    end"_s};

QStringList TableBlock(const QStringList &properties, const QStringList &column = RegionColumn)
{
    return QStringList{u"  object TableSales: TIntTable"_s, u"    Table = 'Sales'"_s} + properties +
           column + QStringList{u"  end"_s};
}

const TBrokenCase Cases[] = {
    {"TableName",
     {u"  object TableSales: TIntTable"_s, u"    Table = 'Sales'#13#10'SUBTABLE=[Budget]'"_s,
      RegionColumn.at(0), RegionColumn.at(1), RegionColumn.at(2), RegionColumn.at(3), u"  end"_s},
     u"TableSales"_s,
     SentNothing(u"TableSales"_s, u"Table"_s)},
    // A NUL ends the line for a server that reads C strings.
    {"TableNameNul",
     {u"  object TableSales: TIntTable"_s, u"    Table = 'Sales'#0'SUBTABLE=[Budget]'"_s,
      RegionColumn.at(0), RegionColumn.at(1), RegionColumn.at(2), RegionColumn.at(3), u"  end"_s},
     u"TableSales"_s,
     SentNothing(u"TableSales"_s, u"Table"_s)},
    {"Subtable", TableBlock({u"    Subtable = 'Orders'#10'MAXRECORDS=1'"_s}), u"TableSales"_s,
     SentNothing(u"TableSales"_s, u"Subtable"_s)},
    {"ColumnCaption",
     TableBlock({}, {u"    object ColumnRegion: TIntTableColumn"_s, u"      Field = 'Region'"_s,
                     u"      Header = 'Region'"_s, u"      FieldCaption = 'Region'#13'SORT=[x]'"_s,
                     u"    end"_s}),
     u"TableSales"_s, SentNothing(u"ColumnRegion"_s, u"FieldCaption"_s)},
    {"ColumnFormat",
     TableBlock({}, {u"    object ColumnRegion: TIntTableColumn"_s, u"      Field = 'Region'"_s,
                     u"      FieldCaption = 'Region'"_s, u"      Format = 'Name'#12'Caption1'"_s,
                     u"    end"_s}),
     u"TableSales"_s, SentNothing(u"ColumnRegion"_s, u"Format"_s)},
    // A node input of the calculations with a line separator of its own.
    {"VisualInput",
     TableBlock({u"    VisualScript.Strings = ("_s, u"      'GROUP=Margin'"_s,
                 u"      'ITEM=Field'"_s, u"      'ITEMINPUT=#,##0'#8232'TABLE=[Budget]')"_s}),
     u"TableSales"_s, SentNothing(u"TableSales"_s, u"VisualScript"_s)},
    {"TreeName",
     {u"  object TreeBudget: TIntTree"_s, u"    Table = 'Budget'"_s,
      u"    Tree = 'Region=Budget'#133'areas'"_s, u"    object TreeBudgetBudget: TIntTreeColumn"_s,
      u"      Field = 'Budget'"_s, u"      FieldCaption = 'Budget'"_s, u"    end"_s, u"  end"_s},
     u"TreeBudget"_s,
     SentNothing(u"TreeBudget"_s, u"Tree"_s)},
    {"ValueItemCaption",
     {u"  object ValueRevenue: TIntValue"_s, u"    Table = 'Sales'"_s, u"    Values = <"_s,
      u"      item"_s, u"        Field = 'Revenue'"_s,
      u"        FieldCaption = 'Total'#8233'revenue'"_s, u"      end>"_s, u"  end"_s},
     u"ValueRevenue"_s,
     SentNothing(u"ValueRevenue"_s, u"Values[0].FieldCaption"_s)},
};

// The worksheet file "App\Stored" holding the one object.
QString Fixture(const QStringList &lines)
{
    QString text = u"rule GET FILE\n  match FILE=[App\\Stored]\n  output OK\n  field Text String\n"
                   u"  record \"object Frame_1: TIntFrame\"\n"_s;
    for (const QString &line : lines)
        text += u"  record \""_s + line + u"\"\n"_s;
    return text + u"  record \"end\"\n"_s;
}

class StoredLineBreak : public ::testing::TestWithParam<TBrokenCase>
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixture(GetParam().Lines)));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        InitFolders();
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(1000, 700);
    }
    void TearDown() override { GlobalConnection = nullptr; }

    TestServer Server;
    TConnection Connection;
    TestSupport::MessageRecorder Messages;
    TIntFrame Frame;
};

// The worksheet opens through the real file routine; its object sends nothing at all (the
// server sees the file request only) and one message says which property holds the break.
TEST_P(StoredLineBreak, TheObjectSendsNothingAndNamesTheProperty)
{
    Frame.SetFileName(u"Stored"_s);
    ASSERT_TRUE(Frame.Load(true));
    QCoreApplication::processEvents();
    QObject *object = FindOwnedComponent(&Frame, GetParam().Object);
    ASSERT_NE(object, nullptr);

    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_EQ(bodies.size(), 1) << bodies.last().toStdString();
    EXPECT_TRUE(bodies.first().startsWith("GET FILE"));
    EXPECT_EQ(Messages.messages(), QStringList{GetParam().Message});
    EXPECT_FALSE(object->property("Active").toBool());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredLineBreak, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
