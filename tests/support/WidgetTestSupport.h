#pragma once

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class QListWidget;
class QListWidgetItem;

// Helpers for tests that drive the program's windows and dialogs.
namespace TestSupport {

// Runs `act` on the modal dialog of class T once it is open (inside its modal loop).
template<typename T>
void WhenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// Answers the next print dialog as a user who prints to the PDF file at `pdf` (removed first, so
// that its existence after printing shows the print). The flag turns true once the dialog opened.
std::shared_ptr<bool> PrintNextToPdf(const QString &pdf);

// Clicks the check box of a list row, as the user does (the row is scrolled into view first).
void ClickCheckBox(QListWidget *list, QListWidgetItem *row);

// Presses the left mouse button on the widget at pos (its centre when null) and releases it, as a
// user clicks. What the press runs may free the widget (it closed the widget's worksheet); the
// release then goes to the window the widget was in, if that still stands.
void ClickAsUser(QWidget *widget, QPoint pos = QPoint());

// While it lives: notes the class of every modal window that opens and closes it unanswered (a
// dialog is rejected), so that what opened it goes on as after a Cancel.
class ModalCloser
{
public:
    ModalCloser();
    // The classes noted since the last call, in the order they opened.
    QStringList takeClasses();

private:
    QTimer FTimer;
    QStringList FClasses;
};

// True in the child process that runs the phone layout (started with "--phone").
bool PhoneChild();

// Runs the tests matching `filter` in a child process of this test executable, started with the
// argument (which the child's test looks for), and expects exactly one of them to pass, and the
// child to end normally. The child runs its test whole, whatever shard of the suite this process
// runs.
::testing::AssertionResult RunChildTest(const QString &filter, const QString &argument);

// RunChildTest with the phone layout.
::testing::AssertionResult RunPhoneChild(const QString &filter);

} // namespace TestSupport
