/*
 * Turns ALSA sequencer events back into raw MIDI bytes, and names enumerated ports for display.
 * eventToBytes picks the status byte from the event type and ORs in a channel masked to 4 bits. It
 * masks every data value to 7 bits. endpointNames walks the ports in order and remembers which
 * clients it has already named, so only a client's first port gets the bare client name.
 */
#include "midi/alsa/alsaevent.h"

#include <QSet>

#include <initializer_list>

namespace kyv::vyro::midi::alsa {

namespace {

// Keeps the low 8 bits, for status bytes that must keep their high bit.
char b(int v)
{
    return static_cast<char>(v & 0xFF);
}

// Keeps 7 bits so a data byte never has its high bit set, which a receiver would read as a new
// status byte.
char data7(int v)
{
    return static_cast<char>(v & 0x7F);
}

QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), qsizetype(list.size()));
}

}  // namespace

QByteArray eventToBytes(const snd_seq_event_t &ev)
{
    // Only the note cases use this; the controller cases read the channel from the control fields
    // instead.
    const int ch = ev.data.note.channel & 0x0F;
    switch (ev.type) {
    case SND_SEQ_EVENT_NOTEON:
        return bytes({b(0x90 | ch), data7(ev.data.note.note), data7(ev.data.note.velocity)});
    case SND_SEQ_EVENT_NOTEOFF:
        return bytes({b(0x80 | ch), data7(ev.data.note.note), data7(ev.data.note.velocity)});
    case SND_SEQ_EVENT_KEYPRESS:
        return bytes({b(0xA0 | ch), data7(ev.data.note.note), data7(ev.data.note.velocity)});
    case SND_SEQ_EVENT_CONTROLLER:
        return bytes({b(0xB0 | (ev.data.control.channel & 0x0F)), data7(int(ev.data.control.param)),
                          data7(ev.data.control.value)});
    case SND_SEQ_EVENT_PGMCHANGE:
        return bytes({b(0xC0 | (ev.data.control.channel & 0x0F)), data7(ev.data.control.value)});
    case SND_SEQ_EVENT_CHANPRESS:
        return bytes({b(0xD0 | (ev.data.control.channel & 0x0F)), data7(ev.data.control.value)});
    case SND_SEQ_EVENT_PITCHBEND: {
        // The sequencer gives pitch bend as a signed value centred on 0 (-8192 to 8191). Adding
        // 8192 gives the unsigned 14-bit range 0 to 16383, sent low 7 bits first. For example, 0
        // becomes 8192, which is sent as 0x00 then 0x40.
        const int v = ev.data.control.value + 8192;
        return bytes({b(0xE0 | (ev.data.control.channel & 0x0F)), data7(v), data7(v >> 7)});
    }
    case SND_SEQ_EVENT_QFRAME:
        return bytes({b(0xF1), data7(ev.data.control.value)});
    case SND_SEQ_EVENT_SONGPOS:
        // The 14-bit song position goes out low 7 bits first, then the next 7.
        return bytes({b(0xF2), data7(ev.data.control.value), data7(ev.data.control.value >> 7)});
    case SND_SEQ_EVENT_SONGSEL:
        return bytes({b(0xF3), data7(ev.data.control.value)});
    case SND_SEQ_EVENT_TUNE_REQUEST:
        return QByteArray(1, b(0xF6));
    case SND_SEQ_EVENT_CLOCK:
        return QByteArray(1, b(0xF8));
    case SND_SEQ_EVENT_TICK:
        return QByteArray(1, b(0xF9));
    case SND_SEQ_EVENT_START:
        return QByteArray(1, b(0xFA));
    case SND_SEQ_EVENT_CONTINUE:
        return QByteArray(1, b(0xFB));
    case SND_SEQ_EVENT_STOP:
        return QByteArray(1, b(0xFC));
    case SND_SEQ_EVENT_SENSING:
        return QByteArray(1, b(0xFE));
    case SND_SEQ_EVENT_RESET:
        return QByteArray(1, b(0xFF));
    case SND_SEQ_EVENT_SYSEX:
        // Only variable-length SysEx with a data pointer is copied; anything else yields an empty
        // array rather than reading a bad pointer.
        if ((ev.flags & SND_SEQ_EVENT_LENGTH_MASK) != SND_SEQ_EVENT_LENGTH_VARIABLE || !ev.data.ext.ptr)
            return {};
        return QByteArray(static_cast<const char *>(ev.data.ext.ptr), qsizetype(ev.data.ext.len));
    default:
        return {};
    }
}

QList<QString> endpointNames(const QList<AlsaPortRecord> &ports)
{
    QList<QString> names;
    QSet<int> seen;
    for (const AlsaPortRecord &p : ports) {
        // For example, ports (20 "Keys" "A") and (20 "Keys" "B") give "Keys" and "Keys:B". The set
        // lives for one call only, so each direction is named on its own.
        if (seen.contains(p.client)) {
            names.append(p.clientName + QLatin1Char(':') + p.portName);
        } else {
            seen.insert(p.client);
            names.append(p.clientName);
        }
    }
    return names;
}

}  // namespace kyv::vyro::midi::alsa
