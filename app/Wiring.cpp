#include "Wiring.h"

#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "Start.h"
#include "StartStyle.h"
#include "UtilStartup.h"
#include "VisualRegistration.h"
#include "WorkbenchRegistration.h"
#include "WorksheetClasses.h"

TMemorySpan WireBeforeApplication()
{
    SetUpProcess();
    const TMemorySpan startRoom = TakeStartRoomInLargePages();
    RegisterWorksheetClasses();
    RegisterChartClasses();
    RegisterDialogs();
    return startRoom;
}

TStartForm *ShowMainWindow(TMemorySpan startRoom)
{
    InstallStartStyle();
    auto *form = new TStartForm;
    RegisterWorkbench(*form);
    RegisterEditors();
    RegisterVisual();
    form->Build();
    EndLargePagesAfterFirstPaint(*form, startRoom);
    form->show();
    return form;
}
