// The demo's dialogs against the sample server, as a person opens them: the record input dialog
// shows the values of the row it was opened on, a new item made from its item dialog is listed
// and chosen, and a table filter's member offers only the items that occur under the other
// member's choice. The expected values come from SQL of the
// test's own on the sample database.
#include "DesktopItemsFilter.h"
#include "DialogsRegistration.h"
#include "FilterListView.h"
#include "InputDialog.h"
#include "IntFrame.h"
#include "IntItemFilter.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "ItemFilterDialog.h"
#include "NewItemDialog.h"
#include "SampleDatabase.h"
#include "SampleDataFixture.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "WidgetTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

class DemoSampleDialogsTest : public SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        RegisterDialogs();
        InitFolders();
        // The database the server answers from from now on, for the test's own queries.
        Database = TestSupport::LoadSampleDatabase(Server);
        ASSERT_TRUE(Database);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SampleDataTest::TearDown();
    }

    // Opens the demo's worksheet as the files panel does.
    bool Open(TIntFrame &frame, const QString &file)
    {
        frame.resize(1000, 600);
        frame.SetFileName(file);
        if (!frame.Load(true))
            return false;
        frame.show();
        return QTest::qWaitForWindowExposed(&frame);
    }

    // The plan table of "Reports\\Input", answered; null when it is not.
    TIntTable *OpenInputPlan(TIntFrame &demo)
    {
        if (!Open(demo, u"Reports\\Input"_s))
            return nullptr;
        auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&demo, u"TablePlan"_s));
        return table && table->Active() ? table : nullptr;
    }

    std::shared_ptr<SampleDatabase> Database;
};

// The item part of a chooser's "name=caption".
QString ItemName(const TIntItemFilter *filter)
{
    return filter->Item().section(u'=', 0, 0);
}

TEST_F(DemoSampleDialogsTest, RecordInputShowsTheValuesOfTheRowItWasOpenedOn)
{
    TIntFrame demo;
    TIntTable *table = OpenInputPlan(demo);
    ASSERT_NE(table, nullptr);
    const int rows = int(Database->queryValue(u"SELECT COUNT(*) FROM \"Plan\""_s).toDouble());
    ASSERT_EQ(table->RowCount(), rows);
    QStringList seen;
    for (int row = 0; row < rows; ++row) {
        table->SelectRow(row);
        QString region;
        QString product;
        QStringList texts;
        WhenModal<TDesktopInputForm>([&](TDesktopInputForm *form) {
            const QList<TIntItemFilter *> &choosers = form->Dialog().Filters();
            if (choosers.size() == 2) {
                region = ItemName(choosers.at(0));
                product = ItemName(choosers.at(1));
            }
            for (const QLineEdit *edit : form->Dialog().Edits())
                texts.append(edit->text());
            if (row == 2)
                TestSupport::saveScreenshot(form, u"demo-input-record"_s);
            form->ButtonCloseClick();
        });
        table->OpenInput();
        SCOPED_TRACE(QString(region + u'/' + product).toStdString());
        seen.append(region + u'/' + product);
        const QVariantList position{region, product};
        const QString where = u" FROM \"Plan\" WHERE \"Region\" = ? AND \"Product\" = ?"_s;
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts.at(0).toDouble(),
                  Database->queryValue(u"SELECT SUM(\"Amount\")"_s + where, position).toDouble());
        EXPECT_EQ(texts.at(1),
                  Database->queryValue(u"SELECT MAX(\"Comment\")"_s + where, position).toString());
    }
    // Every row showed its own record.
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), rows);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
}

// The texts of the item dialog's rows.
QStringList RowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Chooses "New" in the item dialog's menu, as a person does.
void ChooseNew(TDesktopItemFilterForm *dialog)
{
    for (QAction *action : dialog->MenuBarItems()->actions()) {
        if (action->objectName() == u"MenuItemsNew"_s)
            action->trigger();
    }
}

// A person opens the record input of "Reports\Input", clicks the product, presses New and makes
// "P7" with the caption "Gloves": the reloaded list holds it and has it selected, OK chooses it.
// The same name in small letters is refused and changes nothing.
TEST_F(DemoSampleDialogsTest, NewItemOfTheItemDialogIsListedAndSelected)
{
    TIntFrame demo;
    TIntTable *table = OpenInputPlan(demo);
    ASSERT_NE(table, nullptr);
    table->SelectRow(0);
    QStringList before;
    QStringList after;
    QStringList afterRefusal;
    QString selected;
    QString chosen;
    bool refusedStaysOpen = false;
    WhenModal<TDesktopInputForm>([&](TDesktopInputForm *form) {
        TIntItemFilter *product = nullptr;
        for (TIntItemFilter *chooser : form->Dialog().Filters()) {
            if (chooser->Reference() == u"Product"_s)
                product = chooser;
        }
        if (!product) {
            form->ButtonCloseClick();
            return;
        }
        WhenModal<TDesktopItemFilterForm>([&](TDesktopItemFilterForm *dialog) {
            before = RowTexts(dialog->ListItems());
            WhenModal<TDesktopNewItemForm>([](TDesktopNewItemForm *newItem) {
                QTest::keyClicks(newItem->Edits().at(0), u"P7"_s);
                QTest::keyClicks(newItem->Edits().at(1), u"Gloves"_s);
                TestSupport::saveScreenshot(newItem, u"demo-new-item"_s);
                QTest::mouseClick(newItem->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
            });
            ChooseNew(dialog);
            after = RowTexts(dialog->ListItems());
            const QListWidgetItem *current = dialog->ListItems()->currentItem();
            selected = current && current->isSelected() ? current->text() : QString();
            TestSupport::saveScreenshot(dialog, u"demo-new-item-selected"_s);
            WhenModal<TDesktopNewItemForm>([&refusedStaysOpen](TDesktopNewItemForm *newItem) {
                QTest::keyClicks(newItem->Edits().at(0), u"p7"_s);
                QTest::mouseClick(newItem->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
                refusedStaysOpen = newItem->isVisible();
                QTest::mouseClick(newItem->findChild<QPushButton *>(u"ButtonCancel"_s),
                                  Qt::LeftButton);
            });
            ChooseNew(dialog);
            afterRefusal = RowTexts(dialog->ListItems());
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
        });
        TestSupport::ClickAsUser(product);
        chosen = product->Item();
        form->ButtonCloseClick();
    });
    table->OpenInput();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(selected.contains(u"P7"_s)) << selected.toStdString();
    EXPECT_TRUE(after.contains(selected));
    EXPECT_FALSE(before.contains(selected));
    EXPECT_EQ(chosen, u"P7=Gloves"_s);
    // "p7" names the same item: one message, the dialog stays, the list is unchanged.
    EXPECT_TRUE(refusedStaysOpen);
    EXPECT_EQ(afterRefusal, after);
    ASSERT_EQ(Messages.messages().size(), 1) << Messages.messages().join(u'|').toStdString();
    EXPECT_TRUE(Messages.messages().first().contains(u"exists already"_s));
    // The server knows the item for the rest of its run.
    const SampleDimension *products = Database->model().dimension(u"Product"_s);
    ASSERT_NE(products, nullptr);
    const int item = products->find(u"P7"_s);
    ASSERT_GE(item, 0);
    EXPECT_EQ(products->items.at(item).caption, u"Gloves"_s);
}

// A person picks Berlin in the table filter's City member; the Region member then offers only
// the region Berlin lies in.
TEST_F(DemoSampleDialogsTest, TableFilterMemberOffersTheItemsUnderTheOtherMembersChoice)
{
    TIntFrame demo;
    ASSERT_TRUE(Open(demo, u"Reports\\Filters"_s));
    auto *regions =
        qobject_cast<TIntItemsFilter *>(FindOwnedComponent(&demo, u"FilterTableRegion"_s));
    auto *cities = qobject_cast<TIntItemsFilter *>(FindOwnedComponent(&demo, u"FilterTableCity"_s));
    ASSERT_NE(regions, nullptr);
    ASSERT_NE(cities, nullptr);
    const auto listOf = [](TIntItemsFilter *filter, const QString &tick) {
        QStringList names;
        WhenModal<TDesktopItemsFilterForm>([&names, &tick](TDesktopItemsFilterForm *dialog) {
            const QListWidget *list = dialog->ListItems();
            for (int i = 0; i < list->count(); ++i) {
                names.append(TFilterListView::RowName(list->item(i)).trimmed());
                if (names.last() == tick)
                    TestSupport::ClickCheckBox(dialog->ListItems(), list->item(i));
            }
            TestSupport::saveScreenshot(dialog, u"demo-table-filter-member"_s);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
        });
        QTest::mousePress(filter, Qt::LeftButton, {}, filter->rect().center());
        QTest::mouseRelease(filter, Qt::LeftButton, {}, filter->rect().center());
        QCoreApplication::processEvents();
        return names;
    };
    QStringList cityNames = listOf(cities, u"Berlin"_s);
    QStringList allCities;
    for (int row = 0;; ++row) {
        const QVariant city =
            Database->queryValue(u"SELECT DISTINCT \"City\" FROM \"Sales\" ORDER BY 1 LIMIT 1 "
                                 u"OFFSET "_s +
                                 QString::number(row));
        if (city.isNull())
            break;
        allCities.append(city.toString());
    }
    cityNames.sort();
    EXPECT_EQ(cityNames, allCities);
    ASSERT_EQ(cities->Items().size(), 1);
    const QString berlinRegion =
        Database
            ->queryValue(u"SELECT DISTINCT \"Region\" FROM \"Sales\" WHERE \"City\" = 'Berlin'"_s)
            .toString();
    EXPECT_EQ(listOf(regions, QString()), QStringList{berlinRegion});
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
}

} // namespace
