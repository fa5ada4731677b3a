#include "VisualDemoTesting.h"
#include "VisualEditorTesting.h"

#include <QDir>
#include <QKeyEvent>
#include <QUrl>
#include <QWindow>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// The first entry of a tree of the lookup dialog, at any depth, shown as the name alone or as the
// name followed by " (" and more; null when none.
QTreeWidgetItem *EntryNamed(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString text = (*it)->text(0);
        if (text == name || text.startsWith(name + u" ("))
            return *it;
    }
    return nullptr;
}

// Double-clicks a tree entry as a user's double click reaches the tree: press, release, double
// click, release.
void DoubleClickEntry(QTreeWidget *tree, QTreeWidgetItem *entry)
{
    tree->scrollToItem(entry);
    const QPoint at = tree->visualItemRect(entry).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

// The texts of the dialog's conditions, in their order.
QStringList Conditions(const TEditorVisualLookupForm *dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog->ListLookups()->count(); ++i)
        texts.append(dialog->ListLookups()->item(i)->text());
    return texts;
}

// The user picks the sales table, its first field and, as lookup dimension, Region; the dialog
// then lists Region's items and its trees.
void ChooseSalesByRegion(TEditorVisualLookupForm *dialog)
{
    dialog->EditTable()->setCurrentIndex(dialog->EditTable()->findText(u"Sales"_s));
    dialog->EditField()->setCurrentIndex(0);
    for (QAction *action : dialog->Menu(u"MenuItemsDimensions"_s)->actions()) {
        if (action->text() == u"Region")
            action->trigger();
    }
}

// A condition and the list of the dialog it comes from: its tab and the entry's name.
struct TConditionSource
{
    const char16_t *Tab;
    const char16_t *Entry;
};

// Region from Transfers, South from "Lookup: Items", the sum node Mainland and the item East
// from "Lookup: Trees", FilterAreas from "Local: Filters"; Region once more.
const TConditionSource ConditionSources[] = {
    {u"TabTransfers", u"Region"}, {u"TabItems", u"South"},         {u"TabTrees", u"Mainland"},
    {u"TabTrees", u"East"},       {u"TabFilters", u"FilterAreas"}, {u"TabTransfers", u"Region"}};

// What the list shows then, sorted, and what OK writes into the node.
const QStringList ExpectedConditions = {u"Filter: FilterAreas"_s, u"Item: Region/East"_s,
                                        u"Item: Region/South"_s, u"Transfer: Region"_s,
                                        u"Tree: Region/Sales areas (Mainland)"_s};

void ExpectWrittenConditions(const TVisualItem *node)
{
    EXPECT_EQ(node->Table(), u"Sales"_s);
    EXPECT_EQ(node->Transfers(), u"[Region]"_s);
    EXPECT_EQ(node->Items(),
              u"[Region].[East],[Region].[South],[Region].[Sales areas].[Mainland]"_s);
    EXPECT_EQ(node->Filters(), u"[FilterAreas]"_s);
    EXPECT_TRUE(node->Attributes().isEmpty());
    EXPECT_TRUE(node->Strings().isEmpty());
}

// Brings the tab of that name to the front, as a click on it does; its list, or null.
QTreeWidget *ShowTab(TEditorVisualLookupForm *dialog, const QString &tab)
{
    auto *page = dialog->findChild<QWidget *>(tab);
    if (!page)
        return nullptr;
    dialog->TabControlDimensions()->setCurrentWidget(page);
    // Laid out, so that its entries are where a click finds them.
    QCoreApplication::processEvents();
    return page->findChild<QTreeWidget *>();
}

// A command of the command tree dropped on the calculation, and the dialog it opens then.
struct TDroppedKind
{
    const char16_t *Command;
    const char *Dialog; // none for a kind that opens none when new
};

class VisualDroppedNodeTest : public VisualDemoTest,
                              public ::testing::WithParamInterface<TDroppedKind>
{
};

// Dropped on the calculation, the node is added and selected, and once the drop has returned
// its dialog opens, once; Cancel there leaves the node with its kind's defaults.
TEST_P(VisualDroppedNodeTest, ItsDialogOpensOnceAfterTheDropAndCancelKeepsTheDefaults)
{
    const TDroppedKind &row = GetParam();
    const QString command = QString::fromUtf16(row.Command);
    InTheEditor([&](TEditorVisualForm *form, TVisualGroup *group) {
        const qsizetype before = group->Items().size();
        bool dropReturned = false;
        bool afterDrop = false;
        bool selectedAlone = false;
        TModalDialogs dialogs(
            [&](QDialog *dialog) {
                afterDrop = dropReturned;
                const TVisualItem *node = group->Items().value(before);
                selectedAlone = node && node->Selected() && group->SelectedCount() == 1;
                TestSupport::saveScreenshot(dialog, u"dropped-node-dialog-"_s + command);
            },
            form);
        QTreeWidget *commands = form->TreeCommands();
        QTreeWidgetItem *entry = EntryOf(commands, command);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(DragEntryTo(commands, entry, form, group->mapTo(form, group->rect().center())));
        dropReturned = true;
        ASSERT_EQ(group->Items().size(), before + 1);
        const QStringList expected =
            row.Dialog ? QStringList{QString::fromLatin1(row.Dialog)} : QStringList();
        if (row.Dialog)
            EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return !dialogs.Opened.isEmpty(); }, 5000));
        // Room for a second opening, were one due.
        QTest::qWait(200);
        EXPECT_EQ(dialogs.Opened, expected);
        if (row.Dialog) {
            EXPECT_TRUE(afterDrop);
            EXPECT_TRUE(selectedAlone);
        }
        const TVisualItem *node = group->Items().at(before);
        TVisualItem fresh;
        fresh.Init(command, entry->text(0), entry->data(0, VisualTagRole).toInt());
        EXPECT_EQ(node->DisplayText(), fresh.DisplayText());
        EXPECT_TRUE(node->Selected());
    });
}

INSTANTIATE_TEST_SUITE_P(Demo, VisualDroppedNodeTest,
                         ::testing::Values(TDroppedKind{u"Lookup", "TEditorVisualLookupForm"},
                                           TDroppedKind{u"Field", "TEditorVisualFieldForm"},
                                           TDroppedKind{u"FieldSum", "TEditorVisualFieldForm"},
                                           TDroppedKind{u"FieldMax", "TEditorVisualFieldForm"},
                                           TDroppedKind{u"FieldMin", "TEditorVisualFieldForm"},
                                           TDroppedKind{u"CumulatedSum", "TEditorVisualFieldForm"},
                                           TDroppedKind{u"Filter", "TEditorVisualFilterForm"},
                                           TDroppedKind{u"Number", "TEditorDoubleForm"},
                                           TDroppedKind{u"Case", "TEditorVisualListForm"},
                                           TDroppedKind{u"In", "TEditorVisualListForm"},
                                           TDroppedKind{u"Text", "TEditorVisualListForm"},
                                           TDroppedKind{u"Addition", nullptr},
                                           TDroppedKind{u"CumulatedIndex", nullptr}),
                         [](const auto &info) {
                             return QString::fromUtf16(info.param.Command).toStdString();
                         });

// Drops "Lookup" on the editor's calculation and runs `act` on the dialog that opens then.
// Whether it opened.
bool DropLookup(TEditorVisualForm *form, const std::function<void(TEditorVisualLookupForm *)> &act)
{
    TVisualGroup *group = form->ActiveGroup();
    QTreeWidget *commands = form->TreeCommands();
    auto opened = std::make_shared<bool>(false);
    WhenModal<TEditorVisualLookupForm>([opened, act](TEditorVisualLookupForm *dialog) {
        *opened = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        act(dialog);
        if (dialog->isVisible())
            dialog->ButtonCancel()->click();
    });
    if (!group || !DragEntryTo(commands, EntryOf(commands, u"Lookup"_s), form,
                               group->mapTo(form, group->rect().center())))
        return false;
    return QTest::qWaitFor([&opened] { return *opened; }, 5000);
}

// In the dialog a drop opened, a double click on an entry of each list adds its condition, in
// order, once; OK writes them into the new node.
TEST_F(VisualDemoTest, TheDialogADropOpensAddsConditionsByDoubleClick)
{
    InTheEditor([](TEditorVisualForm *form, TVisualGroup *group) {
        ASSERT_TRUE(DropLookup(form, [](TEditorVisualLookupForm *dialog) {
            ChooseSalesByRegion(dialog);
            for (const TConditionSource &source : ConditionSources) {
                QTreeWidget *tree = ShowTab(dialog, QString::fromUtf16(source.Tab));
                ASSERT_NE(tree, nullptr);
                QTreeWidgetItem *entry = EntryNamed(tree, QString::fromUtf16(source.Entry));
                ASSERT_NE(entry, nullptr) << QString::fromUtf16(source.Entry).toStdString();
                DoubleClickEntry(tree, entry);
            }
            EXPECT_EQ(Conditions(dialog), ExpectedConditions);
            TestSupport::saveScreenshot(dialog, u"dropped-lookup-double-clicked"_s);
            dialog->ButtonOk()->click();
        }));
        const TVisualItem *node = group->Items().constLast();
        EXPECT_EQ(node->Name(), u"Lookup"_s);
        ExpectWrittenConditions(node);
    });
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// What another program drops: text, a file. Neither is an entry of a tree of the editor.
std::unique_ptr<QMimeData> ForeignData(bool file)
{
    auto data = std::make_unique<QMimeData>();
    if (file)
        data->setUrls({QUrl::fromLocalFile(QDir::temp().filePath(u"Region.txt"_s))});
    else
        data->setText(u"Region"_s);
    return data;
}

// Text or a file from another program dropped on the calculation or on the dialog's conditions
// adds nothing, nor does an entry of the dialog's lists that comes without a drag of this
// program; the dialog goes on taking conditions, and Cancel leaves the node as dropped.
TEST_F(VisualDemoTest, ForeignDropsAddNothingAndTheDialogGoesOn)
{
    InTheEditor([&](TEditorVisualForm *form, TVisualGroup *group) {
        const qsizetype before = group->Items().size();
        const QPoint middle = group->mapTo(form, group->rect().center());
        for (const bool file : {false, true})
            EXPECT_FALSE(DropDataAt(ForeignData(file).get(), form, middle));
        EXPECT_EQ(group->Items().size(), before);
        ASSERT_TRUE(DropLookup(form, [](TEditorVisualLookupForm *dialog) {
            QWidget *list = dialog->ListLookups()->viewport();
            const QPoint onList = list->mapTo(dialog, list->rect().center());
            for (const bool file : {false, true})
                EXPECT_FALSE(DropDataAt(ForeignData(file).get(), dialog, onList));
            QTreeWidget *transfers = ShowTab(dialog, u"TabTransfers"_s);
            QTreeWidgetItem *region = EntryNamed(transfers, u"Region"_s);
            ASSERT_NE(region, nullptr);
            transfers->setCurrentItem(region);
            const std::unique_ptr<QMimeData> copied(
                transfers->model()->mimeData(transfers->selectionModel()->selectedIndexes()));
            EXPECT_FALSE(DropDataAt(copied.get(), dialog, onList));
            EXPECT_TRUE(Conditions(dialog).isEmpty());
            DoubleClickEntry(transfers, region);
            EXPECT_EQ(Conditions(dialog), QStringList{u"Transfer: Region"_s});
            dialog->ButtonCancel()->click();
        }));
        ASSERT_EQ(group->Items().size(), before + 1);
        const TVisualItem *node = group->Items().constLast();
        EXPECT_EQ(node->Table(), u"Table"_s);
        EXPECT_EQ(node->Field(), u"Field"_s);
        EXPECT_TRUE(node->Transfers().isEmpty());
    });
}

// Notes the warnings Qt writes while it lives.
class TQtWarnings
{
public:
    TQtWarnings() { Previous = qInstallMessageHandler(&TQtWarnings::Note); }
    ~TQtWarnings() { qInstallMessageHandler(Previous); }
    TQtWarnings(const TQtWarnings &) = delete;
    TQtWarnings &operator=(const TQtWarnings &) = delete;

    static QStringList &Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static void Note(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg)
            Texts().append(text);
        if (Previous)
            Previous(type, context, text);
    }
    static inline QtMessageHandler Previous = nullptr;
};

// Drags with the mouse from a point of one widget onto a point of another, as a user does with
// a window system that runs drags: press, move past the drag distance, and, in the drag, onto
// the target, where the button is released, or Escape is pressed before it is.
void DragWithMouse(QWidget *from, QPoint fromPoint, QWidget *to, QPoint toPoint,
                   bool escape = false)
{
    QWindow *source = from->window()->windowHandle();
    QWindow *target = to->window()->windowHandle();
    const QPoint start = from->mapTo(from->window(), fromPoint);
    const QPoint end = to->mapTo(to->window(), toPoint);
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QTest::mouseMove(source, start + QPoint(2, 0));
    // Runs inside the drag's own event loop, which the move below starts.
    QTimer::singleShot(50, target, [target, end, escape] {
        QTest::mouseMove(target, end + QPoint(-6, 0));
        QTest::mouseMove(target, end);
        if (escape)
            QTest::keyPress(target, Qt::Key_Escape);
        else
            QTest::mouseRelease(target, Qt::LeftButton, {}, end);
    });
    QTest::mouseMove(source, start + QPoint(QApplication::startDragDistance() + 12, 0));
    if (escape)
        QTest::mouseRelease(target, Qt::LeftButton, {}, end);
}

// The drags under a window system that runs them (the X11 run of the tests).
class VisualDragX11Test : public VisualDemoTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "drags run only under a window system";
        VisualDemoTest::SetUp();
        TQtWarnings::Texts().clear();
    }
    // No drag was refused.
    void TearDown() override
    {
        EXPECT_TRUE(TQtWarnings::Texts().filter(u"QDragManager"_s).isEmpty())
            << TQtWarnings::Texts().join(u'\n').toStdString();
        VisualDemoTest::TearDown();
    }

    // Drags each condition source's entry onto the list of conditions with the mouse, then one
    // more entry, with Escape pressed during that drag.
    static void DragConditions(TEditorVisualLookupForm *dialog)
    {
        QWidget *list = dialog->ListLookups()->viewport();
        for (const TConditionSource &source : ConditionSources) {
            QTreeWidget *tree = ShowTab(dialog, QString::fromUtf16(source.Tab));
            ASSERT_NE(tree, nullptr);
            QTreeWidgetItem *entry = EntryNamed(tree, QString::fromUtf16(source.Entry));
            ASSERT_NE(entry, nullptr) << QString::fromUtf16(source.Entry).toStdString();
            tree->scrollToItem(entry);
            QCoreApplication::processEvents();
            DragWithMouse(tree->viewport(), tree->visualItemRect(entry).center(), list,
                          list->rect().center());
        }
        EXPECT_EQ(Conditions(dialog), ExpectedConditions);
        QTreeWidget *items = ShowTab(dialog, u"TabItems"_s);
        QTreeWidgetItem *west = EntryNamed(items, u"West"_s);
        ASSERT_NE(west, nullptr);
        items->scrollToItem(west);
        QCoreApplication::processEvents();
        DragWithMouse(items->viewport(), items->visualItemRect(west).center(), list,
                      list->rect().center(), true);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Conditions(dialog), ExpectedConditions);
    }

    // When the lookup dialog opens, the user picks the table and the dimension, drags the
    // conditions onto its list with the mouse and presses OK. The flag turns true then.
    static std::shared_ptr<bool> WhenTheLookupDialogOpens(const QString &screenshot)
    {
        auto opened = std::make_shared<bool>(false);
        WhenModal<TEditorVisualLookupForm>([opened, screenshot](TEditorVisualLookupForm *dialog) {
            *opened = true;
            [&] {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
                ChooseSalesByRegion(dialog);
                DragConditions(dialog);
                TestSupport::saveScreenshot(dialog, screenshot);
            }();
            dialog->ButtonOk()->click();
        });
        return opened;
    }

    TQtWarnings Warnings;
};

// "Lookup" dragged with the mouse from the command tree onto the calculation: its dialog opens
// once the drag is over, and entries of each of its lists dragged onto its conditions are added,
// sorted, once each; Escape during a drag adds nothing; OK writes them into the node.
TEST_F(VisualDragX11Test, ConditionsDraggedIntoTheDialogADropOpenedAreAdded)
{
    InTheEditor([](TEditorVisualForm *form, TVisualGroup *group) {
        const qsizetype before = group->Items().size();
        const auto lookupOpened = WhenTheLookupDialogOpens(u"dropped-lookup-dragged-x11"_s);
        QTreeWidget *commands = form->TreeCommands();
        QTreeWidgetItem *lookup = EntryOf(commands, u"Lookup"_s);
        ASSERT_NE(lookup, nullptr);
        commands->scrollToItem(lookup);
        QCoreApplication::processEvents();
        DragWithMouse(commands->viewport(), commands->visualItemRect(lookup).center(),
                      group->viewport(), group->viewport()->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&lookupOpened] { return *lookupOpened; }, 5000));
        ASSERT_EQ(group->Items().size(), before + 1);
        ExpectWrittenConditions(group->Items().constLast());
    });
}

// Control: a Lookup node already on the calculation, double-clicked with the mouse, opens the
// same dialog, and drags onto its conditions work there as well.
TEST_F(VisualDragX11Test, TheDialogADoubleClickOpensTakesDraggedConditions)
{
    InTheEditor([](TEditorVisualForm *form, TVisualGroup *group) {
        // Right of the calculation's nodes, in view.
        double right = 0;
        for (const TVisualItem *each : group->Items())
            right = std::max(right, each->sceneBoundingRect().right());
        TVisualItem *node = group->NewItem(u"Lookup"_s, u"Lookup"_s, 1);
        node->setPos(right + 48, 24);
        group->AddItem(node);
        group->UpdateSceneRect();
        group->ensureVisible(node);
        QCoreApplication::processEvents();
        const auto lookupOpened = WhenTheLookupDialogOpens(u"double-clicked-lookup-dragged-x11"_s);
        const QPoint centre =
            group->viewport()->mapTo(form, group->mapFromScene(node->sceneBoundingRect().center()));
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, centre);
        ASSERT_TRUE(*lookupOpened);
        ExpectWrittenConditions(node);
    });
}

} // namespace
