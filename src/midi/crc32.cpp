/*
 * Computes CRC-32 through zlib, starting from a seed of 0.
 */
#include "midi/crc32.h"

#include <zlib.h>

namespace kyv::vyro::sysex {

unsigned int CRC32::crc32(const QByteArray &data)
{
    return crc32(data.constData(), int(data.size()));
}

unsigned int CRC32::crc32(const char *data, int size)
{
    // A size of zero or less returns 0 without calling zlib, which matches zlib's value for no
    // data.
    if (size <= 0)
        return 0;
    return static_cast<unsigned int>(
        ::crc32(0L, reinterpret_cast<const Bytef *>(data), static_cast<uInt>(size)));
}

}  // namespace kyv::vyro::sysex
