// A yardstick of the start-up benchmark: an empty Qt main window that reports, the way the
// program does, once its first paint has been handled, then ends.
#include <QApplication>
#include <QMainWindow>

#include <cstdio>

namespace {

class BareWindowFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, as the program's mark: runs once this paint has been handled.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fprintf(stderr, "main window shown\n");
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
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
