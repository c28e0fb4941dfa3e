#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace kyv::vyro::midi {

// One MIDI endpoint as a backend lists it: its display name and an id only that
// backend interprets.
struct MidiEndpoint {
    QString name;
    quint64 id = 0;
};

// Receives the packets of one input port, on the backend's receive thread. One packet
// is what the system delivered in one piece: a whole message, a SysEx chunk, or a
// channel or real-time message with its status byte.
class MidiPacketReceiver
{
public:
    virtual ~MidiPacketReceiver() = default;
    virtual void receivePackets(const QList<QByteArray> &packets) = 0;
};

// An opened input connection. Destroying it disconnects; once the destructor returns,
// the receiver is never called again (a delivery in progress is waited for).
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
};

// An opened output connection.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    // Sends one whole message at once; false when it could not be handed on.
    virtual bool send(const QByteArray &message) = 0;
};

// What the device layer needs of a platform's MIDI system: endpoint lists, one input
// and one output connection per device, packets delivered on a receive thread, and the
// plug notifications (reported through MidiClient). One backend serves the process.
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    virtual QString backendName() const = 0;
    // Creates the backend's client on first call; later calls do nothing. False when
    // the platform's MIDI system is unavailable (the backend then lists nothing).
    virtual bool initialize() = 0;
    virtual QList<MidiEndpoint> sources() = 0;
    virtual QList<MidiEndpoint> destinations() = 0;
    // Null when the endpoint is gone or the connection fails.
    virtual std::unique_ptr<MidiInputPort> openInput(const MidiEndpoint &source, MidiPacketReceiver *receiver) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput(const MidiEndpoint &destination) = 0;

    // The process's backend; a backend that lists nothing until one is installed.
    static std::shared_ptr<MidiBackend> current();
    // Makes `backend` the process's backend. Meant to be called once at start-up (and
    // by tests), while no device is open.
    static void install(std::shared_ptr<MidiBackend> backend);
};

}  // namespace kyv::vyro::midi
