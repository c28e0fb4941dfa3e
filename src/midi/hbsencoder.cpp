/*
 * Builds a bulk packet body after the common header: category, memory type, 14-bit number, 14-bit
 * unpacked length, the packed data and a 32-bit CRC.
 */
#include "midi/hbsencoder.h"

#include "midi/crc32.h"

namespace kyv::vyro::sysex {

HBSEncoder::HBSEncoder(const PS::Category &category, const PS::MemType &memType, const unsigned short &number)
    : Encoder(HBS), m_category(category), m_memType(memType), m_number(number)
{
}

void HBSEncoder::setData(const QByteArray &data)
{
    m_data = data.left(HBS_MAX_DATA_LENGTH);
}

void HBSEncoder::e2c(QByteArray &message) const
{
    message.append(pack8to7(m_data));
}

void HBSEncoder::encodeBody(QByteArray &message)
{
    message.append(static_cast<char>(static_cast<unsigned>(m_category) & 0x7F));
    message.append(static_cast<char>(static_cast<unsigned>(m_memType) & 0x7F));
    encodeTo7bit(message, 14, m_number);
    encodeTo7bit(message, 14, static_cast<unsigned>(m_data.size()));
    e2c(message);
    // The CRC covers everything appended so far except the leading F0. This is the range
    // HBSDecoder recomputes before its five CRC bytes.
    encodeTo7bit(message, 32, CRC32::crc32(message.mid(1)));
}

}  // namespace kyv::vyro::sysex
