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

    // Cancels the running command (it ends at its next message to the keyboard), starts
    // no further one, quits the event loop and joins the thread; idempotent. Every wait
    // of a command ends on its cancel, so this returns within the shutdown limit; the
    // thread is never stopped by force (past the limit it logs and goes on waiting).
    void shutdown();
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
};

}  // namespace kyv::vyro::comm
