#include "comm/communicationthread.h"

#include <QDeadlineTimer>

namespace kyv::vyro::comm {

CommunicationThread::CommunicationThread(QObject *parent)
    : QThread(parent)
    , m_queue(CommandQueue::HighestLevel)
{
    moveToThread(this);
    connect(this, &CommunicationThread::proceed, this, &CommunicationThread::executeCommand,
            Qt::QueuedConnection);
    // An enqueue into an idle queue posts the next pass; the event loop sleeps meanwhile.
    m_queue.setWakeHook([this] { emit proceed(); });
}

CommunicationThread::~CommunicationThread()
{
    shutdown();
    m_queue.setWakeHook({});
}

void CommunicationThread::shutdown()
{
    if (isRunning()) {
        m_stopping.store(true);
        CommandPointer running;
        {
            QMutexLocker lock(&m_currentMutex);
            running = m_current;
        }
        if (running)
            running->cancel();
        quit();
        if (!wait(QDeadlineTimer(m_shutdownLimitMs))) {
            // A command that ignores its cancel and never ends must not keep the
            // program from closing.
            qCritical("CommunicationThread: a command did not end within %d ms; stopping the worker",
                      m_shutdownLimitMs);
            terminate();
            wait();
            if (running) {
                running->droppedFromQueue();
                // The stopped worker may have died holding the command's locks or the
                // device handler's: destroying the command would wait on them. It is
                // kept (and so leaked) instead; its message hook stays valid and only
                // ever fails to take its lock, so messages fall through to the queue.
                static QList<CommandPointer> abandoned;
                abandoned.append(running);
            }
        }
        QMutexLocker lock(&m_currentMutex);
        m_current.reset();
    }
    // Nothing runs any more: release what is still queued, telling any caller that
    // waits for one of them.
    m_queue.clear();
}

void CommunicationThread::run()
{
    m_stopping.store(false);
    emit proceed();
    exec();
}

void CommunicationThread::executeCommand()
{
    if (m_stopping.load())
        return;
    CommandPointer command = m_queue.dequeueOrMarkIdle();
    if (!command)
        return;  // idle: the next enqueue emits proceed()
    m_busy.store(true);
    {
        QMutexLocker lock(&m_currentMutex);
        m_current = command;
    }
    command->execute();
    {
        QMutexLocker lock(&m_currentMutex);
        m_current.reset();
    }
    command.reset();
    m_busy.store(false);
    emit proceed();
}

}  // namespace kyv::vyro::comm
