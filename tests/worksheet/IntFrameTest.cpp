/*
 * Exercises a worksheet frame as the owner of its objects: caption and version, filter panel and
 * splitter, undo and redo, view settings in an ini file, and the freeing of objects that free one
 * another. Most tests put labels on the fixture's frame, call the frame and then read the labels
 * back from it. Small subclasses defined here record what the frame asks of its objects. The
 * global dialog handler is set and reset within the one test that uses it.
 */
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntLabel.h"
#include "IntPanel.h"
#include "IntPanelSplitter.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records the view settings it is asked to load and save.
class TSettingsLabel : public TIntLabel, public IViewSettings
{
public:
    using TIntLabel::TIntLabel;
    // The object name is the section, so each object reads its own entry; without one the empty
    // default is stored.
    void LoadSettings(TRegistryIni &ini) override
    {
        Loaded = ini.ReadString(objectName(), QStringLiteral("Text"), QString());
    }
    void SaveSettings(TRegistryIni &ini) override
    {
        ini.WriteString(objectName(), QStringLiteral("Text"), Text());
    }
    // Kept apart from Text, so a test can tell a value read from the file from the text that was
    // set by hand.
    QString Loaded;
};

// Frees another object when freed, as an object may free what it made.
class TFreeingLabel : public TIntLabel
{
public:
    using TIntLabel::TIntLabel;
    // The QPointer turns null when the other object was freed first, and deleting null does
    // nothing, so either order of destruction works.
    ~TFreeingLabel() override { delete Other.data(); }
    QPointer<QObject> Other;
};

class IntFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        frame.setObjectName(QStringLiteral("IntFrame"));
        frame.resize(600, 400);
    }

    // The object name is made unique because several labels live on one frame. Top alignment with
    // a height of 20 stacks them.
    TIntLabel *AddLabel(const QString &text)
    {
        auto *label = new TIntLabel(&frame);
        label->setObjectName(UniqueComponentName(label));
        label->SetText(text);
        label->SetAlign(TControl::Top);
        label->Size()->SetHeight(20);
        return label;
    }

    // Collects the texts from the frame anew, in the order in which it lists its components. No
    // label pointer has to survive an Undo or Redo for this.
    QString LabelTexts() const
    {
        QStringList texts;
        for (QObject *component : frame.OwnedComponents()) {
            if (auto *label = qobject_cast<TIntLabel *>(component))
                texts.append(label->Text());
        }
        return texts.join(u',');
    }

    TIntFrame frame;
};

TEST_F(IntFrameTest, ConstructorDefaults)
{
    EXPECT_EQ(frame.IntOptions(), QStringLiteral("ioEditPaste"));
    EXPECT_EQ(frame.Version(), 1);
    EXPECT_FALSE(frame.LoadSaveSettings());
    EXPECT_FALSE(frame.Modified());
    EXPECT_FALSE(frame.Start());
    EXPECT_FALSE(frame.Loading());
    // Without a panel the width reads -1; the test of Init shows it become 250.
    EXPECT_EQ(frame.PanelWidth(), -1);
}

TEST_F(IntFrameTest, VersionBelowOneReadsOne)
{
    frame.SetVersion(0);
    EXPECT_EQ(frame.Version(), 1);
    frame.SetVersion(-5);
    EXPECT_EQ(frame.Version(), 1);
    frame.SetVersion(3);
    EXPECT_EQ(frame.Version(), 3);
}

TEST_F(IntFrameTest, CaptionFollowsFileNameAndModified)
{
    // The captions sent by the signal are collected in order, and they are compared before the
    // file name is changed again, so just two are expected. Of a name with a backslash the last
    // part is shown: Sales\Overview gives Overview, and a modified frame adds an asterisk.
    QWidget tab;
    frame.SetTab(&tab);
    QStringList captions;
    QObject::connect(&frame, &TIntFrame::TabCaptionChanged,
                     [&captions](const QString &caption) { captions.append(caption); });
    frame.SetFileName(QStringLiteral("Sales\\Overview"));
    EXPECT_EQ(frame.FileCaption(), QStringLiteral("Overview"));
    frame.AddModified();
    EXPECT_EQ(frame.TabCaption(), QStringLiteral("Overview*"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Overview"), QStringLiteral("Overview*")}));
    frame.SetFileName(QString());
    EXPECT_EQ(frame.FileCaption(), QString());
    frame.SetFileName(QStringLiteral("Plain"));
    EXPECT_EQ(frame.FileCaption(), QStringLiteral("Plain"));
}

TEST_F(IntFrameTest, InitAddsPanelAndSplitter)
{
    frame.Init();
    ASSERT_NE(frame.Panel(), nullptr);
    ASSERT_NE(frame.PanelSplitter(), nullptr);
    EXPECT_EQ(frame.Panel()->objectName(), QStringLiteral("FilterPanel"));
    EXPECT_EQ(frame.PanelSplitter()->objectName(), QStringLiteral("PanelSplitter"));
    EXPECT_EQ(frame.Panel()->Align(), TControl::MostLeft);
    EXPECT_EQ(frame.PanelWidth(), 250);
    EXPECT_EQ(frame.PanelSplitter()->Size()->Width(), 8);
    // The panel and the splitter that Init adds do not count as content, so a fresh frame still
    // reads as empty.
    EXPECT_TRUE(frame.CheckEmpty());
    EXPECT_TRUE(frame.Panel()->CheckEmpty());
    frame.SetPanelWidth(300);
    EXPECT_EQ(frame.Panel()->geometry().width(), 300);
    // The splitter starts where the panel ends: a width of 300 puts it at x = 300, 8 wide and as
    // high as the frame, 400.
    EXPECT_EQ(frame.PanelSplitter()->geometry(), QRect(300, 0, 8, 400));
    auto *grid = new TIntGrid(&frame);
    grid->setObjectName(QStringLiteral("GridWorksheet"));
    EXPECT_FALSE(frame.CheckEmpty());
    // A grid inside the panel counts as the panel's own content, as the grid on the frame did for
    // the frame.
    auto *filter = new TIntGrid(frame.Panel());
    filter->setObjectName(QStringLiteral("GridFilter"));
    EXPECT_FALSE(frame.Panel()->CheckEmpty());
}

TEST_F(IntFrameTest, PanelWithOnlyAFrameworkControlCountsAsEmpty)
{
    frame.Init();
    // A plain QWidget is no worksheet object, so CheckEmpty passes over it.
    new QWidget(frame.Panel());
    EXPECT_TRUE(frame.Panel()->CheckEmpty());
}

TEST_F(IntFrameTest, ElevenUndoStepsKeepTen)
{
    // Each snapshot is taken after its label is added, so snapshot i holds the labels 0 to i. Of
    // the eleven, the one with label 0 alone is pushed out.
    for (int i = 0; i < 11; ++i) {
        AddLabel(QString::number(i));
        frame.AddUndo();
    }
    // Index 0 is the newest snapshot and index 9 the oldest, so a text at 9 means that all ten
    // places are filled.
    EXPECT_FALSE(frame.UndoTexts().at(9).isEmpty());
    // The newest snapshot holds all eleven labels; undo steps back through the ten kept.
    for (int i = 0; i < 10; ++i)
        frame.Undo();
    // The first Undo restores the snapshot with eleven labels and each further one a label less;
    // the tenth reaches snapshot 1, which holds 0 and 1.
    EXPECT_EQ(LabelTexts(), QStringLiteral("0,1"));
    const QString before = LabelTexts();
    frame.Undo(); // the eleventh does nothing
    EXPECT_EQ(LabelTexts(), before);
}

TEST_F(IntFrameTest, UndoThenRedoReturns)
{
    AddLabel(QStringLiteral("a"));
    frame.AddUndo();
    // No AddUndo follows label b, so the state with both labels exists nowhere but on the frame.
    // Undo has to keep it itself for Redo to bring it back.
    AddLabel(QStringLiteral("b"));
    frame.Undo();
    EXPECT_EQ(LabelTexts(), QStringLiteral("a"));
    frame.Redo();
    EXPECT_EQ(LabelTexts(), QStringLiteral("a,b"));
    // Redo uses up its text, so a second Redo would have nothing to restore.
    EXPECT_TRUE(frame.RedoText().isEmpty());
}

TEST_F(IntFrameTest, NewUndoAfterUndoClearsRedo)
{
    AddLabel(QStringLiteral("a"));
    frame.AddUndo();
    frame.Undo();
    EXPECT_FALSE(frame.RedoText().isEmpty());
    // A new snapshot starts a new branch: the state kept for Redo no longer follows from it and is
    // dropped, after which Redo leaves the labels as they are.
    frame.AddUndo();
    EXPECT_TRUE(frame.RedoText().isEmpty());
    const QString before = LabelTexts();
    frame.Redo();
    EXPECT_EQ(LabelTexts(), before);
}

TEST_F(IntFrameTest, OversizedTextEmptiesTheHistory)
{
    AddLabel(QStringLiteral("small"));
    frame.AddUndo();
    frame.AddUndo();
    // The label's text alone is as long as the limit, so the snapshot that also holds the rest of
    // the frame is longer.
    TIntLabel *big = AddLabel(QString(TIntFrame::UndoTextLimit, u'x'));
    frame.AddUndo();
    EXPECT_GT(frame.UndoTexts().at(0).size(), TIntFrame::UndoTextLimit);
    // The two small snapshots are gone, and the oversized one stands alone at index 0.
    for (int i = 1; i < TIntFrame::UndoCount; ++i)
        EXPECT_TRUE(frame.UndoTexts().at(i).isEmpty()) << i;
    big->SetText(QStringLiteral("changed"));
    // The one remaining snapshot must still work. The label is searched for by the length of its
    // text instead of through big, as Undo may have replaced the object.
    frame.Undo();
    bool found = false;
    for (QObject *component : frame.OwnedComponents()) {
        if (auto *label = qobject_cast<TIntLabel *>(component))
            found = found || label->Text().size() == TIntFrame::UndoTextLimit;
    }
    EXPECT_TRUE(found);
}

TEST_F(IntFrameTest, ViewSettingsRoundTripAndVersion)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Demo_Sales_Overview"));
    auto *label = new TSettingsLabel(&frame);
    label->setObjectName(QStringLiteral("Label"));
    label->SetText(QStringLiteral("kept"));
    frame.SaveSettings(file);
    const TRegistryIni ini(file);
    // The frame writes its version beside the settings of its objects; -1 would show that the
    // entry is absent.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Frame"), QStringLiteral("Version"), -1), 1);
    frame.LoadSettings(file, false);
    EXPECT_EQ(label->Loaded, QStringLiteral("kept"));
    // Cleared first, since the text from the earlier load would otherwise look like a successful
    // second one.
    label->Loaded.clear();
    // The file was saved with version 1. A frame of version 2 does not hand those settings to its
    // objects, so Loaded stays empty.
    frame.SetVersion(2);
    frame.LoadSettings(file, false);
    EXPECT_TRUE(label->Loaded.isEmpty());
}

TEST_F(IntFrameTest, MissingSettingsFileReadsNothingAndWritesNothing)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("none"));
    frame.LoadSettings(file, true);
    // Loading must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(IntFrameTest, PrintWithNothingPrintable)
{
    // Created before Print, so that the message is caught by the recorder.
    TestSupport::MessageRecorder messages;
    AddLabel(QStringLiteral("a"));
    frame.Print();
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Nothing to print.")});
}

TEST_F(IntFrameTest, ClearFreesEverything)
{
    frame.Init();
    // The grid is nested in the panel, so Clear has to deal with a child of a component as well as
    // with the frame's direct children.
    new TIntGrid(frame.Panel());
    AddLabel(QStringLiteral("a"));
    frame.Clear();
    EXPECT_TRUE(frame.OwnedComponents().isEmpty());
}

// Objects that free others (listed before or after them, parents of their columns) leave nothing
// behind and nothing freed twice.
TEST_F(IntFrameTest, ClearFreesObjectsThatFreeOthers)
{
    frame.Init();
    TIntLabel *before = AddLabel(QStringLiteral("a"));
    auto *freeing = new TFreeingLabel(&frame);
    freeing->Other = before;
    auto *table = new TIntTable(&frame);
    new TIntTableColumn(table);
    new TIntTableColumn(table);
    // Made after the table, and pointing at it: freeing this label takes the table and its columns
    // along while Clear is still at work.
    auto *last = new TFreeingLabel(&frame);
    last->Other = table;
    // Tells that the table is gone without touching freed memory, which a plain pointer could not
    // do.
    const QPointer<TIntTable> guard(table);
    frame.Clear();
    EXPECT_TRUE(frame.OwnedComponents().isEmpty());
    EXPECT_TRUE(guard.isNull());
}

TEST_F(IntFrameTest, LoadOptionObjectsSortsByName)
{
    // Zed is created first, so the expected order can come only from sorting.
    AddLabel(QStringLiteral("b"))->setObjectName(QStringLiteral("Zed"));
    AddLabel(QStringLiteral("a"))->setObjectName(QStringLiteral("Alpha"));
    QStringList names;
    QList<QObject *> objects;
    frame.LoadOptionObjects(names, objects, QStringLiteral("EditCut"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zed")}));
    // The frame itself has the option ioEditPaste by default, and so it is the one listed here.
    // The second call also replaces the names left by the first.
    frame.LoadOptionObjects(names, objects, QStringLiteral("EditPaste"));
    EXPECT_EQ(names, QStringList{QStringLiteral("IntFrame")});
}

// A local send asks the frame whether it owns the sender without listing its components: the
// answer must be the list's for every object below the frame and for those outside it.
TEST_F(IntFrameTest, OwnsExactlyTheComponentsItLists)
{
    frame.Init();
    auto *grid = new TIntGrid(frame.Panel());
    grid->setObjectName(UniqueComponentName(grid));
    auto *table = new TIntTable(&frame);
    table->setObjectName(UniqueComponentName(table));
    auto *column = new TIntTableColumn(table);
    column->SetField(QStringLiteral("Region"));
    AddLabel(QStringLiteral("a"));
    new QObject(table); // a part of a component, not a component
    QObject outside;
    TIntLabel stray;

    const QObjectList listed = frame.MessengerComponents();
    // findChildren searches all levels, so the column below the table is included; the assertion
    // makes sure of that before the loop relies on it.
    QObjectList below = frame.findChildren<QObject *>();
    ASSERT_TRUE(below.contains(column));
    // Two objects outside the frame and the frame itself join the comparison, so wrong positive
    // answers are noticed too.
    below << &outside << &stray << &frame;
    for (const QObject *object : std::as_const(below)) {
        EXPECT_EQ(frame.MessengerOwns(object), listed.contains(object))
            << object->metaObject()->className();
    }
    EXPECT_EQ(MessengerFrameOf(column), &frame);
    EXPECT_EQ(MessengerFrameOf(grid), &frame);
}

// Counts the calls, so that a fix-up run twice would be noticed as well as one left out.
class TNormalisedLabel : public TIntLabel, public ILoadedObject
{
public:
    using TIntLabel::TIntLabel;
    void NormaliseLoaded() override { ++Calls; }
    int Calls = 0;
};

TEST_F(IntFrameTest, NormaliseCallsTheObjectsOwnFixUps)
{
    auto *label = new TNormalisedLabel(&frame);
    label->setObjectName(QStringLiteral("Normalised"));
    frame.NormaliseLoadedObjects();
    EXPECT_EQ(label->Calls, 1);
}

// Notes the frame it is given and opens nothing, so the tests run without a user.
class TRecordingDialogs : public IFrameSettingsDialogs
{
public:
    void OpenLoadSettings(TIntFrame *frame) override { Loads.append(frame); }
    void OpenSaveSettings(TIntFrame *frame) override { Saves.append(frame); }
    QList<TIntFrame *> Loads;
    QList<TIntFrame *> Saves;
};

TEST_F(IntFrameTest, SettingsDialogsOpenForTheWorksheetOfTheObject)
{
    TRecordingDialogs dialogs;
    SetFrameSettingsDialogs(&dialogs);
    TIntLabel *label = AddLabel(QStringLiteral("a"));
    OpenLoadSettingsDialog(label);
    OpenSaveSettingsDialog(&frame);
    // An object that belongs to no frame opens no dialog: Loads keeps the single entry that came
    // from the label.
    QObject stranger;
    OpenLoadSettingsDialog(&stranger);
    // The handler is a local object, so it is unregistered before it goes out of scope.
    SetFrameSettingsDialogs(nullptr);
    EXPECT_EQ(dialogs.Loads, QList<TIntFrame *>{&frame});
    EXPECT_EQ(dialogs.Saves, QList<TIntFrame *>{&frame});
}

TEST_F(IntFrameTest, IsOnShownTabFollowsTheShownPages)
{
    auto *tabs = new QTabWidget(&frame);
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs->addTab(first, QStringLiteral("1"));
    tabs->addTab(second, QStringLiteral("2"));
    auto *onFirst = new TIntLabel(first);
    auto *onSecond = new TIntLabel(second);
    // The first page added to a QTabWidget becomes the current one. The frame is never shown here,
    // so the answer depends on the current page and not on actual visibility.
    EXPECT_TRUE(IsOnShownTab(onFirst));
    EXPECT_FALSE(IsOnShownTab(onSecond));
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(IsOnShownTab(onFirst));
    // An object that lies on no tab page counts as shown.
    EXPECT_TRUE(IsOnShownTab(AddLabel(QStringLiteral("plain"))));
}

} // namespace
