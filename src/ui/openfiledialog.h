#pragma once

#include "ui/modaldialogrunner.h"

#include <QFileDialog>

#include <functional>

namespace kyv::vyro::gui {

// The question which existing file to open, run through the modal-dialog seam. Each
// asker derives a class of its own, so that a test answers that asker's question alone.
class OpenFileDialog : public QFileDialog
{
public:
    // An answer in place of the dialog: the path chosen, empty for a cancel.
    using Answer = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                         const QString &filter)>;

    OpenFileDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
        : QFileDialog(parent, caption, dir, filter)
        , m_dir(dir)
        , m_filter(filter)
    {
        setFileMode(QFileDialog::ExistingFile);
    }

    // Asks; the chosen file, empty when cancelled.
    QString ask()
    {
        if (ModalDialogRunner::run(*this) != QDialog::Accepted)
            return QString();
        return m_answered ? m_answer : selectedFiles().value(0);
    }

    // Answers the questions of class `Dialog` with `answer`; an empty one gives them back
    // to the dialog.
    template<typename Dialog> static void answerWith(Answer answer)
    {
        if (!answer) {
            ModalDialogRunner::setRunnerFor<Dialog>({});
            return;
        }
        ModalDialogRunner::setRunnerFor<Dialog>([answer = std::move(answer)](Dialog &question) {
            question.m_answer =
                answer(question.parentWidget(), question.windowTitle(), question.m_dir, question.m_filter);
            question.m_answered = true;
            return int(question.m_answer.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        });
    }

private:
    const QString m_dir;
    const QString m_filter;
    bool m_answered = false;
    QString m_answer;
};

}  // namespace kyv::vyro::gui
