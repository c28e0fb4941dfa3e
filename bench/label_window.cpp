// A yardstick of the start-up benchmark: a Qt main window showing one label of text (any window with text pays for
// the font database) that reports, the way the
// program does, once its first paint has been handled, then ends.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

namespace {

class LabelWindowFirstPaint : public QObject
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
    auto *label = new QLabel(QStringLiteral("Backup and restore of the keyboard's user data"), &window);
    window.setCentralWidget(label);
    LabelWindowFirstPaint reporter;
    window.installEventFilter(&reporter);
    window.setVisible(true);
    return QApplication::exec();
}
