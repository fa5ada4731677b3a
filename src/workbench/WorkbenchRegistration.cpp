#include "WorkbenchRegistration.h"

#include "DesignSelection.h"
#include "Messenger.h"
#include "Presenter.h"
#include "Start.h"
#include "StartPages.h"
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
}
