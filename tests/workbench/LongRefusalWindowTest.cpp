#include "SampleWindowFixture.h"

#include "DesktopItemsFilter.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "FilterListView.h"
#include "IntItemsFilter.h"
#include "MessageBoxReader.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::TRefusalText;

QStringList TextLines(const QList<QByteArray> &lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray &line : lines)
        texts.append(QString::fromUtf8(line));
    return texts;
}

// A user at the main window over the sample server, which refuses one kind of request with a
// long text: what the user reads of it, and what is left of the work.
class LongRefusalWindow : public SampleWindowTest,
                          public ::testing::WithParamInterface<TRefusalText>
{
protected:
    void SetUp() override
    {
        // Design mode and the filter dialogs are the desktop's.
        if (TestSupport::PhoneChild())
            GTEST_SKIP();
        SampleWindowTest::SetUp();
        RegisterDialogs();
    }
    void TearDown() override
    {
        SampleWindowTest::TearDown();
        // Other tests of this program click filters without expecting a dialog.
        SetFilterDialogs(nullptr);
    }

    // The requests the server received whose first line is the command.
    int Sent(const QString &command) const
    {
        int sent = 0;
        for (const RecordedRequest &request : Server.requests())
            sent += request.bodyLines().value(0) == command ? 1 : 0;
        return sent;
    }

    QString Picture(const QString &path) const
    {
        return u"LongRefusal"_s + path + QString::fromLatin1(GetParam().Name);
    }
};

// The designer's Ctrl+S meets a refused save: one box of bounded text that fits the screen, and
// the worksheet keeps its change and its "*", so that a later save still has it to send.
TEST_P(LongRefusalWindow, ARefusedSaveShowsOneReadableMessageAndKeepsTheChange)
{
    OpenWindow(1000, 700);
    Key(Qt::Key_F9);
    ASSERT_TRUE(DesignMode);
    DeleteTheTitle();
    TIntFrame *start = Form->TabControl()->StartFrame();
    RefuseEvery(u"SET FILE"_s, TextLines(GetParam().Lines()));
    Server.clearRequests();
    {
        TestSupport::BoxReader reader(Picture(u"Save"_s));
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(TestSupport::OneReadableBox(reader, GetParam().Message));
    }
    EXPECT_EQ(Sent(u"SET FILE"_s), 1);
    ASSERT_EQ(Form->TabControl()->StartFrame(), start);
    EXPECT_TRUE(start->Modified());
    EXPECT_EQ(Form->TabControl()->tabText(Form->TabControl()->currentIndex()), u"Start*"_s);
    EXPECT_EQ(start->findChild<TIntLabel *>(u"LabelTitle"_s), nullptr);
    EXPECT_TRUE(GlobalConnection->Active());
    EXPECT_TRUE(DesignMode);
    TestSupport::saveScreenshot(Form, Picture(u"SaveWindow"_s));

    // Once the server takes the save again, the same keys save the change.
    Server.setInterceptor(nullptr);
    Server.clearRequests();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(start->Modified());
    ASSERT_EQ(Sent(u"SET FILE"_s), 1);
    EXPECT_FALSE(QString::fromUtf8(Server.lastRequest().body).contains(u"LabelTitle"_s));
}

// The region filter's dialog asks the server for the regions; refused, the user reads one box of
// bounded text that fits the screen, the dialog does not open, the filter and the worksheet stay
// as they were, and the next click, once the server answers again, lists the regions.
TEST_P(LongRefusalWindow, ARefusedLookupShowsOneReadableMessageAndTheFilterStaysUsable)
{
    OpenWindow(1000, 700);
    auto *regions = OpenObject<TIntItemsFilter>(QString(), u"FilterRegion"_s);
    ASSERT_NE(regions, nullptr);
    const QString text = regions->Text();
    const QStringList items = regions->Items();
    const auto click = [regions] {
        QTest::mousePress(regions, Qt::LeftButton, {}, regions->rect().center());
        QTest::mouseRelease(regions, Qt::LeftButton, {}, regions->rect().center());
        QCoreApplication::processEvents();
    };
    RefuseEvery(u"SHOW ITEMS"_s, TextLines(GetParam().Lines()));
    Server.clearRequests();
    {
        // A dialog that opened anyway would be closed unanswered, and noted.
        TestSupport::ModalCloser dialogs;
        TestSupport::BoxReader reader(Picture(u"Lookup"_s));
        click();
        EXPECT_TRUE(TestSupport::OneReadableBox(reader, GetParam().Message));
        EXPECT_TRUE(dialogs.takeClasses().isEmpty());
    }
    EXPECT_EQ(Sent(u"SHOW ITEMS"_s), 1);
    EXPECT_EQ(regions->Text(), text);
    EXPECT_EQ(regions->Items(), items);
    EXPECT_FALSE(Form->TabControl()->StartFrame()->Modified());
    EXPECT_TRUE(GlobalConnection->Active());
    TestSupport::saveScreenshot(Form, Picture(u"LookupWindow"_s));

    Server.setInterceptor(nullptr);
    QStringList listed;
    TestSupport::WhenModal<TDesktopItemsFilterForm>([&listed](TDesktopItemsFilterForm *dialog) {
        for (int row = 0; row < dialog->ListItems()->count(); ++row)
            listed.append(TFilterListView::RowName(dialog->ListItems()->item(row)).trimmed());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"ButtonCancel"_s), Qt::LeftButton);
    });
    click();
    EXPECT_EQ(Sent(u"SHOW ITEMS"_s), 2);
    EXPECT_EQ(listed, QStringList({u"East"_s, u"North"_s, u"South"_s, u"West"_s}));
    EXPECT_EQ(regions->Items(), items);
}

INSTANTIATE_TEST_SUITE_P(Refusals, LongRefusalWindow,
                         ::testing::ValuesIn(TestSupport::LongRefusalTexts()),
                         [](const ::testing::TestParamInfo<TRefusalText> &info) {
                             return std::string(info.param.Name);
                         });

} // namespace
