/*
 * Exercises the all-data backup and restore of a simulated keyboard through the receive and send
 * buttons, and the keyboard picture that takes dropped backup and package files. BackupTest hands
 * the base fixture's communicator to both buttons, records every message box and finds backups in
 * its own librarian folder. fillKeyboard writes random blocks into the keyboard, backup clicks
 * receive and waits for the command to finish, and keyboardStream reads every block back for a
 * byte comparison. The failure cases bend the settings, the file contents or the process file size
 * limit, then check that no file or queued command is left.
 */
#include "base/alldatacategory.h"
#include "base/diskinformation.h"
#include "base/keyboardinfo.h"
#include "base/settings.h"
#include "comm/commandqueue.h"
#include "files/mimedata.h"
#include "files/zqdatafilefactory.h"
#include "messageboxrecorder.h"
#include "midi/sysex.h"
#include "simkeyboardtest.h"
#include "transfer/alldatareceivebutton.h"
#include "transfer/alldatasendbutton.h"
#include "transfer/keyboardentiretylabel.h"
#include "transfertesthelpers.h"

#include <QDate>
#include <QDir>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace kyv::vyro;
namespace PS = sysex::PS;
using zqtest::DragStep;
using zqtest::sendDrag;

namespace {

class BackupTest : public zqtest::SimKeyboardTest
{
protected:
    // The base fixture must run first, since it provides m_comm and m_keyboard for the buttons and
    // helpers.
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_receive.m_communicator = m_comm;
        m_send.m_communicator = m_comm;
    }

    // Fills every backup block of the keyboard with its own random bytes; returns the
    // whole stream.
    QByteArray fillKeyboard(quint32 seed)
    {
        QByteArray all;
        // One random block per entry of the layout's block sizes, stored as area i; a seed always
        // gives the same bytes, so seeds 7 and 8 make two different keyboards.
        const QList<quint32> sizes = m_keyboard->layout().allDataBlockSizes;
        QRandomGenerator random(seed);
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QByteArray block(qsizetype(sizes[i]), Qt::Uninitialized);
            for (char &c : block)
                c = char(random.bounded(256));
            m_keyboard->setArea(PS::All, PS::Store, quint32(i), block);
            all += block;
        }
        return all;
    }
    QByteArray keyboardStream() const
    {
        QByteArray all;
        for (qsizetype i = 0; i < m_keyboard->layout().allDataBlockSizes.size(); ++i)
            all += m_keyboard->areaData(PS::All, PS::Store, quint32(i));
        return all;
    }
    void backup()
    {
        // Waits up to 120 s for the receive command to report it finished.
        QSignalSpy finished(&m_receive, &gui::AbstractCommandButton::commandFinished);
        m_receive.click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
    }
    // yyMMdd is the date part of backup names.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }

    zqtest::LibrarianFolder m_dir;
    gui::AllDataReceiveButton m_receive;
    gui::AllDataSendButton m_send;
    zqtest::MessageBoxRecorder m_boxes;
};

// A backup is saved under the model's name and the date, a second one of the same day
// beside it with "(2)"; restoring the first puts back exactly what was backed up.
TEST_F(BackupTest, BackupsAreNumberedAndARestoreIsByteIdentical)
{
    const QByteArray original = fillKeyboard(7);
    backup();
    const QString first = m_dir.filePath(QStringLiteral("ZQ-M4_%1.ZAL").arg(today()));
    ASSERT_TRUE(QFileInfo::exists(first)) << QDir(m_dir.path()).entryList().join(' ').toStdString();
    fillKeyboard(8);
    backup();
    // A second backup on the same day gets "(2)" instead of replacing the first.
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("ZQ-M4_%1(2).ZAL").arg(today()))));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "no probe file is left behind";
    EXPECT_TRUE(m_boxes.shown.isEmpty());

    // The keyboard is emptied, so only the restore can bring the first backup's bytes back.
    m_keyboard->clearAllAreas();
    // The restore asks for confirmation before it sends anything, and Yes lets it proceed.
    m_boxes.answers = {QMessageBox::Yes};
    QSignalSpy finished(&m_send, &gui::AbstractCommandButton::commandFinished);
    QSignalSpy started(&m_send, &gui::AbstractCommandButton::commandStarted);
    m_send.setSendFilePath({first});
    ASSERT_TRUE(m_send.isEnabled());
    m_send.click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
    // Waits until the keyboard has handled everything sent before its areas are read.
    m_keyboard->waitIdle(60000);
    ASSERT_EQ(m_boxes.shown.size(), 1);
    EXPECT_EQ(m_boxes.shown[0].text, QStringLiteral("Restore from \"ZQ-M4_%1.ZAL\",\nSure?").arg(today()));
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started[0][0].toString(), QStringLiteral("Sending \"ZQ-M4_%1.ZAL\"").arg(today()));
    // Compared with seed 7's bytes and not seed 8's, which shows that the first file is the one
    // restored.
    EXPECT_TRUE(keyboardStream() == original);
}

TEST_F(BackupTest, AnUnwritableFolderQueuesNothing)
{
    // A folder that cannot be made: its parent is a file.
    zqtest::writeFile(m_dir.filePath(QStringLiteral("plain")), "x");
    etc::Settings::get()->m_mainDataDirectory = m_dir.filePath(QStringLiteral("plain/backups"));
    QSignalSpy registered(&m_receive, &gui::AbstractCommandButton::newCommandRegistered);
    m_receive.click();
    QCoreApplication::processEvents();
    // The failure is reported by one box before anything is sent: no command is registered and the
    // heavy queue stays empty.
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Write Error")});
    EXPECT_EQ(registered.count(), 0);
    EXPECT_TRUE(m_comm->queue().isEmpty(comm::CommandQueue::Heavy));
}

TEST_F(BackupTest, RestoreRefusesBadFilesAndDeclinedQuestions)
{
    const QString bad = m_dir.filePath(QStringLiteral("broken.ZAL"));
    zqtest::writeFile(bad, "not a backup");
    QSignalSpy registered(&m_send, &gui::AbstractCommandButton::newCommandRegistered);
    // A file that is not a backup is refused with a format error naming the file.
    m_send.beginAllDataSend(bad);
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.texts(), QStringList{QStringLiteral("File Format Error\nbroken.ZAL")},
                              60000);

    fillKeyboard(3);
    backup();
    const QString saved = m_dir.filePath(QStringLiteral("ZQ-M4_%1.ZAL").arg(today()));

    // A real backup with one byte damaged in the middle of its data.
    QFile source(saved);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray damaged = source.readAll();
    source.close();
    // A single bit flipped in the middle of a real backup must already be refused as a format
    // error.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x10);
    zqtest::writeFile(m_dir.filePath(QStringLiteral("damaged.ZAL")), damaged);
    m_boxes.shown.clear();
    m_send.beginAllDataSend(m_dir.filePath(QStringLiteral("damaged.ZAL")));
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.texts(), QStringList{QStringLiteral("File Format Error\ndamaged.ZAL")},
                              60000);

    m_boxes.shown.clear();
    m_boxes.answers = {QMessageBox::No};
    m_send.beginAllDataSend(saved);
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes.shown.size(), 1, 60000);
    // A short wait after the first box lets a second box or a registered command show up if No did
    // not stop the restore.
    QTest::qWait(50);
    EXPECT_EQ(m_boxes.shown.size(), 1);
    EXPECT_EQ(registered.count(), 0);
    EXPECT_TRUE(m_comm->queue().isEmpty(comm::CommandQueue::Heavy));
}

namespace {
// Holds the thread of the last disk query made through backupRecordingVolume.
Qt::HANDLE g_backupDiskQueryThread = nullptr;
// Records which thread asks, then answers as the system query would.
bool backupRecordingVolume(const QString &path, quint64 *available, quint64 *total)
{
    g_backupDiskQueryThread = QThread::currentThreadId();
    return etc::DiskInformation::systemQuery(path, available, total);
}
}  // namespace

// The volume fills up while the backup is being written (the process may write no
// more than 1 MiB to a file): one "File Write Error", and neither a part of the backup
// nor a temporary file is left. The file work is not done on the GUI thread.
TEST_F(BackupTest, AVolumeThatFillsUpDuringTheSaveLeavesNoFile)
{
    fillKeyboard(5);
    etc::DiskInformation::setQuery(&backupRecordingVolume);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Files may grow to at most 1 MiB, less than a backup, so the write fails partway.
    small.rlim_cur = 1 << 20;
    ASSERT_LT(small.rlim_cur, 3u << 20) << "smaller than a backup";
    // SIGXFSZ is ignored before the limit is set, so crossing the limit makes the write fail
    // instead of ending the process; both are put back afterwards.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    backup();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    etc::DiskInformation::setQuery(nullptr);

    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("File Write Error")});
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    EXPECT_NE(g_backupDiskQueryThread, nullptr);
    // The disk query ran, and not on this test's thread, which is the GUI thread.
    EXPECT_NE(g_backupDiskQueryThread, QThread::currentThreadId());

    // With room again the same backup is saved.
    m_boxes.shown.clear();
    // With the limit lifted, the same keyboard backs up into exactly one file.
    backup();
    EXPECT_TRUE(m_boxes.shown.isEmpty());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AllDataSendButton, EnabledOnlyForOneSelectedFile)
{
    gui::AllDataSendButton button;
    EXPECT_FALSE(button.isEnabled());
    button.setSendFilePath({QStringLiteral("/a.ZAL")});
    EXPECT_TRUE(button.isEnabled());
    button.setSendFilePath({QStringLiteral("/a.ZAL"), QStringLiteral("/b.ZAL")});
    EXPECT_FALSE(button.isEnabled());
    // A list of two paths disables the button but keeps the last single path.
    EXPECT_EQ(button.sendFilePath(), QStringLiteral("/a.ZAL")) << "the last single path is kept";
}

// --- the keyboard picture -----------------------------------------------------------------

class CountingLabel : public gui::KeyboardEntiretyLabel
{
public:
    int drags = 0;

protected:
    // Counts drag starts instead of starting a real drag.
    void startDrag() override { ++drags; }
};

// Extensions are matched in any case: .zal is a backup, .ZpK is a package, .ZPF is neither, and
// two files at once are refused.
TEST(KeyboardEntiretyLabel, DropsAreSortedByExtensionInAnyCase)
{
    struct Case {
        QStringList paths;
        int backups;
        int packages;
    } cases[] = {
        {{QStringLiteral("/d/ZQ-M4_201213.ZAL")}, 1, 0},
        {{QStringLiteral("/d/old.zal")}, 1, 0},
        {{QStringLiteral("/d/set.zpk")}, 0, 1},
        {{QStringLiteral("/d/set.ZpK")}, 0, 1},
        {{QStringLiteral("/d/song.ZPF")}, 0, 0},
        {{QStringLiteral("/d/a.ZAL"), QStringLiteral("/d/b.ZAL")}, 0, 0},
    };
    QWidget source;
    for (const Case &c : cases) {
        gui::KeyboardEntiretyLabel label;
        label.setAcceptDrops(true);  // as the form makes it
        QSignalSpy backups(&label, &gui::KeyboardEntiretyLabel::backupFileDropped);
        QSignalSpy packages(&label, &gui::KeyboardEntiretyLabel::packageFileDropped);
        data::MimeData payload(&source);
        payload.m_filePaths = c.paths;
        QList<QUrl> urls;
        for (const QString &path : c.paths)
            urls.append(QUrl::fromLocalFile(path));
        payload.setUrls(urls);
        // Enter accepts any payload of this program's kind; Move accepts only when exactly one
        // file is dragged.
        EXPECT_TRUE(sendDrag(&label, DragStep::Enter, QPoint(5, 5), &payload));
        EXPECT_EQ(sendDrag(&label, DragStep::Move, QPoint(5, 5), &payload), c.paths.size() == 1);
        sendDrag(&label, DragStep::Drop, QPoint(5, 5), &payload);
        EXPECT_EQ(backups.count(), c.backups) << c.paths.join(' ').toStdString();
        EXPECT_EQ(packages.count(), c.packages) << c.paths.join(' ').toStdString();
        if (c.backups) {
            EXPECT_EQ(backups[0][0].toString(), c.paths.first());
        }
        if (c.packages) {
            EXPECT_EQ(packages[0][0].toString(), c.paths.first());
        }
    }
    // A drag from another application names no file of ours.
    gui::KeyboardEntiretyLabel label;
    label.setAcceptDrops(true);
    QSignalSpy backups(&label, &gui::KeyboardEntiretyLabel::backupFileDropped);
    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile(QStringLiteral("/d/x.ZAL"))});
    // A plain QMimeData, not this program's MimeData, is refused even when its URL names a backup.
    EXPECT_FALSE(sendDrag(&label, DragStep::Move, QPoint(5, 5), &outside));
    sendDrag(&label, DragStep::Drop, QPoint(5, 5), &outside);
    EXPECT_EQ(backups.count(), 0);
}

TEST(KeyboardEntiretyLabel, OnlyADragEnabledPictureStartsADrag)
{
    for (bool enabled : {false, true}) {
        CountingLabel label;
        label.m_dragEnabled = enabled;
        label.resize(200, 100);
        const QPoint from(10, 10);
        // Moving 5 pixels past the drag distance with the left button held is enough to count as a
        // drag.
        const QPoint to = from + QPoint(QApplication::startDragDistance() + 5, 0);
        QMouseEvent press(QEvent::MouseButtonPress, from, label.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&label, &press);
        QMouseEvent move(QEvent::MouseMove, to, label.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &move);
        EXPECT_EQ(label.drags, enabled ? 1 : 0);
    }
    // The payload of the picture carries no file and cannot go to the trash.
    gui::KeyboardEntiretyLabel label;
    // The test owns the returned payload and frees it on leaving scope.
    std::unique_ptr<QMimeData> payload(label.createMimeData());
    auto *ours = qobject_cast<data::MimeData *>(payload.get());
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->m_sourceWidget, &label);
    EXPECT_TRUE(ours->m_filePaths.isEmpty());
    EXPECT_FALSE(ours->m_deletable);
    EXPECT_TRUE(label.inherits("kyv::vyro::gui::KeyboardEntiretyLabel"));
}

}  // namespace
