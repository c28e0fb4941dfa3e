/*
 * Tests that RegularFile::check and RegularFile::open accept only what resolves to a regular file.
 * The cases are plain files, chains of links, a dangling link, a folder, a missing name, FIFOs and
 * /dev/null. A zqtest FifoWatchdog watches the FIFOs during the checks and must not have fired
 * when stopped. The test also checks that a read-write open edits the file in place and that
 * opening a missing file for writing does not create it.
 */
#include "base/regularfile.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyv::vyro::etc::RegularFile;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only if the open works and every byte is written; a short write counts as failure.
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
    // Expected to return two paths, the FIFO and a link to it, which are then handed to the
    // watchdog.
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
        // /dev/null is the one absolute name; every other name is joined onto the temporary
        // folder.
        const QString path = QString::fromLatin1(c.name).startsWith('/')
            ? QString::fromLatin1(c.name)
            : d.filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(RegularFile::check(path), c.regular) << c.name;
        QFile file(path);
        // open must agree with check, and a refused name must leave the QFile closed.
        EXPECT_EQ(RegularFile::open(file), c.regular) << c.name;
        EXPECT_EQ(file.isOpen(), c.regular) << c.name;
        if (c.regular) {
            EXPECT_EQ(file.readAll(), QByteArray("RIFF")) << c.name;
            EXPECT_EQ(file.size(), 4) << c.name;
        }
    }
    QFile empty;
    // A QFile with no name is refused, as is an empty path.
    EXPECT_FALSE(RegularFile::open(empty));
    EXPECT_FALSE(RegularFile::check(QString()));

    // Reading and writing an existing file in place; a missing one is not created.
    QFile rw(d.filePath("plain.wav"));
    ASSERT_TRUE(RegularFile::open(rw, QIODevice::ReadWrite));
    // Seeking to 4, just past "RIFF", and writing there shows the file was opened for writing.
    EXPECT_TRUE(rw.seek(4));
    EXPECT_EQ(rw.write("WAVE"), 4);
    rw.close();
    QFile missing(d.filePath("new.wav"));
    // A missing file is refused for writing and is not created.
    EXPECT_FALSE(RegularFile::open(missing, QIODevice::WriteOnly));
    EXPECT_FALSE(QFile::exists(d.filePath("new.wav")));

    watchdog.stop();
    // It must not have fired, which means no check or open waited on a FIFO.
    EXPECT_FALSE(watchdog.fired());
}
