/*
 * Drives worksheet objects with synthetic mouse, context menu and drag data while recording
 * doubles take the designer's place. The fixture builds a frame holding a grid, and in the grid a
 * label and an image, then sets the global hooks and mode flags that the objects consult. Input
 * goes into a widget, and the checks read what arrived in the doubles or changed in the object.
 * The drop tests work a level lower, on the rule check, the drag data format and the dispatcher.
 * Hooks and flags are shared by the whole process, so whatever a test sets must be put back.
 */
#include "DesignDoubles.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "IntLabel.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntPanelSplitter.h"
#include "IntVertScrollBox.h"
#include "UtilButtonAction.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DesignInteractionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        // The hooks hold bare pointers to members of this fixture, so they are valid only until
        // TearDown.
        GlobalDesignSelection = &selection;
        SetDesignTabs(&tabs);
        SetWorksheetEditors(&editors);
        SetDesignDrop(&drop);
        SetButtonActionRunner(
            [this](QObject *sender, TButtonAction action, const QString &p1, const QString &) {
                // One line per run: object name, action number, first parameter. The image set up
                // below gives "Image 10 Sales".
                Actions.append(sender->objectName() + u' ' + QString::number(action) + u' ' + p1);
            });
        DesktopMode = true;
        DesignMode = true;
        frame.setObjectName(QStringLiteral("IntFrame"));
        frame.resize(400, 300);
        grid = new TIntGrid(&frame);
        grid->setObjectName(QStringLiteral("Grid"));
        grid->Init(2, 2, false, 0xFFFFFFFF);
        label = new TIntLabel(grid);
        label->setObjectName(QStringLiteral("Label"));
        label->Init();
        image = new TIntImage(grid);
        image->setObjectName(QStringLiteral("Image"));
        image->Init();
        image->SetAction(ButtonActions::baOpen);
        image->SetParameter1(QStringLiteral("Sales"));
        frame.show();
        // Outer before inner: the frame places the grid first, so that the grid then lays out its
        // cells in its final size.
        frame.AlignChildren();
        grid->AlignChildren();
    }
    void TearDown() override
    {
        // Cleared before the members go, because the frame and its objects are destroyed after
        // TearDown and must not reach a double through a hook. The runner captured this fixture
        // and would dangle in the same way.
        GlobalDesignSelection = nullptr;
        SetDesignTabs(nullptr);
        SetWorksheetEditors(nullptr);
        SetDesignDrop(nullptr);
        SetButtonActionRunner(nullptr);
        DesignMode = false;
        DesktopMode = true;
    }

    TRecordingSelection selection;
    TRecordingTabs tabs;
    TRecordingEditors editors;
    TRecordingDrop drop;
    QStringList Actions;
    // Declared after the doubles and therefore destroyed before them. It owns the grid, which owns
    // the label and the image, so the three pointers below are never deleted by hand.
    TIntFrame frame;
    TIntGrid *grid = nullptr;
    TIntLabel *label = nullptr;
    TIntImage *image = nullptr;
};

TEST_F(DesignInteractionTest, PlainObjectDefaultsAndOptions)
{
    // Built without Init, unlike the fixture's label, so these are the values of the bare
    // constructor.
    TIntLabel fresh;
    EXPECT_EQ(fresh.Color(), 0xFF000000u);
    EXPECT_EQ(fresh.BorderColor(), 0xFF000000u);
    EXPECT_EQ(fresh.BorderWidth(), 0);
    EXPECT_FALSE(fresh.Margin());
    EXPECT_EQ(fresh.IntOptions(), PlainObjectIntOptions());
    EXPECT_TRUE(HasIntOption(&fresh, QStringLiteral("DropToGrid")));
    TIntImage picture;
    EXPECT_EQ(picture.Action(), ButtonActions::baNone);
    EXPECT_EQ(picture.IntOptions(), PlainObjectIntOptions());
    EXPECT_EQ(TIntPanel().IntOptions(), QStringLiteral("ioEditPaste,ioLayout"));
    EXPECT_TRUE(TIntLine().IntOptions().isEmpty());
    EXPECT_TRUE(TIntVertScrollBox().IntOptions().isEmpty());
    TIntPanelSplitter splitter;
    EXPECT_TRUE(splitter.IntOptions().isEmpty());
    EXPECT_EQ(splitter.Align(), TControl::Left);
    EXPECT_EQ(splitter.Size()->Width(), 8);
    EXPECT_TRUE(HasIntOption(grid, QStringLiteral("EditPaste")));
    // Declared defaults are not written.
    QString text;
    int count = 0;
    // The label has no object name, so its header line is the class name alone. A property whose
    // declared default differs from its real starting value would show up here as an extra line.
    ASSERT_TRUE(SaveComponentsText({&fresh}, &frame, text, count));
    EXPECT_EQ(text.trimmed(), QStringLiteral("object TIntLabel\nend")) << text.toStdString();
}

TEST_F(DesignInteractionTest, BorderWidthIsClamped)
{
    // The range is 0 to 10, and values outside it move to the nearer end: 12 becomes 10 and -3
    // becomes 0.
    label->SetBorderWidth(12);
    EXPECT_EQ(label->BorderWidth(), 10);
    label->SetBorderWidth(-3);
    EXPECT_EQ(label->BorderWidth(), 0);
}

TEST_F(DesignInteractionTest, NewLabelIsCentredOnWhite)
{
    EXPECT_EQ(label->Text(), QStringLiteral("Label"));
    EXPECT_EQ(label->TextSettings()->Font()->Size(), 14);
    EXPECT_EQ(label->TextSettings()->HorzAlign(), TTextSettings::Center);
    // Init makes the difference: the bare label in the defaults test has colour 0xFF000000 and no
    // such fill.
    EXPECT_EQ(label->Color(), 0xFFFFFFFFu);
    EXPECT_EQ(label->Align(), TControl::Client);
}

TEST_F(DesignInteractionTest, AfterDropAsksForTheText)
{
    // AfterDrop passes on how the editor ended, so a refused edit gives false. AllowEmpty began as
    // true in the double, which means the label itself asked for a text that is not empty.
    EXPECT_TRUE(label->AfterDrop());
    EXPECT_EQ(label->Text(), QStringLiteral("Edited"));
    EXPECT_FALSE(editors.AllowEmpty);
    editors.Ok = false;
    EXPECT_FALSE(label->AfterDrop());
}

TEST_F(DesignInteractionTest, DoubleClickEditFlagsTheWorksheetModified)
{
    // One double click runs the whole chain: the editor is asked under the caption "Text", its
    // answer becomes the label's text, and the inspector and the modified flag are each told once.
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(label->Text(), QStringLiteral("Edited"));
    EXPECT_EQ(editors.Captions, QStringList{QStringLiteral("Text")});
    EXPECT_EQ(editors.Inspector, 1);
    EXPECT_EQ(tabs.Modified, 1);
}

TEST_F(DesignInteractionTest, DoubleClickOutsideDesignModeDoesNothing)
{
    // Only the flag changes and the doubles stay installed, so their silence shows that the
    // objects check the flag themselves.
    DesignMode = false;
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_TRUE(editors.Captions.isEmpty());
    EXPECT_EQ(tabs.Modified, 0);
}

TEST_F(DesignInteractionTest, GridDoubleClickOpensLayoutEditor)
{
    // Near the corner, since QTest would otherwise aim at the centre of the grid, which is covered
    // by its cells.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(editors.Grids, QList<TIntGrid *>{grid});
}

TEST_F(DesignInteractionTest, RightPressSelectsWithoutAction)
{
    // A right press goes through PlaceControl and not ControlClick, so the selection is ready for
    // the popup while the image's action stays idle.
    QTest::mousePress(image, Qt::RightButton);
    EXPECT_EQ(selection.Placed, QList<QWidget *>{image});
    EXPECT_TRUE(Actions.isEmpty());
    // QTest keeps a pressed button for every later test of the process until it is released.
    QTest::mouseRelease(image, Qt::RightButton);
}

TEST_F(DesignInteractionTest, ShiftPressTogglesWithoutAction)
{
    // The double answers true for Shift, and the image takes that as the end of the click. With a
    // false answer it would go on to run its action.
    QTest::mousePress(image, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selection.Clicked, QList<QWidget *>{image});
    EXPECT_TRUE(Actions.isEmpty());
    QTest::mouseRelease(image, Qt::LeftButton, Qt::ShiftModifier);
}

TEST_F(DesignInteractionTest, PlainPressSelectsAndRunsTheAction)
{
    // On the desktop the action runs on the press, before any release. The expected line is the
    // image's name, the number of baOpen and the parameter given in SetUp.
    QTest::mousePress(image, Qt::LeftButton);
    EXPECT_EQ(selection.Clicked, QList<QWidget *>{image});
    EXPECT_EQ(Actions, QStringList{QStringLiteral("Image 10 Sales")});
    QTest::mouseRelease(image, Qt::LeftButton);
}

TEST_F(DesignInteractionTest, PhoneRunsTheActionOnClickOnce)
{
    DesktopMode = false;
    DesignMode = false;
    // A click is a press and a release. Exactly one recorded action shows that only one of the two
    // runs it, and the selection is not asked outside design mode.
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(Actions.size(), 1);
    EXPECT_TRUE(selection.Clicked.isEmpty());
}

TEST_F(DesignInteractionTest, PictureEditorFlagsModified)
{
    // The double returns Ok, which is true by default, and the image flags the worksheet only
    // after the editor has run.
    QTest::mouseDClick(image, Qt::LeftButton);
    EXPECT_EQ(editors.Images, 1);
    EXPECT_EQ(tabs.Modified, 1);
}

TEST_F(DesignInteractionTest, ResizeTellsTheDesigner)
{
    // The layout in SetUp may already have reported these objects, so the list is emptied to leave
    // only what the new size causes.
    selection.Resized.clear();
    frame.resize(500, 400);
    frame.AlignChildren();
    grid->AlignChildren();
    EXPECT_TRUE(selection.Resized.contains(grid));
    EXPECT_TRUE(selection.Resized.contains(label));
}

// One dragged item and the answer expected from each of three targets: an empty frame, a grid and
// an empty panel. Database and file items are told apart by kind, while an object kind goes by its
// name and carries -1.
struct DropCase
{
    const char *name;
    TDragItem::TSource source;
    int kind;
    const char *kindName;
    bool frame;
    bool grid;
    bool panel;
};

class DesignDropRules : public DesignInteractionTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DesignDropRules, AcceptWhatTheTargetTakes)
{
    const DropCase &c = GetParam();
    TDragItem item;
    item.Source = c.source;
    item.Kind = c.kind;
    item.KindName = QString::fromUtf8(c.kindName);
    // A fresh frame is needed because the fixture's own holds a grid and so fails CheckEmpty,
    // which would refuse every case.
    TIntFrame empty;
    TIntPanel panel;
    TDropRule frameRule{empty.CheckEmpty(), FrameDatabaseKinds(), false, true,
                        QStringLiteral("DropToGrid")};
    // The grid passes true where the others pass their emptiness, so its contents do not block a
    // drop. Its third value is also true, unlike theirs, and it is the only target that takes the
    // worksheet file.
    TDropRule gridRule{true, ControlDatabaseKinds(), true, true, QStringLiteral("DropToGrid")};
    TDropRule panelRule{panel.CheckEmpty(), ControlDatabaseKinds(), false, true,
                        QStringLiteral("DropToPanel")};
    EXPECT_EQ(AcceptsDrop(frameRule, item, &empty), c.frame);
    EXPECT_EQ(AcceptsDrop(gridRule, item, grid), c.grid);
    EXPECT_EQ(AcceptsDrop(panelRule, item, &panel), c.panel);
}

// Kind 15 shows the two kind lists at work: the frame refuses it while the grid and the panel take
// it. Kind 34 is in neither list. Among files the kind counts too, since the grid takes 61 but not
// 17. The name of each case becomes the end of its test name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignDropRules,
    ::testing::Values(DropCase{"Dimension", TDragItem::DatabaseItem, 13, "", true, true, true},
                      DropCase{"NumberField", TDragItem::DatabaseItem, 15, "", false, true, true},
                      DropCase{"TextField", TDragItem::DatabaseItem, 30, "", false, true, true},
                      DropCase{"TableCalculation", TDragItem::DatabaseItem, 34, "", false, false,
                               false},
                      DropCase{"Tree", TDragItem::DatabaseItem, 36, "", true, true, true},
                      DropCase{"WorksheetFile", TDragItem::FileItem, 61, "", false, true, false},
                      DropCase{"Folder", TDragItem::FileItem, 17, "", false, false, false},
                      DropCase{"ObjectKind", TDragItem::ObjectKind, -1, "Label", true, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DesignInteractionTest, FrameWithALayoutRefusesDrops)
{
    // The same "Label" item is accepted by an empty frame in the table above, so the grid inside
    // this one is what turns it away.
    EXPECT_FALSE(frame.CheckEmpty());
    TDragItem item;
    item.Source = TDragItem::ObjectKind;
    item.KindName = QStringLiteral("Label");
    TDropRule rule{frame.CheckEmpty(), FrameDatabaseKinds(), false, true,
                   QStringLiteral("DropToGrid")};
    EXPECT_FALSE(AcceptsDrop(rule, item, &frame));
}

TEST_F(DesignInteractionTest, MovedObjectNeedsTheOptionAndNotItself)
{
    TDragItem item;
    item.Source = TDragItem::Control;
    item.Dragged = label;
    // The kind list is empty, yet the label is accepted: a moved object is judged by its own
    // options and not by a kind.
    TDropRule rule{true, {}, false, false, QStringLiteral("DropToGrid")};
    EXPECT_TRUE(AcceptsDrop(rule, item, grid));
    // The label has the DropToGrid option, so it is refused here only for being its own target.
    EXPECT_FALSE(AcceptsDrop(rule, item, label));
    // A line has no options at all and therefore lacks DropToGrid.
    TIntLine line;
    item.Dragged = &line;
    EXPECT_FALSE(AcceptsDrop(rule, item, grid));
}

TEST_F(DesignInteractionTest, DragDataRoundTripsAndDispatches)
{
    TDragItem item;
    item.Source = TDragItem::FileItem;
    item.Kind = FileItemTag;
    item.Text = QStringLiteral("Overview");
    item.Path = QStringLiteral("Sales\\Overview");
    std::unique_ptr<QMimeData> data(NewDragData(item));
    const TDragItem read = ReadDragItem(data.get());
    EXPECT_EQ(read.Source, TDragItem::FileItem);
    EXPECT_EQ(read.Path, item.Path);
    DispatchDrop(grid, read, QPointF(1, 1));
    DispatchDrop(&frame, read, QPointF(1, 1)); // only a cell layout takes files
    // A single entry for two dispatches: the one on the frame was dropped without a call.
    EXPECT_EQ(drop.Calls, QStringList{QStringLiteral("file Grid Overview Sales\\Overview")});
    // The item still carries the file's kind, text and path. The new source alone sends it down
    // the move path.
    item.Source = TDragItem::Control;
    item.Dragged = label;
    std::unique_ptr<QMimeData> moved(NewDragData(item));
    // The recorded name "Label" shows that the pointer to the dragged object survives the trip
    // through the drag data.
    DispatchDrop(grid, ReadDragItem(moved.get()), QPointF(1, 1));
    EXPECT_EQ(drop.Calls.last(), QStringLiteral("move Label Grid"));
    EXPECT_EQ(ReadDragItem(nullptr).Source, TDragItem::Nothing);
}

TEST_F(DesignInteractionTest, DragDataKeepsEveryFieldWhateverTheNamesHold)
{
    using namespace Qt::StringLiterals;
    // Server names may hold line breaks, tabs, quotes and brackets: every field comes back as it
    // went, none moves into the next.
    const QString names[] = {u"North\nEast"_s, u"a\r\nb\n"_s, u"\n"_s, u"\"[x]\"\t\\"_s, u""_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        TDragItem item;
        item.Source = TDragItem::DatabaseItem;
        item.Kind = 32;
        item.Name = name;
        item.ParentName = u"Product\ngroups"_s;
        // Always ends in a line break, and for the empty name is nothing else, so a format that
        // splits fields at line breaks would shift the ones after it.
        item.GrandparentName = name + u"\n"_s;
        item.Text = u"text"_s;
        item.Path = u"Sales\\Plan"_s;
        item.KindName = u"Table"_s;
        const std::unique_ptr<QMimeData> data(NewDragData(item));
        const TDragItem read = ReadDragItem(data.get());
        EXPECT_EQ(read.Source, TDragItem::DatabaseItem);
        EXPECT_EQ(read.Kind, 32);
        EXPECT_EQ(read.Name, item.Name);
        EXPECT_EQ(read.ParentName, item.ParentName);
        EXPECT_EQ(read.GrandparentName, item.GrandparentName);
        EXPECT_EQ(read.Text, item.Text);
        EXPECT_EQ(read.Path, item.Path);
        EXPECT_EQ(read.KindName, item.KindName);
    }
    // Damaged drag data, or data of another shape, carries nothing.
    for (const QByteArray &bytes :
         {QByteArray("Database\n13\nRegion\n\n\n\n\n"), QByteArray("[\"Database\",\"13\"]"),
          QByteArray("[\"Database\",13,\"\",\"\",\"\",\"\",\"\",\"\"]"),
          QByteArray("{\"Source\":\"Database\"}"), QByteArray("[\"Database\""), QByteArray()}) {
        // In turn: fields on plain lines, an array that is too short, one with all eight entries
        // but a bare number as kind, an object, a cut-off array and no bytes. Each must be refused
        // as a whole, with no field half read.
        SCOPED_TRACE(bytes.toStdString());
        QMimeData data;
        data.setData(u"application/x-korvel-drag"_s, bytes);
        EXPECT_EQ(ReadDragItem(&data).Source, TDragItem::Nothing);
    }
}

class TRecordingPopup : public IDesignerPopup
{
public:
    void Popup(QWidget *control, const QPoint &) override { Shown.append(control); }
    QList<QWidget *> Shown;
};

TEST_F(DesignInteractionTest, ObjectsShowTheDesignerPopup)
{
    TRecordingPopup popup;
    // The popup is local and TearDown does not touch this hook, so it is cleared again before the
    // popup goes out of scope.
    SetDesignerPopup(&popup);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1),
                            label->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(label, &event);
    QContextMenuEvent onGrid(QContextMenuEvent::Mouse, QPoint(1, 1),
                             grid->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(grid, &onGrid);
    SetDesignerPopup(nullptr);
    // Qt hands a context menu event that was not accepted on to the parent. The label's event
    // would then list the grid too, so one entry each shows that the label keeps its own.
    EXPECT_EQ(popup.Shown, (QList<QWidget *>{label, grid}));
}

TEST_F(DesignInteractionTest, MessengerTemplateChangesNothing)
{
    // One messenger of the template kind visits all three objects, and the label must still show
    // the text it had after Init.
    TMessenger messenger;
    messenger.SetKind(mkTemplate);
    label->SetMessenger(messenger);
    image->SetMessenger(messenger);
    grid->SetMessenger(messenger);
    EXPECT_EQ(label->Text(), QStringLiteral("Label"));
}

} // namespace
