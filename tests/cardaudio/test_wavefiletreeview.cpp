/*
 * Tests for copying audio into and out of the computer's wave list. Card audio reaches the list as
 * a MimeData payload, with file paths paired with card entries. Desktop files arrive as QMimeData
 * URLs. dropEventProc turns each drop into commands that run on the test's KeyboardCommunicator.
 * Command hooks are wired to the StripControls signals so the tests can cancel a copy. The tests
 * wait up to 60 seconds for commandFinished and read the exported WAV files with sox when it is
 * installed.
 */
#include "base/types/filecopycommandresult.h"
#include "cardaudio/wavefiletreeview.h"
#include "cardaudio/wv7filetreeview.h"
#include "cardaudiotesthelpers.h"
#include "comm/keyboardcommunicator.h"
#include "files/mimedata.h"
#include "specialfiles.h"

#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using cardaudiotest::entry;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::comm::FileCopyCommandResult;
using kyv::vyro::comm::KeyboardCommunicator;
using kyv::vyro::gui::AbstractWaveFileTreeView;
using kyv::vyro::gui::WaveFileTreeView;

namespace {

// What sox reads from a WAV file.
struct SoxInfo {
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;
};

// Runs sox --i with one option. On a timeout or a nonzero exit it returns an empty string, so the
// caller's toInt gives 0 and the comparison fails.
QString soxInfoField(const QString &sox, const QString &option, const QString &path)
{
    QProcess process;
    process.start(sox, {QStringLiteral("--i"), option, path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

SoxInfo soxInfo(const QString &sox, const QString &path)
{
    SoxInfo info;
    info.rate = soxInfoField(sox, QStringLiteral("-r"), path).toInt();
    info.channels = soxInfoField(sox, QStringLiteral("-c"), path).toInt();
    // -s counts samples per channel.
    info.frames = soxInfoField(sox, QStringLiteral("-s"), path).toLongLong();
    return info;
}

// A card with audio files the keyboard could play, the computer list on the wave folder
// and a communicator of the test's own.
class WaveFileTreeViewTest : public ::testing::Test
{
protected:
    // The music folder must exist before cardAudio writes files into it.
    void SetUp() override
    {
        music = cards.musicDir(QStringLiteral("CARD"));
        ASSERT_TRUE(QDir().mkpath(music.absolutePath()));
        comm = std::make_unique<KeyboardCommunicator>();
        list.m_communicator = comm.get();
        // Cancel and suspend for the list's commands come from the StripControls signals named
        // here, so emitting cancelClicked cancels a running copy.
        list.m_commandHooks.canceller = &strip;
        list.m_commandHooks.cancelSignal = SIGNAL(cancelClicked());
        list.m_commandHooks.suspender = &strip;
        list.m_commandHooks.suspendSignal = SIGNAL(suspendToggled(bool));
    }
    // Drops the communicator before the fixture's members, the list among them, are destroyed.
    void TearDown() override { comm.reset(); }

    // A card audio file and the entry the card list would put beside its path.
    QPair<QString, cardaudiotest::CardAudioInfo> cardAudio(const QString &name, int type, quint32 rate, int frames,
                                                          const QString &display,
                                                          const QByteArray &trailer = QByteArray())
    {
        // Writes a stereo WAV with the given rate and frame count, plus an optional trailing
        // chunk. The entry's size is the byte count of that file.
        const QByteArray bytes = cardaudiotest::wavBytes(rate, 2, frames, trailer);
        const cardaudiotest::CardAudioInfo info = entry(name, type, qint32(bytes.size()), display);
        const QString path = music.absoluteFilePath(info.audioFileName());
        EXPECT_TRUE(cardaudiotest::writeBytes(path, bytes));
        return {path, info};
    }

    void dropCardAudio(const QList<QPair<QString, cardaudiotest::CardAudioInfo>> &items)
    {
        // The payload has no source widget. Paths and entries are appended in pairs, index by
        // index.
        kyv::vyro::data::MimeData payload(nullptr);
        for (const auto &item : items) {
            payload.m_filePaths.append(item.first);
            payload.m_audioInfos.append(item.second);
        }
        list.dropEventProc(QModelIndex(), &payload);
    }

    QStringList pcFiles() const
    {
        // QStringList::sort compares case-sensitively, so uppercase names come before lowercase
        // ones.
        QStringList files = QDir(cards.pcPath()).entryList(QDir::Files);
        files.sort();
        return files;
    }

    cardaudiotest::CardFolders cards;
    cardaudiotest::StripControls strip;
    QDir music;
    std::unique_ptr<KeyboardCommunicator> comm;
    WaveFileTreeView list;
};

}  // namespace

// Three entries are dropped: a recording (type 0), a play-only song with a 12-byte trailing chunk
// (type 2), and a type-1 entry at 42819 Hz. Only two export commands are registered, so the type-1
// entry is not exported by this list.
TEST_F(WaveFileTreeViewTest, CardAudioIsExportedByItsTypeAndSoxReadsTheWavFiles)
{
    const auto recorded = cardAudio(QStringLiteral("REC1"), 0, 44100, 30000, QStringLiteral("Take"));
    const auto song = cardAudio(QStringLiteral("_AAAAAAA"), 2, 44100, 20000, QStringLiteral("Song"),
                                QByteArray("LIST\x04\0\0\0abcd", 12));
    const auto keyboardRate = cardAudio(QStringLiteral("_BBBBBBB"), 1, 42819, 10000, QStringLiteral("Native"));
    QSignalSpy registered(&list, &WaveFileTreeView::newCommandRegistered);
    QSignalSpy started(&list, &WaveFileTreeView::commandStarted);
    QSignalSpy finished(&list, &WaveFileTreeView::commandFinished);
    QSignalSpy errors(&list, &WaveFileTreeView::notifyError);

    dropCardAudio({recorded, song, keyboardRate});

    // Registration happens during the drop; the commands finish later, on the worker.
    EXPECT_EQ(registered.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 60000));
    ASSERT_EQ(started.count(), 2);
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("Exporting \"Take\""));
    EXPECT_EQ(started.at(1).at(0).toString(), QStringLiteral("Exporting \"Song\""));
    // Each finished command also reports an error code, and here every code is None.
    ASSERT_EQ(errors.count(), 2);
    for (const QList<QVariant> &args : errors)
        EXPECT_EQ(args.at(0).value<CommandErrorCode::T>(), CommandErrorCode::None);
    // Named after the display name without its padding.
    EXPECT_EQ(pcFiles(), QStringList({"Song.wav", "Take.WAV"}));

    // The play-only file is copied up to the end of its audio data: no trailing chunk.
    const QByteArray copied = cardaudiotest::readBytes(cards.pcPath() + QStringLiteral("/Song.wav"));
    const QByteArray source = cardaudiotest::readBytes(song.first);
    // The copy ends where the 12-byte LIST chunk begins.
    EXPECT_EQ(copied, source.left(source.size() - 12));

    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        GTEST_SKIP() << "sox is not installed: the exported files were not read by it";
    const SoxInfo take = soxInfo(sox, cards.pcPath() + QStringLiteral("/Take.WAV"));
    EXPECT_EQ(take.rate, 44100);
    EXPECT_EQ(take.channels, 2);
    EXPECT_EQ(take.frames, 30000);
    const SoxInfo songInfo = soxInfo(sox, cards.pcPath() + QStringLiteral("/Song.wav"));
    EXPECT_EQ(songInfo.rate, 44100);
    EXPECT_EQ(songInfo.channels, 2);
    EXPECT_EQ(songInfo.frames, 20000);
}

// 42819 frames at 42819 Hz is one second of audio, so after resampling to 44100 Hz about 44100
// frames are expected.
TEST_F(WaveFileTreeViewTest, ARecordingAtTheKeyboardRateIsResampledOnExport)
{
    const auto recorded = cardAudio(QStringLiteral("REC2"), 0, 42819, 42819, QStringLiteral("Second"));
    QSignalSpy finished(&list, &WaveFileTreeView::commandFinished);
    dropCardAudio({recorded});
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_EQ(finished.first().at(0).value<FileCopyCommandResult>().errorCode, CommandErrorCode::None);

    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    const SoxInfo info = soxInfo(sox, cards.pcPath() + QStringLiteral("/Second.WAV"));
    EXPECT_EQ(info.rate, 44100);
    EXPECT_EQ(info.channels, 2);
    // One second of audio stays one second long.
    EXPECT_NEAR(double(info.frames), 44100.0, 50.0);
}

// Three drops that must queue nothing: two paths with one entry, paths with no entries, and a
// well-formed payload while the list has no communicator.
TEST_F(WaveFileTreeViewTest, PayloadsWithoutMatchingCardEntriesQueueNothing)
{
    const auto song = cardAudio(QStringLiteral("_AAAAAAA"), 2, 44100, 100, QStringLiteral("Song"));
    QSignalSpy registered(&list, &WaveFileTreeView::newCommandRegistered);

    kyv::vyro::data::MimeData mismatched(nullptr);
    mismatched.m_filePaths = {song.first, song.first};
    mismatched.m_audioInfos = {song.second};
    list.dropEventProc(QModelIndex(), &mismatched);

    kyv::vyro::data::MimeData pathsOnly(nullptr);
    pathsOnly.m_filePaths = {song.first};
    list.dropEventProc(QModelIndex(), &pathsOnly);

    list.m_communicator = nullptr;
    dropCardAudio({song});

    EXPECT_EQ(registered.count(), 0);
    EXPECT_TRUE(pcFiles().isEmpty());
}

TEST_F(WaveFileTreeViewTest, AnUnplayableOrUnreadableCardFileIsReportedBeforeAnythingIsQueued)
{
    const auto mono = [&] {
        const QString path = music.absoluteFilePath(QStringLiteral("_MONO.WV7"));
        // A mono file with 100 frames. Its entry size, 244, is 44 header bytes plus 100 frames of
        // 2 bytes each.
        EXPECT_TRUE(cardaudiotest::writeBytes(path, cardaudiotest::wavBytes(44100, 1, 100)));
        return qMakePair(path, entry(QStringLiteral("_MONO"), 2, 244, QStringLiteral("Mono")));
    }();
    const auto missing = qMakePair(music.absoluteFilePath(QStringLiteral("_GONE.WV7")),
                                   entry(QStringLiteral("_GONE"), 2, 244, QStringLiteral("Gone")));
    const struct {
        const char *name;
        QPair<QString, cardaudiotest::CardAudioInfo> item;
        CommandErrorCode::T code;
    } cases[] = {{"mono", mono, CommandErrorCode::Format}, {"missing", missing, CommandErrorCode::SourceUnreadable}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy registered(&list, &WaveFileTreeView::newCommandRegistered);
        QSignalSpy errors(&list, &WaveFileTreeView::notifyError);
        QSignalSpy reloads(&list, &WaveFileTreeView::allReloadRequired);
        dropCardAudio({c.item});
        EXPECT_EQ(registered.count(), 0);
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.first().at(0).value<CommandErrorCode::T>(), c.code);
        // Each rejected drop also asks once for all lists to be reloaded.
        EXPECT_EQ(reloads.count(), 1);
    }
}

TEST_F(WaveFileTreeViewTest, RecordedDataLengthEndsWithTheAudioData)
{
    const auto song = cardAudio(QStringLiteral("_AAAAAAA"), 2, 44100, 1000, QStringLiteral("Song"),
                                QByteArray("LIST\x04\0\0\0abcd", 12));
    // 44 header bytes plus 1000 stereo frames of 4 bytes each gives 4048. The 12-byte trailing
    // chunk is not counted.
    EXPECT_EQ(AbstractWaveFileTreeView::getRecordedDataLength(song.first), quint64(44 + 4000));
}

// The music folder itself is used as the wave folder. Only the two files written directly into it
// are expected in the list.
TEST_F(WaveFileTreeViewTest, AMusicFolderAsWaveFolderHidesTheFilesItsDirectoryLists)
{
    cards.makeCard(QStringLiteral("CARD"), {entry("_AAAAAAA", 2, 10, "Song", QStringLiteral("WAV"))});
    ASSERT_TRUE(cardaudiotest::writeBytes(music.absoluteFilePath(QStringLiteral("mine.wav")), "x"));
    ASSERT_TRUE(cardaudiotest::writeBytes(music.absoluteFilePath(QStringLiteral("LOUD.WAV")), "x"));
    kyv::vyro::etc::Settings::get()->m_waveDataDirectory = music.absolutePath();

    list.reload();

    QStringList names;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        names.append(list.model()->index(row, 0).data().toString());
    names.sort();
    EXPECT_EQ(names, QStringList({"LOUD.WAV", "mine.wav"}));
}

// Files with .wav, .WAV and .Wav are copied and the .txt file is not. The sorted list puts "B.WAV"
// first because uppercase sorts before lowercase.
TEST_F(WaveFileTreeViewTest, WavFilesFromTheDesktopAreCopiedWhateverTheCaseOfTheirSuffix)
{
    QTemporaryDir desktop;
    QList<QUrl> urls;
    for (const QString &name : {QStringLiteral("a.wav"), QStringLiteral("B.WAV"), QStringLiteral("c.Wav"),
                                QStringLiteral("d.txt")}) {
        ASSERT_TRUE(cardaudiotest::writeBytes(desktop.filePath(name), "x"));
        urls.append(QUrl::fromLocalFile(desktop.filePath(name)));
    }
    QMimeData external;
    external.setUrls(urls);
    QSignalSpy finished(&list, &AbstractWaveFileTreeView::commandFinished);
    list.dropEventProc(QModelIndex(), &external);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 3; }, 60000));
    EXPECT_EQ(pcFiles(), QStringList({"B.WAV", "a.wav", "c.Wav"}));
    EXPECT_EQ(list.model()->rowCount(), 3);
}

// A large file dropped from the desktop is copied by the worker: the drop returns at
// once, the strip's Cancel ends the copy, and no part of the file stays behind. FIFOs
// and links to them are neither listed nor copied.
TEST_F(WaveFileTreeViewTest, ADesktopDropCopiesOffTheWindowAndCanBeCanceled)
{
    QTemporaryDir desktop;
    const QString big = desktop.filePath("big.wav");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resized, not written, so the file is three gibibytes long.
        ASSERT_TRUE(file.resize(qint64(3) * 1024 * 1024 * 1024));  // sparse: no disk taken
    }
    QSignalSpy registered(&list, &AbstractWaveFileTreeView::newCommandRegistered);
    QSignalSpy finished(&list, &AbstractWaveFileTreeView::commandFinished);
    QMimeData external;
    external.setUrls({QUrl::fromLocalFile(big)});
    list.dropEventProc(QModelIndex(), &external);
    EXPECT_EQ(registered.count(), 1);
    EXPECT_EQ(finished.count(), 0);  // three gigabytes are not copied before the drop returns
    // Cancels through the strip signal the hooks were wired to in SetUp.
    emit strip.cancelClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_EQ(finished.first().first().value<FileCopyCommandResult>().errorCode, CommandErrorCode::Canceled);
    // The canceled copy leaves no partial file in the wave folder.
    EXPECT_TRUE(pcFiles().isEmpty());

    // A FIFO and a link to one, named .wav, in the desktop drop and in the wave folder.
    const auto fifos = zqtest::makeFifoAndLink(QDir(desktop.path()), "pipe.wav", "link.wav");
    // makeFifoAndLink yields one entry for the FIFO and one for the link to it.
    ASSERT_EQ(fifos.size(), 2);
    zqtest::FifoWatchdog watchdog(fifos);
    QMimeData special;
    special.setUrls({QUrl::fromLocalFile(fifos.at(0).path), QUrl::fromLocalFile(fifos.at(1).path)});
    list.dropEventProc(QModelIndex(), &special);
    // Still one registration, so neither special file started a copy.
    EXPECT_EQ(registered.count(), 1);
    kyv::vyro::etc::Settings::get()->m_waveDataDirectory = desktop.path();
    list.reload();
    QStringList names;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        names.append(list.model()->index(row, 0).data().toString());
    // Listing the desktop folder shows only the regular file.
    EXPECT_EQ(names, QStringList{"big.wav"});
    watchdog.stop();
    // The watchdog must not have fired by the time it is stopped.
    EXPECT_FALSE(watchdog.fired());
}

// The .WV7 list copies the recording and the type-1 entry at 42819 Hz, but not the type-2 entry at
// 44100 Hz. Every entry has size 444, which is 44 header bytes plus 100 stereo frames of 4 bytes.
TEST(Wv7FileTreeViewTest, CopiesRecordingsAndKeyboardRateAudioButNot44100)
{
    cardaudiotest::CardFolders cards;
    const QDir music = cards.musicDir(QStringLiteral("CARD"));
    ASSERT_TRUE(QDir().mkpath(music.absolutePath()));
    KeyboardCommunicator comm;
    kyv::vyro::gui::Wv7FileTreeView list;
    list.m_communicator = &comm;
    kyv::vyro::data::MimeData payload(nullptr);
    for (const auto &[name, type, rate] : {std::tuple{"REC1", 0, 42819u}, std::tuple{"_AAAAAAA", 1, 42819u},
                                           std::tuple{"_BBBBBBB", 2, 44100u}}) {
        const QString path = music.absoluteFilePath(QString::fromLatin1(name) + QStringLiteral(".WV7"));
        ASSERT_TRUE(cardaudiotest::writeBytes(path, cardaudiotest::wavBytes(rate, 2, 100)));
        payload.m_filePaths.append(path);
        payload.m_audioInfos.append(entry(QString::fromLatin1(name), type, 444, QString::fromLatin1(name)));
    }
    QSignalSpy registered(&list, &AbstractWaveFileTreeView::newCommandRegistered);
    QSignalSpy finished(&list, &AbstractWaveFileTreeView::commandFinished);
    list.dropEventProc(QModelIndex(), &payload);
    EXPECT_EQ(registered.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 60000));
    QStringList files = QDir(cards.pcPath()).entryList(QDir::Files);
    files.sort();
    // The copies keep the entry name with a lowercase .wv7 suffix.
    EXPECT_EQ(files, QStringList({"REC1.wv7", "_AAAAAAA.wv7"}));
}
