/*
 * Runs the fixed check-then-decode sequence for received messages. decode runs the header, body
 * and footer checks in that order before decodeMsg. A subclass supplies the body check and the
 * decoding. Any check that throws stops decode before decodeMsg runs.
 */
#include "midi/decoder.h"

namespace kyv::vyro::sysex {

// A pure virtual destructor still needs a body, because every derived destructor calls it.
Decoder::~Decoder() = default;

void Decoder::decode(const QByteArray &message)
{
    checkMsg(message);
    decodeMsg(message);
}

void Decoder::checkMsg(const QByteArray &message)
{
    checkMsgHeader(message);
    checkMsgBody(message);
    checkMsgFooter(message);
}

void Decoder::checkMsgHeader(const QByteArray &message)
{
    // Byte 4 (device) may hold any value; only the first four are compared.
    static const unsigned char expected[4] = {SYSEX_START, MANUFACTURER_ID, 0x16, 0x03};
    // Requiring at least 5 bytes keeps indices 0 to 3 in range and ensures the device byte is
    // present.
    if (message.size() < 5)
        throw msg_error(Malformed);
    for (int i = 0; i < 4; ++i)
        if (static_cast<unsigned char>(message[i]) != expected[i])
            throw msg_error(Malformed);
}

void Decoder::checkMsgFooter(const QByteArray &message)
{
    if (message.isEmpty() || static_cast<unsigned char>(message.back()) != SYSEX_END)
        throw msg_error(Malformed);
}

Action Decoder::getAction(const QByteArray &message)
{
    if (message.size() < HEADER_LENGTH)
        throw msg_error(Malformed);
    // The raw byte is cast to Action without checking that it is a known value.
    return static_cast<Action>(static_cast<unsigned char>(message[5]));
}

}  // namespace kyv::vyro::sysex
