#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <alsa/asoundlib.h>

namespace kyv::vyro::midi::alsa {

// The MIDI bytes of one sequencer event, status byte first; a SysEx event gives its
// chunk as it came (it may be part of a longer message). Events without a MIDI form
// (port and client announcements, queue control, ...) give an empty array.
QByteArray eventToBytes(const snd_seq_event_t &event);

// One sequencer port as enumeration found it.
struct AlsaPortRecord {
    int client = 0;
    QString clientName;
    int port = 0;
    QString portName;
};

// Endpoint names for ports of one direction, in enumeration order: a client's first
// port is named after the client, every further one "client name:port name". A
// keyboard whose USB product name is the client name so keeps that exact name.
QList<QString> endpointNames(const QList<AlsaPortRecord> &ports);

// The endpoint id of a sequencer address, and back.
inline quint64 endpointId(int client, int port)
{
    return (quint64(quint8(client)) << 8) | quint8(port);
}
inline int endpointClient(quint64 id)
{
    return int((id >> 8) & 0xFF);
}
inline int endpointPort(quint64 id)
{
    return int(id & 0xFF);
}

}  // namespace kyv::vyro::midi::alsa
