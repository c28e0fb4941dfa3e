#pragma once

#include "midi/abstractindevice.h"
#include "midi/midibackend.h"
#include "midi/sysexreassembler.h"

#include <memory>

namespace kyv::vyro::midi {

// Input device bound to one source of the current backend; reassembles System
// Exclusive messages from the delivered packets and queues them.
class InDevice : public AbstractInDevice, private MidiPacketReceiver
{
    Q_OBJECT

public:
    InDevice(const InDeviceInfo &info, QObject *parent);
    ~InDevice() override;

    bool open() override;
    void close() override;
    bool mayValkoDevice() override;

    // The reassembly of one packet list, as the backend's receive thread runs it.
    void handlePackets(const QList<QByteArray> &packets);

private:
    void receivePackets(const QList<QByteArray> &packets) override { handlePackets(packets); }

    QRecursiveMutex m_receiveMutex;
    SysExReassembler m_reassembler;
    std::unique_ptr<MidiInputPort> m_port;
    std::atomic<bool> m_opened{false};
};

}  // namespace kyv::vyro::midi
