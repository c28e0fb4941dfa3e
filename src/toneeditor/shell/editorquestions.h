#pragma once

#include "catalogue/psutility.h"
#include "ui/openfiledialog.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace kyv::ted::gui {

class PsSelectionDialog;
class UnsavedFileCheckForm;

// The questions a set-file window asks, each a class of its own so that the modal-dialog
// seam (ModalDialogRunner) answers each on its own. A window runs them through the seam
// (the file questions through ask()); EditorQuestions installs the answers.

// The name of a set; its text value is the answer.
class EditorFormNameDialog final : public QInputDialog
{
public:
    EditorFormNameDialog(QWidget *parent, const QString &caption, const QString &label);
};

// An existing set file.
class EditorFormOpenDialog final : public vyro::gui::OpenFileDialog
{
public:
    using OpenFileDialog::OpenFileDialog;
};

// The folder the outputs go to: an existing folder, asked like a file.
class EditorFormFolderDialog final : public vyro::gui::OpenFileDialog
{
public:
    EditorFormFolderDialog(QWidget *parent, const QString &caption, const QString &dir);
};

// The file a generated output is written to; it need not exist.
class EditorFormSaveDialog final : public vyro::gui::OpenFileDialog
{
public:
    EditorFormSaveDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
};

// A warning with one OK button.
class EditorFormWarningBox final : public QMessageBox
{
public:
    EditorFormWarningBox(QWidget *parent, const QString &title, const QString &text);
};

// How a whole-set transfer or an output ended, with one OK button.
class EditorFormOutcomeBox final : public QMessageBox
{
public:
    EditorFormOutcomeBox(QWidget *parent, const QString &title, const QString &text);
};

// The answers that stand in for the window's questions. Tests install their own so that
// nothing waits on a real dialog; an empty function restores the real one. Each setter
// is a typed adapter onto the one modal-dialog seam, where they stand side by side with
// the runners of other dialogs. The replace question of an import goes through the
// message dialog's presenter.
class EditorQuestions
{
public:
    // A name (QInputDialog::getText's parent, title and label); *ok false when cancelled.
    using NameDialog =
        std::function<QString(QWidget *parent, const QString &caption, const QString &label, bool *ok)>;
    static void setNameDialog(NameDialog dialog);
    // An existing file (QFileDialog::getOpenFileName's arguments); empty when cancelled.
    using OpenDialog = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter)>;
    static void setOpenDialog(OpenDialog dialog);
    // A warning with one OK button.
    using WarningBox = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
    static void setWarningBox(WarningBox box);
    // Runs the unsaved-file check form modally; its result (QDialog::Accepted or Rejected).
    using CheckFormRunner = std::function<int(UnsavedFileCheckForm *form)>;
    static void setCheckFormRunner(CheckFormRunner runner);
    // Runs the set selection dialog of a transfer modally; its result.
    using SelectionRunner = std::function<int(PsSelectionDialog *dialog)>;
    static void setSelectionRunner(SelectionRunner runner);
    // Tells the user how a whole-set transfer ended (one OK button).
    static void setOutcomeBox(WarningBox box);
    // A folder for outputs (QFileDialog::getExistingDirectory's arguments); empty when
    // cancelled.
    using FolderDialog = std::function<QString(QWidget *parent, const QString &caption, const QString &dir)>;
    static void setFolderDialog(FolderDialog dialog);
    // A file to write (QFileDialog::getSaveFileName's arguments); empty when cancelled.
    static void setSaveDialog(OpenDialog dialog);

    // Asks for the folder of an output, starting in the folder chosen last (the home
    // folder at first); empty when the user cancels.
    static QString askOutputFolder(QWidget *parent, const QString &caption);
    // Asks for the keyboard set a transfer of `category` goes to or comes from; false when
    // the user cancels.
    static bool askTransferTarget(QWidget *parent, kyv::vyro::sysex::PS::Category category,
                                  kyv::vyro::sysex::PS::MemType &memType, int &number);
};

}  // namespace kyv::ted::gui
