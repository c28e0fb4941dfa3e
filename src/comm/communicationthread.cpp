#include "comm/communicationthread.h"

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
        quit();
        wait();
    }
    // Nothing runs any more: release what is still queued, telling any caller that
    // waits for one of them.
    m_queue.clear();
}

void CommunicationThread::run()
{
    emit proceed();
    exec();
}

void CommunicationThread::executeCommand()
{
    CommandPointer command = m_queue.dequeueOrMarkIdle();
    if (!command)
        return;  // idle: the next enqueue emits proceed()
    m_busy.store(true);
    command->execute();
    command.reset();
    m_busy.store(false);
    emit proceed();
}

}  // namespace kyv::vyro::comm
