// A stand-in for the program's start-up, for the single-instance test: the first copy
// prints "running" and waits to be killed; a second copy shows its box (printed here
// instead) and ends with -1.

#include "ui/messagedialog.h"
#include "ui/multiplerundetector.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    using kyv::vyro::gui::MessageDialog;
    MessageDialog::initialize();
    MessageDialog::setPresenter([](const kyv::vyro::gui::MessageBoxRequest &box) {
        std::printf("box: %s\n", qPrintable(box.text));
        std::fflush(stdout);
        return QMessageBox::Ok;
    });
    if (kyv::vyro::etc::MultipleRunDetector::multipleRun()) {
        MessageDialog::showErrorStatic(MessageDialog::Type::AlreadyRunning, QVariant());
        return -1;
    }
    std::printf("running\n");
    std::fflush(stdout);
    return app.exec();
}
