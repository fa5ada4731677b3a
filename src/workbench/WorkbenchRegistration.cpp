/*
 * Installs the factories and callbacks through which other libraries reach the main window;
 * several keep its address, so the window must outlive their use.
 */
#include "WorkbenchRegistration.h"

#include "ButtonActionRunner.h"
#include "DesignDrop.h"
#include "DesignSelection.h"
#include "DesktopOverview.h"
#include "Messenger.h"
#include "Presenter.h"
#include "Start.h"
#include "StartPages.h"
#include "ToolTemplate.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilStartup.h"

void RegisterWorkbench(TStartForm &form)
{
    TGlobalFactories factories;
    factories.DesignSelection = [] { return new TDesignSelection; };
    factories.Presenter = [&form] { return new TPresenter(&form); };
    SetGlobalFactories(factories);
    SetMainWindowHost(&form);
    SetMessengerWorkbench(&form);
    SetDesignTabs(&form);
    SetDesignerPopup(&form);
    RegisterStartPages();
    RegisterDesignDrop();
    // Starts from the hooks already set, so that writing the structure back changes two members
    // and keeps the rest.
    TStartHooks hooks = StartHooks();
    hooks.Template = OpenTemplateTool;
    hooks.Overview = OpenOverview;
    SetStartHooks(hooks);
    // The runner holds its own copy, because this local ends with the function.
    const TWorkbenchButtonActions actions(&form);
    SetButtonActionRunner([actions](QObject *sender, TButtonAction action,
                                    const QString &parameter1, const QString &parameter2) {
        actions.Run(sender, action, parameter1, parameter2);
    });
}
