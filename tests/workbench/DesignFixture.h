/*
 * Gives each test a shown tab control holding one frame and two cell grids, with the program's
 * globals pointed at the fixture's own members. Tests place labels with AddLabel, act on them with
 * Click, and read the result from Cells, UndoSteps or the inspector's records. No event loop runs
 * in between, so queued work is done only when Settle is called.
 */
#pragma once

#include "Connection.h"
#include "DesignCatcher.h"
#include "DesignSelection.h"
#include "DesignTabControl.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "IntPanel.h"
#include "MessageRecorder.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

// A shown tab control with one new worksheet: a cell layout "GridWorksheet" of 4 × 4 cells in
// the worksheet and a "GridFilter" of 1 × 4 in its side panel, the program's selection wired to
// the tabs and a recording inspector that also keeps the content editors. The user has the
// designer right; design mode is on.
class TRecordingInspector : public IDesignInspector, public IContentEditors
{
public:
    void Load(QObject *object) override { Loaded.append(object); }
    // Only the count grows here. Loaded keeps its entries, so it is a history of loads in call
    // order, repeats included.
    void ClearAll() override { ++Cleared; }
    void CloseEditors() override { ++EditorsClosed; }
    QList<QObject *> Loaded;
    int Cleared = 0;
    int EditorsClosed = 0;
};

// The test framework builds a new fixture object for each test, so the counters and pointers start
// fresh.
class DesignFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        DesktopMode = true;
        DesignMode = true;
        DesignerClipboard.clear();
        connection.SetUid(QStringLiteral("U1"));
        connection.SetDesigner(true);
        GlobalConnection = &connection;
        selection.SetTabControl(&tabs);
        SetDesignTabs(&tabs);
        selection.SetInspector(&inspector);
        SetContentEditors(&inspector);
        GlobalDesignSelection = &selection;
        tabs.resize(900, 600);
        TDesignTab *tab = tabs.AddFileTab(QStringLiteral("Test\\Sheet"));
        frame = tab->Frame();
        frame->Init();
        panelGrid = NewGrid(frame->Panel(), QStringLiteral("GridFilter"), 1, 4);
        grid = NewGrid(frame, QStringLiteral("GridWorksheet"), 4, 4);
        frame->AlignChildren();
        tabs.show();
        Settle();
        // Comes after the last building step and Settle, so that a modified flag seen in a test
        // stems from that test.
        frame->SetModified(false);
    }

    void TearDown() override
    {
        // The members, tabs included, are destroyed only after TearDown returns, so the selection
        // is emptied while its widgets still exist. The pointers reset below would otherwise
        // dangle between tests.
        selection.Clear(false);
        SetContentEditors(nullptr);
        GlobalDesignSelection = nullptr;
        GlobalConnection = nullptr;
        DesignerClipboard.clear();
    }

    static TIntGrid *NewGrid(QWidget *parent, const QString &name, int columns, int rows)
    {
        auto *layout = new TIntGrid(parent);
        layout->setObjectName(name);
        layout->Init(columns, rows, false, 0xFFFFFFFF);
        layout->show();
        return layout;
    }

    // A label in the cells from (column, row) with the spans.
    TIntLabel *AddLabel(TIntGrid *layout, const QString &name, int column, int row,
                        int columnSpan = 1, int rowSpan = 1)
    {
        auto *label = new TIntLabel(layout);
        label->setObjectName(name);
        label->SetText(name);
        label->SetColor(0xFFE0F0FF);
        // The spans must be set before AlignChildren, which places the label by them. With column
        // 1 and columnSpan 2 the label takes columns 1 and 2.
        TControlItem *item = layout->ControlCollection()->AddControl(label, column, row);
        item->SetColumnSpan(columnSpan);
        item->SetRowSpan(rowSpan);
        // Qt keeps a child hidden when it is added to a parent that is already visible, so it
        // needs its own show().
        label->show();
        layout->AlignChildren();
        Settle();
        return label;
    }

    static void Settle()
    {
        // Handling one event can queue another, so a single pass may leave work behind. A timer
        // that is not yet due is not waited for.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QRect Cells(TIntGrid *layout, const QWidget *control)
    {
        QRect cells;
        // A control that is not in the layout gives a null QRect, whatever the failed lookup left
        // in cells.
        if (!layout->FindControl(control, cells))
            return QRect();
        return cells;
    }

    static void Click(QWidget *widget, Qt::KeyboardModifiers modifiers = {},
                      Qt::MouseButton button = Qt::LeftButton)
    {
        // The event goes straight to the widget, even where a child covers its centre. Call Settle
        // afterwards if the click queues work.
        QTest::mouseClick(widget, button, modifiers, widget->rect().center());
    }

    int UndoSteps() const
    {
        int steps = 0;
        // Empty texts don't count: "", "Move", "" gives 1.
        for (const QString &text : frame->UndoTexts()) {
            if (!text.isEmpty())
                ++steps;
        }
        return steps;
    }

    // Members are destroyed in reverse order, so the selection goes before the tabs, and both
    // before the connection.
    TConnection connection;
    TDesignTabControl tabs;
    TDesignSelection selection;
    TRecordingInspector inspector;
    TestSupport::MessageRecorder messages;
    TIntFrame *frame = nullptr;
    TIntGrid *grid = nullptr;
    TIntGrid *panelGrid = nullptr;
};
