/*
 * Tests three file operations inside a temporary folder: copying files into a folder under names
 * that do not clash, renaming a file only within its own folder, and sending a file to the Trash.
 * The ShellFolders fixture makes a QTemporaryDir under zqtest::fakeHome(). Each test builds its
 * files through write() and checks the results through names() and read(), all of which resolve
 * names relative to that folder. The Trash test first asserts that the generic data location also
 * lies under zqtest::fakeHome().
 */
#include "base/filerenamer.h"
#include "base/shellfilecopy.h"
#include "base/trashboxsender.h"
#include "testenvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyv::vyro::etc::FileRenamer;
using kyv::vyro::etc::ShellFileCopy;
using kyv::vyro::etc::TrashBoxSender;

namespace {

class ShellFolders : public ::testing::Test
{
protected:
    // Inside the stand-in home folder, so that the Trash used is the stand-in one.
    ShellFolders() : m_root(zqtest::fakeHome() + QStringLiteral("/shellops-XXXXXX")) {}

    // Joins a relative name such as "in/Song.ZPF" onto the temporary root; every helper below goes
    // through it.
    QString path(const QString &name) const { return m_root.filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        // Creates any missing parent folders first, so write() can put a file into "in" or "data"
        // before either exists.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        // A fatal assertion in a void helper returns only from write(); the calling test goes on
        // running after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // A missing or unreadable file reads as "<missing>", so a comparison with expected
        // contents fails instead of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList names(const QString &folder) const
    {
        // Lists only files, hidden ones included, sorted by name; subfolders are left out, and the
        // expected lists in the tests are written in this order.
        return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Removed with its contents when the fixture is destroyed, so each test starts from an empty
    // root.
    QTemporaryDir m_root;
};

TEST_F(ShellFolders, CopyIntoFolderUnderFreeNames)
{
    write(QStringLiteral("in/Song.ZPF"), "dropped");
    write(QStringLiteral("in/My.Song.ZPF"), "dotted");
    write(QStringLiteral("in/README"), "plain");
    write(QStringLiteral("data/Song.ZPF"), "one");
    write(QStringLiteral("data/Song(2).ZPF"), "two");

    const QList<QFileInfo> files{QFileInfo(path(QStringLiteral("in/Song.ZPF"))),
                                 QFileInfo(path(QStringLiteral("in/My.Song.ZPF"))),
                                 QFileInfo(path(QStringLiteral("in/README")))};
    // Song.ZPF and Song(2).ZPF are both taken in data, so the dropped Song.ZPF lands as
    // Song(3).ZPF; My.Song.ZPF and README do not clash and keep their names.
    EXPECT_TRUE(ShellFileCopy::execute(files, QDir(path(QStringLiteral("data")))));
    EXPECT_EQ(names(QStringLiteral("data")),
              (QStringList{"My.Song.ZPF", "README", "Song(2).ZPF", "Song(3).ZPF", "Song.ZPF"}));
    EXPECT_EQ(read(QStringLiteral("data/Song(3).ZPF")), QByteArray("dropped"));
    EXPECT_EQ(read(QStringLiteral("data/Song.ZPF")), QByteArray("one"));
    EXPECT_EQ(read(QStringLiteral("data/Song(2).ZPF")), QByteArray("two"));
    EXPECT_EQ(read(QStringLiteral("data/My.Song.ZPF")), QByteArray("dotted"));
    EXPECT_EQ(read(QStringLiteral("data/README")), QByteArray("plain"));
}

TEST_F(ShellFolders, CopyReportsFailures)
{
    write(QStringLiteral("in/Good.ZPF"), "good");
    QDir().mkpath(path(QStringLiteral("data")));
    // An empty list of files counts as failure.
    EXPECT_FALSE(ShellFileCopy::execute({}, QDir(path(QStringLiteral("data")))));

    // One source is missing: the others are copied all the same, and the answer says so.
    const QList<QFileInfo> files{QFileInfo(path(QStringLiteral("in/Missing.ZPF"))),
                                 QFileInfo(path(QStringLiteral("in/Good.ZPF")))};
    // The missing source makes the result false, yet Good.ZPF is still copied.
    EXPECT_FALSE(ShellFileCopy::execute(files, QDir(path(QStringLiteral("data")))));
    EXPECT_EQ(names(QStringLiteral("data")), QStringList{"Good.ZPF"});

    // A destination folder that does not exist also fails.
    EXPECT_FALSE(ShellFileCopy::execute({QFileInfo(path(QStringLiteral("in/Good.ZPF")))},
                                        QDir(path(QStringLiteral("no-such-folder")))));
}

TEST_F(ShellFolders, RenameWithinFolder)
{
    // Each case starts from data holding Bass.ZTN and Pad.ZTN and an empty other folder; result is
    // the expected return value.
    struct Case {
        const char *from, *to;
        bool result;
        QStringList afterwards;  // files of "data" afterwards
    } const cases[] = {
        {"data/Bass.ZTN", "data/Lead.ZTN", true, {"Lead.ZTN", "Pad.ZTN"}},
        {"data/Bass.ZTN", "other/Lead.ZTN", false, {"Bass.ZTN", "Pad.ZTN"}},
        {"data/Bass.ZTN", "data/.Lead.ZTN", false, {"Bass.ZTN", "Pad.ZTN"}},
        {"data/Bass.ZTN", "data/", false, {"Bass.ZTN", "Pad.ZTN"}},
        {"data/Bass.ZTN", "data/Pad.ZTN", false, {"Bass.ZTN", "Pad.ZTN"}},     // never onto another file
        {"data/Bass.ZTN", "data/PAD.ZTN", true, {"PAD.ZTN", "Pad.ZTN"}},       // a different name here
        {"data/Bass.ZTN", "data/BASS.ZTN", true, {"BASS.ZTN", "Pad.ZTN"}},     // case only
        {"data/Bass.ZTN", "data/sub/../Lead.ZTN", true, {"Lead.ZTN", "Pad.ZTN"}},
        {"data/Bass.ZTN", "data/Bass.ZTN", true, {"Bass.ZTN", "Pad.ZTN"}},
        {"data/Gone.ZTN", "data/Lead.ZTN", false, {"Bass.ZTN", "Pad.ZTN"}},
    };
    for (const Case &c : cases) {
        // Rebuilt for every case so one rename's outcome does not carry into the next.
        QDir(path(QStringLiteral("data"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("other")));
        write(QStringLiteral("data/Bass.ZTN"), "bass");
        write(QStringLiteral("data/Pad.ZTN"), "pad");
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The cases pin down the rules. PAD.ZTN beside Pad.ZTN is accepted, so a clash is judged
        // by exact name. A path through "sub/.." that resolves back into data is accepted. A
        // leading-dot name, a folder path and a move into other are refused.
        EXPECT_EQ(FileRenamer::execute(path(QLatin1String(c.from)), path(QLatin1String(c.to))), c.result);
        EXPECT_EQ(names(QStringLiteral("data")), c.afterwards);
        // Whatever the case, Pad.ZTN keeps its content and other stays empty, so a refused rename
        // neither overwrites nor moves a file.
        EXPECT_EQ(read(QStringLiteral("data/Pad.ZTN")), QByteArray("pad"));
        EXPECT_TRUE(names(QStringLiteral("other")).isEmpty());
    }
}

TEST_F(ShellFolders, TrashIntoTheStandInDataFolder)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash");
    // Stops the test before any send if the Trash would lie outside zqtest::fakeHome().
    ASSERT_TRUE(trash.startsWith(zqtest::fakeHome()));
    write(QStringLiteral("data/Old.ZPF"), "old");

    EXPECT_TRUE(TrashBoxSender::send(path(QStringLiteral("data/Old.ZPF"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/Old.ZPF"))));
    bool found = false;
    // Only the prefix "Old" is matched under files, so the test does not depend on the exact name
    // the entry is stored under.
    for (QDirIterator it(trash + QStringLiteral("/files"), QDir::Files); it.hasNext();) {
        it.next();
        if (it.fileName().startsWith(QStringLiteral("Old")))
            found = true;
    }
    EXPECT_TRUE(found);

    // A missing path and an empty path both return false.
    EXPECT_FALSE(TrashBoxSender::send(path(QStringLiteral("data/Missing.ZPF"))));
    EXPECT_FALSE(TrashBoxSender::send(QString()));
}

}  // namespace
