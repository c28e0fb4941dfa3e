/*
 * Assembles a System Exclusive message in three appends: the fixed header, the subclass's body,
 * then the closing byte.
 */
#include "midi/encoder.h"

namespace kyv::vyro::sysex {

Encoder::~Encoder() = default;

void Encoder::encode(QByteArray &message)
{
    encodeHeader(message);
    encodeBody(message);
    encodeFooter(message);
}

void Encoder::encodeBody(QByteArray &) {}

void Encoder::encodeHeader(QByteArray &message) const
{
    message.append(static_cast<char>(SYSEX_START));
    message.append(static_cast<char>(MANUFACTURER_ID));
    message.append(static_cast<char>(0x16));
    message.append(static_cast<char>(0x03));
    message.append(static_cast<char>(0x7F));
    // Only the low seven bits of the action are kept, because every SysEx data byte must have its
    // top bit clear.
    message.append(static_cast<char>(m_action & 0x7F));
}

void Encoder::encodeFooter(QByteArray &message)
{
    message.append(static_cast<char>(SYSEX_END));
}

}  // namespace kyv::vyro::sysex
