/*
 * Builds the question dialogs a set-file window shows and installs replacement answers for them on
 * the modal-dialog seam. Each setter wraps its typed function into a runner keyed by the dialog's
 * class, on ModalDialogRunner or through OpenFileDialog::answerWith; an empty function clears that
 * runner and brings back the real dialog. The box and name adapters read the title, text or label
 * back off the constructed dialog, so whatever a question shows must be set before it is run.
 * askOutputFolder and askTransferTarget are the two questions asked from here, and both go through
 * the same seam.
 */
#include "toneeditor/shell/editorquestions.h"

#include "toneeditor/shell/psselectiondialog.h"
#include "toneeditor/shell/unsavedfilecheckform.h"
#include "ui/modaldialogrunner.h"

#include <QDir>
#include <QLineEdit>
#include <QSharedPointer>

namespace kyv::ted::gui {

using kyv::vyro::gui::ModalDialogRunner;
using kyv::vyro::gui::OpenFileDialog;

EditorFormNameDialog::EditorFormNameDialog(QWidget *parent, const QString &caption, const QString &label)
    : QInputDialog(parent)
{
    setWindowTitle(caption);
    setLabelText(label);
    // Starts the answer empty; the name adapter writes its answer into this same text value, where
    // the caller reads it.
    setTextValue(QString());
    setTextEchoMode(QLineEdit::Normal);
}

EditorFormFolderDialog::EditorFormFolderDialog(QWidget *parent, const QString &caption, const QString &dir)
    : OpenFileDialog(parent, caption, dir, QString())
{
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
}

EditorFormSaveDialog::EditorFormSaveDialog(QWidget *parent, const QString &caption, const QString &dir,
                                           const QString &filter)
    : OpenFileDialog(parent, caption, dir, filter)
{
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptSave);
}

EditorFormWarningBox::EditorFormWarningBox(QWidget *parent, const QString &title, const QString &text)
    : QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent)
{ }

EditorFormOutcomeBox::EditorFormOutcomeBox(QWidget *parent, const QString &title, const QString &text)
    : QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent)
{ }

namespace {

// The replacement shows nothing: it hands the box's parent, title and text to `box` and reports
// Ok, the only button these boxes have, so the caller goes on as if the box had been closed.
template<typename Box> void editorQuestionsSetBox(EditorQuestions::WarningBox box)
{
    if (!box) {
        ModalDialogRunner::setRunnerFor<Box>({});
        return;
    }
    ModalDialogRunner::setRunnerFor<Box>([box = std::move(box)](Box &shown) {
        box(shown.parentWidget(), shown.windowTitle(), shown.text());
        return int(QMessageBox::Ok);
    });
}

// A dialog that is run as a whole (a form, the selection of a transfer) gets the runner
// itself, not its questions.
template<typename Dialog> void editorQuestionsSetRunner(std::function<int(Dialog *)> runner)
{
    if (!runner) {
        ModalDialogRunner::setRunnerFor<Dialog>({});
        return;
    }
    // The installed runner gets the dialog itself and its result is passed through unchanged, so a
    // runner decides acceptance by what it returns.
    ModalDialogRunner::setRunnerFor<Dialog>(
        [runner = std::move(runner)](Dialog &dialog) { return runner(&dialog); });
}

}  // namespace

void EditorQuestions::setNameDialog(NameDialog dialog)
{
    if (!dialog) {
        ModalDialogRunner::setRunnerFor<EditorFormNameDialog>({});
        return;
    }
    // A false `ok` reports Rejected, which a caller sees as a cancel, just as with the real
    // dialog; only on acceptance is the name stored as the dialog's text value.
    ModalDialogRunner::setRunnerFor<EditorFormNameDialog>(
        [dialog = std::move(dialog)](EditorFormNameDialog &question) {
            bool ok = false;
            const QString name =
                dialog(question.parentWidget(), question.windowTitle(), question.labelText(), &ok);
            if (!ok)
                return int(QDialog::Rejected);
            question.setTextValue(name);
            return int(QDialog::Accepted);
        });
}

void EditorQuestions::setOpenDialog(OpenDialog dialog)
{
    // The answer takes the same four arguments as the dialog, so it is handed over without an
    // adapter.
    OpenFileDialog::answerWith<EditorFormOpenDialog>(std::move(dialog));
}

void EditorQuestions::setWarningBox(WarningBox box)
{
    editorQuestionsSetBox<EditorFormWarningBox>(std::move(box));
}

void EditorQuestions::setCheckFormRunner(CheckFormRunner runner)
{
    editorQuestionsSetRunner<UnsavedFileCheckForm>(std::move(runner));
}

void EditorQuestions::setSelectionRunner(SelectionRunner runner)
{
    editorQuestionsSetRunner<PsSelectionDialog>(std::move(runner));
}

void EditorQuestions::setOutcomeBox(WarningBox box)
{
    editorQuestionsSetBox<EditorFormOutcomeBox>(std::move(box));
}

void EditorQuestions::setFolderDialog(FolderDialog dialog)
{
    if (!dialog) {
        OpenFileDialog::answerWith<EditorFormFolderDialog>({});
        return;
    }
    // The folder answer takes no filter, so the seam's fourth argument is dropped.
    OpenFileDialog::answerWith<EditorFormFolderDialog>(
        [dialog = std::move(dialog)](QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &) { return dialog(parent, caption, dir); });
}

void EditorQuestions::setSaveDialog(OpenDialog dialog)
{
    OpenFileDialog::answerWith<EditorFormSaveDialog>(std::move(dialog));
}

QString EditorQuestions::askOutputFolder(QWidget *parent, const QString &caption)
{
    static QString last;  // the folder last chosen, offered again by the next question
    const QString start = last.isEmpty() ? QDir::homePath() : last;
    const QString folder = EditorFormFolderDialog(parent, caption, start).ask();
    // A cancel gives an empty folder and keeps the previous one for the next question.
    if (!folder.isEmpty())
        last = folder;
    return folder;
}

bool EditorQuestions::askTransferTarget(QWidget *parent, kyv::vyro::sysex::PS::Category category,
                                        kyv::vyro::sysex::PS::MemType &memType, int &number)
{
    // The shared pointer deletes the dialog on return, whether it was accepted or not.
    auto dialog = QSharedPointer<PsSelectionDialog>::create(category, parent);
    // Any result other than Accepted, including one from an installed runner, counts as a cancel
    // and leaves `memType` and `number` untouched.
    if (ModalDialogRunner::run(*dialog) != QDialog::Accepted)
        return false;
    memType = static_cast<kyv::vyro::sysex::PS::MemType>(dialog->m_memType);
    number = dialog->m_number;
    return true;
}

}  // namespace kyv::ted::gui
