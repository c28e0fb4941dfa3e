// A receive the command reports as cancelled (or failed) leaves nothing on the computer,
// and one it reports as complete is saved whole: the backup button and the computer list
// believe the result, whenever the user's cancel arrived.

#include "base/datacategories.h"
#include "base/keyboardinfo.h"
#include "base/types/commandrecords.h"
#include "files/mimedata.h"
#include "files/zqalldatafile.h"
#include "files/zqfile.h"
#include "messageboxrecorder.h"
#include "midi/devicehandler.h"
#include "simkeyboardtest.h"
#include "transfer/alldatareceivebutton.h"
#include "transfer/pctreeview.h"
#include "transfertesthelpers.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

#include <gtest/gtest.h>

namespace latecancel {

namespace PS = kyv::vyro::sysex::PS;
using kyv::vyro::comm::BulkReceiveCommandResult;
using kyv::vyro::comm::CommandErrorCode;

// Stands in for the progress strip's cancel button.
class CancelSource : public QObject
{
    Q_OBJECT
signals:
    void cancelRequested();
};

class LateCancelSaveTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_backup.m_communicator = m_comm;
        m_backup.m_commandHooks = {&m_cancel, SIGNAL(cancelRequested()), nullptr, nullptr};
        m_list.m_communicator = m_comm;
        m_list.m_commandHooks = {&m_cancel, SIGNAL(cancelRequested()), nullptr, nullptr};
        m_list.setDragDropMode(QAbstractItemView::DragDrop);
        m_list.resize(400, 300);
        m_list.show();
        // Made once, before any command runs: the worker calls it for every message.
        QObject::connect(
            m_comm->deviceHandler(), &kyv::vyro::midi::DeviceHandler::sent, &m_cancel,
            [this](const QByteArray &) {
                if (++m_sent == m_cancelAt.load())
                    emit m_cancel.cancelRequested();
            },
            Qt::DirectConnection);
    }

    // The user presses cancel when the computer has sent its `at`-th message to the
    // keyboard from now on (never for -1).
    void cancelAtMessage(int at)
    {
        m_keyboard->waitIdle(60000);
        m_cancelAt.store(-1);
        m_sent.store(0);
        m_cancelAt.store(at);
    }

    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    static BulkReceiveCommandResult resultOf(const QVariant &v)
    {
        BulkReceiveCommandResult r;
        EXPECT_TRUE(kyv::vyro::comm::recordFromVariant(v, r));
        return r;
    }

    // One backup by the button; returns what the command reported.
    BulkReceiveCommandResult backupOnce()
    {
        QSignalSpy finished(&m_backup, &kyv::vyro::gui::AbstractCommandButton::commandFinished);
        m_backup.click();
        EXPECT_TRUE(finished.wait(120000) || finished.count() == 1);
        m_keyboard->waitIdle(60000);
        return finished.isEmpty() ? BulkReceiveCommandResult() : resultOf(finished.first().first());
    }

    // One area dragged from the keyboard list onto the computer list.
    BulkReceiveCommandResult receiveOnce(const kyv::vyro::data::DataCategory *category, int area)
    {
        kyv::vyro::data::MimeData payload(&m_keyboardList);
        payload.m_category = category;
        payload.m_areas.append(area);
        payload.m_compareInfos.insert(area, kyv::vyro::comm::UserDataCompareInfo{false, true, QString(), 0});
        QSignalSpy finished(&m_list, &kyv::vyro::gui::LocalTreeView::commandFinished);
        EXPECT_TRUE(zqtest::sendDrag(m_list.viewport(), zqtest::DragStep::Enter, QPoint(10, 10), &payload));
        EXPECT_TRUE(zqtest::sendDrag(m_list.viewport(), zqtest::DragStep::Move, QPoint(10, 10), &payload));
        EXPECT_TRUE(zqtest::sendDrag(m_list.viewport(), zqtest::DragStep::Drop, QPoint(10, 10), &payload));
        EXPECT_TRUE(finished.wait(60000) || finished.count() == 1);
        m_keyboard->waitIdle(60000);
        // The save follows the finish report on the GUI thread.
        QCoreApplication::processEvents();
        return finished.isEmpty() ? BulkReceiveCommandResult() : resultOf(finished.first().first());
    }

    // Gives every backup block of the keyboard its own bytes; returns the whole stream.
    QByteArray fillBackupBlocks()
    {
        QByteArray all;
        const QList<quint32> sizes = m_keyboard->layout().allDataBlockSizes;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QByteArray block(qsizetype(sizes[i]), Qt::Uninitialized);
            for (qsizetype j = 0; j < block.size(); ++j)
                block[j] = char((j * 7 + i * 13) & 0x7f);
            m_keyboard->setArea(PS::All, PS::Store, quint32(i), block);
            all += block;
        }
        return all;
    }

    zqtest::LibrarianFolder m_dir;
    CancelSource m_cancel;
    std::atomic<int> m_sent{0};
    std::atomic<int> m_cancelAt{-1};
    kyv::vyro::gui::AllDataReceiveButton m_backup;
    QWidget m_keyboardList;
    kyv::vyro::gui::PcTreeView m_list;
    zqtest::MessageBoxRecorder m_boxes;
};

// Whatever the command says, the GUI does not second-guess it: data that arrives with
// "Canceled" (or any error) is not written, for the backup and for a single area.
TEST_F(LateCancelSaveTest, DataReportedWithAnErrorIsNotSaved)
{
    const struct {
        CommandErrorCode::T code;
        const char *name;
    } cases[] = {{CommandErrorCode::Canceled, "canceled"}, {CommandErrorCode::RetryOver, "retries used up"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BulkReceiveCommandResult all;
        all.received = true;
        all.category = PS::All;
        all.memType = PS::Store;
        all.errorCode = c.code;
        all.data = fillBackupBlocks();
        QSignalSpy buttonDone(&m_backup, &kyv::vyro::gui::AbstractCommandButton::commandFinished);
        ASSERT_TRUE(QMetaObject::invokeMethod(&m_backup, "onFinishAllDataReceive", Qt::DirectConnection,
                                              Q_ARG(QVariant, QVariant::fromValue(all))));
        QTRY_COMPARE_WITH_TIMEOUT(buttonDone.count(), 1, 60000);

        const kyv::vyro::data::DataCategory *arp = kyv::vyro::data::arpeggioDataCategory();
        BulkReceiveCommandResult one;
        one.received = true;
        one.category = PS::ArpeggioDir;
        one.memType = PS::Store;
        one.number = quint32(kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp));
        one.name = QStringLiteral("Groove");
        one.errorCode = c.code;
        one.data = QByteArray(200, 'g');
        ASSERT_TRUE(QMetaObject::invokeMethod(&m_list, "onFinishBulkReceive", Qt::DirectConnection,
                                              Q_ARG(QVariant, QVariant::fromValue(one))));
        QCoreApplication::processEvents();
        EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    }
}

// The user cancels a backup at each of its last messages: a backup reported complete is
// saved and holds the keyboard's data, one reported cancelled leaves no file.
TEST_F(LateCancelSaveTest, ABackupCancelledAtItsLastMessagesIsSavedExactlyWhenComplete)
{
    const QByteArray keyboard = fillBackupBlocks();
    cancelAtMessage(-1);
    ASSERT_EQ(backupOnce().errorCode, CommandErrorCode::None);
    const int total = m_sent.load();
    ASSERT_GT(total, 3);
    QTRY_COMPARE_WITH_TIMEOUT(files().size(), 1, 60000);
    for (const QString &name : files())
        QFile::remove(m_dir.filePath(name));

    int completed = 0;
    for (int at = total - 3; at <= total; ++at) {
        SCOPED_TRACE(at);
        cancelAtMessage(at);
        const BulkReceiveCommandResult r = backupOnce();
        EXPECT_TRUE(r.errorCode == CommandErrorCode::None || r.errorCode == CommandErrorCode::Canceled)
            << "error " << r.errorCode;
        if (r.errorCode == CommandErrorCode::None) {
            ++completed;
            QTRY_COMPARE_WITH_TIMEOUT(files().size(), 1, 60000);
            kyv::vyro::file::ZqAllDataFile saved;
            ASSERT_EQ(saved.loadFromFile(m_dir.filePath(files().first())), kyv::vyro::file::AbstractFile::Error::None);
            EXPECT_TRUE(saved.body() == keyboard);
            QFile::remove(m_dir.filePath(files().first()));
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
        }
    }
    EXPECT_GT(completed, 0) << "a cancel after the last block is confirmed leaves the backup complete";
    EXPECT_FALSE(m_boxes.texts().contains(QStringLiteral("File Write Error")));
}

// The same for one area dragged to the computer list, cancelled at every one of its
// messages (the last ones include those of the end-of-sequence command that follows).
TEST_F(LateCancelSaveTest, AnAreaCancelledAtItsLastMessagesIsSavedExactlyWhenComplete)
{
    const kyv::vyro::data::DataCategory *arp = kyv::vyro::data::arpeggioDataCategory();
    const int area = kyv::vyro::data::KeyboardInfo::sm_nowKeyboard->getAreaMinNum(arp);
    const QByteArray data(200, 'q');
    m_keyboard->setArea(PS::ArpeggioDir, PS::Store, quint32(area), data, QStringLiteral("Groove"));
    m_list.reload(arp);

    cancelAtMessage(-1);
    ASSERT_EQ(receiveOnce(arp, area).errorCode, CommandErrorCode::None);
    const int total = m_sent.load();
    ASSERT_GT(total, 3);
    QTRY_COMPARE_WITH_TIMEOUT(files().size(), 1, 60000);
    QFile::remove(m_dir.filePath(files().first()));

    int completed = 0;
    int cancelled = 0;
    // Where a cancel lands depends on the threads' timing: on a loaded machine every
    // cancel of a round may come too late. Rounds go on (a few at most) until both
    // outcomes have been seen and checked; after two rounds the keyboard answers more
    // slowly, so that an early cancel has time to land before the transfer ends.
    for (int round = 0; round < 2 || (round < 8 && (completed == 0 || cancelled == 0)); ++round) {
        m_keyboard->setLatency(round < 2 ? 0 : 20);
        for (int at = 1; at <= total; ++at) {
            SCOPED_TRACE(at);
            cancelAtMessage(at);
            const BulkReceiveCommandResult r = receiveOnce(arp, area);
            EXPECT_TRUE(r.errorCode == CommandErrorCode::None || r.errorCode == CommandErrorCode::Canceled)
                << "error " << r.errorCode;
            if (r.errorCode == CommandErrorCode::None) {
                ++completed;
                QTRY_COMPARE_WITH_TIMEOUT(files().size(), 1, 60000);
                auto file = arp->getFileFormatter().dynamicCast<kyv::vyro::file::ZqFile>();
                ASSERT_TRUE(file);
                ASSERT_EQ(file->loadFromFile(m_dir.filePath(files().first())), kyv::vyro::file::AbstractFile::Error::None);
                EXPECT_EQ(file->body(), data);
                QFile::remove(m_dir.filePath(files().first()));
            } else {
                ++cancelled;
                EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
            }
        }
    }
    m_keyboard->setLatency(0);
    EXPECT_GT(completed, 0);
    EXPECT_GT(cancelled, 0);
}

}  // namespace latecancel

#include "test_latecancel.moc"
