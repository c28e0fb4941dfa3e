/*
 * Tests MidiLog: the layout of one line, the choice of a writable folder for the log file, that
 * one sent message gives one line, that lines from concurrent writers stay whole, and that a file
 * that cannot be opened switches logging off. The fixture points the log at a file in a fresh
 * temporary folder before each test.
 */
#include "midi/iprencoder.h"
#include "midi/midilog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using kyv::vyro::midi::MidiLog;

namespace {

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts keeps a trailing newline from counting as a line.
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class MidiLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(MidiLog::FILE_NAME);
        MidiLog::setFilePath(m_path);
    }
    void TearDown() override { MidiLog::setFilePath(QString()); }

    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace

TEST(MidiLogFormat, LineLayout)
{
    const QDateTime t(QDate(2026, 3, 4), QTime(9, 30, 12, 7));
    // The stamp is two-digit year, month and day, then hours, minutes, seconds and three-digit
    // milliseconds; the flag picks SND over RCV, and bytes print as lowercase hex even when given
    // uppercase.
    EXPECT_EQ(MidiLog::formatLine(t, QByteArray::fromHex("f07d0af7"), false), "260304-093012-007 : RCV : f07d0af7");
    EXPECT_EQ(MidiLog::formatLine(t, QByteArray::fromHex("FF"), true), "260304-093012-007 : SND : ff");
}

TEST(MidiLogFormat, UnwritableWorkingDirectoryFallsBack)
{
    QTemporaryDir dir;
    EXPECT_EQ(MidiLog::chooseFilePath(dir.path()), QDir(dir.path()).filePath("MidiLog.txt"));
    // A folder that does not exist cannot be written, so the path moves to a writable folder
    // elsewhere and keeps the file name.
    const QString elsewhere = MidiLog::chooseFilePath(dir.path() + "/does-not-exist");
    EXPECT_TRUE(elsewhere.endsWith("/MidiLog.txt"));
    EXPECT_FALSE(elsewhere.startsWith(dir.path()));
    EXPECT_TRUE(QFileInfo(QFileInfo(elsewhere).path()).isWritable());
}

TEST_F(MidiLogTest, SentIprIsOneLine)
{
    kyv::vyro::sysex::IPREncoder r(kyv::vyro::sysex::PS::System, kyv::vyro::sysex::PS::User);
    QByteArray m;
    r.encode(m);
    MidiLog::append(m, true);
    const QStringList lines = readLines(m_path);
    ASSERT_EQ(lines.size(), 1);
    // Fifty hex digits means the encoded message is 25 bytes, all on one line.
    const QRegularExpression re(QStringLiteral("^\\d{6}-\\d{6}-\\d{3} : SND : [0-9a-f]{50}$"));
    EXPECT_TRUE(re.match(lines[0]).hasMatch()) << lines[0].toStdString();
}

TEST_F(MidiLogTest, ConcurrentLinesNeverInterleave)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                MidiLog::append(QByteArray(100, char(t)), t % 2 == 0);
        });
    for (auto &th : threads)
        th.join();
    const QStringList lines = readLines(m_path);
    ASSERT_EQ(lines.size(), 800);
    // Each thread writes 100 copies of its own index byte, so the back-reference makes every byte
    // of a line match its first and a line mixing two writers fails; 4 threads of 200 give the 800
    // lines.
    const QRegularExpression re(QStringLiteral("^\\d{6}-\\d{6}-\\d{3} : (SND|RCV) : (0[0-3])\\2{99}$"));
    for (const QString &line : lines)
        ASSERT_TRUE(re.match(line).hasMatch()) << line.toStdString();
}

TEST_F(MidiLogTest, UnopenableFileTurnsLoggingOff)
{
    MidiLog::setFilePath(m_dir.filePath("no/such/folder/MidiLog.txt"));
    MidiLog::append(QByteArray("x"), true);
    // The failed open switches logging off, and a later append must stay harmless.
    EXPECT_FALSE(MidiLog::isEnabled());
    MidiLog::append(QByteArray("x"), true);  // stays off, no crash
}
