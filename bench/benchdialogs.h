#pragma once

// Every box and modal dialog a benchmark's pages open is answered through the program's
// seams, as the tests answer them, so that no run waits for a person (offscreen nobody
// could): a message box gets its default button, else its first; any other modal dialog
// (the file dialogs among them) is cancelled. The boxes are counted, for a benchmark
// whose path is expected to show one (an import that cuts a file).
#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"

#include <QDialog>

inline int &benchBoxCount()
{
    static int count = 0;
    return count;
}

inline void answerBenchDialogs()
{
    kyv::vyro::gui::MessageDialog::setPresenter([](const kyv::vyro::gui::MessageBoxRequest &box) {
        ++benchBoxCount();
        if (box.defaultButton != QMessageBox::NoButton)
            return box.defaultButton;
        return box.buttons.isEmpty() ? QMessageBox::NoButton : box.buttons.first();
    });
    kyv::vyro::gui::ModalDialogRunner::setRunner([](QDialog &) { return int(QDialog::Rejected); });
}
