/*
 * Drives the attributes filter dialog in its desktop form and its phone page against canned server
 * replies. Each test starts from one filter that refers to Customer and holds two saved values;
 * LoadFilter fills a tree with one row per attribute and an edit for its value. The tests change
 * those edits, close the form and compare the filter's Items, with the log counting the edits made
 * to the filter. A reference that cannot be loaded makes LoadFilter return false and gives one
 * message.
 */
#include "AttributesFilterDialog.h"
#include "AppAttributesFilter.h"
#include "DesktopAttributesFilter.h"
#include "FilterDialogOpener.h"
#include "FilterDialogTesting.h"
#include "IntAttributesFilter.h"
#include "MessageRecorder.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace FilterDialogTesting;
using TestSupport::MessageRecorder;

// Compared byte for byte with the request bodies sent, so the CRLF line ends and the order of the
// lines count.
const QByteArray CustomerRequest = "SHOW DIMENSION\r\nDIMENSION=[Customer]\r\nUid=U1\r\n";

class AttributesFilterDialog : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        ASSERT_TRUE(Server.loadFixtureFile(
            TestSupport::sourcePath(u"tests/dialogs/attributesdialog.fixture"_s)));
        Filter = new TIntAttributesFilter(&Frame);
        Filter->setObjectName(u"AttributesFilter1"_s);
        Filter->SetReference(u"Customer"_s);
        // One name differs from the listed "Country" only in case, the other is not listed at all:
        // OK turns the first into "Country=DE,AT" and drops the second.
        Filter->SetItemsProperty({u"country=DE,AT"_s, u"Gone=x"_s});
        // Edit counts in the tests must not include anything logged during this setup.
        Log->Clear();
    }

    // Gives each row as "name|value", such as "Country|DE,AT". The value is read through RowEdit
    // because it sits in an edit, not in the row's text.
    static QStringList Rows(const TAttributesFilterDialog &dialog, const QTreeWidget *tree)
    {
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = tree->topLevelItem(i);
            rows.append(row->text(0) + u'|' + dialog.RowEdit(row)->text());
        }
        return rows;
    }
    // Rows count from 0 in listed order: 0 is Country, 1 is "Segment, main", 2 is size.
    static QLineEdit *Edit(TAttributesFilterDialog &dialog, const QTreeWidget *tree, int row)
    {
        return dialog.RowEdit(tree->topLevelItem(row));
    }

    QPointer<TIntAttributesFilter> Filter;
};

TEST_F(AttributesFilterDialog, ListsTheStandardAttributesSortedWithTheirValues)
{
    TDesktopAttributesFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Loading the dialog sends exactly one SHOW DIMENSION request.
    EXPECT_EQ(Bodies(u"SHOW DIMENSION"_s), QList<QByteArray>({CustomerRequest}));
    EXPECT_EQ(form.windowTitle(), u"Customer"_s);
    EXPECT_EQ(Rows(form.Dialog(), form.TreeAttributes()),
              QStringList({u"Country|DE,AT"_s, u"Segment, main|"_s, u"size|"_s}));
    EXPECT_EQ(form.TreeAttributes()->columnWidth(0), 150);
    EXPECT_EQ(form.size(), QSize(272, 394));
    TestSupport::saveScreenshot(&form, u"attributes-filter-desktop"_s);

    // OK writes the trimmed values that are not empty; attributes no longer listed go.
    Edit(form.Dialog(), form.TreeAttributes(), 1)->setText(u"  Retail=Shops "_s);
    // Only blanks, so trimming leaves nothing and size gets no entry in Items.
    Edit(form.Dialog(), form.TreeAttributes(), 2)->setText(u"   "_s);
    QTest::mouseClick(form.findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    // A value may itself hold an equals sign: "Retail=Shops" is kept whole after the name.
    EXPECT_EQ(Filter->Items(), QStringList({u"Country=DE,AT"_s, u"Segment, main=Retail=Shops"_s}));
    EXPECT_EQ(Log->Edits(u"AttributesFilter1"_s), 1);
}

TEST_F(AttributesFilterDialog, ClearEmptiesTheEditsAndWritesOnlyOnOk)
{
    {
        TDesktopAttributesFilterForm form;
        ASSERT_TRUE(form.LoadFilter(Filter));
        form.findChild<QAction *>(u"PopupAttributesClear"_s)->trigger();
        EXPECT_EQ(Rows(form.Dialog(), form.TreeAttributes()),
                  QStringList({u"Country|"_s, u"Segment, main|"_s, u"size|"_s}));
        form.ButtonCancelClick();
    }
    // Cancel leaves even the unlisted "Gone" and the small-letter "country" as they were.
    EXPECT_EQ(Filter->Items(), QStringList({u"country=DE,AT"_s, u"Gone=x"_s}));
    TDesktopAttributesFilterForm form;
    ASSERT_TRUE(form.LoadFilter(Filter));
    form.findChild<QAction *>(u"MenuAttributesClear"_s)->trigger();
    form.ButtonOkClick();
    EXPECT_TRUE(Filter->Items().isEmpty());
    // Counts over both forms, so the cancelled one logged no edit.
    EXPECT_EQ(Log->Edits(u"AttributesFilter1"_s), 1);
}

TEST_F(AttributesFilterDialog, ReplyWithoutAttributesOpensEmptyAndAFailureOpensNothing)
{
    MessageRecorder messages;
    Filter->SetReference(u"Plain"_s);
    {
        TDesktopAttributesFilterForm form;
        EXPECT_TRUE(form.LoadFilter(Filter));
        // An empty list still counts as loaded, and no message appears.
        EXPECT_EQ(form.TreeAttributes()->topLevelItemCount(), 0);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    Filter->SetReference(u"Broken"_s);
    TDesktopAttributesFilterForm form;
    EXPECT_FALSE(form.LoadFilter(Filter));
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST_F(AttributesFilterDialog, ClickingTheFilterOpensTheDialog)
{
    RegisterFilterDialogs();
    ASSERT_NO_FATAL_FAILURE(ShowFrame(Filter));
    bool seen = false;
    // Queued before the click, because the click does not return until the modal dialog closes;
    // the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *form =
            qobject_cast<TDesktopAttributesFilterForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        Edit(form->Dialog(), form->TreeAttributes(), 2)->setText(u"L"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    });
    QTest::mouseClick(Filter, Qt::LeftButton);
    // Shows that the timer found the form; an assertion failing in the lambda leaves only the
    // lambda.
    EXPECT_TRUE(seen);
    EXPECT_EQ(Filter->Items(), QStringList({u"Country=DE,AT"_s, u"size=L"_s}));
    SetFilterDialogs(nullptr);
}

TEST_F(AttributesFilterDialog, PhonePageAppliesTheValuesAndFreesItself)
{
    DesktopMode = false;
    QPointer<TAppAttributesFilterForm> page = new TAppAttributesFilterForm;
    ASSERT_TRUE(page->LoadFilter(Filter));
    page->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    EXPECT_EQ(page->TreeAttributes()->columnWidth(0), 200);
    TestSupport::saveScreenshot(page, u"attributes-filter-phone"_s);
    QTest::mouseClick(page->findChild<QPushButton *>(u"ButtonAttributesClear"_s), Qt::LeftButton);
    Edit(page->Dialog(), page->TreeAttributes(), 0)->setText(u"FR"_s);
    QTest::mouseClick(page->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
    EXPECT_EQ(Filter->Items(), QStringList({u"Country=FR"_s}));
    // Deferred deletion waits for an event loop, which the test does not run here, so the pending
    // deletes are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(AttributesFilterDialog, PhonePageThatCannotLoadIsFreedAtOnce)
{
    MessageRecorder messages;
    DesktopMode = false;
    RegisterFilterDialogs();
    Filter->SetReference(u"Broken"_s);
    const int before = int(QApplication::topLevelWidgets().size());
    FilterDialogs()->OpenAttributesFilter(Filter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The page is not reachable from here, so a leftover one would show as a higher count of
    // top-level widgets.
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
    EXPECT_EQ(messages.messages().size(), 1);
    SetFilterDialogs(nullptr);
}

} // namespace
