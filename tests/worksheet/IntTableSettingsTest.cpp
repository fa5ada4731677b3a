/*
 * Checks how a table saves its view to an ini file, one section per column, and applies such
 * sections again. The fixture holds a table with the columns A, B and C, and most tests write keys
 * into a column's section, load them and read the order back as a string such as BCA. Keys that do
 * not parse must leave the column as it was, and stored positions must work even when a column has
 * no section. The table is never connected, so no server is needed.
 */
#include "IntTable.h"

#include "RegistryIni.h"
#include "TestSupport.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The three columns differ in kind: A is a dimension, B a number and C a text. That matters for
// the tests on grouping and sums.
class TableSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        Table.setObjectName(u"Table1"_s);
        Table.SetTable(u"Sales"_s);
        A = AddColumn(u"A"_s, fkDimension, u"0000000000000000000000000000000A"_s);
        B = AddColumn(u"B"_s, fkDouble, u"0000000000000000000000000000000B"_s);
        C = AddColumn(u"C"_s, fkString, u"0000000000000000000000000000000C"_s);
    }

    TIntTableColumn *AddColumn(const QString &name, TFieldKind kind, const QString &uid)
    {
        auto *column = new TIntTableColumn(&Table);
        column->setObjectName(u"Column"_s + name);
        column->SetKind(kind);
        column->SetField(name);
        column->SetFieldCaption(name);
        column->SetUid(uid);
        return column;
    }

    // Joins the captions in the order of Columns(), so ABC is the order in which SetUp added them.
    QString Order() const
    {
        QString order;
        for (const TIntTableColumn *column : Table.Columns())
            order += column->FieldCaption();
        return order;
    }

    QString Section(const TIntTableColumn *column) const { return Table.ColumnSection(column); }

    QTemporaryDir Folder;
    TIntTable Table;
    TIntTableColumn *A = nullptr;
    TIntTableColumn *B = nullptr;
    TIntTableColumn *C = nullptr;
};

// Each change touches another setting, and C is moved to the front, so the sections are expected
// in the order C, A, B. The block ends the ini object before the file is read back and compared
// with the expected text.
TEST_F(TableSettingsTest, SavesOneSectionPerColumnInGridOrder)
{
    B->SetIsSum(true);
    B->SetWidth(120.5);
    C->SetSortOrder(soDesc);
    A->SetIsGroup(true);
    A->SetColumnVisible(false);
    Table.SetColumnIndex(C, 0);
    const QString path = Folder.filePath(u"view.ini"_s);
    {
        TRegistryIni ini(path);
        Table.SaveSettings(ini);
    }
    EXPECT_EQ(TestSupport::readTextFile(path).toStdString(),
              TestSupport::readTextFile(
                  TestSupport::sourcePath(u"tests/worksheet/golden/table-view.ini"_s))
                  .toStdString());
}

// The switch works both ways: saving writes no section, and loading ignores keys that would
// otherwise move A to the end and hide it.
TEST_F(TableSettingsTest, NothingWithoutLoadSaveSettings)
{
    Table.SetLoadSaveSettings(false);
    TRegistryIni ini{QString()};
    Table.SaveSettings(ini);
    EXPECT_FALSE(ini.SectionExists(Section(A)));
    ini.WriteInteger(Section(A), u"Index"_s, 2);
    ini.WriteBool(Section(A), u"Visible"_s, false);
    Table.LoadSettings(ini);
    EXPECT_EQ(Order(), u"ABC"_s);
    EXPECT_TRUE(A->Visible());
}

TEST_F(TableSettingsTest, StoredIndexesReorderTheColumns)
{
    TRegistryIni ini{QString()};
    ini.WriteInteger(Section(A), u"Index"_s, 2);
    ini.WriteInteger(Section(B), u"Index"_s, 0);
    ini.WriteInteger(Section(C), u"Index"_s, 1);
    Table.LoadSettings(ini);
    EXPECT_EQ(Order(), u"BCA"_s);
}

// C goes to 0 and A to 1, as stored. B has no position of its own and ends up behind them.
TEST_F(TableSettingsTest, ANewColumnKeepsItsPlaceAndTheStoredOnesMoveAroundIt)
{
    TRegistryIni ini{QString()};
    ini.WriteInteger(Section(A), u"Index"_s, 1);
    ini.WriteInteger(Section(C), u"Index"_s, 0);
    Table.LoadSettings(ini); // B has no section
    EXPECT_EQ(Order(), u"CAB"_s);
}

// Keys are written into the section of A, and the other members are the state expected after
// loading.
struct TSectionCase
{
    const char *Name;
    QList<std::pair<QString, QString>> Keys; // for column A
    QString Order;
    bool Visible;
    double Width;
    TSortOrder Sort;
    bool IsGroup;
};

class TableSettingsCases : public TableSettingsTest,
                           public testing::WithParamInterface<TSectionCase>
{
};

// The width 77 and the ascending sort are set before loading, so a case that expects them proves
// that a bad key changed nothing.
TEST_P(TableSettingsCases, ApplyWhatParsesAndKeepTheRest)
{
    const TSectionCase &c = GetParam();
    A->SetWidth(77);
    A->SetSortOrder(soAsc);
    TRegistryIni ini{QString()};
    for (const auto &[key, value] : c.Keys)
        ini.WriteString(Section(A), key, value);
    Table.LoadSettings(ini);
    EXPECT_EQ(Order(), c.Order);
    EXPECT_EQ(A->Visible(), c.Visible);
    EXPECT_EQ(A->Width(), c.Width);
    EXPECT_EQ(A->SortOrder(), c.Sort);
    EXPECT_EQ(A->IsGroup(), c.IsGroup);
}

// Valid positions for three columns are 0 to 2, so 3 and -1 are both ignored, while 1 moves A
// behind B. A sort word is read without regard to blanks and case. An unknown one is the exception
// to keeping the old value: it sets the sort to none.
const TSectionCase SectionCases[] = {
    {"all keys",
     {{u"Index"_s, u"1"_s},
      {u"Visible"_s, u"0"_s},
      {u"Width"_s, u"55.5"_s},
      {u"Sort"_s, u" desc "_s},
      {u"IsGroup"_s, u"1"_s}},
     u"BAC"_s,
     false,
     55.5,
     soDesc,
     true},
    {"empty section", {{u"Name"_s, u"ColumnA"_s}}, u"ABC"_s, true, 77, soAsc, false},
    {"index beyond the columns", {{u"Index"_s, u"3"_s}}, u"ABC"_s, true, 77, soAsc, false},
    {"negative index", {{u"Index"_s, u"-1"_s}}, u"ABC"_s, true, 77, soAsc, false},
    {"index no number", {{u"Index"_s, u"x"_s}}, u"ABC"_s, true, 77, soAsc, false},
    {"width no number", {{u"Width"_s, u"wide"_s}}, u"ABC"_s, true, 77, soAsc, false},
    {"negative width", {{u"Width"_s, u"-5"_s}}, u"ABC"_s, true, 77, soAsc, false},
    {"other sort word", {{u"Sort"_s, u"Up"_s}}, u"ABC"_s, true, 77, soNone, false},
    {"visible no number", {{u"Visible"_s, u"yes"_s}}, u"ABC"_s, true, 77, soAsc, false},
};

INSTANTIATE_TEST_SUITE_P(All, TableSettingsCases, testing::ValuesIn(SectionCases),
                         [](const testing::TestParamInfo<TSectionCase> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the blanks of the case names are replaced.
                             std::string name = info.param.Name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// B is a number column: the stored group flag is refused, while the sum flag from the same section
// is taken.
TEST_F(TableSettingsTest, LoadingDisconnectsAndANumberColumnNeverGroups)
{
    TRegistryIni ini{QString()};
    ini.WriteBool(Section(B), u"IsGroup"_s, true);
    ini.WriteBool(Section(B), u"IsSum"_s, true);
    Table.LoadSettings(ini);
    EXPECT_FALSE(B->IsGroup());
    EXPECT_TRUE(B->IsSum());
    EXPECT_FALSE(Table.Active());
}

// Positions outside the range are brought to the nearest end: -4 puts C first and 99 puts it last.
// The other columns keep their order among themselves, so A is at 1 in the end.
TEST_F(TableSettingsTest, ColumnIndexMovesTheNeighbours)
{
    Table.SetColumnIndex(A, 1);
    EXPECT_EQ(Order(), u"BAC"_s);
    Table.SetColumnIndex(C, -4);
    EXPECT_EQ(Order(), u"CBA"_s);
    Table.SetColumnIndex(C, 99);
    EXPECT_EQ(Order(), u"BAC"_s);
    EXPECT_EQ(Table.ColumnIndex(A), 1);
}

} // namespace
