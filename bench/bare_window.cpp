// The yardstick for the start-up benchmark: a bare Qt program that shows one
// QMainWindow and exits after one pass of the event loop.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    QCoreApplication::processEvents();
    return 0;
}
