#include "ChartClasses.h"
#include "Start.h"
#include "ViewDialogOpener.h"
#include "WorksheetClasses.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    // A click on an items or tree filter opens its dialog; tables and worksheets open their
    // column settings and saved views dialogs.
    RegisterDialogs();
    QApplication app(argc, argv);
    ShowStartForm();
    return app.exec();
}
