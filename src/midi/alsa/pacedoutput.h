#pragma once

#include <QByteArray>

#include <alsa/asoundlib.h>

#include <functional>

namespace kyv::vyro::midi::alsa {

// Hands events to the sequencer one after the other without losing any. The sequencer
// is opened non-blocking, so an event that does not fit (a USB port whose buffer the
// device has not drained yet, a burst of parameter messages) is refused with -EAGAIN
// instead of waiting. Such an event is kept: we wait until the sequencer reports room
// for output and write it again, so a burst is slowed down to what the port takes.
class PacedOutput
{
public:
    // The sequencer write: >= 0 when the event was taken, else a negative error code.
    using Write = std::function<int(snd_seq_event_t &event)>;
    // Waits up to timeoutMs for room: > 0 when there may be room, 0 on timeout, < 0 on
    // an error.
    using WaitForRoom = std::function<int(int timeoutMs)>;

    static constexpr int DEFAULT_ROOM_TIMEOUT_MS = 2000;

    PacedOutput(Write write, WaitForRoom waitForRoom);

    // 0 when the event went out; otherwise the error of the last attempt (-EAGAIN when no
    // room came within the room timeout).
    int write(snd_seq_event_t &event);

    // How long one event may wait for room in all.
    void setRoomTimeout(int ms) { m_roomTimeoutMs = ms; }

private:
    Write m_write;
    WaitForRoom m_waitForRoom;
    int m_roomTimeoutMs = DEFAULT_ROOM_TIMEOUT_MS;
};

// Writes one whole MIDI message as sequencer events: a SysEx message in chunks of at
// most sysexChunk bytes (the receiving port joins them again), anything else through
// the encoder. address fills in source, destination and direct delivery of each event.
// 0 when every event went out, else the error of the first that did not (the rest are
// not written).
int writeMessage(const QByteArray &message, snd_midi_event_t *encoder, int sysexChunk,
                 const std::function<void(snd_seq_event_t &event)> &address, PacedOutput &output);

}  // namespace kyv::vyro::midi::alsa
