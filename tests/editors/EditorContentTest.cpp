#include "EditorContent.h"
#include "../workbench/DesignFixture.h"
#include "RegistryIni.h"
#include "WorkInspector.h"

#include <QFile>
#include <QPointer>

namespace {

using namespace Qt::StringLiterals;

// A content editor as the object editors build theirs: a tab control and a count of reloads.
class TEditorProbeForm : public TEditorContentForm
{
    Q_OBJECT

public:
    TEditorProbeForm()
        : TEditorContentForm(u"EditorProbeForm"_s)
    {
        Tabs = new QTabWidget(this);
        Tabs->addTab(new QWidget, u"One"_s);
        Tabs->addTab(new QWidget, u"Two"_s);
        ClientLayout()->addWidget(Tabs);
    }
    void LoadProbe(QObject *object) { LoadObject(object, Tabs); }
    int Reloads = 0;
    QTabWidget *Tabs = nullptr;

protected:
    void Reload() override { ++Reloads; }
};

class EditorContentTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        InitFolders();
        QFile::remove(SettingsFileName);
        selection.SetInspector(&work);
        SetContentEditors(&work);
        label = AddLabel(grid, u"LabelTitle"_s, 0, 0);
    }
    void TearDown() override
    {
        for (QWidget *editor : work.Editors())
            delete editor;
        selection.SetInspector(&inspector);
        QFile::remove(SettingsFileName);
        DesignFixture::TearDown();
    }
    TEditorProbeForm *Open()
    {
        auto *form = new TEditorProbeForm;
        form->LoadProbe(label);
        form->show();
        return form;
    }

    TWorkInspector work;
    TIntLabel *label = nullptr;
};

TEST_F(EditorContentTest, BoundsAreKeptPerEditorAndObjectClassAndEditorsCascade)
{
    {
        TRegistryIni settings(SettingsFileName);
        const QString section = u"TEditorProbeForm.TIntLabel"_s;
        settings.WriteInteger(section, u"Top"_s, 100);
        settings.WriteInteger(section, u"Left"_s, 200);
        settings.WriteInteger(section, u"Height"_s, 300);
        settings.WriteInteger(section, u"Width"_s, 400);
        settings.WriteInteger(section, u"Tab"_s, 1);
    }
    TEditorProbeForm *first = Open();
    EXPECT_EQ(first->pos(), QPoint(200, 100));
    EXPECT_EQ(first->size(), QSize(400, 300));
    EXPECT_EQ(first->Tabs->currentIndex(), 1);
    EXPECT_EQ(first->windowTitle(), u"LabelTitle"_s);
    TEditorProbeForm *second = Open();
    TEditorProbeForm *third = Open();
    EXPECT_EQ(second->pos(), QPoint(224, 124));
    EXPECT_EQ(third->pos(), QPoint(248, 148));
    EXPECT_EQ(work.Editors().size(), 3);

    third->move(260, 150);
    third->Tabs->setCurrentIndex(0);
    const QPointer<TEditorProbeForm> closed = third;
    third->ButtonClose()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(work.Editors().size(), 2);
    TRegistryIni settings(SettingsFileName);
    EXPECT_EQ(settings.ReadInteger(u"TEditorProbeForm.TIntLabel"_s, u"Left"_s, 0), 260);
    EXPECT_EQ(settings.ReadInteger(u"TEditorProbeForm.TIntLabel"_s, u"Tab"_s, -1), 0);
}

TEST_F(EditorContentTest, InspectorReloadsAndClosesItsEditors)
{
    selection.ControlClick(label, Qt::NoModifier);
    TEditorProbeForm *form = Open();
    EXPECT_EQ(form->Reloads, 1);
    work.ChangeEditors();
    EXPECT_EQ(form->Reloads, 2);
    const QPointer<TEditorProbeForm> guarded = form;
    work.CloseEditors();
    EXPECT_TRUE(guarded.isNull());
    EXPECT_TRUE(work.Editors().isEmpty());
    EXPECT_EQ(work.InspectedObject(), nullptr);
    // Closed by the inspector, the editor left the selection alone.
    EXPECT_EQ(selection.Count(), 1);
}

TEST_F(EditorContentTest, ClosedByTheUserItLeavesTheListAndEmptiesTheSelection)
{
    selection.ControlClick(label, Qt::NoModifier);
    TEditorProbeForm *form = Open();
    form->close();
    EXPECT_TRUE(work.Editors().isEmpty());
    EXPECT_EQ(selection.Count(), 0);
    EXPECT_EQ(work.InspectedObject(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

#include "EditorContentTest.moc"
