/*
 * Runs the start-up registration of each dialog group in turn.
 */
#include "DialogsRegistration.h"

#include "FilterDialogOpener.h"
#include "InputDialog.h"
#include "MapChartZoom.h"
#include "PhoneChoosers.h"
#include "ViewDialogOpener.h"

void RegisterDialogs()
{
    RegisterFilterDialogs();
    RegisterViewDialogs();
    RegisterPhoneChoosers();
    RegisterInputDialogs();
    // Static, so that the address handed over stays valid after this function returns.
    static TMapChartZoomOpener mapZoom;
    SetMapChartZoom(&mapZoom);
}
