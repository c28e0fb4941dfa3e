// The yardsticks of the start-up benchmark: an empty Qt main window, or (built with
// ZQ_YARDSTICK_LABEL) one that shows a label of text, since any window with text pays for
// the font database. Each reports, the way the program does, once its first paint has
// been handled, then ends. Both open at the program's first-run size: the first paint's
// cost grows with the window's area.
#include <QApplication>
#include <QMainWindow>
#ifdef ZQ_YARDSTICK_LABEL
#include <QLabel>
#endif

#include <cstdio>

namespace {

class YardstickFirstPaint : public QObject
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
    window.resize(800, 600);
#ifdef ZQ_YARDSTICK_LABEL
    window.setCentralWidget(new QLabel(QStringLiteral("Backup and restore of the keyboard's user data"), &window));
#endif
    YardstickFirstPaint reporter;
    window.installEventFilter(&reporter);
    window.setVisible(true);
    return QApplication::exec();
}
