#pragma once

#include "../workbench/DesignFixture.h"
#include "ChartClasses.h"
#include "EditorsRegistration.h"
#include "FilterDialogs.h"
#include "InspectorOpeners.h"
#include "IntTabControl.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "WorkInspector.h"

#include <QFile>
#include <QListWidget>

// The texts of a list's items, top to bottom.
inline QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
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

    TestServer server;
};
