/*
 * Opens worksheet texts through a TIntFrame against a test server and checks what comes of them:
 * the objects created, the requests sent, the messages shown and the text saved again. A test
 * hands its text to Serve, which turns it into a GET FILE rule; SetFileName and Load then fetch
 * and read it, and the objects are looked up by name among those the frame owns. The fixture rules
 * and the phone switches have to be in place before Load, which does its work on them at once.
 * GlobalConnection and DesktopMode are globals shared with other tests, so TearDown resets them
 * after each test.
 */
#include "ClassRegistry.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntImage.h"
#include "IntLabel.h"
#include "IntLine.h"
#include "IntPanel.h"
#include "IntVertScrollBox.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilFrameFile.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// A listener on the worksheet's message bus, no class of the program: notes the kinds of the
// messages the worksheet's components receive, and whether the worksheet was still loading. The
// bus reaches registered components only, so the test registers it as one.
class TMessageListener : public QWidget, public IMessengerReceiver
{
    Q_OBJECT

public:
    explicit TMessageListener(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // Adds one entry to both lists for each message, so the same index in Kinds and LoadingSeen
    // means the same message.
    void SetMessenger(const TMessenger &messenger) override
    {
        Kinds.append(messenger.Kind());
        // The first cast guards the second: with an owner that is no TIntFrame, false is noted
        // instead of a null pointer being followed.
        LoadingSeen.append(qobject_cast<TIntFrame *>(ComponentOwner(this)) &&
                           qobject_cast<TIntFrame *>(ComponentOwner(this))->Loading());
    }
    QList<TMessengerKind> Kinds;
    QList<bool> LoadingSeen;
};

// Puts a line in double quotes for a record of the fixture text, so a\b"c becomes "a\\b\"c".
QString Quoted(const QString &line)
{
    QString text = line;
    // Backslashes go first. The other way round, the backslash just put before a quote would
    // itself be doubled.
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'"', QLatin1String("\\\""));
    return u'"' + text + u'"';
}

// A GET FILE rule that answers the file with the lines of the text.
QString FileRule(const QString &file, const QStringList &lines)
{
    // The file name goes in as it is, without the escaping the records get: Demo\Hand gives match
    // FILE=[App\Demo\Hand].
    QString rule = QStringLiteral("rule GET FILE\nmatch FILE=[App\\") + file +
                   QStringLiteral("]\noutput OK\nfield Text String\n");
    for (const QString &line : lines)
        rule += QStringLiteral("record ") + Quoted(line) + u'\n';
    // A file without lines is said to have no records, rather than leaving the rule with a field
    // and nothing after it.
    if (lines.isEmpty())
        rule += QStringLiteral("empty records\n");
    return rule;
}

// Splits at line breaks and drops the empty lines at the end only: "a\n\nb\n" gives "a", "" and
// "b", and an empty text gives an empty list, which FileRule answers with empty records.
QStringList Lines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A frame connected to its own server, made anew for each test. The frame is the last member and
// so is destroyed first, while the connection and the server still exist.
class FrameFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        // A fatal failure here ends SetUp and skips the test body; TearDown still runs.
        ASSERT_TRUE(server.start());
        TestSupport::ConnectTo(connection, server);
        connection.SetDatabase(QStringLiteral("Demo"));
        connection.SetDesigner(true);
        GlobalConnection = &connection;
        InitFolders();
        frame.setObjectName(QStringLiteral("Frame_1"));
        frame.resize(1000, 700);
    }
    // The connection is a member of the fixture, so the global pointer would dangle once the test
    // is gone. DesktopMode is put back because the phone tests turn it off and the next test in
    // the process would inherit that.
    void TearDown() override
    {
        GlobalConnection = nullptr;
        DesktopMode = true;
    }

    // The golden text is read from the source tree. The bad text cases depend on its line count
    // and on exact strings in it, so a change to that file can alter what they test.
    QString Handwritten() const
    {
        return TestSupport::readTextFile(
            TestSupport::sourcePath(QStringLiteral("tests/worksheet/golden/handwritten.txt")));
    }

    // Answers GET FILE for this one file and SET FILE for whatever file is saved. A failed
    // assertion leaves only this method, and the test goes on after the call.
    void Serve(const QString &file, const QString &text)
    {
        ASSERT_TRUE(server.loadFixtures(FileRule(file, Lines(text)) +
                                        QStringLiteral("rule SET FILE\noutput OK\n")));
    }

    // Null both when the frame owns no object of that name and when the object is of another
    // class, so one null check in a test covers name and type.
    template<class T>
    T *Find(const QString &name) const
    {
        return qobject_cast<T *>(FindOwnedComponent(&frame, name));
    }

    TestServer server;
    TConnection connection;
    TIntFrame frame;
};

TEST_F(FrameFileTest, RequestLines)
{
    EXPECT_EQ(FrameFileLine(QStringLiteral("Sales\\Overview")),
              QStringLiteral("FILE=[App\\Sales\\Overview]"));
    // The line break at the end of the text adds no third TEXT line, and brackets and spaces
    // within a line are sent unchanged.
    EXPECT_EQ(SaveFileInput(QStringLiteral("A"), QStringLiteral("x = [1]\ny=2\n")),
              (QStringList{QStringLiteral("SET FILE"), QStringLiteral("FILE=[App\\A]"),
                           QStringLiteral("TEXT=x = [1]"), QStringLiteral("TEXT=y=2")}));
}

TEST_F(FrameFileTest, ViewSettingsFileName)
{
    // The backslash of the worksheet's path becomes an underscore, so the settings lie directly in
    // the folder and not in a subfolder.
    EXPECT_EQ(ViewSettingsFileName(QStringLiteral("Demo"), QStringLiteral("Sales\\Overview")),
              QDir(WorksheetsFolder).filePath(QStringLiteral("Demo_Sales_Overview")));
}

TEST_F(FrameFileTest, OpensAndSavesTheHandwrittenTextUnchanged)
{
    const QString text = Handwritten();
    ASSERT_FALSE(text.isEmpty());
    Serve(QStringLiteral("Demo\\Hand"), text);
    frame.SetFileName(QStringLiteral("Demo\\Hand"));
    ASSERT_TRUE(frame.Load(true));
    EXPECT_TRUE(frame.Start());
    EXPECT_EQ(server.lastRequest().body,
              QByteArray("GET FILE\r\nFILE=[App\\Demo\\Hand]\r\nUid=U1\r\n"));
    // The name on the text's first line is not taken over; the frame keeps the one given in SetUp,
    // which is why the expected first line is replaced further down.
    EXPECT_EQ(frame.objectName(), QStringLiteral("Frame_1"));

    // Everything came back where the text puts it.
    ASSERT_NE(frame.Panel(), nullptr);
    EXPECT_EQ(frame.PanelWidth(), 200);
    auto *grid = Find<TIntGrid>(QStringLiteral("GridWorksheet"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColumnCollection()->Count(), 2);
    EXPECT_EQ(grid->RowCollection()->Count(), 3);
    auto *title = Find<TIntLabel>(QStringLiteral("LabelTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), QStringLiteral("Sales \u00DCberblick"));
    EXPECT_TRUE(title->Margin());
    EXPECT_EQ(title->BorderWidth(), 1.5);
    QRect cells;
    ASSERT_TRUE(grid->FindControl(title, cells));
    // A QRect made of two points includes both corners: the title covers columns 0 and 1 of row 0.
    EXPECT_EQ(cells, QRect(QPoint(0, 0), QPoint(1, 0)));
    auto *image = Find<TIntImage>(QStringLiteral("ImageLogo"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Action(), ButtonActions::baOpen);
    EXPECT_EQ(image->Picture().size(), QSize(4, 4));
    auto *line = Find<TIntLine>(QStringLiteral("LineRule"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LineType(), TIntLine::Bottom);
    auto *box = Find<TIntVertScrollBox>(QStringLiteral("ScrollBox"));
    ASSERT_NE(box, nullptr);
    auto *note = Find<TIntLabel>(QStringLiteral("LabelNote"));
    ASSERT_NE(note, nullptr);
    QCoreApplication::processEvents();
    // An object nested in the scroll box belongs to the box's content widget, not to the box
    // itself.
    EXPECT_EQ(note->parentWidget(), box->Content());

    frame.show();
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, QStringLiteral("worksheet-desktop"));

    ASSERT_TRUE(frame.Save());
    QByteArray expected("SET FILE\r\nFILE=[App\\Demo\\Hand]\r\n");
    // The worksheet keeps its own name; everything else comes back as it was written.
    QStringList lines = Lines(text);
    lines[0] = QStringLiteral("object Frame_1: TIntFrame");
    for (const QString &l : std::as_const(lines))
        expected += "TEXT=" + l.toUtf8() + "\r\n";
    expected += "Uid=U1\r\n";
    // Compared as std::string, so that gtest prints a mismatch as readable lines.
    EXPECT_EQ(QString::fromUtf8(server.lastRequest().body).toStdString(),
              QString::fromUtf8(expected).toStdString());
}

// Even an empty file loads, and it sends exactly two messages, in this order. Both arrive while
// Loading() is still true; it is false once Load has returned. The listener is owned by the frame
// before Load and has to outlive it.
TEST_F(FrameFileTest, TellsTheObjectsInOrderWhileLoading)
{
    Serve(QStringLiteral("Empty"), QString());
    GlobalClassRegistry().Register<TMessageListener>();
    auto *probe = new TMessageListener(&frame);
    probe->setObjectName(QStringLiteral("Probe"));
    frame.SetFileName(QStringLiteral("Empty"));
    ASSERT_TRUE(frame.Load(false));
    EXPECT_EQ(probe->Kinds, (QList<TMessengerKind>{mkFilterSync, mkFrameLoaded}));
    EXPECT_EQ(probe->LoadingSeen, (QList<bool>{true, true}));
    EXPECT_FALSE(frame.Loading());
}

// A request the server refuses makes Load return false and show a message, and leaves neither
// Start() nor Loading() set.
TEST_F(FrameFileTest, FailedRequestLeavesTheFrame)
{
    TestSupport::MessageRecorder messages;
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule GET FILE\noutput Error: No file.\n")));
    frame.SetFileName(QStringLiteral("Missing"));
    EXPECT_FALSE(frame.Load(true));
    EXPECT_FALSE(frame.Start());
    EXPECT_FALSE(frame.Loading());
    EXPECT_FALSE(messages.messages().isEmpty());
}

// Unlike a refused request, an OK reply that lacks the Text field fails without a message.
TEST_F(FrameFileTest, ReplyWithoutTextColumnFailsSilently)
{
    TestSupport::MessageRecorder messages;
    ASSERT_TRUE(
        server.loadFixtures(QStringLiteral("rule GET FILE\noutput OK\nfield Name String\n")));
    frame.SetFileName(QStringLiteral("Odd"));
    EXPECT_FALSE(frame.Load(false));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// One way to damage the handwritten text. The text is cut first and the replacement is then made
// in what is left.
struct BadTextCase
{
    const char *name;
    int keepLines;        // lines of the handwritten text kept (0: all)
    const char *replace;  // text replaced …
    const char *with;     // … by this
    bool loads;           // Load's result
    const char *survivor; // an object that must have been read
};

class FrameFileBadText : public FrameFileTest, public ::testing::WithParamInterface<BadTextCase>
{
};

// Text that breaks off or cannot be parsed makes Load return false with one message, but objects
// read up to there stay in the frame. An unknown class or property does not stop the reading, and
// Load returns true.
TEST_P(FrameFileBadText, OpensAsFarAsItCanBeRead)
{
    TestSupport::MessageRecorder messages;
    const BadTextCase &c = GetParam();
    QString text = Handwritten();
    if (c.keepLines > 0)
        text = Lines(text).mid(0, c.keepLines).join(u'\n');
    text.replace(QString::fromUtf8(c.replace), QString::fromUtf8(c.with));
    Serve(QStringLiteral("Bad"), text);
    frame.SetFileName(QStringLiteral("Bad"));
    EXPECT_EQ(frame.Load(false), c.loads);
    if (!c.loads)
        EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error loading components.")});
    EXPECT_NE(FindOwnedComponent(&frame, QString::fromUtf8(c.survivor)), nullptr);
}

// The last argument names each test after its case. gtest needs these names to be unique and made
// of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameFileBadText,
    ::testing::Values(
        BadTextCase{"Truncated", 40, "", "", false, "LabelFilters"},
        BadTextCase{"BrokenValue", 0, "Text = 'Notes'", "Text = 'Notes", false, "LabelTitle"},
        BadTextCase{"UnknownClass", 0, "TIntLine", "TIntFancyLine", true, "LabelNote"},
        BadTextCase{"UnknownProperty", 0, "LineType = Bottom", "Wobble = 3", true, "LineRule"}),
    [](const auto &info) { return std::string(info.param.name); });

// The two by two layout is expected in reading order, row by row: First and Second from the top
// row, then Wide from the second. Three objects with a spacer before, between and after them make
// 2 * 3 + 1 = 7 rows, objects in the odd ones.
TEST_F(FrameFileTest, PhoneStacksTheLayoutIntoOneColumn)
{
    const QString text = QStringLiteral(R"(object IntFrame: TIntFrame
  object GridWorksheet: TIntGrid
    Align = Client
    ColumnCollection = <
      item
        Value = 50.000000000000000000
      end
      item
        Value = 50.000000000000000000
      end>
    RowCollection = <
      item
        Value = 50.000000000000000000
      end
      item
        Value = 50.000000000000000000
      end>
    ControlCollection = <
      item
        Control = First
      end
      item
        Column = 1
        Control = Second
      end
      item
        Control = Wide
        ColumnSpan = 2
        Row = 1
      end>
    ExpandStyle = FixedSize
    object First: TIntLabel
      Align = Client
      Text = 'First'
      Color = claWhite
    end
    object Second: TIntLabel
      Align = Client
      Text = 'Second'
      Color = claWhite
    end
    object Wide: TIntGrid
      Align = Client
      Color = claLightblue
    end
  end
end)");
    Serve(QStringLiteral("Phone"), text);
    // Both switches come before Load, because the layout is already restacked when Load returns.
    DesktopMode = false;
    connection.SetPhone(true);
    frame.resize(400, 700);
    // The worksheet is on screen before it loads, as in its tab.
    frame.show();
    frame.SetFileName(QStringLiteral("Phone"));
    ASSERT_TRUE(frame.Load(false));
    // The designed grid is gone, while the objects it held live on in the stack.
    EXPECT_EQ(FindOwnedComponent(&frame, QStringLiteral("GridWorksheet")), nullptr);
    TIntVertScrollBox *box = nullptr;
    for (QObject *child : frame.children()) {
        if (auto *b = qobject_cast<TIntVertScrollBox *>(child))
            box = b;
    }
    ASSERT_NE(box, nullptr);
    TIntGrid *stack = nullptr;
    for (QObject *child : box->Content()->children()) {
        if (auto *g = qobject_cast<TIntGrid *>(child))
            stack = g;
    }
    ASSERT_NE(stack, nullptr);
    // spacer, First, spacer, Second, spacer, Wide (met twice, added once), spacer
    ASSERT_EQ(stack->RowCollection()->Count(), 7);
    ASSERT_EQ(stack->ColumnCollection()->Count(), 1);
    const QStringList expected{
        QString(), QStringLiteral("First"), QString(), QStringLiteral("Second"),
        QString(), QStringLiteral("Wide"),  QString()};
    for (int row = 0; row < 7; ++row) {
        // Looks up the item covering column 0 of this row; a negative index would mean an empty
        // cell.
        const int index = CoveringItem(stack->ControlCollection()->CellItems(), 0, row);
        ASSERT_GE(index, 0) << row;
        QWidget *object = stack->ControlCollection()->ControlItem(index)->Control();
        if (expected.at(row).isEmpty()) {
            EXPECT_NE(qobject_cast<TIntLine *>(object), nullptr) << row;
            EXPECT_EQ(stack->RowCollection()->SizeItem(row)->Value(), 32);
        } else {
            EXPECT_EQ(object->objectName(), expected.at(row));
            // Qt calls a widget visible only if its ancestors are shown too, so this also checks
            // the stack and box around it.
            EXPECT_TRUE(object->isVisible()) << row;
        }
    }
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(stack->isVisible());
    EXPECT_EQ(stack->Margins()->Left(), 32);
    EXPECT_EQ(stack->Align(), TControl::MostTop);
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, QStringLiteral("worksheet-phone"));
}

// With a single object there is nothing to stack, so the designed grid stays even on a phone.
TEST_F(FrameFileTest, PhoneKeepsALayoutWithOneObject)
{
    const QString text = QStringLiteral(R"(object IntFrame: TIntFrame
  object GridWorksheet: TIntGrid
    Align = Client
    ControlCollection = <
      item
        Control = Only
      end>
    ExpandStyle = FixedSize
    object Only: TIntLabel
      Text = 'Only'
    end
  end
end)");
    Serve(QStringLiteral("One"), text);
    DesktopMode = false;
    connection.SetPhone(true);
    frame.SetFileName(QStringLiteral("One"));
    ASSERT_TRUE(frame.Load(false));
    EXPECT_NE(FindOwnedComponent(&frame, QStringLiteral("GridWorksheet")), nullptr);
}

} // namespace

#include "FrameFileTest.moc"
