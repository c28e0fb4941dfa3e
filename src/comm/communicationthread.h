#pragma once

#include "comm/abstractcommand.h"
#include "comm/prioritizedqueue.h"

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

    // Quits the event loop and joins the thread; idempotent.
    void shutdown();

signals:
    void proceed();

protected:
    void run() override;

private slots:
    void executeCommand();

private:
    CommandPriorityQueue m_queue;
    std::atomic<bool> m_busy{false};
};

}  // namespace kyv::vyro::comm
