// The reassembly of SysEx messages from packets: the input is cut into packets, each
// prefixed by its length byte. Every message handed on starts with F0, ends with F7 and stays within
// the size limit.
#include "midi/sysexreassembler.h"

#include <cstdint>
#include <cstdlib>

using kyv::vyro::midi::SysExReassembler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SysExReassembler reassembler(512);
    size_t i = 0;
    while (i < size) {
        const size_t length = data[i++];
        const size_t n = length < size - i ? length : size - i;
        const QByteArray packet(reinterpret_cast<const char *>(data + i), qsizetype(n));
        i += n;
        const QByteArray message = reassembler.feed(packet);
        if (message.isEmpty())
            continue;
        if (static_cast<unsigned char>(message.front()) != 0xF0 || static_cast<unsigned char>(message.back()) != 0xF7
            || message.size() > reassembler.maxMessageSize())
            std::abort();
        if (reassembler.bufferedSize() != 0)
            std::abort();
    }
    if (reassembler.bufferedSize() > reassembler.maxMessageSize())
        std::abort();
    return 0;
}
