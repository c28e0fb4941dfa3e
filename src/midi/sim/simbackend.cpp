/*
 * Implements SimBackend. Endpoints live in m_endpoints under m_mutex, each one optionally tied to
 * a SimKeyboard; input subscriptions live in m_subscriptions under m_deliveryMutex. Sending runs
 * from OutputPort through sendTo to the keyboard's receive(). The keyboard's thread answers
 * through the lambda set by wire() into deliverFrom, which passes the packets to every
 * subscription on that keyboard's plugged sources. Ports keep the backend alive through
 * shared_ptr, and shared_from_this() in openInput and openOutput requires the backend to be owned
 * by a shared_ptr.
 */
#include "midi/sim/simbackend.h"

#include "midi/ideviceinfo.h"
#include "midi/midiclient.h"

namespace kyv::vyro::midi::sim {

class SimBackend::InputPort : public MidiInputPort
{
public:
    InputPort(std::shared_ptr<SimBackend> backend, quint64 id) : m_backend(std::move(backend)), m_id(id) {}
    // Removing the subscription waits for any delivery in progress, which keeps MidiInputPort's
    // promise that the receiver is not called after destruction.
    ~InputPort() override { m_backend->unsubscribe(m_id); }

private:
    std::shared_ptr<SimBackend> m_backend;
    quint64 m_id;
};

class SimBackend::OutputPort : public MidiOutputPort
{
public:
    OutputPort(std::shared_ptr<SimBackend> backend, quint64 destination)
        : m_backend(std::move(backend)), m_destination(destination)
    {
    }
    bool send(const QByteArray &message) override { return m_backend->sendTo(m_destination, message); }

private:
    // Shared ownership keeps the backend alive while any of its ports is still open.
    std::shared_ptr<SimBackend> m_backend;
    quint64 m_destination;
};

SimBackend::SimBackend() = default;

SimBackend::~SimBackend()
{
    // Keyboards may outlive the backend: stop them from calling back into it.
    QList<Endpoint> endpoints;
    {
        QMutexLocker lock(&m_mutex);
        endpoints = m_endpoints;
    }
    for (const Endpoint &e : endpoints)
        if (e.keyboard) {
            e.keyboard->setOutput({});
            e.keyboard->setPlugHook({});
        }
}

std::shared_ptr<SimBackend> SimBackend::installDefault()
{
    auto backend = std::make_shared<SimBackend>();
    // The returned pointer lets callers reach the keyboard of the installed backend, for example
    // through keyboard().
    backend->addPort(KEYBOARD_ENDPOINT_NAME, std::make_shared<SimKeyboard>());
    MidiBackend::install(backend);
    return backend;
}

void SimBackend::addPort(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard)
{
    // A pair takes two ids: in a fresh backend the source gets 1 and the destination 2.
    addEndpoint(name, keyboard, true);
    addEndpoint(name, keyboard, false);
}

void SimBackend::addSource(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard)
{
    addEndpoint(name, keyboard, true);
}

void SimBackend::addDestination(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard)
{
    addEndpoint(name, keyboard, false);
}

void SimBackend::addEndpoint(const QString &name, const std::shared_ptr<SimKeyboard> &keyboard, bool source)
{
    {
        QMutexLocker lock(&m_mutex);
        // Ids are handed out in order from m_nextId; a new endpoint starts plugged and not
        // refusing.
        m_endpoints.append({m_nextId++, name, keyboard, source, true});
    }
    // Wiring happens once per endpoint, so addPort wires the same keyboard twice and the second
    // setOutput and setPlugHook replace the first with equal lambdas.
    if (keyboard)
        wire(keyboard);
}

void SimBackend::wire(const std::shared_ptr<SimKeyboard> &keyboard)
{
    // A plain pointer: the destructor unwires every keyboard (waiting for a delivery in
    // progress), so the keyboard's thread never owns, and never destroys, the backend.
    SimKeyboard *raw = keyboard.get();
    keyboard->setOutput([this, raw](const QList<QByteArray> &packets) { deliverFrom(raw, packets); });
    keyboard->setPlugHook([this, raw](bool plugged) { setPlugged(raw, plugged); });
}

void SimBackend::removeAll()
{
    QList<Endpoint> removed;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping empties the list under the lock. The keyboards are unwired afterwards, so
        // setOutput, which waits for a delivery that may itself call deliverFrom and take m_mutex,
        // never runs while m_mutex is held.
        removed.swap(m_endpoints);
    }
    for (const Endpoint &e : removed)
        if (e.keyboard) {
            e.keyboard->setOutput({});
            e.keyboard->setPlugHook({});
        }
}

void SimBackend::setPlugged(const std::shared_ptr<SimKeyboard> &keyboard, bool plugged)
{
    setPlugged(keyboard.get(), plugged);
}

void SimBackend::setPlugged(const SimKeyboard *keyboard, bool plugged)
{
    {
        QMutexLocker lock(&m_mutex);
        // Every endpoint of the keyboard changes, source and destination alike; a null pointer
        // matches the endpoints added without a keyboard.
        for (Endpoint &e : m_endpoints)
            if (e.keyboard.get() == keyboard)
                e.plugged = plugged;
    }
    // The notification goes out even when no endpoint matched, on the calling thread, which may be
    // the keyboard's own thread.
    if (plugged)
        MidiClient::client()->notifyDestinationAdded();
    else
        MidiClient::client()->notifySourceRemoved();
}

void SimBackend::setRefusing(const std::shared_ptr<SimKeyboard> &keyboard, bool refusing)
{
    QMutexLocker lock(&m_mutex);
    for (Endpoint &e : m_endpoints)
        if (e.keyboard == keyboard)
            e.refusing = refusing;
}

std::shared_ptr<SimKeyboard> SimBackend::keyboard() const
{
    QMutexLocker lock(&m_mutex);
    for (const Endpoint &e : m_endpoints)
        if (e.keyboard)
            return e.keyboard;
    return {};
}

QList<MidiEndpoint> SimBackend::list(bool source) const
{
    QMutexLocker lock(&m_mutex);
    QList<MidiEndpoint> out;
    // Unplugged endpoints are left out, so the device layer no longer finds them when it lists
    // endpoints.
    for (const Endpoint &e : m_endpoints)
        if (e.source == source && e.plugged)
            out.append({e.name, e.id});
    return out;
}

QList<MidiEndpoint> SimBackend::sources()
{
    return list(true);
}

QList<MidiEndpoint> SimBackend::destinations()
{
    return list(false);
}

std::unique_ptr<MidiInputPort> SimBackend::openInput(const MidiEndpoint &source, MidiPacketReceiver *receiver)
{
    bool known = false;
    {
        QMutexLocker lock(&m_mutex);
        for (const Endpoint &e : m_endpoints)
            known = known || (e.id == source.id && e.source && e.plugged);
    }
    // The source must be known, be a source and be plugged, and a null receiver is refused.
    if (!known || !receiver)
        return {};
    // The subscription list changes under the delivery mutex, so a delivery running now finishes
    // before the new port is added.
    QMutexLocker lock(&m_deliveryMutex);
    const quint64 portId = m_nextId++;
    m_subscriptions.append({portId, source.id, receiver});
    return std::make_unique<InputPort>(shared_from_this(), portId);
}

std::unique_ptr<MidiOutputPort> SimBackend::openOutput(const MidiEndpoint &destination)
{
    QMutexLocker lock(&m_mutex);
    // Only a plugged destination opens. The port looks its id up again on every send, so
    // unplugging or refusing later still takes effect.
    for (const Endpoint &e : m_endpoints)
        if (e.id == destination.id && !e.source && e.plugged)
            return std::make_unique<OutputPort>(shared_from_this(), destination.id);
    return {};
}

void SimBackend::unsubscribe(quint64 portId)
{
    // Waits for a delivery in progress; afterwards the receiver is never called again.
    QMutexLocker lock(&m_deliveryMutex);
    m_subscriptions.removeIf([portId](const Subscription &s) { return s.portId == portId; });
}

bool SimBackend::sendTo(quint64 destinationId, const QByteArray &message)
{
    std::shared_ptr<SimKeyboard> keyboard;
    {
        QMutexLocker lock(&m_mutex);
        for (const Endpoint &e : m_endpoints)
            if (e.id == destinationId && !e.source) {
                // An unplugged or refusing destination answers false; one with no keyboard takes
                // the message and answers true.
                if (!e.plugged || e.refusing)
                    return false;
                keyboard = e.keyboard;
            }
    }
    // The keyboard is called outside m_mutex; its receive() only queues the message for its own
    // thread.
    if (keyboard)
        keyboard->receive(message);
    return true;
}

void SimBackend::deliverFrom(const SimKeyboard *keyboard, const QList<QByteArray> &packets)
{
    QList<quint64> sourceIds;
    {
        QMutexLocker lock(&m_mutex);
        // More than one source may share the keyboard, and each plugged one is counted.
        for (const Endpoint &e : m_endpoints)
            if (e.source && e.plugged && e.keyboard.get() == keyboard)
                sourceIds.append(e.id);
    }
    if (sourceIds.isEmpty())
        return;
    // Holding m_deliveryMutex for the whole loop is what makes unsubscribe wait for a delivery in
    // progress.
    QMutexLocker lock(&m_deliveryMutex);
    for (const Subscription &s : m_subscriptions)
        if (sourceIds.contains(s.sourceId))
            s.receiver->receivePackets(packets);
}

}  // namespace kyv::vyro::midi::sim
