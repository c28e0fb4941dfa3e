#pragma once

// For test programs that link zqui: a test run has no user to answer a dialog, and a
// modal dialog or message box that nothing answers waits for ever. While an
// UnansweredDialogs lives, such a dialog fails the test and is closed at once instead:
// a modal dialog that no runner of its class answers (the modal-dialog seam's runner for
// every dialog) is rejected, a message box that no presenter answers gets no button.
// Both are recorded. What a test answers itself stands before it: the seam's runners for
// a dialog class (the tone editor window's questions among them) and a
// MessageBoxRecorder, after which this guard answers the boxes again. When the guard
// ends, real dialogs come back. One guard at a time, made before any recorder of its
// test (a member of the fixture, before the others):
//
//     zqtest::UnansweredDialogs unanswered;

#include "ui/messagedialog.h"
#include "ui/modaldialogrunner.h"

#include <QDialog>
#include <QMessageBox>
#include <QStringList>

#include <gtest/gtest.h>

namespace zqtest {

// The message dialog's presenter while no MessageBoxRecorder answers the boxes: the live
// UnansweredDialogs' own, or none (real boxes).
inline kyv::vyro::gui::MessageDialog::Presenter &unansweredBoxPresenter()
{
    static kyv::vyro::gui::MessageDialog::Presenter presenter;
    return presenter;
}

class UnansweredDialogs
{
public:
    UnansweredDialogs()
    {
        kyv::vyro::gui::ModalDialogRunner::setRunner([this](QDialog &dialog) {
            QString what = QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral(" \"") +
                dialog.windowTitle() + QLatin1Char('"');
            if (const auto *box = qobject_cast<const QMessageBox *>(&dialog))
                what += QStringLiteral(": ") + box->text();
            shown.append(what);
            ADD_FAILURE() << "a dialog that nothing answers: " << what.toStdString();
            return int(QDialog::Rejected);
        });
        unansweredBoxPresenter() = [this](const kyv::vyro::gui::MessageBoxRequest &box) {
            const QString what =
                QStringLiteral("message box \"") + box.title + QStringLiteral("\": ") + box.text;
            shown.append(what);
            ADD_FAILURE() << "a box that nothing answers: " << what.toStdString();
            return QMessageBox::NoButton;
        };
        kyv::vyro::gui::MessageDialog::setPresenter(unansweredBoxPresenter());
    }
    ~UnansweredDialogs()
    {
        kyv::vyro::gui::ModalDialogRunner::setRunner({});
        unansweredBoxPresenter() = {};
        kyv::vyro::gui::MessageDialog::setPresenter({});
    }
    UnansweredDialogs(const UnansweredDialogs &) = delete;
    UnansweredDialogs &operator=(const UnansweredDialogs &) = delete;

    // What was closed unanswered: the dialog's class and title (and a box's text), or
    // the message box's title and text.
    QStringList shown;
};

}  // namespace zqtest
