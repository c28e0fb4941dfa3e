#include "midi/hbsdecoder.h"

#include "midi/crc32.h"

namespace kyv::vyro::sysex {

void HBSDecoder::checkMsgBody(const QByteArray &message)
{
    // Too short for the fixed fields and the CRC: malformed, not a CRC fault.
    if (message.size() < HBS_MIN_LENGTH)
        throw msg_error(Malformed);
    const unsigned int computed =
        CRC32::crc32(message.constData() + 1, static_cast<int>(crc_data_length(message.size())));
    const unsigned int carried = decodeFrom7bit(get_crc_top(message), 32);
    if (computed != carried)
        throw msg_error(CrcMismatch);
}

void HBSDecoder::decodeMsg(const QByteArray &message)
{
    if (message.size() < HBS_MIN_LENGTH)
        throw msg_error(Malformed);
    unsigned int length = 0;
    decodeFrom7bitAt(message, 10, 14, length);
    // The packed bytes must be exactly those the length field announces: a packet that
    // carries fewer (or more) would otherwise hand CRC bytes over as data, or drop data.
    if (message.size() != hbsMessageLength(int(length)))
        throw msg_error(Malformed);
    m_category = static_cast<PS::Category>(static_cast<unsigned char>(message[6]));
    m_memType = static_cast<PS::MemType>(static_cast<unsigned char>(message[7]));
    decodeFrom7bitAt(message, 8, 14, m_number);
    m_data = unpack7to8(message.constData() + 12, int(message.size()) - HBS_MIN_LENGTH, int(length));
}

}  // namespace kyv::vyro::sysex
