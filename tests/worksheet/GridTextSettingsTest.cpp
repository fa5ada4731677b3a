#include "IntTable.h"

#include "ClassRegistry.h"
#include "Connection.h"
#include "IntFrame.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TableGrid.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString Fixtures = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Note String
  record N=North | Hamburg
  record S=South | Munich
)"_s;

// The box of the pixels in the area that the test counts as ink; empty when there are none.
QRect InkBox(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &ink)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.valid(x, y) && ink(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

bool Reddish(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// A live record table whose text settings change how its grid draws: the font of cells and
// headers, their colour and the vertical place of the cells' texts, by drawn pixels.
class GridTextSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        TestSupport::ConnectTo(Connection, Server);
        GlobalConnection = &Connection;
        DesktopMode = true;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(420, 300);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetAlign(TControl::Client);
        Table->SetTable(u"Sales"_s);
        Table->SetRowHeight(60);
        for (const QString &field : {u"Region"_s, u"Note"_s}) {
            auto *column = new TIntTableColumn(Table);
            column->SetKind(field == u"Region" ? fkDimension : fkString);
            column->SetField(field);
            column->SetFieldCaption(field);
            column->SetHeader(field);
            column->SetWidth(200);
        }
        Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
        Table->SetActive(true);
        ASSERT_EQ(Table->RowCount(), 2);
    }
    void TearDown() override { GlobalConnection = nullptr; }

    QImage Grab() const { return Table->Grid()->grab().toImage(); }
    // The header cell of the first column, within its padding.
    QRect HeaderArea() const { return QRect(4, 1, 190, HeaderHeight() - 3); }
    // The cell of the second column in the second row (the first one is selected).
    QRect CellArea() const { return QRect(204, HeaderHeight() + 61, 190, 57); }
    int HeaderHeight() const { return 90; } // half as high again as a row

    TestServer Server;
    TConnection Connection;
    TestSupport::MessageRecorder Messages;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
};

TEST_F(GridTextSettings, HeaderFontAndCellVerticalAlignmentAsDrawn)
{
    const QImage plain = Grab();
    const QRect plainHeader = InkBox(plain, HeaderArea(), Dark);
    const QRect plainCell = InkBox(plain, CellArea(), Dark);
    ASSERT_FALSE(plainHeader.isEmpty());
    ASSERT_FALSE(plainCell.isEmpty());

    // A larger bold font: the header's text is higher and wider, and so is the cell's.
    Table->TextSettings()->Font()->SetSize(28);
    Table->TextSettings()->Font()->SetStyle(TFont::fsBold);
    const QImage large = Grab();
    TestSupport::saveScreenshot(Table->Grid(), u"grid-text-large-bold"_s);
    const QRect largeHeader = InkBox(large, HeaderArea(), Dark);
    const QRect largeCell = InkBox(large, CellArea(), Dark);
    EXPECT_GT(largeHeader.height(), plainHeader.height() * 3 / 2);
    EXPECT_GT(largeHeader.width(), plainHeader.width() * 3 / 2);
    EXPECT_GT(largeCell.height(), plainCell.height() * 3 / 2);

    // The cells' texts move to the top, the middle and the bottom of their rows; the header
    // stays centred.
    struct Case
    {
        TTextSettings::TTextAlign Align;
        const char *Name;
    };
    const Case cases[] = {{TTextSettings::Leading, "top"},
                          {TTextSettings::Center, "middle"},
                          {TTextSettings::Trailing, "bottom"}};
    QList<int> tops;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Table->TextSettings()->SetVertAlign(c.Align);
        const QImage image = Grab();
        TestSupport::saveScreenshot(Table->Grid(), u"grid-text-"_s + QLatin1String(c.Name));
        const QRect cell = InkBox(image, CellArea(), Dark);
        ASSERT_FALSE(cell.isEmpty());
        tops.append(cell.top());
        EXPECT_EQ(InkBox(image, HeaderArea(), Dark), largeHeader);
    }
    EXPECT_LT(tops.at(0), tops.at(1) - 8);
    EXPECT_LT(tops.at(1), tops.at(2) - 8);
    EXPECT_LT(tops.at(0), CellArea().top() + 10) << "top: at the row's top";
    EXPECT_GT(tops.at(2) + largeCell.height(), CellArea().bottom() - 10)
        << "bottom: at the row's bottom";
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(GridTextSettings, FontColourDrawsCellsAndHeaders)
{
    EXPECT_TRUE(InkBox(Grab(), CellArea(), Reddish).isEmpty());
    Table->TextSettings()->SetFontColor(0xFFE81123);
    const QImage image = Grab();
    TestSupport::saveScreenshot(Table->Grid(), u"grid-text-red"_s);
    EXPECT_FALSE(InkBox(image, CellArea(), Reddish).isEmpty());
    EXPECT_FALSE(InkBox(image, HeaderArea(), Reddish).isEmpty());
}

// The settings are kept in the worksheet text as dotted lines and come back from it.
TEST_F(GridTextSettings, SettingsAreStoredAndReadBack)
{
    Table->TextSettings()->Font()->SetSize(16);
    Table->TextSettings()->Font()->SetStyle(TFont::fsBold);
    Table->TextSettings()->SetFontColor(0xFF0078D4);
    Table->TextSettings()->SetVertAlign(TTextSettings::Trailing);
    QString text;
    ASSERT_TRUE(ComponentToText(Table, text));
    for (const QString &line :
         {u"TextSettings.Font.Size = 16.000000000000000000"_s,
          u"TextSettings.Font.Style = [fsBold]"_s, u"TextSettings.FontColor = xFF0078D4"_s,
          u"TextSettings.VertAlign = Trailing"_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"HorzAlign"_s));
    auto *copy = new TIntTable(&Frame);
    ASSERT_TRUE(TextToComponent(copy, text));
    EXPECT_EQ(copy->TextSettings()->Font()->Size(), 16);
    EXPECT_EQ(copy->TextSettings()->FontColor(), 0xFF0078D4u);
    EXPECT_EQ(copy->TextSettings()->VertAlign(), TTextSettings::Trailing);
    EXPECT_EQ(copy->TextVertAlign(), Qt::AlignBottom);
}

// Broken text settings in a stored text: a font size of 0 or 10,000, a negative or a non-number
// size, an unknown alignment identifier or style, a read-only flag that is no Boolean. The
// property keeps its default, the lines around it are read, nothing crashes and the worksheet
// opens without a message.
TEST(GridTextSettingsInput, BadLinesKeepTheDefaultAndTheRestIsRead)
{
    RegisterWorksheetClasses();
    const struct
    {
        const char *ClassName;
        const char *Line;
        const char *Path; // what keeps its default
    } cases[] = {
        {"TIntTable", "TextSettings.Font.Size = 0", "TextSettings.Font.Size"},
        {"TIntTable", "TextSettings.Font.Size = 10000", "TextSettings.Font.Size"},
        {"TIntTree", "TextSettings.Font.Size = -3.5", "TextSettings.Font.Size"},
        {"TIntSpark", "TextSettings.Font.Size = 'large'", "TextSettings.Font.Size"},
        {"TIntTable", "TextSettings.VertAlign = Middle", "TextSettings.VertAlign"},
        {"TIntTree", "TextSettings.HorzAlign = taCenter", "TextSettings.HorzAlign"},
        {"TIntSpark", "TextSettings.Font.Style = [fsBold, fsBlinking]", "TextSettings.Font.Style"},
        {"TIntTable", "ReadOnly = Maybe", "ReadOnly"},
        {"TIntTree", "TextSettings.Unknown = 3", "TextSettings.FontColor"},
        {"TIntButton", "TextSettings.HorzAlign = Justify", "TextSettings.HorzAlign"},
        {"TIntButton", "TextSettings.Font.Size = 10000", "TextSettings.Font.Size"},
        {"TIntLabel", "TextSettings.Font.Size = 0", "TextSettings.Font.Size"},
    };
    TestSupport::MessageRecorder messages;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ClassName) + ": " + c.Line);
        const QString className = QLatin1String(c.ClassName);
        std::unique_ptr<QObject> fresh(GlobalClassRegistry().CreateObject(className, nullptr));
        ASSERT_NE(fresh, nullptr);
        const QString path = QLatin1String(c.Path);
        const auto value = [&path](const QObject *object) {
            QObject *holder = const_cast<QObject *>(object);
            const QStringList names = path.split(u'.');
            for (qsizetype i = 0; holder && i + 1 < names.size(); ++i)
                holder = holder->property(names.at(i).toLatin1().constData()).value<QObject *>();
            return holder ? holder->property(names.last().toLatin1().constData()) : QVariant();
        };
        const QString text = u"object Object1: "_s + className +
                             u"\n  TextSettings.Font.Family = 'Before'\n  "_s +
                             QLatin1String(c.Line) + u"\n  TextSettings.WordWrap = True\nend\n"_s;
        TIntFrame frame;
        QList<QObject *> read;
        LoadComponentsText(text, &frame, &frame, read);
        ASSERT_EQ(read.size(), 1);
        const QObject *object = read.first();
        EXPECT_EQ(value(object), value(fresh.get()));
        const auto *settings = object->property("TextSettings").value<TTextSettings *>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Font()->Family(), u"Before"_s);
        EXPECT_TRUE(settings->WordWrap());
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.lastMessage().toStdString();
}

} // namespace
