#include "comm/commandreleaser.h"

#include <QThread>

namespace kyv::vyro::comm {

void CommandReleaser::release(QSharedPointer<AbstractCommand> command)
{
    if (!command || command->thread() != thread() || thread() == QThread::currentThread())
        return;
    bool first = false;
    {
        QMutexLocker lock(&m_mutex);
        first = m_held.isEmpty();
        m_held.append(std::move(command));
    }
    // By name: a queued call that carries nothing but the wish to drain.
    if (first)
        QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void CommandReleaser::drain()
{
    QList<QSharedPointer<AbstractCommand>> held;
    {
        QMutexLocker lock(&m_mutex);
        held.swap(m_held);
    }
    // The commands go here, outside the lock.
}

}  // namespace kyv::vyro::comm

#include "moc_commandreleaser.cpp"
