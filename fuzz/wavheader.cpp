// WAV header parsing, and the conversions that trust what it accepted, over arbitrary
// file contents.
#include "fuzztemp.h"

#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>

using kyv::vyro::audio::WaveConverter;
using kyv::vyro::file::WaveFileHeader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = fuzztemp::path(QStringLiteral("in.wav")), out = fuzztemp::path(QStringLiteral("out.wav"));
    if (!fuzztemp::write(in, reinterpret_cast<const char *>(data), qint64(size)))
        return 0;
    WaveFileHeader h;
    if (h.parse(in) == WaveFileHeader::ParseResult::Success) {
        (void)h.availableOnKeyboardPlayer();
        (void)h.toByteArray();
        if (h.m_dataSize < 65536) {
            WaveConverter c;
            c.uniformize(in, out);
            c.cut(in, out, h.frames() / 2);
            c.stereoize(in, out);
            c.convertBitRate(in, out, h.m_bitsPerSample == 16 ? 24 : 16);
            c.normalize(in, out);
            // The rate converter sets up megabytes of work space per call: it runs on
            // one input length in eight, so the rest of the header paths run fast.
            if (h.frames() < 2048 && size % 8 == 4)
                c.convertSamplingRate(in, out, 42819);
        }
    }
    QFile::remove(in);
    QFile::remove(out);
    return 0;
}
