#include "EditorColor.h"
#include "EditorName.h"
#include "EditorSet.h"
#include "EditorsRegistration.h"
#include "EditorTesting.h"
#include "InspectorOpeners.h"
#include "Language.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"

#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;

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
    QPushButton *Button(const QString &path)
    {
        TInspectorItem *row = work.FindRow(path);
        return row ? qobject_cast<QPushButton *>(row->FEdit) : nullptr;
    }

    TIntLabel *label = nullptr;
};

TEST_F(InspectorEditorsTest, RenameIsReadBackAndFlagsTheWorksheet)
{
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
    work.ExpandRow(work.FindRow(u"TextSettings"_s), true);
    work.ExpandRow(work.FindRow(u"TextSettings.Font"_s), true);
    label->TextSettings()->Font()->SetStyle(TFont::TFontStyles(TFont::fsBold) | TFont::fsItalic);
    work.CheckRefresh(label);
    EXPECT_EQ(Button(u"TextSettings.Font.Style"_s)->text(), u"fsBold,fsItalic"_s);
    QStringList ticked;
    TestSupport::WhenModal<TEditorSetForm>([&ticked](TEditorSetForm *form) {
        ticked = form->Value().split(u',');
        form->ListSet()->item(0)->setCheckState(Qt::Unchecked);
        form->ButtonOk()->click();
    });
    Button(u"TextSettings.Font.Style"_s)->click();
    EXPECT_EQ(ticked, QStringList({u"fsBold"_s, u"fsItalic"_s}));
    EXPECT_EQ(Button(u"TextSettings.Font.Style"_s)->text(), u"fsItalic"_s);
    EXPECT_TRUE(frame->Modified());
}

} // namespace
