#include "ui/modaldialogrunner.h"

namespace kyv::vyro::gui {

namespace {

ModalDialogRunner::Runner &modalDialogRunner()
{
    static ModalDialogRunner::Runner runner;
    return runner;
}

}  // namespace

int ModalDialogRunner::run(QDialog &dialog)
{
    const Runner &runner = modalDialogRunner();
    return runner ? runner(dialog) : dialog.exec();
}

void ModalDialogRunner::setRunner(Runner runner)
{
    modalDialogRunner() = std::move(runner);
}

}  // namespace kyv::vyro::gui
