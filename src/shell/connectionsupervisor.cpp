#include "shell/connectionsupervisor.h"

#include "base/keyboardinfo.h"

#include <QEventLoop>

namespace kyv::vyro::gui {

ConnectionSupervisor::ConnectionSupervisor(Hooks hooks, QObject *parent) : QObject(parent), m_hooks(std::move(hooks))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionSupervisor::timerAttempt);
}

bool ConnectionSupervisor::waitForOutcome(int deadlineMs)
{
    if (m_finished)
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &ConnectionSupervisor::outcome, &loop, &QEventLoop::quit);
    deadline.start(deadlineMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (m_finished)
        return true;
    // The worker never answered: start disconnected rather than hang. A late answer
    // still arrives at evaluate() and may connect after all.
    fail();
    finish();
    return false;
}

void ConnectionSupervisor::pluggedIn()
{
    m_retryCount = 0;
    scheduleAttempt(m_plugInDelay);
}

void ConnectionSupervisor::scheduleAttempt(int milliseconds)
{
    if (m_connected)
        return;
    m_timer.stop();
    m_timer.start(milliseconds);
}

void ConnectionSupervisor::timerAttempt()
{
    m_deferred = false;
    attempt(true);
}

void ConnectionSupervisor::requestAttempt()
{
    m_deferred = false;
    attempt(false);
}

void ConnectionSupervisor::idle()
{
    if (m_deferred)
        requestAttempt();
}

void ConnectionSupervisor::reloadRequested()
{
    if (m_connected)
        recheck();
    else
        requestAttempt();
}

void ConnectionSupervisor::attempt(bool fromTimer)
{
    if (m_hooks.busy()) {
        m_deferred = true;
        return;
    }
    emit attemptStarted();
    if (!m_hooks.autoSearch()) {
        m_hooks.openByNames();
    } else if (!m_hooks.search() && fromTimer && m_retryCount < m_maxRetries) {
        // Only the plug-in chain retries.
        ++m_retryCount;
        scheduleAttempt(m_retryInterval);
    }
    // With no device open the query ends at once with an empty name, and that answer
    // shows a failed search: evaluating it here too would report the failure twice.
    // A query that cannot even be queued is a failure at once.
    if (!m_hooks.queryModelName())
        evaluate(QString());
}

bool ConnectionSupervisor::evaluate(const QString &rawName)
{
    const QString name = rawName.trimmed();
    emit modelNameRead();
    const data::KeyboardInfo *model = data::KeyboardInfo::fromName(name);
    if (!model) {
        fail();
        finish();
        return false;
    }
    const quint32 revision = m_hooks.readRevision();
    model = data::KeyboardInfo::fromNameAndRevision(name, revision);
    if (!model) {
        fail();
        finish();
        return false;
    }
    m_connected = true;
    emit connected(model, name, revision);
    finish();
    return true;
}

void ConnectionSupervisor::recheck()
{
    if (!m_connected)
        return;
    if (m_hooks.busy()) {
        m_deferred = true;
        return;
    }
    const QString name = m_hooks.readModelName();
    emit modelNameRead();
    if (!data::KeyboardInfo::fromName(name)) {
        fail();
        return;
    }
    const quint32 revision = m_hooks.readRevision();
    if (!data::KeyboardInfo::fromNameAndRevision(name, revision))
        fail();
}

void ConnectionSupervisor::fail()
{
    m_connected = false;
    emit disconnected();
}

void ConnectionSupervisor::finish()
{
    m_finished = true;
    emit outcome();
}

}  // namespace kyv::vyro::gui

#include "moc_connectionsupervisor.cpp"
