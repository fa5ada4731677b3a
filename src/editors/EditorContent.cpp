/*
 * Ties the lifetime of a modeless editor to the inspector and to the object it edits. The
 * constructor registers the window, LoadObject binds the object and fills the lists, and
 * ChangeEditor and ShowAdded refill them. Closing runs through closeEvent, where FInspectorClose
 * decides whether the inspector's list and the selection are touched and FClosed lets that work
 * run once.
 */
#include "EditorContent.h"

#include "DesignSelection.h"
#include "UtilEditorBounds.h"
#include "UtilForm.h"
#include "WorkInspector.h"

#include <QCloseEvent>
#include <QHBoxLayout>

TEditorContentForm::TEditorContentForm(const QString &name)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    FClientLayout = new QVBoxLayout;
    layout->addLayout(FClientLayout, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    FButtonClose = new QPushButton(QStringLiteral("Close"), this);
    FButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    bottom->addWidget(FButtonClose);
    layout->addLayout(bottom);
    connect(FButtonClose, &QPushButton::clicked, this, &QWidget::close);
    SetMenuImages(this);
    TranslateForm(this);
    if (TWorkInspector *inspector = WorkInspector())
        inspector->AddEditor(this);
}

void TEditorContentForm::LoadObject(QObject *object, QTabWidget *tabs)
{
    FObject = object;
    FTabs = tabs;
    if (object) {
        setWindowTitle(object->objectName());
        // An editor never stays open on an object that is gone: whatever frees it (a tab page
        // deleted with it, a worksheet read again), the editor goes with it.
        connect(object, &QObject::destroyed, this, &TEditorContentForm::CloseForInspector,
                Qt::UniqueConnection);
    }
    LoadEditorBoundsTab(this, object, tabs);
    Reload();
}

void TEditorContentForm::ShowAdded(QObject *entry)
{
    if (!entry)
        return;
    // The inspector goes first, because a Reload like that of TEditorDataForm selects the line of
    // the inspected object.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->Load(entry, true);
    Reload();
    DesignAddModified();
}

void TEditorContentForm::CloseEditor()
{
    // Set before close(), which runs closeEvent inside the call.
    FInspectorClose = true;
    close();
}

void TEditorContentForm::CloseForInspector()
{
    // A closed window lives on until its deferred deletion, so the object's destroyed signal can
    // still arrive here.
    if (FClosed)
        return;
    // CloseEditor makes closeEvent skip this removal, so it has to happen here.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->DeleteEditor(this);
    CloseEditor();
}

bool TEditorContentForm::EditsWithin(const QObject *root) const
{
    for (const QObject *object = FObject; object && root; object = object->parent()) {
        if (object == root)
            return true;
    }
    return false;
}

void CloseContentEditorsWithin(const QObject *root)
{
    const TWorkInspector *inspector = WorkInspector();
    if (!inspector || !root)
        return;
    for (QWidget *form : inspector->Editors()) {
        auto *editor = qobject_cast<TEditorContentForm *>(form);
        if (editor && editor->EditsWithin(root))
            editor->CloseForInspector();
    }
}

void TEditorContentForm::ChangeEditor(QObject *)
{
    Reload();
}

bool TEditorContentForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && isVisible() && !FClosed)
        FormActivate();
    return QWidget::event(event);
}

void TEditorContentForm::closeEvent(QCloseEvent *event)
{
    if (!FClosed) {
        FClosed = true;
        if (!FInspectorClose) {
            if (TWorkInspector *inspector = WorkInspector())
                inspector->DeleteEditor(this);
            if (TDesignSelection *selection = DesignSelection())
                selection->Clear(true);
        }
        // Reached by both ways of closing. If the object's destruction caused the close, FObject
        // is already null.
        SaveEditorBoundsTab(this, FObject, FTabs);
    }
    QWidget::closeEvent(event);
}
