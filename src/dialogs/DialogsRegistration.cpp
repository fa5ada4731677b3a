#include "DialogsRegistration.h"

#include "FilterDialogOpener.h"
#include "PhoneChoosers.h"

void RegisterDialogs()
{
    RegisterFilterDialogs();
    RegisterPhoneChoosers();
}
