#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>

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

// Clicks the check box of a list row, as the user does (the row is scrolled into view first).
void ClickCheckBox(QListWidget *list, QListWidgetItem *row);

// True in the child process that runs the phone layout (started with "--phone").
bool PhoneChild();

// Runs the tests matching `filter` in a child process with the phone layout and expects exactly
// one of them to pass. The child runs its test whole, whatever shard of the suite this process
// runs.
::testing::AssertionResult RunPhoneChild(const QString &filter);

} // namespace TestSupport
