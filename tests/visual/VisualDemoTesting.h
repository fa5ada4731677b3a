#pragma once

#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignSelection.h"
#include "DesktopLogon.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "EditorVisual.h"
#include "EditorVisualLookup.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntTreeColumn.h"
#include "IntValue.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilValue.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualRegistration.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// The demo worksheet against the sample server, with the calculation editor opened from the
// inspector's "(Visual)" row, and the drops its tests make.

// A designer in the demo edits the sales table's Margin from the inspector's "(Visual)" button,
// against the sample server.
class VisualDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        RegisterEditors();
        RegisterVisual();
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::WriteServerSettings(Server);
        // Ids of new nodes come from a counter, so that the request is known beforehand.
        SetGuidSource([this] {
            return QUuid(
                QStringLiteral("{00000000-0000-4000-8000-%1}").arg(++Guids, 12, 10, QChar(u'0')));
        });
    }
    void TearDown() override
    {
        SetGuidSource({});
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetWorksheetEditors(nullptr);
        ClearInspectorOpeners();
        QFile::remove(SettingsFileName);
    }

    ::testing::AssertionResult LogOnAndInspectTheTable()
    {
        if (::testing::AssertionResult opened = OpenTheDemo(Form, Frame, Table); !opened)
            return opened;
        if (!DesignMode)
            Form->MenuMainViewDesignerClick();
        if (!DesignMode || !WorkInspector())
            return ::testing::AssertionFailure() << "no designer or no inspector";
        DesignSelection()->ControlClick(Table, Qt::NoModifier);
        QCoreApplication::processEvents();
        Frame->SetModified(false);
        return ::testing::AssertionSuccess();
    }

    // Opens the calculation editor from the inspector's "(Visual)" row, runs `act` on it and its
    // calculation, and closes it with Cancel.
    void InTheEditor(const std::function<void(TEditorVisualForm *, TVisualGroup *)> &act)
    {
        ASSERT_TRUE(LogOnAndInspectTheTable());
        bool opened = false;
        TestSupport::WhenModal<TEditorVisualForm>([&opened, &act](TEditorVisualForm *form) {
            opened = true;
            [&] {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
                ASSERT_NE(form->ActiveGroup(), nullptr);
                act(form, form->ActiveGroup());
            }();
            form->ButtonCancel()->click();
        });
        WorkInspector()->EditItem(QStringLiteral("VisualScript"));
        ASSERT_TRUE(opened);
    }

    TestServer Server;
    TestSupport::MessageRecorder Messages;
    QPointer<TStartForm> Form;
    TIntFrame *Frame = nullptr;
    TIntTable *Table = nullptr;
    int Guids = 0;
};

// A tree entry below a folder, by its hidden value; null when there is none.
inline QTreeWidgetItem *EntryOf(const QTreeWidget *tree, const QString &value)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *folder = tree->topLevelItem(i);
        for (int j = 0; j < folder->childCount(); ++j) {
            if (folder->child(j)->data(0, VisualValueRole).toString() == value)
                return folder->child(j);
        }
    }
    return nullptr;
}

// Drops the data on the window at the point, as Qt delivers a drop: to the widget under the
// point that takes drops, the drag-enter first. Whether the drop was taken.
inline bool DropDataAt(const QMimeData *data, QWidget *window, QPoint at)
{
    QWidget *target = window->childAt(at);
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!data || !target)
        return false;
    const QPoint point = target->mapFrom(window, at);
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Drags the entry out of its tree (the data the tree hands to a drag) and drops it on the window
// at the point. Whether the drop was taken.
inline bool DragEntryTo(QTreeWidget *tree, QTreeWidgetItem *entry, QWidget *window, QPoint at)
{
    tree->setCurrentItem(entry);
    const std::unique_ptr<QMimeData> data(
        tree->model()->mimeData(tree->selectionModel()->selectedIndexes()));
    return DropDataAt(data.get(), window, at);
}

// The first entry of the tree, at any depth, whose hidden value is the value; null when none.
inline QTreeWidgetItem *FirstOfValue(const QTreeWidget *tree, const QString &value)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if ((*it)->data(0, VisualValueRole).toString() == value)
            return *it;
    }
    return nullptr;
}
