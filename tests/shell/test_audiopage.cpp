/*
 * Builds a temporary tree with a mount root holding one card, a computer folder with one WAV and a
 * data folder, and points the program's settings at it. It then opens the main window against the
 * simulated keyboard and checks the audio page. The page is built only on its first show. It lists
 * the card's song and the computer's file, and it copies a dropped WAV onto the card. TearDown
 * destroys the window before restoring the mount roots and tearing down the keyboard.
 */
#include "../transfer/transfertesthelpers.h"
#include "base/settings.h"
#include "cardaudio/cardaudioplayonlytreeview.h"
#include "cardaudio/cardaudiowidget.h"
#include "cardaudio/sddirselecttoolbutton.h"
#include "cardaudio/wavefiletreeview.h"
#include "files/audio/wavefileheader.h"
#include "files/cardaudiocontrolfile.h"
#include "files/mimedata.h"
#include "files/zqdatafilefactory.h"
#include "files/zqsdcardcommandfactory.h"
#include "mainwindowstart.h"
#include "messageboxrecorder.h"
#include "shell/mainwindow.h"
#include "simkeyboardtest.h"
#include "ui/commandprogressindicator.h"

#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kyv::vyro::file::CardAudioControlFile;
using kyv::vyro::file::CardAudioInfo;

// The window with a mount root holding one card, against the simulated keyboard.
class AudioPageTest : public zqtest::SimKeyboardTest
{
protected:
    AudioPageTest() : SimKeyboardTest(Communicator::Process) {}

    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        // The factories and message dialogs are registered before the window is created in the
        // test.
        kyv::vyro::file::registerDataFileFactory();
        kyv::vyro::file::registerSdCardCommandFactory();
        kyv::vyro::gui::MessageDialog::initialize();
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        // The mount root is "mnt"; the card folder SDCARD holds the MUSICDAT folder the directory
        // file lives in.
        ASSERT_TRUE(root.mkpath(QStringLiteral("mnt/SDCARD/MUSICDAT")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("pc")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("data")));
        // A directory file with a single song entry, whose display name is padded to 12
        // characters; cardRows trims it to "Song".
        CardAudioControlFile directory;
        directory.initialize();
        CardAudioInfo song;
        song.m_fileName = QStringLiteral("_SONG001");
        song.m_extension = QStringLiteral("WV7");
        song.m_audioType = 2;
        song.m_dataSize = 1048576;
        song.m_displayName = QStringLiteral("Song        ");
        directory.append(song);
        ASSERT_EQ(directory.saveToFile(root.filePath(QStringLiteral("mnt/SDCARD/MUSICDAT/VALKOWAV.DIR"))),
                  kyv::vyro::file::AbstractFile::Error::None);
        zqtest::writeFile(root.filePath(QStringLiteral("mnt/SDCARD/MUSICDAT/_SONG001.WV7")), QByteArray(64, 'a'));
        // A stereo 44100 Hz WAV file on the computer.
        QByteArray wave = kyv::vyro::file::WaveFileHeader::createHeader(
            4 * 4410, 44100, 16, 2, kyv::vyro::file::WaveFileHeader::SmplChunkData());
        wave += QByteArray(4 * 4410, '\0');
        zqtest::writeFile(root.filePath(QStringLiteral("pc/tune.wav")), wave);

        kyv::vyro::etc::Settings *settings = kyv::vyro::etc::Settings::get();
        // Only the mount roots are saved for TearDown to restore.
        m_previousRoots = settings->m_sdCardMountRoots;
        settings->m_sdCardMountRoots = {root.filePath(QStringLiteral("mnt"))};
        settings->m_waveDataDirectory = root.filePath(QStringLiteral("pc"));
        settings->m_mainDataDirectory = root.filePath(QStringLiteral("data"));
        settings->m_sdCardDirectory = root.filePath(QStringLiteral("mnt/SDCARD"));
        settings->m_windowGeometry = QRect();
        settings->save();
    }
    void TearDown() override
    {
        // The window goes first, since it uses the settings and the keyboard that are restored and
        // torn down next.
        m_window.reset();
        kyv::vyro::etc::Settings::get()->m_sdCardMountRoots = m_previousRoots;
        SimKeyboardTest::TearDown();
    }

    template<typename T>
    T *child(const char *name) const
    {
        // A missing widget records a failure naming it, and the null result is still returned.
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Each row reads as "column 0, a space, trimmed column 1", e.g. "1 Song".
    QStringList cardRows() const
    {
        auto *list = child<kyv::vyro::gui::CardAudioPlayOnlyTreeView>("cardAudioPlayOnlyTreeView");
        QStringList rows;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            rows.append(list->model()->index(row, 0).data().toString() + QLatin1Char(' ')
                        + list->model()->index(row, 1).data().toString().trimmed());
        return rows;
    }

    QTemporaryDir m_dir;
    QStringList m_previousRoots;
    std::unique_ptr<kyv::vyro::gui::MainWindow> m_window;
};

}  // namespace

TEST_F(AudioPageTest, TheAudioPageListsTheCardOfTheMountRootAndCopiesADroppedFileOntoIt)
{
    zqtest::MessageBoxRecorder boxes;
    m_window = std::make_unique<kyv::vyro::gui::MainWindow>();
    auto *strip = child<kyv::vyro::gui::CommandProgressIndicator>("commandProgressIndicator");
    // A short hide delay keeps the progress strip from lingering after the copy.
    strip->m_hideDelay = 10;
    ASSERT_TRUE(zqtest::showMainWindowAndWaitForStart(*m_window));

    // The page is not shown at start: its lists and the card's first reading wait for
    // its first show.
    auto *hiddenPage = child<kyv::vyro::gui::CardAudioWidget>("pageAudio");
    // At start the page exists but has no contents, and its card list has not been created.
    EXPECT_FALSE(hiddenPage->hasContents());
    EXPECT_FALSE(m_window->findChild<QWidget *>(QStringLiteral("cardAudioPlayOnlyTreeView")));

    // The mode button is hidden, but the page is built and wired.
    child<QToolButton>("toolButtonAudioImport")->click();
    QCoreApplication::processEvents();
    auto *page = child<kyv::vyro::gui::CardAudioWidget>("pageAudio");
    ASSERT_EQ(child<QStackedWidget>("stackedWidget")->currentWidget(), page);
    EXPECT_EQ(child<kyv::vyro::gui::SdDirSelectToolButton>("sdDirSelectButton")->text(), QStringLiteral("SDCARD  "));
    EXPECT_EQ(cardRows(), QStringList({"1 Song"}));
    auto *pcList = child<kyv::vyro::gui::WaveFileTreeView>("pcWaveFileTreeView");
    ASSERT_EQ(pcList->model()->rowCount(), 1);
    EXPECT_EQ(pcList->model()->index(0, 0).data().toString(), QStringLiteral("tune.wav"));

    // The lists were given the strip as their canceller.
    auto *cardList = child<kyv::vyro::gui::CardAudioPlayOnlyTreeView>("cardAudioPlayOnlyTreeView");
    EXPECT_EQ(cardList->m_commandHooks.canceller, strip);
    EXPECT_EQ(pcList->m_commandHooks.canceller, strip);

    // The musician drags the WAV file from the computer list onto the card list.
    pcList->selectionModel()->select(pcList->model()->index(0, 0), QItemSelectionModel::Select);
    // The mime data is the payload a drag from the computer list would carry; the test owns it.
    std::unique_ptr<kyv::vyro::data::MimeData> payload(pcList->createMimeData({pcList->model()->index(0, 0)}));
    ASSERT_TRUE(payload);
    // The spy is connected before the drop so the copy's finish cannot be missed.
    QSignalSpy finished(cardList, &kyv::vyro::gui::CardAudioTreeView::commandFinished);
    const QPoint at = cardList->viewport()->rect().center();
    zqtest::sendDrag(cardList->viewport(), zqtest::DragStep::Enter, at, payload.get());
    // The enter step is not checked, but the move and the drop must both be accepted for a copy to
    // start.
    ASSERT_TRUE(zqtest::sendDrag(cardList->viewport(), zqtest::DragStep::Move, at, payload.get()));
    ASSERT_TRUE(zqtest::sendDrag(cardList->viewport(), zqtest::DragStep::Drop, at, payload.get()));
    // The single dropped file is queued as one command on the strip.
    EXPECT_EQ(strip->maxCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    // Lets the card list refresh after the finished copy before its rows are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cardRows(), QStringList({"1 Song", "2 tune"}));
    // No message box was shown during the whole sequence.
    EXPECT_TRUE(boxes.shown.isEmpty());

    // When the variable names a folder, a picture of the window is saved there; otherwise the test
    // ends here.
    const QString grabDir = qEnvironmentVariable("ZQ_CARDAUDIO_GRAB_DIR");
    if (!grabDir.isEmpty())
        m_window->grab().save(grabDir + QStringLiteral("/mainwindow-audio.png"));
}
