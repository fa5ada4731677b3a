/*
 * Drives the colour picker and its tile variant as a user would: a colour is loaded, a swatch,
 * button or text is used, and the result code and colour are read back. Recent colours and the
 * last tab travel from one form to the next through the settings file, so each test starts and
 * ends with that file removed. Screenshots are saved along the way for the look of the forms.
 */
#include "EditorColor.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class EditorColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders are set up first because the settings file is then removed by its name. A
        // file left by an earlier run would bring back its tab and recent colours and break the
        // first-use expectations.
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
    }
    void TearDown() override { QFile::remove(SettingsFileName); }
};

TEST_F(EditorColorTest, DisplayNamesOfPaletteColours)
{
    const std::pair<TAlphaColor, QString> cases[] = {
        {0xFFFFC000, u"Office 4"_s},  {0xFFFFC100, u"Office Yellow"_s},
        {0xFFA4C400, u"Tile Lime"_s}, {0xFF0070C0, u"Office Blue"_s},
        {0xFFFF0000, u"Red"_s},       {0xFF123456, u"#FF123456"_s},
    };
    for (const auto &[color, name] : cases)
        EXPECT_EQ(ColorDisplayName(color), name) << name.toStdString();
}

TEST_F(EditorColorTest, FirstUseShowsDesignTabAndWhiteRecentColours)
{
    TEditorColorForm form;
    form.LoadColor(0xFFFFC000);
    EXPECT_EQ(form.TabControl()->currentIndex(), 1);
    EXPECT_EQ(form.Swatches(1).size(), 70);
    EXPECT_EQ(form.Swatches(2).size(), 34);
    EXPECT_EQ(form.Swatches(3).size(), 20);
    ASSERT_EQ(form.Swatches(4).size(), 40);
    // With no settings saved, the 40 recent swatches start out white, not empty.
    EXPECT_EQ(form.Swatches(4).first()->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(form.LabelCurrent()->text(), u"Current\n(Office 4)"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-color"_s);
}

TEST_F(EditorColorTest, UnchangedColourCancelsButBecomesRecent)
{
    {
        TEditorColorForm form;
        form.LoadColor(0xFFFF0000);
        form.show();
        form.ButtonOk()->click();
        EXPECT_EQ(form.result(), mrCancel);
    }
    {
        TEditorColorForm form;
        form.LoadColor(0xFF000000);
        form.show();
        form.Swatches(4).first()->setFocus();
        QTest::mouseClick(form.Swatches(2).at(3), Qt::LeftButton);
        EXPECT_EQ(form.LabelNew()->text(), u"New\n(Office 4)"_s);
        form.ButtonOk()->click();
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_EQ(form.Color(), 0xFFFFC000u);
    }
    {
        // Picking red again moves it to the front instead of adding it twice. The list goes Red,
        // then #FFFFC000 and Red, then Red and #FFFFC000, so Color2 is still White.
        TEditorColorForm form;
        form.LoadColor(0xFF000000);
        form.SetPanelColor(0xFFFF0000);
        form.ButtonOk()->click();
    }
    TRegistryIni settings(SettingsFileName);
    EXPECT_EQ(settings.ReadString(u"EditorColorForm"_s, u"Color0"_s, {}), u"Red"_s);
    EXPECT_EQ(settings.ReadString(u"EditorColorForm"_s, u"Color1"_s, {}), u"#FFFFC000"_s);
    EXPECT_EQ(settings.ReadString(u"EditorColorForm"_s, u"Color2"_s, {}), u"White"_s);
    EXPECT_EQ(settings.ReadInteger(u"EditorColorForm"_s, u"Tab"_s, -1), 1);
}

TEST_F(EditorColorTest, BadColourTextGivesBlack)
{
    TEditorColorForm form;
    form.LoadColor(0xFFFF0000);
    form.show();
    form.TabControl()->setCurrentIndex(5);
    form.EditColor()->setFocus();
    form.EditColor()->clear();
    QTest::keyClicks(form.EditColor(), u"nonsense"_s);
    QTest::keyClick(form.EditColor(), Qt::Key_Return);
    // Text that is no colour sets the panel to opaque black rather than keeping the loaded red.
    EXPECT_EQ(form.PanelColor(), 0xFF000000u);
    form.EditColor()->clear();
    QTest::keyClicks(form.EditColor(), u"#FF00FF00"_s);
    QTest::keyClick(form.EditColor(), Qt::Key_Return);
    EXPECT_EQ(form.PanelColor(), 0xFF00FF00u);
    EXPECT_EQ(form.EditColor()->text(), u"Lime"_s);
    // Return in the edit only applies the text; it must not reach OK and close the form.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(EditorColorTest, TileColourPickerNoneIsOpaqueBlack)
{
    TEditorTileColorForm form;
    form.LoadColor(0xFFA4C400, true);
    // The None button exists only when the second argument of LoadColor is true; otherwise the
    // getter gives null, as the second form shows.
    ASSERT_NE(form.ButtonNone(), nullptr);
    EXPECT_EQ(form.Swatches().size(), 20);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-tile-color"_s);
    form.ButtonNone()->click();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Color(), 0xFF000000u);

    TEditorTileColorForm plain;
    plain.LoadColor(0xFFA4C400, false);
    EXPECT_EQ(plain.ButtonNone(), nullptr);
    plain.show();
    QTest::mouseClick(plain.Swatches().at(5), Qt::LeftButton);
    EXPECT_EQ(plain.Color(), 0xFF0050EFu);
}

} // namespace
