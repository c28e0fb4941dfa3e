/*
 * Converts numbers and bulk data to and from the 7-bit groups a SysEx body may carry. encodeTo7bit
 * and decodeFrom7bit mirror each other for a given bit width. pack8to7 and unpack7to8 treat bulk
 * data as one little-endian bit stream and are inverses up to the zero bits that fill the last
 * group.
 */
#include "midi/sysex.h"

namespace kyv::vyro::sysex {

void encodeTo7bit(QByteArray &message, unsigned char bits, unsigned int value)
{
    // Masking first keeps a value wider than `bits` out of the higher groups; at 32 bits the shift
    // would be undefined, so the value passes whole. Example: bits 10, value 0x7FF becomes 0x3FF
    // and is written as 0x7F, 0x07.
    if (bits < 32)
        value &= (1u << bits) - 1u;
    const int n = bit2byteLength(bits);
    for (int i = 0; i < n; ++i) {
        const int shift = 7 * i;
        // A 32-bit number's fifth group holds the top 4 bits; shifts past 31 give 0.
        const unsigned int group = shift < 32 ? (value >> shift) : 0u;
        message.append(static_cast<char>(group & 0x7F));
    }
}

unsigned int decodeFrom7bit(const char *position, unsigned char bits)
{
    unsigned int value = 0;
    const int n = bit2byteLength(bits);
    for (int i = 0; i < n; ++i) {
        const int shift = 7 * i;
        if (shift < 32)
            value += (static_cast<unsigned int>(static_cast<unsigned char>(position[i])) & 0x7Fu) << shift;
    }
    return value;
}

bool decodeFrom7bitAt(const QByteArray &message, int offset, unsigned char bits, unsigned int &value)
{
    const int n = bit2byteLength(bits);
    // Written as offset > size - n so that the comparison cannot overflow as offset + n could.
    if (offset < 0 || offset > message.size() - n)
        return false;
    value = decodeFrom7bit(message.constData() + offset, bits);
    return true;
}

QByteArray pack8to7(const QByteArray &data)
{
    QByteArray out;
    out.reserve((data.size() * 8 + 6) / 7);
    unsigned int acc = 0;
    int n = 7;
    unsigned int mask = 0x7F;
    for (const char ch : data) {
        const unsigned int c = static_cast<unsigned char>(ch);
        // Each input byte completes one group from the carried high bits plus as many of its own
        // low bits as fit. After seven bytes the carry holds a full 7 bits and goes out as an
        // eighth group, so 7 bytes become 8.
        out.append(static_cast<char>((acc | ((c & mask) << (7 - n))) & 0x7F));
        acc = c >> n;
        if (n == 1) {
            out.append(static_cast<char>(acc & 0x7F));
            n = 7;
            acc = 0;
            mask = 0x7F;
        } else {
            --n;
            mask >>= 1;
        }
    }
    // A partial carry goes out zero-filled: 1 byte gives 2 groups, ceil(8/7).
    if (n != 7)
        out.append(static_cast<char>(acc & 0x7F));
    return out;
}

QByteArray unpack7to8(const char *packed, int packedSize, int length)
{
    QByteArray out;
    if (length <= 0 || packedSize <= 0)
        return out;
    out.reserve(length);
    unsigned int acc = 0;
    int bits = 0;
    // Stopping at `length` keeps the fill bits of the last group from turning into an extra byte.
    // Example: 2 groups give 14 bits, and one byte comes out. When the groups run out first, the
    // result is shorter than `length`.
    for (int i = 0; i < packedSize && out.size() < length; ++i) {
        acc |= (static_cast<unsigned int>(static_cast<unsigned char>(packed[i])) & 0x7Fu) << bits;
        bits += 7;
        if (bits >= 8) {
            out.append(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    return out;
}

}  // namespace kyv::vyro::sysex
