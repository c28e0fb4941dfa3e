/*
 * Keeps the process's MidiBackend in one static slot guarded by a mutex. current() hands out a
 * shared reference to it and install() replaces it, so a caller holding an earlier reference keeps
 * that backend alive after a later install.
 */
#include "midi/midibackend.h"

#include <QMutex>

namespace kyv::vyro::midi {

namespace {

// Fallback backend: it reports no endpoints, initialize() returns false, and both open calls
// return null.
class NullBackend : public MidiBackend
{
public:
    QString backendName() const override { return QStringLiteral("none"); }
    bool initialize() override { return false; }
    QList<MidiEndpoint> sources() override { return {}; }
    QList<MidiEndpoint> destinations() override { return {}; }
    std::unique_ptr<MidiInputPort> openInput(const MidiEndpoint &, MidiPacketReceiver *) override { return {}; }
    std::unique_ptr<MidiOutputPort> openOutput(const MidiEndpoint &) override { return {}; }
};

QMutex &backendMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<MidiBackend> &backendSlot()
{
    static std::shared_ptr<MidiBackend> backend = std::make_shared<NullBackend>();
    return backend;
}

}  // namespace

std::shared_ptr<MidiBackend> MidiBackend::current()
{
    QMutexLocker lock(&backendMutex());
    return backendSlot();
}

void MidiBackend::install(std::shared_ptr<MidiBackend> backend)
{
    QMutexLocker lock(&backendMutex());
    // A null argument puts a fresh NullBackend back in the slot, so current() never returns null.
    backendSlot() = backend ? std::move(backend) : std::make_shared<NullBackend>();
}

}  // namespace kyv::vyro::midi
