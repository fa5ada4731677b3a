#include "ChartClasses.h"
#include "FilterDialogOpener.h"
#include "Start.h"
#include "UtilStartup.h"
#include "WorksheetClasses.h"

#include <QApplication>

int main(int argc, char **argv)
{
    KeepFreedMemory();
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    // A click on an items or tree filter opens its dialog.
    RegisterFilterDialogs();
    QApplication app(argc, argv);
    ShowStartForm();
    return app.exec();
}
