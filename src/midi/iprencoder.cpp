/*
 * Writes an individual-parameter request body, laid out in the fields IPSDecoder reads back at
 * bytes 6 to 23.
 */
#include "midi/iprencoder.h"

#include <QtGlobal>

namespace kyv::vyro::sysex {

IPREncoder::IPREncoder(const PS::Category &category, const PS::MemType &memType)
    : Encoder(IPR), cat_(category), m_memType(memType)
{
}

void IPREncoder::setBlockNumbers(unsigned short b0, unsigned short b1, unsigned short b2, unsigned short b3)
{
    m_blocks[0] = b0;
    m_blocks[1] = b1;
    m_blocks[2] = b2;
    m_blocks[3] = b3;
}

// The answer's values must fit in 48 − 25 = 23 bytes. For a parameter two bytes wide, 11 values
// (22 bytes) pass and 12 (24 bytes) do not, so length_ may be at most 10.
bool IPREncoder::lengthPreconditionHolds() const
{
    const int bytes = bit2byteLength(PsGetParameterAttrib(cat_, id_).bitWidth);
    return IP_MESSAGE_MAX_LENGTH - (IP_HEADER_LENGTH + 1) > bytes * (int(length_) + 1);
}

void IPREncoder::encodeBody(QByteArray &message)
{
    message.append(static_cast<char>(static_cast<unsigned>(cat_) & 0x7F));
    message.append(static_cast<char>(static_cast<unsigned>(m_memType) & 0x7F));
    encodeTo7bit(message, 14, m_setNumber);
    for (int i = 3; i >= 0; --i)
        encodeTo7bit(message, 14, m_blocks[i]);
    encodeTo7bit(message, 14, id_);
    encodeTo7bit(message, 14, m_dataIndex);
    encodeTo7bit(message, 14, length_);
    Q_ASSERT_X(lengthPreconditionHolds(), "IPREncoder",
               "IP_MESSAGE_MAX_LENGTH - (24 + 1) > bit2byteLength(bitWidth) * (length_ + 1)");
}

}  // namespace kyv::vyro::sysex
