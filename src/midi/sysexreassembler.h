#pragma once

#include <QByteArray>
#include <QList>

namespace kyv::vyro::midi {

// Rebuilds System Exclusive messages from the packets an input port delivers.
// Per packet: the part starts at its first F0 (bytes before it are dropped), or at 0
// when the packet starts with a data byte or F7 (a continuation); any other packet
// (channel, system common, real-time) is ignored. The part ends with the first F7
// from its start, and only then is the message complete; bytes after that F7 are
// dropped. Parts collect in a buffer until one completes.
//
// Bounded: a message that grows past maxMessageSize() is dropped whole; its remaining
// parts are discarded up to the packet that would have completed it.
class SysExReassembler
{
public:
    static constexpr int DEFAULT_MAX_MESSAGE_SIZE = 1024 * 1024;

    explicit SysExReassembler(int maxMessageSize = DEFAULT_MAX_MESSAGE_SIZE) : m_maxSize(maxMessageSize) {}

    // Feeds one packet; returns the message it completed, or an empty array.
    QByteArray feed(const QByteArray &packet);
    // Feeds packets in order and returns the messages they completed.
    QList<QByteArray> feedAll(const QList<QByteArray> &packets);

    int maxMessageSize() const { return m_maxSize; }
    int bufferedSize() const { return int(m_buffer.size()); }
    // Messages dropped for their size so far.
    int droppedCount() const { return m_dropped; }
    void reset();

private:
    QByteArray m_buffer;
    int m_maxSize;
    bool m_discarding = false;
    int m_dropped = 0;
};

}  // namespace kyv::vyro::midi
