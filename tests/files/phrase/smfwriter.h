#pragma once

// A small standard-MIDI-file writer for the phrase converter's tests: tracks are built
// event by event (delta time first) and joined into a file with any header values,
// including the broken ones the converter must reject.

#include <QByteArray>

#include <initializer_list>
#include <vector>

namespace smf {

inline QByteArray vlq(quint32 value)
{
    QByteArray out;
    out.prepend(char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char((value & 0x7F) | 0x80));
    return out;
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline QByteArray be(quint32 value, int size)
{
    QByteArray out;
    for (int i = size - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

class Track
{
public:
    // Any event: the delta time, then the given bytes as they are (running status too).
    Track &raw(quint32 delta, const QByteArray &event)
    {
        m_data += vlq(delta);
        m_data += event;
        return *this;
    }
    Track &on(quint32 delta, int key, int velocity = 100, int channel = 0)
    {
        return raw(delta, bytes({0x90 | channel, key, velocity}));
    }
    Track &off(quint32 delta, int key, int channel = 0)
    {
        return raw(delta, bytes({0x80 | channel, key, 0}));
    }
    // A note of `length` ticks starting `delta` after the previous event.
    Track &note(quint32 delta, int key, quint32 length, int velocity = 100, int channel = 0)
    {
        return on(delta, key, velocity, channel).off(length, key, channel);
    }
    Track &cc(quint32 delta, int controller, int value, int channel = 0)
    {
        return raw(delta, bytes({0xB0 | channel, controller, value}));
    }
    Track &bend(quint32 delta, int lsb, int msb, int channel = 0)
    {
        return raw(delta, bytes({0xE0 | channel, lsb, msb}));
    }
    Track &meta(quint32 delta, int type, const QByteArray &payload)
    {
        return raw(delta, bytes({0xFF, type}) + vlq(quint32(payload.size())) + payload);
    }
    Track &name(quint32 delta, const QByteArray &text) { return meta(delta, 0x03, text); }
    Track &timeSignature(quint32 delta, int numerator, int denominatorPower)
    {
        return meta(delta, 0x58, bytes({numerator, denominatorPower, 24, 8}));
    }
    Track &end(quint32 delta = 0) { return meta(delta, 0x2F, QByteArray()); }

    const QByteArray &data() const { return m_data; }
    // The track chunk; `length` overrides the true length when given.
    QByteArray chunk(qint64 length = -1) const
    {
        return QByteArray("MTrk") + be(quint32(length < 0 ? m_data.size() : length), 4) + m_data;
    }

private:
    QByteArray m_data;
};

inline QByteArray header(int format, int trackCount, int division)
{
    return QByteArray("MThd") + be(6, 4) + be(quint32(format), 2) + be(quint32(trackCount), 2)
        + be(quint32(division), 2);
}

inline QByteArray file(int format, int division, const std::vector<Track> &tracks)
{
    QByteArray out = header(format, int(tracks.size()), division);
    for (const Track &t : tracks)
        out += t.chunk();
    return out;
}

}  // namespace smf
