/*
 * Tests TIntButton inside a real frame and grid: its stored text, running its action, taking
 * drops, and drawing its colour and caption. The fixture puts recording doubles in the places
 * where the program reaches the selection, the tabs, the editors and the action runner, so a test
 * acts on the button and then reads what the doubles noted. These hooks and the mode flags are
 * global, so they are set before each test and reset after it. The drawing tests judge grabbed
 * pixels, which need a button that has been laid out.
 */
#include "IntButton.h"
#include "DesignDoubles.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "IntTable.h"
#include "IntWaterfall.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Frame is declared after the doubles, so it is destroyed before them.
class IntButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        GlobalDesignSelection = &Selection;
        SetDesignTabs(&Tabs);
        SetWorksheetEditors(&Editors);
        SetButtonActionRunner(
            [this](QObject *sender, TButtonAction action, const QString &p1, const QString &p2) {
                // Joins name, action number and both parameters with single spaces, so an empty
                // second parameter leaves a space at the end.
                Actions.append(sender->objectName() + u' ' + QString::number(action) + u' ' + p1 +
                               u' ' + p2);
            });
        Frame.resize(300, 200);
        Grid = new TIntGrid(&Frame);
        Grid->setObjectName(u"Grid"_s);
        Grid->Init(2, 2, false, 0xFFFFFFFF);
        Button = new TIntButton(Grid);
        Button->setObjectName(u"Button"_s);
        Button->Init();
        Button->SetAction(ButtonActions::baOpen);
        Button->SetParameter1(u"Reports\\Regions"_s);
        Frame.show();
        // The outer container goes first: the frame gives the grid its size, and the grid then
        // places the button in that space. The tests aim at the middle of the button's rectangle.
        Frame.AlignChildren();
        Grid->AlignChildren();
    }
    void TearDown() override
    {
        GlobalDesignSelection = nullptr;
        SetDesignTabs(nullptr);
        SetWorksheetEditors(nullptr);
        SetButtonActionRunner(nullptr);
        // The tests change both modes and do not restore them; the last press case, for example,
        // leaves DesktopMode false.
        DesignMode = false;
        DesktopMode = true;
    }

    // Drags and drops the item onto the button as the designer's panels do; true when the
    // button took the drag.
    bool DragAndDrop(const TDragItem &item)
    {
        std::unique_ptr<QMimeData> data(NewDragData(item));
        const QPoint at = Button->rect().center();
        // The drop is sent even if this event was refused, so a caller can also check that a
        // refused item changes nothing. The mime data stays owned here and outlives both events.
        QDragEnterEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Button, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Button, &drop);
        // Reports the answer to the drag entering, not the outcome of the drop.
        return move.isAccepted();
    }

    TRecordingSelection Selection;
    TRecordingTabs Tabs;
    TRecordingEditors Editors;
    QStringList Actions;
    TIntFrame Frame;
    TIntGrid *Grid = nullptr;
    TIntButton *Button = nullptr;
};

TEST_F(IntButtonTest, DefaultsAndStoredText)
{
    TIntButton fresh;
    EXPECT_EQ(fresh.Action(), ButtonActions::baNone);
    EXPECT_EQ(fresh.Color(), TIntButton::DefaultColor);
    EXPECT_FALSE(fresh.ReplaceText());
    EXPECT_FALSE(fresh.LabelStyle());
    EXPECT_TRUE(HasIntOption(&fresh, u"Overview"_s));
    EXPECT_FALSE(HasIntOption(&fresh, u"DropToButton"_s));
    EXPECT_EQ(Button->Text(), u"Button"_s);
    EXPECT_TRUE(Button->TextSettings()->WordWrap());
    // Set by Init or by the constructor, not by the fixture's own calls.
    EXPECT_EQ(Button->Align(), TControl::Client);

    // Gives the button values that differ from the defaults, so that the copy can have them only
    // from the stored text.
    Button->SetParameter2(u"North"_s);
    Button->SetColor(0xFF3060A0);
    Button->SetReplaceText(true);
    QString text;
    int count = 0;
    ASSERT_TRUE(SaveComponentsText({Button}, &Frame, text, count));
    // The copy is read into a second grid, apart from the original that has the same name.
    TIntGrid target(&Frame);
    QList<QObject *> read;
    ASSERT_TRUE(LoadComponentsText(text, &Frame, &target, read));
    // Must hold before first() is called, which is not allowed on an empty list.
    ASSERT_EQ(read.size(), 1);
    const auto *copy = qobject_cast<TIntButton *>(read.first());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Action(), ButtonActions::baOpen);
    EXPECT_EQ(copy->Parameter1(), u"Reports\\Regions"_s);
    EXPECT_EQ(copy->Parameter2(), u"North"_s);
    EXPECT_EQ(copy->Color(), 0xFF3060A0u);
    EXPECT_TRUE(copy->ReplaceText());
    EXPECT_EQ(copy->Text(), u"Button"_s);
}

TEST_F(IntButtonTest, UnknownStoredActionIsSkipped)
{
    // The unknown action comes before a good line on purpose: the action stays baNone, and the
    // parameter after it must still be read.
    const QString text = u"object Button2: TIntButton\n  Action = baTeleport\n"
                         u"  Parameter1 = 'Kept'\nend\n"_s;
    QList<QObject *> read;
    LoadComponentsText(text, &Frame, Grid, read);
    ASSERT_EQ(read.size(), 1);
    const auto *copy = qobject_cast<TIntButton *>(read.first());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Action(), ButtonActions::baNone);
    EXPECT_EQ(copy->Parameter1(), u"Kept"_s);
}

struct TPressCase
{
    const char *Name;
    bool Desktop;
    bool Design;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Modifiers;
    int Runs;
};

// A click sends a press and a release. The action may belong to either, depending on the mode, and
// a count of 1 shows that it did not run on both. In design mode the right button and Shift with
// the left button run nothing.
TEST_F(IntButtonTest, PressOrClickRunsTheActionOnce)
{
    const TPressCase cases[] = {
        {"desktop press", true, false, Qt::LeftButton, Qt::NoModifier, 1},
        {"desktop press in design mode", true, true, Qt::LeftButton, Qt::NoModifier, 1},
        {"right press in design mode", true, true, Qt::RightButton, Qt::NoModifier, 0},
        {"shift press in design mode", true, true, Qt::LeftButton, Qt::ShiftModifier, 0},
        {"phone click", false, false, Qt::LeftButton, Qt::NoModifier, 1},
    };
    for (const TPressCase &c : cases) {
        // The list must start empty in each round, since its size is the number of runs.
        Actions.clear();
        DesktopMode = c.Desktop;
        DesignMode = c.Design;
        QTest::mouseClick(Button, c.Button, c.Modifiers, Button->rect().center());
        EXPECT_EQ(Actions.size(), c.Runs) << c.Name;
        // The 10 is the number of baOpen, and the space at the end stands before the empty second
        // parameter.
        if (c.Runs == 1)
            EXPECT_EQ(Actions.first(), u"Button 10 Reports\\Regions "_s) << c.Name;
    }
}

TEST_F(IntButtonTest, DropsFollowTheRules)
{
    DesignMode = true;
    // The action is set beforehand to show that a dropped table fills in the first parameter and
    // leaves the action and the caption alone.
    Button->SetAction(ButtonActions::baFilter);
    auto *table = new TIntTable(Grid);
    table->setObjectName(u"Table2"_s);
    TDragItem item;
    item.Source = TDragItem::Control;
    item.Dragged = table;
    EXPECT_TRUE(DragAndDrop(item));
    EXPECT_EQ(Button->Parameter1(), u"Table2"_s);
    EXPECT_EQ(Button->Action(), ButtonActions::baFilter);
    EXPECT_EQ(Button->Text(), u"Button"_s);
    // Modified counts over the whole test: 1 after the table, 2 after the file, and still 2 at the
    // end, which proves that neither the label nor the waterfall changed anything.
    EXPECT_EQ(Tabs.Modified, 1);
    EXPECT_EQ(Editors.Inspector, 1);

    // A file sets more than a control does: the action becomes baOpen, the path goes into the
    // first parameter and the file's text becomes the caption.
    TDragItem file;
    file.Source = TDragItem::FileItem;
    file.Kind = FileItemTag;
    file.Text = u"Overview"_s;
    file.Path = u"Sales\\Overview"_s;
    EXPECT_TRUE(DragAndDrop(file));
    EXPECT_EQ(Button->Action(), ButtonActions::baOpen);
    EXPECT_EQ(Button->Parameter1(), u"Sales\\Overview"_s);
    EXPECT_EQ(Button->Text(), u"Overview"_s);
    EXPECT_EQ(Tabs.Modified, 2);

    // An object without "DropToButton" (a label, a table filter) is refused by the button (the
    // layout behind it may take it).
    TIntLabel label(Grid);
    item.Dragged = &label;
    // The result is left unchecked; what counts is that the parameter keeps the file's path.
    DragAndDrop(item);
    EXPECT_EQ(Button->Parameter1(), u"Sales\\Overview"_s);
    // One that carries it but names no linkable class is taken and changes nothing.
    auto *waterfall = new TIntWaterfall(Grid);
    item.Dragged = waterfall;
    EXPECT_TRUE(DragAndDrop(item));
    EXPECT_EQ(Button->Parameter1(), u"Sales\\Overview"_s);
    EXPECT_EQ(Tabs.Modified, 2);
}

TEST_F(IntButtonTest, AfterDropAsksForTheText)
{
    // The editors' double hands this back as the text typed by the user. The dialog must be titled
    // "Text" and refuse an empty entry.
    Editors.Answer = u"Open regions"_s;
    EXPECT_TRUE(Button->AfterDrop());
    EXPECT_EQ(Button->Text(), u"Open regions"_s);
    EXPECT_EQ(Editors.Captions.last(), u"Text"_s);
    EXPECT_FALSE(Editors.AllowEmpty);
    // Stands for a cancelled dialog, which AfterDrop reports with false.
    Editors.Ok = false;
    EXPECT_FALSE(Button->AfterDrop());
}

TEST_F(IntButtonTest, ColourFillsAndOutlines)
{
    Frame.resize(240, 80);
    Grid->Init(2, 1, false, 0xFFFFFFFF);
    Frame.AlignChildren();
    Grid->AlignChildren();
    auto *coloured = new TIntButton(Grid);
    coloured->setObjectName(u"Coloured"_s);
    coloured->Init();
    coloured->SetText(u"Clear filters"_s);
    coloured->SetColor(0xFF3060A0);
    coloured->TextSettings()->SetFontColor(0xFFFFFFFF);
    // Needed again because the second button was added after the last alignment and has no place
    // yet.
    Grid->AlignChildren();
    QApplication::processEvents();
    const QImage plain = Button->grab().toImage();
    const QImage filled = coloured->grab().toImage();
    // No call here sets LabelStyle: it is true with a colour of its own and false again once the
    // default colour returns.
    EXPECT_TRUE(coloured->LabelStyle());
    // Inside: the colour; on the edge: the grey outline over it.
    EXPECT_EQ(filled.pixelColor(filled.width() / 2, 3).rgb(), QColor(0x30, 0x60, 0xA0).rgb());
    // Row 0 is the outline, while row 3, sampled above, is inside it and still clear of the
    // caption. The outline's exact shade is left open.
    const QColor edge = filled.pixelColor(filled.width() / 2, 0);
    EXPECT_NE(edge.rgb(), QColor(0x30, 0x60, 0xA0).rgb());
    EXPECT_NE(plain.pixelColor(plain.width() / 2, 3).rgb(), QColor(0x30, 0x60, 0xA0).rgb());
    coloured->SetColor(TIntButton::DefaultColor);
    EXPECT_FALSE(coloured->LabelStyle());
    // Puts the colour back for the screenshot, which is meant to show a plain and a coloured
    // button.
    coloured->SetColor(0xFF3060A0);
    EXPECT_FALSE(TestSupport::saveScreenshot(&Frame, u"buttons-plain-and-coloured"_s).isEmpty());
}

// The caption follows the button's horizontal and vertical alignment; a button that stores none
// keeps its caption centred, as buttons always showed it.
TEST_F(IntButtonTest, CaptionFollowsItsAlignment)
{
    Frame.resize(480, 240);
    Frame.AlignChildren();
    Grid->AlignChildren();
    Button->SetText(u"Go"_s);
    Button->SetColor(0xFFFFFFFF); // a plain white ground, outlined
    Button->TextSettings()->Font()->SetSize(20);
    QApplication::processEvents();
    // Finds the middle of the box around all dark pixels. Two pixels on each side are skipped so
    // that the outline does not count as ink, and the white ground set above keeps the caption the
    // one dark thing inside. Without any ink the result is (-1, -1).
    const auto inkCentre = [this] {
        const QImage image = Button->grab().toImage();
        QRect box;
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x) {
                if (qGray(image.pixel(x, y)) < 110)
                    box |= QRect(x, y, 1, 1);
            }
        }
        // Goes through QRectF because the centre of a QRect is rounded to whole pixels.
        return box.isEmpty() ? QPointF(-1, -1) : QRectF(box).center();
    };
    // Checked before any alignment is set, so these are the button's own defaults.
    EXPECT_EQ(Button->TextSettings()->HorzAlign(), TTextSettings::Center);
    EXPECT_EQ(Button->TextSettings()->VertAlign(), TTextSettings::Center);
    const double width = Button->width();
    const double height = Button->height();
    struct Case
    {
        const char *Name;
        TTextSettings::TTextAlign Horz;
        TTextSettings::TTextAlign Vert;
        double X; // the caption's middle as a part of the width and height
        double Y;
    };
    // The last entry also decides what the check of the stored text finds after the loop: Trailing
    // across and Leading down.
    const Case cases[] = {
        {"centred", TTextSettings::Center, TTextSettings::Center, 0.5, 0.5},
        {"top left", TTextSettings::Leading, TTextSettings::Leading, 0.1, 0.15},
        {"bottom right", TTextSettings::Trailing, TTextSettings::Trailing, 0.9, 0.85},
        {"top right", TTextSettings::Trailing, TTextSettings::Leading, 0.9, 0.15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Button->TextSettings()->SetHorzAlign(c.Horz);
        Button->TextSettings()->SetVertAlign(c.Vert);
        const QPointF centre = inkCentre();
        // Dividing by the size makes the check independent of the pixels. The tolerances keep the
        // places apart: across, left accepts 0 to 0.2, centred 0.4 to 0.6 and right 0.8 to 1;
        // down, top ends at 0.27 and centred starts at 0.38.
        EXPECT_NEAR(centre.x() / width, c.X, 0.1);
        EXPECT_NEAR(centre.y() / height, c.Y, 0.12);
        TestSupport::saveScreenshot(Button, u"button-caption-"_s + QString::fromLatin1(c.Name));
    }

    // Stored and read back; a stored button without alignment comes back centred.
    QString text;
    ASSERT_TRUE(ComponentToText(Button, text));
    EXPECT_TRUE(text.contains(u"TextSettings.HorzAlign = Trailing"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"TextSettings.VertAlign = Leading"_s));
    // Centred is the default and is not written, so neither name may appear in the text any more.
    Button->TextSettings()->SetHorzAlign(TTextSettings::Center);
    Button->TextSettings()->SetVertAlign(TTextSettings::Center);
    ASSERT_TRUE(ComponentToText(Button, text));
    EXPECT_FALSE(text.contains(u"HorzAlign"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"VertAlign"_s));
    // Has text settings but no alignment line, so the centring has to come from the new button
    // itself.
    const QString older = u"object Button3: TIntButton\n  Text = 'Old'\n"
                          u"  TextSettings.WordWrap = True\nend\n"_s;
    QList<QObject *> read;
    LoadComponentsText(older, &Frame, Grid, read);
    ASSERT_EQ(read.size(), 1);
    const auto *copy = qobject_cast<TIntButton *>(read.first());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->TextSettings()->HorzAlign(), TTextSettings::Center);
    EXPECT_EQ(copy->TextSettings()->VertAlign(), TTextSettings::Center);
}

} // namespace
