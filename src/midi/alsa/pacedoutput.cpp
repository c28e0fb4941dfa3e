/*
 * Keeps retrying a sequencer write while the sequencer reports it is full, waiting for room
 * between tries. writeMessage breaks one MIDI message into sequencer events, and every one of them
 * goes through the same PacedOutput.
 */
#include "midi/alsa/pacedoutput.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>

namespace kyv::vyro::midi::alsa {

namespace {

// Only these three codes mean "try again later"; write returns any other negative code at once.
bool isFull(int result)
{
    return result == -EAGAIN || result == -ENOSPC || result == -ENOMEM;
}

}  // namespace

PacedOutput::PacedOutput(Write write, WaitForRoom waitForRoom)
    : m_write(std::move(write))
    , m_waitForRoom(std::move(waitForRoom))
{
}

int PacedOutput::write(snd_seq_event_t &event)
{
    // The timer starts once per event, so all the waits for that event together stay within
    // m_roomTimeoutMs. With 2000 ms and 1500 ms already spent, the next wait gets at most 500 ms.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int result = m_write(event);
        if (result >= 0)
            return 0;
        if (!isFull(result))
            return result;
        const qint64 left = m_roomTimeoutMs - waited.elapsed();
        if (left <= 0)
            return result;
        const int room = m_waitForRoom(int(left));
        if (room < 0)
            return room;
        // A timeout hands back the last write's full error, such as -EAGAIN, rather than 0.
        if (room == 0)
            return result;
    }
}

int writeMessage(const QByteArray &message, snd_midi_event_t *encoder, int sysexChunk,
                 const std::function<void(snd_seq_event_t &event)> &address, PacedOutput &output)
{
    // Nothing is written for an empty message or a chunk size of zero or less.
    if (message.isEmpty() || sysexChunk <= 0)
        return -EINVAL;
    snd_seq_event_t ev;
    // A SysEx start byte bypasses the encoder. Example: 600 bytes with a chunk of 256 go out as
    // events of 256, 256 and 88 bytes.
    if (static_cast<unsigned char>(message[0]) == 0xF0) {
        for (qsizetype i = 0; i < message.size(); i += sysexChunk) {
            snd_seq_ev_clear(&ev);
            address(ev);
            const qsizetype n = std::min<qsizetype>(sysexChunk, message.size() - i);
            // The event points straight into the message's buffer; the const_cast only fits the
            // macro's non-const parameter.
            snd_seq_ev_set_sysex(&ev, static_cast<unsigned int>(n), const_cast<char *>(message.constData() + i));
            if (const int result = output.write(ev); result != 0)
                return result;
        }
        return 0;
    }
    if (!encoder)
        return -EINVAL;
    // Resetting drops any partial state left by an earlier message, so it cannot merge with this
    // one. A byte that does not complete an event yields no write.
    snd_midi_event_reset_encode(encoder);
    for (const char c : message) {
        snd_seq_ev_clear(&ev);
        if (snd_midi_event_encode_byte(encoder, static_cast<unsigned char>(c), &ev) == 1
            && ev.type != SND_SEQ_EVENT_NONE) {
            address(ev);
            if (const int result = output.write(ev); result != 0)
                return result;
        }
    }
    return 0;
}

}  // namespace kyv::vyro::midi::alsa
