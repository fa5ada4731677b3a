/*
 * Exercises the helpers that sort, clear and check entries in list widgets, trees and menus. Each
 * test builds its widgets in memory, calls one helper and compares the resulting order or flags;
 * the small functions at the top turn a list or one tree level into a QStringList for that. Only
 * the menu bar test depends on shared state, as it sets GlobalConnection and must clear it again.
 */
#include "UtilList.h"
#include "Connection.h"
#include "UtilGlobals.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList ListTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

// Reads the first column of the direct children only, so deeper levels need a call of their own;
// the invisible root gives the top level.
QStringList LevelTexts(const QTreeWidgetItem *parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts.append(parent->child(i)->text(0));
    return texts;
}

// The parent owns the new item. A negative image leaves ImageIndexRole unset, which is how an
// entry that is neither folder nor file is made; 0 is stored as a real index.
QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &text, int image = -1)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    if (image >= 0)
        item->setData(0, ImageIndexRole, image);
    return item;
}

TEST(UtilListTest, SortListTextIgnoresCase)
{
    QListWidget list;
    list.addItems({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")});
    SortListText(&list);
    EXPECT_EQ(ListTexts(list), QStringList({u"A"_s, u"b"_s, u"c"_s}));
}

TEST(UtilListTest, ClearListViewEmptiesTheSearchBox)
{
    QListWidget list;
    // ClearListView receives just the list, so it has to find the search box as a child of that
    // widget.
    auto *search = new QLineEdit(&list);
    search->setText(QStringLiteral("abc"));
    list.addItems({QStringLiteral("x"), QStringLiteral("y")});
    ClearListView(&list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(search->text().isEmpty());
}

TEST(UtilListTest, UncheckOtherItemsLeavesTheGivenItem)
{
    QListWidget list;
    for (const QString &text : {u"a"_s, u"b"_s, u"c"_s}) {
        auto *item = new QListWidgetItem(text, &list);
        item->setCheckState(Qt::Checked);
    }
    // The given item starts unchecked to show that the helper leaves its state alone and does not
    // check it.
    list.item(1)->setCheckState(Qt::Unchecked);
    UncheckOtherItems(&list, list.item(1));
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked);
    list.item(2)->setCheckState(Qt::Checked);
    list.item(0)->setCheckState(Qt::Checked);
    UncheckOtherItems(&list, list.item(0));
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked);
}

TEST(UtilListTest, SortTreeTextSortsEveryLevelAndKeepsExpansion)
{
    QTreeWidget tree;
    QTreeWidgetItem *root = tree.invisibleRootItem();
    AddItem(root, QStringLiteral("b"));
    QTreeWidgetItem *a = AddItem(root, QStringLiteral("A"));
    AddItem(root, QStringLiteral("c"));
    AddItem(a, QStringLiteral("z"));
    AddItem(a, QStringLiteral("Y"));
    // Works only because the item is already in the tree. The view holds the expansion, not the
    // item, so a sort that takes items out and puts them back has to restore it.
    a->setExpanded(true);
    SortTreeText(&tree);
    EXPECT_EQ(LevelTexts(root), QStringList({u"A"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(LevelTexts(a), QStringList({u"Y"_s, u"z"_s}));
    EXPECT_TRUE(a->isExpanded());
}

// The kind decides first and the text second: the entry without an image leads, folders follow,
// and the file "A" comes last although its text would sort first.
TEST(UtilListTest, SortTreeFilePutsFoldersBeforeFiles)
{
    QTreeWidget tree;
    QTreeWidgetItem *root = tree.invisibleRootItem();
    AddItem(root, QStringLiteral("A"), FileImageIndex);
    AddItem(root, QStringLiteral("x"), FolderImageIndex);
    AddItem(root, QStringLiteral("Z"), FolderImageIndex);
    AddItem(root, QStringLiteral("X"), FolderImageIndex);
    AddItem(root, QStringLiteral("other"));
    SortTreeFile(&tree);
    // x and X compare equal and keep their order.
    EXPECT_EQ(LevelTexts(root), QStringList({u"other"_s, u"x"_s, u"X"_s, u"Z"_s, u"A"_s}));
}

TEST(UtilListTest, UpdateMenuBarEnablesOnlyWhileLoggedOn)
{
    TConnection connection;
    GlobalConnection = &connection;
    QMenuBar bar;
    QMenu *menu = bar.addMenu(QStringLiteral("Files"));
    QAction *item = menu->addAction(QStringLiteral("New"));
    QAction *line = menu->addAction(QStringLiteral("-"));
    // Hidden on purpose, so that the first update has to show it again even though nobody is
    // logged on.
    item->setVisible(false);
    UpdateMenuBar(&bar);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(line->isEnabled());
    // The user id is the only thing that changes between the two updates, so it alone switches the
    // entry on; the "-" entry stays disabled in both states.
    connection.SetUid(QStringLiteral("X"));
    UpdateMenuBar(&bar);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(line->isEnabled());
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    // The connection is a local object, so the global must not keep pointing at it after the test.
    GlobalConnection = nullptr;
}

// Kinds without an image must store -1 explicitly: a property that was never written would read as
// 0 through toInt and fail the last two rows.
TEST(UtilListTest, SetMenuItemImageByFieldKind)
{
    const struct
    {
        int kind;
        int image;
    } rows[] = {{13, 36}, {15, 51}, {30, 53}, {31, -1}, {0, -1}};
    for (const auto &row : rows) {
        QAction item;
        SetMenuItemImage(&item, row.kind);
        EXPECT_EQ(item.property("MenuImageIndex").toInt(), row.image) << row.kind;
    }
}

TEST(UtilListTest, CheckMenuItemsMatchesTrimmedWithoutCase)
{
    QMenu menu;
    QAction *english = menu.addAction(QStringLiteral("English"));
    QAction *german = menu.addAction(QStringLiteral("German"));
    german->setCheckable(true);
    german->setChecked(true);
    CheckMenuItems(&menu, QStringLiteral("  english "));
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(german->isChecked());
    // A text that matches no entry clears every check mark instead of keeping the last choice.
    CheckMenuItems(&menu, QStringLiteral("French"));
    EXPECT_FALSE(english->isChecked());
    EXPECT_FALSE(german->isChecked());
}

TEST(UtilListTest, SetMenuItemStateWritesBothFlags)
{
    QAction item;
    SetMenuItemState(&item, false, false);
    EXPECT_FALSE(item.isVisible());
    EXPECT_FALSE(item.isEnabled());
    SetMenuItemState(&item, true, true);
    EXPECT_TRUE(item.isVisible());
    EXPECT_TRUE(item.isEnabled());
}

} // namespace
