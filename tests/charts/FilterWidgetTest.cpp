/*
 * Checks filters as widgets: how they paint, when a press or click opens their dialog, and how
 * their properties pass through worksheet text. The fixture puts an items filter and a tree filter
 * side by side on a frame and registers a recorder in place of real dialogs, so opening one only
 * adds the filter to a list. Painting is judged by single pixels or by the box around the text,
 * which needs the frame shown and aligned first. Text tests write components out, compare them
 * with stored files or lines, and read them into fresh frames.
 */
#include "ChartClasses.h"
#include "FilterDialogs.h"
#include "FilterTestSupport.h"
#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QImage>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Records which filters asked for their dialog.
class TRecordingFilterDialogs : public IFilterDialogs
{
public:
    QList<QObject *> Opened;
    void OpenItemsFilter(TIntItemsFilter *filter) override { Opened.append(filter); }
    void OpenTreeFilter(TIntTreeFilter *filter) override { Opened.append(filter); }
    void OpenFieldFilter(TIntFieldFilter *filter) override { Opened.append(filter); }
    void OpenAttributesFilter(TIntAttributesFilter *filter) override { Opened.append(filter); }
};

// Places a control that stands at its own position (not aligned).
void Place(TControl *control, int x, int y, int width, int height)
{
    // Alignment is switched off first, so that the position and size set next are the control's
    // own and not its parent's layout.
    control->SetAlign(TControl::None);
    control->Position()->SetX(x);
    control->Position()->SetY(y);
    control->SetSize(width, height);
}

class FilterWidget : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        // The registration and DesktopMode are both global. The recorder is a member of the
        // fixture, so TearDown unregisters it, and it restores the mode because tests set it
        // either way.
        SetFilterDialogs(&Dialogs);
        FormerDesktop = DesktopMode;
        Frame.resize(420, 160);
        Items = new TIntItemsFilter(&Frame);
        Items->setObjectName(u"Filter1"_s);
        Items->SetReference(u"Region"_s);
        Place(Items, 10, 10, 190, 140);
        Tree = new TIntTreeFilter(&Frame);
        Tree->setObjectName(u"TreeFilter1"_s);
        Tree->SetReference(u"Product=Groups"_s);
        Place(Tree, 220, 10, 190, 140);
    }
    void TearDown() override
    {
        SetFilterDialogs(nullptr);
        DesktopMode = FormerDesktop;
    }

    TestSupport::MessageRecorder Messages;
    TRecordingFilterDialogs Dialogs;
    bool FormerDesktop = true;
    TIntFrame Frame;
    TIntItemsFilter *Items = nullptr;
    TIntTreeFilter *Tree = nullptr;
};

TEST_F(FilterWidget, BothFiltersPainted)
{
    Items->Init();
    // Init sets the alignment to Client and empties the reference, so the place and the reference
    // given in SetUp have to be set again after it.
    Place(Items, 10, 10, 190, 140);
    Items->SetReference(u"Region"_s);
    Items->SetItems(QStringList{u"R1=Northern region"_s, u"R2=Southern region"_s});
    Items->SetFormat(ffNameCaption);
    Tree->Init();
    Place(Tree, 220, 10, 190, 140);
    Tree->SetReference(u"Product=Groups"_s);
    Tree->SetColor(0xFF1BA1E2);
    Tree->SetItems(QStringList{u"SUM:Office=Office supplies"_s, u"ITEM:P1=Pen"_s});
    Tree->SetFormat(ffCaption);
    Frame.show();
    Frame.AlignChildren();
    const QString path = TestSupport::saveScreenshot(&Frame, u"filters-items-and-tree"_s);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // The coloured tree filter is filled blue inside its grey border.
    EXPECT_EQ(image.pixelColor(300, 130).rgb(), QColor(0x1B, 0xA1, 0xE2).rgb());
    EXPECT_NE(image.pixelColor(220, 80).rgb(), QColor(0x1B, 0xA1, 0xE2).rgb());
}

TEST_F(FilterWidget, ColourBackToNoneDrawsThePlainButton)
{
    Tree->SetColor(0xFF1BA1E2);
    // This colour value stands for no colour here: the button goes back to its plain look and is
    // not filled black. The pixel below is in the filter's own coordinates, since the filter and
    // not the frame is grabbed.
    Tree->SetColor(0xFF000000);
    Frame.show();
    Frame.AlignChildren();
    const QImage image = Tree->grab().toImage();
    EXPECT_NE(image.pixelColor(90, 120).rgb(), QColor(0x1B, 0xA1, 0xE2).rgb());
}

TEST_F(FilterWidget, MarginIsTwoOnEverySide)
{
    Items->SetMargin(true);
    EXPECT_TRUE(Items->Margin());
    // Margin is worked out from the sides, so changing one of them from 2 to 3 is enough to make
    // it false.
    Items->Margins()->SetLeft(3);
    EXPECT_FALSE(Items->Margin());
}

TEST_F(FilterWidget, PressOpensTheDialogOnTheDesktop)
{
    DesktopMode = true;
    Frame.show();
    QTest::mousePress(Items, Qt::LeftButton, {}, QPoint(20, 20));
    // On the desktop the press alone opens the dialog, with no release needed, and the right
    // button counts as well as the left.
    QTest::mousePress(Tree, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(Dialogs.Opened, QList<QObject *>({Items, Tree}));
}

TEST_F(FilterWidget, ClickOpensTheDialogOnThePhone)
{
    DesktopMode = false;
    Frame.show();
    Frame.AlignChildren();
    QTest::mousePress(Items, Qt::LeftButton, {}, QPoint(20, 20));
    // With DesktopMode off a press does nothing yet; the dialog opens on release.
    EXPECT_TRUE(Dialogs.Opened.isEmpty());
    QTest::mouseRelease(Items, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Dialogs.Opened, QList<QObject *>({Items}));
}

TEST_F(FilterWidget, FixedFilterOpensNothing)
{
    DesktopMode = true;
    Items->SetFixed(true);
    Frame.show();
    QTest::mouseClick(Items, Qt::LeftButton, {}, QPoint(20, 20));
    // Fixed is checked inside OpenDialog too, so a direct call is refused just as a click is.
    Items->OpenDialog();
    EXPECT_TRUE(Dialogs.Opened.isEmpty());
}

TEST_F(FilterWidget, WithoutRegisteredDialogsAClickDoesNothing)
{
    // Opening has to cope with no dialogs being registered: the click is dropped without a message
    // to the user.
    SetFilterDialogs(nullptr);
    DesktopMode = true;
    Frame.show();
    QTest::mouseClick(Items, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(FilterWidget, WorksheetTextRoundTrip)
{
    Items->SetCaption(u"Sales region"_s);
    Items->SetDay(true);
    Items->SetMultiSelect(false);
    // The two flags combine to the mask 0x5 that the copy is checked for below.
    Items->SetDetails(fdName | fdCaption2);
    Items->SetItems(u"North=Northern region"_s);
    Tree->SetLevel(2);
    Tree->SetUseFactor(true);
    Tree->SetInvisibles(false);
    Tree->SetSubtree(u"Office"_s);
    Tree->SetOrientation(foHorizontal);
    Tree->SetItems(QStringList{u"SUM:Office=Office"_s, u"ITEM:P1=Pen"_s});
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    // The whole text is compared, so a change in property order, in which defaults are left out or
    // in how values are spelled fails here.
    EXPECT_EQ(text, TestSupport::readTextFile(
                        TestSupport::sourcePath(u"tests/charts/golden/filters-worksheet.txt"_s)));

    // Reading into a fresh frame shows that the text alone carries the state; nothing can be left
    // over from the original filters.
    TIntFrame copy;
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *items = copy.findChild<TIntItemsFilter *>(u"Filter1"_s);
    auto *tree = copy.findChild<TIntTreeFilter *>(u"TreeFilter1"_s);
    ASSERT_TRUE(items && tree);
    EXPECT_EQ(items->Items(), QStringList({u"North=Northern region"_s}));
    EXPECT_EQ(items->Caption(), u"Sales region"_s);
    EXPECT_EQ(items->Reference(), u"Region"_s);
    EXPECT_FALSE(items->MultiSelect());
    EXPECT_EQ(items->DetailsMask(), 0x5);
    EXPECT_EQ(items->Text(), u"Sales region:\nNorth"_s);
    EXPECT_EQ(tree->Level(), 2);
    EXPECT_TRUE(tree->UseFactor());
    // The horizontal orientation puts header and entries on one line. With no caption set, the
    // header is Product, taken from the reference Product=Groups, and the entries show names, so
    // P1 and not Pen.
    EXPECT_EQ(tree->Text(), u"Product: Office, P1"_s);
}

// The box of the pixels of the filter that the test counts as ink.
QRect FilterInk(TIntFilterControl *filter, const std::function<bool(QRgb)> &ink)
{
    const QImage image = filter->grab().toImage();
    QRect box;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            if (ink(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The button text follows all five text settings: font, colour, both alignments and wrapping.
TEST_F(FilterWidget, ButtonTextFollowsItsTextSettings)
{
    Items->SetCaption(u"Region"_s);
    Items->SetItems(QStringList{u"North=North"_s, u"South=South"_s});
    Items->SetOrientation(foHorizontal); // "Region: North, South" on one line unless wrapped
    // At 120 pixels the single line is too wide for the button, so switching WordWrap on has
    // something to break. The white fill set next gives the dark text a clear background.
    Place(Items, 10, 10, 120, 140);
    Items->SetColor(0xFFFFFFFF);
    Frame.show();
    Frame.AlignChildren();
    const auto dark = [](QRgb pixel) { return qGray(pixel) < 110; };
    const auto red = [](QRgb pixel) {
        // The later font colour 0xFFE81123 has red 232, green 17 and blue 35 and so passes, while
        // black text fails on its red part.
        return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
    };
    EXPECT_EQ(Items->TextSettings()->HorzAlign(), TTextSettings::Leading);
    EXPECT_EQ(Items->TextSettings()->VertAlign(), TTextSettings::Leading);
    EXPECT_FALSE(Items->TextSettings()->WordWrap());
    const QRect plain = FilterInk(Items, dark);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_LT(plain.top(), 12) << "from the top";
    EXPECT_LT(plain.left(), 12) << "from the left";

    Items->TextSettings()->SetWordWrap(true);
    const QRect wrapped = FilterInk(Items, dark);
    // Half as much again rules out small differences in drawing: with a plain height of 10, the
    // wrapped box must be higher than 15, which takes a second line.
    EXPECT_GT(wrapped.height(), plain.height() * 3 / 2) << "wrapped onto more lines";

    Items->TextSettings()->Font()->SetSize(20);
    Items->TextSettings()->Font()->SetStyle(TFont::fsBold);
    const QRect large = FilterInk(Items, dark);
    EXPECT_GT(large.height(), wrapped.height());

    Items->TextSettings()->SetVertAlign(TTextSettings::Trailing);
    Items->TextSettings()->SetHorzAlign(TTextSettings::Center);
    Items->TextSettings()->SetFontColor(0xFFE81123);
    // Searching for red ink checks the new font colour together with the position, as the box
    // would be empty if the colour had not been applied.
    const QRect moved = FilterInk(Items, red);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_GT(moved.bottom(), Items->height() - 14) << "at the bottom";
    // Centres are compared with a tolerance of 8 pixels, because the ink of a text rarely fills
    // its line evenly on both sides.
    EXPECT_NEAR(QRectF(moved).center().x(), Items->width() / 2.0, 8) << "centred";
    TestSupport::saveScreenshot(Items, u"filter-text-settings"_s);

    // Kept in the worksheet text under TextSettings; no flat WordWrap is written.
    QString text;
    ASSERT_TRUE(ComponentToText(Items, text));
    for (const QString &line :
         {u"TextSettings.Font.Size = 20.000000000000000000"_s,
          u"TextSettings.Font.Style = [fsBold]"_s, u"TextSettings.FontColor = xFFE81123"_s,
          u"TextSettings.HorzAlign = Center"_s, u"TextSettings.VertAlign = Trailing"_s,
          u"TextSettings.WordWrap = True"_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
}

// Older worksheet texts hold the filters' flat WordWrap: it is read into the text settings, and
// the text written back names only those.
TEST(FilterOlderTexts, FlatWordWrapIsReadIntoTheTextSettings)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    // Covers all four filter classes, a name in lower case, and a value that is no boolean. The
    // last must leave wrapping off without stopping the read.
    const struct
    {
        const char *ClassName;
        const char *Line;
        bool Wraps;
    } cases[] = {
        {"TIntItemsFilter", "WordWrap = True", true},
        {"TIntTreeFilter", "wordwrap = True", true},
        {"TIntAttributesFilter", "WordWrap = True", true},
        {"TIntFieldFilter", "WordWrap = True", true},
        {"TIntItemsFilter", "WordWrap = False", false},
        {"TIntItemsFilter", "WordWrap = Maybe", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ClassName) + ": " + c.Line);
        // The old line stands between Caption and Print, so the checks on those two show that the
        // properties before and after it are still read.
        const QString text = u"object Filter1: "_s + QLatin1String(c.ClassName) +
                             u"\n  Caption = 'Kept'\n  "_s + QLatin1String(c.Line) +
                             u"\n  Print = False\nend\n"_s;
        TIntFrame frame;
        QList<QObject *> read;
        LoadComponentsText(text, &frame, &frame, read);
        ASSERT_EQ(read.size(), 1);
        auto *filter = qobject_cast<TIntFilterControl *>(read.first());
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->TextSettings()->WordWrap(), c.Wraps);
        EXPECT_EQ(filter->Caption(), u"Kept"_s);
        EXPECT_FALSE(filter->Print());
        QString written;
        ASSERT_TRUE(ComponentToText(filter, written));
        // The line break and indent in the search text matter: they match a flat WordWrap line but
        // not the one that begins with TextSettings.
        EXPECT_FALSE(written.contains(u"\n  WordWrap"_s)) << written.toStdString();
        // Wrapping is written only when it is on, so for the False and Maybe cases the line must
        // be missing.
        EXPECT_EQ(written.contains(u"TextSettings.WordWrap = True"_s), c.Wraps);
    }
}

TEST_F(FilterWidget, AssignCopiesOnlyFromTheSameClass)
{
    TIntItemsFilter other;
    other.SetItemsProperty({u"X="_s});
    // A tree filter as source is ignored without an error, and the selection stays as it was.
    Items->Assign(Tree);
    EXPECT_TRUE(Items->Items().isEmpty());
    Items->Assign(&other);
    EXPECT_EQ(Items->Items(), QStringList({u"X="_s}));
    // Assign takes over empty values too: the reference Region from SetUp is replaced by the empty
    // one of the source.
    EXPECT_TRUE(Items->Reference().isEmpty());
}

} // namespace

namespace {

TEST(FilterInit, NewlyPlacedFilterFillsItsCellAndWraps)
{
    TIntFrame frame;
    auto *filter = new TIntItemsFilter(&frame);
    filter->setObjectName(u"Filter1"_s);
    filter->SetReference(u"Region"_s);
    // Init gives a new filter its starting state and drops a reference set earlier, so code that
    // wants one must set it after this call.
    filter->Init();
    EXPECT_EQ(filter->Align(), TControl::Client);
    EXPECT_TRUE(filter->Reference().isEmpty());
    EXPECT_TRUE(filter->TextSettings()->WordWrap());
    EXPECT_TRUE(qobject_cast<IIntItemNames *>(filter));
    EXPECT_TRUE(qobject_cast<IIntFilter *>(filter));
    EXPECT_TRUE(SupportsIntFilter(filter));
}

} // namespace

namespace {

// The filter panel of the demo's start worksheet, as the sample data holds it, is read and
// written back unchanged, and its filters show their headers.
TEST(FilterStartWorksheet, FilterPanelReadsAndWritesBackUnchanged)
{
    // These tests use no fixture, so they register the classes themselves; the reader needs them
    // to create components from the class names in the text.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    const QString text = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/start-filter-panel.txt"_s));
    TIntFrame frame;
    frame.setObjectName(u"Start"_s);
    ASSERT_TRUE(TextToComponent(&frame, text));
    QString written;
    ASSERT_TRUE(ComponentToText(&frame, written));
    // Reading and writing must be exact inverses for this panel, so that saving a worksheet nobody
    // changed leaves its text the same.
    EXPECT_EQ(written, text);
    auto *areas = frame.findChild<TIntTreeFilter *>(u"FilterAreas"_s);
    ASSERT_TRUE(areas);
    // The header shows the caption, while Dimension still gives the name behind it, so the two may
    // differ. An empty selection is shown as (All).
    EXPECT_EQ(areas->Text(), u"Sales area:\n(All)"_s);
    EXPECT_EQ(areas->Dimension(), u"Region"_s);
}

} // namespace
