/*
 * Checks that filter selections survive a trip through an INI file, and when they must stay
 * untouched. The fixture hangs three named filters on one frame; some tests save and load the
 * whole frame by path, others hand a TRegistryIni to single filters so that the stored text can be
 * set by hand. Selections are lists of Name=Caption entries, and an empty caption keeps its equals
 * sign on the way back. Sections are keyed by filter kind, object name and reference, so name and
 * reference have to be set before anything is saved or loaded.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "TestSupport.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet with an items filter, a tree filter and an items filter that keeps no view
// settings.
class FilterSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Folder.isValid());
        Items = new TIntItemsFilter(&Frame);
        Items->setObjectName(u"Filter1"_s);
        Items->SetReference(u"Region"_s);
        Items->SetItemsProperty({u"North=Northern region"_s, u"South="_s});
        Tree = new TIntTreeFilter(&Frame);
        Tree->setObjectName(u"TreeFilter1"_s);
        Tree->SetReference(u"Product=Groups"_s);
        Tree->SetItemsProperty({u"SUM:Office=Office"_s, u"ITEM:P1=Pen"_s});
        Private = new TIntItemsFilter(&Frame);
        Private->setObjectName(u"Filter2"_s);
        Private->SetReference(u"Year"_s);
        // With this off, saving and loading pass the filter by, which makes it the control beside
        // the two filters that do take part.
        Private->SetLoadSaveSettings(false);
        Private->SetItemsProperty({u"2024="_s});
        File = Folder.filePath(u"Demo_App_Start.ini"_s);
    }

    TestSupport::MessageRecorder Messages;
    QTemporaryDir Folder;
    TIntFrame Frame;
    TIntItemsFilter *Items = nullptr;
    TIntTreeFilter *Tree = nullptr;
    TIntItemsFilter *Private = nullptr;
    QString File;
};

TEST_F(FilterSettings, SavedSectionsMatchTheExpectedFile)
{
    Frame.SaveSettings(File);
    EXPECT_EQ(TestSupport::readTextFile(File), TestSupport::readTextFile(TestSupport::sourcePath(
                                                   u"tests/charts/golden/filter-settings.ini"_s)));
}

TEST_F(FilterSettings, LoadRestoresTheSavedSelections)
{
    Frame.SaveSettings(File);
    // Each selection is moved away from what was saved, so a load that did nothing could not pass.
    // Private must come out with 2025, not with the saved state.
    Items->SetItemsProperty({});
    Tree->SetItemsProperty({u"ITEM:P2="_s});
    Private->SetItemsProperty({u"2025="_s});
    Frame.LoadSettings(File, false);
    EXPECT_EQ(Items->Items(), QStringList({u"North=Northern region"_s, u"South="_s}));
    EXPECT_EQ(Items->Text(), u"Region:\nNorth\nSouth"_s);
    EXPECT_EQ(Tree->Items(), QStringList({u"SUM:Office=Office"_s, u"ITEM:P1=Pen"_s}));
    EXPECT_EQ(Private->Items(), QStringList({u"2025="_s}));
}

TEST_F(FilterSettings, WithoutLoadSaveSettingsNothingIsReadOrWritten)
{
    {
        // The inner block ends the life of ini before the file is compared as text. The stored
        // 1999 differs from the filter's 2024, so both a read and a write would show.
        TRegistryIni ini(File);
        ini.WriteString(u"ItemsFilter_Filter2_Year"_s, u"Items"_s, u"1999="_s);
        Private->SaveSettings(ini);
        Private->LoadSettings(ini);
    }
    EXPECT_EQ(Private->Items(), QStringList({u"2024="_s}));
    EXPECT_EQ(TestSupport::readTextFile(File), u"[ItemsFilter_Filter2_Year]\nItems=1999=\n\n"_s);
}

TEST_F(FilterSettings, MissingSectionLeavesTheSelection)
{
    TRegistryIni ini(File);
    Items->LoadSettings(ini);
    EXPECT_EQ(Items->Items(), QStringList({u"North=Northern region"_s, u"South="_s}));
}

TEST_F(FilterSettings, EmptyStoredSelectionEmptiesAndBlankLinesAreSkipped)
{
    TRegistryIni ini(File);
    ini.WriteString(u"ItemsFilter_Filter1_Region"_s, u"Items"_s, QString());
    // Entries are separated by tabs. The two tabs in a row enclose an empty entry, which is
    // dropped, while the space before SUM:All is kept as part of the entry, so two items result.
    ini.WriteString(u"TreeFilter_TreeFilter1_Product=Groups"_s, u"Items"_s,
                    u"ITEM:P3=Ink\t\t SUM:All=All"_s);
    Items->LoadSettings(ini);
    Tree->LoadSettings(ini);
    EXPECT_TRUE(Items->Items().isEmpty());
    EXPECT_EQ(Items->Text(), u"Region:\n(All)"_s);
    EXPECT_EQ(Tree->Items(), QStringList({u"ITEM:P3=Ink"_s, u" SUM:All=All"_s}));
}

} // namespace
