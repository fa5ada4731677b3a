/*
 * Checks how filters of the same name and dimension keep one selection across open worksheets, and
 * which tables query the server as a result. Three sheets are listed in a workbench that the
 * messenger walks; a change to a filter in one of them shows up in the matching filters of the
 * others, and the tables naming those filters send new requests. The tests compare whole request
 * bodies: each is the table's unfiltered body, recorded in SetUp, with the expected filter lines
 * added. Sheets must exist and be listed before the workbench is used, and earlier requests are
 * cleared wherever only later ones count.
 */
#include "ChartClasses.h"
#include "FilterTestSupport.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "WorksheetClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// One open worksheet: an items filter Filter1, a tree filter TreeFilter1 and a record table that
// obeys both. Each worksheet's table reads its own record table, so the server tells their
// requests apart.
struct TSheet
{
    // The filters are named and given their references before the table is made, because
    // NewSalesTable activates the table and so sends its first request at once. The table name is
    // Sales plus the sheet name, for example SalesSheetA.
    TSheet(const QString &name, const QString &itemsReference)
    {
        Frame = std::make_unique<TIntFrame>();
        Frame->setObjectName(name);
        Items = new TIntItemsFilter(Frame.get());
        Items->setObjectName(u"Filter1"_s);
        Items->SetReference(itemsReference);
        Tree = new TIntTreeFilter(Frame.get());
        Tree->setObjectName(u"TreeFilter1"_s);
        Tree->SetReference(u"Product=Groups"_s);
        Table = NewSalesTable(Frame.get(), u"Table1"_s, {u"Filter1"_s, u"TreeFilter1"_s},
                              u"Sales"_s + name);
    }

    // Whether a request body is this worksheet's table's.
    bool Sent(const QString &body) const
    {
        // The brackets and line ends around the name make this a match on the whole line, so a
        // table whose name merely begins the same is not taken for this one.
        return body.contains(u"\r\nTABLE=["_s + Table->Table() + u"]\r\n"_s);
    }

    // Owns the filters and the table through Qt parenthood; the raw pointers below are valid only
    // while the frame lives. A test that deletes one of them has to clear its pointer.
    std::unique_ptr<TIntFrame> Frame;
    TIntItemsFilter *Items = nullptr;
    TIntTreeFilter *Tree = nullptr;
    TIntTable *Table = nullptr;
    // The table's request while no filter holds a selection.
    QString Plain;
};

// An empty list gives the sheet's plain body, which stands for a request without filters.
QString Body(const TSheet &sheet, const QStringList &filterLines)
{
    return WithFilterLines(sheet.Plain, filterLines);
}

class FilterSync : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.Started());
        for (TSheet *sheet : {&A, &B, &C})
            Workbench.Frames.append(sheet->Frame.get());
        SetMessengerWorkbench(&Workbench);
        // Building a sheet must have cost exactly one request per table. That request becomes the
        // base for all expected bodies, and the server's list is cleared afterwards so that the
        // tests count from zero.
        for (TSheet *sheet : {&A, &B, &C}) {
            const QStringList sent = QueriesOf(*sheet);
            ASSERT_EQ(sent.size(), 1);
            sheet->Plain = sent.first();
        }
        Server.Server.clearRequests();
    }
    // The messenger holds a pointer to the Workbench member, so it is taken back before the
    // fixture is destroyed.
    void TearDown() override { SetMessengerWorkbench(nullptr); }

    QStringList Queries() const { return Server.Bodies(u"CONSOLIDATE RECORDS"_s); }
    QStringList QueriesOf(const TSheet &sheet) const
    {
        QStringList sent = Queries();
        sent.removeIf([&sheet](const QString &body) { return !sheet.Sent(body); });
        return sent;
    }

    TestSupport::MessageRecorder Messages;
    // Declared before the sheets because their tables send requests while they are being
    // constructed and need the global connection by then. Members are destroyed in reverse order,
    // so the sheets also go before the server.
    TFilterServer Server;
    TFramesWorkbench Workbench;
    TSheet A{u"SheetA"_s, u"Region"_s};
    TSheet B{u"SheetB"_s, u"Region"_s};
    TSheet C{u"SheetC"_s, u"Country"_s}; // the same filter name on another dimension
};

TEST_F(FilterSync, ChoosingItemsCopiesThemToTheSameFilterInAnotherWorksheet)
{
    EXPECT_TRUE(A.Items->SetItems(QStringList{u"North=Northern region"_s}));

    EXPECT_EQ(B.Items->Items(), QStringList({u"North=Northern region"_s}));
    EXPECT_EQ(B.Items->Text(), u"Region:\nNorth"_s);
    EXPECT_TRUE(C.Items->Items().isEmpty());
    // The table of each synchronised worksheet queried once with the new selection; the table
    // beside the filter on another dimension did not query.
    const QStringList north{u"FILTER=[Region].[North]"_s};
    EXPECT_EQ(Queries(), QStringList({Body(A, north), Body(B, north)}));
    EXPECT_TRUE(QueriesOf(C).isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

TEST_F(FilterSync, RequestBodiesBeforeAndAfterASelection)
{
    A.Table->Connect();
    EXPECT_EQ(Queries(), QStringList({Body(A, {})}));

    Server.Server.clearRequests();
    // One entry has an empty caption and the other no equals sign at all; both give a filter line
    // made from the name alone.
    A.Items->SetItems(QStringList{u"North="_s, u"South"_s});
    const QStringList region{u"FILTER=[Region].[North]"_s, u"FILTER=[Region].[South]"_s};
    EXPECT_EQ(Queries(), QStringList({Body(A, region), Body(B, region)}));

    // Worksheets A and B obey both filters; C has the tree filter only in common.
    Server.Server.clearRequests();
    A.Tree->SetItems(QStringList{u"SUM:Office=Office"_s, u"ITEM:P1=Pen"_s});
    // The prefix decides the line: a SUM entry becomes FILTERTREE with dimension, hierarchy and
    // node, while an ITEM entry becomes a plain FILTER with dimension and name, without the
    // hierarchy.
    const QStringList tree{u"FILTERTREE=[Product].[Groups].[Office]"_s, u"FILTER=[Product].[P1]"_s};
    EXPECT_EQ(Queries(),
              QStringList({Body(A, region + tree), Body(B, region + tree), Body(C, tree)}));

    // A switch of UseFactor re-queries every worksheet's objects that name the filter; the other
    // worksheets' tree filters take the selection but keep their own UseFactor.
    Server.Server.clearRequests();
    A.Tree->SetUseFactor(true);
    // With UseFactor on, the ITEM entry also goes out as a tree line with its hierarchy, so P1
    // changes from [Product].[P1] to [Product].[Groups].[P1].
    const QStringList factor{u"FILTERTREEFACTOR=[Product].[Groups].[Office]"_s,
                             u"FILTERTREEFACTOR=[Product].[Groups].[P1]"_s};
    EXPECT_EQ(Queries(),
              QStringList({Body(A, region + factor), Body(B, region + tree), Body(C, tree)}));
}

TEST_F(FilterSync, TreeFilterSelectionTravelsToTreeFiltersOnly)
{
    A.Tree->SetItems(QStringList{u"SUM:Office=Office"_s});
    EXPECT_EQ(B.Tree->Items(), QStringList({u"SUM:Office=Office"_s}));
    EXPECT_EQ(C.Tree->Items(), QStringList({u"SUM:Office=Office"_s}));
    EXPECT_TRUE(B.Items->Items().isEmpty());
    EXPECT_EQ(Queries().size(), 3);
}

TEST_F(FilterSync, SumsOnlyAndLevelDoNotQuery)
{
    A.Tree->SetSumsOnly(true);
    A.Tree->SetLevel(3);
    EXPECT_TRUE(Queries().isEmpty());
}

TEST_F(FilterSync, FixedFilterTakesNothingFromOthers)
{
    B.Items->SetFixed(true);
    A.Items->SetItems(QStringList{u"North="_s});
    EXPECT_TRUE(B.Items->Items().isEmpty());
    EXPECT_TRUE(QueriesOf(B).isEmpty());
    // Fixed also blocks the explicit pull, which reports false, and not just selections pushed by
    // other sheets.
    EXPECT_FALSE(B.Items->LoadSync());
}

TEST_F(FilterSync, FilterSyncMessageTakesTheOtherWorksheetsSelection)
{
    A.Items->SetItems(QStringList{u"South="_s});
    // SheetD is not added to Workbench.Frames. It can still take a selection from the listed
    // sheets, because the lookup walks that list from the filter's side.
    auto sheet = std::make_unique<TSheet>(u"SheetD"_s, u"Region"_s);
    EXPECT_EQ(sheet->Items->Items(), QStringList({u"South="_s})); // its reference setter synced
    // SetItemsProperty sets the selection without passing it on: A still holds South, which the
    // message below then brings back.
    sheet->Items->SetItemsProperty({u"West="_s});                 // as read from view settings
    SendLocalKind(mkFilterSync, sheet->Frame.get());
    EXPECT_EQ(sheet->Items->Items(), QStringList({u"South="_s}));
}

TEST_F(FilterSync, ReferenceChangeCopiesSelectionAndCaptionOfTheMatchingFilter)
{
    A.Items->SetCaption(u"Sales region"_s);
    A.Items->SetItems(QStringList{u"North="_s});
    C.Items->SetItemsProperty({u"DE=Germany"_s});
    // A's SetItems above has made A and B query; without this the check for a single request from
    // C would see those too.
    Server.Server.clearRequests();

    // Both the caption and the selection change here, yet C's table sends just one request,
    // already with the new selection. The former DE entry is replaced, not merged.
    C.Items->SetReference(u"Region"_s);
    EXPECT_EQ(C.Items->Items(), QStringList({u"North="_s}));
    EXPECT_EQ(C.Items->Caption(), u"Sales region"_s);
    EXPECT_EQ(Queries(), QStringList({Body(C, {u"FILTER=[Region].[North]"_s})}));

    // No match: the caption follows the reference and the selection is emptied.
    C.Items->SetReference(u"Channel"_s);
    EXPECT_TRUE(C.Items->Items().isEmpty());
    EXPECT_EQ(C.Items->Caption(), u"Channel"_s);
    EXPECT_EQ(C.Items->Text(), u"Channel:\n(All)"_s);
}

TEST_F(FilterSync, RenamingDetachesTheFilterFromTheWorksheetsDataObjects)
{
    A.Items->SetItems(QStringList{u"North="_s});
    Server.Server.clearRequests();

    A.Items->Rename(u"Filter9"_s);
    // Filters are tied to tables by name, so the old name is removed from the table's list instead
    // of being changed to Filter9. That leaves TreeFilter1 as the one entry.
    EXPECT_EQ(A.Table->Filters()->FindName(u"Filter1"_s), -1);
    EXPECT_EQ(A.Table->Filters()->Count(), 1);
    EXPECT_EQ(B.Table->Filters()->Count(), 2); // other worksheets keep theirs
    // Losing a filter that held North changes the table's result, so it queries again without
    // filter lines. B's table keeps its filter and stays quiet.
    EXPECT_EQ(Queries(), QStringList({Body(A, {})}));

    // The detached filter no longer reaches the table.
    Server.Server.clearRequests();
    A.Items->SetItems(QStringList{u"South="_s});
    EXPECT_TRUE(QueriesOf(A).isEmpty());
}

TEST_F(FilterSync, RenamingThroughTheObjectNameDetachesToo)
{
    B.Items->setObjectName(u"Renamed"_s);
    EXPECT_EQ(B.Table->Filters()->FindName(u"Filter1"_s), -1);
    EXPECT_EQ(B.Items->objectName(), u"Renamed"_s);
    EXPECT_EQ(QueriesOf(B), QStringList({Body(B, {})}));
}

TEST_F(FilterSync, RenamingTakesOverTheSelectionOfTheNewName)
{
    auto sheet = std::make_unique<TSheet>(u"SheetD"_s, u"Region"_s);
    Workbench.Frames.append(sheet->Frame.get());
    // Both filters start out as Filter1 on Region. Moving this one to Other first keeps it out of
    // reach when A, by then named Shared, selects East, so East can only arrive through the last
    // rename.
    sheet->Items->Rename(u"Other"_s);
    A.Items->Rename(u"Shared"_s);
    A.Items->SetItems(QStringList{u"East="_s});
    sheet->Items->Rename(u"Shared"_s);
    EXPECT_EQ(sheet->Items->Items(), QStringList({u"East="_s}));
}

TEST_F(FilterSync, RemovingAFilterDetachesIt)
{
    delete A.Tree;
    // The fixture's sheet would otherwise keep a pointer to a destroyed object.
    A.Tree = nullptr;
    EXPECT_EQ(A.Table->Filters()->FindName(u"TreeFilter1"_s), -1);
    // The tree filter held no selection, yet removing it still makes A's table query once. The
    // count stays at one after B's sheet is cleared.
    EXPECT_EQ(Queries(), QStringList({Body(A, {})}));
    // Clearing the whole worksheet sends nothing.
    B.Frame->Clear();
    EXPECT_EQ(Queries().size(), 1);
}

TEST_F(FilterSync, NotEmptyMakesTheTablesCheckAgain)
{
    A.Items->SetNotEmpty(true);
    // The table finds the required filter empty and reports that in place of sending a request.
    // There is one message, as only A's filter was made mandatory.
    EXPECT_EQ(Messages.messages(), QStringList({u"Filter \"Filter1\" is empty."_s}));
    EXPECT_TRUE(Queries().isEmpty());
    EXPECT_TRUE(QueriesOf(B).isEmpty());
}

TEST_F(FilterSync, LoadActualWinsOverOtherWorksheets)
{
    A.Items->SetReference(u"Month"_s);
    A.Items->SetItems(QStringList{u"2024-01="_s});
    auto sheet = std::make_unique<TSheet>(u"SheetD"_s, u"Region"_s);
    // Has to come before SetReference, because the reference setter already fills the selection.
    // With it on, the result is 2024-05 and not A's 2024-01; once it is off, LoadSync fetches A's
    // value.
    sheet->Items->SetLoadActual(true);
    sheet->Items->SetReference(u"Month"_s);
    EXPECT_EQ(sheet->Items->Items(), QStringList({u"2024-05=May 2024"_s}));
    sheet->Items->SetLoadActual(false);
    EXPECT_TRUE(sheet->Items->LoadSync());
    EXPECT_EQ(sheet->Items->Items(), QStringList({u"2024-01="_s}));
}

} // namespace
