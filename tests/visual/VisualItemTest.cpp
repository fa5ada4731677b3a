/*
 * Checks single nodes of the calculation canvas, from pure geometry up to their dialogs. Tables of
 * rows cover where anchors lie, what a press hits, which text a node shows and which dialog a
 * double click opens. The geometry, hit, text and input tests need no editor, while the dialog
 * tests run on the full one with a helper that closes each modal dialog. Anchors are named by
 * point index, which is not the same as the input's number.
 */
#include "VisualEditorTesting.h"

#include "EditorDouble.h"
#include "EditorVisualField.h"
#include "VisualGroup.h"
#include "VisualItem.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <QLocale>

#include <gtest/gtest.h>

using namespace VisualGeometry;

namespace {

// Anchors by the number of inputs: (count, input, expected point index, expected point).
struct TAnchorRow
{
    int Count;
    int Input;
    int PointIndex;
    QPointF Point;
};

class VisualAnchorTest : public ::testing::TestWithParam<TAnchorRow>
{
};

TEST_P(VisualAnchorTest, InputsSitOnTheirPoints)
{
    const TAnchorRow &row = GetParam();
    // The two checks form a chain: the input number gives a point index, and that index, not the
    // input number, gives the place on the node.
    EXPECT_EQ(InputPointIndex(row.Input, row.Count), row.PointIndex);
    EXPECT_EQ(AnchorPoint(row.PointIndex, row.Count), row.Point);
}

// With two inputs the second takes index 2, leaving the middle free. With four, the 120 units of
// width are divided by five, giving x at 24, 48, 72 and 96; the last input has index 4 because 3
// is the output's. A node without inputs still gets a defined point.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisualAnchorTest,
    ::testing::Values(TAnchorRow{1, 0, 1, {60, 0}}, TAnchorRow{2, 0, 0, {30, 0}},
                      TAnchorRow{2, 1, 2, {90, 0}}, TAnchorRow{3, 1, 1, {60, 0}},
                      TAnchorRow{3, 2, 2, {90, 0}},
                      // beyond three: one anchor each, evenly spread
                      TAnchorRow{4, 0, 0, {24, 0}}, TAnchorRow{4, 2, 2, {72, 0}},
                      TAnchorRow{4, 3, 4, {96, 0}}, TAnchorRow{0, 0, 0, {30, 0}}));

TEST(VisualGeometryTest, ConnectorRectanglesAndOutput)
{
    EXPECT_EQ(AnchorPoint(OutputIndex, 2), QPointF(60, 48));
    // An input reaches 8 units to each side and from 1 above the edge to 7 below it. The click
    // area is larger, 14 to each side and 13 deep, and the output's rectangles mirror both at the
    // lower edge.
    EXPECT_EQ(InputDrawRect({30, 0}), QRectF(QPointF(22, -1), QPointF(38, 7)));
    EXPECT_EQ(InputClickRect({30, 0}), QRectF(QPointF(16, -1), QPointF(44, 13)));
    EXPECT_EQ(OutputDrawRect({60, 48}), QRectF(QPointF(52, 41), QPointF(68, 49)));
    EXPECT_EQ(OutputClickRect({60, 48}), QRectF(QPointF(46, 35), QPointF(74, 49)));
    EXPECT_TRUE(InRect(QRectF(0, 0, 10, 10), {0, 0}));
    // The right and lower edges don't belong to the rectangle, unlike with QRectF::contains, which
    // counts them in.
    EXPECT_FALSE(InRect(QRectF(0, 0, 10, 10), {10, 5}));
    EXPECT_FALSE(InRect(QRectF(0, 0, 10, 10), {5, 10}));
}

// Hits on a two-input node: (local point, expected index).
struct THitRow
{
    QPointF Point;
    // The point index of the connector that was hit, or -1 for the body of the node.
    int Index;
};

class VisualHitTest : public ::testing::TestWithParam<THitRow>
{
};

TEST_P(VisualHitTest, PressHitsConnectorOrBody)
{
    TVisualItem item;
    item.Init(QStringLiteral("Addition"), QStringLiteral("+"), 2);
    EXPECT_EQ(item.LocalHitIndex(GetParam().Point), GetParam().Index);
}

// The rows probe the borders of the click areas. Input 0 covers x from 16 up to but not including
// 44, so 43.9 hits and 44 misses. (60, 5) lies between the two inputs, where a two-input node has
// no anchor, and the output starts at y 35, so 34.9 is still body.
INSTANTIATE_TEST_SUITE_P(Rows, VisualHitTest,
                         ::testing::Values(THitRow{{30, 0}, 0}, THitRow{{16, -1}, 0},
                                           THitRow{{43.9, 12.9}, 0}, THitRow{{44, 5}, -1},
                                           THitRow{{30, 13}, -1}, THitRow{{90, 6}, 2},
                                           THitRow{{60, 5}, -1}, THitRow{{60, 47}, 3},
                                           THitRow{{46, 35}, 3}, THitRow{{60, 34.9}, -1},
                                           THitRow{{60, 24}, -1}));

// The text of each kind: (name, caption, set-up, expected text).
struct TTextRow
{
    const char16_t *Name;
    // Runs after the node has been initialised, so a row changes only what it is about and
    // otherwise shows the defaults.
    std::function<void(TVisualItem &)> SetUp;
    QString Text;
};

class VisualTextTest : public ::testing::TestWithParam<TTextRow>
{
};

TEST_P(VisualTextTest, EachKindShowsItsText)
{
    const TTextRow &row = GetParam();
    const QLocale previous;
    // Numbers are shown with the default locale's separators, so the expected text needs a fixed
    // one. The default is global to the process and is put back at the end; the check in between
    // doesn't leave the function when it fails.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TVisualItem item;
    const QString name = QString::fromUtf16(row.Name);
    item.Init(name, u"Head " + name, 1);
    row.SetUp(item);
    EXPECT_EQ(item.DisplayText(), row.Text);
    QLocale::setDefault(previous);
}

// An unset Lookup shows Table/Field, and emptying either part drops the slash with it. The number
// is rounded to four decimals. An operator shows its caption alone, and Today has no value and so
// no colon.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisualTextTest,
    ::testing::Values(
        TTextRow{u"Field", [](TVisualItem &i) { i.SetField(QStringLiteral("Cost")); },
                 QStringLiteral("Head Field:\nCost")},
        TTextRow{u"FieldMax", [](TVisualItem &i) { i.SetField(QStringLiteral("Units")); },
                 QStringLiteral("Head FieldMax:\nUnits")},
        TTextRow{u"Filter", [](TVisualItem &i) { i.SetFilter(QStringLiteral("FilterRegion")); },
                 QStringLiteral("Head Filter:\nFilterRegion")},
        TTextRow{u"Lookup", [](TVisualItem &) {}, QStringLiteral("Head Lookup:\nTable/Field")},
        TTextRow{u"Lookup", [](TVisualItem &i) { i.SetField(QString()); },
                 QStringLiteral("Head Lookup:\nTable")},
        TTextRow{u"Lookup", [](TVisualItem &i) { i.SetTable(QString()); },
                 QStringLiteral("Head Lookup:\nField")},
        TTextRow{u"Number", [](TVisualItem &i) { i.SetDouble(1234.56789); },
                 QStringLiteral("Head Number:\n1,234.5679")},
        TTextRow{u"Case", [](TVisualItem &) {}, QStringLiteral("Head Case:")},
        TTextRow{u"In", [](TVisualItem &i) { i.List() = {QStringLiteral("North")}; },
                 QStringLiteral("Head In: North")},
        TTextRow{u"Text",
                 [](TVisualItem &i) {
                     // With more than one entry only the first is shown, followed by dots.
                     i.List() = {QStringLiteral("North"), QStringLiteral("South")};
                 },
                 QStringLiteral("Head Text: North...")},
        TTextRow{u"Addition", [](TVisualItem &i) { i.SetCaption(QStringLiteral("+")); },
                 QStringLiteral("+")},
        TTextRow{u"Today", [](TVisualItem &) {}, QStringLiteral("Head Today")}));

TEST(VisualItemInputs, DeletingALinkClearsEveryInputFedByTheSource)
{
    TVisualItem item;
    item.Init(QStringLiteral("Maximum"), QStringLiteral("Maximum"), 4);
    for (int i = 0; i < 4; ++i)
        item.AddInput(i == 2 ? QStringLiteral("B") : QStringLiteral("A"));
    // Inputs 0, 1 and 3 name A and are all emptied. They stay in the list, so B keeps its position
    // as input 2.
    item.DeleteLink(QStringLiteral("A"));
    QStringList ids;
    for (const TVisualItemInput &input : item.Inputs())
        ids.append(input.Id);
    EXPECT_EQ(ids, QStringList({QString(), QString(), QStringLiteral("B"), QString()}));
    // One input alone takes a link to its own anchor.
    item.InputId(QStringLiteral("C"), InputPointIndex(3, 4));
    // The fourth of four inputs has point index 4. Setting an id goes by that index and fills this
    // input alone, even though others are empty.
    EXPECT_EQ(item.Inputs().at(3).Id, QStringLiteral("C"));
    EXPECT_TRUE(item.Inputs().at(0).Id.isEmpty());
}

// The dialog of each kind, dispatched on the exact name: (name, isNew, the editor's dialog that
// opens; none when empty).
struct TDialogRow
{
    const char16_t *Name;
    // Tells a node just placed from one the user double-clicks later; an operator opens its dialog
    // only in the second case.
    bool IsNew;
    // An empty text means that no dialog may open.
    const char16_t *Dialog;
};

// The editor's test class already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class VisualDialogTest : public VisualEditorFixture,
                         public ::testing::WithParamInterface<TDialogRow>
{
};

TEST_P(VisualDialogTest, DoubleClickOpensTheKindsDialog)
{
    const TDialogRow &row = GetParam();
    TVisualGroup *canvas = editor->AddGroup(QStringLiteral("Margin"));
    TVisualItem *item =
        canvas->NewItem(QString::fromUtf16(row.Name), QString::fromUtf16(row.Name), 2);
    canvas->AddItem(item);
    TModalDialogs dialogs;
    // A modal dialog holds this call until it is closed, so the helper that cancels it has to
    // exist beforehand. Its timer fires in the dialog's own event loop.
    item->DoDblClick(row.IsNew);
    const QString expected = QString::fromUtf16(row.Dialog);
    EXPECT_EQ(dialogs.Opened, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// Names are compared with case, so "field" opens nothing while "Field" does. Addition appears
// twice, as it depends on whether the node is new.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisualDialogTest,
    ::testing::Values(TDialogRow{u"Field", true, u"TEditorVisualFieldForm"},
                      TDialogRow{u"CumulatedSum", false, u"TEditorVisualFieldForm"},
                      TDialogRow{u"Filter", true, u"TEditorVisualFilterForm"},
                      TDialogRow{u"Lookup", true, u"TEditorVisualLookupForm"},
                      TDialogRow{u"Number", true, u"TEditorDoubleForm"},
                      TDialogRow{u"Case", true, u"TEditorVisualListForm"},
                      TDialogRow{u"Text", false, u"TEditorVisualListForm"},
                      TDialogRow{u"Addition", false, u"TEditorVisualChangeForm"},
                      TDialogRow{u"Addition", true, u""},
                      TDialogRow{u"PercentDeviation", false, u"TEditorVisualChangeForm"},
                      TDialogRow{u"field", false, u""}, TDialogRow{u"Today", false, u""}));

using VisualItemDialogs = VisualEditorFixture;

TEST_F(VisualItemDialogs, OkTakesTheResultCancelKeepsTheDefaults)
{
    TVisualGroup *canvas = editor->AddGroup(QStringLiteral("Margin"));
    TVisualItem *field = canvas->NewItem(QStringLiteral("Field"), QStringLiteral("Field"), 0);
    TVisualItem *number = canvas->NewItem(QStringLiteral("Number"), QStringLiteral("Number"), 0);
    canvas->AddItem(field);
    canvas->AddItem(number);
    {
        // Lives only in this block. Were it still running later, it could cancel a dialog before
        // the second helper gets to fill it in.
        TModalDialogs cancelled;
        field->DoDblClick(true);
        number->DoDblClick(true);
        EXPECT_EQ(cancelled.Opened, QStringList({QStringLiteral("TEditorVisualFieldForm"),
                                                 QStringLiteral("TEditorDoubleForm")}));
    }
    // Cancelling the dialog of a new node leaves the node itself in place, with an empty field and
    // the number 0.
    EXPECT_TRUE(field->Field().isEmpty());
    EXPECT_EQ(number->Double(), 0.0);
    // The user picks Cost with the format Name, and types 42.
    TModalDialogs accepted([](QDialog *dialog) {
        if (auto *form = qobject_cast<TEditorVisualFieldForm *>(dialog)) {
            // Searches all levels of the tree, since the fields need not be at the top.
            const QList<QTreeWidgetItem *> found = form->TreeFields()->findItems(
                QStringLiteral("Cost"), Qt::MatchExactly | Qt::MatchRecursive);
            // A failure leaves only this function, not the test. The dialog is then still open,
            // and the helper cancels it, so the test goes on instead of hanging.
            ASSERT_FALSE(found.isEmpty());
            form->TreeFields()->setCurrentItem(found.first());
            form->EditFormat()->setText(QStringLiteral("Name"));
            form->ButtonOk()->click();
        } else if (auto *number = qobject_cast<TEditorDoubleForm *>(dialog)) {
            number->EditDouble()->setValue(42);
            number->ButtonOk()->click();
        }
    });
    field->DoDblClick(false);
    number->DoDblClick(false);
    // The double click returns only after the dialog has closed, so the results can be read right
    // away.
    EXPECT_EQ(field->Field(), QStringLiteral("Cost"));
    EXPECT_EQ(field->Format(), QStringLiteral("Name"));
    EXPECT_EQ(number->Double(), 42.0);
}

} // namespace
