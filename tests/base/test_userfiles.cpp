#include "base/regularfile.h"
#include "base/stalesavetemporaries.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyv::vyro::etc::RegularFile;
using kyv::vyro::etc::StaleSaveTemporaries;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// Only what is a regular file once links are followed is opened; a FIFO is refused
// without waiting for a writer, whether named directly or through a link.
TEST(RegularFileTest, OpensOnlyRegularFilesThroughAnyLinks)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    ASSERT_TRUE(writeFile(d.filePath("plain.wav"), "RIFF"));
    ASSERT_TRUE(QFile::link(d.filePath("plain.wav"), d.filePath("link.wav")));
    ASSERT_TRUE(QFile::link(d.filePath("link.wav"), d.filePath("linklink.wav")));
    ASSERT_TRUE(QFile::link(d.filePath("gone.wav"), d.filePath("dangling.wav")));
    ASSERT_TRUE(d.mkdir("folder.wav"));
    const auto fifos = zqtest::makeFifoAndLink(d, QStringLiteral("pipe.wav"), QStringLiteral("pipelink.wav"));
    ASSERT_EQ(fifos.size(), 2);
    zqtest::FifoWatchdog watchdog(fifos);

    const struct {
        const char *name;
        bool regular;
    } cases[] = {
        {"plain.wav", true},     {"link.wav", true},      {"linklink.wav", true},
        {"dangling.wav", false}, {"folder.wav", false},   {"missing.wav", false},
        {"pipe.wav", false},     {"pipelink.wav", false}, {"/dev/null", false},
    };
    for (const auto &c : cases) {
        const QString path = QString::fromLatin1(c.name).startsWith('/')
            ? QString::fromLatin1(c.name)
            : d.filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(RegularFile::check(path), c.regular) << c.name;
        QFile file(path);
        EXPECT_EQ(RegularFile::open(file), c.regular) << c.name;
        EXPECT_EQ(file.isOpen(), c.regular) << c.name;
        if (c.regular) {
            EXPECT_EQ(file.readAll(), QByteArray("RIFF")) << c.name;
            EXPECT_EQ(file.size(), 4) << c.name;
        }
    }
    QFile empty;
    EXPECT_FALSE(RegularFile::open(empty));
    EXPECT_FALSE(RegularFile::check(QString()));

    // Reading and writing an existing file in place; a missing one is not created.
    QFile rw(d.filePath("plain.wav"));
    ASSERT_TRUE(RegularFile::open(rw, QIODevice::ReadWrite));
    EXPECT_TRUE(rw.seek(4));
    EXPECT_EQ(rw.write("WAVE"), 4);
    rw.close();
    QFile missing(d.filePath("new.wav"));
    EXPECT_FALSE(RegularFile::open(missing, QIODevice::WriteOnly));
    EXPECT_FALSE(QFile::exists(d.filePath("new.wav")));

    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
}

// A killed save leaves "<target>.XXXXXX"; the next save of that target removes those of
// its own name and nothing else.
TEST(StaleSaveTemporariesTest, RemovesOnlyTheTargetsOwnLeftovers)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const struct {
        const char *name;
        bool removed;
    } files[] = {
        {"x.ZWT.FriVNT", true},  {"x.ZWT.a1B2c3", true},   {"x.ZWT", false},
        {"x.ZWT.FriVN", false},  {"x.ZWT.FriVNTT", false}, {"x.ZWT.Fri-NT", false},
        {"y.ZWT.FriVNT", false}, {"xx.ZWT.FriVNT", false}, {"x.ZWT.FRIVNT.bak", false},
    };
    for (const auto &f : files)
        ASSERT_TRUE(writeFile(d.filePath(QString::fromLatin1(f.name)), "t"));
    // A link of the pattern's name is not followed or removed, and what it points at stays.
    ASSERT_TRUE(writeFile(d.filePath("keep.dat"), "k"));
    ASSERT_TRUE(QFile::link(d.filePath("keep.dat"), d.filePath("x.ZWT.LinkIt")));
    ASSERT_TRUE(d.mkdir("x.ZWT.Folder"));

    EXPECT_EQ(StaleSaveTemporaries::remove(d.filePath("x.ZWT")), 2);
    for (const auto &f : files)
        EXPECT_EQ(QFile::exists(d.filePath(QString::fromLatin1(f.name))), !f.removed) << f.name;
    EXPECT_TRUE(QFileInfo(d.filePath("x.ZWT.LinkIt")).isSymLink());
    EXPECT_TRUE(QFile::exists(d.filePath("keep.dat")));
    EXPECT_TRUE(QFileInfo(d.filePath("x.ZWT.Folder")).isDir());
    // A name with pattern characters is taken literally.
    ASSERT_TRUE(writeFile(d.filePath("a+b.wav.Q1w2E3"), "t"));
    ASSERT_TRUE(writeFile(d.filePath("aab.wav.Q1w2E3"), "t"));
    EXPECT_EQ(StaleSaveTemporaries::remove(d.filePath("a+b.wav")), 1);
    EXPECT_TRUE(QFile::exists(d.filePath("aab.wav.Q1w2E3")));
}
