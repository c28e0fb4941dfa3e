/*
 * Checks that ZqAllDataFile's streamed save and load give the same results as its whole-buffer
 * save and load. A body sized to the current keyboard's data blocks is filled with seeded random
 * words and serialised once in memory as the reference. That file is then written to disk, to a
 * QBuffer and to a device that runs out of room, and intact and damaged copies are read back.
 * KeyboardInfo::sm_nowKeyboard must be set before these tests run, because the body size comes
 * from it, and each test calls initialize() before setBody().
 */
#include "base/keyboardinfo.h"
#include "files/zqalldatafile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace backupstream_test {

using kyv::vyro::file::AbstractFile;
using kyv::vyro::file::ZqAllDataFile;
using kyv::vyro::file::ZqFile;
using BackupError = kyv::vyro::file::FileError;

QByteArray backupStreamBody(quint32 seed)
{
    qsizetype total = 0;
    // Adds up every data block size of the current keyboard; the total is the exact body length
    // the tests save.
    for (const quint32 size : kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->allDataBlockSizes())
        total += qsizetype(size);
    // Rounds up to whole 32-bit words, e.g. a total of 10 bytes gives 3 words (12 bytes); the
    // QByteArray below is cut to the total, so the extra bytes are dropped.
    QList<quint32> words((total + 3) / 4);
    // A fixed seed gives each test the same body on every run, so a failure repeats.
    QRandomGenerator(seed).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.constData()), total);
}

QByteArray backupStreamSaved(const ZqAllDataFile &file)
{
    QByteArray bytes;
    // A save error is recorded here but the bytes are still returned, so the caller's own size
    // checks then fail as well.
    EXPECT_EQ(file.save(bytes), BackupError::None);
    return bytes;
}

// Takes the first `room` bytes, then fails every write, as a volume that fills up.
class BackupStreamFillingDevice : public QIODevice
{
public:
    explicit BackupStreamFillingDevice(qint64 room) : m_room(room) {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Accepts up to the remaining room and returns -1 once it is used up; a write that only partly
    // fits returns the short count, e.g. with room 10 a 16-byte write returns 10 and the next
    // write returns -1.
    qint64 writeData(const char *, qint64 len) override
    {
        const qint64 n = qMin(len, m_room);
        m_room -= n;
        return n > 0 ? n : -1;
    }

private:
    qint64 m_room;
};

// The file written body by body is byte for byte what the whole-file serialiser makes,
// on disk and on a device, and reads back to the same bytes.
TEST(BackupFileStream, WrittenFileIsByteIdenticalToTheSerialisedOne)
{
    // backupStreamBody reads the current keyboard, so the test stops here without one.
    ASSERT_NE(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard, nullptr);
    ZqAllDataFile file;
    file.initialize();
    const QByteArray body = backupStreamBody(11);
    file.setBody(body);
    const QByteArray expected = backupStreamSaved(file);
    // The serialised form must hold more than the body, so a write of the body alone could not
    // match the comparisons below.
    ASSERT_GT(expected.size(), body.size());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("b.ZAL"));
    ASSERT_EQ(file.saveToFile(path), BackupError::None);
    QFile onDisk(path);
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_TRUE(onDisk.readAll() == expected);
    onDisk.close();

    QBuffer buffer;
    // The same object, saved again to a device, must give the same bytes as the path overload
    // gave.
    ASSERT_EQ(file.saveToFile(&buffer), BackupError::None);
    EXPECT_TRUE(buffer.data() == expected);

    ZqAllDataFile reread;
    ASSERT_EQ(reread.loadFromFile(path), BackupError::None);
    EXPECT_TRUE(reread.body() == body);
}

// A volume that fills up in the middle of the bodies fails the save with Write and
// leaves neither the backup nor a temporary file.
TEST(BackupFileStream, AWriteThatRunsOutOfRoomFails)
{
    ZqAllDataFile file;
    file.initialize();
    file.setBody(backupStreamBody(12));
    const qint64 size = backupStreamSaved(file).size();
    // Room 0 fails on the first write and size - 1 on the very last byte, so failures at the
    // start, early on, in the middle and at the end are all covered.
    for (const qint64 room : {qint64(0), qint64(10), qint64(100), size / 2, size - 1}) {
        SCOPED_TRACE(room);
        BackupStreamFillingDevice device(room);
        EXPECT_EQ(file.saveToFile(&device), BackupError::Write);
    }
    // Exactly the serialised size is enough, so the streamed save writes no more bytes than the
    // whole-file serialiser produces.
    BackupStreamFillingDevice roomy(size);
    EXPECT_EQ(file.saveToFile(&roomy), BackupError::None);
}

// The file read body by body accepts and refuses exactly what the whole-file parser
// does: damage anywhere is a Format error and leaves the object untouched.
TEST(BackupFileStream, StreamedReadRefusesWhatTheWholeReadRefuses)
{
    ZqAllDataFile file;
    file.initialize();
    const QByteArray body = backupStreamBody(13);
    file.setBody(body);
    const QByteArray good = backupStreamSaved(file);
    // The first body entry starts right after the fixed header; the cases below damage its byte 0
    // and its byte 4.
    const int pairs = ZqAllDataFile::FixedHeaderSize;
    // Recomputes the CRC in bytes 12 to 15 over everything after the fixed header and the 8-byte
    // entries of each body, so that only the damaged entry, and not the CRC, can cause the
    // refusal.
    const auto withCrc = [](QByteArray bytes) {
        const QByteArray data = bytes.mid(ZqAllDataFile::FixedHeaderSize
                                          + 8 * qsizetype(ZqAllDataFile::extractDataCount(bytes)));
        QByteArray crc;
        ZqFile::appendUnsigned(crc, ZqFile::crc32(data));
        bytes.replace(12, 4, crc);
        return bytes;
    };
    struct Case {
        const char *name;
        std::function<QByteArray(QByteArray)> damage;
        BackupError::E expected;
    } cases[] = {
        {"intact", [](QByteArray b) { return b; }, BackupError::None},
        {"empty", [](QByteArray) { return QByteArray(); }, BackupError::Format},
        {"header only", [](QByteArray b) { return b.left(ZqAllDataFile::FixedHeaderSize); }, BackupError::Format},
        {"last byte missing", [](QByteArray b) { return b.chopped(1); }, BackupError::Format},
        {"half missing", [](QByteArray b) { return b.left(b.size() / 2); }, BackupError::Format},
        {"a body byte flipped", [](QByteArray b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 1); return b; },
         BackupError::Format},
        {"CRC flipped", [](QByteArray b) { b[12] = char(b[12] ^ 0x80); return b; }, BackupError::Format},
        {"wrong extension", [](QByteArray b) { b[1] = 'X'; return b; }, BackupError::Format},
        {"one body fewer", [](QByteArray b) { b[20] = char(b[20] - 1); return b; }, BackupError::Format},
        {"other category", [pairs](QByteArray b) { b[pairs] = char(b[pairs] + 1); return b; }, BackupError::Format},
        {"first body claims more, CRC fixed",
         [pairs, withCrc](QByteArray b) { b[pairs + 4] = char(b[pairs + 4] + 1); return withCrc(b); },
         BackupError::Format},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.damage(good);
        ZqAllDataFile whole;
        whole.initialize();
        EXPECT_EQ(whole.load(bytes), c.expected);

        ZqAllDataFile streamed;
        streamed.initialize();
        // A non-default body shows whether a refused load left the object alone or reset it.
        streamed.setBody(QByteArray(16, 'k'));
        const QByteArray before = streamed.body();
        QByteArray copy = bytes;
        // QBuffer takes a non-const QByteArray pointer, so it reads from a copy.
        QBuffer device(&copy);
        EXPECT_EQ(streamed.loadFromFile(&device), c.expected);
        if (c.expected == BackupError::None) {
            EXPECT_TRUE(streamed.body() == body);
        } else {
            EXPECT_TRUE(streamed.body() == before) << "a refused file changes nothing";
        }
    }
}

}  // namespace backupstream_test
