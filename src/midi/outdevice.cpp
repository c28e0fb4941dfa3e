/*
 * Binds an AbstractOutDevice to one MidiOutputPort of the current backend. m_portMutex guards the
 * port, so open, close and send on different threads never see it half-replaced, and close waits
 * for a send in progress.
 */
#include "midi/outdevice.h"

#include "midi/midiclient.h"
#include "midi/midilogging.h"

namespace kyv::vyro::midi {

OutDevice::OutDevice(const OutDeviceInfo &info, QObject *parent) : AbstractOutDevice(info, parent) {}

OutDevice::~OutDevice() = default;

bool OutDevice::open()
{
    // Any port already held is released first, so calling open() on an open device reconnects it.
    close();
    // The port is opened before the lock is taken; m_opened becomes true only once a port exists.
    std::unique_ptr<MidiOutputPort> port = MidiClient::getRef()->openOutput(info().endpoint());
    if (!port)
        return false;
    QMutexLocker lock(&m_portMutex);
    m_port = std::move(port);
    m_opened = true;
    qCDebug(lcMidi) << "open Out" << info().toString();
    return true;
}

void OutDevice::close()
{
    QMutexLocker lock(&m_portMutex);
    if (!m_opened)
        return;
    m_port.reset();
    m_opened = false;
    qCDebug(lcMidi) << "close OUT" << info().toString();
}

bool OutDevice::mayValkoDevice()
{
    // True only when the device's display string equals KEYBOARD_ENDPOINT_NAME exactly.
    return info().toString() == KEYBOARD_ENDPOINT_NAME;
}

bool OutDevice::send(const QByteArray &message) const
{
    QMutexLocker lock(&m_portMutex);
    if (!m_port)
        return false;
    qCDebug(lcMidi) << "send MIDI" << message.toHex();
    return m_port->send(message);
}

}  // namespace kyv::vyro::midi

#include "moc_outdevice.cpp"
