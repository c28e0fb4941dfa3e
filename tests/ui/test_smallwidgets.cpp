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
    PackageSavePanel::setChooser([&](PackageSavePanel::Kind kind, const QString &, const QString &start) {
        askedKind = kind;
        openedIn = start;
        return answer;
    });
    DirectoryDialogToolButton button;
    PathLineEdit field;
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

    answer.clear();  // cancelled
    button.click();
    EXPECT_EQ(openedIn, chosen.path());
    answer = chosen.filePath(QStringLiteral("missing"));  // not a folder
    button.click();
    EXPECT_EQ(got.count(), 1);
    PackageSavePanel::setChooser({});
}

}  // namespace

// The one modal-dialog seam: a runner answers every dialog run through it, a runner for
// one class answers that class's dialogs.
TEST(ModalDialogRunnerTest, RunnersAnswerInsteadOfExec)
{
    using kyv::vyro::gui::ModalDialogRunner;
    struct NamedDialog : QDialog {
        int answer = 5;
    };
    QDialog plain;
    NamedDialog named;
    QList<QDialog *> seen;
    ModalDialogRunner::setRunner([&seen](QDialog &dialog) {
        seen.append(&dialog);
        return 7;
    });
    EXPECT_EQ(ModalDialogRunner::run(plain), 7);
    EXPECT_EQ(ModalDialogRunner::run(named), 7);
    EXPECT_EQ(seen, (QList<QDialog *>{&plain, &named}));
    ModalDialogRunner::setRunner(ModalDialogRunner::forClass<NamedDialog>(
        std::function<int(NamedDialog &)>([](NamedDialog &d) { return d.answer; })));
    EXPECT_EQ(ModalDialogRunner::run(named), 5);
    EXPECT_FALSE(ModalDialogRunner::forClass<NamedDialog>({})) << "an empty runner stays empty";
    ModalDialogRunner::setRunner({});
    EXPECT_FALSE(plain.isVisible());
}
