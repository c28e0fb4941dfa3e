// Closing the program while the worker waits (for a silent keyboard, for the user's
// answer to a replace question) must end the worker by itself within the shutdown limit.

#include "messageboxrecorder.h"
#include "simkeyboardtest.h"

#include "base/types/commandrecords.h"
#include "comm/bulkdumpblock.h"
#include "comm/bulksendcommand.h"
#include "comm/communicationthread.h"
#include "comm/finishwaiter.h"
#include "comm/keyboardcommunicator.h"
#include "midi/devicehandler.h"
#include "midi/sim/simkeyboard.h"
#include "ui/datareplaceuserconfirmchecker.h"
#include "ui/messagedialog.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

namespace PS = kyv::vyro::sysex::PS;
using kyv::ted::comm::FinishWaiter;
using kyv::vyro::comm::BulkDumpData;
using kyv::vyro::comm::BulkSendCommandResult;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::comm::KeyboardCommunicator;
using kyv::vyro::comm::UserDataCompareInfo;
using kyv::vyro::gui::DataReplaceUserConfirmChecker;
using kyv::vyro::gui::MessageDialog;
using kyv::vyro::midi::sim::SimFault;

// Far beyond the shutdown limit: a shutdown that sat out a reply wait would be seen.
constexpr int kWorkerShutdownReplyTimeoutMs = 20000;
constexpr int kWorkerShutdownLimitMs = 200;
// Room for a loaded machine, still far below the reply timeout.
constexpr int kWorkerShutdownMarginMs = 5000;

class WorkerShutdownTest : public zqtest::SimKeyboardTest
{
protected:
    void SetUp() override
    {
        SimKeyboardTest::SetUp();
        MessageDialog::initialize();
        m_comm->setReplyTimeout(kWorkerShutdownReplyTimeoutMs);
        m_comm->communicationThread()->setShutdownLimit(kWorkerShutdownLimitMs);
    }
    bool workerBusySoon()
    {
        QElapsedTimer t;
        t.start();
        while (!m_comm->communicationThread()->isBusy() && t.elapsed() < 5000)
            QThread::msleep(2);
        return m_comm->communicationThread()->isBusy();
    }
    // A backup whose worker waits for a reply that never comes.
    void startBackupAgainstASilentKeyboard()
    {
        SimFault silence;
        silence.kind = SimFault::NoAnswer;
        silence.count = -1;
        m_keyboard->injectFault(silence);
        KeyboardCommunicator::ConnectInfo info;
        ASSERT_TRUE(m_comm->beginAllDataBulkReceive(info));
        ASSERT_TRUE(workerBusySoon());
        QThread::msleep(50);  // inside its reply wait now
    }
};

}  // namespace

TEST_F(WorkerShutdownTest, ShutdownDuringABackupWithASilentKeyboardEndsWithinTheLimit)
{
    startBackupAgainstASilentKeyboard();
    if (HasFatalFailure())
        return;

    QElapsedTimer t;
    t.start();
    m_comm->shutdown();
    EXPECT_LT(t.elapsed(), kWorkerShutdownLimitMs + kWorkerShutdownMarginMs);
    EXPECT_FALSE(m_comm->communicationThread()->isRunning());
    m_keyboard->clearFaults();
    // A wake after the shutdown (the devices closing, a late message) must not block.
    m_comm->deviceHandler()->close();
}

// The same through the communicator's destructor, as the program closes.
TEST_F(WorkerShutdownTest, DeletingTheCommunicatorDuringABackupWithASilentKeyboardEndsWithinTheLimit)
{
    startBackupAgainstASilentKeyboard();
    if (HasFatalFailure())
        return;

    QElapsedTimer t;
    t.start();
    deleteOwnCommunicator();
    EXPECT_LT(t.elapsed(), kWorkerShutdownLimitMs + kWorkerShutdownMarginMs);
    m_keyboard->clearFaults();
}

TEST_F(WorkerShutdownTest, ShutdownWhileASendWaitsOnTheReplaceQuestionAnswersNo)
{
    const QByteArray old(50, 'o');
    m_keyboard->setArea(PS::Patch, PS::User, 6, old, QStringLiteral("Old"));
    m_keyboard->clearTranscript();

    zqtest::MessageBoxRecorder boxes;
    DataReplaceUserConfirmChecker checker;
    bool shutDownInsideTheBox = false;
    qint64 shutdownMs = -1;
    boxes.onShow = [&](const auto &) {
        // The user closes the program while the question is open.
        QElapsedTimer t;
        t.start();
        m_comm->shutdown();
        shutdownMs = t.elapsed();
        shutDownInsideTheBox = !m_comm->communicationThread()->isRunning();
    };
    boxes.answers = {QMessageBox::Yes};  // answered only after the worker has gone

    UserDataCompareInfo compare;
    KeyboardCommunicator::ConnectInfo info;
    auto command = m_comm->createBulkSendCommand({BulkDumpData(PS::Patch, PS::User, 6, QByteArray(50, 'n'))},
                                                 QStringLiteral("title"), &checker, QString(), compare, info);
    FinishWaiter waiter;
    waiter.watch(command.data());
    kyv::vyro::comm::CommandPointer c = command;
    m_comm->queue().enqueue(c, kyv::vyro::comm::CommandQueue::Heavy);

    // The GUI thread stays responsive: it shows the question and handles the close.
    QElapsedTimer t;
    t.start();
    while (boxes.shown.isEmpty() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(shutDownInsideTheBox);
    EXPECT_LT(shutdownMs, kWorkerShutdownLimitMs + kWorkerShutdownMarginMs);
    ASSERT_TRUE(waiter.wait(60000));
    BulkSendCommandResult r;
    ASSERT_TRUE(kyv::vyro::comm::recordFromVariant(waiter.result(), r));
    EXPECT_NE(r.errorCode, CommandErrorCode::None) << "the shutdown answered No";
    m_keyboard->waitIdle(60000);
    EXPECT_EQ(m_keyboard->areaData(PS::Patch, PS::User, 6), old);

    // The late Yes of the abandoned box belongs to no one: a later question gets its
    // own answer.
    QCoreApplication::processEvents();
    boxes.onShow = {};
    boxes.answers = {QMessageBox::No};
    std::atomic<bool> done{false};
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    std::unique_ptr<QThread> asker(QThread::create([&] {
        answer = MessageDialog::confirmReplace(QStringLiteral("x"));
        done = true;
    }));
    asker->start();
    t.restart();
    while (!done && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(asker->wait(60000));
    EXPECT_EQ(answer, QMessageBox::No);
}
