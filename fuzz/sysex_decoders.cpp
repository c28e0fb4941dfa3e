// Every System Exclusive decoder over arbitrary bytes: checks must fail cleanly with
// msg_error, never read outside the message, and an accepted packet must hold exactly
// the bytes its length field announces.
#include "midi/hbsdecoder.h"
#include "midi/ipsdecoder.h"

#include <cstdint>
#include <cstdlib>

using namespace kyv::vyro::sysex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Copied into an exact-size buffer so that any read past the end is caught.
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        Decoder::getAction(message);
    } catch (const msg_error &) {
    }
    {
        IPSDecoder d;
        try {
            d.decode(message);
        } catch (const msg_error &) {
        }
    }
    if (message.size() >= 24) {
        // Against a stored request made of the message's own header.
        QByteArray request = message.left(24);
        request[5] = 0;
        IPSDecoder d;
        d.setIPRInfo(request);
        try {
            d.decode(message);
        } catch (const msg_error &) {
        }
    }
    {
        HBSDecoder d;
        try {
            d.decode(message);
            unsigned int length = 0;
            decodeFrom7bitAt(message, 10, 14, length);
            if (d.getData().size() != qsizetype(length))
                std::abort();
        } catch (const msg_error &) {
        }
    }
    if (size > 2) {
        const int length = int(data[0]) | (int(data[1]) << 8);
        const QByteArray out = unpack7to8(message.constData() + 2, int(message.size() - 2), length);
        if (out.size() > length)
            std::abort();
    }
    return 0;
}
