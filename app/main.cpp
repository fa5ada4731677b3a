#include "ChartClasses.h"
#include "FilterDialogOpener.h"
#include "PhoneChoosers.h"
#include "Start.h"
#include "StartPages.h"
#include "WorksheetClasses.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    // A click on an items or tree filter opens its dialog.
    RegisterFilterDialogs();
    // Worksheet buttons and trees on the phone open the chooser pages.
    RegisterPhoneChoosers();
    // The information, password, phone settings and phone open commands show their dialogs.
    RegisterStartPages();
    QApplication app(argc, argv);
    ShowStartForm();
    return app.exec();
}
