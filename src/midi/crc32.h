#pragma once

#include <QByteArray>

namespace kyv::vyro::sysex {

// The standard CRC-32 (reflected 0xEDB88320, initial and final XOR 0xFFFFFFFF).
class CRC32
{
public:
    static unsigned int crc32(const QByteArray &data);
    static unsigned int crc32(const char *data, int size);
};

}  // namespace kyv::vyro::sysex
