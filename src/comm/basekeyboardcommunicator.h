#pragma once

#include "comm/abstractcommand.h"
#include "comm/communicationthread.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

namespace kyv::vyro::midi {
class DeviceHandler;
}

namespace kyv::vyro::comm {

// The communicator core shared by both facades: the device handler, the worker thread
// with its queue, and the internal cancel net of heavy commands. There is one per
// process, reached through the facades' instance().
class BaseKeyboardCommunicator : public QObject
{
    Q_OBJECT

public:
    // Creates the device handler, opens it by searching for the keyboard, and starts
    // the worker thread.
    explicit BaseKeyboardCommunicator(QObject *parent = nullptr);
    ~BaseKeyboardCommunicator() override;

    void close();
    bool reopenDevice();
    bool reopenDevice(const QString &in, const QString &out);
    bool isConnected() const { return m_connected.load(); }

    void connectInternalCancelSystem(AbstractCommand *command);

    midi::DeviceHandler *deviceHandler() const { return m_deviceHandler; }
    CommunicationThread *communicationThread() const { return m_thread; }
    // The worker's queue: the facades enqueue into it, the main window clears it.
    CommandPriorityQueue &queue() { return m_thread->queue(); }

    // Reply timeout given to every command the facades queue (default 4000 ms).
    int replyTimeout() const { return m_replyTimeout.load(); }
    void setReplyTimeout(int milliseconds) { m_replyTimeout.store(milliseconds); }

    // Quits and joins the worker; commands still queued are released unrun. Called by
    // the destructor; idempotent.
    void shutdown();

signals:
    void newHeavyCommandRegistered();
    void cancelRequestedFromCommand();

protected:
    // Queues `command` at `level` (the facades' single path into the queue), with the
    // communicator's reply timeout.
    void enqueue(const CommandPointer &command, int level);

    // The one communicator, created once under s_instanceMutex (double-checked).
    static std::atomic<QObject *> s_instance;
    static QRecursiveMutex s_instanceMutex;
    // Creates the instance with `factory` unless one exists; returns the instance.
    template<typename Factory>
    static QObject *instanceOrCreate(Factory factory)
    {
        QObject *p = s_instance.load(std::memory_order_acquire);
        if (p)
            return p;
        QMutexLocker locker(&s_instanceMutex);
        p = s_instance.load(std::memory_order_relaxed);
        if (!p) {
            p = factory();
            adoptAsApplicationChild(p);
            s_instance.store(p, std::memory_order_release);
        }
        return p;
    }

private:
    // Makes the application object the parent, also when the first instance() call came
    // from another thread.
    static void adoptAsApplicationChild(QObject *object);

    midi::DeviceHandler *m_deviceHandler = nullptr;
    CommunicationThread *m_thread = nullptr;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_replyTimeout{4000};
};

}  // namespace kyv::vyro::comm
