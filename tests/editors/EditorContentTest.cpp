/*
 * Checks the life of a table's content editor: opening, placing, reloading and closing. An editor
 * opened from a table is listed by the work inspector, and its bounds and tab are stored under a
 * section named after the editor class and the object class. Closing by the user and closing by
 * the inspector differ in what happens to the designer's selection, and both ways are covered.
 */
#include "EditorContent.h"
#include "../workbench/DesignFixture.h"
#include "EditorsRegistration.h"
#include "EditorTable.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "RegistryIni.h"
#include "WorkInspector.h"

#include <QFile>
#include <QPointer>

namespace {

using namespace Qt::StringLiterals;

class EditorContentTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        InitFolders();
        QFile::remove(SettingsFileName);
        RegisterEditors();
        selection.SetInspector(&work);
        SetContentEditors(&work);
        table = AddTable(u"TableSales"_s, 0);
    }
    void TearDown() override
    {
        for (QWidget *editor : work.Editors())
            delete editor;
        // The selection gets the fixture's own inspector back before the base is torn down,
        // because work belongs to this derived class and is destroyed before the base's members.
        selection.SetInspector(&inspector);
        QFile::remove(SettingsFileName);
        DesignFixture::TearDown();
    }
    // A record table of Sales with one column, in the layout's cell (column, 0).
    TIntTable *AddTable(const QString &name, int column)
    {
        auto *object = new TIntTable(grid);
        object->setObjectName(name);
        object->SetTable(u"Sales"_s);
        object->AddColumn(fkDimension, fcSum, u"Region"_s, QString());
        grid->ControlCollection()->AddControl(object, column, 0);
        object->show();
        grid->AlignChildren();
        return object;
    }
    // The program's content editor of the table, opened as the designer opens it.
    static TEditorTableForm *Open(TIntTable *object)
    {
        // Opening and looking up are two steps: the object opens its editor itself, then the open
        // form is found again by object and type.
        object->OpenEditor();
        return TEditorContentForm::OpenEditorOf<TEditorTableForm>(object);
    }

    TWorkInspector work;
    TIntTable *table = nullptr;
};

TEST_F(EditorContentTest, BoundsAreKeptPerEditorAndObjectClassAndEditorsCascade)
{
    {
        // The stored values must be there before the first editor opens, since it takes its
        // position, size and tab from them.
        TRegistryIni settings(SettingsFileName);
        const QString section = u"TEditorTableForm.TIntTable"_s;
        settings.WriteInteger(section, u"Top"_s, 100);
        settings.WriteInteger(section, u"Left"_s, 200);
        settings.WriteInteger(section, u"Height"_s, 300);
        settings.WriteInteger(section, u"Width"_s, 480);
        settings.WriteInteger(section, u"Tab"_s, 1);
    }
    TEditorTableForm *first = Open(table);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos(), QPoint(200, 100));
    EXPECT_EQ(first->size(), QSize(480, 300));
    EXPECT_EQ(first->TabControl()->currentIndex(), 1);
    EXPECT_EQ(first->windowTitle(), u"TableSales"_s);
    TEditorTableForm *second = Open(AddTable(u"TableCosts"_s, 1));
    TEditorTableForm *third = Open(AddTable(u"TablePlan"_s, 2));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    // Further editors of the same class are shifted by 24 pixels both ways from the stored place:
    // 200+24=224 and 100+24=124, then 248 and 148.
    EXPECT_EQ(second->pos(), QPoint(224, 124));
    EXPECT_EQ(third->pos(), QPoint(248, 148));
    EXPECT_EQ(work.Editors().size(), 3);

    // Moved off the cascade, so the saved Left of 260 can only come from this editor's close and
    // not from the opening position 248.
    third->move(260, 150);
    third->TabControl()->setCurrentIndex(0);
    const QPointer<TEditorTableForm> closed = third;
    third->ButtonClose()->click();
    // The closed form is deleted through a deferred event, and no event loop runs here, so the
    // event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(work.Editors().size(), 2);
    TRegistryIni settings(SettingsFileName);
    EXPECT_EQ(settings.ReadInteger(u"TEditorTableForm.TIntTable"_s, u"Left"_s, 0), 260);
    EXPECT_EQ(settings.ReadInteger(u"TEditorTableForm.TIntTable"_s, u"Tab"_s, -1), 0);
}

TEST_F(EditorContentTest, InspectorReloadsAndClosesItsEditors)
{
    selection.ControlClick(table, Qt::NoModifier);
    TEditorTableForm *form = Open(table);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageColumns()->List()->count(), 1);
    // A column added behind the editor's back shows once the inspector reloads its editors.
    table->AddColumn(fkDouble, fcSum, u"Revenue"_s, QString());
    EXPECT_EQ(form->PageColumns()->List()->count(), 1);
    work.ChangeEditors();
    EXPECT_EQ(form->PageColumns()->List()->count(), 2);
    const QPointer<TEditorTableForm> guarded = form;
    work.CloseEditors();
    // No posted events are sent here: CloseEditors must have deleted the form by the time it
    // returns.
    EXPECT_TRUE(guarded.isNull());
    EXPECT_TRUE(work.Editors().isEmpty());
    EXPECT_EQ(work.InspectedObject(), nullptr);
    // Closed by the inspector, the editor left the selection alone.
    EXPECT_EQ(selection.Count(), 1);
}

TEST_F(EditorContentTest, ClosedByTheUserItLeavesTheListAndEmptiesTheSelection)
{
    selection.ControlClick(table, Qt::NoModifier);
    TEditorTableForm *form = Open(table);
    ASSERT_NE(form, nullptr);
    form->close();
    // The list and the selection are updated during close itself, before the deferred deletion
    // below takes place.
    EXPECT_TRUE(work.Editors().isEmpty());
    EXPECT_EQ(selection.Count(), 0);
    EXPECT_EQ(work.InspectedObject(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
