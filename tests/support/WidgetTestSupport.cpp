/*
 * Drives widgets and modal dialogs the way a user would, and starts this test executable again as
 * a child process. A modal dialog blocks the code that opens it, so its answer has to be arranged
 * beforehand: timers poll for the active modal window and act from inside its event loop. The
 * click helpers send real mouse events to positions computed from the widget's own geometry.
 */
#include "WidgetTestSupport.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <utility>

namespace TestSupport {

std::shared_ptr<bool> PrintNextToPdf(const QString &pdf)
{
    QFile::remove(pdf);
    // Shared with the handler, which runs after this function has returned; the caller keeps its
    // copy to ask later whether the dialog opened.
    auto asked = std::make_shared<bool>(false);
    WhenModal<QPrintDialog>([asked, pdf](QPrintDialog *dialog) {
        *asked = true;
        // The dialog prints to the file its own field names, a PDF file here.
        if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
            field->setText(pdf);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        // Queued, so the dialog accepts after this handler has returned to the event loop and with
        // the file name already set.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    return asked;
}

void ClickCheckBox(QListWidget *list, QListWidgetItem *row)
{
    ASSERT_NE(row, nullptr);
    list->scrollToItem(row);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(row);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    // The style computes the check box from the same kind of option the list paints with, so the
    // position follows the style in use.
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

void ClickAsUser(QWidget *widget, QPoint pos)
{
    ASSERT_NE(widget, nullptr);
    if (pos.isNull())
        pos = widget->rect().center();
    // Window and global position are taken before the press, because afterwards the widget may no
    // longer exist to be asked.
    const QPointer<QWidget> window = widget->window();
    const QPoint global = widget->mapToGlobal(pos);
    const QPointer<QWidget> pressed = widget;
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    if (pressed)
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pos);
    else if (window)
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
}

ModalCloser::ModalCloser()
{
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        FClasses.append(QString::fromLatin1(modal->metaObject()->className()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    FTimer.start();
}

QStringList ModalCloser::takeClasses()
{
    return std::exchange(FClasses, {});
}

bool PhoneChild()
{
    return QCoreApplication::arguments().contains(QStringLiteral("--phone"));
}

::testing::AssertionResult RunChildTest(const QString &filter, const QString &argument)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the shard variables inherited, Google Test could assign the filtered test to another
    // shard and the child would run nothing.
    for (const QString &name :
         {QStringLiteral("GTEST_TOTAL_SHARDS"), QStringLiteral("GTEST_SHARD_INDEX"),
          QStringLiteral("GTEST_SHARD_STATUS_FILE")})
        environment.remove(name);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {argument, QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForFinished(60000))
        return ::testing::AssertionFailure() << "the child did not finish";
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << "the child crashed\n" << output.toStdString();
    if (child.exitCode() != 0)
        return ::testing::AssertionFailure() << "the child exited with " << child.exitCode() << "\n"
                                             << output.toStdString();
    // The exit code alone is not enough: a filter that matches no test also ends with 0.
    if (!output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        return ::testing::AssertionFailure() << "the child did not pass one test\n"
                                             << output.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunPhoneChild(const QString &filter)
{
    return RunChildTest(filter, QStringLiteral("--phone"));
}

} // namespace TestSupport
