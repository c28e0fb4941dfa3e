#include "midi/scmencoder.h"

namespace kyv::vyro::sysex {

SCMEncoder::SCMEncoder(const Action &action, const PS::Category &category, const PS::MemType &memType,
                       const unsigned short &number)
    : Encoder(action), m_category(category), m_memType(memType), m_number(number)
{
}

SCMEncoder::~SCMEncoder() = default;

void SCMEncoder::encodeBody(QByteArray &message)
{
    // Category and memory type are plain bytes; masked so that an out-of-range value
    // (49 "none" is fine, -1 or 4 are caller placeholders) never becomes a status byte.
    message.append(static_cast<char>(static_cast<unsigned>(m_category) & 0x7F));
    message.append(static_cast<char>(static_cast<unsigned>(m_memType) & 0x7F));
    encodeTo7bit(message, 14, m_number);
}

}  // namespace kyv::vyro::sysex
