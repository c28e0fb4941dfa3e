// The NDPCM decoder over arbitrary streams and split addresses, and the encoder over
// whatever the decoder made of them.
#include "files/audio/ndpcmconverter.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

using kyv::vyro::audio::NdpcmConverter;
using kyv::vyro::audio::NdpcmConverterIoData;
using kyv::vyro::audio::NdpcmParameter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first 12 bytes, when present, are the start, loop and end addresses.
    NdpcmParameter p;
    if (size >= 12) {
        p.start = qFromLittleEndian<quint32>(data);
        p.loop = qFromLittleEndian<quint32>(data + 4);
        p.end = qFromLittleEndian<quint32>(data + 8);
        data += 12;
        size -= 12;
    }
    NdpcmConverter c;
    const QByteArray stream(reinterpret_cast<const char *>(data), qsizetype(size));
    const NdpcmConverterIoData pcm = c.ndpcmToPcm({stream, {p}});
    const qsizetype samples = pcm.data.size() / 2;
    const qsizetype frames = (samples + 509) / 510;
    const NdpcmConverterIoData again = c.pcmToNdpcm(pcm);
    if (again.data.size() != samples + 2 * frames)
        std::abort();
    return 0;
}
