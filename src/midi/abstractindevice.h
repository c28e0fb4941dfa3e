#pragma once

#include "midi/ideviceinfo.h"
#include "midi/imidiinhandler.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>

#include <atomic>
#include <functional>

namespace kyv::vyro::midi {

// An input device: a queue of received messages, oldest first, filled on the receive
// thread and emptied by whoever talks to the keyboard. The queue is bounded: when it
// holds its limit of messages (DEFAULT_MAX_QUEUED_MESSAGES unless set) or
// DEFAULT_MAX_QUEUED_BYTES bytes, the oldest go first.
class AbstractInDevice : public QObject
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_MAX_QUEUED_MESSAGES = 4096;
    static constexpr qint64 DEFAULT_MAX_QUEUED_BYTES = 16 * 1024 * 1024;

    AbstractInDevice(const InDeviceInfo &info, QObject *parent);
    ~AbstractInDevice() override;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool mayValkoDevice() = 0;

    const InDeviceInfo &info() const { return m_info; }

    // The oldest queued message, removed; empty when none.
    QByteArray get();
    void clear();
    bool isEmpty() const;
    int queuedCount() const;

    void setMidiInHandler(IMidiInHandler *handler);
    void setLogEnabled(bool on) { m_logEnabled = on; }

    void setMaxQueuedMessages(int n) { m_maxQueuedMessages = n; }

    // Queues a message (ignored when empty), logs it when logging is on, then tells
    // the handler and emits received(). Called on the receive thread.
    //
    // Before that, while nothing older waits in the queue, the message taker (if any) is
    // offered it on the receive thread; a message it takes is logged but not queued,
    // and nobody is told.
    void pushQueue(const QByteArray &message);

    // The taker must not block: it runs on the receive thread, which also delivers the
    // replies that others wait for. Once setMessageTaker returns, the previous taker is
    // not running and is never called again.
    using MessageTaker = std::function<bool(const QByteArray &)>;
    void setMessageTaker(MessageTaker taker);

signals:
    void received();
    void midiThru(QByteArray message);

protected:
    void notifyReceived();

private:
    InDeviceInfo m_info;
    QList<QByteArray> m_queue;
    qint64 m_queuedBytes = 0;
    mutable QRecursiveMutex m_queueMutex;
    QRecursiveMutex m_handlerMutex;
    IMidiInHandler *m_handler = nullptr;
    QMutex m_takerMutex;  // held while the taker runs
    MessageTaker m_taker;
    std::atomic<bool> m_logEnabled{false};
    int m_maxQueuedMessages = DEFAULT_MAX_QUEUED_MESSAGES;
    qint64 m_maxQueuedBytes = DEFAULT_MAX_QUEUED_BYTES;
};

}  // namespace kyv::vyro::midi
