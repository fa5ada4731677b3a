/*
 * Builds the real main window, registers it and reads back each global hook, then deletes the
 * window and reads the hooks again. The order carries the meaning: the two checks before
 * registration show that constructing the form does not fill those hooks, and the ones after the
 * delete show that no pointer to it is left. The hooks are process-wide, so the test ends by
 * resetting the ones it does not expect the delete to clear.
 */
#include "WorkbenchRegistration.h"

#include "DesignDrop.h"
#include "DesignSelection.h"
#include "DesignTabControl.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "Presenter.h"
#include "Start.h"
#include "StartCommands.h"
#include "StartFormSupport.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The main window is wired into every hook by the registration function alone, and no hook
// outlives it; a tab control made on its own registers nothing.
TEST(WorkbenchRegistration, WiresTheWindowIntoEveryHookAndUnwiresItWhenItGoes)
{
    if (QCoreApplication::arguments().contains(QStringLiteral("--phone")))
        GTEST_SKIP();
    RegisterWorksheetClasses();
    InitFolders();
    // Without a settings file, Build cannot pick up what an earlier run stored.
    QFile::remove(SettingsFileName);
    TestSupport::MessageRecorder messages;

    auto *form = new TStartForm;
    EXPECT_NE(MainWindowHost(), form);
    EXPECT_NE(MessengerWorkbench(), form);
    RegisterWorkbench(*form);
    form->Build();
    // Stopped at once so that the logon timer cannot fire during the checks.
    form->TimerLogon()->stop();
    EXPECT_EQ(MainWindowHost(), form);
    EXPECT_EQ(MessengerWorkbench(), form);
    EXPECT_EQ(DesignTabs(), form);
    EXPECT_EQ(DesignerPopup(), form);
    EXPECT_NE(DesignSelection(), nullptr);
    EXPECT_NE(dynamic_cast<TDesignDrop *>(DesignDrop()), nullptr);
    EXPECT_NE(dynamic_cast<TPresenter *>(GlobalPresenter), nullptr);
    EXPECT_TRUE(StartHooks().Info && StartHooks().EditPassword && StartHooks().AppSettings &&
                StartHooks().AppLoadFile);
    EXPECT_TRUE(StartHooks().Template && StartHooks().Overview);
    EXPECT_EQ(DesignTabs()->FocusedFrame(), form->TabControl()->FocusedFrame());

    {
        // Both the construction and, at the closing brace, the destruction must leave the
        // registered tabs alone.
        TDesignTabControl standalone;
        EXPECT_EQ(DesignTabs(), form);
    }

    delete form;
    EXPECT_EQ(MainWindowHost(), nullptr);
    EXPECT_EQ(MessengerWorkbench(), nullptr);
    EXPECT_EQ(DesignTabs(), nullptr);
    EXPECT_EQ(DesignerPopup(), nullptr);
    EXPECT_EQ(GlobalPresenter, nullptr);
    SetStartHooks({});
    SetDesignDrop(nullptr);
}

} // namespace
