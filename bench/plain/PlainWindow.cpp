// The baseline of the start-up benchmark: a plain Qt Widgets program that shows a main window of
// the client's size and ends once the window is exposed.

#include <QApplication>
#include <QMainWindow>
#include <QWindow>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvel"));
    window.resize(921, 682);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::_Exit(0);
}
