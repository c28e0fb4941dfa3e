// Files written whole or not at all, beside the user's own files and beside other
// programs saving in the same folder.
#include "base/wholefilewriter.h"
#include "filesizelimit.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using kyv::vyro::etc::WholeFileWriter;

namespace {

bool wholeFileTestWrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray wholeFileTestRead(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The writer's temporaries in a folder (regular files of its names), one line each.
std::string wholeFileTemporaries(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (WholeFileWriter::isTemporaryName(name))
            found.append(name);
    return found.join(QLatin1Char('\n')).toStdString();
}

// The second program of the tests, started with `arguments`.
std::unique_ptr<QProcess> wholeFileProbe(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(ZQ_WHOLEFILE_PROBE));
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    EXPECT_TRUE(process->waitForStarted(60000));
    return process;
}

class WholeFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// A save removes nothing of the user's: not "<file>.<six letters or digits>" beside the
// saved file, nor anything that only looks like the writer's temporaries. Only a
// temporary no save holds goes; one a running save holds (locked), a link and a folder
// of the temporaries' name stay.
TEST_F(WholeFileWriterTest, ASaveRemovesNothingButStaleTemporaries)
{
    const struct {
        const char *name;
        bool removed;
    } files[] = {
        {"A.tone.backup", false},        {"A.tone.before", false},       {"A.tone.Backup", false},
        {"A.tone.123456", false},        {"A.tone.orig01", false},       {"A.tone.Ab3dE9", false},
        {"B.tone.Ab3dE9", false},        {"preset.lst.before", false},   {"song.ZTN.orig01", false},
        {".A.tone.swp", false},          {".zqsave-abc12.part", false},  {".zqsave-abcdefg.part", false},
        {"zqsave-abcdef.part", false},   {".zqsave-abc-ef.part", false}, {".zqsave-abcdef.part.bak", false},
        {".ZQSAVE-abcdef.part", false},  {".zqpackage-abcdef.part", false},
        {".zqsave-Ab3dE9.part", true},   {".zqsave-000000.part", true},
    };
    for (const auto &f : files)
        ASSERT_TRUE(wholeFileTestWrite(path(f.name), "the user's"));
    ASSERT_TRUE(wholeFileTestWrite(path("A.tone"), "earlier"));
    // Held by a save still running (another open file, as another program has).
    ASSERT_TRUE(wholeFileTestWrite(path(".zqsave-Runnin.part"), "being written"));
    const int running = ::open(QFile::encodeName(path(".zqsave-Runnin.part")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(wholeFileTestWrite(path("keep.dat"), "kept"));
    ASSERT_TRUE(QFile::link(path("keep.dat"), path(".zqsave-LinkIt.part")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".zqsave-Folder.part")));

    EXPECT_EQ(WholeFileWriter::writeFile(path("A.tone"), "saved"), QString());

    EXPECT_EQ(wholeFileTestRead(path("A.tone")), QByteArray("saved"));
    for (const auto &f : files) {
        EXPECT_EQ(QFile::exists(path(f.name)), !f.removed) << f.name;
        if (!f.removed) {
            EXPECT_EQ(wholeFileTestRead(path(f.name)), QByteArray("the user's")) << f.name;
        }
    }
    EXPECT_EQ(wholeFileTestRead(path(".zqsave-Runnin.part")), QByteArray("being written"));
    EXPECT_TRUE(QFileInfo(path(".zqsave-LinkIt.part")).isSymLink());
    EXPECT_EQ(wholeFileTestRead(path("keep.dat")), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(path(".zqsave-Folder.part")).isDir());

    // The save that held it ends without finishing: the next save takes its temporary.
    ::close(running);
    EXPECT_EQ(WholeFileWriter::writeFile(path("other.tone"), "saved"), QString());
    EXPECT_FALSE(QFile::exists(path(".zqsave-Runnin.part")));
    EXPECT_EQ(wholeFileTemporaries(dir.path()), "");
}

// A program killed during its save leaves the temporary; while it runs, saves in the
// folder leave its temporary alone, and the first save after its end removes it. The
// file it was saving is as it was.
TEST_F(WholeFileWriterTest, AKilledSavesTemporaryGoesWithTheNextSave)
{
    ASSERT_TRUE(wholeFileTestWrite(path("A.tone"), "earlier"));
    std::unique_ptr<QProcess> saving = wholeFileProbe({QStringLiteral("hold"), path("A.tone")});
    QByteArray said;
    while (!said.contains("writing\n") && saving->waitForReadyRead(60000))
        said += saving->readAll();
    ASSERT_TRUE(said.contains("writing\n")) << said.toStdString();
    const std::string held = wholeFileTemporaries(dir.path());
    ASSERT_TRUE(!held.empty() && held.find('\n') == std::string::npos) << held;

    EXPECT_EQ(WholeFileWriter::writeFile(path("B.tone"), "b"), QString());
    EXPECT_EQ(wholeFileTemporaries(dir.path()), held) << "a running save keeps its temporary";

    saving->kill();
    ASSERT_TRUE(saving->waitForFinished(60000));
    EXPECT_EQ(wholeFileTemporaries(dir.path()), held);
    EXPECT_EQ(WholeFileWriter::writeFile(path("B.tone"), "b2"), QString());
    EXPECT_EQ(wholeFileTemporaries(dir.path()), "");
    EXPECT_EQ(wholeFileTestRead(path("A.tone")), QByteArray("earlier"));
}

// Two programs saving one file over and over: every save of both succeeds, the file is
// always one of them whole, and no temporary is left.
TEST_F(WholeFileWriterTest, TwoProgramsSavingOneFileBothSucceed)
{
    const QString target = path("A.tone");
    std::unique_ptr<QProcess> first =
        wholeFileProbe({QStringLiteral("loop"), target, QStringLiteral("200"), QStringLiteral("a")});
    std::unique_ptr<QProcess> second =
        wholeFileProbe({QStringLiteral("loop"), target, QStringLiteral("200"), QStringLiteral("b")});
    int wholeReads = 0;
    while (first->state() != QProcess::NotRunning || second->state() != QProcess::NotRunning) {
        const QByteArray now = wholeFileTestRead(target);
        if (now != QByteArray("<unreadable>")) {
            ASSERT_EQ(now.size(), 4 * 8192);
            ASSERT_TRUE(now.count(now.at(0)) == 4 * 8192 - 4 && now.count('\n') == 4) << "a torn file";
            ++wholeReads;
        }
        first->waitForFinished(5);
        second->waitForFinished(5);
    }
    for (QProcess *process : {first.get(), second.get()}) {
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << process->readAll().toStdString();
    }
    EXPECT_GT(wholeReads, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), "A.tone");
}

// A write that fails part-way (the disk fills up) fails the save, however the bytes were
// written: the earlier file stays, the temporary goes, and the reason is told.
TEST_F(WholeFileWriterTest, AWriteThatFailsPartWayKeepsTheEarlierFile)
{
    const QByteArray bytes = QByteArray("0123456789abcdef").repeated(1024);  // 16 KiB
    enum class How { AtOnce, InPieces, PastAGap, Helper };
    const struct {
        const char *what;
        How how;
    } cases[] = {
        {"one write", How::AtOnce},
        {"many small writes", How::InPieces},
        {"a seek past the end, then a write", How::PastAGap},
        {"writeFile", How::Helper},
    };
    const QString target = path("out.c");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(wholeFileTestWrite(target, "earlier"));
        bool committed = true;
        QString reason;
        {
            zqtest::FileSizeLimit full(4096);
            ASSERT_TRUE(full.applied());
            if (c.how == How::Helper) {
                reason = WholeFileWriter::writeFile(target, bytes);
                committed = reason.isEmpty();
            } else {
                WholeFileWriter writer(target);
                ASSERT_TRUE(writer.open(QIODevice::WriteOnly)) << writer.errorString().toStdString();
                bool allWritten = true;
                if (c.how == How::AtOnce) {
                    allWritten = writer.write(bytes) == bytes.size();
                } else if (c.how == How::InPieces) {
                    for (qsizetype at = 0; at < bytes.size(); at += 100)
                        allWritten = writer.write(bytes.mid(at, 100)) >= 0 && allWritten;
                } else {
                    allWritten = writer.seek(8192) && writer.write("x") == 1;
                }
                EXPECT_FALSE(allWritten);
                committed = writer.commit();
                reason = writer.errorString();
            }
        }
        EXPECT_FALSE(committed);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(wholeFileTestRead(target), QByteArray("earlier"));
        EXPECT_EQ(wholeFileTemporaries(dir.path()), "");
    }
    // The same writes with room to spare all arrive.
    WholeFileWriter writer(target);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    ASSERT_EQ(writer.write(bytes), bytes.size());
    ASSERT_TRUE(writer.seek(bytes.size() + 4));
    ASSERT_EQ(writer.write("x"), 1);
    ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();
    EXPECT_EQ(wholeFileTestRead(target), bytes + QByteArray(4, '\0') + "x");
}

// Only a regular file is replaced, and nothing is opened to find out: a FIFO would block
// the open for ever. A link to a file is written through and stays a link; a file's
// permissions stay; a save abandoned before its commit leaves the file as it was.
TEST_F(WholeFileWriterTest, OnlyARegularFileIsReplaced)
{
    const auto fifos = zqtest::makeFifoAndLink(QDir(dir.path()), QStringLiteral("pipe.c"), QStringLiteral("link.c"));
    ASSERT_EQ(fifos.size(), 2);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.c")));
    zqtest::FifoWatchdog watchdog(fifos);
    for (const char *name : {"pipe.c", "link.c", "folder.c"}) {
        EXPECT_EQ(WholeFileWriter::writeFile(path(name), "x"), QStringLiteral("not a regular file")) << name;
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired()) << "a save blocked on the FIFO";
    struct stat st;
    EXPECT_TRUE(::lstat(QFile::encodeName(path("pipe.c")).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(path("link.c")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("folder.c")).isDir());

    ASSERT_TRUE(wholeFileTestWrite(path("real.c"), "earlier"));
    ASSERT_TRUE(QFile::setPermissions(path("real.c"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(path("real.c"), path("alias.c")));
    {
        WholeFileWriter abandoned(path("alias.c"));
        ASSERT_TRUE(abandoned.open(QIODevice::WriteOnly));
        ASSERT_EQ(abandoned.write("half"), 4);
    }
    EXPECT_EQ(wholeFileTestRead(path("real.c")), QByteArray("earlier"));
    EXPECT_EQ(WholeFileWriter::writeFile(path("alias.c"), "saved"), QString());
    EXPECT_TRUE(QFileInfo(path("alias.c")).isSymLink());
    EXPECT_EQ(wholeFileTestRead(path("real.c")), QByteArray("saved"));
    ASSERT_EQ(::stat(QFile::encodeName(path("real.c")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(wholeFileTemporaries(dir.path()), "");
}

// A library that writes files by name fills the writer's temporary through its path: the
// temporary stays locked against a clean-up meanwhile and the commit takes what was
// written. When the name holds another file by the commit (the temporary was taken away
// and a file of that name made again), nothing replaces the target and that file, not
// the writer's, stays.
TEST_F(WholeFileWriterTest, ATemporaryFilledByNameIsCommittedOnlyWhileItIsTheWritersOwn)
{
    const QString target = path("A.pack");
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "the temporary replaced by name" : "the temporary filled by name");
        ASSERT_TRUE(wholeFileTestWrite(target, "earlier"));
        WholeFileWriter writer(target);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly)) << writer.errorString().toStdString();
        const QString temporary = writer.temporaryPath();
        ASSERT_TRUE(WholeFileWriter::isTemporaryName(QFileInfo(temporary).fileName()));
        EXPECT_EQ(WholeFileWriter::removeStaleTemporaries(dir.path()), 0);
        if (replaced) {
            ASSERT_EQ(::unlink(QFile::encodeName(temporary).constData()), 0);
        }
        ASSERT_TRUE(wholeFileTestWrite(temporary, "by name"));
        EXPECT_EQ(writer.commit(), !replaced);
        EXPECT_EQ(wholeFileTestRead(target), QByteArray(replaced ? "earlier" : "by name"));
        EXPECT_EQ(QFileInfo::exists(temporary), replaced);
        QFile::remove(temporary);
    }
}

}  // namespace
