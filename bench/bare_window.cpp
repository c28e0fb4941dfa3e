// The yardstick of the start-up benchmark: an empty Qt main window that reports being
// shown the way the program does, then ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(702, 504);
    window.setVisible(true);
    QTimer::singleShot(0, &window, [] {
        std::fprintf(stderr, "main window shown\n");
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
