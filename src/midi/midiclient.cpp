#include "midi/midiclient.h"

#include "midi/midilogging.h"

namespace kyv::vyro::midi {

MidiClient *MidiClient::client()
{
    // Function-local static: exactly one client even when first used from two threads.
    static MidiClient *s_midiClient = new MidiClient;
    return s_midiClient;
}

std::shared_ptr<MidiBackend> MidiClient::getRef()
{
    client();
    std::shared_ptr<MidiBackend> backend = MidiBackend::current();
    backend->initialize();
    return backend;
}

void MidiClient::notifyDestinationAdded()
{
    qCDebug(lcMidi) << "Destination Added";
    emit connected();
}

void MidiClient::notifySourceRemoved()
{
    qCDebug(lcMidi) << "Source Removed";
    emit disconnected();
}

}  // namespace kyv::vyro::midi

#include "moc_midiclient.cpp"
