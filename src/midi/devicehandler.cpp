#include "midi/devicehandler.h"

#include "midi/midiclient.h"
#include "midi/midilog.h"
#include "midi/midilogging.h"

#include <QDeadlineTimer>

#include <utility>

namespace kyv::vyro::midi {

DeviceHandler::DeviceHandler(QObject *parent, std::shared_ptr<DeviceFactory> factory)
    : QObject(parent), m_factory(factory ? std::move(factory) : std::make_shared<DeviceFactory>())
{
    m_searcher.setFactory(m_factory);
}

DeviceHandler::~DeviceHandler()
{
    close();
}

bool DeviceHandler::open()
{
    QMutexLocker lock(&m_mutex);
    close();
    reloadDeviceInfoList();
    const InDeviceInfo *source = nullptr;
    const OutDeviceInfo *destination = nullptr;
    if (!m_searcher.search(m_inList, m_outList, &source, &destination))
        return false;
    // Copies: the lists may be rebuilt while the descriptions are used.
    const InDeviceInfo in = *source;
    const OutDeviceInfo out = *destination;
    return open(in, out);
}

bool DeviceHandler::open(const QString &sourceName, const QString &destinationName)
{
    QMutexLocker lock(&m_mutex);
    close();
    reloadDeviceInfoList();
    const InDeviceInfo *source = nullptr;
    const OutDeviceInfo *destination = nullptr;
    for (const InDeviceInfo &info : m_inList)
        if (info.toString() == sourceName) {
            source = &info;
            break;
        }
    for (const OutDeviceInfo &info : m_outList)
        if (info.toString() == destinationName) {
            destination = &info;
            break;
        }
    if (!source || !destination)
        return false;
    const InDeviceInfo in = *source;
    const OutDeviceInfo out = *destination;
    return open(in, out);
}

bool DeviceHandler::open(const InDeviceInfo &source, const OutDeviceInfo &destination)
{
    QMutexLocker lock(&m_mutex);
    close();
    m_inDevice = m_factory->createInDevice(source, this);
    AbstractOutDevice *out = m_factory->createOutDevice(destination, this);
    m_inDevice->setLogEnabled(m_logEnabled);
    m_inDevice->setMessageTaker(m_taker);
    const bool inOpened = m_inDevice->open();
    const bool outOpened = out->open();
    {
        QMutexLocker sendLock(&m_sendMutex);
        m_outDevice = out;
    }
    if (!inOpened || !outOpened) {
        close();
        return false;
    }
    // Direct: relayed on the receive thread, so that nothing is posted to this object's
    // thread for every message when nobody there listens.
    connect(m_inDevice, &AbstractInDevice::received, this, &DeviceHandler::received, Qt::DirectConnection);
    // Direct: wakes a waiting command on the receive thread, without an event loop.
    connect(m_inDevice, &AbstractInDevice::received, this, [this] { noteArrival(); }, Qt::DirectConnection);
    setMidiThru(m_midiThru);
    noteArrival();  // a command waiting while the devices were closed goes on waiting on them
    return true;
}

void DeviceHandler::close()
{
    QMutexLocker lock(&m_mutex);
    if (m_inDevice) {
        m_inDevice->close();
        disconnect(m_inDevice, nullptr, this, nullptr);
        delete m_inDevice;
        m_inDevice = nullptr;
    }
    if (m_outDevice) {
        QMutexLocker sendLock(&m_sendMutex);
        m_outDevice->close();
        delete m_outDevice;
        m_outDevice = nullptr;
    }
    noteArrival();  // a waiting command re-checks and sees no device
}

bool DeviceHandler::send(const QByteArray &message) const
{
    QMutexLocker lock(&m_sendMutex);
    if (!m_outDevice)
        return false;
    if (!m_outDevice->send(message)) {
        // Whoever reads the log to find out why a transfer failed sees which message
        // did not go out, whether or not sent messages are logged.
        MidiLog::appendSendFailure(message, QStringLiteral("the MIDI output refused it"));
        qCWarning(lcMidi) << "MIDI message not sent:" << message.left(16).toHex();
        if (!m_refusing.exchange(true))
            emit const_cast<DeviceHandler *>(this)->refusingChanged(true);
        return false;
    }
    if (m_refusing.exchange(false))
        emit const_cast<DeviceHandler *>(this)->refusingChanged(false);
    if (m_logEnabled)
        MidiLog::append(message, true);
    emit const_cast<DeviceHandler *>(this)->sent(message);
    return true;
}

QByteArray DeviceHandler::get()
{
    QMutexLocker lock(&m_mutex);
    return m_inDevice ? m_inDevice->get() : QByteArray();
}

void DeviceHandler::clear()
{
    QMutexLocker lock(&m_mutex);
    if (m_inDevice)
        m_inDevice->clear();
}

bool DeviceHandler::hasInDevice() const
{
    QMutexLocker lock(&m_mutex);
    return m_inDevice != nullptr;
}

bool DeviceHandler::hasOutDevice() const
{
    QMutexLocker lock(&m_mutex);
    return m_outDevice != nullptr;
}

QString DeviceHandler::inDeviceName() const
{
    QMutexLocker lock(&m_mutex);
    return m_inDevice ? m_inDevice->info().toString() : QString();
}

QString DeviceHandler::outDeviceName() const
{
    QMutexLocker lock(&m_mutex);
    return m_outDevice ? m_outDevice->info().toString() : QString();
}

void DeviceHandler::noteArrival()
{
    QMutexLocker lock(&m_arrivalMutex);
    ++m_arrivals;
    m_arrival.wakeAll();
}

void DeviceHandler::interruptWait()
{
    QMutexLocker lock(&m_arrivalMutex);
    m_interrupted = true;
    m_arrival.wakeAll();
}

void DeviceHandler::setMessageTaker(AbstractInDevice::MessageTaker taker)
{
    QMutexLocker lock(&m_mutex);
    m_taker = std::move(taker);
    if (m_inDevice)
        m_inDevice->setMessageTaker(m_taker);
}

void DeviceHandler::wakeWaiters()
{
    QMutexLocker lock(&m_arrivalMutex);
    m_arrival.wakeAll();
}

bool DeviceHandler::waitForMessage(int timeoutMs, const std::atomic<bool> *stop)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        quint64 seen;
        {
            QMutexLocker lock(&m_arrivalMutex);
            if (std::exchange(m_interrupted, false) || stopped())
                return false;
            seen = m_arrivals;
        }
        // Checked without the arrival lock: the receive thread takes that lock while it
        // holds the queue lock, so holding both the other way round could deadlock.
        ++m_waitChecks;
        {
            QMutexLocker lock(&m_mutex);
            // Closed: nothing can arrive until a reopen, which wakes us like an arrival.
            if (m_inDevice && !m_inDevice->isEmpty())
                return true;
        }
        QMutexLocker lock(&m_arrivalMutex);
        // The stop flag is set before wakeWaiters() takes this lock, so checking it under
        // the lock cannot miss the wake.
        while (m_arrivals == seen && !m_interrupted && !stopped()) {
            if (deadline.hasExpired() || !m_arrival.wait(&m_arrivalMutex, deadline))
                break;
        }
        if (std::exchange(m_interrupted, false) || m_arrivals == seen || stopped())
            return false;
    }
}

void DeviceHandler::setMidiThru(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_midiThru = on;
    if (!m_inDevice)
        return;
    disconnect(m_inDevice, &AbstractInDevice::midiThru, this, &DeviceHandler::midiThruSlot);
    if (on)
        connect(m_inDevice, &AbstractInDevice::midiThru, this, &DeviceHandler::midiThruSlot, Qt::QueuedConnection);
}

void DeviceHandler::midiThruSlot(QByteArray message)
{
    if (m_midiThru)
        send(message);
}

void DeviceHandler::reloadDeviceInfoList()
{
    QMutexLocker lock(&m_mutex);
    m_factory->constructLists(m_inList, m_outList);
    MidiClient::getRef();
}

}  // namespace kyv::vyro::midi

#include "moc_devicehandler.cpp"
