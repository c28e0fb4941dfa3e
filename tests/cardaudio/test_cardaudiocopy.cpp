/*
 * Checks that dropping the application's own payload of computer wave files onto the play-only
 * card list queues one copy command per file on the communicator, reports each through the list's
 * signals and adds a play-only entry per file to the card's directory. The fixture builds a card
 * with a type-0 recording and one type-2 entry, wires the strip's cancel and suspend signals into
 * the list's command hooks and loads the card. A hooked factory wraps the file layer's real
 * factory so that a test can reach the command it builds; here it is used to cancel the second of
 * three copies while it converts. Other tests cover refused desktop drops, drops with no loaded
 * card and the message text for each refused file.
 */
#include "base/types/filecopycommandresult.h"
#include "cardaudio/cardaudioplayonlytreeview.h"
#include "cardaudiotesthelpers.h"
#include "comm/keyboardcommunicator.h"
#include "comm/sdcardcommandfactory.h"
#include "files/mimedata.h"
#include "files/wavefilecopytosdcommand.h"
#include "messageboxrecorder.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using cardaudiotest::entry;
using kyv::vyro::comm::AbstractCommand;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::comm::FileCopyCommandResult;
using kyv::vyro::comm::KeyboardCommunicator;
using kyv::vyro::comm::SdCardCommandFactory;
using kyv::vyro::gui::CardAudioPlayOnlyTreeView;

namespace {

// The file layer's factory, telling the test about each command it builds before the
// communicator queues it.
class CardCopyHookedFactory : public SdCardCommandFactory
{
public:
    // Called with each command as it is built, before the command is handed back; the shared
    // pointer that is returned owns it.
    std::function<void(AbstractCommand *)> hook;
    using Pointer = QSharedPointer<AbstractCommand>;

    // Each create method builds through the real factory and passes the result through hooked, so
    // the commands behave as usual apart from the hook.
    Pointer createFileCopy(const QString &source, const QString &name, const QString &suffix,
                           const QDir &folder, quint64 limit) const override
    {
        return hooked(m_real.createFileCopy(source, name, suffix, folder, limit));
    }
    Pointer createWaveFileCopyToSd(const QString &source, const QDir &folder, int index,
                                   quint64 limit) const override
    {
        return hooked(m_real.createWaveFileCopyToSd(source, folder, index, limit));
    }
    Pointer createRecordedAudioExport(const QString &path, const QString &name, const QDir &folder,
                                      quint64 limit) const override
    {
        return hooked(m_real.createRecordedAudioExport(path, name, folder, limit));
    }
    // Builds no command, so it forwards without calling the hook.
    bool connectConversionControls(AbstractCommand *command, QObject *canceller, const char *cancelSignal,
                                   QObject *suspender, const char *suspendSignal) const override
    {
        return m_real.connectConversionControls(command, canceller, cancelSignal, suspender, suspendSignal);
    }

private:
    // An empty hook is skipped, so the factory works even when no test sets one.
    Pointer hooked(const Pointer &command) const
    {
        if (hook)
            hook(command.data());
        return command;
    }
    // Does all the real work behind the hooks.
    kyv::vyro::file::ZqSdCardCommandFactory m_real;
};

// A card with one play-only entry, the card list on it, the strip's controls and a
// communicator of the test's own (the card commands need no keyboard).
class CardAudioCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list leaves out the type-0 recording, so this card shows a single row; the first
        // test's row count relies on that.
        cards.makeCard(QStringLiteral("CARD"),
                       {entry("REC1", 0, 100, "Rec"), entry("_OLD0000", 2, 100, "Old")});
        comm = std::make_unique<KeyboardCommunicator>();
        // The communicator belongs to the test, so TearDown can destroy it before the list.
        list.m_communicator = comm.get();
        list.m_commandHooks.canceller = &strip;
        // SIGNAL gives the signature strings that connectConversionControls uses to connect each
        // conversion to the strip.
        list.m_commandHooks.cancelSignal = SIGNAL(cancelClicked());
        list.m_commandHooks.suspender = &strip;
        list.m_commandHooks.suspendSignal = SIGNAL(suspendToggled(bool));
        // Takes the card's root and not its MUSICDAT folder.
        list.reload(QDir(cards.cardPath(QStringLiteral("CARD"))));
    }
    void TearDown() override
    {
        // Destroys the communicator first, then registers the file layer's factory again so that a
        // factory a test installed does not carry over into the next test.
        comm.reset();
        kyv::vyro::file::registerSdCardCommandFactory();
    }

    // Stereo 44100 Hz files need no conversion; the mono 22050 Hz one needs two steps.
    QStringList computerWavs(const QList<int> &monoFrames)
    {
        QStringList paths;
        int n = 0;
        for (int frames : monoFrames) {
            // Numbering starts at 1, so three files are named "wave 1.wav" to "wave 3.wav", the
            // names that the first test's Importing texts quote.
            const QString path = cards.pcPath() + QStringLiteral("/wave %1.wav").arg(++n);
            EXPECT_TRUE(cardaudiotest::writeBytes(path, cardaudiotest::wavBytes(22050, 1, frames)));
            paths.append(path);
        }
        return paths;
    }

    void drop(const QStringList &paths)
    {
        // The application's own drag payload carries plain file paths; dropEventProc is called
        // with an invalid index, as for a drop below the last row.
        kyv::vyro::data::MimeData payload(nullptr);
        payload.m_filePaths = paths;
        list.dropEventProc(QModelIndex(), &payload);
    }

    QStringList cardFiles() const
    {
        // Hidden files are listed as well, and the list is sorted, so the comparison takes in
        // every file regardless of directory order.
        QStringList files = cards.musicDir(QStringLiteral("CARD")).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }

    // Constructed before the list, so the settings already point at the temporary folders when the
    // list is built, and destroyed after it, so the settings are restored only once the list is
    // gone.
    cardaudiotest::CardFolders cards;
    cardaudiotest::StripControls strip;
    // Collects the message boxes that the list raises; its shown list and texts() are what the
    // tests check.
    zqtest::MessageBoxRecorder boxes;
    std::unique_ptr<KeyboardCommunicator> comm;
    CardAudioPlayOnlyTreeView list;
};

}  // namespace

TEST_F(CardAudioCopyTest, DroppedWavFilesAreCopiedOnTheWorkerAndEnteredInTheDirectory)
{
    const QStringList paths = computerWavs({3000, 4000, 5000});
    QSignalSpy registered(&list, &CardAudioPlayOnlyTreeView::newCommandRegistered);
    QSignalSpy started(&list, &CardAudioPlayOnlyTreeView::commandStarted);
    QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);
    QSignalSpy reloads(&list, &CardAudioPlayOnlyTreeView::allReloadRequired);
    QSignalSpy heavy(comm.get(), &KeyboardCommunicator::newHeavyCommandRegistered);

    drop(paths);

    // Both counts are already final straight after the drop: the commands are registered while the
    // drop is handled, and each one counts as heavy.
    EXPECT_EQ(registered.count(), 3);
    EXPECT_EQ(heavy.count(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 3; }, 60000));
    ASSERT_EQ(started.count(), 3);
    // The starts come in drop order, so the queue runs the copies one at a time in that order.
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("Importing \"wave 1.wav\""));
    EXPECT_EQ(started.at(1).at(0).toString(), QStringLiteral("Importing \"wave 2.wav\""));
    EXPECT_EQ(started.at(2).at(0).toString(), QStringLiteral("Importing \"wave 3.wav\""));
    // Each finished copy asks for one full reload.
    EXPECT_EQ(reloads.count(), 3);
    for (const QList<QVariant> &args : finished)
        EXPECT_EQ(args.at(0).value<FileCopyCommandResult>().errorCode, CommandErrorCode::None);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The project's reader loads the card's directory with three more play-only entries,
    // each naming a file on the card.
    const QList<cardaudiotest::CardAudioInfo> entries = cards.entriesOf(QStringLiteral("CARD"));
    // The two original entries plus the three copies; the new entries are appended after the old
    // ones at positions 2 to 4.
    ASSERT_EQ(entries.size(), 5);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(entries.at(i).m_audioType, 2);
        EXPECT_TRUE(cards.musicDir(QStringLiteral("CARD")).exists(entries.at(i).audioFileName()));
    }
    list.reload();
    // Five entries minus the type-0 recording give four rows.
    EXPECT_EQ(list.model()->rowCount(), 4);
}

TEST_F(CardAudioCopyTest, CancellingTheSecondCopyLeavesNoPartialFileAndTheFirstEntryIntact)
{
    // 400000 frames make the second conversion long enough for progress to be reported while it
    // runs.
    const QStringList paths = computerWavs({3000, 400000, 3000});
    // The user cancels while the second copy converts (reported from the worker, so the
    // cancel lands while it runs).
    int built = 0;
    // Atomic because the progress slot runs on the worker thread, while the test thread reads the
    // flag.
    std::atomic<bool> canceled{false};
    CardCopyHookedFactory factory;
    // The commands are built during the drop in drop order, so the second one built is the copy of
    // the 400000-frame file.
    factory.hook = [&](AbstractCommand *command) {
        if (++built != 2)
            return;
        auto *copy = qobject_cast<kyv::vyro::comm::WaveFileCopyToSdCommand *>(command);
        // A failing assert only returns from the lambda, but it still marks the test as failed.
        ASSERT_NE(copy, nullptr);
        QObject::connect(
            copy, &kyv::vyro::comm::WaveFileCopyToSdCommand::progress2, copy,
            [&] {
                // Progress fires many times; exchange makes sure the cancel is emitted only once.
                if (!canceled.exchange(true))
                    emit strip.cancelClicked();
            },
            Qt::DirectConnection);
    };
    // Installed only around the drop because that is where the commands are built; it is cleared
    // before the factory goes out of scope.
    SdCardCommandFactory::setInstance(&factory);
    QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);

    drop(paths);
    SdCardCommandFactory::setInstance(nullptr);

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 3; }, 60000));
    EXPECT_TRUE(canceled.load());
    // Only the first two results are checked; the third command must still finish for the wait to
    // end.
    EXPECT_EQ(finished.at(0).at(0).value<FileCopyCommandResult>().errorCode, CommandErrorCode::None);
    EXPECT_EQ(finished.at(1).at(0).value<FileCopyCommandResult>().errorCode, CommandErrorCode::Canceled);
    // A cancel shows nothing.
    EXPECT_TRUE(boxes.shown.isEmpty());

    const QList<cardaudiotest::CardAudioInfo> entries = cards.entriesOf(QStringLiteral("CARD"));
    // Only the first copy was entered: the two original entries plus one.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(1).m_fileName, QStringLiteral("_OLD0000"));
    const QString firstCopy = entries.at(2).audioFileName();
    // The first copy's audio file, the two original audio files and the directory file; the
    // cancelled copy left no file behind.
    QStringList expected{firstCopy, QStringLiteral("REC1.WV7"), QStringLiteral("VALKOWAV.DIR"),
                         QStringLiteral("_OLD0000.WV7")};
    expected.sort();
    EXPECT_EQ(cardFiles(), expected);
}

TEST_F(CardAudioCopyTest, OnlyTheApplicationsOwnPayloadIsCopiedAndAFailedCopyIsShownWithItsFileName)
{
    QSignalSpy registered(&list, &CardAudioPlayOnlyTreeView::newCommandRegistered);
    // Files from the desktop are refused.
    QMimeData external;
    external.setUrls({QUrl::fromLocalFile(computerWavs({100}).first())});
    list.dropEventProc(QModelIndex(), &external);
    EXPECT_EQ(registered.count(), 0);
    EXPECT_FALSE(list.acceptDropFromExternal());

    const QString notWave = cards.pcPath() + QStringLiteral("/notes.wav");
    ASSERT_TRUE(cardaudiotest::writeBytes(notWave, "this is no wave file at all, just text"));
    QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);
    // A file that is not a WAV is still taken from the application's payload; the copy command
    // runs and fails, and no entry is added.
    drop({notWave});
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    // Lets the message box that follows the failure be shown before its text is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(
        boxes.texts(),
        QStringList({QStringLiteral("File Format Error\nnotes.wav\nIt is not a WAVE file.\nWAVE files of "
                                    "integer PCM samples with 8, 16, 24 or 32 bits, up to 5999 seconds "
                                    "long, are taken.")}));
    EXPECT_EQ(cards.entriesOf(QStringLiteral("CARD")).size(), 2);
}

TEST_F(CardAudioCopyTest, ARefusedWaveFileSaysWhyAndWhatIsTaken)
{
    using kyv::vyro::file::WaveFileHeader;
    const auto header = [](quint32 dataSize, quint32 rate, quint16 bits, quint16 channels) {
        return WaveFileHeader::createHeader(dataSize, rate, bits, channels, WaveFileHeader::SmplChunkData());
    };
    QByteArray floats = header(800, 44100, 32, 2) + QByteArray(800, '\0');
    // Offset 20 of the standard RIFF layout is the fmt chunk's format tag, so the integer PCM tag
    // is overwritten with the float one.
    floats[20] = char(WaveFileHeader::kFormatFloat);
    const QString taken = QStringLiteral(
        "WAVE files of integer PCM samples with 8, 16, 24 or 32 bits, up to 5999 seconds long, "
        "are taken.");
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"float.wav", floats,
         QStringLiteral("File Format Error\nfloat.wav\nIts samples are floating-point numbers.\n") + taken},
        {"twelve.wav", header(800, 44100, 12, 2) + QByteArray(800, '\0'),
         QStringLiteral("File Format Error\ntwelve.wav\nIts samples have 12 bits.\n") + taken},
        // 6000 frames at 1 Hz: one second longer than the player plays.
        {"long.wav", header(6000, 1, 8, 1) + QByteArray(6000, '\x80'),
         QStringLiteral("File Format Error\nlong.wav\nIt plays longer than 5999 seconds.\n") + taken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the spy are reset for each case, so each case sees only its own message
        // and its own finish.
        boxes.shown.clear();
        const QString path = cards.pcPath() + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(cardaudiotest::writeBytes(path, c.bytes));
        QSignalSpy finished(&list, &CardAudioPlayOnlyTreeView::commandFinished);
        drop({path});
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{c.text});
        // Each refused file leaves the directory at its two original entries.
        EXPECT_EQ(cards.entriesOf(QStringLiteral("CARD")).size(), 2);
    }
}

// Uses no fixture: a list that never loaded a card has no target card folder.
TEST(CardAudioCopyWithoutCardTest, ADropBeforeAnyCardWasLoadedCopiesNothing)
{
    // Still needed so that the settings point at temporary mount and wave folders.
    cardaudiotest::CardFolders cards;
    KeyboardCommunicator comm;
    CardAudioPlayOnlyTreeView list;
    list.m_communicator = &comm;
    const QString wave = cards.pcPath() + QStringLiteral("/a.wav");
    ASSERT_TRUE(cardaudiotest::writeBytes(wave, cardaudiotest::wavBytes(44100, 2, 100)));
    QSignalSpy registered(&list, &CardAudioPlayOnlyTreeView::newCommandRegistered);
    kyv::vyro::data::MimeData payload(nullptr);
    payload.m_filePaths = {wave};
    // The first drop comes before any reload; the second comes after a reload with an empty path.
    // Neither may register a command.
    list.dropEventProc(QModelIndex(), &payload);
    list.reload(QDir(QString()));
    list.dropEventProc(QModelIndex(), &payload);
    EXPECT_EQ(registered.count(), 0);
}

#include "moc_cardaudiotesthelpers.cpp"
