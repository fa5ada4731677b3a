#include "WidgetTestSupport.h"

#include <QListWidget>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace TestSupport {

void ClickCheckBox(QListWidget *list, QListWidgetItem *row)
{
    ASSERT_NE(row, nullptr);
    list->scrollToItem(row);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(row);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

bool PhoneChild()
{
    return QCoreApplication::arguments().contains(QStringLiteral("--phone"));
}

::testing::AssertionResult RunPhoneChild(const QString &filter)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name :
         {QStringLiteral("GTEST_TOTAL_SHARDS"), QStringLiteral("GTEST_SHARD_INDEX"),
          QStringLiteral("GTEST_SHARD_STATUS_FILE")})
        environment.remove(name);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--phone"), QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(60000))
        return ::testing::AssertionFailure() << "the phone child did not finish";
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << "the phone child crashed\n" << output.toStdString();
    if (child.exitCode() != 0)
        return ::testing::AssertionFailure()
               << "the phone child exited with " << child.exitCode() << "\n"
               << output.toStdString();
    if (!output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        return ::testing::AssertionFailure() << "the phone child did not pass one test\n"
                                             << output.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
