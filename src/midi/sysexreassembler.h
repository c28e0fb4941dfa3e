#pragma once

#include <QByteArray>
#include <QList>

namespace kyv::vyro::midi {

// Rebuilds System Exclusive messages from the packets an input port delivers.
// Every F0 starts a new message, wherever it stands; an unfinished message before it
// (the rest of a reply cut off by an unplug or a power-off) is dropped, so it cannot
// swallow the next reply. Data bytes and F7 continue the message in progress; data
// bytes with no message in progress are ignored. Any other status byte that is not
// real-time (channel or system common) ends an unfinished message the way MIDI does:
// it is dropped. Real-time bytes (F8..FF) may arrive anywhere and are skipped. The
// first F7 completes the message; the rest of that packet is dropped.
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
    // Unfinished messages dropped because an F0 or another status byte came first.
    int unfinishedCount() const { return m_unfinished; }
    void reset();

private:
    void dropUnfinished();

    QByteArray m_buffer;
    int m_maxSize;
    bool m_inMessage = false;
    bool m_discarding = false;
    int m_dropped = 0;
    int m_unfinished = 0;
};

}  // namespace kyv::vyro::midi
