// A yardstick of the start-up benchmark: an empty Qt main window that reports, the way the
// program does, once its first paint has been handled, then ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

class BareWindowFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fprintf(stderr, "main window shown\n");
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(702, 504);
    BareWindowFirstPaint reporter;
    window.installEventFilter(&reporter);
    window.setVisible(true);
    return QApplication::exec();
}
