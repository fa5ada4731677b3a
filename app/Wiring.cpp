/*
 * Splits start-up around the construction of the application object: the first half takes heap
 * room, and the second receives it and arranges its release.
 */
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

#include <QCoreApplication>

void RegisterLibraries()
{
    RegisterWorksheetClasses();
    RegisterChartClasses();
    RegisterDialogs();
}

void RegisterWindowLibraries(TStartForm &form)
{
    RegisterWorkbench(form);
    RegisterEditors();
    RegisterVisual();
}

TMemorySpan WireBeforeApplication()
{
    SetUpProcess();
    const TMemorySpan startRoom = TakeStartRoomInLargePages();
    RegisterLibraries();
    return startRoom;
}

TStartForm *ShowMainWindow(TMemorySpan startRoom)
{
    InstallStartStyle();
    auto *form = new TStartForm;
    RegisterWindowLibraries(*form);
    form->Build();
    // QCoreApplication::arguments() is empty until an application object exists, so this cannot
    // move into WireBeforeApplication.
    ApplyCommandLinePort(QCoreApplication::arguments());
    // Called before show(), while the first paint still lies ahead.
    EndLargePagesAfterFirstPaint(*form, startRoom);
    form->show();
    return form;
}
