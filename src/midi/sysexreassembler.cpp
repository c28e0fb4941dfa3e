#include "midi/sysexreassembler.h"

namespace kyv::vyro::midi {

QByteArray SysExReassembler::feed(const QByteArray &packet)
{
    if (packet.isEmpty())
        return {};
    qsizetype start = packet.indexOf(char(0xF0));
    if (start < 0) {
        const unsigned char first = static_cast<unsigned char>(packet[0]);
        if (first < 0x80 || first == 0xF7)
            start = 0;
        else
            return {};
    }
    const qsizetype endMark = packet.indexOf(char(0xF7), start);
    const bool complete = endMark >= 0;
    const qsizetype end = complete ? endMark + 1 : packet.size();
    const qsizetype partLength = end - start;

    if (!m_discarding) {
        if (m_buffer.size() + partLength > m_maxSize) {
            m_buffer.clear();
            m_buffer.squeeze();
            m_discarding = true;
            ++m_dropped;
        } else {
            m_buffer.append(packet.constData() + start, partLength);
        }
    }
    if (!complete)
        return {};
    if (m_discarding) {
        m_discarding = false;
        return {};
    }
    QByteArray message;
    message.swap(m_buffer);
    return message;
}

QList<QByteArray> SysExReassembler::feedAll(const QList<QByteArray> &packets)
{
    QList<QByteArray> messages;
    for (const QByteArray &p : packets) {
        QByteArray m = feed(p);
        if (!m.isEmpty())
            messages.append(std::move(m));
    }
    return messages;
}

void SysExReassembler::reset()
{
    m_buffer.clear();
    m_discarding = false;
}

}  // namespace kyv::vyro::midi
