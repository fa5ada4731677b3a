/*
 * Loads the demo worksheets Reports\KeyFigures and Start into a TIntFrame against the sample
 * server and checks their values, tile, waterfall and tables. The first and third tests compare
 * figures right after loading. The second and fourth use narrow sizes, record the texts that are
 * painted and pass them to ExpectNumbersWholeOrMarked together with the full texts they may stand
 * for. Components can be looked up once Load has succeeded. The first two tests also fail if any
 * message was recorded on the way.
 */
#include "ChartClasses.h"
#include "Connection.h"
#include "DrawnTexts.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "IntTable.h"
#include "IntTile.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "SampleDataFixture.h"
#include "ServerTestSupport.h"
#include "TableGrid.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class DemoKeyFigures : public SampleDataTest
{
protected:
    // qobject_cast gives null for a component of another class and passes a null through, so
    // callers assert the pointers before using them.
    template<class T>
    static T *Find(TIntFrame &frame, const QString &name)
    {
        return qobject_cast<T *>(FindOwnedComponent(&frame, name));
    }
};

TEST_F(DemoKeyFigures, ReportsKeyFiguresShowValuesTileAndWaterfallRightAfterOpening)
{
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        // The mode is set before the frame is built and loaded, so loading already runs in that
        // mode. A new frame per pass keeps the desktop's state out of the phone pass.
        DesktopMode = desktop;
        TIntFrame frame;
        frame.setObjectName(u"KeyFigures"_s);
        frame.resize(desktop ? QSize(1100, 820) : QSize(400, 800));
        frame.show();
        frame.SetFileName(u"Reports\\KeyFigures"_s);
        ASSERT_TRUE(frame.Load(true));

        auto *revenue = Find<TIntValue>(frame, u"ValueRevenue"_s);
        auto *margin = Find<TIntValue>(frame, u"ValueMargin"_s);
        auto *tile = Find<TIntTile>(frame, u"TileRevenue"_s);
        auto *waterfall = Find<TIntWaterfall>(frame, u"WaterfallMargin"_s);
        ASSERT_TRUE(revenue && margin && tile && waterfall);
        EXPECT_EQ(revenue->ShownText(), u"Revenue\r\n13,814,400"_s);
        EXPECT_EQ(revenue->ActiveArrow(), CellDrawingEnums::arUp);
        // The revenue value also carries its calculated margin.
        EXPECT_EQ(revenue->DirectValue(dkSum, u"Total margin"_s, {}, false).ToDouble(), 3989700);
        // Ties the two values together: 3,989,700 of 13,814,400 is 28.88 percent, shown with one
        // decimal as 28.9.
        EXPECT_EQ(margin->ShownText(), u"Margin %\r\n28.9"_s);
        EXPECT_EQ(tile->Text2(), u"13,814,400"_s);
        EXPECT_EQ(tile->DrawColor(), 0xFF00B050);
        EXPECT_EQ(tile->Spark().Count(), 16);
        ASSERT_TRUE(waterfall->Active());
        ASSERT_EQ(waterfall->Values().size(), 3);
        // The steps add up with the revenue above: 13,814,400 - 9,824,700 leaves 3,989,700, the
        // total margin, which the waterfall holds with a minus sign.
        EXPECT_EQ(waterfall->Values().at(1).Double, -9824700);
        EXPECT_EQ(waterfall->Values().at(2).Double, -3989700);
        EXPECT_EQ(waterfall->Series(3).Labels.last(), u"Margin"_s);

        // A refresh must replace the data, not add to it: appended results would give 6 values and
        // 32 points.
        frame.Refresh();
        EXPECT_EQ(waterfall->Values().size(), 3);
        EXPECT_EQ(tile->Spark().Count(), 16);
        // Handles pending events, such as layout and paint requests, so that the screenshot shows
        // the worksheet in its settled state.
        QCoreApplication::processEvents();
        TestSupport::saveScreenshot(&frame, desktop ? u"demo-reports-keyfigures"_s
                                                    : u"demo-reports-keyfigures-phone"_s);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// Every text drawn that reads as a number or is marked as cut is one of the texts it stands for,
// whole or marked: never a shorter, believable number.
void ExpectNumbersWholeOrMarked(const QStringList &drawn, const QStringList &numbers)
{
    for (const QString &text : drawn) {
        // An empty text has zero '#' in zero characters and would count as marked, hence the
        // isEmpty test; "###" has 3 of 3 and is marked.
        const bool marked =
            text.endsWith(CutMark) || (!text.isEmpty() && text.count(u'#') == text.size());
        // Plain words are skipped, so a caption is checked only if it ends with the mark.
        if (!IsNumberText(text) && !marked)
            continue;
        // One matching entry is enough. A full text missing from the list makes a correct drawing
        // fail, while a needless entry weakens the check unnoticed.
        const bool fits = std::any_of(numbers.cbegin(), numbers.cend(), [&](const QString &whole) {
            return TestSupport::WholeOrMarked(whole, text);
        });
        EXPECT_TRUE(fits) << "drew \"" << text.toStdString() << "\"";
    }
}

// On a phone 450 pixels wide the tile's texts stand apart, and the waterfall's captions keep
// their signs and digits or are marked as cut.
TEST_F(DemoKeyFigures, PhoneLayoutAt450PixelsKeepsTextsApartAndNumbersWhole)
{
    DesktopMode = false;
    TIntFrame frame;
    frame.setObjectName(u"KeyFigures"_s);
    frame.resize(450, 800);
    frame.show();
    frame.SetFileName(u"Reports\\KeyFigures"_s);
    ASSERT_TRUE(frame.Load(true));
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-reports-keyfigures-phone-450"_s);
    auto *tile = Find<TIntTile>(frame, u"TileRevenue"_s);
    auto *waterfall = Find<TIntWaterfall>(frame, u"WaterfallMargin"_s);
    ASSERT_TRUE(tile && waterfall);
    // The first width is the one the layout gave, read before the loop starts resizing the tile.
    for (const int width : {tile->width(), 300, 200, 140}) {
        SCOPED_TRACE(width);
        tile->resize(width, tile->height());
        // With k starting after i, the six texts form 15 pairs, none compared twice or with
        // itself. An empty rectangle takes no room and is left out.
        for (int i = 0; i < 6; ++i) {
            for (int k = i + 1; k < 6; ++k) {
                const QRectF a = tile->TextRect(i);
                const QRectF b = tile->TextRect(k);
                if (!a.isEmpty() && !b.isEmpty())
                    EXPECT_FALSE(a.intersects(b)) << "texts " << i + 1 << " and " << k + 1;
            }
        }
    }
    // Collects the full texts that a drawn number may stand for. Sums go in with both signs, so a
    // sum of 500 admits 500 as well as -500.
    QStringList numbers{FormatNumber(waterfall->Format(), 0)};
    for (const TWaterfallValue &value : waterfall->Values()) {
        numbers.append(FormatNumber(waterfall->Format(), value.Double));
        numbers.append(FormatNumber(waterfall->Format(), value.Sum));
        numbers.append(FormatNumber(waterfall->Format(), -value.Sum));
    }
    numbers.append(waterfall->Series(3).Labels);
    for (int series = 0; series < 4; ++series) {
        for (int point = 0; point < waterfall->Values().size(); ++point)
            numbers.append(waterfall->PointCaption(series, point));
    }
    for (const int width : {450, 250, 160}) {
        SCOPED_TRACE(width);
        // The chart is drawn straight into a recording painter at the given width while the widget
        // keeps its size, so the widget's font has to be set on the painter by hand.
        const QStringList drawn = TestSupport::DrawnTexts([&](QPainter &painter) {
            painter.setFont(waterfall->font());
            waterfall->DrawChart(painter, QRectF(0, 0, width, 260));
        });
        ExpectNumbersWholeOrMarked(drawn, numbers);
    }
    // The worksheet's title, centred, keeps its start when its label is too narrow.
    for (TIntLabel *label : frame.findChildren<TIntLabel *>()) {
        // A label without text would fail the assertion below that something was drawn.
        if (label->Text().isEmpty())
            continue;
        SCOPED_TRACE(label->Text().toStdString());
        label->resize(90, label->height());
        TestSupport::TDrawnTexts device(label->size());
        label->render(&device);
        ASSERT_FALSE(device.Texts().isEmpty());
        // Wrapped or not: the words run on from the start.
        QString text = label->Text();
        // Spaces are removed from both sides, because a line break can take the place of one. Both
        // strings are local copies, so the label's text stays as it is.
        QString drawn = device.Joined();
        EXPECT_TRUE(TestSupport::WholeOrMarked(text.remove(u' '), drawn.remove(u' ')));
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(DemoKeyFigures, StartWorksheetShowsRevenueWithArrowAndMarginWithRing)
{
    TIntFrame frame;
    frame.setObjectName(u"Start"_s);
    frame.resize(1100, 820);
    frame.show();
    frame.SetFileName(u"Start"_s);
    ASSERT_TRUE(frame.Load(true));
    auto *revenue = Find<TIntValue>(frame, u"ValueRevenue"_s);
    auto *margin = Find<TIntValue>(frame, u"ValueMargin"_s);
    ASSERT_TRUE(revenue && margin);
    EXPECT_EQ(revenue->ShownText(), u"Revenue\r\n13,814,400"_s);
    // Any position but none passes, so the worksheet may move the arrow without breaking this
    // test.
    EXPECT_NE(revenue->ArrowPosition(), apNone);
    EXPECT_EQ(margin->ShownText(), u"Margin %\r\n28.9"_s);
    EXPECT_TRUE(margin->ChartVisible());
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-values"_s);
}

// In a window 760 pixels wide the start worksheet's tables and values show their numbers whole or
// marked as cut.
TEST_F(DemoKeyFigures, StartWorksheetAt760PixelsShowsNumbersWholeOrMarked)
{
    TIntFrame frame;
    frame.setObjectName(u"Start"_s);
    frame.resize(760, 560);
    frame.show();
    frame.SetFileName(u"Start"_s);
    ASSERT_TRUE(frame.Load(true));
    QCoreApplication::processEvents();
    const QList<TIntTable *> tables = frame.findChildren<TIntTable *>();
    ASSERT_FALSE(tables.isEmpty());
    for (TIntTable *table : tables) {
        SCOPED_TRACE(table->objectName().toStdString());
        // The expected texts come from the table's own headers and PaintText, not from fixed
        // figures, so the test still holds when the sample data changes.
        QStringList numbers;
        for (const TIntTableColumn *column : table->Columns()) {
            numbers.append(column->Header()); // a header too narrow is cut with the mark too
            for (int row = 0; row < table->RowCount(); ++row)
                numbers.append(table->PaintText(column, row));
        }
        TestSupport::TDrawnTexts device(table->Grid()->size());
        table->Grid()->render(&device);
        // Without this, an empty recording would pass, as the helper's loop would have nothing to
        // check.
        EXPECT_FALSE(device.Texts().isEmpty());
        ExpectNumbersWholeOrMarked(device.Texts(), numbers);
    }
    for (TIntValue *value : frame.findChildren<TIntValue *>()) {
        SCOPED_TRACE(value->objectName().toStdString());
        TestSupport::TDrawnTexts device(value->size());
        value->render(&device);
        // Caption and number are separate lines of one text: "Revenue\r\n13,814,400" splits into
        // two entries, and a drawn number is compared with the number alone.
        ExpectNumbersWholeOrMarked(device.Texts(), value->ShownText().split(u"\r\n"_s));
    }
    TestSupport::saveScreenshot(&frame, u"demo-start-worksheet-760"_s);
}

} // namespace
