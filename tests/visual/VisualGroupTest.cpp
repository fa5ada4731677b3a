/*
 * Drives a calculation canvas with synthetic mouse and drop events and checks what comes of it:
 * node places, selection, links and the saved script lines. The helpers take scene coordinates and
 * turn them into viewport events, so a test reads as a user's gesture; others call the canvas's
 * commands directly. Nodes measure 120 by 48 and the grid step is 24, which is where the
 * coordinates in the tests come from. The canvas works on an editor it is constructed with, so it
 * has to be destroyed before that editor. The clipboard is shared by all canvases and is emptied
 * around each test.
 */
#include "VisualEditorTesting.h"
#include "VisualTestDoubles.h"

#include "MessageRecorder.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualScript.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace VisualGeometry;

namespace {

// A canvas of the program's calculation editor, on its own at a known size, with the editor's
// automatic alignment off (the user's menu tick).
class VisualGroupTest : public VisualEditorFixture
{
protected:
    void SetUp() override
    {
        VisualEditorFixture::SetUp();
        VisualClipboard.clear();
        // Several tests expect places off the grid, such as (10, 10) after a drag, which automatic
        // alignment would move. It is switched off before the canvas exists.
        editor->MenuItem(QStringLiteral("MenuGridAutomatic"))->setChecked(false);
        canvas = std::make_unique<TVisualGroup>(editor.get());
        // The size matters to the tests: scene points up to (500, 380) are pressed as empty
        // background and have to lie inside the viewport.
        canvas->resize(640, 420);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }
    void TearDown() override
    {
        // The clipboard outlives the test, so nodes copied here would otherwise still be there for
        // the next one. The canvas goes next, while the editor it was given still exists; the base
        // class then destroys that editor.
        VisualClipboard.clear();
        canvas.reset();
        VisualEditorFixture::TearDown();
    }

    // Places the node before handing it to the canvas, at exactly the given top left corner. The
    // name serves as the caption too. The returned pointer is good only while the node stays on
    // the canvas; a cut or a clear ends that.
    TVisualItem *Add(const QString &name, int inputs, QPointF place)
    {
        TVisualItem *item = canvas->NewItem(name, name, inputs);
        item->setPos(place);
        canvas->AddItem(item);
        return item;
    }

    // Mouse events are sent to the viewport in its own whole pixels, while the tests think in
    // scene points; all the mouse helpers go through this conversion.
    QPoint View(QPointF scenePoint) const { return canvas->mapFromScene(scenePoint); }

    void Press(QPointF scenePoint, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(canvas->viewport(), button, modifiers, View(scenePoint));
    }
    void Move(QPointF scenePoint) { QTest::mouseMove(canvas->viewport(), View(scenePoint)); }
    void Release(QPointF scenePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(canvas->viewport(), button, {}, View(scenePoint));
    }
    // Moves in two steps, so the canvas sees the mouse on its way before it arrives, as with a
    // real drag. From (60, 24) to (70, 34) the halfway move is at (65, 29).
    void Drag(QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(from, button);
        Move((from + to) / 2);
        Move(to);
        Release(to, button);
    }
    // Drags from anchor `fromIndex` of one node to anchor `toIndex` of another.
    void Link(TVisualItem *from, int fromIndex, TVisualItem *to, int toIndex)
    {
        // Outputs sit on the lower edge of a node and inputs on the upper one. Three units up or
        // down brings the point inside the node and well within the connector's click area, which
        // reaches 13 units inwards.
        Drag(from->ScenePoint(fromIndex) + QPointF(0, fromIndex == OutputIndex ? -3 : 3),
             to->ScenePoint(toIndex) + QPointF(0, toIndex == OutputIndex ? -3 : 3));
    }
    // Qt hands a drop only to the target of a running drag, which a test has not got: the
    // canvas's view gets the events a drag sends it, the drag-over first.
    void DropAt(QPoint viewPoint)
    {
        // The mime data stays empty, because the dropped entry comes from the editor and not from
        // the event. This object has to outlive all three events, which only point to it.
        QMimeData data;
        QDragEnterEvent enter(viewPoint, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas->viewport(), &enter);
        QDragMoveEvent over(viewPoint, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas->viewport(), &over);
        // A refused drag-over ends the drag without a drop, as Qt would do it, so a test can't
        // drop where the canvas would not allow it.
        if (!over.isAccepted())
            return;
        QDropEvent drop(viewPoint, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas->viewport(), &drop);
    }
    // Gives one entry per node in canvas order, with a dash for an unselected one, so a single
    // comparison checks both which nodes are selected and that no other is.
    QStringList Selected() const
    {
        QStringList ids;
        for (const TVisualItem *item : canvas->Items())
            ids.append(item->Selected() ? item->Name() : QStringLiteral("-"));
        return ids;
    }
    bool Linked(const TVisualItem *source, const TVisualItem *dest, int destIndex) const
    {
        // Looks only for links that leave the source by its output, so the direction counts: a
        // link from a to b is not found when asked for as b to a.
        for (const auto &link : canvas->Links()) {
            if (link->SameLink(source, OutputIndex, dest, destIndex))
                return true;
        }
        return false;
    }

    std::unique_ptr<TVisualGroup> canvas;
};

// Qt's offscreen platform runs no drag, so no drop in a test comes from the editor's command or
// field tree, the only sources the editor takes entries from: for drops alone the canvas gets an
// editor that hands out the dragged entry and notes the dialogs.
class VisualGroupDropTest : public VisualGroupTest
{
protected:
    void SetUp() override
    {
        VisualGroupTest::SetUp();
        // Replaces the canvas the base class made, whose editor is still alive at this point. The
        // new one needs its size and exposure again, since nothing carries over from the old one.
        canvas = std::make_unique<TVisualGroup>(&dropEditor);
        canvas->resize(640, 420);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }

    // Members of this class are destroyed before those of the base, so the canvas must not wait
    // for the destructors: the inherited TearDown deletes it while this editor still exists.
    TVisualEditorDouble dropEditor;
};

TEST_F(VisualGroupDropTest, DropPutsTheNodesCentreOnThePointAndOpensItsDialog)
{
    // Hides the inherited member of the same name, so that the test below speaks to the editor its
    // canvas really uses.
    TVisualEditorDouble &editor = dropEditor;
    editor.Drop = TVisualDropEntry{true, QStringLiteral("Number"), QStringLiteral("Number"), 0};
    // The centre of a 120 by 48 node lies at (60, 24), so dropping at (97, 74) puts its corner at
    // (97 - 60, 74 - 24) = (37, 50).
    DropAt({97, 74});
    // Its dialog waits until the drop has returned.
    EXPECT_TRUE(editor.Dialogs.isEmpty());
    editor.Automatic = true;
    editor.Drop = TVisualDropEntry{true, QStringLiteral("Addition"), QStringLiteral("Add"), 2};
    DropAt({97 + 150, 74});
    editor.Drop = TVisualDropEntry{false, QStringLiteral("Cost"), QStringLiteral("Cost"), 15};
    // The corner would come to (-40, -14); with alignment on, negative coordinates become 0.
    DropAt({20, 10});
    editor.Drop = TVisualDropEntry{false, QStringLiteral("Fields"), QStringLiteral("Fields"),
                                   VisualFolderTag};
    DropAt({300, 300});
    // Four drops but three nodes: the entry tagged as a folder makes none.
    ASSERT_EQ(canvas->Items().size(), 3);
    EXPECT_EQ(canvas->Items().at(0)->pos(), QPointF(37, 50));
    EXPECT_EQ(canvas->Items().at(1)->pos(), QPointF(192, 48)); // (187, 50) aligned
    EXPECT_EQ(canvas->Items().at(2)->pos(), QPointF(0, 0));
    EXPECT_EQ(canvas->Items().at(2)->Field(), QStringLiteral("Cost"));
    EXPECT_EQ(Selected(),
              QStringList({QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Field")}));
    // The new Number opened its dialog; the new operator and the field opened none.
    QCoreApplication::processEvents();
    // The dialog was put off to the event loop, so it shows up only after events have been
    // processed. Had the operator or the field asked for one, it would be in this list too.
    EXPECT_EQ(editor.Dialogs, QStringList({QStringLiteral("Number:0")}));
}

// Presses land on node centres: (60, 24) for the node at (0, 0), (260, 24) for the one at (200, 0)
// and (60, 224) for the one at (0, 200). Each step builds on the selection the step before has
// left, so their order can't be changed.
TEST_F(VisualGroupTest, ClickShiftAndMoveFollowTheSelectionRules)
{
    TVisualItem *a = Add(QStringLiteral("Today"), 0, {0, 0});
    TVisualItem *b = Add(QStringLiteral("Round"), 1, {200, 0});
    TVisualItem *c = Add(QStringLiteral("Field"), 0, {0, 200});
    Press({60, 24});
    Release({60, 24});
    EXPECT_EQ(Selected(),
              QStringList({QStringLiteral("Today"), QStringLiteral("-"), QStringLiteral("-")}));
    // With one node selected, pressing another moves the selection to it.
    Press({260, 24});
    Release({260, 24});
    EXPECT_EQ(Selected(),
              QStringList({QStringLiteral("-"), QStringLiteral("Round"), QStringLiteral("-")}));
    // Shift toggles and nothing moves.
    Press({60, 224}, Qt::LeftButton, Qt::ShiftModifier);
    Move({90, 260});
    Release({90, 260});
    EXPECT_EQ(c->pos(), QPointF(0, 200));
    // With several selected, pressing an unselected node adds it, and all of them move.
    Drag({60, 24}, {70, 34});
    EXPECT_EQ(Selected(), QStringList({QStringLiteral("Today"), QStringLiteral("Round"),
                                       QStringLiteral("Field")}));
    // All three moved by the drag's (10, 10), including the two that were already selected and not
    // under the mouse.
    EXPECT_EQ(a->pos(), QPointF(10, 10));
    EXPECT_EQ(b->pos(), QPointF(210, 10));
    EXPECT_EQ(c->pos(), QPointF(10, 210));
    // A plain click on the background selects nothing.
    Press({500, 380});
    Release({500, 380});
    EXPECT_EQ(canvas->SelectedCount(), 0);
}

TEST_F(VisualGroupTest, RubberBandSelectsByTheEightOutlinePointsWithAnyButton)
{
    Add(QStringLiteral("Today"), 0, {24, 24});
    Add(QStringLiteral("Round"), 1, {240, 24});
    Add(QStringLiteral("Field"), 0, {24, 240});
    // Only the right edge midpoint (144, 48) of the first node lies inside.
    Press({300, 100}, Qt::RightButton);
    Move({200, 70});
    Move({140, 40});
    // The state has to be read before the button is released, which ends the band and sets it back
    // to none.
    EXPECT_EQ(canvas->MoveState(), TVisualGroup::msSelect);
    TestSupport::saveScreenshot(canvas.get(), QStringLiteral("visual-canvas-selection"));
    Release({140, 40}, Qt::RightButton);
    EXPECT_EQ(Selected(),
              QStringList({QStringLiteral("Today"), QStringLiteral("Round"), QStringLiteral("-")}));
    // A band across the middle of a node holds none of its eight points.
    Drag({10, 250}, {400, 260});
    // The band covers y from 250 to 260, while the outline points of the node at (24, 240) lie at
    // y 240, 264 and 288. The band crosses the node without holding one of them, and the earlier
    // selection is gone as well.
    EXPECT_EQ(canvas->SelectedCount(), 0);
    EXPECT_EQ(canvas->MoveState(), TVisualGroup::msNone);
}

TEST_F(VisualGroupTest, AlignmentRoundsHalvesToEvenAndShiftsOffTakenPlaces)
{
    TVisualItem *a = Add(QStringLiteral("Today"), 0, {36, 60});   // 1.5 and 2.5 steps
    TVisualItem *b = Add(QStringLiteral("Today"), 0, {50, 50});   // onto (48, 48)
    TVisualItem *c = Add(QStringLiteral("Today"), 0, {-30, -80}); // negative becomes 0
    canvas->AlignToGrid(false);
    // 36 / 24 is 1.5 and 60 / 24 is 2.5; both halves go to the even 2, giving 48. Rounding halves
    // up would put y at 72.
    EXPECT_EQ(a->pos(), QPointF(48, 48));
    EXPECT_EQ(b->pos(), QPointF(72, 72));
    EXPECT_EQ(c->pos(), QPointF(0, 0));
    TVisualItem *d = Add(QStringLiteral("Today"), 0, {48, 48});
    canvas->CheckPosition(d);
    // The shift goes on until a place is free: (48, 48) is taken by a and (72, 72) by b, so the
    // node ends on (96, 96).
    EXPECT_EQ(d->pos(), QPointF(96, 96));
}

// The anchor numbers are point indexes, not input numbers: the single input of Round is at index
// 1, the first input of Addition at index 0.
TEST_F(VisualGroupTest, LinkDragsKeepOneLinkPerOutputAndPerAnchor)
{
    TVisualItem *a = Add(QStringLiteral("Today"), 0, {0, 0});
    TVisualItem *b = Add(QStringLiteral("Addition"), 2, {0, 144});
    TVisualItem *c = Add(QStringLiteral("Round"), 1, {192, 144});
    TVisualItem *d = Add(QStringLiteral("Today"), 0, {192, 0});
    Link(a, OutputIndex, b, 0);
    EXPECT_TRUE(Linked(a, b, 0));
    // The same link again removes it.
    Link(a, OutputIndex, b, 0);
    EXPECT_TRUE(canvas->Links().empty());
    Link(a, OutputIndex, b, 0);
    Link(a, OutputIndex, c, 1);
    // An output feeds one anchor at a time, so linking a to c has dropped its link to b.
    EXPECT_FALSE(Linked(a, b, 0));
    EXPECT_TRUE(Linked(a, c, 1));
    // From an input to an output is the same link the other way round; it replaces what fed
    // the anchor.
    Link(c, 1, d, OutputIndex);
    EXPECT_TRUE(Linked(d, c, 1));
    EXPECT_EQ(canvas->Links().size(), 1u);
    // Output to output, input to input, onto the start node or empty canvas: nothing.
    Link(a, OutputIndex, d, OutputIndex);
    Link(b, 0, c, 1);
    Link(a, OutputIndex, a, OutputIndex);
    Drag(a->ScenePoint(OutputIndex) + QPointF(0, -3), {500, 380});
    EXPECT_EQ(canvas->Links().size(), 1u);
    // A cycle is allowed.
    Link(c, OutputIndex, d, OutputIndex);
    EXPECT_EQ(canvas->Links().size(), 1u);
    EXPECT_EQ(canvas->OutputCount(), 3); // a, b and c feed nothing
}

TEST_F(VisualGroupTest, LinkDragShowsTheLineWhileTheMouseMoves)
{
    TVisualItem *a = Add(QStringLiteral("Field"), 0, {24, 24});
    a->SetField(QStringLiteral("Revenue"));
    TVisualItem *b = Add(QStringLiteral("Subtraction"), 2, {120, 168});
    b->SetCaption(QStringLiteral("-"));
    Press(a->ScenePoint(OutputIndex) + QPointF(0, -3));
    Move({150, 120});
    Move({180, 150});
    EXPECT_EQ(canvas->MoveState(), TVisualGroup::msLink);
    TestSupport::saveScreenshot(canvas.get(), QStringLiteral("visual-canvas-link-drag"));
    Release(b->ScenePoint(2) + QPointF(0, 3));
    // Point index 2 is the second input of a two-input node, as index 1 stands for the middle of
    // the upper edge and is unused there.
    EXPECT_TRUE(Linked(a, b, 2));
}

TEST_F(VisualGroupTest, RemovingALinkClearsTheInputsSoItIsNotWrittenAgain)
{
    TVisualItem *a = Add(QStringLiteral("Today"), 0, {0, 0});
    TVisualItem *m = Add(QStringLiteral("Maximum"), 4, {0, 144});
    TVisualItem *e = Add(QStringLiteral("Today"), 0, {192, 0});
    // Index 4 is the last of the four inputs and index 0 the first, so the saved lines must have
    // the ids first and last with two empty inputs between. Empty inputs are written as well,
    // since the position tells which input a line belongs to.
    Link(a, OutputIndex, m, 4);
    Link(e, OutputIndex, m, 0);
    QStringList lines;
    canvas->SaveVisual(lines);
    EXPECT_EQ(lines.filter(QStringLiteral("ITEMINPUT=")),
              QStringList({u"ITEMINPUT=" + e->Id(), QStringLiteral("ITEMINPUT="),
                           QStringLiteral("ITEMINPUT="), u"ITEMINPUT=" + a->Id()}));
    // Repeating the drag removes the link. The input has to lose the id too, because the script is
    // written from the inputs and a leftover id would bring the link back on loading.
    Link(a, OutputIndex, m, 4);
    lines.clear();
    canvas->SaveVisual(lines);
    EXPECT_EQ(lines.filter(QStringLiteral("ITEMINPUT=")),
              QStringList({u"ITEMINPUT=" + e->Id(), QStringLiteral("ITEMINPUT="),
                           QStringLiteral("ITEMINPUT="), QStringLiteral("ITEMINPUT=")}));
}

TEST_F(VisualGroupTest, ChangeIdsRenamesEveryInputNamingANode)
{
    TVisualItem *a = Add(QStringLiteral("Today"), 0, {0, 0});
    TVisualItem *b = Add(QStringLiteral("Addition"), 2, {0, 144});
    // Both inputs name a; only one link is made from them.
    b->AddInput(a->Id());
    // The second input has no link of its own, so a renaming that followed only the links would
    // leave it with the old id.
    b->AddInput(a->Id());
    canvas->LinkItems();
    ASSERT_EQ(canvas->Links().size(), 1u);
    const QString old = a->Id();
    canvas->ChangeIds();
    EXPECT_NE(a->Id(), old);
    EXPECT_EQ(b->Inputs().at(0).Id, a->Id());
    EXPECT_EQ(b->Inputs().at(1).Id, a->Id());
}

TEST_F(VisualGroupTest, UsedFieldsAreTheFieldNodesOtherThanTheCanvasOwn)
{
    canvas->SetField(QStringLiteral("Margin"));
    for (const char16_t *field : {u"Revenue", u" margin ", u"cost", u"Revenue", u"Cost"}) {
        TVisualItem *item = Add(QStringLiteral("Field"), 0, {0, 0});
        item->SetField(QString::fromUtf16(field));
    }
    Add(QStringLiteral("FieldSum"), 0, {0, 0})->SetField(QStringLiteral("Units"));
    canvas->LoadUsedFields();
    // Five field nodes come down to two names. " margin " equals the canvas's own field once
    // trimmed and compared without case, and repeats are dropped with the first spelling kept. The
    // order is alphabetical regardless of case; Units is absent because it belongs to a FieldSum
    // node.
    EXPECT_EQ(canvas->UsedFields(),
              QStringList({QStringLiteral("cost"), QStringLiteral("Revenue")}));
    EXPECT_TRUE(canvas->FindUsedField(QStringLiteral("REVENUE")));
    EXPECT_FALSE(canvas->FindUsedField(QStringLiteral("Units")));
}

TEST_F(VisualGroupTest, CutAndPasteRestoreNodesWithTheirLinksAndColours)
{
    TVisualItem *a = Add(QStringLiteral("Today"), 0, {0, 0});
    TVisualItem *b = Add(QStringLiteral("Round"), 1, {0, 144});
    TVisualItem *keep = Add(QStringLiteral("Addition"), 2, {192, 144});
    Link(a, OutputIndex, b, 1);
    Link(b, OutputIndex, keep, 0);
    canvas->SelectNone();
    a->SetSelected(true);
    b->SetSelected(true);
    canvas->DoColor(mcRed);
    // Kept as a copy, since the cut removes the nodes and a and b must not be used after it.
    const QString idA = a->Id();
    canvas->DoCut();
    ASSERT_EQ(canvas->Items().size(), 1);
    EXPECT_TRUE(canvas->Links().empty());
    // The cut also empties the input of the node that stays, so it doesn't name a node that is
    // gone.
    EXPECT_TRUE(keep->Inputs().at(0).Id.isEmpty());
    canvas->DoPaste();
    ASSERT_EQ(canvas->Items().size(), 3);
    TVisualItem *pastedA = canvas->Items().at(1);
    TVisualItem *pastedB = canvas->Items().at(2);
    // The cut freed the id, so the first paste can keep it; the second paste finds it in use and
    // has to take new ones, with the link between the pasted nodes following them.
    EXPECT_EQ(pastedA->Id(), idA);
    EXPECT_EQ(pastedA->Color(), mcRed);
    EXPECT_EQ(pastedB->pos(), QPointF(0, 144));
    EXPECT_TRUE(Linked(pastedA, pastedB, 1));
    EXPECT_EQ(canvas->Links().size(), 1u); // the link to the kept node was not copied
    // A second paste gives distinct ids and moves off the places of the first.
    canvas->DoPaste();
    ASSERT_EQ(canvas->Items().size(), 5);
    QSet<QString> ids;
    for (const TVisualItem *item : canvas->Items())
        ids.insert(item->Id());
    EXPECT_EQ(ids.size(), 5);
    // Both old places are taken again, so each node moves one grid step: (0, 0) to (24, 24) and
    // (0, 144) to (24, 168).
    EXPECT_EQ(canvas->Items().at(3)->pos(), QPointF(24, 24));
    EXPECT_EQ(canvas->Items().at(4)->pos(), QPointF(24, 168));
    EXPECT_EQ(canvas->Links().size(), 2u);
    EXPECT_EQ(Selected(),
              QStringList({QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                           QStringLiteral("Today"), QStringLiteral("Round")}));
}

TEST_F(VisualGroupTest, DuplicateCopiesTheSelectionAndKeepsTheClipboard)
{
    Add(QStringLiteral("Today"), 0, {0, 0})->SetSelected(true);
    canvas->DoDuplicate();
    ASSERT_EQ(canvas->Items().size(), 2);
    EXPECT_EQ(canvas->Items().at(1)->pos(), QPointF(24, 24));
    // The clipboard was empty at the start of the test, so this line was put there by duplicating.
    EXPECT_EQ(VisualClipboard.first(), QStringLiteral("ITEM=Today"));
    canvas->SelectNone();
    canvas->DoCopy();
    canvas->DoCut();
    // With nothing selected, a cut removes no node.
    EXPECT_EQ(canvas->Items().size(), 2);
}

TEST_F(VisualGroupTest, ClearAsksOnceAndDeletesOnYes)
{
    TestSupport::MessageRecorder messages(QMessageBox::No);
    Add(QStringLiteral("Today"), 0, {0, 0})->SetSelected(true);
    canvas->DoClear();
    EXPECT_EQ(canvas->Items().size(), 1);
    Add(QStringLiteral("Today"), 0, {0, 96})->SetSelected(true);
    messages.setAnswer(QMessageBox::Yes);
    canvas->DoClear();
    // Both nodes are gone, since the one spared by the first answer was still selected; that is
    // why the second question is in the plural. The third call has nothing to delete and asks
    // nothing.
    EXPECT_TRUE(canvas->Items().empty());
    canvas->DoClear();
    EXPECT_EQ(messages.questions(),
              QStringList({QStringLiteral("Delete item?"), QStringLiteral("Delete items?")}));
    EXPECT_EQ(messages.lastButtons(), QMessageBox::Yes | QMessageBox::No);
}

TEST_F(VisualGroupTest, EveryKindOnTheCanvas)
{
    QStringList script =
        TestSupport::readTextFile(
            TestSupport::sourcePath(QStringLiteral("tests/visual/golden/every-kind.script")))
            .split(u'\n');
    const qsizetype var1 = script.indexOf(QStringLiteral("GROUP=Var1"));
    // A missing group gives -1 and stops the test here, before that value is used to slice the
    // script.
    ASSERT_GT(var1, 0);
    script = script.mid(var1);
    // The loader calls back with the group's field and fills the canvas it gets in return, here
    // the one under test instead of a new one from the editor.
    LoadVisualScript(script, *editor, [this](const QString &field) {
        canvas->SetField(field);
        return canvas.get();
    });
    ASSERT_EQ(canvas->Items().size(), 15);
    canvas->Items().at(5)->SetSelected(true);
    canvas->resize(720, 680);
    TestSupport::saveScreenshot(canvas.get(), QStringLiteral("visual-canvas-every-kind"));
    EXPECT_EQ(canvas->OutputCount(), 1); // only the Addition feeds nothing
}

TEST_F(VisualGroupTest, FarPositionsOpenWithoutHanging)
{
    const QStringList script = {
        QStringLiteral("GROUP=Margin"),     QStringLiteral("ITEM=Today"),
        QStringLiteral("ITEMX=2147483647"), QStringLiteral("ITEMY=-2147483648"),
        QStringLiteral("ITEM=Round"),       QStringLiteral("ITEMX=-2147483648"),
        QStringLiteral("ITEMY=2147483647")};
    LoadVisualScript(script, *editor, [this](const QString &) { return canvas.get(); });
    ASSERT_EQ(canvas->Items().size(), 2);
    canvas->SelectAll();
    canvas->AlignToGrid(true);
    // Paints at once instead of waiting for the event loop, so that drawing with nodes at both
    // ends of the 32-bit range is part of the test.
    canvas->viewport()->repaint();
    QStringList lines;
    canvas->SaveVisual(lines);
    // 2147483647 / 24 is about 89478485.3, which rounds to 89478485 steps, or 2147483640. The
    // aligned place still fits a 32-bit integer.
    EXPECT_TRUE(lines.contains(QStringLiteral("ITEMX=2147483640")));
}

} // namespace
