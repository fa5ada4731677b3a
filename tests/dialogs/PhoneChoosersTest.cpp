#include "PhoneChoosers.h"
#include "AppDivision.h"
#include "AppSubtableReference.h"
#include "AppSubtreeReference.h"
#include "AppTreeReference.h"
#include "ClassRegistry.h"
#include "Connection.h"
#include "IntButton.h"
#include "IntDataObject.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "ObjectChoosers.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;
using TestSupport::RequestBodies;
using TestSupport::RequestBody;

namespace {

// Subtables in no order, ahead of the demo's lookups.
const QString Subtables = QStringLiteral(R"(
rule SHOW SUBTABLES
  match TABLE=[Sales]
  output OK
  field Subtable String
  record west
  record North
  record East
)");

// A worksheet: the objects made with it as parent are its components.
class ChooserWorksheet : public QWidget, public IMessengerFrame
{
public:
    QObjectList MessengerComponents() const override { return children(); }
};

// A data object as the choosers see it: it publishes what they read and write, and notes the
// divisions and the values it is given. The tree pages act on it as on a tree.
class ChooserDataObject : public QWidget, public IIntDataObject
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject)
    Q_PROPERTY(QString Table MEMBER Table)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(QString Tree READ Tree WRITE SetTree)
    Q_PROPERTY(QString Subtree READ Subtree WRITE SetSubtree)

public:
    ChooserDataObject(QWidget *worksheet, const QString &name)
        : QWidget(worksheet)
    {
        setObjectName(name);
    }

    QString Table;
    // The tests set these fields directly to give a starting state; only the property setters add
    // to Writes, so presets never show up there.
    QString FSubtable;
    QString FTree;
    QString FSubtree;
    QList<TDivision> Divisions;
    // One "Property=value" entry per setter call, in call order. Clearing a value is noted too: an
    // empty subtable gives "Subtable=".
    QStringList Writes;

    QString Subtable() const { return FSubtable; }
    void SetSubtable(const QString &value)
    {
        FSubtable = value;
        Writes.append(QStringLiteral("Subtable=") + value);
    }
    QString Tree() const { return FTree; }
    void SetTree(const QString &value)
    {
        FTree = value;
        Writes.append(QStringLiteral("Tree=") + value);
    }
    QString Subtree() const { return FSubtree; }
    void SetSubtree(const QString &value)
    {
        FSubtree = value;
        Writes.append(QStringLiteral("Subtree=") + value);
    }

    void CheckConnect() override {}
    // Appends instead of overwriting, so a division sent twice to the same object would fail the
    // list comparisons.
    void ChangeDivision(TDivision division) override { Divisions.append(division); }
    TVariant DirectValue(TDirectKind, const QString &, const QStringList &, bool) const override
    {
        return TVariant::Null();
    }
};

// The worksheet's own button, made through the program's registration as a stored worksheet
// makes it.
QObject *NewButton(QWidget *worksheet, bool replaceText)
{
    // The registry can create "TIntButton" by name only once the class is registered.
    RegisterWorksheetClasses();
    QObject *button = GlobalClassRegistry().CreateObject(QStringLiteral("TIntButton"), worksheet);
    // An EXPECT, because the ASSERT macros need a function that returns void.
    EXPECT_NE(qobject_cast<TIntButton *>(button), nullptr);
    button->setObjectName(QStringLiteral("Button"));
    button->setProperty("Text", QStringLiteral("Choose"));
    // Decides whether a choice may overwrite the caption: with true "Choose" becomes
    // "[1,000,000]", with false it stays "Choose".
    button->setProperty("ReplaceText", replaceText);
    return button;
}

class PhoneChoosersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        ASSERT_TRUE(Server.loadFixtures(Subtables));
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(Server, {QStringLiteral("lookup")}));
        TestSupport::ConnectTo(Connection, Server);
        // The global points at a member of the fixture, so TearDown has to clear it before that
        // member goes away.
        GlobalConnection = &Connection;
        DesktopMode = false;
        Worksheet = std::make_unique<ChooserWorksheet>();
        Table = new ChooserDataObject(Worksheet.get(), QStringLiteral("TableSales"));
        Table->Table = QStringLiteral("Sales");
        Table->FSubtable = QStringLiteral("North");
        Tree = new ChooserDataObject(Worksheet.get(), QStringLiteral("TreeProducts"));
        Tree->Table = QStringLiteral("Sales");
        // Dimension and tree share one string, split at the equals sign: dimension "Product", tree
        // "Product groups".
        Tree->FTree = QStringLiteral("Product=Product groups");
        Button = NewButton(Worksheet.get(), true);
        RegisterPhoneChoosers();
    }
    void TearDown() override
    {
        // Deletions requested with deleteLater wait for an event loop, which these tests do not
        // run. Delivering them here removes closed pages while the worksheet and the connection
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Worksheet.reset();
        SetObjectChoosers(false, nullptr);
        GlobalConnection = nullptr;
        // The switch outlives the test, so the desktop setting is restored for whatever runs next
        // in the process.
        DesktopMode = true;
    }

    // The page of class T that the chooser opened.
    template<typename T>
    static T *OpenPage()
    {
        // The choosers return no page. Hidden windows are skipped, so a closed page that still
        // awaits deletion is not mistaken for a newly opened one; with no visible page the result
        // is null.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (auto *page = qobject_cast<T *>(window); page && page->isVisible())
                return page;
        }
        return nullptr;
    }

    static QStringList Texts(const QListWidget *list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    static QString Selected(const QListWidget *list)
    {
        // Reads the selection, not the current item, because clearSelection leaves the current
        // item in place. No selection gives an empty string.
        const QList<QListWidgetItem *> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    // Picks the one entry whose text matches exactly. A missing or doubled entry fails the test,
    // but the assertion leaves only this helper, and the caller carries on.
    static void Choose(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
    }

    TestServer Server;
    TConnection Connection;
    std::unique_ptr<ChooserWorksheet> Worksheet;
    // The worksheet owns these three as child widgets. The guarded pointers turn null when a test
    // deletes one of them, and the worksheet then no longer has it as a child.
    QPointer<ChooserDataObject> Table;
    QPointer<ChooserDataObject> Tree;
    QPointer<QObject> Button;
};

TEST_F(PhoneChoosersTest, DivisionListsSixNoneSelectedAndGoesToTheNamedObject)
{
    MessageRecorder messages;
    // The name is given with blanks around it and must still find the object called "TableSales".
    ObjectChoosers()->OpenDivision(Button, QStringLiteral("  TableSales "));
    auto *page = OpenPage<TAppDivisionForm>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Load"));
    EXPECT_EQ(Texts(page->ListDivision()),
              QStringList({QStringLiteral("Default"), QStringLiteral("1,000"),
                           QStringLiteral("10,000"), QStringLiteral("100,000"),
                           QStringLiteral("1,000,000"), QStringLiteral("1,000,000,000")}));
    EXPECT_EQ(Selected(page->ListDivision()), QString());
    TestSupport::saveScreenshot(page, QStringLiteral("AppDivisionForm"));

    // OK without a selection only reports; the page stays open, and the same page is used for the
    // real choice below.
    page->ButtonOkClick();
    EXPECT_EQ(messages.messages(), QStringList({QStringLiteral("Nothing selected.")}));
    Choose(page->ListDivision(), QStringLiteral("1,000,000"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    // The text "1,000,000" arrives as dvMillion, once, and only at the named object.
    EXPECT_EQ(Table->Divisions, QList<TDivision>({dvMillion}));
    EXPECT_TRUE(Tree->Divisions.isEmpty());
    EXPECT_EQ(Button->property("Text").toString(), QStringLiteral("[1,000,000]"));
    // The page is deleted through a posted event, so that event is delivered before looking for
    // leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenPage<TAppDivisionForm>(), nullptr);
}

TEST_F(PhoneChoosersTest, DivisionWithoutNameGoesToEveryDataObject)
{
    Button->setProperty("ReplaceText", false);
    // A name of blanks only counts as no name, so both data objects of the worksheet receive the
    // division.
    ObjectChoosers()->OpenDivision(Button, QStringLiteral(" "));
    auto *page = OpenPage<TAppDivisionForm>();
    ASSERT_NE(page, nullptr);
    Choose(page->ListDivision(), QStringLiteral("Default"));
    page->ButtonOkClick();
    EXPECT_EQ(Table->Divisions, QList<TDivision>({dvDefault}));
    EXPECT_EQ(Tree->Divisions, QList<TDivision>({dvDefault}));
    EXPECT_EQ(Button->property("Text").toString(), QStringLiteral("Choose"));
}

TEST_F(PhoneChoosersTest, SubtableListsSortedWithTheCurrentOneAndNoneEmpties)
{
    MessageRecorder messages;
    ObjectChoosers()->OpenSubtable(Table, Button);
    auto *page = OpenPage<TAppSubtableReferenceForm>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Subtable"));
    // Opening the page sends exactly one request, with the table name taken from the data object.
    EXPECT_EQ(RequestBodies(Server),
              QList<QByteArray>({RequestBody(
                  {QStringLiteral("SHOW SUBTABLES"), QStringLiteral("TABLE=[Sales]")})}));
    // The server delivers west, North, East; the page puts them in order itself.
    EXPECT_EQ(
        Texts(page->ListSubtables()),
        QStringList({QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("west")}));
    EXPECT_EQ(Selected(page->ListSubtables()), QStringLiteral("North"));
    TestSupport::saveScreenshot(page, QStringLiteral("AppSubtableReferenceForm"));

    // With "North" deselected, OK must complain and leave the page open, so that None can still be
    // clicked on it.
    page->ListSubtables()->clearSelection();
    page->ButtonOkClick();
    EXPECT_EQ(messages.messages(), QStringList({QStringLiteral("No subtable selected.")}));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonNone")), Qt::LeftButton);
    // The single entry shows that the refused OK wrote nothing and that None wrote an empty name.
    // The caption falls back to the plain word.
    EXPECT_EQ(Table->Writes, QStringList({QStringLiteral("Subtable=")}));
    EXPECT_EQ(Button->property("Text").toString(), QStringLiteral("Subtable"));

    // Again, choosing a name: the button shows it bare.
    ObjectChoosers()->OpenSubtable(Table, Button);
    page = OpenPage<TAppSubtableReferenceForm>();
    ASSERT_NE(page, nullptr);
    // None has emptied the subtable, so the second page has nothing to preselect.
    EXPECT_EQ(Selected(page->ListSubtables()), QString());
    Choose(page->ListSubtables(), QStringLiteral("west"));
    page->ButtonOkClick();
    // Looks at the last entry because the earlier "Subtable=" from None is still in the list.
    EXPECT_EQ(Table->Writes.last(), QStringLiteral("Subtable=west"));
    EXPECT_EQ(Button->property("Text").toString(), QStringLiteral("west"));
}

TEST_F(PhoneChoosersTest, SubtreeOfATreeAndNoneGivesTheTranslatedWord)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    // Points at a local variable, so it must be reset before the test returns.
    GlobalLanguage = &language;
    ObjectChoosers()->OpenSubtree(Tree, Button);
    auto *page = OpenPage<TAppSubtreeReferenceForm>();
    ASSERT_NE(page, nullptr);
    // The tree string "Product=Product groups" is taken apart here: the left part becomes
    // DIMENSION, the right part TREE.
    EXPECT_EQ(RequestBodies(Server),
              QList<QByteArray>({RequestBody({QStringLiteral("SHOW SUBTREES"),
                                              QStringLiteral("DIMENSION=[Product]"),
                                              QStringLiteral("TREE=[Product groups]")})}));
    EXPECT_EQ(Texts(page->ListSubtrees()),
              QStringList({QStringLiteral("Accessories"), QStringLiteral("Vehicles")}));
    EXPECT_EQ(Selected(page->ListSubtrees()), QString());
    TestSupport::saveScreenshot(page, QStringLiteral("AppSubtreeReferenceForm"));
    Choose(page->ListSubtrees(), QStringLiteral("Vehicles"));
    page->ButtonOkClick();
    EXPECT_EQ(Tree->Writes, QStringList({QStringLiteral("Subtree=Vehicles")}));
    EXPECT_EQ(Button->property("Text").toString(), QStringLiteral("Vehicles"));

    ObjectChoosers()->OpenSubtree(Tree, Button);
    page = OpenPage<TAppSubtreeReferenceForm>();
    ASSERT_NE(page, nullptr);
    // The subtree written by the first page is read back from the object and preselected.
    EXPECT_EQ(Selected(page->ListSubtrees()), QStringLiteral("Vehicles"));
    page->findChild<QPushButton *>(QStringLiteral("ButtonNone"))->click();
    EXPECT_EQ(Tree->FSubtree, QString());
    // The expected caption comes from the same language object, so the check does not depend on
    // the wording of the translation.
    EXPECT_EQ(Button->property("Text").toString(),
              language.LnStr(QStringLiteral("Subtree"), false));
    GlobalLanguage = nullptr;
}

TEST_F(PhoneChoosersTest, TreeWithoutEqualsListsNoSubtrees)
{
    MessageRecorder messages;
    // Without an equals sign there is a dimension but no tree to ask about, so the page opens
    // empty and the server sees no request at all.
    Tree->FTree = QStringLiteral("Product");
    ObjectChoosers()->OpenSubtree(Tree, Button);
    auto *page = OpenPage<TAppSubtreeReferenceForm>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ListSubtrees()->count(), 0);
    EXPECT_EQ(Server.requestCount(), 0);
    page->ButtonOkClick();
    EXPECT_EQ(messages.messages(), QStringList({QStringLiteral("No subtree selected.")}));
}

TEST_F(PhoneChoosersTest, TreePagePresetsDimensionAndTreeAndRefillsOnAnotherDimension)
{
    MessageRecorder messages;
    ObjectChoosers()->OpenTree(Tree, Button);
    auto *page = OpenPage<TAppTreeReferenceForm>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("EditDimension"))->text(),
              QStringLiteral("Dimension"));
    EXPECT_FALSE(page->findChild<QLineEdit *>(QStringLiteral("EditTree"))->isEnabled());
    EXPECT_EQ(Selected(page->ListDimensions()), QStringLiteral("Product"));
    EXPECT_EQ(Selected(page->ListTrees()), QStringLiteral("Product groups"));
    // Only the last request is compared, since the page also has to fill its list of dimensions
    // before it can ask for the trees of "Product".
    const QList<QByteArray> bodies = RequestBodies(Server);
    ASSERT_FALSE(bodies.isEmpty());
    EXPECT_EQ(bodies.last(),
              RequestBody({QStringLiteral("SHOW TREES"), QStringLiteral("DIMENSION=[Product]")}));
    TestSupport::saveScreenshot(page, QStringLiteral("AppTreeReferenceForm"));

    // Selecting another dimension reloads the trees within the call, so the new request can be
    // checked at once.
    Choose(page->ListDimensions(), QStringLiteral("Region"));
    EXPECT_EQ(RequestBodies(Server).last(),
              RequestBody({QStringLiteral("SHOW TREES"), QStringLiteral("DIMENSION=[Region]")}));
    ASSERT_GT(page->ListTrees()->count(), 0);
    // The tree held by the object belongs to "Product", so nothing is preselected under "Region".
    EXPECT_EQ(Selected(page->ListTrees()), QString());
    page->ButtonOkClick();
    EXPECT_EQ(messages.messages(), QStringList({QStringLiteral("No tree selected.")}));
    // Now neither a dimension nor a tree is selected, and the message names the dimension: that
    // check comes first.
    page->ListDimensions()->clearSelection();
    page->ButtonOkClick();
    EXPECT_EQ(messages.lastMessage(), QStringLiteral("No dimension selected."));

    Choose(page->ListDimensions(), QStringLiteral("Region"));
    Choose(page->ListTrees(), QStringLiteral("Sales areas"));
    page->ButtonOkClick();
    // The two choices are joined again to "Region=Sales areas", and the leading "Tree=" is the
    // note's own prefix. The button shows the tree part alone. The refused attempts before left no
    // entry.
    EXPECT_EQ(Tree->Writes, QStringList({QStringLiteral("Tree=Region=Sales areas")}));
    EXPECT_EQ(Button->property("Text").toString(), QStringLiteral("Sales areas"));
}

TEST_F(PhoneChoosersTest, AFailedListLeavesTheChooserEmpty)
{
    MessageRecorder messages;
    // With an empty user id the list request fails, yet the page still opens, with no entries to
    // choose.
    Connection.SetUid(QString());
    ObjectChoosers()->OpenSubtable(Table, Button);
    auto *page = OpenPage<TAppSubtableReferenceForm>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ListSubtables()->count(), 0);
    page->ButtonOkClick();
    EXPECT_EQ(messages.lastMessage(), QStringLiteral("No subtable selected."));
    // Cancel closes without writing, so the data object keeps the subtable it had.
    page->ButtonCancelClick();
    EXPECT_TRUE(Table->Writes.isEmpty());
}

TEST_F(PhoneChoosersTest, APageClosesWhenItsObjectOrButtonIsFreed)
{
    ObjectChoosers()->OpenSubtree(Tree, Button);
    QPointer<TAppSubtreeReferenceForm> subtree = OpenPage<TAppSubtreeReferenceForm>();
    // Opened without a name, this page depends on the button but not on the tree, which is why it
    // must outlive the tree below.
    ObjectChoosers()->OpenDivision(Button, QString());
    QPointer<TAppDivisionForm> division = OpenPage<TAppDivisionForm>();
    ASSERT_TRUE(subtree && division);
    // Freeing the tree closes only the subtree page. The guarded page pointer turns null once the
    // posted deletion has been delivered.
    delete Tree;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subtree.isNull());
    ASSERT_FALSE(division.isNull());
    delete Button;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(division.isNull());
}

TEST_F(PhoneChoosersTest, TheDesktopOpensNothingWithoutItsOwnChoosers)
{
    // SetUp registered choosers for the phone only. The mode is looked at on each call, so
    // switching it back makes them available again without registering anew.
    DesktopMode = true;
    EXPECT_EQ(ObjectChoosers(), nullptr);
    DesktopMode = false;
    EXPECT_NE(ObjectChoosers(), nullptr);
}

} // namespace

#include "PhoneChoosersTest.moc"
