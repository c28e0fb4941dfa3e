/*
 * Guards the message queue and its byte total with one mutex so they always change together. The
 * handler and the taker each have their own mutex, held across the call, which is how the setters
 * wait out a call already running.
 */
#include "midi/abstractindevice.h"

#include "midi/midilog.h"

namespace kyv::vyro::midi {

AbstractInDevice::AbstractInDevice(const InDeviceInfo &info, QObject *parent) : QObject(parent), m_info(info) {}

AbstractInDevice::~AbstractInDevice() = default;

QByteArray AbstractInDevice::get()
{
    QMutexLocker lock(&m_queueMutex);
    if (m_queue.isEmpty())
        return {};
    QByteArray message = m_queue.takeFirst();
    // The byte total follows each removal, so the limit check in pushQueue stays exact.
    m_queuedBytes -= message.size();
    return message;
}

void AbstractInDevice::clear()
{
    QMutexLocker lock(&m_queueMutex);
    m_queue.clear();
    m_queuedBytes = 0;
}

bool AbstractInDevice::isEmpty() const
{
    QMutexLocker lock(&m_queueMutex);
    return m_queue.isEmpty();
}

int AbstractInDevice::queuedCount() const
{
    QMutexLocker lock(&m_queueMutex);
    return int(m_queue.size());
}

void AbstractInDevice::setMidiInHandler(IMidiInHandler *handler)
{
    QMutexLocker lock(&m_handlerMutex);
    m_handler = handler;
}

void AbstractInDevice::setMessageTaker(MessageTaker taker)
{
    // Taking the lock that a push holds while the taker runs makes this wait for that call to end.
    QMutexLocker lock(&m_takerMutex);
    m_taker = std::move(taker);
}

void AbstractInDevice::pushQueue(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    bool logged = false;
    {
        QMutexLocker takerLock(&m_takerMutex);
        // A message that overtook older ones would be answered out of order.
        if (m_taker && isEmpty()) {
            // Logged before the taker answers it, as a queued message is.
            if (m_logEnabled) {
                MidiLog::append(message, false);
                logged = true;
            }
            if (m_taker(message))
                return;
        }
    }
    // Queued under the queue lock only, after the taker lock is released; the trimming below never
    // drops the newest message, even one that alone exceeds the byte limit, and at the default
    // limit the 4097th message drops exactly the oldest.
    QMutexLocker lock(&m_queueMutex);
    m_queue.append(message);
    m_queuedBytes += message.size();
    // Nobody is taking messages: keep the newest, which are the ones a command waits for.
    while (m_queue.size() > 1 && (m_queue.size() > m_maxQueuedMessages || m_queuedBytes > m_maxQueuedBytes))
        m_queuedBytes -= m_queue.takeFirst().size();
    // A message the taker declined was logged already and is not logged twice.
    if (m_logEnabled && !logged)
        MidiLog::append(message, false);
    notifyReceived();
}

void AbstractInDevice::notifyReceived()
{
    {
        // The handler is called with its mutex held, so setMidiInHandler waits for a running
        // callback; the signal is emitted after the lock is released.
        QMutexLocker lock(&m_handlerMutex);
        if (m_handler)
            m_handler->midiInCallback();
    }
    emit received();
}

}  // namespace kyv::vyro::midi

#include "moc_abstractindevice.cpp"
