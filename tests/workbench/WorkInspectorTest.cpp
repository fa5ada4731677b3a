/*
 * Drives a property inspector the way a designer would and checks what reaches the worksheet
 * objects. The shared fixture puts one label in a grid and points the selection, the path and the
 * caption at the inspector under test; each of its tests then loads an object, finds rows by
 * dotted path, edits them through their real controls and reads the object back. Controls commit
 * on Enter or on the combo box signal for a user's choice, and the frame's modified flag tells a
 * real write from mere browsing. Plain tests without that fixture check the catalogue of property
 * names that decides which rows are listed. Global state such as the language, the dialog openers
 * and the debug switch is set by the tests and has to be put back afterwards.
 */
#include "WorkInspector.h"
#include "ChartClasses.h"
#include "ClassRegistry.h"
#include "DesignFixture.h"
#include "InspectorNames.h"
#include "InspectorOpeners.h"
#include "IntChartSeries.h"
#include "IntEditor.h"
#include "IntImage.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTableFilter.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "RequestLine.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// A content editor double: it frees itself from the event loop when the inspector closes it,
// and counts the reloads it is asked for.
class TEditorDouble : public QWidget, public IIntEditor
{
public:
    // Deletion is deferred to the event loop, so the inspector can finish walking its editors
    // while this object still exists.
    void CloseEditor() override
    {
        ++Closed;
        deleteLater();
    }
    // Keeps the object only as an address for comparison; the double neither owns it nor calls
    // into it.
    void ChangeEditor(QObject *object) override
    {
        ++Changed;
        LastObject = object;
    }
    int Closed = 0;
    int Changed = 0;
    QObject *LastObject = nullptr;
};

// The inspector and the language are members here, so they are destroyed before anything the base
// fixture owns. TearDown therefore has to detach every pointer to them that outlives this class.
class WorkInspectorTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below use its selection, grid and frame.
        DesignFixture::SetUp();
        RegisterChartClasses();
        english.SetId(QStringLiteral("EN"));
        // Remembered so that TearDown can restore it; the global points at a member of this
        // fixture while a test runs.
        previousLanguage = GlobalLanguage;
        GlobalLanguage = &english;
        // Openers are kept in a global registry, so a test has to start without those of an
        // earlier one.
        ClearInspectorOpeners();
        work.resize(320, 600);
        selection.SetInspector(&work);
        SetContentEditors(&work);
        work.SetPathComponent(&path);
        work.SetCaptionComponent(&caption);
        work.show();
        label = AddLabel(grid, QStringLiteral("LabelTitle"), 0, 0);
        // Adding the label is part of the preparation. Clearing the flag last means that a later
        // Modified() reports only what the test itself did.
        frame->SetModified(false);
    }

    void TearDown() override
    {
        // Handlers registered by a test capture its local variables by reference, so they must not
        // stay registered once the test body has returned.
        ClearInspectorOpeners();
        // Gives the selection back the base fixture's inspector before this one is destroyed;
        // otherwise the base TearDown would run with a pointer to an object about to go.
        selection.SetInspector(&inspector);
        GlobalLanguage = previousLanguage;
        DesignFixture::TearDown();
    }

    // An object of the class, made through the class registry as a drop makes it, in the grid's
    // cell; null when the registry does not know the class.
    QWidget *Place(const QString &className, const QString &name, int column, int row)
    {
        // The cast also covers a class that is no widget: the result is null then too, and nothing
        // is added to the grid. Callers assert on the result.
        auto *object = qobject_cast<QWidget *>(GlobalClassRegistry().CreateObject(className, grid));
        if (object) {
            object->setObjectName(name);
            grid->ControlCollection()->AddControl(object, column, row);
        }
        return object;
    }

    // Property names of the top level in display order, not the spaced captions that the rows show
    // in their first column.
    QStringList TopNames() const
    {
        QStringList names;
        for (TInspectorItem *row : work.TopRows())
            names.append(row->FPropName);
        return names;
    }

    // Types the text into the row's control and leaves it with Enter.
    void Type(const QString &path, const QString &text)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks after the failure is recorded.
        TInspectorItem *row = work.FindRow(path);
        ASSERT_NE(row, nullptr) << path.toStdString();
        QWidget *control = row->FEdit;
        // Some rows use a line edit as their control, while a number box contains one; the child
        // search reaches the inner edit in the second case.
        QLineEdit *edit = qobject_cast<QLineEdit *>(control);
        if (!edit)
            edit = control->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        control->setFocus();
        // The old text is selected so that the typed text replaces it: "25" typed over "2.3" gives
        // 25 and not a mixture of both.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TLanguage english;
    TLanguage *previousLanguage = nullptr;
    TWorkInspector work;
    QAction path;
    QAction caption;
    TIntLabel *label = nullptr;
};

TEST_F(WorkInspectorTest, LabelListsItsCatalogueRowsByDisplayName)
{
    // The click goes through the selection, so this covers the link from the selection to the
    // inspector as well as the listing.
    selection.ControlClick(label, Qt::NoModifier);
    EXPECT_EQ(work.InspectedObject(), label);
    EXPECT_EQ(TopNames(), QStringList({u"BorderColor"_qs, u"BorderWidth"_qs, u"Margin"_qs,
                                       u"Name"_qs, u"TextSettings"_qs}));
    QStringList shown;
    // The caption differs from the property name by a space between words, as in BorderColor and
    // "Border Color"; lookups use the name, the user sees the caption.
    for (TInspectorItem *row : work.TopRows())
        shown.append(row->text(0));
    EXPECT_EQ(shown, QStringList({u"Border Color"_qs, u"Border Width"_qs, u"Margin"_qs, u"Name"_qs,
                                  u"Text Settings"_qs}));
    EXPECT_EQ(caption.text(), u"--- Label ---"_qs);
    EXPECT_TRUE(caption.isVisible());
    EXPECT_EQ(path.text(), u"<GridWorksheet/LabelTitle>"_qs);
    EXPECT_FALSE(frame->Modified());
    TestSupport::saveScreenshot(&work, QStringLiteral("inspector-label"));

    // The full listing adds to the short one: Text, which the first list above leaves out,
    // appears, and Name stays.
    work.SetAll(true);
    EXPECT_TRUE(TopNames().contains(u"Text"_qs));
    EXPECT_TRUE(TopNames().contains(u"Name"_qs));
    // Losing the selection has to empty all three outputs: the rows, the caption and the path.
    selection.Clear(true);
    EXPECT_EQ(work.topLevelItemCount(), 0);
    EXPECT_FALSE(caption.isVisible());
    EXPECT_EQ(path.text(), QString());
}

TEST_F(WorkInspectorTest, RowControlsFollowThePropertyKinds)
{
    // One expected row: where it is, which kind of control it gets and which text it starts with.
    struct Case
    {
        const char *path;
        TRowControl control;
        const char *text;
    };
    // The property's kind picks the control: a colour gets a button, a number a number box, True
    // or False a boolean box, and a property that holds an object only shows "(Details)" until it
    // is expanded.
    const Case cases[] = {
        {"BorderColor", TRowControl::ColorButton, "Black"},
        {"BorderWidth", TRowControl::NumberBox, "0"},
        {"Margin", TRowControl::BooleanBox, "False"},
        {"Name", TRowControl::Picker, "LabelTitle"},
        {"TextSettings", TRowControl::Details, "(Details)"},
    };
    work.Load(label);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        TInspectorItem *row = work.FindRow(QString::fromLatin1(c.path));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->FRow.Control, c.control);
        EXPECT_EQ(row->FRow.Text, QString::fromLatin1(c.text));
    }
    // The row table can be computed without the tree. The grid gives exactly two rows, in
    // alphabetical order.
    const QList<TInspectorRow> table = InspectorRows(grid, grid, false);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table.at(0).Name, u"Color"_qs);
    EXPECT_EQ(table.at(1).Name, u"Name"_qs);
}

TEST_F(WorkInspectorTest, ExpandingAndSelectingLeaveTheWorksheetUnmodified)
{
    work.Load(label);
    TInspectorItem *settings = work.FindRow(QStringLiteral("TextSettings"));
    ASSERT_NE(settings, nullptr);
    // Rows of a sub-object exist only after their parent is expanded, so Font can be looked up
    // only after TextSettings is open, and Size only after Font.
    work.ExpandRow(settings, true);
    TInspectorItem *font = work.FindRow(QStringLiteral("TextSettings.Font"));
    ASSERT_NE(font, nullptr);
    work.ExpandRow(font, true);
    EXPECT_NE(work.FindRow(QStringLiteral("TextSettings.Font.Size")), nullptr);
    // Focus moves between the controls without a write.
    work.FindRow(QStringLiteral("BorderWidth"))->FEdit->setFocus();
    // Moving the focus makes the first control lose it, which is a moment when an unchanged value
    // could be written back by mistake.
    work.FindRow(QStringLiteral("TextSettings.Font.Size"))->FEdit->setFocus();
    Settle();
    // Loading another object while a number box has the focus takes that box away; this must not
    // count as an edit either.
    work.Load(grid);
    Settle();
    EXPECT_FALSE(frame->Modified());
}

TEST_F(WorkInspectorTest, NumbersAreWrittenOnceAtTheirOwnTypeAndReadBack)
{
    work.Load(label);
    Type(QStringLiteral("BorderWidth"), QStringLiteral("2.3"));
    // The comparison is exact on purpose. A 2.3 that had passed through single precision would no
    // longer equal the double 2.3.
    EXPECT_EQ(label->BorderWidth(), 2.3);
    EXPECT_TRUE(frame->Modified());
    // The label refuses more than 10: the row shows what it keeps.
    Type(QStringLiteral("BorderWidth"), QStringLiteral("25"));
    EXPECT_EQ(label->BorderWidth(), 10.0);
    // Looks the row up after the edit instead of keeping an earlier pointer, and checks the number
    // in the box itself: 25 was typed, the label kept 10, and the box has to follow the label.
    auto *box = qobject_cast<QDoubleSpinBox *>(work.FindRow(QStringLiteral("BorderWidth"))->FEdit);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), 10.0);
}

TEST_F(WorkInspectorTest, ExpandedRowsSurviveAnEditAndCollapseForAnotherObject)
{
    work.Load(label);
    // Expanded from the outside in, because the Font row cannot be found before TextSettings is
    // open.
    work.ExpandRow(work.FindRow(QStringLiteral("TextSettings")), true);
    work.ExpandRow(work.FindRow(QStringLiteral("TextSettings.Font")), true);
    Type(QStringLiteral("TextSettings.Font.Size"), QStringLiteral("18"));
    EXPECT_EQ(label->TextSettings()->Font()->Size(), 18.0);
    // A refresh for the same object must keep the open rows; the nested Size row can only be found
    // if both of its parents are still expanded.
    work.CheckRefresh(label);
    ASSERT_NE(work.FindRow(QStringLiteral("TextSettings.Font.Size")), nullptr);
    EXPECT_TRUE(work.FindRow(QStringLiteral("TextSettings.Font"))->isExpanded());
    TestSupport::saveScreenshot(&work, QStringLiteral("inspector-expanded"));
    // Going to another object and back drops the expansion. The Font row is then absent from the
    // tree, not merely hidden, so the lookup gives null.
    work.Load(grid);
    work.Load(label);
    EXPECT_EQ(work.FindRow(QStringLiteral("TextSettings.Font")), nullptr);
}

TEST_F(WorkInspectorTest, ChoiceWritesTheEnumerationAndFlags)
{
    work.Load(label);
    auto *margin = qobject_cast<QComboBox *>(work.FindRow(QStringLiteral("Margin"))->FEdit);
    ASSERT_NE(margin, nullptr);
    margin->setCurrentIndex(0); // a programmatic change writes nothing
    EXPECT_FALSE(frame->Modified());
    // Qt sends activated only when a user picks an item, so the test emits it by hand. Item 0
    // stands for True here, while the row starts at False; this makes the write visible.
    emit margin->activated(0);
    EXPECT_TRUE(label->Margin());
    EXPECT_TRUE(frame->Modified());
}

TEST_F(WorkInspectorTest, PickerButtonsOpenTheirRegisteredDialog)
{
    auto *table = new TIntTable(grid);
    table->setObjectName(QStringLiteral("TableSales"));
    grid->ControlCollection()->AddControl(table, 1, 1);
    table->SetTable(QStringLiteral("Sales"));
    work.Load(table);
    // Unregistered: the button is there and does nothing.
    TInspectorItem *row = work.FindRow(QStringLiteral("Table"));
    ASSERT_NE(row, nullptr);
    // With no opener registered the click has to pass without effect; the test only needs to get
    // beyond it.
    static_cast<QPushButton *>(row->FEdit.data())->click();

    QStringList opened;
    // The opener is found by the name of the dialog form and receives the property name, its
    // current text and the object. It changes the object itself, and returning true reports that a
    // value was set, after which the row shows "Stock".
    RegisterInspectorOpener(QStringLiteral("TEditorTableReferenceForm"), [&](TInspectorEdit &edit) {
        opened.append(edit.Name + u'=' + edit.Text);
        edit.Object->setProperty("Table", u"Stock"_qs);
        return true;
    });
    // The name is matched without regard to case or surrounding blanks: " table " reaches Table,
    // and the opener sees the proper name.
    work.EditItem(QStringLiteral(" table "));
    EXPECT_EQ(opened, QStringList({u"Table=Sales"_qs}));
    EXPECT_EQ(work.FindRow(QStringLiteral("Table"))->FRow.Text, u"Stock"_qs);
    // Subtable of a table filter would be refused; of a table it opens.
    RegisterInspectorOpener(QStringLiteral("TEditorSubtableReferenceForm"),
                            [&](TInspectorEdit &edit) {
                                opened.append(edit.Name);
                                return false;
                            });
    // This opener returns false, as a cancelled dialog would; the second entry in the list proves
    // that it was still called.
    work.EditItem(QStringLiteral("SUBTABLE"));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(WorkInspectorTest, EditorRegistryKeepsOnlyEditorsAndClosesThemAll)
{
    work.Load(label);
    QWidget plain;
    // A widget that does not implement the editor interface is ignored.
    work.AddEditor(&plain);
    EXPECT_TRUE(work.Editors().isEmpty());

    auto *first = new TEditorDouble;
    auto *second = new TEditorDouble;
    work.AddEditor(first);
    work.AddEditor(second);
    // Adding the same editor twice must leave one entry, or it would be told of each change twice;
    // the single count after the edit below depends on this.
    work.AddEditor(first);
    EXPECT_EQ(work.Editors().size(), 2);

    // One committed edit reaches each registered editor once, with the edited object as the
    // argument.
    Type(QStringLiteral("BorderWidth"), QStringLiteral("3"));
    EXPECT_EQ(first->Changed, 1);
    EXPECT_EQ(second->LastObject, label);

    // An editor that was removed can be registered again; after this both are in the list for the
    // closing step.
    work.DeleteEditor(second);
    work.AddEditor(second);
    // Closing the editors empties the list and also unloads the inspector. The doubles delete
    // themselves through the event loop, so their pointers must not be used once events have run.
    work.CloseEditors();
    EXPECT_TRUE(work.Editors().isEmpty());
    EXPECT_EQ(work.InspectedObject(), nullptr);
    EXPECT_EQ(work.topLevelItemCount(), 0);
}

TEST_F(WorkInspectorTest, CloseEditorsWithoutEditorsKeepsTheInspector)
{
    work.Load(label);
    // The counterpart of the test above: with no editor registered, the call leaves the loaded
    // object and its rows alone.
    work.CloseEditors();
    EXPECT_EQ(work.InspectedObject(), label);
    EXPECT_GT(work.topLevelItemCount(), 0);
}

TEST(InspectorNamesTest, CatalogueEntriesAndClassText)
{
    // These sizes pin the catalogue, so adding or removing a class or a property name there means
    // changing the numbers here too.
    EXPECT_EQ(InspectorCatalogueClasses().size(), 45);
    EXPECT_EQ(InspectorCatalogueNames(QStringLiteral("TIntTable")).size(), 22);
    EXPECT_EQ(InspectorCatalogueNames(QStringLiteral("TIntValue")).size(), 39);
    TIntLabel label;
    EXPECT_EQ(InspectorClassText(&label), u"TIntLabel"_qs);
    EXPECT_EQ(InspectorClassText(label.TextSettings()), u"TTextSettings"_qs);
    EXPECT_EQ(InspectorClassText(label.TextSettings()->Font()), u"TFont"_qs);
    EXPECT_TRUE(InspectorNames(&label, true).isEmpty());
    EXPECT_EQ(InspectorNames(label.TextSettings()->Font(), false),
              QStringList({u"Size"_qs, u"Style"_qs}));
    // A reference is stored as key and value around an equals sign, and shown with a colon and a
    // blank instead.
    EXPECT_EQ(InspectorRefText(QStringLiteral("Region=Sales areas")), u"Region: Sales areas"_qs);
}

// The worksheet's bar, horizontal bar and area series use the entries of the charting library's
// series they are drawn as, and their rows record that class; the other series their own.
TEST(InspectorNamesTest, SeriesUseTheEntryOfTheSeriesTheyAreDrawnAs)
{
    TIntBarSeries bar;
    EXPECT_EQ(InspectorEntries(&bar), QStringList({u"TBarSeries"_qs}));
    EXPECT_EQ(InspectorClassText(&bar), u"TBarSeries"_qs);
    // BarWidthPercent comes from the charting library's entry, and the absence of Uid shows that
    // no names are mixed in from elsewhere.
    const QStringList names = InspectorNames(&bar, false);
    EXPECT_TRUE(names.contains(u"BarWidthPercent"_qs));
    EXPECT_FALSE(names.contains(u"Uid"_qs));
    TIntAreaSeries area;
    EXPECT_EQ(InspectorClassText(&area), u"TAreaSeries"_qs);
    TIntLineSeries line;
    EXPECT_EQ(InspectorEntries(&line), QStringList({u"TIntLineSeries"_qs}));
    EXPECT_EQ(InspectorClassText(&line), u"TIntLineSeries"_qs);
}

TEST(InspectorNamesTest, DebugCheckNamesWhatAClassDoesNotPublish)
{
    RegisterWorksheetClasses();
    TestSupport::MessageRecorder messages;
    TIntTableFilter filter;
    // The check for unpublished names runs only while this global switch is on. It goes off again
    // before any assertion, since a failed ASSERT returns at once and would leave it on for later
    // tests.
    DebugMode = true;
    InspectorNames(&filter, false);
    DebugMode = false;
    // The same call with the switch off must stay silent, so exactly one message is expected from
    // the two calls.
    InspectorNames(&filter, false);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.lastMessage(), u"Inspector not found.\nClass: TIntTableFilter\n\nHelp"_qs);
}

} // namespace

namespace {

TEST_F(WorkInspectorTest, SizeStyleChoiceRelaysTheLayoutAndKeepsTheValue)
{
    // Column 0 is the one that holds the fixture's label, so the label's width shows how the
    // column is laid out.
    auto *column = static_cast<TCellSizeItem *>(grid->ColumnCollection()->Item(0));
    column->SetValue(4.0);
    grid->AlignChildren();
    // The first layout has to be finished before the width is measured, or the later comparison
    // would not isolate the change of style.
    Settle();
    const QRect before = label->geometry();
    work.Load(column);
    auto *box = qobject_cast<QComboBox *>(work.FindRow(QStringLiteral("SizeStyle"))->FEdit);
    ASSERT_NE(box, nullptr);
    const int absolute = box->findText(QStringLiteral("Absolute"));
    ASSERT_GE(absolute, 0);
    // Only the style is chosen. The number 4 stays in place but is now taken as an absolute size,
    // so the label's width changes without a new value being typed.
    emit box->activated(absolute);
    Settle();
    EXPECT_EQ(column->SizeStyle(), TCellSizeItem::Absolute);
    EXPECT_EQ(column->Value(), 4.0);
    EXPECT_NE(label->geometry().width(), before.width());
    EXPECT_TRUE(frame->Modified());
}

} // namespace

namespace {

// A series' value captions are a row under Marks: written on the real series inside a chart,
// flagged, stored and read back.
TEST_F(WorkInspectorTest, SeriesMarksRowIsWrittenFlaggedStoredAndReadBack)
{
    QWidget *chart = Place(QStringLiteral("TIntChart"), QStringLiteral("ChartMarks"), 0, 3);
    ASSERT_NE(chart, nullptr);
    // The chart is passed as the owner, so that the series is part of it and is stored with it
    // further down.
    QObject *series = GlobalClassRegistry().CreateObject(QStringLiteral("TIntBarSeries"), chart);
    ASSERT_NE(series, nullptr);
    frame->SetModified(false);
    work.Load(series);
    TInspectorItem *marks = work.FindRow(QStringLiteral("Marks"));
    ASSERT_NE(marks, nullptr);
    work.ExpandRow(marks, true);
    TInspectorItem *row = work.FindRow(QStringLiteral("Marks.Visible"));
    ASSERT_NE(row, nullptr);
    // The object that directly holds Visible, which is the marks object and not the series. It is
    // taken before the edit, so the checks do not depend on the row.
    QObject *holder = row->FPathObject;
    // Picks the opposite of the current value, so the choice is a real change whatever the default
    // is.
    const bool before = InspectorValueText(holder, QStringLiteral("Visible")) == u"True"_qs;
    const QString chosen = before ? QStringLiteral("False") : QStringLiteral("True");
    auto *box = qobject_cast<QComboBox *>(row->FEdit);
    ASSERT_NE(box, nullptr);
    const int index = box->findText(chosen);
    ASSERT_GE(index, 0);
    emit box->activated(index);
    EXPECT_EQ(InspectorValueText(holder, QStringLiteral("Visible")), chosen);
    EXPECT_TRUE(frame->Modified());

    QString text;
    // The whole chart is stored, not the series alone; the line has to turn up in the text of its
    // owner.
    ASSERT_TRUE(ComponentToText(chart, text));
    EXPECT_TRUE(text.contains(u"Marks.Visible = "_qs + chosen)) << text.toStdString();
}

// The look properties a designer sets in the inspector: the object takes the value, the
// worksheet is flagged, and the value is written to the worksheet text and read back from it.
TEST_F(WorkInspectorTest, LookPropertiesAreWrittenFlaggedStoredAndReadBack)
{
    struct Case
    {
        const char *className;
        const char *path;
        const char *value; // the item chosen, or the number typed
        const char *line;  // the stored line
    };
    const Case cases[] = {
        {"TIntTabControl", "TabPosition", "Bottom", "TabPosition = Bottom"},
        {"TIntTabControl", "TabPosition", "None", "TabPosition = None"},
        {"TIntImage", "WrapMode", "Stretch", "WrapMode = Stretch"},
        {"TIntImage", "Opacity", "0.5", "Opacity = 0.5"},
        {"TIntTable", "ReadOnly", "True", "ReadOnly = True"},
        {"TIntTable", "TextSettings.Font.Size", "16", "TextSettings.Font.Size = 16"},
        {"TIntTree", "ReadOnly", "True", "ReadOnly = True"},
        {"TIntTree", "TextSettings.VertAlign", "Leading", "TextSettings.VertAlign = Leading"},
        {"TIntSpark", "TextSettings.Font.Size", "20", "TextSettings.Font.Size = 20"},
        {"TIntItemsFilter", "TextSettings.WordWrap", "True", "TextSettings.WordWrap = True"},
        {"TIntFieldFilter", "TextSettings.HorzAlign", "Trailing",
         "TextSettings.HorzAlign = Trailing"},
        {"TIntButton", "TextSettings.HorzAlign", "Leading", "TextSettings.HorzAlign = Leading"},
        {"TIntChart", "Legend.Alignment", "laLeft", "Legend.Alignment = laLeft"},
        {"TIntChart", "Title.Font.Size", "18", "Title.Font.Size = 18"},
        {"TIntWaterfall", "Legend.Visible", "False", "Legend.Visible = False"},
    };
    int cell = 0;
    for (const Case &c : cases) {
        const QString path = QString::fromLatin1(c.path);
        const QString value = QString::fromLatin1(c.value);
        SCOPED_TRACE(std::string(c.className) + "." + c.path + "=" + c.value);
        const QString className = QString::fromLatin1(c.className);
        // The first four letters are cut off and the running number is added, so TIntImage at cell
        // 2 becomes Image2. The number is also the column in row 2, which gives each object its
        // own name and cell.
        QWidget *object = Place(className, className.mid(4) + QString::number(cell), cell, 2);
        ++cell;
        ASSERT_NE(object, nullptr);
        frame->SetModified(false);
        work.Load(object);
        // A row of a sub-object is listed once the rows above it are expanded.
        const QStringList names = path.split(u'.');
        // Opens each level above the target. For TextSettings.Font.Size it expands TextSettings at
        // depth 1 and TextSettings.Font at depth 2; a path without a dot skips the loop.
        for (qsizetype depth = 1; depth < names.size(); ++depth) {
            TInspectorItem *above = work.FindRow(names.mid(0, depth).join(u'.'));
            ASSERT_NE(above, nullptr);
            work.ExpandRow(above, true);
        }
        TInspectorItem *row = work.FindRow(path);
        ASSERT_NE(row, nullptr);
        // Holder and name are kept for reading the value after the edit, since the edit may
        // rebuild the row.
        QObject *holder = row->FPathObject;
        const QString name = names.last();
        if (auto *box = qobject_cast<QComboBox *>(row->FEdit)) {
            const int index = box->findText(value);
            ASSERT_GE(index, 0);
            emit box->activated(index);
        } else {
            Type(path, value);
        }
        // Compares numbers by value. A word such as Bottom converts to 0 on both sides, so for
        // words the check that counts is the text comparison below.
        EXPECT_EQ(InspectorValueText(holder, name).toDouble(), value.toDouble());
        // Only the beginning has to match, which lets a number be shown with more digits than were
        // typed.
        EXPECT_EQ(InspectorValueText(holder, name).left(value.size()), value);
        EXPECT_TRUE(frame->Modified());

        QString text;
        ASSERT_TRUE(ComponentToText(object, text));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.line))) << text.toStdString();
        // The copy has no parent, so the smart pointer is its only owner. It starts from the class
        // defaults and has to take the value from the text.
        std::unique_ptr<QObject> copy(
            GlobalClassRegistry().CreateObject(QString::fromLatin1(c.className), nullptr));
        ASSERT_TRUE(TextToComponent(copy.get(), text));
        QObject *copyHolder = copy.get();
        // Walks the copy down to the object that holds the last name: for TextSettings.Font.Size
        // it reads TextSettings, then Font. A missing step gives null, ends the loop and fails the
        // assertion after it.
        for (qsizetype depth = 0; copyHolder && depth + 1 < names.size(); ++depth)
            copyHolder =
                copyHolder->property(names.at(depth).toLatin1().constData()).value<QObject *>();
        ASSERT_NE(copyHolder, nullptr);
        EXPECT_EQ(InspectorValueText(copyHolder, name), InspectorValueText(holder, name));
    }
}

} // namespace

namespace {

// Pastes the text into the row's control and leaves it with Enter, as a designer pastes.
void Paste(TWorkInspector &work, const QString &path, const QString &text)
{
    TInspectorItem *row = work.FindRow(path);
    ASSERT_NE(row, nullptr) << path.toStdString();
    QLineEdit *edit = qobject_cast<QLineEdit *>(row->FEdit);
    if (!edit)
        edit = row->FEdit->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    row->FEdit->setFocus();
    edit->selectAll();
    // Goes through the real clipboard, because line breaks cannot be typed into a line edit but
    // can be pasted.
    QGuiApplication::clipboard()->setText(text);
    edit->paste();
    // Makes sure that the edit still holds the line break. If it had been dropped on pasting, the
    // row would have nothing to refuse and the test would prove nothing.
    ASSERT_EQ(edit->text(), text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The row's control shows this text.
QString Shown(TWorkInspector &work, const QString &path)
{
    // Expects an existing row whose control is a combo box or a line edit itself; there is no
    // check for other kinds. The row is looked up on each call, so the text is what is shown after
    // a refusal.
    QWidget *control = work.FindRow(path)->FEdit;
    if (auto *box = qobject_cast<QComboBox *>(control))
        return box->currentText();
    return qobject_cast<QLineEdit *>(control)->text();
}

// A caption or format pasted with a line break into the inspector would split the table's
// request ("SUM=", "DIMENSION=", "SORT=", "FORMAT=" lines carry them): the row refuses it with a
// message, shows the kept value again and nothing is sent; a value of one line is written and
// the table asks again with whole lines.
TEST_F(WorkInspectorTest, TypedCaptionOrFormatWithALineBreakIsRefused)
{
    // The server answers with a single record, enough for the table to become active and to ask
    // again after a change.
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.loadFixtures(QStringLiteral(R"(
rule CONSOLIDATE RECORDS
  output OK
  field Revenue Double
  record 1
)")));
    TestSupport::ConnectTo(connection, server);
    auto *table = new TIntTable(grid);
    table->setObjectName(QStringLiteral("TableSales"));
    table->SetTable(QStringLiteral("Sales"));
    grid->ControlCollection()->AddControl(table, 1, 0);
    auto *column = new TIntTableColumn(table);
    column->setObjectName(QStringLiteral("ColumnRevenue"));
    column->SetKind(fkDouble);
    column->SetField(QStringLiteral("Revenue"));
    column->SetFieldCaption(QStringLiteral("Revenue"));
    column->SetFormat(QStringLiteral("#,##0"));
    table->SetActive(true);
    ASSERT_TRUE(table->Active());
    work.Load(column);
    // Becoming active has already caused traffic. Both logs are emptied here so that the counts
    // below cover the pasted values only.
    server.clearRequests();
    messages.clear();

    // Besides CR LF the cases use U+2028 and U+0085, which also count as line breaks, so a check
    // for CR and LF alone would not pass.
    const struct
    {
        QString Path;
        QString Pasted;
        QString Kept;
    } cases[] = {
        {QStringLiteral("FieldCaption"), QStringLiteral("Revenue\r\nSORT=[Revenue].[Desc]"),
         QStringLiteral("Revenue")},
        {QStringLiteral("FieldCaption"), QStringLiteral("Revenue\u2028SORT=[Revenue].[Desc]"),
         QStringLiteral("Revenue")},
        {QStringLiteral("Format"), QStringLiteral("#,##0\r\nFORMAT=x"), QStringLiteral("#,##0")},
        {QStringLiteral("Format"), QStringLiteral("#,##0\u0085FORMAT=x"), QStringLiteral("#,##0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Pasted.toStdString());
        Paste(work, c.Path, c.Pasted);
        EXPECT_EQ(messages.lastMessage(),
                  c.Path + QStringLiteral(" must not contain line breaks."));
        EXPECT_EQ(Shown(work, c.Path), c.Kept);
    }
    // One message for each of the four cases; a second one for the same paste, for instance when
    // the focus leaves the row, would show up here.
    EXPECT_EQ(messages.messages().size(), 4);
    EXPECT_EQ(column->FieldCaption(), QStringLiteral("Revenue"));
    EXPECT_EQ(column->Format(), QStringLiteral("#,##0"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(frame->Modified());

    Paste(work, QStringLiteral("FieldCaption"), QStringLiteral("Net revenue"));
    EXPECT_EQ(column->FieldCaption(), QStringLiteral("Net revenue"));
    // One accepted value causes exactly one new request.
    ASSERT_EQ(server.requestCount(), 1);
    // The body is cut at CR LF, the separator between request lines. A break of another kind would
    // remain inside a line, and the loop at the end looks for that.
    const QStringList sent = QString::fromUtf8(server.lastRequest().body)
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(sent.filter(QStringLiteral("SUM=[Revenue].[Net revenue].")).size(), 1)
        << sent.join(u'|').toStdString();
    for (const QString &line : sent)
        EXPECT_FALSE(HasLineBreak(line)) << line.toStdString();
}

// What the program keeps and lets the designer edit but draws flat (the 3-D view and its
// options, walls, axes in front): the rows say so in their tool tips; other rows say nothing.
TEST_F(WorkInspectorTest, RowsOfWhatIsDrawnFlatSaySoInTheirToolTips)
{
    QWidget *chart = Place(QStringLiteral("TIntChart"), QStringLiteral("ChartFlat"), 0, 1);
    ASSERT_NE(chart, nullptr);
    work.Load(chart);
    const QString note = Ln(QStringLiteral("Stored, not drawn: charts are drawn flat."));
    // An empty note would equal an empty tool tip, and the comparisons below would pass without
    // proving anything.
    ASSERT_FALSE(note.isEmpty());
    for (const char *path : {"View3D", "View3DOptions", "View3DWalls", "AxisBehind"}) {
        SCOPED_TRACE(path);
        TInspectorItem *row = work.FindRow(QString::fromLatin1(path));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->toolTip(0), note);
        ASSERT_NE(row->FEdit, nullptr);
        // The note belongs on the control as well as on the row, since the control covers part of
        // the row and has its own tool tip.
        EXPECT_EQ(row->FEdit->toolTip(), note);
    }
    for (const char *path : {"Name", "Hover", "ZoomOnClick"}) {
        SCOPED_TRACE(path);
        TInspectorItem *row = work.FindRow(QString::fromLatin1(path));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->toolTip(0).isEmpty());
    }
    // Rows inside View3DOptions carry the same note as their parent, here checked on the value
    // column.
    work.ExpandRow(work.FindRow(QStringLiteral("View3DOptions")), true);
    for (const char *path : {"View3DOptions.Zoom", "View3DOptions.Orthogonal"}) {
        SCOPED_TRACE(path);
        TInspectorItem *row = work.FindRow(QString::fromLatin1(path));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->toolTip(1), note);
    }
    EXPECT_FALSE(frame->Modified());
}

} // namespace

namespace {

// Expands the row and, depth first, every row below it that holds an object.
void ExpandAll(TWorkInspector &work, TInspectorItem *row, int depth)
{
    work.ExpandRow(row, true);
    // Bounds the recursion. Called with depth 0, it still expands a row at depth 6 but goes no
    // further, so objects that refer to each other cannot keep it running.
    if (depth >= 6)
        return;
    for (int i = 0; i < row->childCount(); ++i) {
        // Tree items are not QObjects, so dynamic_cast is needed here; an item of another type
        // gives null and is skipped.
        auto *child = dynamic_cast<TInspectorItem *>(row->child(i));
        if (child && child->FRow.Control == TRowControl::Details)
            ExpandAll(work, child, depth + 1);
    }
}

// With DebugMode on, the inspector lists every class the program registers and every object it
// holds, at any depth (a chart's legend, title and axes, a series' marks and pens, a
// waterfall's): the catalogue names no property that the class does not publish, but for the
// map chart's WrapMode and the table filter's Help. Series are listed inside a chart.
TEST_F(WorkInspectorTest, DebugListingOfEveryObjectFindsEveryCatalogueName)
{
    // Hides the fixture's member of the same name, so the messages read at the end come from this
    // recorder.
    TestSupport::MessageRecorder messages;
    QWidget host;
    auto *chart = GlobalClassRegistry().CreateObject(QStringLiteral("TIntChart"), &host);
    ASSERT_NE(chart, nullptr);
    QStringList listed;
    DebugMode = true;
    for (const QString &className : GlobalClassRegistry().ClassNames()) {
        // A class whose name ends in Series is created inside the chart; the others belong to the
        // plain host widget.
        const bool series = className.endsWith(u"Series");
        QObject *object = GlobalClassRegistry().CreateObject(
            className, series ? static_cast<QObject *>(chart) : &host);
        ASSERT_NE(object, nullptr) << className.toStdString();
        work.Load(object);
        const QList<TInspectorItem *> top = work.TopRows();
        // The count is taken once, but the row is fetched by index on each pass. value(i) gives
        // null when the list has become shorter, and the test for null skips it.
        for (qsizetype i = 0; i < top.size(); ++i) {
            // Expanding a top row rebuilds the others: they are looked up afresh.
            TInspectorItem *row = work.TopRows().value(i);
            if (row && row->FRow.Control == TRowControl::Details)
                ExpandAll(work, row, 0);
        }
        // The inspector lets go of the object before it is deleted, so no row is left pointing at
        // it.
        work.ClearAll();
        listed.append(className);
        if (object != chart)
            delete object;
    }
    DebugMode = false;
    // Two samples show that the loop really ran over the registered classes, series included; an
    // empty registry would otherwise yield few messages for the wrong reason.
    EXPECT_TRUE(listed.contains(u"TIntWaterfall"_qs));
    EXPECT_TRUE(listed.contains(u"TIntPieSeries"_qs));
    // The same message can arrive several times, as rows are rebuilt while expanding. Sorting and
    // removing duplicates leaves one of each, in an order that does not depend on the registry.
    QStringList found = messages.messages();
    found.sort();
    found.removeDuplicates();
    // The names no class publishes: the map chart's WrapMode and the table filter's Help.
    const QMap<QString, QString> missing = {
        {u"TIntMapChart"_qs, u"WrapMode"_qs},
        {u"TIntTableFilter"_qs, u"Help"_qs},
    };
    QStringList expected;
    // Builds the message in the form the check produces: the class, a blank line, then the missing
    // names. A value may list several names separated by commas, and each goes on its own line.
    for (auto entry = missing.cbegin(); entry != missing.cend(); ++entry)
        expected.append(u"Inspector not found.\nClass: "_qs + entry.key() + u"\n\n"_qs +
                        entry.value().split(u',').join(u'\n'));
    expected.sort();
    // Joined into one text each, so that a failure prints both lists in full.
    EXPECT_EQ(found.join(u"\n----\n").toStdString(), expected.join(u"\n----\n").toStdString());
}

} // namespace
