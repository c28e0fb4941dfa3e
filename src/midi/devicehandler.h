#pragma once

#include "midi/abstractindevice.h"
#include "midi/abstractoutdevice.h"
#include "midi/devicefactory.h"
#include "midi/devicesearcher.h"
#include "midi/ideviceinfolist.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace kyv::vyro::midi {

// Owns the one input/output pair through which everything talks to the keyboard:
// opens it (by discovery, by endpoint names or from descriptions), sends, hands out
// received messages, and keeps the lists of sources and destinations.
class DeviceHandler : public QObject
{
    Q_OBJECT

public:
    explicit DeviceHandler(QObject *parent = nullptr, std::shared_ptr<DeviceFactory> factory = {});
    ~DeviceHandler() override;

    bool open();
    bool open(const QString &sourceName, const QString &destinationName);
    bool open(const InDeviceInfo &source, const OutDeviceInfo &destination);
    void close();

    // False when there is no output device or it could not send the message whole (the
    // failure is logged in the MIDI log).
    bool send(const QByteArray &message) const;
    QByteArray get();
    void clear();

    // Blocks until a received message is waiting or `timeoutMs` passed (without taking
    // it); true when one is waiting. For commands that wait for a reply instead of
    // polling. Safe while another thread opens or closes the devices: while they are
    // closed (an unplug) it sleeps until the deadline or a reopen, so that the caller's
    // wait loop does not spin. With `stop`, the wait also ends (false) as soon as *stop
    // is true: a canceled command must not sit out its reply timeout, since a shutdown
    // waits for it.
    bool waitForMessage(int timeoutMs, const std::atomic<bool> *stop = nullptr);
    // Wakes every waitForMessage so that it re-checks its stop flag; no message is
    // implied and nothing carries over to a later wait.
    void wakeWaiters();
    // Ends the current (or the next) waitForMessage early, as if it had timed out; for
    // the receive thread when it hands a step back to the waiting command.
    void interruptWait();
    // Offered every received message on the receive thread before it is queued (see
    // AbstractInDevice::setMessageTaker); kept across a reopen of the devices. The
    // taker may send through this handler: sending does not wait for open or close.
    void setMessageTaker(AbstractInDevice::MessageTaker taker);
    // How often waitForMessage checked the devices (for tests: a wait that spins
    // checks them over and over).
    quint64 waitChecks() const { return m_waitChecks.load(); }

    void setMidiThru(bool on);
    bool midiThru() const { return m_midiThru; }
    // Copied into the input device by the next open.
    void setLogEnabled(bool on) { m_logEnabled = on; }
    // Whether the last message sent was refused by the output.
    bool isRefusing() const { return m_refusing; }

    void reloadDeviceInfoList();
    const InDeviceInfoList &inDeviceInfoList() const { return m_inList; }
    const OutDeviceInfoList &outDeviceInfoList() const { return m_outList; }

    bool hasInDevice() const;
    bool hasOutDevice() const;
    // Names of the open pair, empty when closed.
    QString inDeviceName() const;
    QString outDeviceName() const;

    DeviceSearcher &searcher() { return m_searcher; }

signals:
    void received();
    void sent(QByteArray message);
    // The output began refusing messages (true), or took one again after refusing
    // (false). Emitted on the changes only, from the thread that sent.
    void refusingChanged(bool refusing);

private slots:
    void midiThruSlot(QByteArray message);

private:
    void noteArrival();

    std::atomic<bool> m_midiThru{false};
    std::atomic<bool> m_logEnabled{false};
    mutable std::atomic<bool> m_refusing{false};
    InDeviceInfoList m_inList;
    OutDeviceInfoList m_outList;
    AbstractInDevice *m_inDevice = nullptr;
    AbstractOutDevice *m_outDevice = nullptr;
    DeviceSearcher m_searcher;
    std::shared_ptr<DeviceFactory> m_factory;
    mutable QRecursiveMutex m_mutex;
    // Guards the output device for send(), which the receive thread calls as well: a
    // close (under m_mutex) waits for the receive thread, so send must not need m_mutex.
    // The output device changes under both locks.
    mutable QMutex m_sendMutex;
    AbstractInDevice::MessageTaker m_taker;

    QMutex m_arrivalMutex;
    QWaitCondition m_arrival;
    quint64 m_arrivals = 0;
    bool m_interrupted = false;
    std::atomic<quint64> m_waitChecks{0};
};

}  // namespace kyv::vyro::midi
