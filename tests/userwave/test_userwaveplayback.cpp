#include "userwave/userwaveconvertgaindialog.h"
#include "userwave/userwaveconvertwidget.h"
#include "userwave/userwaveplayer.h"

#include "base/settings.h"
#include "editor/splitpointeditor.h"
#include "messageboxrecorder.h"
#include "ui/messagedialog.h"
#include "ui/savefilenamegetter.h"
#include "ui/waitingnotifierwindow.h"
#include "userwavetesthelpers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using kyv::vyro::etc::SaveFileNameGetter;
using kyv::vyro::file::WaveFileHeader;
using kyv::vyro::gui::MessageDialog;
using kyv::vyro::gui::UserWaveConvertWidget;
using kyv::vyro::gui::UserWavePlayer;
using kyv::vyro::gui::WaitingNotifierWindow;

namespace {

// Records what the page asks of its player.
class UwPlaybackFakePlayer;

struct UwPlaybackLog {
    QStringList played;
    int stops = 0;
    bool refuse = false;
    UserWavePlayer::Failure refusal = UserWavePlayer::Failure::NoAudioOutput;
    UwPlaybackFakePlayer *current = nullptr;
};

class UwPlaybackFakePlayer : public UserWavePlayer
{
public:
    explicit UwPlaybackFakePlayer(UwPlaybackLog *log)
        : m_log(log)
    {
        m_log->current = this;
    }
    ~UwPlaybackFakePlayer() override
    {
        if (m_log->current == this)
            m_log->current = nullptr;
    }
    bool play(const QString &path) override
    {
        m_log->played.append(path);
        if (m_log->refuse)
            setFailure(m_log->refusal);
        return !m_log->refuse;
    }
    void stop() override { ++m_log->stops; }
    // The sound's output fails while it plays.
    void fail()
    {
        setFailure(Failure::SoundFailed);
        emit failed();
    }

private:
    UwPlaybackLog *m_log;
};

constexpr quint32 kUwPlaybackFrames = 210000;

qint16 uwPlaybackSample(quint32 n, int c)
{
    return qint16(int(n % 1000) * 20 - 10000 + c);
}

}  // namespace

class UserWavePlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageDialog::initialize();
        WaitingNotifierWindow::setSuppression(true);
        ASSERT_TRUE(folder.isValid());
        kyv::vyro::etc::Settings::get()->m_waveDataDirectory = folder.filePath("wave");
        UserWaveConvertWidget::setPlayerFactory(
            [this] { return std::make_unique<UwPlaybackFakePlayer>(&log); });
        UserWaveConvertWidget::setGainDialogRunner(
            [](kyv::vyro::gui::UserWaveConvertGainDialog *) { return 1; });
        SaveFileNameGetter::setDialog([this](QWidget *, const QString &, const QString &, const QString &,
                                             QString *, QFileDialog::Options) { return exportPath; });
        page = std::make_unique<UserWaveConvertWidget>();
        format = page->findChild<QComboBox *>("format");
        editor = page->findChild<kyv::ted::gui::SplitPointEditor *>("splitPointEditor");
        // 42819 Hz stereo: the page keeps the samples as they are.
        const QString path = folder.filePath("wave.wav");
        ASSERT_TRUE(userwavetest::writeBytes(
            path,
            userwavetest::wavImage(userwavetest::pcm16(kUwPlaybackFrames, 2, uwPlaybackSample), 42819, 16,
                                   2)));
        page->importWavFiles({path});
        QCoreApplication::processEvents();
        format->setCurrentIndex(3);
        ASSERT_TRUE(boxes.shown.isEmpty());
        ASSERT_EQ(page->waveInfo().data.left(16), userwavetest::pcm16(4, 2, uwPlaybackSample));
    }
    void TearDown() override
    {
        page.reset();
        UserWaveConvertWidget::setPlayerFactory({});
        UserWavePlayer::setAudioOutputProbe({});
        UserWaveConvertWidget::setGainDialogRunner({});
        UserWaveConvertWidget::setClock({});
        SaveFileNameGetter::setDialog({});
        WaitingNotifierWindow::setSuppression(false);
    }
    void setSplit(unsigned split, quint32 start, quint32 loop, quint32 end)
    {
        const double full = page->fullResolution();
        // Through the editor's own bars, so that its ordering before an export keeps them.
        editor->setSplitPoint(split, kyv::ted::gui::SplitPointType::Start, start / full);
        editor->setSplitPoint(split, kyv::ted::gui::SplitPointType::Loop, loop / full);
        editor->setSplitPoint(split, kyv::ted::gui::SplitPointType::End, end / full);
        ASSERT_EQ(page->points().at(int(split)), (UserWaveConvertWidget::Point3{start, loop, end}));
    }
    QByteArray frames(quint32 from, quint32 to) const
    {
        return page->waveInfo().data.mid(4 * from, 4 * (to - from));
    }
    QToolButton *button(const char *name) const { return page->findChild<QToolButton *>(name); }

    QTemporaryDir folder;
    zqtest::MessageBoxRecorder boxes;
    UwPlaybackLog log;
    std::unique_ptr<UserWaveConvertWidget> page;
    QComboBox *format = nullptr;
    kyv::ted::gui::SplitPointEditor *editor = nullptr;
    QString exportPath;
};

TEST_F(UserWavePlaybackTest, CreateWaveData)
{
    setSplit(0, 1000, 1000, 1100);
    setSplit(1, 2000, 2050, 2100);
    setSplit(2, 3000, 3100, 3100);  // empty loop section
    setSplit(3, 5000, 4000, 4500);  // end before start
    setSplit(4, 0, 0, 200000);
    int duration = -1;
    // Loop at the start: the range eleven times.
    EXPECT_EQ(page->createWaveData(0, 10, false, false, false, &duration), frames(1000, 1100).repeated(11));
    EXPECT_EQ(duration, int(1100 * 1000 / 42819));
    EXPECT_EQ(page->createWaveData(1, 2, false, false, false, nullptr),
              frames(2000, 2100) + frames(2050, 2100) + frames(2050, 2100));
    EXPECT_EQ(page->createWaveData(2, 10, false, false, false, nullptr), frames(3000, 3100));
    // The head runs backwards, so it is empty; the loop section still repeats.
    EXPECT_EQ(page->createWaveData(3, 2, false, false, false, nullptr), frames(4000, 4500).repeated(2));
    // From the earlier point: the loop lies before the start.
    EXPECT_EQ(page->createWaveData(3, 0, false, true, false, nullptr), frames(4000, 4500));
    // Up to the cap: a long loop stops once the result has passed 5,242,880 bytes.
    const QByteArray capped = page->createWaveData(4, 10, false, false, false, &duration);
    EXPECT_EQ(capped.size(), 7 * 800000);
    EXPECT_EQ(duration, int(quint64(7 * 200000) * 1000 / 42819));
    // The looper: frame 0 to split 5's end, then the same range again.
    EXPECT_EQ(page->createWaveData(-1, 1, false, false, false, nullptr).size(), 2 * 800000);
    // The whole buffer, and the test file's plain 44-byte header.
    EXPECT_EQ(page->createWaveData(-2, 0, false, false, false, nullptr).size(), 4 * 205000);
    const QByteArray withHeader = page->createWaveData(0, 0, true, false, false, nullptr);
    EXPECT_EQ(withHeader.size(), 44 + 400);
    EXPECT_TRUE(withHeader.startsWith("RIFF"));
    EXPECT_TRUE(page->createWaveData(5, 10, false, false, false, nullptr).isEmpty());
    // A test file is that header and the samples of the playback copy.
    const QString test = page->createTestWaveFile(0, 0, nullptr);
    WaveFileHeader header;
    ASSERT_EQ(header.parse(test), kyv::vyro::file::WaveParseResult::Success);
    EXPECT_EQ(header.m_dataOffset, 44u);
    EXPECT_EQ(header.m_dataSize, 400u);
}

TEST_F(UserWavePlaybackTest, PlayButtons)
{
    setSplit(0, 1000, 1000, 1100);
    QSignalSpy disabling(page.get(), &UserWaveConvertWidget::disablingModeChangeRequired);
    QSignalSpy enabling(page.get(), &UserWaveConvertWidget::enablingModeChangeRequired);
    QToolButton *split1 = button("playSplit1");
    QToolButton *split2 = button("playSplit2");
    QToolButton *looper = button("playLooper");
    EXPECT_FALSE(split1->property("PLAYING").isValid());

    split1->click();
    EXPECT_TRUE(split1->property("PLAYING").toBool());
    ASSERT_EQ(log.played.size(), 1);
    EXPECT_FALSE(format->isEnabled());
    EXPECT_FALSE(button("newButton")->isEnabled());
    EXPECT_FALSE(button("saveButton")->isEnabled());
    EXPECT_EQ(disabling.count(), 1);
    EXPECT_EQ(enabling.count(), 6);  // the stop before the start

    // Another button stops the first and starts itself.
    enabling.clear();
    split2->click();
    EXPECT_FALSE(split1->property("PLAYING").toBool());
    EXPECT_TRUE(split2->property("PLAYING").toBool());
    EXPECT_EQ(log.stops, 1);
    EXPECT_EQ(log.played.size(), 2);
    EXPECT_EQ(disabling.count(), 2);

    // The playing button stops everything: six enabling signals.
    enabling.clear();
    split2->click();
    EXPECT_FALSE(split2->property("PLAYING").toBool());
    EXPECT_EQ(enabling.count(), 6);
    EXPECT_EQ(disabling.count(), 2);
    EXPECT_TRUE(format->isEnabled());
    EXPECT_TRUE(button("newButton")->isEnabled());
    EXPECT_FALSE(log.current);

    EXPECT_TRUE(boxes.shown.isEmpty());

    // A sound whose output fails on its way leaves the page idle and says so.
    looper->click();
    ASSERT_TRUE(log.current);
    EXPECT_TRUE(looper->property("PLAYING").toBool());
    log.current->fail();
    QCoreApplication::processEvents();
    EXPECT_FALSE(looper->property("PLAYING").toBool());
    EXPECT_TRUE(format->isEnabled());
    EXPECT_EQ(boxes.texts(),
              QStringList{"The test sound could not be played: the audio output reported an error."});
    // One that cannot start at all too, at once, saying why.
    boxes.shown.clear();
    log.refuse = true;
    enabling.clear();
    split1->click();
    EXPECT_FALSE(split1->property("PLAYING").toBool());
    EXPECT_TRUE(format->isEnabled());
    EXPECT_EQ(enabling.count(), 7);
    EXPECT_EQ(boxes.texts(), QStringList{"No audio output is available: the test sound cannot be played."});

    // The report of a sound already stopped says nothing and stops nothing.
    boxes.shown.clear();
    log.refuse = false;
    split1->click();
    ASSERT_TRUE(log.current);
    log.current->fail();
    looper->click();  // stops the failed sound before its report arrives
    QCoreApplication::processEvents();
    EXPECT_TRUE(looper->property("PLAYING").toBool());
    EXPECT_TRUE(boxes.shown.isEmpty());
    looper->click();
}

// Without an audio output the system's player does not start, so the page says at once
// that no audio output is available instead of staying locked for the sound's length.
TEST_F(UserWavePlaybackTest, WithoutAnAudioOutputThePageSaysSoAtOnce)
{
    UserWavePlayer::setAudioOutputProbe([] { return false; });
    UserWaveConvertWidget::setPlayerFactory({});
    setSplit(0, 1000, 1000, 1100);
    QSignalSpy disabling(page.get(), &UserWaveConvertWidget::disablingModeChangeRequired);
    button("playSplit1")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"No audio output is available: the test sound cannot be played."});
    EXPECT_FALSE(button("playSplit1")->property("PLAYING").toBool());
    EXPECT_TRUE(format->isEnabled());
    EXPECT_TRUE(button("saveButton")->isEnabled());
    EXPECT_EQ(disabling.count(), 0);
    UserWavePlayer::setAudioOutputProbe({});
}

TEST_F(UserWavePlaybackTest, Export)
{
    setSplit(0, 1000, 1500, 2000);
    setSplit(1, 3000, 2500, 3500);  // loop before start
    setSplit(2, 4000, 4000, 4500);
    setSplit(3, 5000, 5000, 5500);
    setSplit(4, 6000, 6000, 9000);
    page->gainDialog()->findChild<QDoubleSpinBox *>("gain")->setValue(50.0);
    exportPath = folder.filePath("out/Take.WAV");
    QDir().mkpath(folder.filePath("out"));
    // What a killed export left goes; the user's files beside the export stay, whatever
    // their names.
    for (const char *name : {"out/.zqsave-Xy12Zq.part", "out/Take.WAV.Xy12Zq", "out/Other.WAV.Xy12Zq"}) {
        QFile stale(folder.filePath(name));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    QMetaObject::invokeMethod(page.get(), "saveWavFile");
    QCoreApplication::processEvents();
    ASSERT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath("out/.zqsave-Xy12Zq.part")));
    EXPECT_TRUE(QFile::exists(folder.filePath("out/Take.WAV.Xy12Zq")));
    EXPECT_TRUE(QFile::exists(folder.filePath("out/Other.WAV.Xy12Zq")));

    struct Row {
        QString path;
        quint32 dataFrames;
        quint32 loopStart;
        quint32 loopEnd;
        quint32 firstFrame;
    };
    const QList<Row> rows = {
        {"out/Take.WAV", 205000, 0, 9000, 0},
        {"out/Take-splits/Take-1.WAV", 1000, 500, 1000, 1000},
        {"out/Take-splits/Take-2.WAV", 1000, 0, 1000, 2500},
        {"out/Take-splits/Take-5.WAV", 3000, 0, 3000, 6000},
    };
    for (const Row &row : rows) {
        const QString path = folder.filePath(row.path);
        WaveFileHeader header;
        ASSERT_EQ(header.parse(path), kyv::vyro::file::WaveParseResult::Success) << row.path.toStdString();
        EXPECT_EQ(header.m_dataOffset, 112u);
        EXPECT_EQ(header.m_dataSize, 4 * row.dataFrames) << row.path.toStdString();
        EXPECT_EQ(header.m_sampleRate, 42819u);
        ASSERT_EQ(header.m_smplChunkData.loops.size(), 1);
        EXPECT_EQ(header.m_smplChunkData.loops.first(), (WaveFileHeader::Loop{row.loopStart, row.loopEnd}))
            << row.path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.mid(112, 8),
                  UserWaveConvertWidget::changeWaveGain(frames(row.firstFrame, row.firstFrame + 2), 0.5))
            << row.path.toStdString();
    }
    EXPECT_EQ(QDir(folder.filePath("out/Take-splits")).entryList(QDir::Files).size(), 5);

    // A second export goes to a folder named with the time.
    UserWaveConvertWidget::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(1, 2, 3, 45)); });
    QMetaObject::invokeMethod(page.get(), "saveWavFile");
    EXPECT_EQ(QDir(folder.filePath("out/Take-splits@261215-010203-045")).entryList(QDir::Files).size(), 5);

    // A file that cannot be written ends the export with one message, leaving nothing.
    exportPath = folder.filePath("blocked/B.WAV");
    QDir().mkpath(exportPath);
    QMetaObject::invokeMethod(page.get(), "saveWavFile");
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, "File Write Error\nB.WAV");
    EXPECT_TRUE(QDir(folder.filePath("blocked/B-splits")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("blocked/B-splits")));
    EXPECT_TRUE(QDir(folder.filePath("blocked"))
                    .entryList({"*.WAV.*", ".*WAV*"}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

// The page while a split plays, for a look; run when ZQ_GRAB_DIR is set.
TEST_F(UserWavePlaybackTest, GrabWhilePlaying)
{
    const QByteArray dir = qgetenv("ZQ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    setSplit(1, 2000, 2050, 2100);
    page->resize(760, 420);
    page->show();
    button("playSplit2")->click();
    page->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/userwave-playing.png"));
    button("playSplit2")->click();
}

// The system's player is loaded the first time one is made. Whatever the machine's audio,
// a sound of a file that cannot be read starts and then reports its failure, so the page
// goes idle again; a player deleted while its sound is loading reports nothing after.
TEST(UserWaveSystemPlayerTest, LoadsOnFirstUseAndReportsAFailedSound)
{
    QTemporaryDir dir;
    const QString notAWave = dir.filePath(QStringLiteral("broken.wav"));
    ASSERT_TRUE(userwavetest::writeBytes(notAWave, QByteArray("RIFF this is no wave")));

    // As on a machine with an audio output, whatever this one has.
    UserWavePlayer::setAudioOutputProbe([] { return true; });
    std::unique_ptr<UserWavePlayer> player = UserWavePlayer::createDefault();
    ASSERT_NE(player, nullptr);
    QSignalSpy failed(player.get(), &UserWavePlayer::failed);
    ASSERT_TRUE(player->play(notAWave)) << "the system player did not load";
    EXPECT_TRUE(failed.count() > 0 || failed.wait(60000));
    EXPECT_EQ(player->failure(), UserWavePlayer::Failure::SoundFailed);
    player->stop();

    std::unique_ptr<UserWavePlayer> second = UserWavePlayer::createDefault();
    QSignalSpy secondFailed(second.get(), &UserWavePlayer::failed);
    EXPECT_TRUE(second->play(notAWave));
    second.reset();
    QCoreApplication::processEvents();

    // Without an output no sound starts, and the player says why.
    UserWavePlayer::setAudioOutputProbe([] { return false; });
    std::unique_ptr<UserWavePlayer> silent = UserWavePlayer::createDefault();
    EXPECT_FALSE(silent->play(notAWave));
    EXPECT_EQ(silent->failure(), UserWavePlayer::Failure::NoAudioOutput);
    UserWavePlayer::setAudioOutputProbe({});
}

// A machine without a sound server: trying a sound prints nothing, the page says itself
// that no audio output is available. The player is tried in a process of its own, since
// Qt Multimedia looks for the server once per process.
TEST(UserWaveSystemPlayerTest, WithoutASoundServerNothingIsPrinted)
{
    if (qEnvironmentVariableIsSet("ZQ_TRY_PLAYER_HERE")) {
        QTemporaryDir dir;
        const QString notAWave = dir.filePath(QStringLiteral("broken.wav"));
        ASSERT_TRUE(userwavetest::writeBytes(notAWave, QByteArray("RIFF this is no wave")));
        std::unique_ptr<UserWavePlayer> player = UserWavePlayer::createDefault();
        player->play(notAWave);
        player->stop();
        return;
    }
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQ_TRY_PLAYER_HERE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No server to be found, whatever this machine runs.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none")));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime.path());
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UserWaveSystemPlayerTest.WithoutASoundServerNothingIsPrinted")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    const QByteArray err = child.readAllStandardError();
    EXPECT_TRUE(err.trimmed().isEmpty()) << err.toStdString();
}
