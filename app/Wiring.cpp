#include "Wiring.h"

#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "Start.h"
#include "UtilStartup.h"
#include "VisualRegistration.h"
#include "WorkbenchRegistration.h"
#include "WorksheetClasses.h"

void WireBeforeApplication()
{
    KeepFreedMemory();
    RegisterWorksheetClasses();
    RegisterChartClasses();
    RegisterDialogs();
}

TStartForm *ShowMainWindow()
{
    auto *form = new TStartForm;
    RegisterWorkbench(*form);
    RegisterEditors();
    RegisterVisual();
    form->Build();
    form->show();
    return form;
}
