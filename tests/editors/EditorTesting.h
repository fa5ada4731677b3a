#pragma once

#include "../workbench/DesignFixture.h"
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "FilterDialogs.h"
#include "InspectorOpeners.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>

#include <memory>

// The texts of a list's items, top to bottom.
inline QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// The texts of a combo box's items, top to bottom.
inline QStringList ComboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// A record table of the worksheet whose columns (kind, field) offer its direct fields.
inline TIntTable *AddRecordTable(QWidget *frame, const QString &name, const QString &table,
                                 const QList<std::pair<TFieldKind, QString>> &columns)
{
    auto *object = new TIntTable(frame);
    object->setObjectName(name);
    object->SetTable(table);
    for (const auto &[kind, field] : columns) {
        auto *column = new TIntTableColumn(object);
        column->SetKind(kind);
        column->SetField(field);
        column->SetFieldCaption(field);
    }
    return object;
}

// Registers the program's classes and editors, starts without a settings file and serves the
// fixtures, the program's connection logged on to the server.
inline void StartEditorServer(TestServer &server, TConnection &connection, const QString &fixtures)
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    RegisterEditors();
    InitFolders();
    QFile::remove(SettingsFileName);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.loadFixtures(fixtures));
    TestSupport::ConnectTo(connection, server);
    GlobalConnection = &connection;
}

// A worksheet in design mode with the program's inspector, the editors registered as the
// program registers them, and a fresh settings file.
class InspectorEditorsFixture : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        InitFolders();
        QFile::remove(SettingsFileName);
        ClearInspectorOpeners();
        RegisterEditors();
        selection.SetInspector(&work);
        SetContentEditors(&work);
        work.resize(320, 500);
        work.show();
    }
    void TearDown() override
    {
        ClearInspectorOpeners();
        SetWorksheetEditors(nullptr);
        SetFilterReferenceEditors(nullptr);
        SetTabControlEditors(nullptr);
        selection.SetInspector(&inspector);
        QFile::remove(SettingsFileName);
        DesignFixture::TearDown();
    }

    TWorkInspector work;
};

// The same against the sample server's lookups, with the filter classes registered.
class SampleLookupEditorsFixture : public InspectorEditorsFixture
{
protected:
    void SetUp() override
    {
        InspectorEditorsFixture::SetUp();
        RegisterChartClasses();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {QStringLiteral("lookup")}));
        TestSupport::ConnectTo(connection, server);
        connection.SetDesigner(true);
    }

    // Drags the item over the list and drops it as Qt delivers it; whether it was taken.
    static bool DropOnList(QListWidget *list, const TDragItem &item)
    {
        std::unique_ptr<QMimeData> data(NewDragData(item));
        // The enter makes the list the drag's target, which the drop then goes to.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->viewport(), &dropped);
        return dropped.isAccepted();
    }
    static TDragItem DatabaseItem(int kind, const QString &name)
    {
        TDragItem item;
        item.Source = TDragItem::DatabaseItem;
        item.Kind = kind;
        item.Name = name;
        return item;
    }
    static TDragItem ObjectItem(QWidget *object)
    {
        TDragItem item;
        item.Source = TDragItem::Control;
        item.Dragged = object;
        return item;
    }

    TestServer server;
};

// The same with the grid objects' live editors: Place puts a grid object over the demo's "Sales"
// table on the worksheet; the editors still open are closed after each test.
class GridEditorsFixture : public SampleLookupEditorsFixture
{
protected:
    void TearDown() override
    {
        work.CloseEditors();
        SampleLookupEditorsFixture::TearDown();
    }
    template<class T>
    T *Place(const QString &name)
    {
        auto *object = new T(grid);
        object->setObjectName(name);
        object->SetTable(QStringLiteral("Sales"));
        grid->ControlCollection()->AddControl(object, 0, 0)->SetRowSpan(4);
        object->show();
        return object;
    }
};

// A designer in the demo against the sample server: the program's classes, dialogs and editors
// registered, the start form logged on with the designer switched on.
class DemoDesignerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFilterDialogs(nullptr);
        SetWorksheetEditors(nullptr);
        SetFilterReferenceEditors(nullptr);
        SetTabControlEditors(nullptr);
        ClearInspectorOpeners();
        QFile::remove(SettingsFileName);
    }

    // Starts the server with the named fixtures of the sample data (every one when none are named)
    // and writes the settings file that names it.
    void StartDemoServer(const QStringList &fixtures = {})
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        RegisterEditors();
        ASSERT_TRUE(fixtures.isEmpty() ? TestSupport::LoadSampleData(Server)
                                       : TestSupport::LoadSampleFixtures(Server, fixtures));
        TestSupport::WriteServerSettings(Server);
    }

    // Logs on to the demo (its start worksheet and table) and switches the designer on.
    ::testing::AssertionResult StartDesigner(TIntFrame *&start, TIntTable *&startTable)
    {
        if (::testing::AssertionResult opened = OpenTheDemo(Form, start, startTable); !opened)
            return opened;
        if (!DesignMode)
            Form->MenuMainViewDesignerClick();
        if (!DesignMode || !WorkInspector())
            return ::testing::AssertionFailure() << "no designer or no inspector";
        return ::testing::AssertionSuccess();
    }

    // Opens the demo's worksheet on a page of its own.
    ::testing::AssertionResult OpenDemoWorksheet(const QString &name, TIntFrame *&sheet)
    {
        Form->TabControl()->Load(name, false);
        sheet = Form->TabControl()->FocusedFrame();
        if (!sheet || sheet->FileName() != name)
            return ::testing::AssertionFailure()
                   << "not opened: " << Messages.messages().join(u'|').toStdString();
        return ::testing::AssertionSuccess();
    }

    TestServer Server;
    TestSupport::MessageRecorder Messages;
    QPointer<TStartForm> Form;
};
