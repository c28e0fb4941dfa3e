#include "shell/connectionsupervisor.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using kyv::vyro::gui::ConnectionSupervisor;

namespace {

// The supervisor alone, with operations that stand for a machine without a keyboard.
struct Machine {
    bool busy = false;
    bool autoSearch = true;
    QString modelName;  // what a query answers
    bool workerAnswers = true;
    bool queueable = true;  // whether the model-name query can be queued
    int searches = 0;
    int queries = 0;
    ConnectionSupervisor *supervisor = nullptr;

    ConnectionSupervisor::Hooks hooks()
    {
        ConnectionSupervisor::Hooks h;
        h.busy = [this] { return busy; };
        h.autoSearch = [this] { return autoSearch; };
        h.search = [this] {
            ++searches;
            return !modelName.isEmpty();
        };
        h.openByNames = [] {};
        h.queryModelName = [this] {
            ++queries;
            if (workerAnswers)
                QMetaObject::invokeMethod(
                    supervisor, [this] { supervisor->evaluate(modelName); }, Qt::QueuedConnection);
            return queueable;
        };
        h.readModelName = [this] { return modelName; };
        h.readRevision = [] { return 1u; };
        return h;
    }
};

// The start-up wait ends at its deadline when the worker never answers, and the
// program goes on disconnected.
TEST(ConnectionSupervisor, StartUpWaitHasADeadline)
{
    Machine machine;
    machine.workerAnswers = false;
    machine.autoSearch = false;  // opening by names does not report; only the query would
    ConnectionSupervisor supervisor(machine.hooks());
    machine.supervisor = &supervisor;
    QSignalSpy disconnected(&supervisor, &ConnectionSupervisor::disconnected);
    supervisor.resetFinished();
    supervisor.requestAttempt();
    EXPECT_FALSE(supervisor.waitForOutcome(20));
    EXPECT_TRUE(supervisor.isFinished());
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_FALSE(supervisor.isConnected());
}

TEST(ConnectionSupervisor, StartUpWaitEndsWithTheAnswer)
{
    Machine machine;
    machine.modelName = QStringLiteral("ZQ-M4   ");
    ConnectionSupervisor supervisor(machine.hooks());
    machine.supervisor = &supervisor;
    QSignalSpy connected(&supervisor, &ConnectionSupervisor::connected);
    supervisor.resetFinished();
    supervisor.requestAttempt();
    EXPECT_TRUE(supervisor.waitForOutcome(60000));
    EXPECT_TRUE(supervisor.isConnected());
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(connected.first().at(1).toString(), QStringLiteral("ZQ-M4"));
}

// Attempts asked for while commands run wait for idle() and then run once, without
// retries; a re-check asked for meanwhile also becomes one attempt.
TEST(ConnectionSupervisor, AttemptsWhileBusyRunOnceWhenIdle)
{
    Machine machine;
    machine.busy = true;
    ConnectionSupervisor supervisor(machine.hooks());
    machine.supervisor = &supervisor;
    supervisor.m_plugInDelay = 1;
    supervisor.m_retryInterval = 1;
    QSignalSpy attempts(&supervisor, &ConnectionSupervisor::attemptStarted);
    supervisor.pluggedIn();
    QTRY_VERIFY(supervisor.isDeferred());
    supervisor.requestAttempt();
    EXPECT_EQ(attempts.count(), 0);
    machine.busy = false;
    supervisor.idle();
    supervisor.idle();  // a second hide runs nothing
    QTest::qWait(30);
    EXPECT_EQ(attempts.count(), 1);
    EXPECT_EQ(machine.searches, 1);
    EXPECT_FALSE(supervisor.isTimerActive());
}

// A model that answers but is not supported (or a revision outside the range) is a
// failure like no keyboard at all.
TEST(ConnectionSupervisor, UnsupportedModelsFail)
{
    for (const QString &name : {QString(), QStringLiteral("ZQ-M9"), QStringLiteral("   ")}) {
        Machine machine;
        ConnectionSupervisor supervisor(machine.hooks());
        machine.supervisor = &supervisor;
        QSignalSpy disconnected(&supervisor, &ConnectionSupervisor::disconnected);
        EXPECT_FALSE(supervisor.evaluate(name)) << name.toStdString();
        EXPECT_EQ(disconnected.count(), 1);
        EXPECT_TRUE(supervisor.isFinished());
    }
}

// A failed search is shown once, by the query's empty answer; a query that cannot be
// queued is a failure at once instead of a wait for the start-up deadline.
TEST(ConnectionSupervisor, AFailedAttemptIsReportedOnce)
{
    for (bool queueable : {true, false}) {
        Machine machine;
        machine.queueable = queueable;
        machine.workerAnswers = queueable;
        ConnectionSupervisor supervisor(machine.hooks());
        machine.supervisor = &supervisor;
        QSignalSpy disconnected(&supervisor, &ConnectionSupervisor::disconnected);
        supervisor.resetFinished();
        supervisor.requestAttempt();
        EXPECT_TRUE(supervisor.waitForOutcome(5000)) << queueable;
        QTest::qWait(20);
        EXPECT_EQ(machine.queries, 1);
        EXPECT_EQ(disconnected.count(), 1) << queueable;
    }
}

}  // namespace
