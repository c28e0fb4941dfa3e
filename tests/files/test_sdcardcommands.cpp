/*
 * Runs the three card copy commands against a temporary folder tree holding a card side
 * (card/MUSICDAT) and a pc side (pc). The tests check result codes, chosen file names, converted
 * WAV headers, control-directory records, protection calls and progress. SetUp builds the tree,
 * writes an empty control directory and installs a RecordingBackend for SdAudioFileAttribute, so
 * every protection call a command makes is logged in m_backend.calls. TearDown removes that
 * backend again. Each test then seeds files or directory records, executes one command
 * synchronously and inspects what is left on disk.
 */
#include "audio/wavtestutil.h"

#include "base/types/filecopycommandresult.h"
#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"
#include "files/cardaudiocontrolfile.h"
#include "files/filecopycommand.h"
#include "files/recordedaudioexportcommand.h"
#include "files/sdaudiofileattribute.h"
#include "files/wavefilecopytosdcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cardtesthelpers.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kyv::vyro::comm;
using kyv::vyro::etc::SdAudioFileAttribute;
using kyv::vyro::file::AbstractFile;
using kyv::vyro::file::CardAudioControlFile;
using kyv::vyro::file::CardAudioInfo;
using kyv::vyro::file::CardAudioInfoSentinel;
using kyv::vyro::file::WaveFileHeader;

using zqtest::RecordingBackend;

namespace {

// Every command here reports through a FileCopyCommandResult stored in its QVariant result, so
// this is how each test reads the error code and destination path.
FileCopyCommandResult resultOf(const AbstractCommand &command)
{
    return command.result().value<FileCopyCommandResult>();
}

// Returns frames * channels interleaved samples, stepping 0.05 radians per frame, with each
// channel shifted by 1 radian. For example, with amplitude 20000, frame 0 gives 0 on channel 0 and
// lround(20000 * sin 1) = 16829 on channel 1, so the channels never carry identical data.
std::vector<qint64> tone(int frames, int channels, int amplitude)
{
    std::vector<qint64> samples;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            samples.push_back(qint64(std::lround(amplitude * std::sin(i * 0.05 + c))));
    }
    return samples;
}

// Only name, WV7 extension, type and display name are set, and every other record field keeps its
// default. Tests pass type 2 for the entries they treat as play-only.
CardAudioInfo copiedEntry(const QString &name, int type, const QString &display)
{
    CardAudioInfo info;
    info.m_fileName = name;
    info.m_extension = QStringLiteral("WV7");
    info.m_audioType = type;
    info.m_displayName = display;
    return info;
}

class Card : public ::testing::Test
{
protected:
    // An ASSERT failure here stops the test before its body runs, so no test runs without both
    // folders and a valid empty directory file.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // The backend must be installed before any command executes, or the attach and detach
        // calls would not be recorded.
        SdAudioFileAttribute::setBackend(&m_backend);
        QDir root(m_tmp.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("card/MUSICDAT")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("pc")));
        m_card = QDir(root.filePath(QStringLiteral("card/MUSICDAT")));
        m_pc = QDir(root.filePath(QStringLiteral("pc")));
        writeDirectory({});
    }
    // Clearing the backend keeps SdAudioFileAttribute from pointing at this fixture's member once
    // the fixture is destroyed.
    void TearDown() override { SdAudioFileAttribute::setBackend(nullptr); }

    // A failed save aborts only this helper, not the calling test, so callers keep running with
    // whatever directory file is on disk.
    void writeDirectory(const QList<CardAudioInfo> &entries)
    {
        CardAudioControlFile directory;
        directory.initialize();
        for (const CardAudioInfo &e : entries)
            directory.append(e);
        ASSERT_EQ(directory.saveToFile(directoryPath()), AbstractFile::Error::None);
    }

    // EXPECT is used instead of ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value. A failed load is still reported, and the returned object is whatever
    // initialize() left.
    CardAudioControlFile readDirectory() const
    {
        CardAudioControlFile directory;
        directory.initialize();
        EXPECT_EQ(directory.loadFromFile(directoryPath()), AbstractFile::Error::None);
        return directory;
    }

    QString directoryPath() const { return m_card.absoluteFilePath(CardAudioControlFile::fileName); }

    // 8-bit sources get amplitude 100 and all others 20000, keeping the tone well inside the
    // narrower range of an 8-bit sample.
    QString wav(const QString &name, int bits, int channels, quint32 rate, int frames)
    {
        const QString path = m_pc.absoluteFilePath(name);
        EXPECT_TRUE(wavtest::writeFile(path, wavtest::pcmWav(bits, channels, rate,
                                                             tone(frames, channels, bits == 8 ? 100 : 20000))));
        return path;
    }

    // Hidden files are included and the list is sorted by name, so tests can compare it with a
    // fixed list in a fixed order.
    QStringList cardFiles() const { return m_card.entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_tmp;
    QDir m_card;
    QDir m_pc;
    RecordingBackend m_backend;
};

}  // namespace

// Checks byte limits, collision renaming, cancellation and a missing source for the plain file
// copy.
TEST_F(Card, FileCopyLimitsNamesAndCancel)
{
    QByteArray bytes;
    // The byte pattern wraps as a char (i = 9 gives 279, stored as 23), so a copy truncated or
    // shifted at the wrong place would not compare equal.
    for (int i = 0; i < 300000; ++i)
        bytes += char(i * 31);
    const QString source = m_pc.absoluteFilePath(QStringLiteral("src.bin"));
    ASSERT_TRUE(wavtest::writeFile(source, bytes));
    // A taken REC.WAV forces the first copy onto REC(2).WAV. The requested name " REC " is
    // expected to lose its spaces.
    ASSERT_TRUE(wavtest::writeFile(m_card.absoluteFilePath(QStringLiteral("REC.WAV")), "taken"));

    // Each limit caps the bytes copied: 1000 and 250000 keep that prefix, NoLimit keeps all 300000
    // bytes, and 0 still creates a new, empty file.
    struct Case {
        quint64 limit;
        qsizetype expected;
    } cases[] = {{1000, 1000}, {250000, 250000}, {FileCopyCommand::NoLimit, bytes.size()}, {0, 0}};
    // Earlier copies stay on the card, so the four cases land on REC(2) through REC(5).
    int n = 1;
    for (const Case &c : cases) {
        FileCopyCommand command(source, QString(), c.limit, m_card, QStringLiteral(" REC "), QStringLiteral(".WAV"));
        command.execute();
        const FileCopyCommandResult r = resultOf(command);
        EXPECT_EQ(r.errorCode, CommandErrorCode::None);
        EXPECT_EQ(QFileInfo(r.destinationPath).fileName(), QStringLiteral("REC(%1).WAV").arg(++n));
        EXPECT_EQ(wavtest::readFile(r.destinationPath), bytes.left(c.expected));
    }

    // Canceled at the first block: error 5 and nothing left behind.
    FileCopyCommand canceled(source, QString(), FileCopyCommand::NoLimit, m_card, QStringLiteral("C"),
                             QStringLiteral(".bin"));
    // Cancel is called from inside the first progress signal, during execute, so the command must
    // stop mid-copy and remove its partial destination.
    QObject::connect(&canceled, &FileCopyCommand::progressByDouble, &canceled, [&canceled] { canceled.cancel(); });
    canceled.execute();
    EXPECT_EQ(resultOf(canceled).errorCode, CommandErrorCode::Canceled);
    EXPECT_FALSE(QFile::exists(m_card.absoluteFilePath(QStringLiteral("C.bin"))));

    // A missing source must fail as SourceUnreadable before any destination file is created.
    FileCopyCommand missing(m_pc.absoluteFilePath(QStringLiteral("none")), QString(), 10, m_card,
                            QStringLiteral("M"), QStringLiteral(".bin"));
    missing.execute();
    EXPECT_EQ(resultOf(missing).errorCode, CommandErrorCode::SourceUnreadable);
    EXPECT_FALSE(QFile::exists(m_card.absoluteFilePath(QStringLiteral("M.bin"))));
}

// Two records already exist, so the new record goes third. "My Song" already names a type-2
// record, so the new display name gets a (2) suffix.
TEST_F(Card, Mono8Bit22050ArrivesAsType2WithProtection)
{
    writeDirectory({copiedEntry(QStringLiteral("REC1"), 0, QStringLiteral("REC1")),
                    copiedEntry(QStringLiteral("_0000001"), 2, QStringLiteral("My Song     "))});
    const QString source = wav(QStringLiteral("My Song.wav"), 8, 1, 22050, 22050);
    // Slot -1 appends a record instead of replacing one, as the count of 3 below shows.
    WaveFileCopyToSdCommand command(source, m_card, -1, FileCopyCommand::NoLimit);
    QList<int> percents;
    // Progress arrives as a done value out of a total that is always 100.
    QObject::connect(&command, &WaveFileCopyToSdCommand::progress2, &command, [&](int done, int total) {
        EXPECT_EQ(total, 100);
        percents << done;
    });
    command.execute();
    ASSERT_EQ(resultOf(command).errorCode, CommandErrorCode::None);

    const QString cardFile = command.cardFileName();
    // The card name is an underscore, seven uppercase hex digits and WV7, unrelated to the source
    // name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^_[0-9A-F]{7}\\.WV7$")).match(cardFile).hasMatch()) << cardFile.toStdString();
    EXPECT_EQ(cardFiles(), (QStringList{CardAudioControlFile::fileName, cardFile}));
    WaveFileHeader header;
    ASSERT_EQ(header.parse(m_card.absoluteFilePath(cardFile)), WaveFileHeader::ParseResult::Success);
    EXPECT_EQ(header.m_sampleRate, 44100u);
    EXPECT_EQ(header.m_channels, 2);
    EXPECT_EQ(header.m_bitsPerSample, 16);
    EXPECT_EQ(header.m_dataOffset, 44u);
    // 22050 source frames at 22050 Hz become about 44100 frames at 44100 Hz. The 4-frame tolerance
    // allows for resampling at the edges.
    EXPECT_NEAR(double(header.frames()), 44100.0, 4.0);

    const CardAudioControlFile directory = readDirectory();
    ASSERT_EQ(directory.count(), 3);
    const CardAudioInfo &added = directory.entries().last();
    EXPECT_EQ(added.audioFileName(), cardFile);
    EXPECT_EQ(added.m_audioType, 2);
    EXPECT_EQ(added.m_dataSize, qint32(header.m_dataSize));
    // One second of audio gives a play time of 1.
    EXPECT_EQ(added.m_playTime, 1);
    EXPECT_EQ(added.m_displayName, QStringLiteral("My Song(2)  "));  // stored padded

    // The copied file is protected once copied, the directory around its save.
    EXPECT_EQ(m_backend.calls, (QStringList{QStringLiteral("attach ") + cardFile,
                                            QStringLiteral("detach VALKOWAV.DIR"),
                                            QStringLiteral("attach VALKOWAV.DIR")}));
    // Progress must be reported, never go backwards and finish at 100.
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.last(), 100);
}

// A source already at 16-bit stereo 44100 Hz is expected sample-for-sample identical on the card.
// The display name is cut to its first 12 characters.
TEST_F(Card, CardFormatPassesThroughUnchangedAndNamesAreCut)
{
    const QString source = wav(QStringLiteral("A very long display name.wav"), 16, 2, 44100, 3000);
    WaveFileCopyToSdCommand command(source, m_card, -1, FileCopyCommand::NoLimit);
    command.execute();
    ASSERT_EQ(resultOf(command).errorCode, CommandErrorCode::None);
    EXPECT_EQ(wavtest::readSamples(m_card.absoluteFilePath(command.cardFileName())), wavtest::readSamples(source));
    EXPECT_EQ(readDirectory().entries().last().m_displayName, QStringLiteral("A very long "));

    const QString shortName = wav(QStringLiteral("Pf.wav"), 16, 2, 44100, 100);
    WaveFileCopyToSdCommand second(shortName, m_card, -1, FileCopyCommand::NoLimit);
    second.execute();
    ASSERT_EQ(resultOf(second).errorCode, CommandErrorCode::None);
    // Short names are padded with spaces to 12 characters: "Pf" plus ten spaces.
    EXPECT_EQ(readDirectory().entries().last().m_displayName, QStringLiteral("Pf          "));

    // The display name is the base name up to its first dot.
    const QString dotted = wav(QStringLiteral("My.Song.v2.wav"), 16, 2, 44100, 100);
    WaveFileCopyToSdCommand third(dotted, m_card, -1, FileCopyCommand::NoLimit);
    third.execute();
    ASSERT_EQ(resultOf(third).errorCode, CommandErrorCode::None);
    EXPECT_EQ(readDirectory().entries().last().m_displayName, QStringLiteral("My          "));
}

// A directory holding records with names that cannot be paths still takes a copy: the
// odd records are kept as they were, and none of them becomes a file name.
TEST_F(Card, OddRecordsDoNotStopACopy)
{
    CardAudioControlFile directory;
    directory.initialize();
    // Covers an empty name, a dot, a wildcard, non-ASCII Latin-1 bytes, a parent-relative path and
    // a name with a slash.
    for (const char *name : {"", ".", "*", "\xE9t\xE9", "../x", "a/b"}) {
        CardAudioInfo odd;
        odd.m_fileName = QString::fromLatin1(name);
        odd.m_extension = QStringLiteral("WV7");
        odd.m_audioType = 1;
        odd.m_displayName = QStringLiteral("odd");
        directory.append(odd);
    }
    ASSERT_EQ(directory.saveToFile(m_card.absoluteFilePath(CardAudioControlFile::fileName)), AbstractFile::Error::None);

    const QString source = wav(QStringLiteral("Pad.wav"), 16, 2, 44100, 100);
    // Slot 2 replaces the record at index 2, so the total stays at six records.
    WaveFileCopyToSdCommand command(source, m_card, 2, FileCopyCommand::NoLimit);
    command.execute();
    ASSERT_EQ(resultOf(command).errorCode, CommandErrorCode::None);
    const QList<CardAudioInfo> entries = readDirectory().entries();
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries.at(2).m_displayName, QStringLiteral("Pad         "));  // replaced play-only entry 2
    EXPECT_EQ(entries.at(4).m_fileName, QStringLiteral("../x"));
    // The record ../x survives, but no file may appear in the card folder's parent.
    EXPECT_FALSE(QFile::exists(m_card.absoluteFilePath(QStringLiteral("../x.WV7"))));
}

// Every rejection must happen while stage() is still 0, leaving the directory byte-for-byte
// unchanged and no audio file on the card.
TEST_F(Card, ChecksBeforeAnyConversion)
{
    QList<CardAudioInfo> full;
    // Names are seven zero-padded uppercase hex digits, e.g. i = 255 gives _00000FF. With 999
    // records the directory is one short of the 1000 record count tested below.
    for (int i = 0; i < 999; ++i)
        full << copiedEntry(QStringLiteral("_%1").arg(i, 7, 16, QLatin1Char('0')).toUpper(), 2, QStringLiteral("S%1").arg(i));
    const QString good = wav(QStringLiteral("good.wav"), 16, 2, 44100, 100);
    // 6000 seconds of 8-bit mono at 100 Hz.
    const QString tooLong = wav(QStringLiteral("long.wav"), 8, 1, 100, 600000);
    const QString notWav = m_pc.absoluteFilePath(QStringLiteral("text.wav"));
    ASSERT_TRUE(wavtest::writeFile(notWav, "just text, no RIFF"));
    // 24 KB declaring 1 Hz: within the play time, but a gigabyte once at 44100 Hz.
    const QString slow = wav(QStringLiteral("slow.wav"), 16, 2, 1, 5999);
    const QString silent = wav(QStringLiteral("silent.wav"), 16, 2, 44100, 0);
    // full.value(999, ...) falls back to the _AAAAAAA record, so this holds exactly 1000 raw
    // records written around saveToFile.
    QByteArray thousand;
    for (int i = 0; i < 1000; ++i)
        thousand +=
            full.value(i, copiedEntry(QStringLiteral("_AAAAAAA"), 2, QStringLiteral("Last"))).toByteArray();

    // The expected codes map each check to its error: a directory with 999 entries gives
    // TargetUnwritable, missing files give SourceUnreadable, and bad contents give Format.
    struct Case {
        const char *name;
        QString source;
        int directory;  // 0 empty, 1 with 999 entries, 2 missing, 3 malformed, 4/5 1000 entries
                        // without/with end marker
        CommandErrorCode::T expected;
    } cases[] = {
        {"999 entries", good, 1, CommandErrorCode::TargetUnwritable},
        {"6000 seconds", tooLong, 0, CommandErrorCode::Format},
        {"not a WAV file", notWav, 0, CommandErrorCode::Format},
        {"missing source", m_pc.absoluteFilePath(QStringLiteral("none.wav")), 0, CommandErrorCode::SourceUnreadable},
        {"missing directory", good, 2, CommandErrorCode::SourceUnreadable},
        {"malformed directory", good, 3, CommandErrorCode::Format},
        {"1 Hz", slow, 0, CommandErrorCode::Format},
        {"no frames", silent, 0, CommandErrorCode::Format},
        {"1000 records", good, 4, CommandErrorCode::Format},
        {"1000 records and the end marker", good, 5, CommandErrorCode::Format},
    };
    for (const Case &c : cases) {
        // Removing the file first lets case 2 run with no directory at all, since no branch
        // rewrites it.
        QFile::remove(directoryPath());
        if (c.directory == 0) {
            writeDirectory({});
        } else if (c.directory == 1) {
            writeDirectory(full);
        } else if (c.directory == 3) {
            ASSERT_TRUE(wavtest::writeFile(directoryPath(), QByteArray(33, '\xFF')));
        } else if (c.directory >= 4) {
            ASSERT_TRUE(wavtest::writeFile(
                directoryPath(),
                c.directory == 4 ? thousand : thousand + CardAudioInfoSentinel::sentinel073()));
        }
        // A snapshot taken after seeding proves the command never rewrote the directory, even on
        // rejection.
        const QByteArray before = wavtest::readFile(directoryPath());
        WaveFileCopyToSdCommand command(c.source, m_card, -1, FileCopyCommand::NoLimit);
        command.execute();
        EXPECT_EQ(resultOf(command).errorCode, c.expected) << c.name;
        EXPECT_EQ(command.stage(), 0) << c.name;  // no conversion started
        EXPECT_EQ(wavtest::readFile(directoryPath()), before) << c.name;
        const QStringList left = cardFiles();
        // The missing-directory case leaves the card folder empty, and every other case leaves
        // just the directory.
        EXPECT_TRUE(left.isEmpty() || left == QStringList{CardAudioControlFile::fileName}) << c.name;
    }
}

TEST_F(Card, CancelLeavesNoFile)
{
    const QString source = wav(QStringLiteral("mono.wav"), 16, 1, 22050, 200000);
    // Cancel is triggered from progress once the command reports stage 4, and in a second run
    // stage 7. Each run must end Canceled with no audio file and no new record.
    for (const int cancelStage : {4, 7}) {
        WaveFileCopyToSdCommand command(source, m_card, -1, FileCopyCommand::NoLimit);
        QStringList workFiles;
        QObject::connect(&command, &WaveFileCopyToSdCommand::progress2, &command, [&] {
            if (command.stage() == cancelStage)
                command.cancel();
        });
        command.execute();
        EXPECT_EQ(resultOf(command).errorCode, CommandErrorCode::Canceled) << cancelStage;
        EXPECT_EQ(cardFiles(), QStringList{CardAudioControlFile::fileName}) << cancelStage;
        // SetUp wrote an empty directory, so any record here would be left over from the canceled
        // copy.
        EXPECT_EQ(readDirectory().count(), 0);
    }
}

TEST_F(Card, ReplacingAPlayOnlyEntryRemovesItsOldFileAfterLiftingProtection)
{
    // The old audio file really exists, so the test can see it deleted.
    ASSERT_TRUE(wavtest::writeFile(m_card.absoluteFilePath(QStringLiteral("_OLD0001.WV7")), "old"));
    writeDirectory({copiedEntry(QStringLiteral("REC1"), 0, QStringLiteral("REC1")),
                    copiedEntry(QStringLiteral("_OLD0001"), 2, QStringLiteral("OLD"))});
    const QString source = wav(QStringLiteral("new.wav"), 16, 2, 44100, 100);
    // The test expects slot 0 to replace the type-2 record at index 1, not the type-0 record at
    // index 0.
    WaveFileCopyToSdCommand command(source, m_card, 0, FileCopyCommand::NoLimit);
    command.execute();
    ASSERT_EQ(resultOf(command).errorCode, CommandErrorCode::None);
    EXPECT_EQ(cardFiles(), (QStringList{CardAudioControlFile::fileName, command.cardFileName()}));
    const CardAudioControlFile directory = readDirectory();
    ASSERT_EQ(directory.count(), 2);
    EXPECT_EQ(directory.entries().at(1).audioFileName(), command.cardFileName());
    // The old file's protection is lifted last, after the new file and directory calls.
    EXPECT_EQ(m_backend.calls.last(), QStringLiteral("detach _OLD0001.WV7"));
}

TEST_F(Card, ExportRecordingUnderAFreeName)
{
    // REC1.WAV and REC1(2).WAV are taken on the pc side, so the export must pick REC1(3).WAV.
    ASSERT_TRUE(wavtest::writeFile(m_pc.absoluteFilePath(QStringLiteral("REC1.WAV")), "1"));
    ASSERT_TRUE(wavtest::writeFile(m_pc.absoluteFilePath(QStringLiteral("REC1(2).WAV")), "2"));
    const QString recording = m_card.absoluteFilePath(QStringLiteral("REC1.WAV"));
    // A 42819 Hz recording followed by trailing junk must still export as clean 16-bit stereo
    // 44100 Hz.
    ASSERT_TRUE(wavtest::writeFile(recording, wavtest::pcmWav(16, 2, 42819, tone(4000, 2, 8000)) + "trailing junk"));
    const QByteArray directoryBefore = wavtest::readFile(directoryPath());

    // The padded name "REC1        " is expected to lose its trailing spaces in the exported file
    // name.
    RecordedAudioExportCommand command(recording, FileCopyCommand::NoLimit, QStringLiteral("REC1        "), m_pc);
    QList<int> percents;
    // This connect compiles only because the export command's type derives from
    // WaveFileCopyToSdCommand, whose progress2 signal it reuses.
    QObject::connect(&command, &WaveFileCopyToSdCommand::progress2, &command, [&](int done, int) { percents << done; });
    command.execute();
    const FileCopyCommandResult r = resultOf(command);
    ASSERT_EQ(r.errorCode, CommandErrorCode::None);
    EXPECT_EQ(r.destinationPath, m_pc.absoluteFilePath(QStringLiteral("REC1(3).WAV")));
    WaveFileHeader header;
    ASSERT_EQ(header.parse(r.destinationPath), WaveFileHeader::ParseResult::Success);
    EXPECT_EQ(header.m_sampleRate, 44100u);
    EXPECT_EQ(header.m_channels, 2);
    EXPECT_EQ(header.m_bitsPerSample, 16);
    // Exporting reads from the card only: the directory stays untouched and no protection call is
    // made.
    EXPECT_EQ(wavtest::readFile(directoryPath()), directoryBefore);
    EXPECT_TRUE(m_backend.calls.isEmpty());
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.last(), 100);

    // Canceled while normalising: no file in the export folder.
    const QStringList before = m_pc.entryList(QDir::Files);
    RecordedAudioExportCommand canceled(recording, FileCopyCommand::NoLimit, QStringLiteral("REC1"), m_pc);
    QObject::connect(&canceled, &WaveFileCopyToSdCommand::progress2, &canceled, [&] {
        // Stage 5 is the stage the existing comment calls normalising. Canceling there must remove
        // the partly written export.
        if (canceled.stage() == 5)
            canceled.cancel();
    });
    canceled.execute();
    EXPECT_EQ(resultOf(canceled).errorCode, CommandErrorCode::Canceled);
    EXPECT_EQ(m_pc.entryList(QDir::Files), before);
}

// A source that is a FIFO, or a link to one, is refused at once by every command that
// reads a user's file: none waits in open() for a writer that never comes.
TEST_F(Card, AFifoSourceIsRefusedWithoutBlocking)
{
    // Two entries are expected: the FIFO itself and a link to it.
    const auto fifos = zqtest::makeFifoAndLink(m_pc, QStringLiteral("pipe.wav"), QStringLiteral("link.wav"));
    ASSERT_EQ(fifos.size(), 2);
    // The watchdog watches both paths for the whole loop. It is stopped only after every command
    // has returned, and it must not have fired.
    zqtest::FifoWatchdog watchdog(fifos);
    for (const zqtest::SpecialFile &f : fifos) {
        FileCopyCommand copy(f.path, QString(), FileCopyCommand::NoLimit, m_pc, QStringLiteral("out"),
                             QStringLiteral(".wav"));
        copy.execute();
        EXPECT_EQ(resultOf(copy).errorCode, CommandErrorCode::SourceUnreadable) << f.what;
        // A refused plain copy must not create its destination.
        EXPECT_FALSE(QFile::exists(m_pc.absoluteFilePath(QStringLiteral("out.wav")))) << f.what;

        WaveFileCopyToSdCommand toCard(f.path, m_card, -1, FileCopyCommand::NoLimit);
        toCard.execute();
        EXPECT_EQ(resultOf(toCard).errorCode, CommandErrorCode::SourceUnreadable) << f.what;
        // A refused card copy leaves only the directory file on the card.
        EXPECT_EQ(cardFiles(), QStringList{CardAudioControlFile::fileName}) << f.what;

        RecordedAudioExportCommand exported(f.path, FileCopyCommand::NoLimit, QStringLiteral("exp"), m_pc);
        exported.execute();
        EXPECT_EQ(resultOf(exported).errorCode, CommandErrorCode::SourceUnreadable) << f.what;
    }
    watchdog.stop();
    EXPECT_FALSE(watchdog.fired());
}
