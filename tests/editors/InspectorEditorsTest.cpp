/*
 * The tests change properties through the inspector's rows as a user would and then check three
 * places: the object, the text the row shows and the modified flag of the worksheet. The fixtures
 * bring a label or a spark grid column into the inspector and clear the flag last. Rows are looked
 * up by their property path for each use, because a write can make the inspector rebuild them.
 */
#include "EditorColor.h"
#include "EditorName.h"
#include "EditorSet.h"
#include "EditorsRegistration.h"
#include "EditorTesting.h"
#include "InspectorOpeners.h"
#include "IntSpark.h"
#include "IntSparkColumn.h"
#include "Language.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;

// Starts with a label on the grid that was selected by a click, which is how its properties get
// into the inspector.
class InspectorEditorsTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        label = AddLabel(grid, u"LabelTitle"_s, 0, 0);
        selection.ControlClick(label, Qt::NoModifier);
        frame->SetModified(false);
    }
    // The button in the row of the given path, or null when there is no such row or its editor is
    // not a push button.
    QPushButton *Button(const QString &path)
    {
        TInspectorItem *row = work.FindRow(path);
        return row ? qobject_cast<QPushButton *>(row->FEdit) : nullptr;
    }

    TIntLabel *label = nullptr;
};

TEST_F(InspectorEditorsTest, RenameIsReadBackAndFlagsTheWorksheet)
{
    // The inspector writes the path of the inspected object into this action, so the test can see
    // that the new name arrives there too.
    QAction path;
    work.SetPathComponent(&path);
    TestSupport::WhenModal<TEditorNameForm>([](TEditorNameForm *form) {
        form->EditName()->setText(u"LabelHeading"_s);
        form->ButtonOk()->click();
    });
    work.EditItem(u"Name"_s);
    EXPECT_EQ(label->objectName(), u"LabelHeading"_s);
    EXPECT_EQ(Button(u"Name"_s)->text(), u"LabelHeading"_s);
    EXPECT_EQ(path.text(), u"<GridWorksheet/LabelHeading>"_s);
    EXPECT_TRUE(frame->Modified());
}

TEST_F(InspectorEditorsTest, CancelledRenameChangesNothing)
{
    TestSupport::WhenModal<TEditorNameForm>(
        [](TEditorNameForm *form) { form->ButtonCancel()->click(); });
    Button(u"Name"_s)->click();
    EXPECT_EQ(label->objectName(), u"LabelTitle"_s);
    EXPECT_FALSE(frame->Modified());
}

TEST_F(InspectorEditorsTest, ColourRowWritesThePickedColour)
{
    TestSupport::WhenModal<TEditorColorForm>([](TEditorColorForm *form) {
        TestSupport::saveScreenshot(form, u"inspector-color-dialog"_s);
        // The alpha byte comes first, both in the number and in the row's text: 0xFFFFC100 is
        // shown as #FFFFC100.
        form->SetPanelColor(0xFFFFC100);
        form->ButtonOk()->click();
    });
    Button(u"BorderColor"_s)->click();
    EXPECT_EQ(label->BorderColor(), 0xFFFFC100u);
    EXPECT_EQ(Button(u"BorderColor"_s)->text(), u"#FFFFC100"_s);
    EXPECT_TRUE(frame->Modified());
}

TEST_F(InspectorEditorsTest, SetRowTicksTheCurrentNamesAndWritesTheTicked)
{
    // Expanded from the outside in, since the row for Font is looked up beneath TextSettings and
    // Style beneath Font.
    work.ExpandRow(work.FindRow(u"TextSettings"_s), true);
    work.ExpandRow(work.FindRow(u"TextSettings.Font"_s), true);
    label->TextSettings()->Font()->SetStyle(TFont::TFontStyles(TFont::fsBold) | TFont::fsItalic);
    // The style was set on the object directly, past the inspector, so the row has to be refreshed
    // before its text can match.
    work.CheckRefresh(label);
    EXPECT_EQ(Button(u"TextSettings.Font.Style"_s)->text(), u"fsBold,fsItalic"_s);
    QStringList ticked;
    TestSupport::WhenModal<TEditorSetForm>([&ticked](TEditorSetForm *form) {
        // Read before the first item is unticked, so it holds the names the dialog opened with.
        ticked = form->Value().split(u',');
        form->ListSet()->item(0)->setCheckState(Qt::Unchecked);
        form->ButtonOk()->click();
    });
    Button(u"TextSettings.Font.Style"_s)->click();
    EXPECT_EQ(ticked, QStringList({u"fsBold"_s, u"fsItalic"_s}));
    EXPECT_EQ(Button(u"TextSettings.Font.Style"_s)->text(), u"fsItalic"_s);
    EXPECT_TRUE(frame->Modified());
}

// A spark grid's first column inspected: its Chart setter refreshes the inspector.
class InspectorSparkColumnTest : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        spark = new TIntSpark(grid);
        spark->setObjectName(u"SparkSales"_s);
        grid->ControlCollection()->AddControl(spark, 1, 1);
        column = spark->AddColumn(u"Month"_s, QString());
        column->SetFormat(u"Name"_s);
        work.Load(column);
        frame->SetModified(false);
    }
    QComboBox *Box(const QString &path) const
    {
        TInspectorItem *row = work.FindRow(path);
        return row ? qobject_cast<QComboBox *>(row->FEdit) : nullptr;
    }
    // Chooses the item in the row's drop-down as the user does.
    void Choose(const QString &path, const QString &item)
    {
        QComboBox *box = Box(path);
        // A failed assertion ends this helper but not the test that called it.
        ASSERT_NE(box, nullptr) << path.toStdString();
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        // QComboBox sends activated for a user's choice and not for setCurrentIndex, so the signal
        // is emitted by hand.
        emit box->activated(index);
    }

    TIntSpark *spark = nullptr;
    TIntSparkColumn *column = nullptr;
};

TEST_F(InspectorSparkColumnTest, WriteWhoseSetterRebuildsTheRowsReadsBackFromTheNewRow)
{
    Choose(u"Chart"_s, u"True"_s);
    EXPECT_TRUE(column->Chart());
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(work.InspectedObject(), column);
    // Fetched again after the write, because the setter's refresh has replaced the rows and an
    // earlier pointer could be stale.
    QComboBox *box = Box(u"Chart"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), u"True"_s);
    // Setting it back goes through the same refresh.
    Choose(u"Chart"_s, u"False"_s);
    EXPECT_FALSE(column->Chart());
    EXPECT_EQ(Box(u"Chart"_s)->currentText(), u"False"_s);
}

TEST_F(InspectorSparkColumnTest, ChoosingTheShownValueWritesNothing)
{
    struct Case
    {
        const char *path;
        bool same; // choose the item the row shows, else the first other item
    };
    // The same-value cases come first, while the column still has the values from SetUp.
    const Case cases[] = {
        {"Chart", true},  {"HeaderHorzAlign", true},  {"Format", true},
        {"Chart", false}, {"HeaderHorzAlign", false}, {"Format", false},
    };
    for (const Case &c : cases) {
        const QString path = QString::fromLatin1(c.path);
        SCOPED_TRACE(path.toStdString() + (c.same ? " same" : " other"));
        frame->SetModified(false);
        QComboBox *box = Box(path);
        ASSERT_NE(box, nullptr);
        const QString shown = box->currentText();
        QString item = shown;
        // For a "same" case the loop does not run and item stays the shown text. Otherwise it
        // stops at the first different entry: with False shown and the entries False and True, it
        // passes index 0 and takes True.
        for (int i = 0; !c.same && i < box->count() && item == shown; ++i)
            item = box->itemText(i);
        // Fails when the box offers no other entry, where the case would otherwise test nothing.
        ASSERT_EQ(item == shown, c.same);
        Choose(path, item);
        EXPECT_EQ(frame->Modified(), !c.same);
        EXPECT_EQ(InspectorValueText(column, path), item);
        EXPECT_EQ(Box(path)->currentText(), item);
    }
}

} // namespace
