#include "WorkbenchRegistration.h"

#include "DesignSelection.h"
#include "Messenger.h"
#include "Start.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilStartup.h"

void RegisterWorkbench(TStartForm &form)
{
    TGlobalFactories factories;
    factories.DesignSelection = [] { return new TDesignSelection; };
    SetGlobalFactories(factories);
    SetMainWindowHost(&form);
    SetMessengerWorkbench(&form);
    SetDesignTabs(&form);
    SetDesignerPopup(&form);
}
