#include "files/audio/ndpcmconverter.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kyv::vyro::audio {

namespace {

constexpr int kEmptyScale = 0xFFFF;  // scale written for a frame that does not move

bool outOfRange(int a)
{
    return a < NdpcmConverter::NDPCM_INT_VALUE_MIN || a > NdpcmConverter::NDPCM_INT_VALUE_MAX;
}

// What a pass leaves for the next one, per frame: the accumulator at the frame's start
// and whether all its deltas came out 0. Such a frame encodes the same at every lower
// gain when it starts from the same accumulator (|q| only shrinks with the gain, and
// whether the scale grows does not depend on the gain), so a later pass may keep the
// bytes and history it wrote.
struct FrameMemo {
    std::vector<int> startAcc;
    std::vector<char> allZero;
};

// One pass over the whole input at one gain. Writes the stream to out (sized by the
// caller) and each sample's accumulator to history; false when an accumulator left the
// 24-bit range, so that the caller retries with a lower gain.
bool encodePass(const std::vector<qint16> &x, int gain, uchar *out, std::vector<qint32> &history,
                FrameMemo &memo)
{
    const qsizetype total = qsizetype(x.size());
    int acc = 0;
    int previous = 0;
    signed char deltas[NdpcmConverter::ND_FLAME_DATA_SIZE];
    for (qsizetype first = 0; first < total; first += NdpcmConverter::ND_FLAME_DATA_SIZE) {
        const int count = int(std::min<qsizetype>(total - first, NdpcmConverter::ND_FLAME_DATA_SIZE));
        const qint16 *s = x.data() + first;
        qint32 *h = history.data() + first;
        const size_t frame = size_t(first / NdpcmConverter::ND_FLAME_DATA_SIZE);
        if (memo.allZero[frame] && memo.startAcc[frame] == acc) {
            previous = s[count - 1];
            out += NdpcmConverter::ND_FLAME_NORM_SIZE + count;
            continue;
        }
        memo.startAcc[frame] = acc;
        memo.allZero[frame] = false;
        bool allZero = true;

        int maxStep = 0;
        for (int i = 0, p = previous; i < count; p = s[i], ++i)
            maxStep = std::max(maxStep, std::abs(s[i] - p));
        previous = s[count - 1];
        // A frame without any step keeps the empty-scale marker as long as all its
        // deltas come out 0. Real scales stay within what the decoder reads as positive.
        bool empty = maxStep == 0;
        int scale = empty ? kEmptyScale : std::min(maxStep, NdpcmConverter::kMaxScale);

        int a = acc;
        for (int i = 0; i < count; ++i) {
            int diff = s[i] - (a >> 8);
            const int magnitude = std::abs(diff);
            if (magnitude > scale) {
                if (scale < NdpcmConverter::kMaxScale) {
                    // The frame needs a larger scale: encode it again from its start.
                    scale = std::min(magnitude, NdpcmConverter::kMaxScale);
                    a = acc;
                    i = -1;
                    continue;
                }
                // At the largest scale, a step beyond it takes more than one sample.
                diff = diff > 0 ? scale : -scale;
            }
            const int q = (diff * gain) / scale;
            const int delta = (q + 128) >> 8;
            if (empty && delta != 0) {
                empty = false;
                scale = std::clamp(magnitude, 1, NdpcmConverter::kMaxScale);
                a = acc;
                i = -1;
                continue;
            }
            allZero = allZero && delta == 0;
            a += 2 * scale * delta;
            if (outOfRange(a))
                return false;
            h[i] = a;
            deltas[i] = static_cast<signed char>(delta);
        }
        *out++ = uchar(scale & 0xFF);
        *out++ = uchar((scale >> 8) & 0xFF);
        std::copy(deltas, deltas + count, reinterpret_cast<signed char *>(out));
        out += count;
        acc = a;
        memo.allZero[frame] = allZero;
    }
    return true;
}

}  // namespace

NdpcmConverter::NdpcmConverter(QObject *parent) : QObject(parent) {}

unsigned NdpcmConverter::calcNDPCMAddress(unsigned pcmAddress)
{
    const unsigned n = (std::max(pcmAddress, 4u) - 4) / 2 + 1;
    return n + 2 * (n / ND_FLAME_DATA_SIZE) + 2;
}

unsigned NdpcmConverter::calcPCMAddress(unsigned ndpcmAddress)
{
    const qint64 p = qint64(ndpcmAddress / ND_FLAME_ALL_SIZE) * ND_FLAME_DATA_SIZE
        + qint64(ndpcmAddress % ND_FLAME_ALL_SIZE) - 3;
    return unsigned(std::max<qint64>(p, 0));
}

int NdpcmConverter::accumlation(int acc, char delta, int scale)
{
    const qint64 a = qint64(acc) + qint64(scale) * static_cast<signed char>(delta) * 2;
    return int(std::clamp<qint64>(a, NDPCM_INT_VALUE_MIN, NDPCM_INT_VALUE_MAX));
}

unsigned long NdpcmConverter::decode_a_frame(QByteArray &out, const unsigned char **cursor,
                                             int *acc, unsigned long remaining)
{
    if (remaining < unsigned(ND_FLAME_NORM_SIZE)) {
        // A frame cut inside its scale carries no sample.
        *cursor += remaining;
        return 0;
    }
    const int scale = qFromLittleEndian<qint16>(*cursor);
    *cursor += ND_FLAME_NORM_SIZE;
    remaining -= ND_FLAME_NORM_SIZE;
    const unsigned long count = std::min<unsigned long>(remaining, ND_FLAME_DATA_SIZE);
    const qsizetype base = out.size();
    out.resize(base + qsizetype(count) * 2);
    uchar *o = reinterpret_cast<uchar *>(out.data()) + base;
    int a = *acc;
    for (unsigned long i = 0; i < count; ++i) {
        a = accumlation(a, static_cast<char>((*cursor)[i]), scale);
        // At the top of the range the rounding reaches 32768: hold it, do not wrap.
        const int sample = std::min((a + 128) >> 8, 32767);
        qToLittleEndian<qint16>(qint16(sample), o + 2 * i);
    }
    *acc = a;
    *cursor += count;
    return remaining - count;
}

NdpcmConverterIoData NdpcmConverter::pcmToNdpcm(NdpcmConverterIoData io) const
{
    const qsizetype total = io.data.size() / 2;
    std::vector<qint16> x(static_cast<size_t>(total));
    const uchar *in = reinterpret_cast<const uchar *>(io.data.constData());
    for (qsizetype i = 0; i < total; ++i)
        x[size_t(i)] = qFromLittleEndian<qint16>(in + 2 * i);

    const qsizetype frames = (total + ND_FLAME_DATA_SIZE - 1) / ND_FLAME_DATA_SIZE;
    QByteArray out(total + ND_FLAME_NORM_SIZE * frames, Qt::Uninitialized);
    std::vector<qint32> history(static_cast<size_t>(total));
    // A lower gain undershoots every step; below 128 no delta moves the accumulator at
    // all, so the loop ends.
    FrameMemo memo{std::vector<int>(size_t(frames)), std::vector<char>(size_t(frames), 0)};
    for (int gain = kInitialGain;; gain -= kGainStep) {
        if (encodePass(x, gain, reinterpret_cast<uchar *>(out.data()), history, memo))
            break;
    }

    // The decoded value at a PCM address (the history entry the address points at,
    // held inside the data).
    auto valueAt = [&](quint32 address) -> qint32 {
        if (total == 0)
            return 0;
        const qsizetype index = std::min<qsizetype>(qsizetype(address / 2) + 1, total - 1);
        return (history[size_t(index)] + 128) >> 8;
    };
    for (NdpcmParameter &p : io.parameters) {
        p.startIntegralWave = valueAt(p.start);
        p.loopIntegralWave = valueAt(p.loop);
        p.start = calcNDPCMAddress(p.start);
        p.loop = calcNDPCMAddress(p.loop) * 256;
        p.end = calcNDPCMAddress(p.end);
    }
    io.data = out;
    return io;
}

NdpcmConverterIoData NdpcmConverter::ndpcmToPcm(NdpcmConverterIoData io) const
{
    QByteArray out;
    const unsigned long length = static_cast<unsigned long>(io.data.size());
    out.reserve(qsizetype(length) * 2);
    const unsigned char *cursor = reinterpret_cast<const unsigned char *>(io.data.constData());
    int acc = 0;
    unsigned long remaining = length;
    while (remaining != 0)
        remaining = decode_a_frame(out, &cursor, &acc, remaining);

    // Addresses are held inside the decoded samples.
    const unsigned samples = unsigned(out.size() / 2);
    auto toPcm = [samples](unsigned ndpcmAddress) {
        return std::min(calcPCMAddress(ndpcmAddress), samples ? samples - 1 : 0u);
    };
    for (NdpcmParameter &p : io.parameters) {
        p.start = toPcm(p.start) * 2 + 4;
        p.loop = (toPcm(p.loop >> 8) * 2 + 4) * 256;
        p.end = toPcm(p.end) * 2 + 4;
    }
    io.data = out;
    return io;
}

}  // namespace kyv::vyro::audio

#include "moc_ndpcmconverter.cpp"
