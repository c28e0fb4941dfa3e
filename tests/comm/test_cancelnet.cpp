/*
 * Checks how a KeyboardCommunicator over a simulated MIDI backend with no keyboard treats
 * commands. When a command joined to the internal cancel net fails, the others in the net are
 * canceled and commands outside it are not. Success cancels nobody, blocking calls fail at once,
 * and pauses still run. It also checks that the singleton is created once under concurrent first
 * use, and that ConnectInfo wires cancel, suspend, disable-cancel and the finished report.
 * Commands log their steps as "name:event" strings into a shared EventLog, and the tests poll that
 * log because the commands run on the worker thread.
 */
#include "commtesthelpers.h"
#include "dummycommand.h"
#include "progresscontrols.h"
#include "resultcatcher.h"

#include "comm/keyboardcommunicator.h"
#include "midi/sim/simbackend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <thread>
#include <vector>

using kyv::ted::comm::KeyboardCommunicatorTed;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::comm::CommandPointer;
using kyv::vyro::comm::CommandQueue;
using kyv::vyro::comm::KeyboardCommunicator;
using zqtest::DummyCommand;
using zqtest::EventLog;

namespace {

// A communicator without any keyboard: commands that need no device still run.
class CancelNetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The simulated backend is installed before the communicator is constructed, and TearDown
        // removes it only after the communicator is destroyed.
        kyv::vyro::midi::MidiBackend::install(std::make_shared<kyv::vyro::midi::sim::SimBackend>());
        m_comm = std::make_unique<KeyboardCommunicator>();
    }
    void TearDown() override
    {
        m_comm.reset();
        kyv::vyro::midi::MidiBackend::install(nullptr);
    }

    // Only commands made with inNet true are joined to the communicator's internal cancel system.
    // Every command logs into whatever m_log holds at the time it is made.
    QSharedPointer<DummyCommand> make(const QString &name, bool inNet)
    {
        QSharedPointer<DummyCommand> c(new DummyCommand(name, m_log));
        if (inNet)
            m_comm->connectInternalCancelSystem(c.data());
        return c;
    }
    void enqueue(const QSharedPointer<DummyCommand> &c, int level)
    {
        CommandPointer p = c;
        m_comm->queue().enqueue(p, level);
    }
    bool logged(const QString &e)
    {
        // Polls with zqtest::eventually because the event is logged asynchronously from the worker
        // thread.
        return zqtest::eventually([&] { return m_log->events().contains(e); });
    }

    // Shared by every command built through make; the first test replaces it per case.
    std::shared_ptr<EventLog> m_log = std::make_shared<EventLog>();
    std::unique_ptr<KeyboardCommunicator> m_comm;
};

}  // namespace

// Canceled is one of the cases: a command that was itself canceled must still report its own code,
// not one set by the net.
TEST_F(CancelNetTest, FailingCommandKeepsItsErrorWhileTheOthersOfTheNetGetCanceled)
{
    struct Case {
        const char *name;
        CommandErrorCode::T failure;
    };
    const Case cases[] = {{"communication failure", CommandErrorCode::Communication},
                          {"retries used up", CommandErrorCode::RetryOver},
                          {"user cancel", CommandErrorCode::Canceled}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log per case keeps the contains checks from matching events of an earlier case.
        m_log = std::make_shared<EventLog>();
        auto failing = make("F", true);
        // F holds inside its run until release, so N and O are queued while F is running;
        // waitEntered makes sure F is already running before they are queued.
        failing->useGate();
        failing->failWith(c.failure);
        auto queuedInNet = make("N", true);
        auto outside = make("O", false);
        enqueue(failing, CommandQueue::Heavy);
        failing->waitEntered();
        enqueue(queuedInNet, CommandQueue::Heavy);
        enqueue(outside, CommandQueue::Heavy);
        // Releasing F lets it finish with the chosen failure, which is what sets off the net.
        failing->release();

        // O is the last command queued, so the test waits for its success (code 0) before looking
        // at the others.
        ASSERT_TRUE(logged("O:finished0"));
        EXPECT_EQ(queuedInNet->errorCode(), CommandErrorCode::Canceled);
        EXPECT_TRUE(queuedInNet->canceled());
        const QStringList events = m_log->events();
        EXPECT_TRUE(events.contains(QStringLiteral("F:finished%1").arg(int(c.failure))))
            << "the failing command reports its own error";
        EXPECT_TRUE(events.contains("N:started"));
        EXPECT_TRUE(events.contains("N:finished5"));
        // N is started and finished by the queue, but its work is skipped.
        EXPECT_FALSE(events.contains("N:run")) << "a canceled command does no work";
        EXPECT_TRUE(events.contains("O:run")) << "commands outside the net are not affected";
    }
}

// Two net members that both succeed: B still runs and finishes with code 0.
TEST_F(CancelNetTest, SuccessDoesNotCancelAnyone)
{
    auto first = make("A", true);
    auto second = make("B", true);
    enqueue(first, CommandQueue::Heavy);
    enqueue(second, CommandQueue::Heavy);
    ASSERT_TRUE(logged("B:finished0"));
    EXPECT_TRUE(m_log->events().contains("B:run"));
}

// receiveParameter is called from inside a command's run, so on the worker; it must return at once
// with ok false and 0 rather than wait on the queue it is blocking. The starting values 99 and
// true show the call overwrote both.
TEST_F(CancelNetTest, BlockingCallOnTheWorkerFailsAtOnceInsteadOfHanging)
{
    auto command = make("W", false);
    bool ok = true;
    unsigned int value = 99;
    command->onRun([&] { value = m_comm->receiveParameter(&ok, kyv::vyro::sysex::PS::System, 3); });
    enqueue(command, CommandQueue::Normal);
    ASSERT_TRUE(logged("W:finished0"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, 0u);
}

TEST_F(CancelNetTest, WithoutDevicesMidiCommandsFailAtOnceAndPausesStillRun)
{
    bool ok = true;
    EXPECT_EQ(m_comm->receiveParameter(&ok, kyv::vyro::sysex::PS::System, 3), 0u);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(m_comm->getModelName().isEmpty());

    // A pause needs no device; the raw MIDI queued after it finds none.
    m_comm->registerWaitCommand(20, CommandQueue::Normal);
    // The marker is queued after the pause at the same level; its success shows the queue moved
    // past the pause.
    auto marker = make("after", false);
    enqueue(marker, CommandQueue::Normal);
    ASSERT_TRUE(logged("after:finished0"));
}

// Not a fixture test, so it installs the backend itself. Odd-numbered threads ask through the Ted
// facade and even ones through the base class, all racing on first use.
TEST(CommunicatorSingleton, IsCreatedOnceUnderConcurrentFirstUse)
{
    kyv::vyro::midi::MidiBackend::install(std::make_shared<kyv::vyro::midi::sim::SimBackend>());
    constexpr int threads = 8;
    std::vector<KeyboardCommunicator *> seen(threads, nullptr);
    std::vector<KeyboardCommunicatorTed *> seenTed(threads, nullptr);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            if (i % 2)
                seenTed[i] = KeyboardCommunicatorTed::instance();
            else
                seen[i] = KeyboardCommunicator::instance();
        });
    for (auto &t : pool)
        t.join();

    KeyboardCommunicator *one = KeyboardCommunicator::instance();
    ASSERT_NE(one, nullptr);
    for (int i = 0; i < threads; ++i)
        EXPECT_EQ(i % 2 ? static_cast<KeyboardCommunicator *>(seenTed[i]) : seen[i], one);
    EXPECT_EQ(KeyboardCommunicatorTed::instance(), one) << "both facades are one object";
    EXPECT_EQ(one->parent(), QCoreApplication::instance());
    EXPECT_EQ(one->thread(), QCoreApplication::instance()->thread());
    // Exactly one communicator is found among the application's children.
    EXPECT_EQ(QCoreApplication::instance()->findChildren<KeyboardCommunicator *>().size(), 1);
}

TEST_F(CancelNetTest, ConnectInfoWiresReportsCancelSuspendAndDisableCancel)
{
    zqtest::ResultCatcher receiver;
    zqtest::ProgressControls controls;
    KeyboardCommunicator::ConnectInfo info;
    info.receiver = &receiver;
    info.finishedSlot = SLOT(finishSlot(QVariant));
    info.canceller = &controls;
    info.cancelSignal = SIGNAL(cancelClicked());
    info.suspender = &controls;
    info.suspendSignal = SIGNAL(suspendToggled(bool));

    auto command = make("C", false);
    // Wires the command to the receiver's finished slot and to the controls' cancel and suspend
    // signals.
    info.connect(command.data());
    emit controls.suspendToggled(true);
    EXPECT_TRUE(command->isSuspended());
    emit controls.suspendToggled(false);
    EXPECT_FALSE(command->isSuspended());
    // The command asks for cancel to be disabled; ProgressControls counts each such call.
    emit command->disableCancelRequested();
    EXPECT_EQ(controls.disableCalls, 1);
    // Canceled before it is queued, so the queue finishes it as canceled.
    emit controls.cancelClicked();
    EXPECT_TRUE(command->canceled());

    QSignalSpy spy(&receiver, &zqtest::ResultCatcher::caught);
    enqueue(command, CommandQueue::Heavy);
    // The test's own reference is dropped right after queueing; the finished report must still
    // arrive.
    command.reset();
    // spy.wait runs the event loop, which is what delivers the cross-thread slot call.
    ASSERT_TRUE(spy.wait(60000)) << "the finished report reaches the receiver's thread";
    EXPECT_EQ(receiver.variant.toInt(), int(CommandErrorCode::Canceled));
}

#include "moc_dummycommand.cpp"

#include "moc_progresscontrols.cpp"
