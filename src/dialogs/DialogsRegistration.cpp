#include "DialogsRegistration.h"

#include "FilterDialogOpener.h"

void RegisterDialogs()
{
    RegisterFilterDialogs();
}
