#pragma once

#include "midi/midibackend.h"
#include "midi/sim/simkeyboard.h"

#include <QList>
#include <QMutex>

#include <memory>

namespace kyv::vyro::midi::sim {

// In-process MIDI endpoints wired to simulated keyboards. Messages sent to a
// destination go to its keyboard; the keyboard's replies come back, on the keyboard's
// thread, through every input port connected to a source of the same keyboard.
class SimBackend : public MidiBackend, public std::enable_shared_from_this<SimBackend>
{
public:
    SimBackend();
    ~SimBackend() override;

    // A source and a destination named `name` for `keyboard` (null: endpoints that
    // swallow everything and never answer).
    void addPort(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard);
    void addSource(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard);
    void addDestination(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard);
    // Removes every endpoint (open ports stop delivering).
    void removeAll();

    // Unplugging hides the keyboard's endpoints, stops its traffic and reports a
    // vanished source; plugging back reports a new destination (MidiClient signals).
    void setPlugged(const std::shared_ptr<SimKeyboard> &keyboard, bool plugged);
    void setPlugged(const SimKeyboard *keyboard, bool plugged);
    // The keyboard's output endpoint stays listed but refuses every message sent to it
    // (a port that is there and does not take data), until cleared.
    void setRefusing(const std::shared_ptr<SimKeyboard> &keyboard, bool refusing);

    // The keyboard of the first endpoint pair, if any.
    std::shared_ptr<SimKeyboard> keyboard() const;

    // A backend with one keyboard behind "VALKO USB-MIDI", installed for the process.
    static std::shared_ptr<SimBackend> installDefault();

    QString backendName() const override { return QStringLiteral("sim"); }
    bool initialize() override { return true; }
    QList<MidiEndpoint> sources() override;
    QList<MidiEndpoint> destinations() override;
    std::unique_ptr<MidiInputPort> openInput(const MidiEndpoint &source, MidiPacketReceiver *receiver) override;
    std::unique_ptr<MidiOutputPort> openOutput(const MidiEndpoint &destination) override;

private:
    struct Endpoint {
        quint64 id;
        QString name;
        std::shared_ptr<SimKeyboard> keyboard;
        bool source;
        bool plugged = true;
        bool refusing = false;
    };
    struct Subscription {
        quint64 portId;
        quint64 sourceId;
        MidiPacketReceiver *receiver;
    };
    class InputPort;
    class OutputPort;

    void addEndpoint(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard, bool source);
    void wire(const std::shared_ptr<SimKeyboard> &keyboard);
    void deliverFrom(const SimKeyboard *keyboard, const QList<QByteArray> &packets);
    void unsubscribe(quint64 portId);
    bool sendTo(quint64 destinationId, const QByteArray &message);
    QList<MidiEndpoint> list(bool source) const;

    mutable QMutex m_mutex;         // endpoints
    QList<Endpoint> m_endpoints;
    quint64 m_nextId = 1;
    QMutex m_deliveryMutex;         // subscriptions; held while delivering
    QList<Subscription> m_subscriptions;
};

}  // namespace kyv::vyro::midi::sim
