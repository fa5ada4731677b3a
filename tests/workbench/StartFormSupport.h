#pragma once

#include "Start.h"
#include "WorkbenchRegistration.h"

// The main window made as main() makes it: wired into the lower libraries, then built.
inline TStartForm *NewStartForm()
{
    auto *form = new TStartForm;
    RegisterWorkbench(*form);
    form->Build();
    return form;
}
