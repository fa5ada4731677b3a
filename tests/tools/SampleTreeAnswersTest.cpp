// The sample database's trees over real HTTP, read by the client's own reader: every subtree it
// lists is answered with the nodes below it and the sums they have in the whole tree, tree
// filters of different trees narrow each other in either order, and a tree under a number field
// filter keeps the leaves that pass. The expected nodes come from the sample data's trees, the
// expected sums from SQL of the test's own.
#include "SampleDatabaseTesting.h"
#include "SampleModel.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using SampleTesting::Answer;
using SampleTesting::Consolidate;
using SampleTesting::ConsolidateTree;
using SampleTesting::SampleDatabaseTest;

// This one key line gives the replies a single value column. Its index depends on the request: 3
// in a tree reply, 1 in a table by one dimension, 0 without a dimension.
const QString Revenue = u"SUM=[Revenue].[Revenue].[Default]"_s;

// The leaves (items) below a node of the tree, the node itself when it is one.
QVariantList LeavesBelow(const SampleTree &tree, int node)
{
    // Each node climbs its parents until it meets the wanted node or runs off the root, whose
    // parent is negative. The climb starts at the node itself, so a leaf asked for by its own
    // index returns just itself. The node must be a valid index, because a negative one would
    // match climbs that run off the root.
    QVariantList leaves;
    for (int each = 0; each < int(tree.nodes.size()); ++each) {
        int up = each;
        while (up >= 0 && up != node)
            up = tree.nodes.at(up).parent;
        if (up == node && !tree.nodes.at(each).sum)
            leaves.append(tree.nodes.at(each).name);
    }
    return leaves;
}

// Counts the node itself, so a root has depth 1 and its child 2. The tests use differences of two
// depths to get levels relative to a subtree's top.
int Depth(const SampleTree &tree, int node)
{
    int depth = 0;
    for (int up = node; up >= 0; up = tree.nodes.at(up).parent)
        ++depth;
    return depth;
}

// One placeholder per item, so three items give "?,?,?". The values themselves are bound
// separately.
QString Marks(const QVariantList &items)
{
    return QStringList(items.size(), u"?"_s).join(u',');
}

class SampleTreeAnswersTest : public SampleDatabaseTest
{
protected:
    // The dimension's name goes into the statement as a quoted column name, so it must be a column
    // of Sales, while the items are bound to the marks. TOTAL yields 0.0 where SUM would yield
    // NULL when no row matches, so the result is a number in either case.
    double RevenueOf(const QString &dimension, const QVariantList &items) const
    {
        // No items means no revenue, and no statement with an empty list is built.
        if (items.isEmpty())
            return 0;
        return Sql(u"SELECT TOTAL(\"Revenue\") FROM \"Sales\" WHERE \""_s + dimension +
                       u"\" IN ("_s + Marks(items) + u')',
                   items);
    }

    // The reply's rows as "name=caption" -> [level, first value].
    static QMap<QString, QPair<int, double>> Rows(const Answer &answer)
    {
        // In a tree reply column 0 holds the level, column 2 the node and column 3 the first
        // value. A second row with the same name and caption would replace the first, so this map
        // can't show duplicates; tests that care compare the list of names.
        QMap<QString, QPair<int, double>> rows;
        for (int record = 0; record < answer.table.RecordCount(); ++record) {
            rows.insert(answer.text(record, 2),
                        {int(answer.number(record, 0)), answer.number(record, 3)});
        }
        return rows;
    }
};

// Each listed subtree is asked for six times, with both expand settings at three levels. Every row
// is then checked twice: against the reply for the whole tree and against SQL over the leaves
// below the node.
TEST_F(SampleTreeAnswersTest, EveryListedSubtreeIsAnsweredWithItsNodesAndTheSumsOfTheWholeTree)
{
    const SampleTable *sales = Database->model().table(u"Sales"_s);
    ASSERT_NE(sales, nullptr);
    // Guards against loops that never run. Each subtree adds 6, so the final bound of 60 needs at
    // least ten subtrees to have been answered.
    int answered = 0;
    for (const SampleDimension &dimension : Database->model().dimensions) {
        // A dimension that Sales doesn't have can't split its revenue, so its trees are passed
        // over.
        if (!sales->hasDimension(dimension.name))
            continue;
        for (const SampleTree &tree : dimension.trees) {
            SCOPED_TRACE(QString(dimension.name + u'=' + tree.name).toStdString());
            const Answer listed = Ask({u"SHOW SUBTREES"_s, u"DIMENSION=["_s + dimension.name + u']',
                                       u"TREE=["_s + tree.name + u']'});
            ASSERT_EQ(listed.output, QStringList{u"OK"_s});
            // Level 0 sets no limit, so this reply holds the whole tree. It is fetched once per
            // tree and serves as the reference for all of its subtrees.
            const auto whole = Rows(Ask(ConsolidateTree(dimension.name, tree.name, 0, {Revenue})));
            for (int record = 0; record < listed.table.RecordCount(); ++record) {
                const QString subtree = listed.text(record, 0);
                const int top = tree.find(subtree);
                ASSERT_GE(top, 0) << subtree.toStdString();
                for (const bool expand : {false, true}) {
                    // Level 0 means all levels, 1 the subtree's top alone, 2 the top and its
                    // children.
                    for (const int level : {0, 1, 2}) {
                        SCOPED_TRACE(QString(subtree + u" expand "_s + QString::number(expand) +
                                             u" level "_s + QString::number(level))
                                         .toStdString());
                        const Answer answer = Ask(ConsolidateTree(
                            dimension.name, tree.name, level,
                            {u"SUBTREE=["_s + subtree + u']',
                             u"SUBTREEEXPAND="_s + (expand ? u"True"_s : u"False"_s), Revenue}));
                        ASSERT_EQ(answer.output, QStringList{u"OK"_s});
                        // The expected names are gathered in the order of tree.nodes and later
                        // compared as a list, so the reply must keep that order as well as hold
                        // the right nodes.
                        QStringList expected;
                        for (int node = 0; node < int(tree.nodes.size()); ++node) {
                            int up = node;
                            while (up >= 0 && up != top)
                                up = tree.nodes.at(up).parent;
                            // Levels count from the subtree's top as 1. With the top at depth 2, a
                            // grandchild at depth 4 gets 4 - 2 + 1 = 3, so level 2 leaves it out
                            // unless the subtree is expanded.
                            const int below = Depth(tree, node) - Depth(tree, top) + 1;
                            // Expanding overrides the level limit: all nodes below the top are
                            // expected, whichever level was asked for.
                            if (up == top && (expand || level == 0 || below <= level))
                                expected.append(tree.nodes.at(node).name + u'=' +
                                                tree.nodes.at(node).caption);
                        }
                        QStringList names;
                        for (int row = 0; row < answer.table.RecordCount(); ++row) {
                            const QString node = answer.text(row, 2);
                            names.append(node);
                            // The reply gives "name=caption" and the model looks nodes up by name,
                            // so the part before the first equals sign is used.
                            const int index = tree.find(node.section(u'=', 0, 0));
                            ASSERT_GE(index, 0);
                            EXPECT_EQ(int(answer.number(row, 0)),
                                      Depth(tree, index) - Depth(tree, top) + 1);
                            // A node missing from the whole tree's reply reads as 0 here, which
                            // shows up as a difference for any node with revenue.
                            EXPECT_DOUBLE_EQ(answer.number(row, 3), whole.value(node).second);
                            // A sum covers all leaves below its node, including those the level
                            // limit keeps out of the reply.
                            EXPECT_DOUBLE_EQ(answer.number(row, 3),
                                             RevenueOf(dimension.name, LeavesBelow(tree, index)));
                        }
                        EXPECT_EQ(names, expected);
                        ++answered;
                    }
                }
            }
            // The tree's own lookup lists the same part of the tree.
            for (int record = 0; record < listed.table.RecordCount(); ++record) {
                const QString subtree = listed.text(record, 0);
                const Answer items =
                    Ask({u"SHOW TREE ITEMS"_s, u"DIMENSION=["_s + dimension.name + u']',
                         u"TREE=["_s + tree.name + u']', u"SUBTREE=["_s + subtree + u']',
                         u"LEVEL=0"_s, u"SUMSONLY=False"_s, u"INVISIBLES=True"_s});
                ASSERT_EQ(items.output, QStringList{u"OK"_s});
                // Level 0 without expanding matches the lookup's LEVEL=0, and the lookup also asks
                // for items and invisible nodes, so both replies should list the same nodes in the
                // same order.
                const Answer nodes = Ask(ConsolidateTree(
                    dimension.name, tree.name, 0,
                    {u"SUBTREE=["_s + subtree + u']', u"SUBTREEEXPAND=False"_s, Revenue}));
                // The counts have to agree first, because the loop below reads both tables by the
                // same row index.
                ASSERT_EQ(items.table.RecordCount(), nodes.table.RecordCount());
                for (int row = 0; row < nodes.table.RecordCount(); ++row)
                    EXPECT_EQ(items.text(row, 2), nodes.text(row, 2).section(u'=', 0, 0));
            }
        }
    }
    // Region, City (two trees) and Product have subtrees.
    EXPECT_GE(answered, 6 * 10);
}

// A pair of nodes whose filters are applied together. Both trees have a node named Coast, so the
// tree has to be named along with the node.
struct TreeFiltersCase
{
    const char *first;  // node of "Sales areas"
    const char *second; // node of "Budget areas"
};

TEST_F(SampleTreeAnswersTest, TreeFiltersOfDifferentTreesNarrowInEitherOrder)
{
    const SampleDimension *region = Database->model().dimension(u"Region"_s);
    ASSERT_NE(region, nullptr);
    const SampleTree *sales = region->tree(u"Sales areas"_s);
    const SampleTree *budget = region->tree(u"Budget areas"_s);
    ASSERT_TRUE(sales && budget);
    const TreeFiltersCase cases[] = {
        {"Coast", "Coast"}, {"Mainland", "Coast"}, {"Mainland", "All"}, {"Coast", "All"}};
    for (const TreeFiltersCase &each : cases) {
        const QString salesNode = QString::fromLatin1(each.first);
        const QString budgetNode = QString::fromLatin1(each.second);
        // The expected regions are the leaves that lie below both nodes, worked out from the model
        // alone.
        QStringList both;
        const QVariantList budgetLeaves = LeavesBelow(*budget, budget->find(budgetNode));
        for (const QVariant &leaf : LeavesBelow(*sales, sales->find(salesNode))) {
            if (budgetLeaves.contains(leaf))
                both.append(leaf.toString());
        }
        // With no common leaf the test would only compare empty lists, so each case must share at
        // least one region.
        ASSERT_FALSE(both.isEmpty());
        const QStringList lines{u"FILTERTREE=[Region].[Sales areas].["_s + salesNode + u']',
                                u"FILTERTREE=[Region].[Budget areas].["_s + budgetNode + u']'};
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(QString(salesNode + u" / "_s + budgetNode + u" reversed "_s +
                                 QString::number(reversed))
                             .toStdString());
            // Only the order of the two filter lines changes between the runs; the expected
            // regions stay the same.
            QStringList filters = lines;
            if (reversed)
                std::reverse(filters.begin(), filters.end());
            const Answer answer = Ask(
                Consolidate(QStringList{u"DIMENSION=[Region].[Region].[]"_s, Revenue} + filters));
            ASSERT_EQ(answer.output, QStringList{u"OK"_s});
            QStringList regions;
            for (int record = 0; record < answer.table.RecordCount(); ++record) {
                regions.append(answer.text(record, 0));
                // The filters decide which regions appear, but a region that stays keeps its full
                // revenue.
                EXPECT_DOUBLE_EQ(answer.number(record, 1),
                                 RevenueOf(u"Region"_s, {answer.text(record, 0)}));
            }
            // Both lists are sorted because this test makes no demand on the order of the rows.
            regions.sort();
            both.sort();
            EXPECT_EQ(regions, both);
        }
    }
    // The first example of the rule: only North lies on both coasts.
    const Answer coasts = Ask(Consolidate({Revenue, u"FILTERTREE=[Region].[Budget areas].[Coast]"_s,
                                           u"FILTERTREE=[Region].[Sales areas].[Coast]"_s}));
    // Without a dimension the reply is one row, with the sum in its first column.
    ASSERT_EQ(coasts.table.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(coasts.number(0, 0), RevenueOf(u"Region"_s, {u"North"_s}));

    // Plain FILTER lines right after a tree filter's line still belong to it: an items filter of
    // North after a tree filter of Mainland adds up to all four regions (the limit DATA.md names).
    const Answer joined =
        Ask(Consolidate({Revenue, u"FILTERTREE=[Region].[Sales areas].[Mainland]"_s,
                         u"FILTER=[Region].[North]"_s}));
    ASSERT_EQ(joined.table.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(joined.number(0, 0), Sql(u"SELECT SUM(\"Revenue\") FROM \"Sales\""_s));
}

// The filter is applied to each city's total. Leaves that fail it disappear, and each sum node
// adds up only the leaves that are left.
TEST_F(SampleTreeAnswersTest, ATreeUnderANumberFieldFilterKeepsThePassingLeavesAndSumsOnlyThem)
{
    const SampleTree *tree = Database->model().dimension(u"City"_s)->tree(u"Sales areas"_s);
    ASSERT_NE(tree, nullptr);
    for (const char *limit : {"1000000", "1500000"}) {
        SCOPED_TRACE(limit);
        const QString filter =
            u"FILTERFIELD=[Revenue].[Greater].["_s + QString::fromLatin1(limit) + u']';
        QVariantList passing;
        // The cities are fetched one value at a time by a growing offset until a null marks the
        // end. The ORDER BY keeps the offsets steady between the queries; without it a city could
        // be skipped or read twice.
        for (int row = 0;; ++row) {
            const QVariant city = Database->queryValue(
                u"SELECT \"City\" FROM \"Sales\" GROUP BY \"City\" HAVING SUM(\"Revenue\") > "_s +
                QString::fromLatin1(limit) + u" ORDER BY 1 LIMIT 1 OFFSET "_s +
                QString::number(row));
            if (city.isNull())
                break;
            passing.append(city);
        }
        // These bounds keep the limits meaningful for the sample data: several cities must pass,
        // but not too many.
        ASSERT_GE(passing.size(), 2);
        ASSERT_LT(passing.size(), 16);

        // A table by city under the same filter.
        const Answer table = Ask(Consolidate({u"DIMENSION=[City].[City].[]"_s, Revenue, filter}));
        ASSERT_EQ(table.output, QStringList{u"OK"_s});
        QVariantList tableCities;
        for (int record = 0; record < table.table.RecordCount(); ++record)
            tableCities.append(table.text(record, 0));

        const Answer answer =
            Ask(ConsolidateTree(u"City"_s, u"Sales areas"_s, 0, {Revenue, filter}));
        ASSERT_EQ(answer.output, QStringList{u"OK"_s});
        QVariantList leaves;
        QStringList nodes;
        for (int record = 0; record < answer.table.RecordCount(); ++record) {
            const QString name = answer.text(record, 2).section(u'=', 0, 0);
            nodes.append(name);
            const int node = tree->find(name);
            ASSERT_GE(node, 0);
            // Column 1 tells leaves from sum nodes, so only real items are compared with the
            // passing cities.
            if (answer.text(record, 1) == u"Item"_s)
                leaves.append(name);
            // The node's sum is expected over its passing leaves only. With a limit of 1000000, a
            // node over cities of 1.2 and 0.9 million shows 1.2 million.
            QVariantList kept;
            for (const QVariant &leaf : LeavesBelow(*tree, node)) {
                if (passing.contains(leaf))
                    kept.append(leaf);
            }
            // A node with no passing leaf below it must not be in the reply at all.
            EXPECT_FALSE(kept.isEmpty()) << name.toStdString();
            EXPECT_DOUBLE_EQ(answer.number(record, 3), RevenueOf(u"City"_s, kept));
        }
        // Takes the list by value, so the caller's order is untouched, and turns the variants into
        // text to make lists from SQL and from replies comparable. Duplicates are kept and would
        // make the lists differ.
        auto sorted = [](QVariantList list) {
            QStringList texts;
            for (const QVariant &each : list)
                texts.append(each.toString());
            texts.sort();
            return texts;
        };
        EXPECT_EQ(sorted(leaves), sorted(passing));
        EXPECT_EQ(sorted(tableCities), sorted(passing));
        // Every sum node with a passing leaf below it is there.
        for (int node = 0; node < int(tree->nodes.size()); ++node) {
            // The opposite direction to the loop over the reply: starting from the model, a node
            // is listed exactly when at least one leaf below it passes. A leaf counts as its own
            // leaf here.
            bool kept = false;
            for (const QVariant &leaf : LeavesBelow(*tree, node))
                kept = kept || passing.contains(leaf);
            EXPECT_EQ(nodes.contains(tree->nodes.at(node).name), kept)
                << tree->nodes.at(node).name.toStdString();
        }
    }
}

} // namespace
