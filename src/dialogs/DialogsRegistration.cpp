#include "DialogsRegistration.h"

#include "FilterDialogOpener.h"
#include "PhoneChoosers.h"
#include "ViewDialogOpener.h"

void RegisterDialogs()
{
    RegisterFilterDialogs();
    RegisterViewDialogs();
    RegisterPhoneChoosers();
}
