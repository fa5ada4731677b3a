#include "Wiring.h"

#include <QApplication>

// The one place where the libraries are wired together (Wiring.cpp).
int main(int argc, char **argv)
{
    const TMemorySpan startRoom = WireBeforeApplication();
    QApplication app(argc, argv);
    ShowMainWindow(startRoom);
    return app.exec();
}
