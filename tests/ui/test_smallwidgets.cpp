/*
 * Tests two replaceable dialog points: the folder chooser behind the browse button, and
 * ModalDialogRunner, which answers dialogs instead of exec. Each test installs lambdas in a static
 * seam and empties it at its end, so later tests get the normal dialogs back and no lambda
 * outlives the locals it captures by reference.
 */
#include "ui/directorydialogtoolbutton.h"
#include "ui/modaldialogrunner.h"
#include "ui/packagesavepanel.h"
#include "ui/pathlineedit.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kyv::vyro::gui;

namespace {

// The browse button and its path field keep each other in step: the chooser opens in
// the folder shown, and a chosen folder is shown.
TEST(FolderChooser, ButtonAndFieldFollowEachOther)
{
    QTemporaryDir chosen;
    QString openedIn;
    PackageSavePanel::Kind askedKind = PackageSavePanel::Kind::SaveFile;
    QString answer = chosen.path();
    // The lambda stands in for the chooser, records the kind and start folder it was asked with,
    // and returns whatever `answer` holds at that moment.
    PackageSavePanel::setChooser([&](PackageSavePanel::Kind kind, const QString &, const QString &start) {
        askedKind = kind;
        openedIn = start;
        return answer;
    });
    DirectoryDialogToolButton button;
    PathLineEdit field;
    // The two connections form a loop: a chosen folder goes into the field, and the field's text
    // becomes the button's start folder.
    QObject::connect(&button, &DirectoryDialogToolButton::gotDirectoryPath, &field,
                     &PathLineEdit::setPathText);
    QObject::connect(&field, &PathLineEdit::textChangedOriginal, &button,
                     &DirectoryDialogToolButton::setDefaultPath);
    QSignalSpy got(&button, &DirectoryDialogToolButton::gotDirectoryPath);

    field.setPathText(QStringLiteral("/start/here"));
    button.click();
    EXPECT_EQ(askedKind, PackageSavePanel::Kind::OpenDirectory);
    EXPECT_EQ(openedIn, QStringLiteral("/start/here"));
    ASSERT_EQ(got.count(), 1);
    EXPECT_EQ(field.text(), chosen.path());

    // An empty answer means the user cancelled: no signal is emitted and the field keeps the
    // chosen path, which is why the next chooser opens there.
    answer.clear();  // cancelled
    button.click();
    EXPECT_EQ(openedIn, chosen.path());
    // A path that is not an existing folder is dropped, so the signal count stays at one.
    answer = chosen.filePath(QStringLiteral("missing"));  // not a folder
    button.click();
    EXPECT_EQ(got.count(), 1);
    // Cleared before `answer` and `chosen` go out of scope, because the lambda refers to them.
    PackageSavePanel::setChooser({});
}

}  // namespace

// The one modal-dialog seam: a runner answers every dialog run through it; runners for
// single classes stand beside it and beside each other, the nearest class answering.
TEST(ModalDialogRunnerTest, RunnersAnswerInsteadOfExec)
{
    using kyv::vyro::gui::ModalDialogRunner;
    struct NamedDialog : QDialog {
        int answer = 5;
    };
    struct OtherDialog : QDialog {
    };
    struct DerivedDialog : NamedDialog {
    };
    QDialog plain;
    NamedDialog named;
    OtherDialog other;
    DerivedDialog derived;
    QList<QDialog *> seen;
    // The general runner answers every dialog passed to run, here returning 7 and recording each
    // dialog.
    ModalDialogRunner::setRunner([&seen](QDialog &dialog) {
        seen.append(&dialog);
        return 7;
    });
    EXPECT_EQ(ModalDialogRunner::run(plain), 7);
    EXPECT_EQ(ModalDialogRunner::run(named), 7);
    EXPECT_EQ(seen, (QList<QDialog *>{&plain, &named}));

    // A class runner gets the dialog as its own type, so it can read members such as `answer`.
    ModalDialogRunner::setRunnerFor<NamedDialog>([](NamedDialog &d) { return d.answer; });
    ModalDialogRunner::setRunnerFor<OtherDialog>([](OtherDialog &) { return 3; });
    EXPECT_EQ(ModalDialogRunner::run(named), 5);
    EXPECT_EQ(ModalDialogRunner::run(other), 3) << "runners of two classes stand side by side";
    // DerivedDialog has no runner of its own, so its NamedDialog base's runner answers with 5.
    EXPECT_EQ(ModalDialogRunner::run(derived), 5) << "a derived class without a runner goes to its base's";
    EXPECT_EQ(ModalDialogRunner::run(plain), 7) << "others still go to the runner for every dialog";

    ModalDialogRunner::setRunnerFor<DerivedDialog>([](DerivedDialog &) { return 9; });
    ModalDialogRunner::setRunnerFor<NamedDialog>([](NamedDialog &) { return 4; });
    // Once a runner exists for the exact class, it wins over the base's.
    EXPECT_EQ(ModalDialogRunner::run(derived), 9) << "the dialog's own class comes first";
    EXPECT_EQ(ModalDialogRunner::run(named), 4) << "a class's runner is replaced";

    // An empty function removes a class runner, so those dialogs fall back to the general runner.
    ModalDialogRunner::setRunnerFor<NamedDialog>({});
    ModalDialogRunner::setRunnerFor<DerivedDialog>({});
    EXPECT_EQ(ModalDialogRunner::run(named), 7) << "a removed class runner leaves the general one";
    EXPECT_EQ(ModalDialogRunner::run(other), 3);
    ModalDialogRunner::setRunnerFor<OtherDialog>({});
    // Emptying the general runner as well gives later tests the normal behaviour.
    ModalDialogRunner::setRunner({});
    // No dialog was shown, because the runners answered in place of exec.
    EXPECT_FALSE(plain.isVisible());
}
