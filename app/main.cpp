#include "ChartClasses.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "Start.h"
#include "UtilStartup.h"
#include "VisualRegistration.h"
#include "WorkbenchRegistration.h"
#include "WorksheetClasses.h"

#include <QApplication>

// The one place where the libraries are wired together: each lower library declares the hooks
// it needs (interfaces, registries); the registration function of the library that implements
// them sets them here, in the order of the libraries.
int main(int argc, char **argv)
{
    KeepFreedMemory();
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    RegisterDialogs();
    QApplication app(argc, argv);
    // The window frees itself when it closes.
    auto *form = new TStartForm;
    RegisterWorkbench(*form);
    RegisterEditors();
    RegisterVisual();
    form->Build();
    form->show();
    return app.exec();
}
