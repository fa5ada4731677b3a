#pragma once

#include "DesignTabControl.h"
#include "DesktopLogon.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "Start.h"
#include "WidgetTestSupport.h"
#include "WorkbenchRegistration.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The main window made as main() makes it: wired into the lower libraries, then built.
inline TStartForm *NewStartForm()
{
    auto *form = new TStartForm;
    RegisterWorkbench(*form);
    form->Build();
    return form;
}

// A person starting the demo: confirms the logon dialog, and the main window shows the start
// worksheet with its sales table filled. Sets the window, the worksheet and the table.
inline ::testing::AssertionResult OpenTheDemo(QPointer<TStartForm> &form, TIntFrame *&frame,
                                              TIntTable *&table)
{
    TestSupport::WhenModal<TDesktopLogonForm>([](TDesktopLogonForm *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                          Qt::LeftButton);
    });
    form = NewStartForm();
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return ::testing::AssertionFailure() << "the main window was not shown";
    const bool shown = QTest::qWaitFor(
        [&] {
            frame = form->TabControl()->FocusedFrame();
            table = frame ? frame->findChild<TIntTable *>(QStringLiteral("TableSales")) : nullptr;
            return table && table->Active() && table->RowCount() > 0;
        },
        5000);
    if (!shown)
        return ::testing::AssertionFailure() << "the start worksheet's table was not filled";
    return ::testing::AssertionSuccess();
}
