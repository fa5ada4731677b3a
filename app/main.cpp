#include "WorksheetClasses.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    // Every worksheet class is known before the first worksheet text is read.
    RegisterWorksheetClasses();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvel"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
