#pragma once

// What the tests of the filter dialogs share: a worksheet with a message log, the test server
// with the dialogs' replies, and a logged-on connection to it.

#include "ChartClasses.h"
#include "ClassRegistry.h"
#include "CommandTable.h"
#include "Connection.h"
#include "FilterListView.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntTableFilter.h"
#include "Messenger.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace FilterDialogTesting {

using namespace Qt::StringLiterals;

// A component of the worksheet that notes every message it receives.
// Notes every modal dialog that opens while it lives and closes it unanswered, so that a dialog
// that should not open shows in the test instead of waiting for a click.
class TModalWatch
{
public:
    TModalWatch()
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                Opened.append(QString::fromLatin1(dialog->metaObject()->className()));
                dialog->reject();
            }
        });
        FTimer.start();
    }

    QStringList Opened;

private:
    QTimer FTimer;
};

class TMessageLog : public QWidget, public IMessengerReceiver
{
    Q_OBJECT

public:
    explicit TMessageLog(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    void SetMessenger(const TMessenger &messenger) override
    {
        Kinds.append(messenger.Kind());
        Senders.append(messenger.Sender() ? messenger.Sender()->objectName() : QString());
    }
    // How many mkFilterEdit messages the named object sent.
    int Edits(const QString &sender) const
    {
        int count = 0;
        for (qsizetype i = 0; i < Kinds.size(); ++i)
            count += Kinds.at(i) == mkFilterEdit && Senders.at(i) == sender ? 1 : 0;
        return count;
    }
    void Clear()
    {
        Kinds.clear();
        Senders.clear();
    }
    QList<TMessengerKind> Kinds;
    QStringList Senders;
};

class FilterDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        // Only components of the worksheet (objects of registered classes) hear its messages.
        GlobalClassRegistry().Register<TMessageLog>();
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        ASSERT_TRUE(Server.loadFixtureFile(
            TestSupport::sourcePath(u"tests/dialogs/filterdialogs.fixture"_s)))
            << Server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetTimeout(5);
        GlobalConnection = &Connection;
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        DesignMode = false;
        Log = new TMessageLog(&Frame);
        Log->setObjectName(u"Log"_s);
    }
    void TearDown() override
    {
        GlobalConnection = nullptr;
        DesktopMode = true;
        QFile::remove(SettingsFileName);
    }

    // Shows the worksheet with the filter control at (10, 10), 200 x 60.
    void ShowFrame(QWidget *filter)
    {
        Frame.resize(400, 300);
        filter->setGeometry(10, 10, 200, 60);
        Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    }

    // The bodies of the requests that began with the command word, in order, as received.
    QList<QByteArray> Bodies(const QString &command) const
    {
        QList<QByteArray> bodies;
        const QByteArray start = command.toUtf8() + "\r\n";
        for (const RecordedRequest &request : Server.requests()) {
            if (request.body.startsWith(start))
                bodies.append(request.body);
        }
        return bodies;
    }

    static QStringList RowTexts(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    static QStringList CheckedNames(const QListWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                names.append(TFilterListView::RowName(list->item(i)));
        }
        return names;
    }
    static QListWidgetItem *Row(const QListWidget *list, const QString &name)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (TFilterListView::RowName(list->item(i)) == name)
                return list->item(i);
        }
        return nullptr;
    }
    // Clicks the check box of the row, as the user does.
    static void ClickCheckBox(QListWidget *list, QListWidgetItem *row)
    {
        TestSupport::ClickCheckBox(list, row);
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    QPointer<TMessageLog> Log;
};

} // namespace FilterDialogTesting
