// What the window reads and writes in the user's folders when they hold something else
// than set and list files: FIFOs, folders, links to devices, files of any size, and the
// leftovers of runs and saves that were killed.
#include "editorformfixture.h"

#include "specialfiles.h"

#include "psdata/pstextfile.h"
#include "toneeditor/shell/unsavedbufferfolder.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace edtest;
using kyv::ted::data::PsTextFile;
using kyv::ted::gui::UnsavedBufferFolder;

// The things a user's folder may hold in place of a file. None is a system device
// itself: the link to /dev/zero is only ever looked at, since it must be refused before
// anything opens it.
enum class Special { Fifo, LinkToFifo, Folder, LinkToDevZero };

struct SpecialCase {
    const char *what;
    Special kind;
};

const SpecialCase kSpecials[] = {
    {"a FIFO", Special::Fifo},
    {"a link to a FIFO", Special::LinkToFifo},
    {"a folder", Special::Folder},
    {"a link to /dev/zero", Special::LinkToDevZero},
};

// Puts the special thing at `path`; the FIFOs it made (to be watched) go to `fifos`.
bool makeSpecial(Special kind, const QString &path, QList<zqtest::SpecialFile> &fifos)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (kind) {
    case Special::Fifo:
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return false;
        fifos.append({"fifo", path});
        return true;
    case Special::LinkToFifo: {
        const QString target = path + QStringLiteral(".target");
        if (::mkfifo(QFile::encodeName(target).constData(), 0600) != 0)
            return false;
        fifos.append({"fifo", target});
        return QFile::link(target, path);
    }
    case Special::Folder:
        return QDir().mkpath(path);
    case Special::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

// Whether what is at `path` is still the special thing made there (not replaced by a file).
bool stillSpecial(Special kind, const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    switch (kind) {
    case Special::Fifo:
        return S_ISFIFO(st.st_mode);
    case Special::Folder:
        return S_ISDIR(st.st_mode);
    case Special::LinkToFifo:
    case Special::LinkToDevZero:
        return S_ISLNK(st.st_mode) && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
            !S_ISREG(st.st_mode);
    }
    return false;
}

class OutsideFileTest : public EditorFormTest
{
protected:
    QStringList folderFiles() const { return QDir(setFolder()).entryList(QDir::Files, QDir::Name); }
    static QString logText(const zqtest::DebugCapture &log) { return log.lines().join(QLatin1Char('\n')); }
};

// Every read of the window meets each special thing in turn: the row's set (also on row 0,
// which the window loads as it opens), the list file, Import and Copy From. Each is
// refused at once with a line that names the file and the reason, and nothing is written
// over it.
TEST_F(OutsideFileTest, SpecialFilesAtEveryReadAreRefusedWithAMessage)
{
    enum class Read { ListedSet, FirstListedSet, ListFile, Import, CopyFrom };
    const struct {
        const char *what;
        Read read;
        const char *logged;
    } reads[] = {
        {"a listed set", Read::ListedSet, "Cannot Read: %1 (not a regular file)"},
        {"the set on row 0", Read::FirstListedSet, "Cannot Read: %1 (not a regular file)"},
        {"the list file", Read::ListFile, "Cannot Read the List: %1 (not a regular file)"},
        {"Import", Read::Import, "Cannot Import: %1 (not a regular file)"},
        {"Copy From", Read::CopyFrom, "Cannot Copy From: %1 (not a regular file)"},
    };
    int round = 0;
    for (const auto &read : reads) {
        for (const SpecialCase &special : kSpecials) {
            SCOPED_TRACE(std::string(read.what) + " is " + special.what);
            window.reset();
            QTemporaryDir here(dir.filePath(QStringLiteral("round%1-XXXXXX").arg(++round)));
            setting(Settings::PsDataType::Directory) = here.filePath(QStringLiteral("Tone"));
            const QString list = here.filePath(QStringLiteral("List/preset.lst"));
            setting(Settings::PsDataType::PresetList) = list;
            const auto set = [&](const QString &name) {
                return here.filePath(QStringLiteral("Tone/") + name + ".tone");
            };
            writeText(set(QStringLiteral("A")), levelKey() + QStringLiteral("\t10\n"));
            QString path;
            QStringList lines = {QStringLiteral("A"), QStringLiteral("S")};
            switch (read.read) {
            case Read::ListedSet:
                path = set(QStringLiteral("S"));
                break;
            case Read::FirstListedSet:
                path = set(QStringLiteral("S"));
                lines = {QStringLiteral("S"), QStringLiteral("A")};
                break;
            case Read::ListFile:
                path = list;
                break;
            case Read::Import:
            case Read::CopyFrom:
                path = here.filePath(QStringLiteral("elsewhere/S.tone"));
                break;
            }
            if (read.read != Read::ListFile)
                writeText(list, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            QList<zqtest::SpecialFile> fifos;
            ASSERT_TRUE(makeSpecial(special.kind, path, fifos));
            // A read that blocks on a FIFO is let go after the bound, and fails the test.
            zqtest::FifoWatchdog watchdog(fifos);
            zqtest::DebugCapture log;
            zqtest::MessageBoxRecorder boxes;
            build();
            switch (read.read) {
            case Read::ListedSet:
                window->selectPsFile(1);
                EXPECT_FALSE(page->isEnabled());
                break;
            case Read::FirstListedSet:
                EXPECT_FALSE(page->isEnabled());
                window->selectPsFile(1);
                EXPECT_EQ(level(), QStringLiteral("10")) << "the other rows still load";
                break;
            case Read::ListFile:
                EXPECT_EQ(rowNames(), (QStringList{"/NA", "/NA", "/NA"}));
                EXPECT_FALSE(action("Create New File")->isEnabled()) << "the list is never written over";
                EXPECT_FALSE(action("Import Existing File")->isEnabled());
                // A write is tried only where a regression could not reach a device.
                if (special.kind != Special::LinkToDevZero) {
                    EXPECT_FALSE(window->registerPsList(QStringLiteral("Fresh")));
                }
                break;
            case Read::Import:
                window->importPsFile(path);
                EXPECT_EQ(rowNames(), (QStringList{"A", "S", "/NA"}));
                EXPECT_EQ(QDir(here.filePath(QStringLiteral("Tone"))).entryList(QDir::Files),
                          QStringList{"A.tone"})
                    << "nothing was imported";
                break;
            case Read::CopyFrom:
                window->copyFromPsFile(path);
                EXPECT_EQ(level(), QStringLiteral("10"));
                EXPECT_TRUE(window->unsavedFileList().isEmpty());
                break;
            }
            EXPECT_TRUE(logText(log).contains(QString::fromLatin1(read.logged).arg(path)))
                << logText(log).toStdString();
            watchdog.stop();
            EXPECT_FALSE(watchdog.fired()) << "a read blocked on the FIFO";
            EXPECT_TRUE(stillSpecial(special.kind, path)) << "it was written over";
        }
    }
}

// Files larger than any set or list, and row counts beyond the category's sets, are not
// taken: the window says what it refused, and the list file is not written over.
TEST_F(OutsideFileTest, OversizedFilesAndRowCountsAreRefused)
{
    const QByteArray tooLarge = QByteArray("/NA\n").repeated(PsTextFile::MaxListFileBytes / 4) + "x\n";
    {
        writeList({QStringLiteral("A"), QStringLiteral("Big")});
        writeSet(QStringLiteral("A"), 10);
        QFile big(setPath(QStringLiteral("Big")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write((levelKey() + QStringLiteral("\t99\n")).toUtf8());
        big.write(QByteArray(PsTextFile::MaxSetFileBytes, '\n'));
        big.close();
        zqtest::DebugCapture log;
        build();
        window->selectPsFile(1);
        EXPECT_FALSE(page->isEnabled());
        EXPECT_TRUE(logText(log).contains(
            QStringLiteral("Cannot Read: %1 (larger than 1 MiB)").arg(setPath(QStringLiteral("Big")))))
            << logText(log).toStdString();
    }
    {
        writeText(presetList(), QString::fromLatin1(tooLarge));
        zqtest::DebugCapture log;
        zqtest::MessageBoxRecorder boxes;
        build();
        EXPECT_EQ(rowNames(), (QStringList{"/NA", "/NA", "/NA"}));
        EXPECT_TRUE(logText(log).contains(
            QStringLiteral("Cannot Read the List: %1 (larger than 1 MiB)").arg(presetList())))
            << logText(log).toStdString();
        EXPECT_FALSE(action("Create New File")->isEnabled());
        EXPECT_FALSE(window->registerPsList(QStringLiteral("Fresh")));
        EXPECT_EQ(readAll(presetList()), tooLarge);
    }
    writeList({QStringLiteral("A")});
    const struct {
        qint64 count;
        int rows;
        bool told;
    } counts[] = {
        {426, 426, false},  // the Tone category's Preset sets
        {427, 426, true},  {10000000, 426, true}, {2147483647, 426, true}, {4294967295LL, 426, true},
    };
    for (const auto &c : counts) {
        SCOPED_TRACE(c.count);
        setting(Settings::PsDataType::PresetNumber) = c.count;
        zqtest::DebugCapture log;
        build();
        EXPECT_EQ(tree()->topLevelItemCount(), c.rows);
        EXPECT_EQ(
            logText(log).contains(QStringLiteral("Too Many Rows: Tone_PresetNumber is %1").arg(c.count)),
            c.told)
            << logText(log).toStdString();
    }
}

// A save replaces only a regular file (a link to one is written through): the set file
// or the list file made a FIFO or a folder stays what it is and the save is refused.
TEST_F(OutsideFileTest, SavesNeverReplaceAnythingButARegularFile)
{
    for (const SpecialCase &special : kSpecials) {
        if (special.kind == Special::LinkToDevZero)
            continue;  // a save must never come near a device, even in a test
        SCOPED_TRACE(special.what);
        window.reset();
        QTemporaryDir here(dir.filePath(QStringLiteral("save-XXXXXX")));
        setting(Settings::PsDataType::Directory) = here.filePath(QStringLiteral("Tone"));
        const QString list = here.filePath(QStringLiteral("preset.lst"));
        setting(Settings::PsDataType::PresetList) = list;
        const QString set = here.filePath(QStringLiteral("Tone/S.tone"));
        QList<zqtest::SpecialFile> fifos;
        ASSERT_TRUE(makeSpecial(special.kind, set, fifos));
        ASSERT_TRUE(makeSpecial(special.kind, list, fifos));
        zqtest::FifoWatchdog watchdog(fifos);
        zqtest::MessageBoxRecorder boxes;
        build();
        EXPECT_FALSE(window->registerPsList(QStringLiteral("S")));
        EXPECT_FALSE(window->savePsFile(QStringLiteral("S")));
        watchdog.stop();
        EXPECT_FALSE(watchdog.fired());
        EXPECT_TRUE(stillSpecial(special.kind, set));
        EXPECT_TRUE(stillSpecial(special.kind, list));
    }
}

// The user's own files beside a set and beside the list survive every save the window
// makes (Save Overwrite, the unsaved edits, the list's registration), whatever their
// names; a temporary a killed save left is removed by the next save in its folder.
TEST_F(OutsideFileTest, SavesKeepTheUsersFilesAndRemoveAKilledSavesTemporary)
{
    writeList({QStringLiteral("A"), QStringLiteral("B")});
    writeSet(QStringLiteral("A"), 10);
    writeSet(QStringLiteral("B"), 20);
    const QString a = setPath(QStringLiteral("A"));
    const QStringList usersFiles = {
        a + QStringLiteral(".backup"),  a + QStringLiteral(".before"), a + QStringLiteral(".Backup"),
        a + QStringLiteral(".123456"),  a + QStringLiteral(".orig01"), setPath(QStringLiteral("B")) + ".Ab3dE9",
        presetList() + QStringLiteral(".before"), presetList() + QStringLiteral(".q1W2e3"),
    };
    for (const QString &path : usersFiles)
        writeText(path, QStringLiteral("the user's"));
    // What a save killed half-way leaves: a temporary no running save holds.
    const QString setLeftover = QDir(setFolder()).filePath(QStringLiteral(".zqsave-Ab3dE9.part"));
    const QString listLeftover =
        QFileInfo(presetList()).absoluteDir().filePath(QStringLiteral(".zqsave-q1W2e3.part"));
    writeText(setLeftover, QStringLiteral("half a save"));
    writeText(listLeftover, QStringLiteral("half a save"));
    build();
    window->setUnsavedWriteInterval(0);

    fader->setValue(55);
    ASSERT_TRUE(window->savePsFile(QStringLiteral("A")));
    EXPECT_EQ(valueIn(a, levelKey()), QStringLiteral("55"));
    EXPECT_FALSE(QFile::exists(setLeftover)) << "Save Overwrite";

    window->selectPsFile(1);
    fader->setValue(66);
    window->saveUnsavedFile(QStringLiteral("B"));
    EXPECT_EQ(valueIn(setPath(QStringLiteral("B")), levelKey()), QStringLiteral("66"));

    ASSERT_TRUE(window->registerPsList(QStringLiteral("B")));
    EXPECT_FALSE(QFile::exists(listLeftover)) << "the list's save";

    for (const QString &path : usersFiles)
        EXPECT_EQ(edtest::readAll(path), QByteArray("the user's")) << path.toStdString();
}

// The unsaved edits live in a folder of the run's own, which the run locks; a start
// removes the folders of runs that ended, however they ended, and never one whose run
// still holds its lock.
TEST(UnsavedBufferFolders, AStartRemovesTheBuffersOfDeadRunsOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A run killed with edits in its buffers: a child process that makes its folder,
    // writes a buffer and ends without tidying up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto *folder = new UnsavedBufferFolder(root.path());
        QFile buffer(QDir(folder->path()).filePath(QStringLiteral("buffer.abcdef")));
        const bool written =
            !folder->path().isEmpty() && buffer.open(QIODevice::WriteOnly) && buffer.write("level\t99\n") > 0;
        buffer.close();
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList dead = QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(dead.size(), 1);

    // A running instance with its buffers, and a folder of a run that is only starting.
    auto running = std::make_unique<UnsavedBufferFolder>(root.path());
    ASSERT_FALSE(running->path().isEmpty());
    writeText(QDir(running->path()).filePath(QStringLiteral("buffer.ghijkl")), QStringLiteral("x"));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("ToneEditor-unsaved-starting")));
    // Not ours at all.
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("other-folder")));

    EXPECT_EQ(UnsavedBufferFolder::removeStale(root.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(dead.first())));
    EXPECT_TRUE(QFileInfo::exists(QDir(running->path()).filePath(QStringLiteral("buffer.ghijkl"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("ToneEditor-unsaved-starting"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("other-folder"))));

    // The run ends normally: its folder goes with it.
    const QString path = running->path();
    running.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The window's unsaved buffers are files of this run's folder.
TEST_F(OutsideFileTest, UnsavedBuffersLiveInTheRunsOwnFolder)
{
    writeList({QStringLiteral("A")});
    writeSet(QStringLiteral("A"), 10);
    build();
    fader->setValue(40);
    const QString buffer = window->unsavedFilePath(QStringLiteral("A"));
    ASSERT_FALSE(buffer.isEmpty());
    EXPECT_EQ(QFileInfo(buffer).absolutePath(), UnsavedBufferFolder::current().path());
    EXPECT_TRUE(QFileInfo(buffer).fileName().startsWith(QStringLiteral("buffer.")));
}

}  // namespace
