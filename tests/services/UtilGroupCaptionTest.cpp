/*
 * Checks four separate helpers: group captions built from the filters a group follows, the fitting
 * and freeing of grid columns, the colours of overview links, and image numbers by class. The
 * caption tests share a worksheet of filters and a group collection; Follow adds a filter name to
 * the collection, and GroupCaptionText turns it into that filter's text. The column tests drive
 * FixGridColumns and FreeGridColumns through TTestGrid, whose public fields serve both as the
 * input and as the record of what was set.
 */
#include "UtilGroupCaption.h"

#include "ImageStandIns.h"
#include "IntGroupCollection.h"
#include "ItemsFilterDouble.h"
#include "ServicesDoubles.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class GroupCaptions : public testing::Test
{
protected:
    GroupCaptions()
    {
        Regions = new TTestItemsFilter(&Worksheet, u"Regions"_s, u"Region"_s, u"Region"_s);
        Regions->Items = {u"North"_s};
        auto *years = new TTestItemsFilter(&Worksheet, u"Years"_s, u"Year"_s, u"Year"_s);
        years->Items = {u"2024"_s, u"2025"_s};
        // The same kind of filter as Regions but without items, so following it yields no text.
        new TTestItemsFilter(&Worksheet, u"Empty"_s, u"Month"_s, u"Month"_s);
        auto *field = new TTestFilter(&Worksheet, u"Amount"_s, u"Revenue"_s);
        field->Items = {u"Greater=100"_s};
    }
    void Follow(const QString &filter) { Groups.Add()->SetFilter(filter); }
    QString Caption(const QString &caption, TGroupCaption mode) const
    {
        return GroupCaptionText(&Worksheet, caption, mode, &Groups);
    }

    TTestWorksheet Worksheet;
    TTestItemsFilter *Regions = nullptr;
    TIntGroupCollection Groups{nullptr};
};

TEST_F(GroupCaptions, CaptionAndFilterText)
{
    Follow(u"Regions"_s);
    EXPECT_EQ(Caption(u"Sales"_s, gcCaptionFilter), u"Sales: North"_s);
    EXPECT_EQ(Caption(QString(), gcCaptionFilter), u"North"_s);
    EXPECT_EQ(Caption(u"Sales"_s, gcFilter), u"North"_s);
    EXPECT_EQ(Caption(u"Sales"_s, gcCaption), u"Sales"_s);
}

// Texts join in the order of the groups. The item group P1 adds nothing, and "years" finds the
// filter Years without regard to case.
TEST_F(GroupCaptions, TwoFollowedFiltersJoined)
{
    Follow(u"Regions"_s);
    Groups.Add()->SetItem(u"P1"_s);
    Follow(u"years"_s);
    EXPECT_EQ(Caption(u"Sales"_s, gcFilter), u"North, 2024, 2025"_s);
}

TEST_F(GroupCaptions, CaptionStaysWithoutAFilterText)
{
    EXPECT_EQ(Caption(u"Sales"_s, gcCaptionFilter), u"Sales"_s);
    Groups.Add()->SetItem(u"P1"_s);
    EXPECT_EQ(Caption(u"Sales"_s, gcFilter), u"Sales"_s);
    Follow(u"Empty"_s);
    Follow(u"Amount"_s); // only items and tree filters show their selection
    Follow(u"Gone"_s);
    EXPECT_EQ(Caption(u"Sales"_s, gcFilter), u"Sales"_s);
    // From here a filter with a text is followed, so the plain caption in the checks below comes
    // from the null or unsuitable argument alone.
    Follow(u"Regions"_s);
    EXPECT_EQ(GroupCaptionText(nullptr, u"Sales"_s, gcFilter, &Groups), u"Sales"_s);
    EXPECT_EQ(GroupCaptionText(Regions, u"Sales"_s, gcFilter, &Groups), u"Sales"_s);
    EXPECT_EQ(GroupCaptionText(&Worksheet, u"Sales"_s, gcFilter, nullptr), u"Sales"_s);
}

// A grid with columns of designed widths, recording what the fitting did.
class TTestGrid : public IIntColumnGrid
{
public:
    struct TColumn
    {
        bool Visible = true;
        double Width = 50;
        // Without a value the column has no designed width: fitting then counts Width, and freeing
        // sets 0.
        std::optional<double> Designed;
        bool Updating = false;
    };
    bool Loading = false;
    // Without a value the grid has no such setting; both fitting and freeing then act on it.
    std::optional<bool> AutoWidth = true;
    // The expected widths imply that fitting keeps 28 of this back, so the default leaves 400 for
    // the columns.
    double Width = 428;
    QList<TColumn> Columns;
    // One entry for each call, so the tests see how often it was set as well as to what.
    QList<bool> Resize;

    bool GridLoading() const override { return Loading; }
    std::optional<bool> GridColumnAutoWidth() const override { return AutoWidth; }
    double GridWidth() const override { return Width; }
    int GridColumnCount() const override { return static_cast<int>(Columns.size()); }
    bool GridColumnVisible(int column) const override { return Columns.at(column).Visible; }
    double GridColumnWidth(int column) const override { return Columns.at(column).Width; }
    std::optional<double> GridColumnDesignedWidth(int column) const override
    {
        return Columns.at(column).Designed;
    }
    void SetGridColumnWidth(int column, double width, bool updating) override
    {
        Columns[column].Width = width;
        Columns[column].Updating = updating;
    }
    void SetGridColumnResize(bool resize) override { Resize.append(resize); }
    QList<double> Widths() const
    {
        QList<double> widths;
        for (const TColumn &column : Columns)
            widths.append(column.Width);
        return widths;
    }
};

// The designed widths count one more each, 100 + 300 = 400, so the factor is 1. The last column
// gets 299, and the first 400 - 299 - 1 = 100.
TEST(GridColumns, FitsTheColumnsAndTheFirstTakesTheRemainder)
{
    TTestGrid grid;
    grid.Columns = {{true, 10, 99.0}, {true, 10, 299.0}};
    FixGridColumns(grid);
    EXPECT_EQ(grid.Widths(), (QList<double>{100, 299}));
    EXPECT_EQ(grid.Resize, (QList<bool>{false, false}));
}

TEST(GridColumns, HiddenAndZeroColumnsKeepTheirWidths)
{
    TTestGrid grid;
    grid.Width = 628;
    // The hidden column's 100 and the designed 0 stay out of the total, which is 150 + 450.
    grid.Columns = {{false, 7, 100.0}, {true, 8, 0.0}, {true, 9, 149.0}, {true, 10, 449.0}};
    FixGridColumns(grid);
    // available 600, total 600: the last gets 449, the first that takes part the rest
    EXPECT_EQ(grid.Widths(), (QList<double>{7, 8, 150, 449}));
}

// 828 leaves 800, twice the total of 400. The last column gets 299 * 2 = 598 and the first 800 -
// 598 - 1 = 201, where doubling 99 would give 198.
TEST(GridColumns, ScalesByTheFactor)
{
    TTestGrid grid;
    grid.Width = 828;
    grid.Columns = {{true, 1, 99.0}, {true, 1, 299.0}};
    FixGridColumns(grid);
    EXPECT_EQ(grid.Widths(), (QList<double>{201, 598}));
}

TEST(GridColumns, OtherColumnsCountWithTheirCurrentWidth)
{
    TTestGrid grid;
    grid.AutoWidth.reset(); // an editor's own list always fits
    grid.Columns = {{true, 99, std::nullopt}, {true, 299, std::nullopt}};
    FixGridColumns(grid);
    EXPECT_EQ(grid.Widths(), (QList<double>{100, 299}));
}

TEST(GridColumns, AllZeroWidthsKeepTheColumns)
{
    TTestGrid grid;
    // The hidden column does not count, so the total is zero and there is nothing to scale by.
    grid.Columns = {{true, 33, 0.0}, {false, 44, 100.0}};
    FixGridColumns(grid);
    EXPECT_EQ(grid.Widths(), (QList<double>{33, 44}));
}

TEST(GridColumns, NothingWhileLoadingOrWithoutAutoWidth)
{
    TTestGrid grid;
    grid.Columns = {{true, 10, 99.0}};
    grid.Loading = true;
    FixGridColumns(grid);
    grid.Loading = false;
    grid.AutoWidth = false;
    FixGridColumns(grid);
    EXPECT_EQ(grid.Widths(), QList<double>{10});
    EXPECT_TRUE(grid.Resize.isEmpty());
}

TEST(GridColumns, FreeGivesBackTheDesignedWidths)
{
    TTestGrid grid;
    grid.AutoWidth = false;
    grid.Columns = {{true, 10, 99.0}, {false, 10, 120.0}, {true, 10, std::nullopt}};
    FreeGridColumns(grid);
    EXPECT_EQ(grid.Widths(), (QList<double>{99, 120, 0}));
    EXPECT_TRUE(grid.Columns.at(0).Updating);
    EXPECT_EQ(grid.Resize, QList<bool>{true});
}

TEST(GridColumns, FreeDoesNothingForAutoWidthOrWhileLoading)
{
    TTestGrid grid;
    grid.Columns = {{true, 10, 99.0}};
    FreeGridColumns(grid);
    EXPECT_EQ(grid.Widths(), QList<double>{10});
    grid.AutoWidth = false;
    grid.Loading = true;
    FreeGridColumns(grid);
    EXPECT_EQ(grid.Widths(), QList<double>{10});
    EXPECT_TRUE(grid.Resize.isEmpty());
}

TEST(GridColumns, OtherGridsAreFreedToo)
{
    TTestGrid grid;
    grid.AutoWidth.reset();
    grid.Columns = {{true, 10, 99.0}, {true, 10, std::nullopt}};
    FreeGridColumns(grid);
    EXPECT_EQ(grid.Widths(), (QList<double>{99, 0}));
    EXPECT_EQ(grid.Resize, QList<bool>{true});
}

// A second, different colour turns an entry Yellow, and Yellow stays when Red follows. The same
// colour again changes nothing, and an empty name is skipped.
TEST(OverviewLinks, ColourRule)
{
    QStringList list{u"Region=Red"_s};
    AddOverviewLink(list, u"Region"_s, u"Green"_s);
    EXPECT_EQ(list, QStringList{u"Region=Yellow"_s});
    AddOverviewLink(list, u"Region"_s, u"Red"_s);
    EXPECT_EQ(list, QStringList{u"Region=Yellow"_s});
    AddOverviewLink(list, u"Table"_s, u"Green"_s);
    AddOverviewLink(list, u"Table"_s, u"Green"_s);
    AddOverviewLink(list, QString(), u"Green"_s);
    AddOverviewLink(list, u"Filter"_s, u"Red"_s);
    // A change of colour moves the entry to the end: Table=Green stood before Filter=Red, and
    // Table=Yellow comes after it.
    AddOverviewLink(list, u"Table"_s, u"Red"_s);
    EXPECT_EQ(list, (QStringList{u"Region=Yellow"_s, u"Filter=Red"_s, u"Table=Yellow"_s}));
}

TEST(ObjectImages, ByClass)
{
    ImageStandIns::TIntTable table;
    ImageStandIns::TIntItemsFilter filter;
    QLabel label;
    EXPECT_EQ(ObjectImageIndex(&table), 14);
    EXPECT_EQ(ObjectImageIndex(&filter), 35);
    // The result is -1 both for a class without an image and for null.
    EXPECT_EQ(ObjectImageIndex(&label), -1);
    EXPECT_EQ(ObjectImageIndex(nullptr), -1);
}

} // namespace
