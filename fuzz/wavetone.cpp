// The way from a WAV file to a sampled tone: the header is read, the audio is brought
// to 16 bits and a plain header (the keyboard's form), split into channels and coded
// to NDPCM with the split points of its sampler loop, then decoded again. The decoded
// channel is as long as the coded one says, whatever the file held. (The sample-rate
// step is the wavheader target's.)
#include "fuzztemp.h"

#include "files/audio/ndpcmconverter.h"
#include "files/audio/waveconverter.h"
#include "files/audio/wavefileheader.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kyv::vyro::audio::NdpcmConverter;
using kyv::vyro::audio::NdpcmConverterIoData;
using kyv::vyro::audio::NdpcmParameter;
using kyv::vyro::audio::WaveConverter;
using kyv::vyro::file::WaveFileHeader;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool parsed(WaveFileHeader &h, const QString &path)
{
    return h.parse(path) == WaveFileHeader::ParseResult::Success;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = fuzztemp::path(QStringLiteral("in.wav"));
    const QString bits = fuzztemp::path(QStringLiteral("bits.wav"));
    const QString plain = fuzztemp::path(QStringLiteral("plain.wav"));
    if (!fuzztemp::write(in, reinterpret_cast<const char *>(data), qint64(size)))
        return 0;
    WaveFileHeader h;
    if (!parsed(h, in) || h.m_dataSize >= 65536)
        return 0;
    const WaveFileHeader::SmplChunkData smpl = h.m_smplChunkData;

    // Each step may find nothing to do; the next then takes the file as it was.
    WaveConverter c;
    QString current = in;
    const auto step = [&current](WaveConverter::Result::E result, const QString &made) {
        if (result == WaveConverter::Result::Done)
            current = made;
        return result == WaveConverter::Result::Done || result == WaveConverter::Result::NothingToDo;
    };
    if (h.m_bitsPerSample != 16 && !step(c.convertBitRate(current, bits, 16), bits))
        return 0;
    if (!step(c.uniformize(current, plain), plain))
        return 0;
    WaveFileHeader p;
    if (!parsed(p, current))
        return 0;
    check(p.m_bitsPerSample == 16);

    QFile f(current);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(p.m_dataOffset))
        return 0;
    const QByteArray samples = f.read(p.m_dataSize);
    const int channels = qMax<int>(1, p.m_channels);
    QList<QByteArray> split(qMin(channels, 2));
    for (qsizetype at = 0; at + 2 * channels <= samples.size(); at += 2 * channels) {
        for (int ch = 0; ch < split.size(); ++ch)
            split[ch].append(samples.constData() + at + 2 * ch, 2);
    }

    // The split points as the page stores them: byte positions of the loop's frames.
    NdpcmParameter point;
    if (!smpl.loops.isEmpty()) {
        point.start = 2 * smpl.loops.first().start + 4;
        point.loop = 2 * smpl.loops.first().start + 4;
        point.end = 2 * smpl.loops.first().end + 4;
    }
    const NdpcmConverter coder;
    for (const QByteArray &channel : split) {
        const NdpcmConverterIoData coded = coder.pcmToNdpcm({channel, {point}});
        const qsizetype frames = (channel.size() / 2 + 509) / 510;
        check(coded.data.size() == channel.size() / 2 + 2 * frames);
        const NdpcmConverterIoData decoded = coder.ndpcmToPcm(coded);
        check(decoded.data.size() == 2 * (channel.size() / 2));
    }
    return 0;
}
