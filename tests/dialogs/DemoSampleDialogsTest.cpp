// The demo's dialogs against the sample server, as a person opens them: the record input dialog
// shows the values of the row it was opened on, and a table filter's member offers only the
// items that occur under the other member's choice. The expected values come from SQL of the
// test's own on the sample database.
#include "DesktopItemsFilter.h"
#include "DialogsRegistration.h"
#include "FilterListView.h"
#include "InputDialog.h"
#include "IntFrame.h"
#include "IntItemFilter.h"
#include "IntItemsFilter.h"
#include "IntTable.h"
#include "SampleDatabase.h"
#include "SampleDataFixture.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "WidgetTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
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
    ASSERT_TRUE(Open(demo, u"Reports\\Input"_s));
    auto *table = qobject_cast<TIntTable *>(FindOwnedComponent(&demo, u"TablePlan"_s));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->Active());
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
