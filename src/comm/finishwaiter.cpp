/*
 * Implements a one-shot completion latch for queued commands. watch() connects a command's
 * finished(QVariant) and dropped() to a shared State. The emitting thread fills that State once
 * under its mutex and wakes the condition, and wait(), isFinished() and result() read it under the
 * same mutex. The lambdas hold the State through shared_ptr, so it outlives the waiter. watch()
 * must run before the command can emit, because a signal sent earlier reaches no connection.
 */
#include "comm/finishwaiter.h"

#include "comm/abstractcommand.h"

#include <QDeadlineTimer>

namespace kyv::ted::comm {

void FinishWaiter::State::finish(const QVariant &value)
{
    QMutexLocker locker(&mutex);
    // Only the first report counts: a dropped() after finished(), or a second finished(), leaves
    // the stored result as it was.
    if (finished)
        return;
    result = value;
    finished = true;
    condition.wakeAll();
}

FinishWaiter::FinishWaiter(QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
}

FinishWaiter::~FinishWaiter() = default;

void FinishWaiter::watch(kyv::vyro::comm::AbstractCommand *command)
{
    using kyv::vyro::comm::AbstractCommand;
    std::shared_ptr<State> state = m_state;
    // The command is the context object: it outlives every emission it makes.
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command,
            [state](const QVariant &r) { state->finish(r); }, Qt::DirectConnection);
    connect(command, &AbstractCommand::dropped, command, [state] { state->finish(QVariant()); },
            Qt::DirectConnection);
}

void FinishWaiter::wait()
{
    QMutexLocker locker(&m_state->mutex);
    while (!m_state->finished)
        m_state->condition.wait(&m_state->mutex);
}

bool FinishWaiter::wait(int timeoutMs)
{
    // The deadline is fixed once before the loop, so spurious wakeups cannot stretch the total
    // wait beyond timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker locker(&m_state->mutex);
    while (!m_state->finished)
        if (!m_state->condition.wait(&m_state->mutex, deadline))
            return m_state->finished;
    return true;
}

bool FinishWaiter::isFinished() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->finished;
}

QVariant FinishWaiter::result() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->result;
}

void FinishWaiter::finishSlot(QVariant result)
{
    m_state->finish(result);
}

}  // namespace kyv::ted::comm

#include "moc_finishwaiter.cpp"
