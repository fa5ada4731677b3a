#pragma once

#include "ChartClasses.h"
#include "Connection.h"
#include "DesignTabControl.h"
#include "DrawnTextPlaces.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// The main window over the sample server and its data, logged on as a user starts it, with a
// worksheet of the demo brought forward; and the texts a person sees of one of its widgets.
class SampleWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(SettingsFileName);
    }

    // The main window of that size, logged on, showing the start worksheet.
    void OpenWindow(int width, int height)
    {
        Form = NewStartForm();
        Form->TimerLogon()->stop();
        Form->showNormal();
        Form->resize(width, height);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        GlobalConnection->SetWorksheet(QStringLiteral("Start"));
        ASSERT_TRUE(Logon(true));
        // The logon keeps the window within the screen; the user then sizes it.
        Form->resize(width, height);
        QCoreApplication::processEvents();
        ASSERT_EQ(Form->size(), QSize(width, height));
    }

    // A key pressed in the main window, brought forward first.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (QApplication::activeWindow() != Form.data()) {
            Form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
        }
        QTest::keyClick(Form, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // The designer changes the start worksheet: selects its title and deletes it.
    void DeleteTheTitle()
    {
        TIntFrame *start = Form->TabControl()->StartFrame();
        ASSERT_NE(start, nullptr);
        Form->TabControl()->setCurrentWidget(Form->TabControl()->StartTab());
        auto *title = start->findChild<TIntLabel *>(QStringLiteral("LabelTitle"));
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
        Key(Qt::Key_Delete);
        ASSERT_EQ(start->findChild<TIntLabel *>(QStringLiteral("LabelTitle")), nullptr);
        ASSERT_TRUE(start->Modified());
    }

    // Every request of that command is refused, before the sample server's own answer, with
    // these output lines (packed with gzip, as a server sends a long reply).
    void RefuseEvery(const QString &command, const QStringList &lines)
    {
        Server.setInterceptor(
            [command, lines](const QStringList &body) -> std::optional<FixtureReply> {
                if (body.value(0) != command)
                    return std::nullopt;
                ReplyItem output;
                output.lines = lines;
                FixtureReply refusal;
                refusal.items = {output};
                refusal.encoding = ContentEncoding::Gzip;
                return refusal;
            });
    }

    // The object of that class and name on the worksheet, opened and brought forward (an empty
    // worksheet name: the start worksheet); null when it is not there.
    template<class Object>
    Object *OpenObject(const QString &worksheet, const QString &name)
    {
        if (!worksheet.isEmpty())
            Form->TabControl()->Load(worksheet, false);
        TIntFrame *frame = Form->TabControl()->FocusedFrame();
        return frame ? frame->findChild<Object *>(name) : nullptr;
    }

    // The widget's texts that a person sees, with their places in it.
    static QList<TestSupport::TDrawnTextPlace> SeenTexts(QWidget *widget)
    {
        TestSupport::TDrawnTextPlaces device(widget->size());
        QPainter painter(&device);
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painter.end();
        return device.Seen();
    }

    // The horizontal scroll bar of the widget; null without one.
    static QScrollBar *SidewaysBar(const QWidget *widget)
    {
        for (QScrollBar *bar : widget->findChildren<QScrollBar *>()) {
            if (bar->orientation() == Qt::Horizontal)
                return bar;
        }
        return nullptr;
    }

    TestServer Server;
    QPointer<TStartForm> Form;
};
