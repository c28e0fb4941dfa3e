#include "shell/connectionsupervisor.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using kyv::vyro::gui::ConnectionSupervisor;

namespace {

// The supervisor alone, with operations that stand for a machine without a keyboard.
struct Machine {
    bool busy = false;
    bool autoSearch = true;
    QString modelName;  // what a query answers
    bool workerAnswers = true;
    bool queueable = true;  // whether the model-name query can be queued
    quint32 revision = 1;   // what a revision query answers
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
        h.readRevision = [this] { return revision; };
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
    QTRY_VERIFY_WITH_TIMEOUT(supervisor.isDeferred(), 60000);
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

// A model that answers but is not supported, or a supported model whose revision is
// outside every range, is a failure like no keyboard at all; the same holds when a
// connected keyboard is checked again.
TEST(ConnectionSupervisor, UnsupportedModelsFail)
{
    struct Case {
        QString name;
        quint32 revision;
        bool supported;
    } const cases[] = {
        {QString(), 1, false},
        {QStringLiteral("ZQ-M9"), 1, false},
        {QStringLiteral("   "), 1, false},
        {QStringLiteral("ZQ-M4   "), 0, false},  // no model description starts at revision 0
        {QStringLiteral("ZQ-M4   "), 1, true},
        {QStringLiteral("ZQ-M4"), 26242, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " revision " + std::to_string(c.revision));
        Machine machine;
        machine.revision = c.revision;
        ConnectionSupervisor supervisor(machine.hooks());
        machine.supervisor = &supervisor;
        QSignalSpy disconnected(&supervisor, &ConnectionSupervisor::disconnected);
        QSignalSpy connected(&supervisor, &ConnectionSupervisor::connected);
        EXPECT_EQ(supervisor.evaluate(c.name), c.supported);
        EXPECT_EQ(supervisor.isConnected(), c.supported);
        EXPECT_EQ(disconnected.count(), c.supported ? 0 : 1);
        EXPECT_EQ(connected.count(), c.supported ? 1 : 0);
        EXPECT_TRUE(supervisor.isFinished());
    }

    // Connected, then the same keyboard answers a revision no model has, or nothing.
    for (const bool silent : {false, true}) {
        Machine machine;
        machine.modelName = QStringLiteral("ZQ-M4   ");
        ConnectionSupervisor supervisor(machine.hooks());
        machine.supervisor = &supervisor;
        ASSERT_TRUE(supervisor.evaluate(machine.modelName));
        QSignalSpy disconnected(&supervisor, &ConnectionSupervisor::disconnected);
        if (silent)
            machine.modelName.clear();
        else
            machine.revision = 0;
        supervisor.recheck();
        EXPECT_FALSE(supervisor.isConnected()) << silent;
        EXPECT_EQ(disconnected.count(), 1) << silent;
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
