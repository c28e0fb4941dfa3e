#include "midi/indevice.h"

#include "midi/midiclient.h"
#include "midi/midilogging.h"

namespace kyv::vyro::midi {

InDevice::InDevice(const InDeviceInfo &info, QObject *parent)
    : AbstractInDevice(info, parent)
{ }

InDevice::~InDevice()
{
    // The owner closes first; this only makes sure no delivery outlives the object.
    m_opened = false;
    m_port.reset();
}

bool InDevice::open()
{
    close();
    std::unique_ptr<MidiInputPort> port = MidiClient::getRef()->openInput(info().endpoint(), this);
    if (!port)
        return false;
    {
        QMutexLocker lock(&m_receiveMutex);
        m_port = std::move(port);
        m_opened = true;
    }
    qCDebug(lcMidi) << "open IN" << info().toString();
    return true;
}

void InDevice::close()
{
    if (!m_opened)
        return;
    std::unique_ptr<MidiInputPort> port;
    {
        // Waits for a packet list that is being handled; later deliveries see the flag.
        QMutexLocker lock(&m_receiveMutex);
        m_opened = false;
        port = std::move(m_port);
    }
    // Disconnect outside the receive lock: the backend waits for a delivery in
    // progress, and that delivery may be waiting for the receive lock.
    port.reset();
    qCDebug(lcMidi) << "close IN" << info().toString();
}

bool InDevice::mayValkoDevice()
{
    return info().toString() == KEYBOARD_ENDPOINT_NAME;
}

void InDevice::handlePackets(const QList<QByteArray> &packets)
{
    QMutexLocker lock(&m_receiveMutex);
    for (const QByteArray &packet : packets) {
        // A channel message (a note played on the keyboard) is offered for software
        // thru; SysEx stays between the keyboard and this program.
        const unsigned char status = packet.isEmpty() ? 0 : static_cast<unsigned char>(packet.at(0));
        if (status >= 0x80 && status < 0xF0)
            emit midiThru(packet);
        const QByteArray message = m_reassembler.feed(packet);
        if (message.isEmpty())
            continue;
        qCDebug(lcMidi) << "receive MIDI" << message.toHex();
        pushQueue(message);
    }
}

}  // namespace kyv::vyro::midi

#include "moc_indevice.cpp"
