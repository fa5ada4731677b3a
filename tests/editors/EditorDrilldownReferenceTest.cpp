/*
 * Opens the drill-down picker for a tree on a worksheet that holds four kinds of filter, and
 * checks which of them are offered and what OK writes back. The filter name passed at loading
 * selects the entry to start with, and the chosen name ends up in the tree's drill-down filter.
 */
#include "EditorDrilldownReference.h"
#include "ChartClasses.h"
#include "EditorTesting.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTree.h"
#include "IntTreeFilter.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The drill-down picker offers the worksheet's filters that a drill-down can fill: items filters
// and tree filters, never an attributes or a field filter.
class EditorDrilldownReference : public testing::Test
{
protected:
    void SetUp() override
    {
        // The object classes are registered before any of them is created on the frame.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        // The items filter is created before the tree filter, yet listed after it, which shows
        // that the list is sorted by text.
        auto *region = new TIntItemsFilter(&Frame);
        region->setObjectName(u"SalesFilter"_s);
        region->SetReference(u"Region"_s);
        auto *areas = new TIntTreeFilter(&Frame);
        areas->setObjectName(u"AreaFilter"_s);
        areas->SetReference(u"Region=Sales areas"_s);
        auto *colors = new TIntAttributesFilter(&Frame);
        colors->setObjectName(u"ColorFilter"_s);
        colors->SetReference(u"Region"_s);
        auto *amount = new TIntFieldFilter(&Frame);
        amount->setObjectName(u"AmountFilter"_s);
        amount->SetReference(u"Revenue"_s);
        Tree = new TIntTree(&Frame);
        Tree->setObjectName(u"Tree1"_s);
    }
    void TearDown() override { QFile::remove(SettingsFileName); }

    TestSupport::MessageRecorder Messages;
    TIntFrame Frame;
    TIntTree *Tree = nullptr;
};

TEST_F(EditorDrilldownReference, ListsOnlyItemsAndTreeFiltersAndWritesTheChosenName)
{
    TEditorDrilldownReferenceForm form;
    // The name is matched without regard to case or surrounding spaces, and the selection then
    // gives the filter's real name, SalesFilter.
    form.LoadDrilldown(Tree, u" salesfilter "_s);
    EXPECT_EQ(ListTexts(form.List()),
              (QStringList{u"AreaFilter (Region=Sales areas)"_s, u"SalesFilter (Region)"_s}));
    EXPECT_EQ(form.SelectedName(), u"SalesFilter"_s);
    form.show();
    TestSupport::saveScreenshot(&form, u"editor-drilldown-reference"_s);
    form.List()->setCurrentRow(0);
    // The handler is called directly; with an entry selected it accepts the form without any
    // message.
    form.ButtonOkClick();
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(Tree->DrilldownFilter(), u"AreaFilter"_s);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

} // namespace
