/*
 * Runs the program's real main window through one selection and one deletion. It opens a worksheet
 * tab by hand, puts a 2 by 2 cell layout with one label into it, clicks the label and sends the
 * Delete key to the window. The settings file is removed before and after, so neither this run nor
 * a later one starts from leftovers.
 */
#include "Connection.h"
#include "DesignCatcher.h"
#include "DesignSelection.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "MessageRecorder.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The main window makes the program's one selection at start-up; a click on an object selects it
// and the Delete key of the window deletes it.
TEST(DesignSelectionStart, MainWindowSelectsAndDeletesWithTheDeleteKey)
{
    if (QCoreApplication::arguments().contains(QStringLiteral("--phone")))
        GTEST_SKIP();
    RegisterWorksheetClasses();
    InitFolders();
    QFile::remove(SettingsFileName);
    TestSupport::MessageRecorder messages;
    QPointer<TStartForm> form = NewStartForm();
    // Once stopped, the timer cannot fire while the waits below process events.
    form->TimerLogon()->stop();
    ASSERT_NE(DesignSelection(), nullptr);
    GlobalConnection->SetDesigner(true);
    form->SwitchDesignMode(true);
    ASSERT_TRUE(DesignMode);

    TDesignTabControl *tabs = form->TabControl();
    tabs->show();
    TIntFrame *frame = tabs->AddFileTab(QStringLiteral("Sheet"))->Frame();
    frame->Init();
    auto *grid = new TIntGrid(frame);
    grid->setObjectName(QStringLiteral("GridWorksheet"));
    grid->Init(2, 2, false, 0xFFFFFFFF);
    auto *label = new TIntLabel(grid);
    label->setObjectName(QStringLiteral("Label1"));
    grid->ControlCollection()->AddControl(label, 1, 1);
    frame->AlignChildren();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    label->show();
    grid->AlignChildren();
    QCoreApplication::processEvents();

    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    ASSERT_EQ(DesignSelection()->Controls(), QList<QWidget *>{label});
    ASSERT_EQ(DesignSelection()->Catchers().size(), 5);
    EXPECT_EQ(DesignSelection()->Catchers().first()->parentWidget(), tabs->FocusedTab());

    // The guard turns null when the label is destroyed, so the check sees a real deletion and not
    // just removal from the layout.
    QPointer<TIntLabel> guard(label);
    QTest::keyClick(form, Qt::Key_Delete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(DesignSelection()->Catchers().isEmpty());
    EXPECT_TRUE(frame->Modified());
    EXPECT_TRUE(messages.messages().isEmpty());

    delete form;
    // Deferred deletions run here, before the check that the global selection went with the
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GlobalDesignSelection, nullptr);
    QFile::remove(SettingsFileName);
}

} // namespace
