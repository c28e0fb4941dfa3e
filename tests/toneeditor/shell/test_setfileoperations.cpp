// The window's File menu and the writes behind it: create, import, copy, save, save as,
// reset and register, the close with unsaved edits, and saves that cannot be written.
#include "editorformfixture.h"

#include <QCheckBox>
#include <QFileDevice>
#include <QPushButton>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace edtest;
using kyv::ted::gui::UnsavedFileCheckForm;

// While it lives, writes of this process beyond `bytes` into any file fail as on a full
// disk (the signal such a write raises is ignored meanwhile).
class FileSizeLimit
{
public:
    // Records the current limits and the SIGXFSZ handler, then ignores that signal so a write past
    // the limit fails with an error instead of ending the process, and sets only the soft limit,
    // keeping the hard one. active() is false when setrlimit refuses, so tests assert on it before
    // relying on a full disk.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit before the handler: the other order would leave a moment where a write
    // past the low limit meets the default action of SIGXFSZ, which ends the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool active() const { return m_active; }

private:
    // Both soft and hard limits as found, restored whole on destruction.
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

class SetFileTest : public EditorFormTest
{
protected:
    // Regular files of the set folder only, sorted by name, so directories are left out and
    // comparisons do not depend on directory order.
    QStringList folderFiles() const { return QDir(setFolder()).entryList(QDir::Files, QDir::Name); }
    // Fires the menu action found by its text.
    void trigger(const char *text) { action(text)->trigger(); }
};

// The six queued answers meet six name prompts: A is taken, names with a slash, "/NA", ".." and
// one with a line break are refused, and Strings1, the sixth, is accepted. The new set is written
// empty into the free slot, and the list keeps "/NA" for the empty row that remains.
TEST_F(SetFileTest, CreateOnAnEmptySlotWritesAnEmptySetAndTheListAfterRefusingTakenAndPathNames)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build();
    fader->setValue(55);  // an edit of A waiting in its temporary file
    // Row 1 is the free slot after A, shown as "/NA".
    window->selectPsFile(1);
    names = QStringList{"A", "x/y", "/NA", "..", "a\nb", "Strings1"};
    trigger("Create New File");

    EXPECT_EQ(nameQuestions, QStringList(6, QStringLiteral("Input New Ps Name|File Name")));
    EXPECT_EQ(warnings,
              (QStringList{"warning|A is already exists.", "warning|x/y cannot be a file name.",
                           "warning|/NA cannot be a file name.", "warning|.. cannot be a file name.",
                           "warning|a b cannot be a file name."}));
    EXPECT_EQ(readAll(setPath(QStringLiteral("Strings1"))), QByteArray()) << "an empty set";
    EXPECT_EQ(readAll(presetList()), QByteArray("A\nStrings1\n/NA\n"));
    EXPECT_EQ(rowNames(), (QStringList{"A", "Strings1", "/NA"}));
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("Strings1"));
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(window->psData()->data().isEmpty()) << "every parameter at its default";
    EXPECT_FALSE(isModified(1));
    EXPECT_EQ(folderFiles(), (QStringList{"A.tone", "Strings1.tone"}));
    // The placeholder name never becomes a file at the filesystem root.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/NA.tone")));

    // The edit of A is still A's.
    EXPECT_TRUE(isModified(0));
    // Going back to A must show 55, so creating elsewhere left A's pending edit alone.
    window->selectPsFile(0);
    EXPECT_EQ(level(), QStringLiteral("55"));
}

TEST_F(SetFileTest, CreateCancelledOrOverARowChangesNothingButTheRow)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    build();
    const QByteArray list = readAll(presetList());
    trigger("Create New File");  // cancelled at once
    EXPECT_EQ(readAll(presetList()), list);
    EXPECT_EQ(folderFiles(), (QStringList{"A.tone", "B.tone"}));
    EXPECT_EQ(level(), QStringLiteral("10"));

    // Over a listed file: that row takes the new name, the old file stays on disk.
    names = QStringList{"C"};
    // With A current, row 0 takes C: the list becomes C, B and the free slot, C.tone is created,
    // and A.tone keeps its 10 though no row names it.
    trigger("Create New File");
    EXPECT_EQ(readAll(presetList()), QByteArray("C\nB\n/NA\n"));
    EXPECT_EQ(folderFiles(), (QStringList{"A.tone", "B.tone", "C.tone"}));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("10"));
}

// A list longer than its rows shows a free slot after its names; saving the list writes
// the names as they were read, so ten creations into a row leave it five names long,
// while a name put into the free slot is written and the next read offers a new one.
TEST_F(SetFileTest, AListLongerThanItsRowsKeepsItsLengthAcrossSaves)
{
    const QStringList five{"A", "B", "C", "D", "E"};
    writeList(five);
    // Setting 3 while the list holds five names still shows all five and a free slot, so the list
    // is not cut to the setting.
    setting(Settings::PsDataType::PresetNumber) = 3;
    build();
    ASSERT_EQ(rowNames(), five + QStringList{"/NA"});
    // Ten creations into row 1 each replace the previous name, so only New9 remains and the list
    // stays five names long.
    for (int i = 0; i < 10; ++i) {
        window->selectPsFile(1);
        names = QStringList{QStringLiteral("New%1").arg(i)};
        trigger("Create New File");
        EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("New%1").arg(i));
    }
    EXPECT_EQ(readAll(presetList()), QByteArray("A\nNew9\nC\nD\nE\n"));
    EXPECT_EQ(rowNames(), (QStringList{"A", "New9", "C", "D", "E", "/NA"}));

    // Row 5 is the free slot: F is written as a sixth name, and the next read offers a new free
    // slot after it.
    window->selectPsFile(5);
    names = QStringList{QStringLiteral("F")};
    trigger("Create New File");
    EXPECT_EQ(readAll(presetList()), QByteArray("A\nNew9\nC\nD\nE\nF\n"));
    EXPECT_EQ(rowNames(), (QStringList{"A", "New9", "C", "D", "E", "F", "/NA"}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(SetFileTest, SaveOverwriteAndSaveAs)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    build();
    fader->setValue(77);

    // Save As cancelled: nothing written, A still modified.
    trigger("Save As...");
    EXPECT_EQ(nameQuestions, QStringList{QStringLiteral("Save As ...|File Name")});
    EXPECT_EQ(folderFiles(), (QStringList{"A.tone", "B.tone"}));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("10"));
    EXPECT_TRUE(isModified(0));

    // Save As a new name: saved there only; the list, the current row and its mark stay.
    names = QStringList{"B", "A2"};
    // B is refused, so a second prompt takes A2.
    trigger("Save As...");
    EXPECT_EQ(warnings, QStringList{QStringLiteral("warning|B is already exists.")});
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A2")), levelKey()), QStringLiteral("77"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("10"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("B")), levelKey()), QStringLiteral("20"));
    EXPECT_EQ(rowNames(), (QStringList{"A", "B", "/NA"}));
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("A"));
    EXPECT_TRUE(isModified(0));

    // Save Overwrite writes 77 and A's own name into A.tone, and only then do the mark and the
    // unsaved list clear.
    trigger("Save Overwrite");
    EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("77"));
    EXPECT_EQ(nameIn(setPath(QStringLiteral("A"))), QStringLiteral("A"));
    EXPECT_FALSE(isModified(0));
    EXPECT_TRUE(window->unsavedFileList().isEmpty());
}

TEST_F(SetFileTest, ResetShowsTheSavedValuesAndClearsTheMark)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    build();
    // An hour between temporary-file writes keeps the edit to 78 pending through the reset, so the
    // test can see whether the reset drops it.
    window->setUnsavedWriteInterval(60 * 60 * 1000);
    fader->setValue(77);
    fader->setValue(78);  // waiting for its temporary-file write
    trigger("Reset Current Data");
    EXPECT_EQ(level(), QStringLiteral("10"));
    EXPECT_EQ(fader->value(), 10u);
    EXPECT_FALSE(isModified(0));
    EXPECT_TRUE(window->unsavedFileList().isEmpty());
    // The waiting write does not bring the edit back.
    window->selectPsFile(1);
    window->selectPsFile(0);
    EXPECT_EQ(fader->value(), 10u);
    EXPECT_FALSE(isModified(0));
}

TEST_F(SetFileTest, CopyFromLeavesOnlyTheSourceKeysAndSavesAtOnce)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    // A .txt file outside the set folder is accepted as a source as well.
    const QString source = dir.filePath(QStringLiteral("elsewhere/Src.txt"));
    // A key for another parameter, so after the copy the level key is gone: the copy replaces A's
    // data rather than merging into it.
    const QString otherKey = PsDataContainer::getKey(PS::Tone, ToneId::TimbreNum.id, {}, 0);
    writeText(source, otherKey + QStringLiteral("\t5\n"));
    build();
    fader->setValue(77);
    openPaths = QStringList{source};
    trigger("Copy From Existing File");
    // The open prompt starts in the set folder, with the .tone filter first and all files second.
    EXPECT_EQ(openQuestions,
              QStringList{QStringLiteral("Select Copy-Source File|") + setFolder() +
                          QStringLiteral("|ps files (*.tone);;all files (*.*)")});
    // A.tone holds exactly the source bytes, written at once without a Save.
    EXPECT_EQ(readAll(setPath(QStringLiteral("A"))), (otherKey + QStringLiteral("\t5\n")).toUtf8());
    EXPECT_FALSE(window->psData()->data().contains(levelKey()));
    EXPECT_EQ(window->psData()->name(), QStringLiteral("A"));
    EXPECT_FALSE(isModified(0));
    EXPECT_TRUE(window->unsavedFileList().isEmpty());

    // A source that cannot be read changes nothing.
    window->copyFromPsFile(dir.filePath(QStringLiteral("missing.tone")));
    window->copyFromPsFile(dir.filePath(QStringLiteral("elsewhere")));
    EXPECT_EQ(readAll(setPath(QStringLiteral("A"))), (otherKey + QStringLiteral("\t5\n")).toUtf8());
}

TEST_F(SetFileTest, ImportFromTheSetFolderPutsTheNameAtTheRow)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("Bass"), 30);
    const QByteArray bass = readAll(setPath(QStringLiteral("Bass")));
    build();
    // Row 2 is a free slot; row 1, the other free slot, stays "/NA" in the written list.
    window->selectPsFile(2);
    zqtest::MessageBoxRecorder boxes;
    openPaths = QStringList{setPath(QStringLiteral("Bass"))};
    trigger("Import Existing File");
    EXPECT_EQ(openQuestions.size(), 1);
    EXPECT_TRUE(openQuestions.first().startsWith(QStringLiteral("Select Import File|")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(readAll(presetList()), QByteArray("A\n/NA\nBass\n"));
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("Bass"));
    EXPECT_EQ(level(), QStringLiteral("30"));
    // The loaded set's number is its row index.
    EXPECT_EQ(window->psData()->number(), 2);
    EXPECT_EQ(readAll(setPath(QStringLiteral("Bass"))), bass) << "its own file is not rewritten";
}

TEST_F(SetFileTest, ImportFromElsewhereIsSavedIntoTheSetFolderAndAsksBeforeReplacing)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    // Bass.txt outside the set folder becomes Bass.tone inside it, so the set name comes from the
    // file name without its suffix.
    const QString outside = dir.filePath(QStringLiteral("elsewhere/Bass.txt"));
    writeText(outside, levelKey() + QStringLiteral("\t30\n"));
    build();
    window->selectPsFile(1);
    zqtest::MessageBoxRecorder boxes;
    window->importPsFile(outside);
    EXPECT_TRUE(boxes.shown.isEmpty()) << "nothing to replace";
    EXPECT_EQ(valueIn(setPath(QStringLiteral("Bass")), levelKey()), QStringLiteral("30"));
    EXPECT_EQ(rowNames(), (QStringList{"A", "Bass", "/NA"}));
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("Bass"));
    EXPECT_EQ(level(), QStringLiteral("30"));
    EXPECT_TRUE(page->isEnabled());

    // The same file again: identical, so no question.
    window->selectPsFile(2);
    window->importPsFile(outside);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(rowNames(), (QStringList{"A", "Bass", "Bass"}));

    // A different file of that name: asked first; No changes nothing, Yes replaces it
    // and drops the replaced file's edits.
    writeText(outside, levelKey() + QStringLiteral("\t40\n"));
    window->selectPsFile(0);
    fader->setValue(11);
    window->selectPsFile(1);
    fader->setValue(33);
    window->selectPsFile(0);
    const QByteArray list = readAll(presetList());
    boxes.answers = {QMessageBox::No};
    window->importPsFile(outside);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text,
              QStringLiteral("\"Bass.tone\" already exists.\nDo you want to replace it?"));
    EXPECT_EQ(readAll(presetList()), list);
    EXPECT_EQ(valueIn(setPath(QStringLiteral("Bass")), levelKey()), QStringLiteral("30"));
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("A"));
    EXPECT_EQ(level(), QStringLiteral("11"));

    // Yes replaces Bass.tone with 40 and puts Bass into row 0 too, while A's edit of 11 stays
    // unsaved though no row names A any more.
    boxes.answers = {QMessageBox::Yes};
    window->importPsFile(outside);
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(valueIn(setPath(QStringLiteral("Bass")), levelKey()), QStringLiteral("40"));
    EXPECT_EQ(rowNames(), (QStringList{"Bass", "Bass", "Bass"}));
    EXPECT_EQ(level(), QStringLiteral("40"));
    EXPECT_FALSE(isModified(1));
    EXPECT_EQ(window->unsavedFileList(), QStringList{QStringLiteral("A")}) << "A's edit is A's";
}

TEST_F(SetFileTest, ImportOfWhatCannotBeReadOrNamedChangesNothing)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    // The paths cover an empty path, a missing file, a name that cannot become a set name, one
    // with a line break and a folder ending in .tone; each must leave the list, the folder and A's
    // values alone.
    writeText(dir.filePath(QStringLiteral("elsewhere/..tone")), levelKey() + QStringLiteral("\t1\n"));
    writeText(dir.filePath(QStringLiteral("elsewhere/Line\nBreak.tone")),
              levelKey() + QStringLiteral("\t1\n"));
    QDir().mkpath(dir.filePath(QStringLiteral("elsewhere/Folder.tone")));
    build();
    const QByteArray list = readAll(presetList());
    for (const QString &path : {QString(), dir.filePath(QStringLiteral("missing.tone")),
                                dir.filePath(QStringLiteral("elsewhere/..tone")),
                                dir.filePath(QStringLiteral("elsewhere/Line\nBreak.tone")),
                                dir.filePath(QStringLiteral("elsewhere/Folder.tone"))}) {
        window->importPsFile(path);
        EXPECT_EQ(readAll(presetList()), list) << path.toStdString();
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("A.tone")}) << path.toStdString();
        EXPECT_EQ(level(), QStringLiteral("10")) << path.toStdString();
    }
}

TEST_F(SetFileTest, EmptySlotsAndAMissingRowAreRefused)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    const QString source = dir.filePath(QStringLiteral("elsewhere/Src.tone"));
    writeText(source, levelKey() + QStringLiteral("\t5\n"));
    build();
    window->selectPsFile(1);  // "/NA": shows A's values, not its own
    const QByteArray list = readAll(presetList());
    // With the free slot current, Save Overwrite, Save As and Copy each warn once, while Reset
    // does nothing silently; the queued name and path are never asked for, so no prompt opens
    // before the refusal.
    const struct {
        const char *action;
        bool warns;
    } cases[] = {{"Save Overwrite", true},
                 {"Save As...", true},
                 {"Copy From Existing File", true},
                 {"Reset Current Data", false}};
    for (const auto &c : cases) {
        warnings.clear();
        names = QStringList{"Fresh"};
        openPaths = QStringList{source};
        trigger(c.action);
        EXPECT_EQ(warnings.size(), c.warns ? 1 : 0) << c.action;
        EXPECT_TRUE(openQuestions.isEmpty()) << c.action;
        EXPECT_TRUE(nameQuestions.isEmpty()) << c.action;
    }
    // Direct calls refuse the placeholder and a name holding a slash by returning false.
    EXPECT_FALSE(window->savePsFile(QStringLiteral("/NA")));
    EXPECT_FALSE(window->registerPsList(QStringLiteral("/NA")));
    EXPECT_FALSE(window->registerPsList(QStringLiteral("a/b")));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("A.tone")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("/NA.tone")));
    EXPECT_EQ(readAll(presetList()), list);

    // No rows at all: nothing to register into, and no row to select; the user is told
    // which setting gives the list rows.
    setting(Settings::PsDataType::PresetNumber) = 0;
    build();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    for (const char *operation : {"Create New File", "Import Existing File"}) {
        warnings.clear();
        names = QStringList{"Fresh"};
        openPaths = QStringList{source};
        trigger(operation);
        ASSERT_EQ(warnings.size(), 1) << operation;
        EXPECT_TRUE(warnings.first().startsWith(
            QStringLiteral("warning|The Preset list has no rows: the setting \"Tone_PresetNumber\"")))
            << warnings.first().toStdString();
        EXPECT_TRUE(warnings.first().endsWith(QStringLiteral(" gives it rows."))) << warnings.first().toStdString();
        EXPECT_TRUE(nameQuestions.isEmpty()) << operation;
        EXPECT_TRUE(openQuestions.isEmpty()) << operation;
    }
    // Registering or importing directly is refused as well, leaving the folder and the list as
    // they were.
    EXPECT_FALSE(window->registerPsList(QStringLiteral("Fresh")));
    window->importPsFile(source);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("A.tone")});
    EXPECT_EQ(readAll(presetList()), list);
}

TEST_F(SetFileTest, CloseOffersTheUnsavedFilesAndSavesTheCheckedOnes)
{
    writeList({QStringLiteral("Lead"), QStringLiteral("Strings1"), QStringLiteral("Pad")});
    writeSet(QStringLiteral("Lead"), 10);
    writeSet(QStringLiteral("Strings1"), 20);
    writeSet(QStringLiteral("Pad"), 30);
    build();
    window->show();
    // Strings1 is edited to 21 and Lead to 11; Pad is untouched, so it is not offered.
    window->selectPsFile(1);
    fader->setValue(21);
    window->selectPsFile(0);
    fader->setValue(11);

    // Cancel keeps the window and the edits.
    QStringList shown;
    // checkForm receives the form that the close builds, and its return value is taken as the
    // form's result; Rejected here cancels the close.
    checkForm = [&](UnsavedFileCheckForm *form) {
        for (const QCheckBox *box : form->checkBoxList())
            shown.append(box->text());
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown, (QStringList{"Lead.tone", "Strings1.tone"}));
    EXPECT_EQ(window->unsavedFileList().size(), 2);

    // Lead ticked, then Invert: only Strings1 is saved, and the window closes.
    checkForm = [&](UnsavedFileCheckForm *form) {
        // Ticking Lead and then pressing invertCheck leaves only Strings1 ticked, so Strings1.tone
        // gets 21, Lead.tone keeps 10, and Lead stays unsaved though the window closes.
        form->checkBoxList().at(0)->setChecked(true);
        form->findChild<QPushButton *>(QStringLiteral("invertCheck"))->click();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // One form per close so far.
    EXPECT_EQ(checkFormRuns, 2);
    EXPECT_EQ(valueIn(setPath(QStringLiteral("Strings1")), levelKey()), QStringLiteral("21"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("Lead")), levelKey()), QStringLiteral("10"));
    EXPECT_EQ(window->unsavedFileList(), QStringList{QStringLiteral("Lead")});

    // Nothing unsaved: no form.
    window->show();
    // With Lead saved nothing is unsaved, so the third close runs no form.
    window->saveUnsavedFile(QStringLiteral("Lead"));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(checkFormRuns, 2);
}

TEST_F(SetFileTest, ACheckedFileThatCannotBeSavedKeepsTheWindowOpen)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build();
    window->show();
    fader->setValue(77);
    // A folder in the file's place cannot be replaced.
    ASSERT_TRUE(QFile::remove(setPath(QStringLiteral("A"))));
    ASSERT_TRUE(QDir().mkpath(setPath(QStringLiteral("A"))));
    zqtest::MessageBoxRecorder boxes;
    checkForm = [](UnsavedFileCheckForm *form) {
        // allCheck ticks every offered file, so the save of A is attempted and its failure must
        // keep the window open.
        form->findChild<QPushButton *>(QStringLiteral("allCheck"))->click();
        return int(QDialog::Accepted);
    };
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->unsavedFileList(), QStringList{QStringLiteral("A")});
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message names the path that failed.
    EXPECT_TRUE(boxes.shown.first().text.contains(setPath(QStringLiteral("A"))));
}

TEST_F(SetFileTest, CreateWhoseListCannotBeWrittenKeepsTheListAndTheRowsFile)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build();
    const QByteArray list = readAll(presetList());
    zqtest::MessageBoxRecorder boxes;
    names = QStringList{"New"};
    {
        FileSizeLimit full(4);  // the empty set fits, the list does not
        ASSERT_TRUE(full.active());
        trigger("Create New File");
    }
    EXPECT_EQ(readAll(presetList()), list);
    // The rows stay A and two free slots; the new name shows in no row.
    EXPECT_EQ(rowNames(), (QStringList{"A", "/NA", "/NA"}));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().text.contains(presetList())) << boxes.shown.first().text.toStdString();
    EXPECT_EQ(window->getCurrentPsName(), QStringLiteral("A"));
    EXPECT_EQ(level(), QStringLiteral("10")) << "A's values, not the emptied ones";
    fader->setValue(12);
    // Saving A afterwards writes A as its name, so the failed create left no new name on the
    // loaded data.
    window->saveUnsavedFile(QStringLiteral("A"));
    EXPECT_EQ(nameIn(setPath(QStringLiteral("A"))), QStringLiteral("A"));
}

// A save that cannot be written keeps the old file's bytes and names the file.
TEST_F(SetFileTest, FailedWritesKeepTheOldFileAndReportIt)
{
    const bool root = geteuid() == 0;
    const struct {
        const char *what;
        const char *how;  // "full": writes fail past a few bytes; "readonly": the folder
        bool writeBack;  // the unsaved buffer written back rather than Save Overwrite
    } cases[] = {
        {"save, full disk", "full", false},
        {"write-back, full disk", "full", true},
        {"save, read-only folder", "readonly", false},
        {"write-back, read-only folder", "readonly", true},
    };
    for (const auto &c : cases) {
        const bool readOnly = QByteArray(c.how) == "readonly";
        if (readOnly && root)
            continue;  // a read-only folder does not stop root
        // Each case starts from a freshly written list and set and a new build.
        writeList({QStringLiteral("A")});
        writeSet(QStringLiteral("A"), 10);
        const QByteArray before = readAll(setPath(QStringLiteral("A")));
        build();
        fader->setValue(77);
        window->flushUnsavedBuffer();  // the edit is in its temporary file before the disk fills
        // Cleared so the count below holds only the prompts raised by this save.
        nameQuestions.clear();
        zqtest::MessageBoxRecorder boxes;
        {
            // Held in an optional so only the full-disk cases lower the limit, and it is lifted
            // when the block ends, before the checks and the retry.
            std::optional<FileSizeLimit> full;
            if (!readOnly) {
                full.emplace(8);
                ASSERT_TRUE(full->active()) << c.what;
            } else {
                // Read and search only: nothing in the set folder can be created or replaced until
                // write permission returns below.
                QFile::setPermissions(setFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            }
            if (c.writeBack)
                window->saveUnsavedFile(QStringLiteral("A"));
            else
                trigger("Save Overwrite");
            // Write permission is restored in every case before the checks, so the retry and the
            // later cases can write.
            QFile::setPermissions(setFolder(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // The file keeps its old bytes and no temporary file remains beside it, whichever way the
        // write failed.
        EXPECT_EQ(readAll(setPath(QStringLiteral("A"))), before) << c.what;
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("A.tone")})
            << c.what << ": no temporary file left";
        ASSERT_EQ(boxes.shown.size(), 1) << c.what;
        EXPECT_TRUE(boxes.shown.first().text.contains(setPath(QStringLiteral("A"))))
            << c.what << ": " << boxes.shown.first().text.toStdString();
        // The edit stays marked and listed as unsaved, ready for another try.
        EXPECT_TRUE(isModified(0)) << c.what;
        EXPECT_EQ(window->unsavedFileList(), QStringList{QStringLiteral("A")}) << c.what;
        // A save that failed offers another name; the write-back does not.
        EXPECT_EQ(nameQuestions.size(), c.writeBack ? 0 : 1) << c.what;

        // Once the disk takes it again, the same save goes through.
        if (c.writeBack)
            window->saveUnsavedFile(QStringLiteral("A"));
        else
            trigger("Save Overwrite");
        // With the limit and the permissions back, the same call must now have written 77.
        EXPECT_EQ(valueIn(setPath(QStringLiteral("A")), levelKey()), QStringLiteral("77")) << c.what;
    }
}

}  // namespace
