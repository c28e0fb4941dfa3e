#pragma once

#include "comm/abstractcommand.h"
#include "comm/commandreleaser.h"
#include "comm/prioritizedqueue.h"

#include <QMutex>
#include <QSharedPointer>
#include <QThread>

#include <atomic>

namespace kyv::vyro::comm {

using CommandPointer = QSharedPointer<AbstractCommand>;
using CommandPriorityQueue = PrioritizedQueue<CommandPointer>;

// The one worker thread: takes the front command of the lowest non-empty level, runs
// it to its end, and goes on. Between two commands the thread's event loop runs, so
// events posted to the worker are handled. When every level is empty the worker does
// not poll: it waits in its event loop until the next enqueue wakes it.
class CommunicationThread : public QThread
{
    Q_OBJECT

public:
    explicit CommunicationThread(QObject *parent = nullptr);
    ~CommunicationThread() override;

    CommandPriorityQueue &queue() { return m_queue; }

    // The command being executed right now, if any (for tests and diagnostics).
    bool isBusy() const { return m_busy.load(); }
    // A shutdown has begun: nothing queued runs any more, even while a command left
    // behind keeps the thread running.
    bool isStopping() const { return m_stopping.load(); }

    // Cancels the running command (it ends at its next message to the keyboard), starts
    // no further one, quits the event loop and joins the thread; idempotent. Returns
    // within the shutdown limit: a command still running then (blocked in the file
    // system, where no cancel reaches) is logged and left running, never stopped by
    // force; the thread then stays running and must not be destroyed (see dispose()).
    void shutdown();
    // Shuts the thread down and deletes it; a thread left running by shutdown() is kept
    // for the rest of the program instead (destroying a running thread would abort it).
    // False when it was kept.
    static bool dispose(CommunicationThread *thread);
    // How long a shutdown waits for the running command (15000 ms: more than any one
    // reply or query wait of a command).
    void setShutdownLimit(int milliseconds) { m_shutdownLimitMs = milliseconds; }

signals:
    void proceed();

protected:
    void run() override;

private slots:
    void executeCommand();

private:
    CommandPriorityQueue m_queue;
    // Not a child: it stays in the thread that made this object, with the commands.
    CommandReleaser m_releaser;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stopping{false};
    QMutex m_currentMutex;
    CommandPointer m_current;  // the running command, under m_currentMutex
    int m_shutdownLimitMs = 15000;
    bool m_leftBehind = false;  // shutdown() gave up waiting (owner's thread only)
};

}  // namespace kyv::vyro::comm
