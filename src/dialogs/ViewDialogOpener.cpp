/*
 * Sends each request to open a settings dialog through one template, which picks the desktop or
 * phone class by DesktopMode at the time of the call. The classes need only a Load method for the
 * object, besides exec or ShowPage. A null object opens nothing.
 */
#include "ViewDialogOpener.h"

#include "AppSettingsFiles.h"
#include "AppSpark.h"
#include "AppTable.h"
#include "AppTree.h"
#include "DesktopSettings.h"
#include "DesktopSpark.h"
#include "DesktopTable.h"
#include "DesktopTree.h"
#include "UtilGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Loads the object into the dialog of the layout in force and shows it.
template<typename TDesktop, typename TApp, typename TObject>
void OpenViewDialog(TObject *object)
{
    if (!object)
        return;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktop>();
        form->Load(object);
        form->exec();
        return;
    }
    // Not held by a smart pointer, unlike the desktop dialog: the page has to outlive this
    // function if ShowPage returns while it is still open.
    auto *page = new TApp;
    page->Load(object);
    page->ShowPage();
}

} // namespace

void TViewDialogOpener::OpenTableColumns(TIntTable *table)
{
    OpenViewDialog<TDesktopTableForm, TAppTableForm>(table);
}

void TViewDialogOpener::OpenSparkColumns(TIntSpark *spark)
{
    OpenViewDialog<TDesktopSparkForm, TAppSparkForm>(spark);
}

void TViewDialogOpener::OpenTreeSettings(TIntTree *tree)
{
    OpenViewDialog<TDesktopTreeForm, TAppTreeForm>(tree);
}

void TViewDialogOpener::OpenLoadSettings(TIntFrame *frame)
{
    OpenViewDialog<TDesktopLoadSettingsForm, TAppLoadSettingsForm>(frame);
}

void TViewDialogOpener::OpenSaveSettings(TIntFrame *frame)
{
    OpenViewDialog<TDesktopSaveSettingsForm, TAppSaveSettingsForm>(frame);
}

void RegisterViewDialogs()
{
    // Static, because the registrations keep a plain pointer to it; a local object would be gone
    // after this call.
    static TViewDialogOpener opener;
    SetTableColumnsDialog(&opener);
    SetSparkColumnsDialog(&opener);
    SetTreeSettingsDialog(&opener);
    SetFrameSettingsDialogs(&opener);
}
