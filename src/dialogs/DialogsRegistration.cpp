#include "DialogsRegistration.h"

#include "FilterDialogOpener.h"
#include "ViewDialogOpener.h"

void RegisterDialogs()
{
    RegisterFilterDialogs();
    RegisterViewDialogs();
}
