#include "DialogsRegistration.h"

#include "FilterDialogOpener.h"
#include "InputDialog.h"
#include "PhoneChoosers.h"
#include "ViewDialogOpener.h"

void RegisterDialogs()
{
    RegisterFilterDialogs();
    RegisterViewDialogs();
    RegisterPhoneChoosers();
    RegisterInputDialogs();
}
