/*
 * Tests the hooks through which the tone editor window's questions can be answered without a
 * dialog, one per question, for a name, a file to open or save, a folder, a warning, an outcome,
 * the unsaved-file check form and the transfer target selection. Each entry of the shared table
 * installs an answer that notes what its question showed, and removes it again with an empty
 * function. The fixture sends every dialog no answer takes to a runner that records it and rejects
 * it, so a question that misses its hook shows up in `unanswered` with an empty reply. The hooks
 * are static state, so an answer must be installed before its question is asked and removed before
 * the next test. The last test checks that the output folder question remembers the folder chosen
 * last.
 */
#include "catalogue/psutility.h"
#include "toneeditor/shell/editorquestions.h"
#include "toneeditor/shell/psselectiondialog.h"
#include "toneeditor/shell/unsavedfilecheckform.h"
#include "ui/modaldialogrunner.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::gui::EditorFormFolderDialog;
using kyv::ted::gui::EditorFormNameDialog;
using kyv::ted::gui::EditorFormOpenDialog;
using kyv::ted::gui::EditorFormOutcomeBox;
using kyv::ted::gui::EditorFormSaveDialog;
using kyv::ted::gui::EditorFormWarningBox;
using kyv::ted::gui::EditorQuestions;
using kyv::ted::gui::PsSelectionDialog;
using kyv::ted::gui::UnsavedFileCheckForm;
using kyv::vyro::gui::ModalDialogRunner;

// One question of the window: how a test installs (or, with `on` false, removes) its
// answer, which notes what the question showed in `seen`, and how the window asks it;
// `asked` gives what the answer made of it, empty when the question went unanswered.
struct Question {
    // Given to SCOPED_TRACE, so a failure tells which question it came from.
    const char *name;
    // The installed lambda keeps a reference to `seen`, so it must be removed (with `on` false)
    // before that list goes out of scope; with `on` false the list is not captured at all.
    std::function<void(bool on, QStringList &seen)> answer;
    std::function<QString()> ask;
};

// A fresh table on each call; its order is the order `expectedSeen` and `expectedReply` use, index
// by index.
std::vector<Question> editorQuestionsAll()
{
    return {
        {"name",
         [](bool on, QStringList &seen) {
             EditorQuestions::setNameDialog(
                 on ? EditorQuestions::NameDialog(
                          [&seen](QWidget *, const QString &caption, const QString &label, bool *ok) {
                              // Caption and label joined by '|', giving "New|File Name" for the
                              // question asked below.
                              seen.append(caption + QLatin1Char('|') + label);
                              *ok = true;
                              return QStringLiteral("typed");
                          })
                    : EditorQuestions::NameDialog());
         },
         [] {
             EditorFormNameDialog question(nullptr, QStringLiteral("New"), QStringLiteral("File Name"));
             return ModalDialogRunner::run(question) == QDialog::Accepted ? question.textValue() : QString();
         }},
        {"open",
         [](bool on, QStringList &seen) {
             EditorQuestions::setOpenDialog(
                 on ? EditorQuestions::OpenDialog([&seen](QWidget *, const QString &caption,
                                                          const QString &dir, const QString &filter) {
                     seen.append(caption + QLatin1Char('|') + dir + QLatin1Char('|') + filter);
                     return QStringLiteral("/sets/a.tone");
                 })
                    : EditorQuestions::OpenDialog());
         },
         [] {
             return EditorFormOpenDialog(nullptr, QStringLiteral("Import"), QStringLiteral("/sets"),
                                         QStringLiteral("ps files (*.tone)"))
                 .ask();
         }},
        {"folder",
         [](bool on, QStringList &seen) {
             EditorQuestions::setFolderDialog(
                 on ? EditorQuestions::FolderDialog(
                          [&seen](QWidget *, const QString &caption, const QString &dir) {
                              seen.append(caption + QLatin1Char('|') + dir);
                              return QStringLiteral("/out");
                          })
                    : EditorQuestions::FolderDialog());
         },
         [] {
             return EditorFormFolderDialog(nullptr, QStringLiteral("Output"), QStringLiteral("/home")).ask();
         }},
        {"save",
         [](bool on, QStringList &seen) {
             // The save hook takes the same function type as the open hook: caption, start folder
             // and filter.
             EditorQuestions::setSaveDialog(
                 on ? EditorQuestions::OpenDialog([&seen](QWidget *, const QString &caption,
                                                          const QString &dir, const QString &filter) {
                     seen.append(caption + QLatin1Char('|') + dir + QLatin1Char('|') + filter);
                     return QStringLiteral("/out/store.c");
                 })
                    : EditorQuestions::OpenDialog());
         },
         [] {
             // With an empty start folder, what the answer notes has two bars in a row: "Output
             // File Name||C (*.c)".
             return EditorFormSaveDialog(nullptr, QStringLiteral("Output File Name"), QString(),
                                         QStringLiteral("C (*.c)"))
                 .ask();
         }},
        {"warning",
         [](bool on, QStringList &seen) {
             EditorQuestions::setWarningBox(
                 on ? EditorQuestions::WarningBox(
                          [&seen](QWidget *, const QString &title, const QString &text) {
                              seen.append(title + QLatin1Char('|') + text);
                          })
                    : EditorQuestions::WarningBox());
         },
         [] {
             EditorFormWarningBox box(nullptr, QStringLiteral("warning"), QStringLiteral("No row."));
             // Only a result of QMessageBox::Ok counts as answered; the fixture's runner returns
             // QDialog::Rejected, so an unanswered box gives an empty reply.
             return ModalDialogRunner::run(box) == QMessageBox::Ok ? QStringLiteral("ok") : QString();
         }},
        {"outcome",
         [](bool on, QStringList &seen) {
             EditorQuestions::setOutcomeBox(
                 on ? EditorQuestions::WarningBox(
                          [&seen](QWidget *, const QString &title, const QString &text) {
                              seen.append(title + QLatin1Char('|') + text);
                          })
                    : EditorQuestions::WarningBox());
         },
         [] {
             EditorFormOutcomeBox box(nullptr, QStringLiteral("Transfer"), QStringLiteral("Sent."));
             return ModalDialogRunner::run(box) == QMessageBox::Ok ? QStringLiteral("ok") : QString();
         }},
        {"check form",
         [](bool on, QStringList &seen) {
             EditorQuestions::setCheckFormRunner(
                 on ? EditorQuestions::CheckFormRunner([&seen](UnsavedFileCheckForm *form) {
                     // The class name includes its namespace, so the expected entry is
                     // "kyv::ted::gui::UnsavedFileCheckForm".
                     seen.append(form->metaObject()->className());
                     return int(QDialog::Accepted);
                 })
                    : EditorQuestions::CheckFormRunner());
         },
         [] {
             UnsavedFileCheckForm form;
             return ModalDialogRunner::run(form) == QDialog::Accepted ? QStringLiteral("accepted")
                                                                      : QString();
         }},
        {"selection",
         [](bool on, QStringList &seen) {
             EditorQuestions::setSelectionRunner(
                 on ? EditorQuestions::SelectionRunner([&seen](PsSelectionDialog *dialog) {
                     seen.append(dialog->metaObject()->className());
                     // The answer sets the dialog's choice directly, as a user's pick would; the
                     // expected reply "Store7" shows that `askTransferTarget` passes this choice
                     // back.
                     dialog->m_memType = PS::Store;
                     dialog->m_number = 7;
                     return int(QDialog::Accepted);
                 })
                    : EditorQuestions::SelectionRunner());
         },
         [] {
             // Starting from Preset and 0 means a reply of "Store7" can only come from the answer.
             PS::MemType memType = PS::Preset;
             int number = 0;
             return EditorQuestions::askTransferTarget(nullptr, PS::Tone, memType, number)
                 ? PS::PsUtility::memTypeToString(memType) + QString::number(number)
                 : QString();
         }},
    };
}

class EditorQuestionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A question no answer of its own takes ends here, never in a real dialog.
        ModalDialogRunner::setRunner([this](QDialog &dialog) {
            unanswered.append(dialog.metaObject()->className());
            return int(QDialog::Rejected);
        });
    }

    // Removes every answer, since the static hooks would otherwise carry into the next test; the
    // runner is reset last with an empty function.
    void TearDown() override
    {
        QStringList ignored;
        for (const Question &question : editorQuestionsAll())
            question.answer(false, ignored);
        ModalDialogRunner::setRunner({});
    }

    // Class names of the dialogs that reached the fallback runner, cleared before each ask.
    QStringList unanswered;
};

// Each answer takes its own question and no other, with what the question showed; an
// empty answer gives the question back.
TEST_F(EditorQuestionsTest, EachAnswerTakesItsOwnQuestionAlone)
{
    const std::vector<Question> questions = editorQuestionsAll();
    const QStringList expectedSeen = {
        QStringLiteral("New|File Name"),
        QStringLiteral("Import|/sets|ps files (*.tone)"),
        QStringLiteral("Output|/home"),
        QStringLiteral("Output File Name||C (*.c)"),
        QStringLiteral("warning|No row."),
        QStringLiteral("Transfer|Sent."),
        QStringLiteral("kyv::ted::gui::UnsavedFileCheckForm"),
        QStringLiteral("kyv::ted::gui::PsSelectionDialog"),
    };
    const QStringList expectedReply = {
        QStringLiteral("typed"),        QStringLiteral("/sets/a.tone"), QStringLiteral("/out"),
        QStringLiteral("/out/store.c"), QStringLiteral("ok"),           QStringLiteral("ok"),
        QStringLiteral("accepted"),     QStringLiteral("Store7"),
    };
    // Keeps the index-based lookups into both expected lists in range.
    ASSERT_EQ(questions.size(), size_t(expectedSeen.size()));
    // With one answer installed, all the questions are asked: only the answered one bypasses the
    // runner, and each of the others reaches it exactly once and replies empty.
    for (size_t answered = 0; answered < questions.size(); ++answered) {
        SCOPED_TRACE(questions[answered].name);
        QStringList seen;
        questions[answered].answer(true, seen);
        for (size_t asked = 0; asked < questions.size(); ++asked) {
            SCOPED_TRACE(questions[asked].name);
            unanswered.clear();
            const QString reply = questions[asked].ask();
            if (asked == answered) {
                EXPECT_EQ(reply, expectedReply[qsizetype(asked)]);
                EXPECT_TRUE(unanswered.isEmpty());
            } else {
                EXPECT_TRUE(reply.isEmpty());
                EXPECT_EQ(unanswered.size(), 1);
            }
        }
        // Exactly one entry shows the answer ran once, and only for its own question.
        EXPECT_EQ(seen, QStringList{expectedSeen[qsizetype(answered)]});

        // After removal the same question falls back to the runner again.
        questions[answered].answer(false, seen);
        unanswered.clear();
        EXPECT_TRUE(questions[answered].ask().isEmpty());
        EXPECT_EQ(unanswered.size(), 1);
    }
}

// The output folder question starts where the user chose last; a cancel keeps that.
TEST_F(EditorQuestionsTest, OutputFolderStartsAtTheFolderChosenLast)
{
    QStringList starts;
    QString reply = QStringLiteral("/out/first");
    // Replaces the folder hook alone; TearDown removes it again along with the others.
    EditorQuestions::setFolderDialog([&](QWidget *, const QString &caption, const QString &dir) {
        EXPECT_EQ(caption, QStringLiteral("Output C Source"));
        starts.append(dir);
        return reply;
    });
    EXPECT_EQ(EditorQuestions::askOutputFolder(nullptr, QStringLiteral("Output C Source")), reply);
    // An empty reply is how a cancel reaches `askOutputFolder`.
    reply.clear();  // cancelled
    EXPECT_TRUE(EditorQuestions::askOutputFolder(nullptr, QStringLiteral("Output C Source")).isEmpty());
    reply = QStringLiteral("/out/second");
    EXPECT_EQ(EditorQuestions::askOutputFolder(nullptr, QStringLiteral("Output C Source")), reply);
    // Asked only to record where a fourth question starts; its reply is not checked.
    EditorQuestions::askOutputFolder(nullptr, QStringLiteral("Output C Source"));

    ASSERT_EQ(starts.size(), 4);
    // The first start is the home folder unless an earlier question of this run chose one.
    EXPECT_FALSE(starts[0].isEmpty());
    // Traced: the first question starts at home and picks /out/first; the second starts at
    // /out/first and is cancelled; the third still starts at /out/first and picks /out/second; the
    // fourth starts at /out/second.
    EXPECT_EQ(starts.mid(1),
              (QStringList{QStringLiteral("/out/first"), QStringLiteral("/out/first"),
                           QStringLiteral("/out/second")}));
}

}  // namespace
