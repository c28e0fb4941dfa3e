#include "comm/communicationthread.h"

#include <QDeadlineTimer>
#include <QList>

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

namespace {

// Workers left behind by dispose(), kept reachable: they may still run when the program
// ends, and their objects must outlive them (the list itself is never destroyed).
QList<CommunicationThread *> &abandonedWorkers()
{
    static auto *workers = new QList<CommunicationThread *>;
    return *workers;
}

QMutex &abandonedWorkersMutex()
{
    static QMutex mutex;
    return mutex;
}

}  // namespace

bool CommunicationThread::dispose(CommunicationThread *thread)
{
    if (!thread)
        return true;
    thread->shutdown();
    if (thread->isRunning()) {
        QMutexLocker lock(&abandonedWorkersMutex());
        abandonedWorkers().append(thread);
        return false;
    }
    delete thread;
    return true;
}

void CommunicationThread::shutdown()
{
    if (m_leftBehind) {
        // Already waited its limit once; what was queued since is released.
        m_queue.clear();
        return;
    }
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
        // Every wait a command can be in ends on its cancel, so the worker ends by
        // itself. It is never stopped by force: it would nearly always die inside a
        // condition wait, holding that condition's internal lock, and the next wake
        // would then block the waking thread for ever.
        if (!wait(QDeadlineTimer(m_shutdownLimitMs))) {
            // A command blocked in the file system (an unanswering mount) is beyond any
            // cancel: the program goes on without it rather than never ending.
            qCritical("CommunicationThread: a command did not end within %d ms of its cancel; "
                      "the worker is left behind",
                      m_shutdownLimitMs);
            m_leftBehind = true;
            m_queue.clear();
            return;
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
    m_releaser.release(std::move(command));
    m_busy.store(false);
    emit proceed();
}

}  // namespace kyv::vyro::comm

#include "moc_communicationthread.cpp"
