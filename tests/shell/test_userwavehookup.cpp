// The User Wave Convert page inside the main window: its place in the page stack, the
// mode lock and the closing question, with a WAV dropped on the page as a musician would.
#include "base/settings.h"
#include "files/audio/wavefileheader.h"
#include "files/zqdatafilefactory.h"
#include "mainwindowstart.h"
#include "messageboxrecorder.h"
#include "shell/mainwindow.h"
#include "simkeyboardtest.h"
#include "ui/waitingnotifierwindow.h"
#include "userwave/userwaveconvertwidget.h"
#include "userwave/userwaveplayer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using kyv::vyro::gui::MainWindow;
using kyv::vyro::gui::UserWaveConvertWidget;
using kyv::vyro::gui::UserWavePlayer;

// A test sound that plays until it is stopped, without an audio device.
class SilentPlayer : public UserWavePlayer
{
public:
    bool play(const QString &) override { return true; }
    void stop() override {}
};

// Each test starts from a fresh main window, shown and started, whose main data directory is a
// temporary directory removed when the fixture ends.
class UserWaveHookupTest : public zqtest::SimKeyboardTest
{
protected:
    UserWaveHookupTest() : SimKeyboardTest(Communicator::Process) {}

    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        kyv::vyro::file::registerDataFileFactory();
        kyv::vyro::gui::MessageDialog::initialize();
        // The waiting windows stay suppressed for the whole test; TearDown turns this off again.
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
        ASSERT_TRUE(m_dir.isValid());
        kyv::vyro::etc::Settings *settings = kyv::vyro::etc::Settings::get();
        // The settings are written and saved before the window is made, with an empty window
        // geometry.
        settings->m_mainDataDirectory = m_dir.path();
        settings->m_windowGeometry = QRect();
        settings->save();
        MainWindow::setMidiUnavailableReason(QString());
        m_window = std::make_unique<MainWindow>();
        ASSERT_TRUE(zqtest::showMainWindowAndWaitForStart(*m_window));
    }
    void TearDown() override
    {
        // The window goes first, while the base fixture's keyboard still stands; the player
        // factory is then cleared so a later test does not inherit a SilentPlayer.
        m_window.reset();
        UserWaveConvertWidget::setPlayerFactory({});
        kyv::vyro::gui::WaitingNotifierWindow::setSuppression(false);
        SimKeyboardTest::TearDown();
    }

    // Looked up by object name each time; null if the window has no such page, which is why the
    // tests assert on it first.
    UserWaveConvertWidget *page() const { return m_window->findChild<UserWaveConvertWidget *>("pageUserWave"); }

    // Writes 16-bit stereo PCM at 44100 Hz, 4 bytes per frame, as the header says. Only byte 1 of
    // each frame, the left sample's high byte, is set: frames 0–49 get 0xE0 (sample -8192), frames
    // 50–99 get 0x20 (8192), and so on. That gives a square wave of period 100 frames (441 Hz) on
    // the left and silence on the right.
    QString writeWav(const QString &name, quint32 frames)
    {
        QByteArray data(qsizetype(frames) * 4, '\0');
        for (quint32 n = 0; n < frames; ++n)
            data[qsizetype(n) * 4 + 1] = char((n / 50) % 2 ? 0x20 : 0xE0);
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(kyv::vyro::file::WaveFileHeader::createHeader(quint32(data.size()), 44100, 16, 2) + data);
        return path;
    }
    // Sends a drag enter and then a drop, as a drag from a file manager would. The page must
    // accept the enter, or the drop is not sent. The events are processed afterwards so that work
    // the drop queued is done before the test looks.
    void drop(const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page(), &event);
        QCoreApplication::processEvents();
    }

    // Declared before the window, so it outlives the window even if TearDown does not run.
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(UserWaveHookupTest, ModeButtonShowsThePageAndItsSoundLocksTheMode)
{
    ASSERT_TRUE(page());
    m_window->findChild<QToolButton *>("toolButtonUserWaveConvert")->click();
    auto *stack = m_window->findChild<QStackedWidget *>("stackedWidget");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentWidget(), page());

    auto *modes = m_window->findChild<QFrame *>("frameModeChanger");
    ASSERT_TRUE(modes);
    // The signals are emitted directly, without a sound, to check only their connection to the
    // mode frame.
    emit page()->disablingModeChangeRequired();
    EXPECT_FALSE(modes->isEnabled());
    emit page()->enablingModeChangeRequired();
    EXPECT_TRUE(modes->isEnabled());
}

TEST_F(UserWaveHookupTest, DroppedWavShowsFiveSplitsAndClosingAsksAboutChanges)
{
    zqtest::MessageBoxRecorder boxes;
    m_window->findChild<QToolButton *>("toolButtonUserWaveConvert")->click();
    // 20000 and 30000 frames, so the two sounds differ in length.
    drop({writeWav("voice.wav", 20000), writeWav("pad.wav", 30000)});
    ASSERT_EQ(page()->wavFileNames(), (QStringList{"voice.wav", "pad.wav"}));
    ASSERT_EQ(page()->points().size(), 5);
    // The first split ends before the second begins.
    EXPECT_LT(page()->points().at(0).end, page()->points().at(1).start);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // An untitled page with imported WAV files and a moved point has something to save.
    auto *editor = page()->findChild<QWidget *>("splitPointEditor");
    // Moving a point through the editor's own invokable member marks the page as modified.
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "splitPointChanged", Q_ARG(unsigned, 0u), Q_ARG(int, 1),
                                          Q_ARG(double, 0.01)));
    ASSERT_TRUE(page()->isModified());
    // Cancel leaves the close event ignored, so the window stays open and the page is unchanged
    // for the next close.
    boxes.answers = {QMessageBox::Cancel};
    QCloseEvent close;
    QCoreApplication::sendEvent(m_window.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, "User Wave Tone Data has Changed.\nSave Changes?");

    // The question is asked again on the second close; No closes without saving.
    boxes.answers = {QMessageBox::No};
    QCloseEvent again;
    QCoreApplication::sendEvent(m_window.get(), &again);
    EXPECT_TRUE(again.isAccepted());
}

// The page makes its contents when an import needs them, before its first show; the
// new tone it starts with does not replace the import, and the page shows it when entered.
TEST_F(UserWaveHookupTest, AWavImportedBeforeThePageIsShownIsThereWhenItIs)
{
    // No contents exist yet, because the page has not been shown.
    ASSERT_FALSE(page()->hasContents());
    page()->importWavFiles({writeWav("voice.wav", 20000)});
    ASSERT_TRUE(page()->hasContents());
    EXPECT_EQ(page()->wavFileNames(), QStringList{"voice.wav"});
    EXPECT_EQ(page()->pcmRate(), 44100u);

    m_window->findChild<QToolButton *>("toolButtonUserWaveConvert")->click();
    EXPECT_EQ(page()->wavFileNames(), QStringList{"voice.wav"});
    auto *fileName = page()->findChild<QLabel *>("fileName");
    ASSERT_TRUE(fileName);
    EXPECT_TRUE(fileName->text().endsWith("voice.wav")) << fileName->text().toStdString();
}

// After the page's first show its test sound, started by its own button, locks the mode
// buttons until it is stopped.
TEST_F(UserWaveHookupTest, TheFirstShownPagesTestSoundLocksTheMode)
{
    // The factory is set before the page's first show, so its looper plays through SilentPlayer
    // and needs no audio device.
    UserWaveConvertWidget::setPlayerFactory([] { return std::make_unique<SilentPlayer>(); });
    m_window->findChild<QToolButton *>("toolButtonUserWaveConvert")->click();
    auto *modes = m_window->findChild<QFrame *>("frameModeChanger");
    auto *looper = page()->findChild<QToolButton *>("playLooper");
    ASSERT_TRUE(modes);
    ASSERT_TRUE(looper);
    // The first click starts the sound and the second stops it, because SilentPlayer::play reports
    // success.
    looper->click();
    EXPECT_FALSE(modes->isEnabled());
    looper->click();
    EXPECT_TRUE(modes->isEnabled());
}

}  // namespace
