#include "ChartClasses.h"
#include "Editors.h"
#include "FilterDialogOpener.h"
#include "Start.h"
#include "WorksheetClasses.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    // A click on an items or tree filter opens its dialog.
    RegisterFilterDialogs();
    RegisterEditors();
    QApplication app(argc, argv);
    ShowStartForm();
    return app.exec();
}
