#pragma once

#include "midi/midibackend.h"

#include <QObject>

#include <memory>

namespace kyv::vyro::midi {

// The process-wide MIDI client. Turns the backend's plug notifications into the
// signals connected() (a destination appeared) and disconnected() (a source vanished),
// emitted on the backend's thread; receivers in other threads get them queued.
class MidiClient : public QObject
{
    Q_OBJECT

public:
    // The backend, initialised on first use; creates the client object once.
    static std::shared_ptr<MidiBackend> getRef();
    static MidiClient *client();

    // Called by backends on their own threads.
    void notifyDestinationAdded();
    void notifySourceRemoved();

signals:
    void connected();
    void disconnected();

private:
    MidiClient() = default;
};

}  // namespace kyv::vyro::midi
