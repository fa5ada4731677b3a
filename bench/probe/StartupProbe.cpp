// The client's side of the start-up benchmark: the program's own start-up (the wiring main()
// runs, linked to exactly what the program links), ending once the main window is exposed.

#include "Start.h"
#include "Wiring.h"

#include <QApplication>
#include <QWindow>

#include <cstdlib>

int main(int argc, char **argv)
{
    const TMemorySpan startRoom = WireBeforeApplication();
    QApplication app(argc, argv);
    const TStartForm *window = ShowMainWindow(startRoom);
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::_Exit(0);
}
