/*
 * Drives the inspector's editors for sets, string lists, formats and fill patterns through their
 * own widgets and checks what reaches the edited object. A form is loaded with an object and a
 * property name, its widgets are changed, and a button, key or tile click writes the value back.
 * The list tests share the frame and the inspector of their fixture, while the pattern test brings
 * a small object of its own. That object's class has Q_OBJECT inside a .cpp, so the moc output
 * must be included at the end.
 */
#include "CellDrawing.h"
#include "EditorComboEdit.h"
#include "EditorPattern.h"
#include "EditorSet.h"
#include "EditorsRegistration.h"
#include "EditorStrings.h"
#include "EditorTesting.h"
#include "InspectorOpeners.h"
#include "IntTableColumn.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace Qt::StringLiterals;

using EditorListsTest = InspectorEditorsFixture;

TEST_F(EditorListsTest, SetEditorTicksTrimmedNamesAndJoinsTheTicked)
{
    TFont font;
    TEditorSetForm form;
    // The blank after the comma must not spoil the match: both names are ticked, and Value() joins
    // them without it.
    form.LoadSet(&font, u"Style"_s, u"fsBold, fsUnderline"_s);
    ASSERT_EQ(form.ListSet()->count(), 4);
    EXPECT_EQ(form.Value(), u"fsBold,fsUnderline"_s);
    form.ListSet()->item(0)->setCheckState(Qt::Unchecked);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(font.Style(), TFont::TFontStyles(TFont::fsUnderline));

    TEditorSetForm unknown;
    // The font has no such property, so there are no names to offer and the list stays empty
    // whatever the text holds.
    unknown.LoadSet(&font, u"Nothing"_s, u"fsBold"_s);
    EXPECT_EQ(unknown.ListSet()->count(), 0);
}

TEST_F(EditorListsTest, StringsEditorIsReadOnlyOutsideDesignMode)
{
    frame->SetInfos({u"First line"_s, u"Second line"_s});
    {
        TEditorStringsForm form;
        // True as the last argument makes the memo read-only: OK is hidden, and the button that is
        // left reads Close but still ends with mrCancel.
        form.LoadStrings(u"Infos"_s, frame, nullptr, true);
        form.show();
        EXPECT_TRUE(form.Memo()->isReadOnly());
        EXPECT_FALSE(form.ButtonOk()->isVisible());
        EXPECT_EQ(form.ButtonCancel()->text(), u"Close"_s);
        EXPECT_TRUE(form.findChild<QAction *>(u"MenuOpen"_s)->isVisible());
        EXPECT_FALSE(form.findChild<QAction *>(u"MenuPaste"_s)->isVisible());
        TestSupport::saveScreenshot(&form, u"editor-strings-readonly"_s);
        form.ButtonCancel()->click();
        EXPECT_EQ(form.result(), mrCancel);
    }
    TEditorStringsForm form;
    form.LoadStrings(u"Infos"_s, frame, nullptr, false);
    EXPECT_EQ(form.Memo()->toPlainText(), u"First line\nSecond line"_s);
    form.Memo()->setPlainText(u"Only line"_s);
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(frame->Infos(), QStringList({u"Only line"_s}));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(EditorListsTest, StringsEditorSavesAndReopensFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEditorStringsForm form;
    QStringList lines{u"Grüße"_s};
    // With no object given, the strings come from the caller's list and go back to it on OK.
    form.LoadStrings(u"Lines"_s, nullptr, &lines, false);
    ASSERT_TRUE(form.SaveFile(dir.filePath(u"notes.txt"_s)));
    EXPECT_EQ(form.File(), u"notes.txt"_s);
    QFile latin(dir.filePath(u"latin.txt"_s));
    ASSERT_TRUE(latin.open(QIODevice::WriteOnly));
    // The byte E9 is é in Latin-1 but not valid UTF-8 on its own, so a reader that knew only UTF-8
    // would lose the letter.
    latin.write("caf\xe9");
    latin.close();
    ASSERT_TRUE(form.OpenFile(latin.fileName()));
    EXPECT_EQ(form.Memo()->toPlainText(), u"café"_s);
    // The memo holds the Latin-1 text by now; without this reopening, OK would write café into the
    // list.
    ASSERT_TRUE(form.OpenFile(dir.filePath(u"notes.txt"_s)));
    form.show();
    form.ButtonOk()->click();
    EXPECT_EQ(lines, QStringList({u"Grüße"_s}));
}

TEST_F(EditorListsTest, FormatRowsOfferFormatsByColumnKind)
{
    struct Case
    {
        CommandEnums::TFieldKind kind;
        qsizetype items;
        QString first;
    };
    const Case cases[] = {{CommandEnums::fkDimension, 9, u"Name"_s},
                          {CommandEnums::fkDouble, 7, u"#,##0"_s},
                          {CommandEnums::fkString, 0, QString()}};
    for (const Case &c : cases) {
        TIntTableColumn column;
        column.SetKind(c.kind);
        const QStringList formats = InspectorFormats(&column, u"Format"_s);
        EXPECT_EQ(formats.size(), c.items);
        // value(0) gives an empty string for an empty list, so the kind without formats needs no
        // branch.
        EXPECT_EQ(formats.value(0), c.first);
    }
}

TEST_F(EditorListsTest, ComboEditAtAnEditorsRequestWritesThroughTheRow)
{
    TIntTableColumn column;
    column.SetKind(CommandEnums::fkDouble);
    work.Load(&column);
    ASSERT_NE(work.FindRow(u"Format"_s), nullptr);
    QStringList offered;
    // The handler has to be in place before EditItem, which comes back only once the dialog is
    // closed.
    TestSupport::WhenModal<TEditorComboEditForm>([&offered](TEditorComboEditForm *form) {
        for (int i = 0; i < form->ListCombo()->count(); ++i)
            offered.append(form->ListCombo()->item(i)->text());
        // Row 2 is the third format, #,##0.00. Escape must leave the dialog open, so that Return
        // can still accept the row.
        form->ListCombo()->setCurrentRow(2);
        QTest::keyClick(form->EditText(), Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        QTest::keyClick(form->EditText(), Qt::Key_Return);
    });
    // The row is called Format; the lower-case name must find it too.
    work.EditItem(u"format"_s);
    EXPECT_EQ(offered.size(), 7);
    EXPECT_EQ(column.Format(), u"#,##0.00"_s);
}

} // namespace

namespace {

// An object with a fill pattern, as chart series have.
class TPatternHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CellDrawingEnums::TPattern Pattern MEMBER Pattern)

public:
    // Starts on a value that neither half of the test writes, so both writes show.
    CellDrawingEnums::TPattern Pattern = CellDrawingEnums::ptFilled;
};

TEST(EditorPatternTest, FirstTileClickedIsWrittenAndNoneClears)
{
    TPatternHolder holder;
    {
        TEditorPatternForm form;
        form.LoadPattern(&holder, u"Pattern"_s);
        form.show();
        TestSupport::saveScreenshot(&form, u"editor-pattern"_s);
        ASSERT_NE(form.Image(u"ptHorizontalDark"_s), nullptr);
        QTest::mouseClick(form.Image(u"ptHorizontalDark"_s), Qt::LeftButton);
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_EQ(holder.Pattern, CellDrawingEnums::ptHorizontalDark);
    }
    TEditorPatternForm form;
    form.LoadPattern(&holder, u"Pattern"_s);
    form.show();
    form.ButtonNone()->click();
    EXPECT_EQ(holder.Pattern, CellDrawingEnums::ptNone);
    const TInspectorRow row = InspectorRow(&holder, u"Pattern"_s);
    EXPECT_EQ(row.Control, TRowControl::Picker);
    EXPECT_EQ(row.Dialog, u"TEditorPatternForm"_s);
    EXPECT_EQ(row.Text, u"ptNone"_s);
}

} // namespace

#include "EditorListsTest.moc"
