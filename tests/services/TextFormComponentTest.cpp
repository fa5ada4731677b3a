/*
 * Checks the text form of component trees in both directions, together with the helpers that
 * choose names and test options. The fixture registers the test classes and owns a frame; the
 * tests build objects below it, compare the exact text, and in several cases read it into a second
 * frame and write it again. A value at its declared default is left out, so after reading the
 * object has what its constructor gave. MaxRecords makes this visible, with 10000 declared and
 * 20000 constructed. Objects read into a frame where their names are taken get new ones, and
 * references within the text follow them.
 */
#include <gtest/gtest.h>

#include "DesignReader.h"
#include "TestSupport.h"
#include "TextFormTestClasses.h"
#include "UtilComponents.h"

#include <QFile>
#include <QMetaEnum>

#include <functional>
#include <memory>
#include <ostream>

namespace {

class TextFormComponents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text calls the classes by names such as TIntTable, not TTestTable, so they are
        // registered before a test writes or reads.
        RegisterTextFormTestClasses();
        Frame = std::make_unique<TTestFrame>();
        Frame->setObjectName(QStringLiteral("IntFrame"));
    }

    // The parent, the frame unless another is given, owns the table. A fresh table holds
    // MaxRecords 20000 and would add a line to the expected texts, hence the reset below.
    TTestTable *NewTable(const QString &name, QWidget *parent = nullptr)
    {
        auto *table = new TTestTable(parent ? parent : Frame.get());
        table->setObjectName(name);
        table->SetMaxRecords(10000); // at its declared default: not written
        return table;
    }

    // Uses EXPECT rather than ASSERT because the ASSERT macros return without a value and so do
    // not fit a function that returns a string.
    QString TextOf(const QObject *component) const
    {
        QString text;
        int count = 0;
        EXPECT_TRUE(
            SaveComponentsText({const_cast<QObject *>(component)}, Frame.get(), text, count));
        EXPECT_EQ(count, 1);
        return text;
    }

    // Freed after each test with all objects below it.
    std::unique_ptr<TTestFrame> Frame;
    TMessageCapture Messages;
};

struct TKindRow
{
    const char *Name;
    // Gets a table from NewTable, with MaxRecords already at 10000. Whatever it changes has to
    // show up in Lines, unless the property is not stored.
    std::function<void(TTestTable *)> Change;
    const char *Lines; // the property lines between the header and "  Columns = <>"
};

// Lets GoogleTest name the row in a failure message; it has to stay in the namespace of TKindRow
// to be found.
void PrintTo(const TKindRow &row, std::ostream *out)
{
    *out << row.Name;
}

// TestWithParam is itself derived from testing::Test and would bring in a second such base.
// WithParamInterface adds just the parameter to the existing fixture.
class TextFormKinds : public TextFormComponents, public ::testing::WithParamInterface<TKindRow>
{
};

} // namespace

TEST_P(TextFormKinds, WritesEachPropertyKindExactly)
{
    TTestTable *table = NewTable(QStringLiteral("Table"));
    auto *label = new TTestLabel(Frame.get());
    label->setObjectName(QStringLiteral("Label"));
    GetParam().Change(table);
    // Columns is written even when it has no items, so the text of an unchanged table is the
    // header, "Columns = <>" and "end".
    const QString expected = QStringLiteral("object Table: TIntTable\n") +
                             QString::fromUtf8(GetParam().Lines) +
                             QStringLiteral("  Columns = <>\nend\n");
    EXPECT_EQ(TextOf(table), expected);

    // And it reads back to the same text.
    TTestFrame other;
    // A separate frame, so the names in the text are free there and come back unchanged.
    other.setObjectName(QStringLiteral("IntFrame"));
    auto *otherLabel = new TTestLabel(&other);
    otherLabel->setObjectName(QStringLiteral("Label"));
    QList<QObject *> list;
    ASSERT_TRUE(LoadComponentsText(expected, &other, &other, list));
    ASSERT_EQ(list.size(), 1);
    // Left out at its declared default, it reads back as the constructor's value.
    auto *copy = qobject_cast<TTestTable *>(list.at(0));
    ASSERT_NE(copy, nullptr);
    // Rows that write MaxRecords get their own value back, 20000 or -5. In the others the copy has
    // 20000 and is set to 10000 again; without that the second text would gain the line
    // "MaxRecords = 20000" and differ.
    if (!expected.contains(QLatin1String("MaxRecords"))) {
        EXPECT_EQ(copy->MaxRecords(), 20000);
        copy->SetMaxRecords(10000);
    }
    QString again;
    int count = 0;
    ASSERT_TRUE(SaveComponentsText(list, &other, again, count));
    EXPECT_EQ(again, expected);
}

// Strings change between quoted runs and character codes: a tab inside text gives
// 'Umsatz'#9'Plan', while a quote, a tab and an umlaut give #39#9#228 with no quoted run. Floats
// have 18 decimals. Colours are written by name where they have one, otherwise as x and eight hex
// digits. MaxRecords 20000 is written although it is the constructor's value, because the declared
// default decides. RowCount is not stored, so changing it adds no line.
INSTANTIATE_TEST_SUITE_P(
    TextForm, TextFormKinds,
    ::testing::Values(
        TKindRow{"Defaults", [](TTestTable *) {}, ""},
        TKindRow{"Enumeration", [](TTestTable *t) { t->SetAlign(TTestTable::Client); },
                 "  Align = Client\n"},
        TKindRow{"Set",
                 [](TTestTable *t) {
                     t->SetAnchors(TTestTable::TTestAnchors(
                         TTestTable::akLeft | TTestTable::akRight | TTestTable::akBottom));
                 },
                 "  Anchors = [akLeft, akRight, akBottom]\n"},
        TKindRow{"EmptySet", [](TTestTable *t) { t->SetAnchors({}); }, "  Anchors = []\n"},
        TKindRow{"Boolean", [](TTestTable *t) { t->SetActive(true); }, "  Active = True\n"},
        TKindRow{"String", [](TTestTable *t) { t->SetCaption(QStringLiteral("Umsatz\tPlan")); },
                 "  Caption = 'Umsatz'#9'Plan'\n"},
        TKindRow{"StringQuoteTabUmlaut",
                 [](TTestTable *t) { t->SetCaption(QStringLiteral("'\t\u00E4")); },
                 "  Caption = #39#9#228\n"},
        TKindRow{"LongString",
                 [](TTestTable *t) {
                     // 70 characters are more than one line takes, so the value starts on a new
                     // line and is cut into pieces of 64 and 6, joined by a plus sign.
                     t->SetCaption(QStringLiteral("0123456789012345678901234567890123456789"
                                                  "012345678901234567890123456789"));
                 },
                 "  Caption = \n"
                 "    '0123456789012345678901234567890123456789012345678901234567890123' +\n"
                 "    '456789'\n"},
        TKindRow{"ColourName", [](TTestTable *t) { t->SetColor(0xFFFFFFFF); },
                 "  Color = claWhite\n"},
        TKindRow{"ColourHex", [](TTestTable *t) { t->SetColor(0x80112233); },
                 "  Color = x80112233\n"},
        TKindRow{"ColourNull", [](TTestTable *t) { t->SetColor(0); }, "  Color = claNull\n"},
        TKindRow{"IntegerAtConstructorValue", [](TTestTable *t) { t->SetMaxRecords(20000); },
                 "  MaxRecords = 20000\n"},
        TKindRow{"NegativeInteger", [](TTestTable *t) { t->SetMaxRecords(-5); },
                 "  MaxRecords = -5\n"},
        TKindRow{"WideInteger", [](TTestTable *t) { t->SetTotal(-5000000000LL); },
                 "  Total = -5000000000\n"},
        TKindRow{"Float", [](TTestTable *t) { t->SetWidth(250); },
                 "  Width = 250.000000000000000000\n"},
        TKindRow{"SingleFloat", [](TTestTable *t) { t->SetOpacity(0.5f); },
                 "  Opacity = 0.500000000000000000\n"},
        TKindRow{"SubObject",
                 [](TTestTable *t) {
                     // A sub-object gets no block of its own: its changed properties are written
                     // with a dotted name, the unchanged ones left out.
                     t->Font()->SetSize(14);
                     t->Font()->SetStyle(TTestFont::fsBold);
                 },
                 "  Font.Size = 14.000000000000000000\n"
                 "  Font.Style = [fsBold]\n"},
        TKindRow{"NestedSubObject",
                 [](TTestTable *t) {
                     // The dotted name grows with the depth, here TextSettings, then Font, then
                     // Family.
                     t->TextSettings()->Font()->SetFamily(QStringLiteral("Arial"));
                     t->TextSettings()->SetFontColor(0xFF0000FF);
                 },
                 "  TextSettings.Font.Family = 'Arial'\n"
                 "  TextSettings.FontColor = claBlue\n"},
        TKindRow{"StringList",
                 [](TTestTable *t) {
                     // An empty entry keeps its own line as '', so the number of entries survives.
                     // The closing bracket follows the last entry directly.
                     t->SetLines({QStringLiteral("a"), QString(), QStringLiteral("b'")});
                 },
                 "  Lines.Strings = (\n"
                 "    'a'\n"
                 "    ''\n"
                 "    'b'#39)\n"},
        TKindRow{"Unstored", [](TTestTable *t) { t->SetRowCount(12); }, ""}),
    [](const ::testing::TestParamInfo<TKindRow> &info) { return std::string(info.param.Name); });

TEST_F(TextFormComponents, WritesCollectionsBinaryAndReferencesAfterThem)
{
    TTestTable *table = NewTable(QStringLiteral("Table"));
    auto *label = new TTestLabel(Frame.get());
    label->setObjectName(QStringLiteral("Label"));
    auto *column = static_cast<TTestColumn *>(table->Columns()->Add());
    column->SetFieldName(QStringLiteral("Sales"));
    column->SetColumnWidth(80);
    // Changes Visible alone, so its item in the text has that one line. Column defaults are left
    // out as they are for the table.
    static_cast<TTestColumn *>(table->Columns()->Add())->SetVisible(false);
    table->SetPicture(QByteArray::fromHex("0102FF"));
    // Set last and also written last: a reference follows the collection and the binary data, as
    // the bare name of the object.
    table->SetLink(label);
    EXPECT_EQ(TextOf(table), QStringLiteral("object Table: TIntTable\n"
                                            "  Columns = <\n"
                                            "    item\n"
                                            "      FieldName = 'Sales'\n"
                                            "      ColumnWidth = 80\n"
                                            "    end\n"
                                            "    item\n"
                                            "      Visible = False\n"
                                            "    end>\n"
                                            "  Picture = {0102FF}\n"
                                            "  Link = Label\n"
                                            "end\n"));
    // 40 bytes make 80 hex digits. A line takes 64 of them, so 16 go to a second line; the three
    // bytes above fit behind the property name.
    table->SetPicture(QByteArray(40, '\xAB'));
    table->Columns()->Clear();
    // A null reference leaves out its line, whereas the emptied Columns stays as "<>".
    table->SetLink(nullptr);
    EXPECT_EQ(
        TextOf(table),
        QStringLiteral("object Table: TIntTable\n"
                       "  Columns = <>\n"
                       "  Picture = {\n"
                       "    ABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABAB\n"
                       "    ABABABABABABABAB}\n"
                       "end\n"));
}

namespace {

// A worksheet with something of every kind: a table, a layout that parents a label and a second
// table and refers to them from its cells, a component that is no control.
void BuildWorksheet(TTestFrame *frame)
{
    frame->SetCaption(QStringLiteral("Sales \u00FCberblick"));
    frame->SetLoadSaveSettings(true);
    // Made directly, not by NewTable, so MaxRecords keeps the constructor's 20000 and appears in
    // the text.
    auto *table = new TTestTable(frame);
    table->setObjectName(QStringLiteral("Table"));
    table->SetAlign(TTestTable::MostTop);
    table->SetActive(true);
    table->SetCaption(QStringLiteral("Umsatz\tPlan"));
    table->SetColor(0xFFDDA000);
    table->SetWidth(250);
    // 0.25 has an exact binary form, so the value read back can be compared for equality.
    table->SetOpacity(0.25f);
    table->Font()->SetSize(9.5);
    table->TextSettings()->Font()->SetStyle(
        TTestFont::TTestFontStyles(TTestFont::fsBold | TTestFont::fsItalic));
    table->SetLines({QStringLiteral("FILTER=[Region].[North]"), QStringLiteral("SORT=1")});
    auto *column = static_cast<TTestColumn *>(table->Columns()->Add());
    column->SetFieldName(QStringLiteral("Revenue"));
    table->SetPicture(QByteArray::fromHex("89504E470D0A1A0A"));

    auto *grid = new TTestGrid(frame);
    grid->setObjectName(QStringLiteral("Grid"));
    // The grid is the parent of the label and of Table1. Its cells merely refer to them, so
    // reading has to restore parent and reference separately.
    auto *label = new TTestLabel(grid);
    label->setObjectName(QStringLiteral("Label"));
    label->SetText(QStringLiteral("Region"));
    auto *table1 = new TTestTable(grid);
    table1->setObjectName(QStringLiteral("Table1"));
    // Links from inside the grid to a table directly on the frame, so the reference crosses two
    // levels of the tree.
    table1->SetLink(table);
    auto *cell = static_cast<TTestCell *>(grid->Cells()->Add());
    cell->SetControl(label);
    cell = static_cast<TTestCell *>(grid->Cells()->Add());
    cell->SetControl(table1);
    cell->SetRow(1);

    auto *series = new TTestSeries(frame);
    series->setObjectName(QStringLiteral("BarSeries"));
    series->SetFieldName(QStringLiteral("Revenue"));
}

} // namespace

TEST_F(TextFormComponents, WorksheetMatchesTheGoldenTextAndReadsBack)
{
    BuildWorksheet(Frame.get());
    QString text;
    ASSERT_TRUE(ComponentToText(Frame.get(), text));
    // The stored text has to be renewed whenever BuildWorksheet or the text form changes on
    // purpose.
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(QStringLiteral("tests/services/golden/worksheet.txt")));
    // Saved before the comparison, so after a mismatch the new text can be laid beside the golden
    // one.
    QFile out(TestSupport::outputFolder() + QStringLiteral("/worksheet.txt"));
    if (out.open(QIODevice::WriteOnly))
        out.write(text.toUtf8());
    EXPECT_EQ(text, golden);

    TTestFrame fresh;
    // Differs from the name in the text, to show that reading into an existing frame does not
    // rename it.
    fresh.setObjectName(QStringLiteral("IntFrame2"));
    ASSERT_TRUE(TextToComponent(&fresh, text));
    EXPECT_EQ(fresh.objectName(), QLatin1String("IntFrame2")); // a frame keeps its name
    // The first line of the text contains the frame's name, so without this the second text would
    // differ from the first.
    fresh.setObjectName(QStringLiteral("IntFrame"));
    QString again;
    ASSERT_TRUE(ComponentToText(&fresh, again));
    EXPECT_EQ(again, text);

    // Objects, names, parents and references came back.
    auto *grid = fresh.findChild<TTestGrid *>(QStringLiteral("Grid"));
    ASSERT_NE(grid, nullptr);
    auto *table1 = grid->findChild<TTestTable *>(QStringLiteral("Table1"));
    ASSERT_NE(table1, nullptr);
    EXPECT_EQ(table1->parent(), grid);
    // findChild searches the whole tree by default. Limited to direct children, it also proves
    // that Table was put on the frame and not into the grid.
    auto *table =
        fresh.findChild<TTestTable *>(QStringLiteral("Table"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table1->Link(), table);
    // Cell 1 was the one given Table1; it must point at the new object in this frame.
    EXPECT_EQ(grid->Cells()->Cell(1)->Control(), table1);
    EXPECT_EQ(table->Caption(), QLatin1String("Umsatz\tPlan"));
    EXPECT_EQ(table->Opacity(), 0.25f);
    EXPECT_EQ(table->MaxRecords(), 20000); // written, since it differs from the declared 10000
    EXPECT_EQ(table->Columns()->Column(0)->FieldName(), QLatin1String("Revenue"));
    EXPECT_EQ(table->Picture(), QByteArray::fromHex("89504E470D0A1A0A"));
    EXPECT_EQ(fresh.Caption(), QStringLiteral("Sales \u00FCberblick"));
    // One read gives one call each; a second call would mean that the object was told twice about
    // the same load.
    EXPECT_EQ(table->LoadingCalls, 1);
    EXPECT_EQ(table->LoadedCalls, 1);
    EXPECT_EQ(fresh.LoadedCalls, 1);
}

TEST_F(TextFormComponents, DeclaredDefaultReadsBackAsTheConstructorValue)
{
    TTestTable *table = NewTable(QStringLiteral("Table"));
    // The text has no line for this value, so the reader cannot know it was 10000. Writing and
    // reading changes a property whose constructor value differs from its declared default.
    table->SetMaxRecords(10000);
    QString text;
    ASSERT_TRUE(ComponentToText(Frame.get(), text));
    EXPECT_FALSE(text.contains(QLatin1String("MaxRecords")));
    TTestFrame fresh;
    ASSERT_TRUE(TextToComponent(&fresh, text));
    auto *copy = fresh.findChild<TTestTable *>(QStringLiteral("Table"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->MaxRecords(), 20000);
}

TEST_F(TextFormComponents, NothingToWriteOrReadGivesFalse)
{
    // Old values in the outputs show that a failed call resets them instead of leaving them as
    // they were.
    QString text = QStringLiteral("old");
    int count = 5;
    EXPECT_FALSE(ComponentToText(nullptr, text));
    EXPECT_TRUE(text.isEmpty());
    text = QStringLiteral("old");
    EXPECT_FALSE(SaveComponentsText({}, Frame.get(), text, count));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(count, 0);
    TTestTable *table = NewTable(QStringLiteral("Table"));
    count = 5;
    // A valid component is not enough: without the frame nothing is written and the count is 0.
    EXPECT_FALSE(SaveComponentsText({table}, nullptr, text, count));
    EXPECT_EQ(count, 0);
    QList<QObject *> list{table};
    // Empty text counts as nothing to read and gives false.
    EXPECT_FALSE(LoadComponentsText(QString(), Frame.get(), Frame.get(), list));
    EXPECT_FALSE(TextToComponent(nullptr, QStringLiteral("object A: TIntFrame\nend\n")));
}

TEST_F(TextFormComponents, SavesChosenObjectsBackToBack)
{
    TTestTable *table = NewTable(QStringLiteral("Table"));
    auto *label = new TTestLabel(Frame.get());
    label->setObjectName(QStringLiteral("Label"));
    label->SetText(QStringLiteral("x"));
    QString text;
    int count = 0;
    // The null entry is skipped and not counted, so three entries give 2. The blocks follow the
    // order of this list, not the order of creation, in which the table came first.
    ASSERT_TRUE(SaveComponentsText({label, nullptr, table}, Frame.get(), text, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text, QStringLiteral("object Label: TIntLabel\n"
                                   "  Text = 'x'\n"
                                   "end\n"
                                   "object Table: TIntTable\n"
                                   "  Columns = <>\n"
                                   "end\n"));
}

TEST_F(TextFormComponents, PastedBlocksComeInTextOrderAndOnlyControlsAreListed)
{
    const QString text = QStringLiteral("object Label: TIntLabel\nend\n"
                                        "object BarSeries: TIntBarSeries\nend\n"
                                        "object Table: TIntTable\nend\n");
    auto *panel = new TTestGrid(Frame.get());
    panel->setObjectName(QStringLiteral("Grid"));
    // Starts with an entry in it; the size of 2 after loading shows that the old content is
    // dropped.
    QList<QObject *> list{panel};
    // The frame is the worksheet the objects belong to, the panel the parent they are placed in.
    ASSERT_TRUE(LoadComponentsText(text, Frame.get(), panel, list));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->objectName(), QLatin1String("Label"));
    EXPECT_EQ(list.at(1)->objectName(), QLatin1String("Table"));
    EXPECT_EQ(list.at(0)->parent(), panel);
    // The series is missing from the list because it is no control, but it must have been created,
    // so it is looked for among the panel's children.
    const QList<QObject *> created = panel->children();
    EXPECT_TRUE(std::any_of(created.cbegin(), created.cend(), [](const QObject *o) {
        return o->objectName() == QLatin1String("BarSeries");
    }));
}

TEST_F(TextFormComponents, PastedCopyTakesAFreeNameAndReferencesFollowIt)
{
    // The worksheet holds Table1 and a layout; a copy of both is pasted.
    auto *grid = new TTestGrid(Frame.get());
    grid->setObjectName(QStringLiteral("Grid"));
    TTestTable *original = NewTable(QStringLiteral("Table1"), grid);
    static_cast<TTestCell *>(grid->Cells()->Add())->SetControl(original);
    auto *outside = new TTestLabel(Frame.get());
    outside->setObjectName(QStringLiteral("Label"));
    original->SetLink(outside);

    QString text;
    int count = 0;
    // Only the grid is passed, and its child table is written inside its block; the count is still
    // of the listed objects.
    ASSERT_TRUE(SaveComponentsText({grid}, Frame.get(), text, count));
    QList<QObject *> list;
    ASSERT_TRUE(LoadComponentsText(text, Frame.get(), Frame.get(), list));
    ASSERT_EQ(list.size(), 1);
    auto *gridCopy = qobject_cast<TTestGrid *>(list.at(0));
    ASSERT_NE(gridCopy, nullptr);
    EXPECT_EQ(gridCopy->objectName(), QLatin1String("Grid1"));
    // Searched by type without a name, because the copy no longer has the name in the text.
    auto *tableCopy = gridCopy->findChild<TTestTable *>();
    ASSERT_NE(tableCopy, nullptr);
    EXPECT_EQ(tableCopy->objectName(), QLatin1String("Table"));  // Table was free
    EXPECT_EQ(gridCopy->Cells()->Cell(0)->Control(), tableCopy); // follows the copy
    EXPECT_EQ(tableCopy->Link(), outside); // not in the pasted text: the worksheet's object

    // Pasting once more: Table and Table1 are taken, so Table2.
    ASSERT_TRUE(LoadComponentsText(text, Frame.get(), Frame.get(), list));
    auto *third = list.at(0)->findChild<TTestTable *>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->objectName(), QLatin1String("Table2"));
    EXPECT_EQ(static_cast<TTestGrid *>(list.at(0))->Cells()->Cell(0)->Control(), third);
}

TEST_F(TextFormComponents, ReferencesBetweenPastedBlocksFollowBothRenames)
{
    // Both names in the text are taken, so both pasted tables are renamed.
    NewTable(QStringLiteral("Chart"));
    NewTable(QStringLiteral("Table"));
    // Chart refers to a block that comes later, and Table back to an earlier one. References can
    // thus be settled only when both objects exist and have their final names; settled at once,
    // Chart would link to the old Table.
    const QString text = QStringLiteral("object Chart: TIntTable\n  Link = Table\nend\n"
                                        "object Table: TIntTable\n  Link = Chart\nend\n");
    QList<QObject *> list;
    ASSERT_TRUE(LoadComponentsText(text, Frame.get(), Frame.get(), list));
    ASSERT_EQ(list.size(), 2);
    auto *chart = static_cast<TTestTable *>(list.at(0));
    auto *table = static_cast<TTestTable *>(list.at(1));
    // The class is TIntTable, yet the new name is Chart1: it is made from the name in the text,
    // not from the class.
    EXPECT_EQ(chart->objectName(), QLatin1String("Chart1"));
    EXPECT_EQ(table->objectName(), QLatin1String("Table1"));
    EXPECT_EQ(chart->Link(), table);
    EXPECT_EQ(table->Link(), chart);
}

TEST_F(TextFormComponents, OnlyTheFirstRenameOfANameIsRecorded)
{
    NewTable(QStringLiteral("Table"));
    TDesignReader reader(Frame.get());
    auto *first = new TTestTable(Frame.get());
    auto *second = new TTestTable(Frame.get());
    // SetName returns the name the object really got. The next call finds Table1 taken and moves
    // on to Table2.
    EXPECT_EQ(reader.SetName(first, QStringLiteral("Table")), QLatin1String("Table1"));
    EXPECT_EQ(reader.SetName(second, QStringLiteral("Table")), QLatin1String("Table2"));
    // One pair, Table to Table1, is kept for two renames, so a reference to Table in the text
    // leads to the first object read under that name.
    ASSERT_EQ(reader.Names().size(), 1);
    EXPECT_EQ(reader.Names().at(0).Old, QLatin1String("Table"));
    EXPECT_EQ(reader.Names().at(0).New, QLatin1String("Table1"));
    EXPECT_EQ(reader.ReferenceName(QStringLiteral("Table")), QLatin1String("Table1"));
    EXPECT_EQ(reader.ReferenceName(QStringLiteral("table")), QLatin1String("table")); // exact
    // A name that was not changed is returned as it is, so references to objects outside the text
    // still work.
    EXPECT_EQ(reader.ReferenceName(QStringLiteral("Other")), QLatin1String("Other"));
}

TEST_F(TextFormComponents, UniqueNames)
{
    auto *label = new TTestLabel(Frame.get());
    // The label has no name yet, so the proposal comes from its registered class: TIntLabel gives
    // Label.
    EXPECT_EQ(UniqueComponentName(label), QLatin1String("Label"));
    auto *taken = new TTestLabel(Frame.get());
    taken->setObjectName(QStringLiteral("Label"));
    label->setObjectName(QStringLiteral("Label12"));
    // Label is held by the other object. The number 12 in the label's own name is not kept:
    // counting starts at 1 and takes the first free number.
    EXPECT_EQ(UniqueComponentName(label), QLatin1String("Label1"));
    label->setObjectName(QStringLiteral("LABEL1"));
    // The result keeps the object's own spelling in capitals.
    EXPECT_EQ(UniqueComponentName(label), QLatin1String("LABEL1")); // itself does not count
    NewTable(QStringLiteral("table"));
    NewTable(QStringLiteral("Table1"));
    auto *table = new TTestTable(Frame.get());
    EXPECT_EQ(UniqueComponentName(table), QLatin1String("Table2")); // case does not matter
    auto *series = new TTestSeries(Frame.get());
    EXPECT_EQ(UniqueComponentName(series), QLatin1String("BarSeries"));
    // The given base name takes the place of the class name and, being free, gets no number.
    EXPECT_EQ(UniqueComponentNameFrom(table, QStringLiteral("FilterPanel")),
              QLatin1String("FilterPanel"));
    QObject plain; // not registered: its class name less its first letter
    EXPECT_EQ(UniqueComponentName(&plain), QLatin1String("Object"));
    // Null gives an empty name rather than failing.
    EXPECT_EQ(UniqueComponentName(nullptr), QString());

    // The name wished for is kept if free. Table1 is taken and so is "table" without a number,
    // which makes Table2 the next one.
    EXPECT_EQ(ReaderComponentName(table, QStringLiteral("Table1")), QLatin1String("Table2"));
    EXPECT_EQ(ReaderComponentName(table, QStringLiteral("Free")), QLatin1String("Free"));
    // The table itself now has the name it asks for. Its own name does not count as taken, so no
    // number is added.
    table->setObjectName(QStringLiteral("Table1x"));
    EXPECT_EQ(ReaderComponentName(table, QStringLiteral("Table1x")), QLatin1String("Table1x"));
}

TEST_F(TextFormComponents, IntOptionsAreAPlainSubstringTest)
{
    auto *grid = new TTestGrid(Frame.get());
    auto *label = new TTestLabel(Frame.get());
    QObject plain;
    EXPECT_TRUE(HasIntOptions(Frame.get()));
    EXPECT_FALSE(HasIntOptions(&plain));
    EXPECT_FALSE(HasIntOptions(nullptr));
    EXPECT_TRUE(HasIntOption(Frame.get(), QStringLiteral("EditPaste")));
    EXPECT_FALSE(HasIntOption(Frame.get(), QStringLiteral("EditCut")));
    EXPECT_FALSE(HasIntOption(nullptr, QStringLiteral("EditPaste")));
    EXPECT_TRUE(HasIntOption(label, QStringLiteral("Edit"))); // any word beginning with ioEdit
    // Unlike component names, options are compared with regard to case.
    EXPECT_FALSE(HasIntOption(label, QStringLiteral("editcut")));
    // The condition must hold for all listed controls, so an empty list gives true. A caller that
    // needs at least one control has to check that itself.
    EXPECT_TRUE(ControlsHaveIntOption({}, QStringLiteral("EditCut")));
    EXPECT_TRUE(ControlsHaveIntOption({grid, label}, QStringLiteral("EditCopy")));
    // One control without the option is enough for false.
    EXPECT_FALSE(ControlsHaveIntOption({grid, label}, QStringLiteral("EditPaste")));
    // A null entry has no options and so makes the whole answer false.
    EXPECT_FALSE(ControlsHaveIntOption({grid, nullptr}, QStringLiteral("EditCopy")));
    EXPECT_TRUE(HasPublishedProperty(grid, QStringLiteral("Cells")));
    // objectName comes from QObject itself and does not count as published, although the meta
    // object knows it.
    EXPECT_FALSE(HasPublishedProperty(grid, QStringLiteral("objectName")));
    EXPECT_FALSE(HasPublishedProperty(nullptr, QStringLiteral("Cells")));
}
