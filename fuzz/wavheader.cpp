// WAV header parsing, and the conversions that trust what it accepted, over arbitrary
// file contents.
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
    static const QString base = QDir::tempPath() + QStringLiteral("/zq-fuzz-wav-%1").arg(QCoreApplication::applicationPid());
    const QString in = base + QStringLiteral(".in.wav"), out = base + QStringLiteral(".out.wav");
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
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
            if (h.frames() < 2048)
                c.convertSamplingRate(in, out, 42819);
        }
    }
    QFile::remove(in);
    QFile::remove(out);
    return 0;
}
