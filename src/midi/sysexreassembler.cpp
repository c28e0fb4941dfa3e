/*
 * Rebuilds SysEx messages from a byte stream as a small state machine. m_inMessage marks an open
 * message and m_discarding marks an open message that is being thrown away for its size. feed
 * scans one packet and returns as soon as a message completes. The two counters survive reset and
 * only ever grow.
 */
#include "midi/sysexreassembler.h"

namespace kyv::vyro::midi {

void SysExReassembler::dropUnfinished()
{
    // A message already counted as dropped for its size is not counted a second time as
    // unfinished.
    if (m_inMessage && !m_discarding)
        ++m_unfinished;
    m_buffer.clear();
    m_inMessage = false;
    m_discarding = false;
}

QByteArray SysExReassembler::feed(const QByteArray &packet)
{
    const qsizetype n = packet.size();
    const char *bytes = packet.constData();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            // A run of data bytes: appended whole when a message is in progress.
            qsizetype runEnd = i + 1;
            while (runEnd < n && static_cast<unsigned char>(bytes[runEnd]) < 0x80)
                ++runEnd;
            if (m_inMessage && !m_discarding) {
                const qsizetype length = runEnd - i;
                // Example: with a maximum of 1024 and 1000 bytes buffered, a run of 30 bytes drops
                // the message. It is counted once, and its later data bytes are ignored until the
                // next F7 or F0.
                if (m_buffer.size() + length > m_maxSize) {
                    m_buffer.clear();
                    // squeeze releases the buffer's memory, so a dropped oversized message does
                    // not keep its allocation.
                    m_buffer.squeeze();
                    m_discarding = true;
                    ++m_dropped;
                } else {
                    m_buffer.append(bytes + i, length);
                }
            }
            i = runEnd;
            continue;
        }
        ++i;
        if (b >= 0xF8)
            continue;  // real-time: may interleave with anything
        if (b == 0xF0) {
            dropUnfinished();
            m_inMessage = true;
            m_buffer.append(char(0xF0));
            continue;
        }
        if (b == 0xF7) {
            if (!m_inMessage)
                continue;  // a stray end mark
            const bool wasDiscarding = m_discarding;
            // An F7 that would itself cross the limit also drops the message. It is counted
            // without entering the discard state, because the message ends here.
            if (!wasDiscarding && m_buffer.size() + 1 > m_maxSize) {
                ++m_dropped;
                m_buffer.clear();
                m_inMessage = false;
                return {};
            }
            m_inMessage = false;
            m_discarding = false;
            if (wasDiscarding) {
                m_buffer.clear();
                return {};
            }
            m_buffer.append(char(0xF7));
            QByteArray message;
            // swap hands the finished message to the caller and leaves m_buffer empty for the next
            // one.
            message.swap(m_buffer);
            return message;
        }
        // Channel or system common status: MIDI ends any SysEx in progress here.
        dropUnfinished();
    }
    return {};
}

QList<QByteArray> SysExReassembler::feedAll(const QList<QByteArray> &packets)
{
    QList<QByteArray> messages;
    for (const QByteArray &p : packets) {
        // feed returns at most one message per packet, so a packet holding two whole messages
        // yields only the first.
        QByteArray m = feed(p);
        if (!m.isEmpty())
            messages.append(std::move(m));
    }
    return messages;
}

void SysExReassembler::reset()
{
    // Unlike dropUnfinished, this does not count an open message as unfinished, and it leaves both
    // counters as they are.
    m_buffer.clear();
    m_inMessage = false;
    m_discarding = false;
}

}  // namespace kyv::vyro::midi
