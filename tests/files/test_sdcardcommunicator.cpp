/*
 * Tests that KeyboardCommunicator runs each of its three SD-card transfers to the end and that a
 * running card copy obeys the cancel and suspend signals. Page is the caller: the communicator
 * reports start, progress and a FileCopyCommandResult to it, and its own signals cancel or suspend
 * the command. SetUp builds a temporary tree with a card/MUSICDAT folder holding a freshly
 * initialized control file and a pc folder, installs the PlainFiles backend and registers the real
 * factory. HookedFactory wraps that factory so a test can connect to each command before it is
 * queued. It is installed only around the begin call.
 */
#include "audio/wavtestutil.h"

#include "base/types/filecopycommandresult.h"
#include "comm/keyboardcommunicator.h"
#include "files/cardaudiocontrolfile.h"
#include "files/sdaudiofileattribute.h"
#include "files/wavefilecopytosdcommand.h"
#include "files/zqsdcardcommandfactory.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace kyv::vyro::comm;
using kyv::vyro::etc::SdAudioFileAttribute;
using kyv::vyro::file::AbstractFile;
using kyv::vyro::file::CardAudioControlFile;

namespace {

// The caller's side of an SD-card transfer: a receiver for the reports and the controls
// that cancel and suspend it.
class Page : public QObject
{
    Q_OBJECT

public:
    // Every (done, total) pair in arrival order; tests read the last pair, or compare counts to
    // see whether reports stopped.
    QList<QPair<int, int>> progresses;
    FileCopyCommandResult result;
    // Lets the suspend test check that nothing finished without a spy wait, which would run the
    // event loop.
    bool finishedOnce = false;

    KeyboardCommunicator::ConnectInfo info()
    {
        // The fields follow ConnectInfo's order: the receiver with its start, finish and progress
        // slots, then the cancel sender and signal, then the suspend sender and signal. All of
        // them point at this Page, so a test cancels or suspends by emitting the Page's own
        // signals.
        return {this, SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)), SLOT(onProgress(int,int)),
                this, SIGNAL(cancelClicked()),   this, SIGNAL(suspendToggled(bool))};
    }

public slots:
    void onStarted(QVariant) { emit started(); }
    void onFinished(QVariant v)
    {
        // Stored before finished() is emitted, so a spy that wakes on it already sees the result.
        result = v.value<FileCopyCommandResult>();
        finishedOnce = true;
        emit finished();
    }
    void onProgress(int done, int total) { progresses.append({done, total}); }

signals:
    void started();
    void finished();
    void cancelClicked();
    void suspendToggled(bool on);
};

// Keeps the card files writable, so that a failed copy can remove what it wrote.
class PlainFiles : public SdAudioFileAttribute::Backend
{
public:
    // Both hooks do nothing, so whatever the attribute layer would do to a card file is skipped.
    void detach(const QString &) override {}
    void attach(const QString &) override {}
};

// The file layer's factory, with a hook on each command it builds, before the
// communicator wires and queues it.
class HookedFactory : public SdCardCommandFactory
{
public:
    // Called with each command as it is built; when empty, commands pass through untouched.
    std::function<void(AbstractCommand *)> hook;

    CommandPointer createFileCopy(const QString &sourcePath, const QString &name, const QString &suffix,
                                  const QDir &destinationFolder, quint64 byteLimit) const override
    {
        return hooked(m_real.createFileCopy(sourcePath, name, suffix, destinationFolder, byteLimit));
    }
    CommandPointer createWaveFileCopyToSd(const QString &sourcePath, const QDir &cardFolder, int playOnlyIndex,
                                          quint64 byteLimit) const override
    {
        return hooked(m_real.createWaveFileCopyToSd(sourcePath, cardFolder, playOnlyIndex, byteLimit));
    }
    CommandPointer createRecordedAudioExport(const QString &cardFilePath, const QString &exportName,
                                             const QDir &exportFolder, quint64 byteLimit) const override
    {
        return hooked(m_real.createRecordedAudioExport(cardFilePath, exportName, exportFolder, byteLimit));
    }
    // Forwarded as is, since it wires controls to a command rather than building one.
    bool connectConversionControls(AbstractCommand *command, QObject *canceller, const char *cancelSignal,
                                   QObject *suspender, const char *suspendSignal) const override
    {
        return m_real.connectConversionControls(command, canceller, cancelSignal, suspender, suspendSignal);
    }

private:
    CommandPointer hooked(const CommandPointer &command) const
    {
        // Runs before the command is returned, so the connections the hook makes exist before the
        // communicator wires and queues the command.
        if (hook)
            hook(command.data());
        return command;
    }
    kyv::vyro::file::ZqSdCardCommandFactory m_real;
};

class SdCardCommunicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // Each test starts with the real factory. One test clears it, and TearDown registers it
        // again for the next test.
        kyv::vyro::file::registerSdCardCommandFactory();
        // Set before any card write, so a failed copy can delete what it wrote.
        SdAudioFileAttribute::setBackend(&m_plain);
        QDir root(m_tmp.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("card/MUSICDAT")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("pc")));
        m_card = QDir(root.filePath(QStringLiteral("card/MUSICDAT")));
        m_pc = QDir(root.filePath(QStringLiteral("pc")));
        CardAudioControlFile directory;
        directory.initialize();
        // Card copies record their files in this control file, so tests count its entries to see
        // whether a copy was registered.
        ASSERT_EQ(directory.saveToFile(directoryPath()), AbstractFile::Error::None);
        m_comm = std::make_unique<KeyboardCommunicator>();
    }
    void TearDown() override
    {
        // The communicator goes first, so no command of its is left using the backend or the
        // temporary folders after they are gone.
        m_comm.reset();
        SdAudioFileAttribute::setBackend(nullptr);
        kyv::vyro::file::registerSdCardCommandFactory();
    }

    QString directoryPath() const { return m_card.absoluteFilePath(CardAudioControlFile::fileName); }
    // Reloads from disk on each call, so the count reflects what the last command saved. A failed
    // load is recorded by EXPECT without aborting the test.
    int directoryEntries() const
    {
        CardAudioControlFile directory;
        directory.initialize();
        EXPECT_EQ(directory.loadFromFile(directoryPath()), AbstractFile::Error::None);
        return directory.count();
    }
    // Hidden files are listed too, so any leftover of a canceled copy shows up.
    QStringList cardFiles() const { return m_card.entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Mono 16-bit at 22050 Hz: it passes the stereo and sample-rate steps of the card copy.
    QString monoWav(int frames)
    {
        std::vector<qint64> samples;
        for (int i = 0; i < frames; ++i)
            samples.push_back(qint64(std::lround(20000 * std::sin(i * 0.05))));
        const QString path = m_pc.absoluteFilePath(QStringLiteral("take.wav"));
        EXPECT_TRUE(wavtest::writeFile(path, wavtest::pcmWav(16, 1, 22050, samples)));
        return path;
    }

    static bool waitFor(QSignalSpy &spy)
    {
        // The count is checked first because the signal may already have fired before the wait
        // starts. The wait allows up to 60 s.
        return spy.count() > 0 || spy.wait(60000);
    }

    // Starts a card copy whose command calls atStage4 on the worker at each report of
    // its sample-rate conversion (the longest step).
    void startCardCopy(Page &page, const QString &source, std::function<void()> atStage4)
    {
        HookedFactory factory;
        factory.hook = [atStage4](AbstractCommand *command) {
            auto *copy = qobject_cast<WaveFileCopyToSdCommand *>(command);
            ASSERT_NE(copy, nullptr);
            // With a direct connection the handler runs in the thread that emits progress2, while
            // the conversion is still going. atStage4 is copied in, so the handler outlives this
            // method, but whatever the caller's lambda references must outlive the command.
            QObject::connect(copy, &WaveFileCopyToSdCommand::progress2, copy, [copy, atStage4] {
                if (copy->stage() == 4)
                    atStage4();
            }, Qt::DirectConnection);
        };
        // The factory is a local, so it has to build the command during begin. It is cleared
        // before the assert, so a failed begin leaves no dangling instance behind.
        SdCardCommandFactory::setInstance(&factory);
        KeyboardCommunicator::ConnectInfo info = page.info();
        const bool begun = m_comm->beginWaveFileCopyToSd(source, m_card, -1, FileCopyCommand::NoLimit,
                                                         QStringLiteral("Importing"), info);
        SdCardCommandFactory::setInstance(nullptr);
        ASSERT_TRUE(begun);
    }

    QTemporaryDir m_tmp;
    QDir m_card;
    QDir m_pc;
    PlainFiles m_plain;
    std::unique_ptr<KeyboardCommunicator> m_comm;
};

}  // namespace

TEST_F(SdCardCommunicatorTest, EachCallCompletesItsTransferAndReportsProgress)
{
    // 20000 frames of mono 16-bit, so the file is about 40000 bytes and larger than the file
    // copy's 1000-byte limit.
    const QString source = monoWav(20000);
    // A card recording is 16-bit stereo.
    std::vector<qint64> stereo;
    for (int i = 0; i < 40000; ++i)
        stereo.push_back(qint64(std::lround(8000 * std::sin(i * 0.03))));
    // The recording is put straight into the card folder for the export case to read.
    ASSERT_TRUE(wavtest::writeFile(m_card.absoluteFilePath(QStringLiteral("REC.WV7")),
                                   wavtest::pcmWav(16, 2, 22050, stereo)));
    struct Case {
        const char *name;
        std::function<bool(KeyboardCommunicator::ConnectInfo &)> begin;
        QString expectedFile;  // absolute path of what the transfer makes
        // The final report expected. The file copy counts bytes up to its limit, while the other
        // two transfers report on a scale of 100.
        QPair<int, int> lastProgress;
    };
    const Case cases[] = {
        {"file copy",
         [&](auto &info) {
             return m_comm->beginFileCopy(source, QStringLiteral("Copy"), QStringLiteral(".WAV"), m_pc, 1000,
                                          QStringLiteral("Exporting"), info);
         },
         m_pc.absoluteFilePath(QStringLiteral("Copy.WAV")), {1000, 1000}},
        {"wave file to the card",
         [&](auto &info) {
             return m_comm->beginWaveFileCopyToSd(source, m_card, -1, FileCopyCommand::NoLimit,
                                                  QStringLiteral("Importing"), info);
         },
         QString(), {100, 100}},
        {"recording to the computer",
         [&](auto &info) {
             return m_comm->beginRecordedAudioExport(m_card.absoluteFilePath(QStringLiteral("REC.WV7")),
                                                     QStringLiteral("REC1"), m_pc, FileCopyCommand::NoLimit,
                                                     QStringLiteral("Exporting"), info);
         },
         m_pc.absoluteFilePath(QStringLiteral("REC1.WAV")), {100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        QSignalSpy finished(&page, &Page::finished);
        QSignalSpy heavy(m_comm.get(), &KeyboardCommunicator::newHeavyCommandRegistered);
        KeyboardCommunicator::ConnectInfo info = page.info();
        ASSERT_TRUE(c.begin(info));
        // Checked right after begin with no event loop in between, so the command must be
        // registered during begin itself.
        EXPECT_EQ(heavy.count(), 1);
        ASSERT_TRUE(waitFor(finished));
        EXPECT_EQ(page.result.errorCode, CommandErrorCode::None);
        ASSERT_FALSE(page.progresses.isEmpty());
        EXPECT_EQ(page.progresses.last(), c.lastProgress);
        // An empty expectedFile means the card copy chooses its own name, so the check looks at
        // the folder and the directory entry instead of a path.
        if (c.expectedFile.isEmpty()) {
            // Only the card case adds to the control file, so exactly one entry is expected.
            EXPECT_EQ(directoryEntries(), 1);
            EXPECT_TRUE(QFileInfo(page.result.destinationPath).dir() == m_card);
            EXPECT_TRUE(QFileInfo::exists(page.result.destinationPath));
        } else {
            EXPECT_EQ(page.result.destinationPath, c.expectedFile);
            EXPECT_TRUE(QFileInfo::exists(c.expectedFile));
        }
    }
    // The byte limit of 1000 cut the copy short.
    EXPECT_EQ(QFileInfo(m_pc.absoluteFilePath(QStringLiteral("Copy.WAV"))).size(), 1000);
}

TEST_F(SdCardCommunicatorTest, CancelDuringTheSampleRateConversionLeavesNoFile)
{
    Page page;
    QSignalSpy finished(&page, &Page::finished);
    // Atomic because it is written on the worker and read on the test thread.
    std::atomic<bool> canceled{false};
    // The user cancels at the conversion's first report (from the worker, so that it
    // lands while the conversion runs).
    startCardCopy(page, monoWav(200000), [&] {
        // exchange lets only the first stage-4 report cancel; later reports do nothing.
        if (!canceled.exchange(true))
            emit page.cancelClicked();
    });

    ASSERT_TRUE(waitFor(finished));
    EXPECT_TRUE(canceled.load()) << "the conversion was reached";
    EXPECT_EQ(page.result.errorCode, CommandErrorCode::Canceled);
    // Only the control file is left; the partial card file was deleted.
    EXPECT_EQ(cardFiles(), QStringList{CardAudioControlFile::fileName});
    EXPECT_EQ(directoryEntries(), 0);
}

TEST_F(SdCardCommunicatorTest, SuspendPausesTheRunningConversionUntilResumed)
{
    Page page;
    QSignalSpy finished(&page, &Page::finished);
    std::atomic<bool> suspended{false};
    startCardCopy(page, monoWav(200000), [&] {
        if (!suspended.exchange(true))
            emit page.suspendToggled(true);
    });
    // Waits until the worker has asked for the suspend.
    ASSERT_TRUE(QTest::qWaitFor([&] { return suspended.load(); }, 60000));

    // The conversion sleeps: once the reports already on their way have arrived, nothing
    // more is reported and nothing finishes.
    QTest::qWait(200);
    // The first wait drains reports already queued; this count is the baseline for the second
    // wait.
    const qsizetype reports = page.progresses.size();
    QTest::qWait(300);
    EXPECT_EQ(page.progresses.size(), reports);
    EXPECT_FALSE(page.finishedOnce);
    ASSERT_FALSE(page.progresses.isEmpty());
    EXPECT_LT(page.progresses.last().first, 85) << "paused before the copy to the card";

    emit page.suspendToggled(false);
    ASSERT_TRUE(waitFor(finished));
    EXPECT_EQ(page.result.errorCode, CommandErrorCode::None);
    EXPECT_EQ(directoryEntries(), 1);
    // Further reports after the resume show that the conversion carried on.
    EXPECT_GT(page.progresses.size(), reports);
}

TEST_F(SdCardCommunicatorTest, WithoutARegisteredFactoryNothingIsQueued)
{
    // Removes the factory the fixture registered, so begin has none to use.
    SdCardCommandFactory::setInstance(nullptr);
    Page page;
    QSignalSpy heavy(m_comm.get(), &KeyboardCommunicator::newHeavyCommandRegistered);
    KeyboardCommunicator::ConnectInfo info = page.info();
    // A real source file exists, so a false result comes only from the missing factory.
    EXPECT_FALSE(m_comm->beginFileCopy(monoWav(10), QStringLiteral("x"), QStringLiteral(".WAV"), m_pc,
                                       FileCopyCommand::NoLimit, QStringLiteral("t"), info));
    EXPECT_EQ(heavy.count(), 0);
    // Registered again right away, even though TearDown does the same.
    kyv::vyro::file::registerSdCardCommandFactory();
}

#include "test_sdcardcommunicator.moc"
