#include "ChartClasses.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "ServerTestSupport.h"
#include "TableGrid.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QFontMetricsF>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A number of 300 digits, as the server writes it.
QString LongNumber(QChar first)
{
    return first + QString(299, u'9');
}

// A column of the measured table: its field, its mask, whether it is a dimension of texts, and
// the values of its records.
struct TMeasuredColumn
{
    const char *Field;
    const char *Format;
    bool Texts;
    QStringList Values;
};

// One column per case: masks with separators, signs in brackets, percent and currency signs, the
// general form, text after the number (no number then), a number whose rounding carries it into
// the next count of digits, numbers of 300 digits and a dimension whose items are numbers. The
// region column groups the rows, so that bold group rows with sums are measured too.
QList<TMeasuredColumn> MeasuredColumns()
{
    return {
        {"Code", "", true, {u"2024"_s, u"123456789"_s, u"North"_s, u"7"_s, u"1,5"_s}},
        {"Revenue",
         "#,##0.00",
         false,
         {u"1234.5"_s, u"-98765.432"_s, u"0.004"_s, u"11111"_s, u"8"_s}},
        {"Units", "#,##0", false, {u"999.5"_s, u"-1"_s, u"0"_s, u"1000000"_s, u"42"_s}},
        {"Share", "0.0 %", false, {u"-100"_s, u"44.44"_s, u"1.05"_s, u"0"_s, u"-0.04"_s}},
        {"Margin",
         "#,##0.00;(#,##0.00);-",
         false,
         {u"-4321.1"_s, u"0"_s, u"1"_s, u"-0.001"_s, u"7.77"_s}},
        {"Price", "$ #,##0.##", false, {u"19.9"_s, u"1111.111"_s, u"-5"_s, u"0.5"_s, u"100"_s}},
        {"General", "", false, {u"3.14159265358979"_s, u"-2e-7"_s, u"1e21"_s, u"12"_s, u"0.1"_s}},
        {"Text", "0 EUR", false, {u"10"_s, u"20000"_s, u"-3"_s, u"4"_s, u"5"_s}},
        {"Carried", "0.00", false, {u"-9.996"_s, u"5"_s, u"1"_s, u"-2"_s, u"3"_s}},
        {"Huge", "#,##0", false, {LongNumber(u'1'), LongNumber(u'5'), u"3"_s, u"4"_s, u"5"_s}},
        {"HugeGeneral",
         "",
         false,
         {LongNumber(u'2'), u"-"_s + LongNumber(u'9'), u"1"_s, u"2"_s, u"3"_s}},
    };
}

QString MeasuredReply()
{
    const QList<TMeasuredColumn> columns = MeasuredColumns();
    QString reply = u"rule CONSOLIDATE RECORDS\n  output OK\n  field Region String\n"_s;
    for (const TMeasuredColumn &column : columns) {
        reply += u"  field "_s + QString::fromLatin1(column.Field) +
                 (column.Texts ? u" String\n"_s : u" Double\n"_s);
    }
    const qsizetype records = columns.first().Values.size();
    for (qsizetype record = 0; record < records; ++record) {
        reply += u"  record Region %1"_s.arg(record % 2);
        for (const TMeasuredColumn &column : columns)
            reply += u" | "_s + column.Values.at(record);
        reply += u'\n';
    }
    return reply;
}

// The room of the column's widest number as a table measured it before fitting cost little: the
// drawn text of every row in the row's font, summed from its characters, and the widest of them
// measured whole.
double MeasuredCellByCell(const TIntTable &table, const TIntTableColumn *column)
{
    const QFont plain = table.SourceTextLook(table.Grid()->font(), QColor()).Font;
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetricsF plainMetrics(plain, table.Grid());
    const QFontMetricsF boldMetrics(bold, table.Grid());
    double widest = 0;
    QString widestText;
    const QFontMetricsF *widestMetrics = nullptr;
    for (int row = 0; row < table.RowCount(); ++row) {
        const QFontMetricsF &metrics = table.IsGroupRow(row) ? boldMetrics : plainMetrics;
        const QString text = table.PaintText(column, row);
        if (text.isEmpty() || !IsNumberText(text))
            continue;
        double width = 0;
        for (const QChar c : text)
            width += metrics.horizontalAdvance(c);
        if (width > widest) {
            widest = width;
            widestText = text;
            widestMetrics = &metrics;
        }
    }
    if (!widestMetrics)
        return 0;
    return TTableGrid::ColumnWidthFor(
        std::max(widest, widestMetrics->horizontalAdvance(widestText)));
}

// The texts of the column's rows, from the top.
QStringList Texts(const TIntTable &table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.RowCount(); ++row)
        texts.append(table.PaintText(table.Column(column), row));
    return texts;
}

// The widths of the columns, in their order.
QList<double> Widths(const TIntTable &table)
{
    QList<double> widths;
    for (const TIntTableColumn *column : table.Columns())
        widths.append(column->Width());
    return widths;
}

// A record table that fits its columns to its width, over the cases' reply.
class FittedNumbersMeasureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(MeasuredReply()))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        Frame.resize(1000, 400);
        Table = new TIntTable(&Frame);
        Table->setObjectName(u"Table1"_s);
        Table->SetTable(u"Cases"_s);
        Table->SetSize(1000, 300);
        AddColumn(fkDimension, u"Region"_s, QString())->SetIsGroup(true);
        for (const TMeasuredColumn &column : MeasuredColumns()) {
            TIntTableColumn *added =
                AddColumn(column.Texts ? fkDimension : fkDouble, QString::fromLatin1(column.Field),
                          QString::fromLatin1(column.Format));
            added->SetIsSum(!column.Texts);
        }
        Table->SetColumnAutoWidth(true);
        Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
        Table->Connect();
        ASSERT_TRUE(Table->Active());
        QCoreApplication::processEvents();
    }
    void TearDown() override { GlobalConnection = nullptr; }

    TIntTableColumn *AddColumn(TFieldKind kind, const QString &field, const QString &format)
    {
        auto *column = new TIntTableColumn(Table);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
        column->SetColumnWidth(80);
        column->SetFormat(format);
        return column;
    }

    // Clicks the header of the column in the grid, as a user does.
    void ClickHeader(int column)
    {
        TTableGrid *grid = Table->Grid();
        double left = 0;
        for (int index = 0; index < column; ++index)
            left += Table->Column(index)->Width();
        const QPoint place(int(left + Table->Column(column)->Width() / 2) - grid->LeftOffset(), 5);
        ASSERT_GE(place.x(), 0) << "the header is out of sight";
        QTest::mouseClick(grid, Qt::LeftButton, {}, place);
        QCoreApplication::processEvents();
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntTable *Table = nullptr;
};

// Every column's room for its numbers is what measuring cell by cell gives, in plain and bold
// rows, with 300 digits, brackets and signs; no number is wider than it, a text that is no
// number takes none, and a wide table gives each column that room.
TEST_F(FittedNumbersMeasureTest, WidthsAreThoseOfMeasuringEveryCell)
{
    ASSERT_GT(Table->RowCount(), 5) << "records with group rows";
    Frame.resize(4000, 400);
    Table->SetSize(4000, 300);
    QCoreApplication::processEvents();
    const QFont plain = Table->SourceTextLook(Table->Grid()->font(), QColor()).Font;
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetricsF metrics(plain, Table->Grid());
    const QFontMetricsF boldMetrics(bold, Table->Grid());
    for (int index = 0; index < Table->Columns().size(); ++index) {
        const TIntTableColumn *column = Table->Column(index);
        SCOPED_TRACE(column->Field().toStdString());
        const double room = Table->GridColumnMinimumWidth(index);
        EXPECT_EQ(room, MeasuredCellByCell(*Table, column));
        EXPECT_GE(column->Width(), room);
        for (int row = 0; row < Table->RowCount(); ++row) {
            const QString text = Table->PaintText(column, row);
            const QFontMetricsF &drawn = Table->IsGroupRow(row) ? boldMetrics : metrics;
            if (IsNumberText(text))
                EXPECT_GE(room, TTableGrid::ColumnWidthFor(drawn.horizontalAdvance(text)))
                    << text.toStdString();
        }
    }
    EXPECT_EQ(Table->GridColumnMinimumWidth(Table->ColumnIndex(Table->FindColumn(u"Text"_s))), 0)
        << "\"10 EUR\" is no number";
    EXPECT_GT(Table->GridColumnMinimumWidth(Table->ColumnIndex(Table->FindColumn(u"Huge"_s))),
              300 * metrics.horizontalAdvance(u'0'));
    TestSupport::saveScreenshot(&Frame, u"fitted-numbers-measured"_s);
}

// A click on a header sorts the rows and keeps every column's width, measuring no cell; so does
// moving a column by its header and resizing the table. A new query measures again.
TEST_F(FittedNumbersMeasureTest, HeaderSortKeepsTheWidthsAndMeasuresNothing)
{
    const QList<double> widths = Widths(*Table);
    const qint64 measured = Table->MeasuredCells();
    ASSERT_GT(measured, 0);
    const int units = Table->ColumnIndex(Table->FindColumn(u"Units"_s));
    const QStringList before = Texts(*Table, units);
    ClickHeader(units);
    EXPECT_EQ(Table->Column(units)->SortOrder(), soAsc);
    EXPECT_NE(Texts(*Table, units), before) << "the rows were sorted";
    ClickHeader(units);
    EXPECT_EQ(Table->Column(units)->SortOrder(), soDesc);
    EXPECT_EQ(Widths(*Table), widths);
    EXPECT_EQ(Table->MeasuredCells(), measured);

    // Moved by its header, the sorted column keeps its width and the others theirs.
    Table->SetOptions(Table->Options() | TIntTable::ColumnMove);
    TIntTableColumn *moved = Table->Column(units);
    const double movedWidth = moved->Width();
    TTableGrid *grid = Table->Grid();
    const int from = int(moved->Width() / 2);
    double left = 0;
    for (int index = 0; index < units; ++index)
        left += Table->Column(index)->Width();
    const QPoint press(int(left) + from - grid->LeftOffset(), 5);
    const QPoint drop(int(Table->Column(0)->Width() / 2), 5);
    QTest::mousePress(grid, Qt::LeftButton, {}, press);
    QTest::mouseMove(grid, drop);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(Table->ColumnIndex(moved), 0) << "the column was moved";
    EXPECT_EQ(moved->Width(), movedWidth);
    EXPECT_EQ(Table->MeasuredCells(), measured);

    Table->SetSize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(Table->MeasuredCells(), measured);

    Table->Connect();
    EXPECT_GT(Table->MeasuredCells(), measured) << "a query measures its numbers";
}

} // namespace
