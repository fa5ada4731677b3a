#pragma once

#include "Connection.h"
#include "EditorVisual.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// Answers the modal dialogs that open while it lives, as the user would: notes each one's class
// and hands it to the answer, which closes it; without an answer the dialog is cancelled. A
// dialog that was open before, over which the others open, is left alone.
class TModalDialogs
{
public:
    explicit TModalDialogs(std::function<void(QDialog *)> answer = {},
                           const QWidget *below = nullptr)
        : FAnswer(std::move(answer))
        , FBelow(below)
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || (FBelow && dialog == FBelow))
                return;
            Opened.append(QString::fromLatin1(dialog->metaObject()->className()));
            if (FAnswer)
                FAnswer(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        FTimer.start();
    }

    QStringList Opened;

private:
    std::function<void(QDialog *)> FAnswer;
    QPointer<const QWidget> FBelow;
    QTimer FTimer;
};

// The program's calculation editor opened on a table of the worksheet: the fields Revenue, Cost,
// Units and Margin, the editor's own variables, and the command catalogue the stand-in server
// gives (every kind of node the stored scripts of these tests hold).
class VisualEditorFixture : public ::testing::Test
{
protected:
    static QString Catalogue()
    {
        return QStringLiteral(R"(
rule SHOW DIMENSIONS
  output OK
  field Dimension String
  field Fixed Boolean

rule SHOW VISUAL COMMANDS
  match FILTER=[SELECT]
  output OK
  field Name String
  field Caption String
  field ItemInputs Integer
  field Group String
  record Field | Field | 0 | Fields
  record FieldSum | Field Sum | 0 | Fields
  record FieldMax | Field Max | 0 | Fields
  record FieldMin | Field Min | 0 | Fields
  record CumulatedSum | Cumulated Sum | 0 | Fields
  record Filter | Filter | 0 | Values
  record Lookup | Lookup | 1 | Values
  record Number | Number | 0 | Values
  record Text | Text | 0 | Values
  record Case | Case | 2 | Logic
  record In | In | 1 | Logic
  record Addition | Addition | 2 | Operators
  record Subtraction | Subtraction | 2 | Operators
  record Multiplication | Multiplication | 2 | Operators
  record Division | Division | 2 | Operators
  record Percent | Percent | 2 | Operators
  record Greater | Greater | 2 | Operators
  record And | And | 2 | Operators
  record If | If | 3 | Logic
  record Maximum | Maximum | 4 | Functions
  record Round | Round | 1 | Functions
  record Today | Today | 0 | Functions
)");
    }

    void SetUp() override
    {
        RegisterWorksheetClasses();
        // The editor reads its grid ticks from the user's settings: every test starts afresh.
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.loadFixtures(Catalogue()))
            << server.fixtureErrors().join(u'\n').toStdString();
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
        frame.setObjectName(QStringLiteral("Frame_1"));
        table = new TIntTable(&frame);
        table->setObjectName(QStringLiteral("TableSales"));
        const std::pair<TFieldKind, const char *> columns[] = {{fkDouble, "Revenue"},
                                                               {fkDouble, "Cost"},
                                                               {fkDouble, "Units"},
                                                               {fkCalcDouble, "Margin"}};
        for (const auto &[kind, field] : columns) {
            auto *column = new TIntTableColumn(table);
            column->SetKind(kind);
            column->SetField(QString::fromLatin1(field));
            column->SetFieldCaption(QString::fromLatin1(field));
        }
        editor = std::make_unique<TEditorVisualForm>();
        editor->LoadObject(&frame, table, QStringLiteral("VisualScript"), {}, nullptr, {});
    }
    void TearDown() override
    {
        editor.reset();
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }

    TestServer server;
    TConnection connection;
    TIntFrame frame;
    TIntTable *table = nullptr;
    std::unique_ptr<TEditorVisualForm> editor;
};
