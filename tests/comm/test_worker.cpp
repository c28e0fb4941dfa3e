#include "commtesthelpers.h"
#include "dummycommand.h"

#include "comm/communicationthread.h"
#include "comm/finishwaiter.h"

#include <QCoreApplication>

#include <atomic>

#include <gtest/gtest.h>

using kyv::ted::comm::FinishWaiter;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::comm::CommandPointer;
using kyv::vyro::comm::CommunicationThread;
using zqtest::DummyCommand;
using zqtest::EventLog;

namespace {

class WorkerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_thread.start(); }

    QSharedPointer<DummyCommand> make(const QString &name)
    {
        return QSharedPointer<DummyCommand>(new DummyCommand(name, m_log));
    }
    void enqueue(const QSharedPointer<DummyCommand> &command, int level)
    {
        CommandPointer c = command;
        m_thread.queue().enqueue(c, level);
    }
    bool logged(const QString &event)
    {
        return zqtest::eventually([&] { return m_log->events().contains(event); });
    }
    QStringList runs() const
    {
        QStringList r;
        for (const QString &e : m_log->events())
            if (e.endsWith(":run"))
                r << e.chopped(4);
        return r;
    }

    std::shared_ptr<EventLog> m_log = std::make_shared<EventLog>();
    CommunicationThread m_thread;
};

}  // namespace

TEST_F(WorkerTest, RunsByLevelThenInQueueOrder)
{
    auto gate = make("G");
    gate->useGate();
    enqueue(gate, 3);
    gate->waitEntered();  // the worker is busy: everything below waits in the queue

    const std::pair<const char *, int> queued[] = {{"A", 4}, {"B", 3}, {"C", 4}, {"D", 3}, {"E", 0}, {"F", 1}};
    for (auto [name, level] : queued)
        enqueue(make(name), level);
    gate->release();

    ASSERT_TRUE(logged("C:finished0"));
    EXPECT_EQ(runs(), (QStringList{"G", "E", "F", "B", "D", "A", "C"}));
}

TEST_F(WorkerTest, CommandCanceledWhileQueuedReportsStartedThenCanceledWithoutWork)
{
    auto gate = make("G");
    gate->useGate();
    enqueue(gate, 3);
    gate->waitEntered();
    auto queued = make("Q");
    enqueue(queued, 3);
    queued->cancel();
    gate->release();

    ASSERT_TRUE(logged("Q:finished5"));
    const QStringList events = m_log->events();
    EXPECT_TRUE(events.contains("Q:started"));
    EXPECT_LT(events.indexOf("Q:started"), events.indexOf("Q:finished5"));
    EXPECT_FALSE(events.contains("Q:run"));
    EXPECT_EQ(queued->steps(), 0);
}

TEST_F(WorkerTest, StringResultArrivesAsStringThenAsVariant)
{
    auto command = make("S");
    command->setStringResult(true);
    QStringList order;
    QMutex mutex;
    QObject::connect(command.data(), qOverload<QString>(&DummyCommand::finished), command.data(),
                     [&](const QString &s) { QMutexLocker l(&mutex); order << "string:" + s; }, Qt::DirectConnection);
    QObject::connect(command.data(), qOverload<QVariant>(&DummyCommand::finished), command.data(),
                     [&](const QVariant &v) { QMutexLocker l(&mutex); order << "variant:" + v.toString(); },
                     Qt::DirectConnection);
    auto number = make("N");  // a non-string result is delivered once
    int stringsOfNumber = 0;
    QObject::connect(number.data(), qOverload<QString>(&DummyCommand::finished), number.data(),
                     [&](const QString &) { ++stringsOfNumber; }, Qt::DirectConnection);
    enqueue(command, 3);
    enqueue(number, 3);
    ASSERT_TRUE(logged("N:finished0"));
    QMutexLocker l(&mutex);
    EXPECT_EQ(order, (QStringList{"string:S", "variant:S"}));
    EXPECT_EQ(stringsOfNumber, 0);
}

TEST_F(WorkerTest, ClearDuringARunDropsOnlyTheQueuedAndReleasesTheirWaiters)
{
    auto running = make("R");
    running->useGate();
    enqueue(running, 4);
    running->waitEntered();
    auto queued = make("Q");
    FinishWaiter waiter;
    waiter.watch(queued.data());
    enqueue(queued, 3);
    queued.reset();  // the queue holds the only pointer now

    m_thread.queue().clear();
    EXPECT_TRUE(waiter.wait(60000)) << "a dropped command must end the wait";
    EXPECT_FALSE(waiter.result().isValid());

    running->release();
    ASSERT_TRUE(logged("R:finished0"));
    EXPECT_FALSE(m_log->events().contains("Q:started"));
}

TEST_F(WorkerTest, WaiterGetsTheResultOfAFinishedCommand)
{
    auto command = make("W");
    command->failWith(CommandErrorCode::Communication);
    FinishWaiter waiter;
    waiter.watch(command.data());
    enqueue(command, 3);
    command.reset();
    waiter.wait();
    EXPECT_TRUE(waiter.isFinished());
    EXPECT_EQ(waiter.result().toInt(), int(CommandErrorCode::Communication));
}

TEST_F(WorkerTest, ShutdownCancelsTheRunningCommandAndReleasesItsWaiter)
{
    // A command that runs until it is canceled (a session the keyboard keeps alive).
    auto running = make("long");
    DummyCommand *raw = running.data();
    running->onRun([raw] {
        while (!raw->canceled())
            QThread::msleep(1);
    });
    FinishWaiter waiter;
    waiter.watch(running.data());
    enqueue(running, 3);
    ASSERT_TRUE(logged("long:run"));
    m_thread.shutdown();
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_TRUE(waiter.wait(60000));
    EXPECT_TRUE(m_log->events().contains("long:finished5"));
}

TEST_F(WorkerTest, ShutdownJoinsAnIdleWorkerAndReleasesWhatIsQueued)
{
    auto first = make("1");
    enqueue(first, 3);
    ASSERT_TRUE(logged("1:finished0"));
    QThread::msleep(20);  // the worker is idle in its event loop now
    m_thread.shutdown();
    EXPECT_FALSE(m_thread.isRunning());

    // Queued after shutdown: never runs, and a waiter is released instead of hanging.
    auto late = make("late");
    FinishWaiter waiter;
    waiter.watch(late.data());
    enqueue(late, 3);
    late.reset();
    m_thread.shutdown();
    EXPECT_TRUE(waiter.wait(60000));
}

// The progress strip cancels and suspends a command by direct calls in the GUI thread,
// the command's own; were the worker to delete it when it ends, a cancel pressed at that
// moment would run on a command being deleted. The worker gives its last reference back
// to the command's thread, and the other commands are not held up by it.
TEST_F(WorkerTest, AFinishedCommandIsDeletedInItsOwnThread)
{
    QThread *deletedIn = nullptr;
    std::atomic<bool> deleted{false};
    {
        auto first = make("A");
        QObject::connect(first.data(), &QObject::destroyed, first.data(), [&] {
            deletedIn = QThread::currentThread();
            deleted = true;
        }, Qt::DirectConnection);
        enqueue(first, 3);
    }
    enqueue(make("B"), 3);
    // The next command runs although the GUI thread has not yet handled its events.
    ASSERT_TRUE(logged("B:finished0"));
    EXPECT_FALSE(deleted.load());
    EXPECT_TRUE(zqtest::eventually([&] {
        QCoreApplication::processEvents();
        return deleted.load();
    }));
    EXPECT_EQ(deletedIn, QThread::currentThread());
}
