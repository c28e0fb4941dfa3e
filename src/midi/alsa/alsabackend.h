#pragma once

#include "midi/alsa/alsaevent.h"
#include "midi/midibackend.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace kyv::vyro::midi::alsa {

// MIDI through the ALSA sequencer: one client named after the application, one input
// and one output port per opened device, a reader thread that polls the sequencer and
// hands every event's bytes to its input port's receiver, and plug notifications from
// the System Announce port. Without a sequencer (no /dev/snd/seq) it lists nothing.
class AlsaBackend : public MidiBackend, public std::enable_shared_from_this<AlsaBackend>
{
public:
    AlsaBackend();
    ~AlsaBackend() override;

    QString backendName() const override { return QStringLiteral("alsa"); }
    bool initialize() override;
    QList<MidiEndpoint> sources() override;
    QList<MidiEndpoint> destinations() override;
    std::unique_ptr<MidiInputPort> openInput(const MidiEndpoint &source, MidiPacketReceiver *receiver) override;
    std::unique_ptr<MidiOutputPort> openOutput(const MidiEndpoint &destination) override;

private:
    class InputPort;
    class OutputPort;

    bool open();
    void readerLoop();
    void handleEvent(snd_seq_event_t *event);
    QList<MidiEndpoint> enumerate(bool sources);
    void closeInput(int port, int sourceClient, int sourcePort);
    void closeOutput(int port);
    // False, with a warning, when the message could not be handed on whole.
    bool send(int port, int client, int destPort, const QByteArray &message);
    // Waits until the sequencer takes output again: > 0 ready, 0 timeout, < 0 error.
    int waitForOutputRoom(int timeoutMs);

    std::once_flag m_once;
    bool m_available = false;
    snd_seq_t *m_seq = nullptr;
    int m_clientId = -1;
    int m_announcePort = -1;
    QMutex m_seqMutex;  // port creation, connection and output
    QMutex m_receiversMutex;  // held while an event is delivered
    QHash<int, MidiPacketReceiver *> m_receivers;  // by our input port
    QMutex m_knownMutex;
    QSet<quint64> m_knownSources;
    snd_midi_event_t *m_encoder = nullptr;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

}  // namespace kyv::vyro::midi::alsa
