/*
 * Validates an individual-parameter answer, optionally against a stored request, and parses its
 * header and values. It throws msg_error(Malformed) on any mismatch.
 */
#include "midi/ipsdecoder.h"

namespace kyv::vyro::sysex {

void IPSDecoder::setIPRInfo(QByteArray &request)
{
    m_request.clear();
    // A request under 24 bytes counts as none, and checkMsgBody then skips matching.
    m_request = request.left(IP_HEADER_LENGTH);
}

void IPSDecoder::checkMsgBody(const QByteArray &message)
{
    if (getAction(message) != IPS)
        throw msg_error(Malformed);
    if (m_request.size() != IP_HEADER_LENGTH)
        return;
    if (message.size() < IP_HEADER_LENGTH)
        throw msg_error(Malformed);
    QByteArray head = message.left(IP_HEADER_LENGTH);
    // Byte 5 holds IPS in the answer and IPR in the request. Once it is swapped, the other 23
    // bytes, id, index and count among them, must match exactly.
    head[5] = static_cast<char>(IPR);
    if (head != m_request)
        throw msg_error(Malformed);
}

void IPSDecoder::decodeMsg(const QByteArray &message)
{
    // The header must be complete and name a parameter the catalogue knows; the width
    // of the values comes from there, so an unknown id cannot be decoded.
    if (message.size() < IP_HEADER_LENGTH + 1)
        throw msg_error(Malformed);
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(message[i]); };
    Header h;
    const int category = byteAt(6);
    if (!PS::PsUtility::isCategory(category))
        throw msg_error(Malformed);
    h.category = static_cast<PS::Category>(category);
    h.memType = static_cast<PS::MemType>(byteAt(7));
    decodeFrom7bitAt(message, 8, 14, h.setNumber);
    for (int i = 0; i < 4; ++i)
        decodeFrom7bitAt(message, 10 + 2 * (3 - i), 14, h.blocks[i]);
    decodeFrom7bitAt(message, 18, 14, h.id);
    decodeFrom7bitAt(message, 20, 14, h.index);
    decodeFrom7bitAt(message, 22, 14, h.count);
    h.count += 1;
    const PS::PsCategoryInfo &info = PS::PsUtility::categoryInfo(h.category);
    if (info.attribTable == nullptr || h.id >= static_cast<unsigned>(info.attribEntries))
        throw msg_error(Malformed);
    const unsigned char bitWidth = PsGetParameterAttrib(h.category, h.id).bitWidth;
    const int width = bit2byteLength(bitWidth);
    // The expected size is header, values and F7. A count field of 2 means 3 values, and with
    // 2-byte values the message must be 24 + 6 + 1 = 31 bytes.
    const qint64 expected = IP_HEADER_LENGTH + qint64(h.count) * width + 1;
    if (message.size() != expected)
        throw msg_error(Malformed);
    // Values and header are replaced only after every check has passed, so a rejected message
    // leaves the previous result intact.
    m_values.clear();
    m_values.reserve(h.count);
    for (unsigned int i = 0; i < h.count; ++i)
        m_values.append(decodeFrom7bit(message.constData() + IP_HEADER_LENGTH + i * width, bitWidth));
    m_header = h;
}

}  // namespace kyv::vyro::sysex
