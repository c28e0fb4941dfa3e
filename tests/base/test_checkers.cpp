/*
 * Checks that AlwaysYesChecker answers yes without asking to wait, while a GenericChecker subclass
 * may emit waitRequired before it answers. It also checks that TimerThread emits timeout
 * repeatedly from its own thread until it is told to quit.
 */
#include "base/alwaysyeschecker.h"
#include "base/timerthread.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSignalSpy>

#include <atomic>

using kyv::vyro::etc::AlwaysYesChecker;
using kyv::vyro::etc::GenericChecker;
using kyv::vyro::etc::TimerThread;

namespace {

// A checker that waits twice before answering no, as one asking the user would.
class WaitingNoChecker : public GenericChecker
{
public:
    bool execute(QVariant) override
    {
        emit waitRequired();
        emit waitRequired();
        return false;
    }
};

}  // namespace

TEST(Checkers, AlwaysYesAgreesAndOthersCanWait)
{
    AlwaysYesChecker yes;
    QSignalSpy yesWaits(&yes, &GenericChecker::waitRequired);
    EXPECT_TRUE(yes.execute(QVariant()));
    EXPECT_TRUE(yes.execute(QVariant(42)));
    EXPECT_EQ(yesWaits.count(), 0);

    // Called through a base pointer, so execute is reached by virtual dispatch and the spy watches
    // the base signal.
    WaitingNoChecker no;
    GenericChecker *checker = &no;
    QSignalSpy waits(checker, &GenericChecker::waitRequired);
    EXPECT_FALSE(checker->execute(QVariant(QStringLiteral("area 3"))));
    EXPECT_EQ(waits.count(), 2);
}

TEST(TimerThread, EmitsTimeoutsOnItsOwnThreadUntilQuit)
{
    TimerThread thread;
    thread.setInterval(5);
    std::atomic<int> timeouts{0};
    std::atomic<bool> onOwnThread{true};
    // DirectConnection runs the lambda on the emitting thread, so comparing currentThread shows
    // where timeout is emitted. The counters are atomic because the test thread reads them at the
    // same time.
    QObject::connect(&thread, &TimerThread::timeout, &thread, [&] {
        if (QThread::currentThread() != &thread)
            onOwnThread = false;
        ++timeouts;
    }, Qt::DirectConnection);
    thread.start();
    // Polls for three timeouts under a ten-second deadline, so a stalled timer fails the
    // assertions instead of hanging the test.
    QDeadlineTimer deadline(10000);
    while (timeouts.load() < 3 && !deadline.hasExpired())
        QThread::msleep(2);
    thread.quit();
    ASSERT_TRUE(thread.wait(60000));
    EXPECT_GE(timeouts.load(), 3);
    EXPECT_TRUE(onOwnThread.load());
}
