/*
 * Writes an individual-parameter send body with the same header layout as a request, followed by
 * each value in its parameter's byte width.
 */
#include "midi/ipsencoder.h"

#include <QtGlobal>

namespace kyv::vyro::sysex {

IPSEncoder::IPSEncoder(const PS::Category &category, const PS::MemType &memType)
    : Encoder(IPS), m_category(category), m_memType(memType)
{
}

void IPSEncoder::setBlockNumber(const QVector<unsigned short> &blocks)
{
    m_blocks = blocks;
    // Shorter vectors are padded with zeros and longer ones are cut, so encodeBody always has
    // exactly four blocks.
    m_blocks.resize(4);
}

bool IPSEncoder::lengthPreconditionHolds() const
{
    const int bytes = bit2byteLength(PsGetParameterAttrib(m_category, m_id).bitWidth);
    // Header plus values must stay under 48 bytes before F7. With 2-byte values, 11 values give 24
    // + 22 = 46 and pass, while 12 give 48 and fail, the same limit as for a request.
    return IP_HEADER_LENGTH + bytes * int(m_values.size()) < IP_MESSAGE_MAX_LENGTH;
}

void IPSEncoder::encodeBody(QByteArray &message)
{
    Q_ASSERT_X(!m_values.isEmpty(), "IPSEncoder", "!m_values.isEmpty()");
    const unsigned char bitWidth = PsGetParameterAttrib(m_category, m_id).bitWidth;
    message.append(static_cast<char>(static_cast<unsigned>(m_category) & 0x7F));
    message.append(static_cast<char>(static_cast<unsigned>(m_memType) & 0x7F));
    encodeTo7bit(message, 14, m_setNumber);
    for (int i = 3; i >= 0; --i)
        encodeTo7bit(message, 14, m_blocks.value(i));
    encodeTo7bit(message, 14, m_id);
    encodeTo7bit(message, 14, m_dataIndex);
    // With no value set the count field would underflow; send "one value" and no bytes
    // rather than 16383 (the assertion above marks the caller's mistake in debug builds).
    encodeTo7bit(message, 14, m_values.isEmpty() ? 0u : static_cast<unsigned>(m_values.size() - 1));
    for (const unsigned int v : m_values)
        encodeTo7bit(message, bitWidth, v);
    Q_ASSERT_X(lengthPreconditionHolds(), "IPSEncoder",
               "24 + bit2byteLength(bitWidth) * values < IP_MESSAGE_MAX_LENGTH");
}

}  // namespace kyv::vyro::sysex
