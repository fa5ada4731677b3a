#include "ChartClasses.h"
#include "Start.h"
#include "WorksheetClasses.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    QApplication app(argc, argv);
    ShowStartForm();
    return app.exec();
}
