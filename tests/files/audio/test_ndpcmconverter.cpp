#include "files/audio/ndpcmconverter.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using kyv::vyro::audio::NdpcmConverter;
using kyv::vyro::audio::NdpcmConverterIoData;
using kyv::vyro::audio::NdpcmParameter;

namespace {

QByteArray pcm(const std::vector<int> &samples)
{
    QByteArray out(qsizetype(samples.size()) * 2, Qt::Uninitialized);
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(qint16(samples[i]), out.data() + 2 * i);
    return out;
}

std::vector<int> samplesOf(const QByteArray &bytes)
{
    std::vector<int> out;
    for (qsizetype i = 0; i + 2 <= bytes.size(); i += 2)
        out.push_back(qFromLittleEndian<qint16>(bytes.constData() + i));
    return out;
}

// The scale of each sample's frame, as the stream carries it.
std::vector<int> scalesOf(const QByteArray &stream)
{
    std::vector<int> out;
    for (qsizetype f = 0; f < stream.size(); f += NdpcmConverter::ND_FLAME_ALL_SIZE) {
        const int scale = qFromLittleEndian<quint16>(stream.constData() + f);
        const qsizetype count = std::min<qsizetype>(stream.size() - f - 2, NdpcmConverter::ND_FLAME_DATA_SIZE);
        out.insert(out.end(), size_t(std::max<qsizetype>(count, 0)), scale);
    }
    return out;
}

NdpcmConverterIoData encode(const std::vector<int> &x, QList<NdpcmParameter> params = {})
{
    NdpcmConverter c;
    return c.pcmToNdpcm({pcm(x), params});
}

std::vector<int> roundTrip(const std::vector<int> &x)
{
    NdpcmConverter c;
    return samplesOf(c.ndpcmToPcm({encode(x).data, {}}).data);
}

struct Signal {
    const char *name;
    std::vector<int> samples;
};

std::vector<Signal> signals_()
{
    std::mt19937 rng(11);
    std::vector<Signal> out;
    auto make = [](int n, auto f) {
        std::vector<int> s(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            s[size_t(i)] = f(i);
        return s;
    };
    out.push_back({"silence", make(3000, [](int) { return 0; })});
    out.push_back({"sine 440 at -6 dB", make(5000, [](int i) {
                       return int(16000 * std::sin(2 * std::numbers::pi * 440 * i / 42819.0));
                   })});
    out.push_back({"quiet sine", make(5000, [](int i) { return int(300 * std::sin(i * 0.01)); })});
    out.push_back({"loud then quiet", make(3000, [](int i) {
                       return i < 1000 ? int(20000 * std::sin(i * 0.3)) : 50 + i % 7;
                   })});
    out.push_back({"ramp", make(2000, [](int i) { return i * 16 - 16000; })});
    // Steps up to 32000: any frame's step stays within what a scale can carry.
    out.push_back({"noise", make(4000, [&](int) { return int(rng() % 32000) - 16000; })});
    out.push_back({"steps", make(3000, [](int i) { return (i / 100) % 2 ? 12000 : -9000; })});
    return out;
}

}  // namespace

TEST(NdpcmConverter, StreamLengthFollowsTheFrames)
{
    struct Case {
        int samples;
        qsizetype bytes;
    } const cases[] = {{0, 0}, {1, 3}, {510, 512}, {511, 515}, {1020, 1024}, {1021, 1027}};
    for (const Case &c : cases) {
        const QByteArray stream = encode(std::vector<int>(size_t(c.samples), 100)).data;
        EXPECT_EQ(stream.size(), c.bytes) << c.samples;
        NdpcmConverter n;
        EXPECT_EQ(n.ndpcmToPcm({stream, {}}).data.size(), qsizetype(c.samples) * 2) << c.samples;
    }
    // An odd trailing PCM byte is ignored.
    NdpcmConverter n;
    EXPECT_EQ(n.pcmToNdpcm({QByteArray(5, '\0'), {}}).data.size(), 4);
}

TEST(NdpcmConverter, DecodesWithinOneStepOfTheInput)
{
    for (const Signal &s : signals_()) {
        const QByteArray stream = encode(s.samples).data;
        const std::vector<int> scales = scalesOf(stream);
        const std::vector<int> y = roundTrip(s.samples);
        ASSERT_EQ(y.size(), s.samples.size()) << s.name;
        for (size_t i = 0; i < y.size(); ++i) {
            // One step of the frame (a frame without movement carries 0xFFFF and the
            // step of the frame before it), plus rounding.
            int scale = scales[i];
            for (size_t j = i; scale == 0xFFFF && j >= NdpcmConverter::ND_FLAME_DATA_SIZE;) {
                j -= NdpcmConverter::ND_FLAME_DATA_SIZE;
                scale = scales[j];
            }
            if (scale == 0xFFFF)
                scale = 0;
            ASSERT_LE(std::abs(y[i] - s.samples[i]), 2 * scale / 256 + 2)
                << s.name << " sample " << i << " scale " << scale;
        }
    }
}

TEST(NdpcmConverter, FullScaleSquareWaveDoesNotClick)
{
    for (int low : {-32768, -32767}) {
        std::vector<int> x(4000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (i / 50) % 2 ? low : 32767;
        const QByteArray stream = encode(x).data;
        // Every scale reads back as positive.
        for (int scale : scalesOf(stream))
            ASSERT_LE(scale, 0x7FFF);
        const std::vector<int> y = roundTrip(x);
        ASSERT_EQ(y.size(), x.size());
        for (size_t i = 2; i < y.size(); ++i) {
            // A full-scale edge is more than one frame step can carry, so the output
            // takes two samples on its way; it never leaves the range of the levels
            // around it and settles as soon as the level has held for three samples.
            const int lo = std::min({x[i - 2], x[i - 1], x[i]}), hi = std::max({x[i - 2], x[i - 1], x[i]});
            ASSERT_GE(y[i], lo - 260) << i;
            ASSERT_LE(y[i], hi + 260) << i;
            if (lo == hi) {
                ASSERT_LE(std::abs(y[i] - x[i]), 260) << i;
            }
        }
    }
}

TEST(NdpcmConverter, EncoderLowersItsGainUntilTheAccumulatorFits)
{
    // Ringing near full scale: with the full gain some steps would overshoot the 24-bit
    // accumulator; the encoder must still produce a stream that decodes close by.
    // (This one needs about 120 gain steps, the first frames being silent.)
    std::vector<int> x(6000);
    for (size_t i = 0; i < x.size(); ++i) {
        const size_t j = i < 1020 ? 1 : i - 1020;
        x[i] = i < 1020 ? 0 : (j % 100 == 0) ? 32767 - 30000 : 32767 - 254 + int(j % 2) * 254;
    }
    const std::vector<int> y = roundTrip(x);
    ASSERT_EQ(y.size(), x.size());
    // The lowered gain undershoots the 30000-steps by more than a third, but the stream
    // never wraps and follows the input.
    for (size_t i = 0; i < y.size(); ++i) {
        ASSERT_LE(std::abs(y[i] - x[i]), 12500) << i;
        ASSERT_GE(y[i], 0) << i;
    }
}

TEST(NdpcmConverter, DecoderHoldsTheSixteenBitRange)
{
    // A frame that drives the accumulator to its top: the samples stay at 32767 instead
    // of wrapping to -32768.
    QByteArray stream;
    stream += char(0xFF);
    stream += char(0x7F);
    stream += QByteArray(40, char(127));
    NdpcmConverter c;
    const std::vector<int> y = samplesOf(c.ndpcmToPcm({stream, {}}).data);
    ASSERT_EQ(y.size(), 40u);
    EXPECT_EQ(y.back(), 32767);
    for (int v : y)
        EXPECT_GE(v, 0);

    struct Case {
        int acc, delta, scale, expected;
    } const cases[] = {
        {0, 1, 100, 200},
        {8388600, 127, 32767, 8388607},
        {-8388600, -127, 32767, -8388608},
        {0, -1, -1, 2},  // a scale of 0xFFFF reads as -1
    };
    for (const Case &k : cases)
        EXPECT_EQ(NdpcmConverter::accumlation(k.acc, char(k.delta), k.scale), k.expected);
}

TEST(NdpcmConverter, DecoderIgnoresIncompleteFrames)
{
    const QByteArray whole = encode(std::vector<int>(1020, 1234)).data;  // two full frames
    NdpcmConverter c;
    const QByteArray reference = c.ndpcmToPcm({whole, {}}).data;
    struct Case {
        const char *name;
        QByteArray stream;
        qsizetype samples;
    } const cases[] = {
        {"trailing byte", whole + char(5), 1020},
        {"scale only", whole.left(514), 510},
        {"cut inside the scale", whole.left(513), 510},
        {"single byte", QByteArray(1, '\x7F'), 0},
        {"empty", QByteArray(), 0},
    };
    for (const Case &k : cases) {
        const QByteArray out = c.ndpcmToPcm({k.stream, {}}).data;
        EXPECT_EQ(out.size(), k.samples * 2) << k.name;
        EXPECT_EQ(out, reference.left(out.size())) << k.name;
    }
}

TEST(NdpcmConverter, TranslatesAddressesBothWays)
{
    EXPECT_EQ(NdpcmConverter::calcNDPCMAddress(1024), 515u);
    EXPECT_EQ(NdpcmConverter::calcPCMAddress(515) * 2 + 4, 1024u);

    std::vector<int> x(3000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = int(8000 * std::sin(double(i) * 0.05));
    QList<NdpcmParameter> params;
    for (unsigned k : {0u, 1u, 507u, 508u, 509u, 510u, 1018u, 1019u, 1020u, 2500u}) {
        NdpcmParameter p;
        p.start = 2 * k + 4;
        p.loop = 2 * (k / 2) + 4;
        p.end = 2 * (k + 100) + 4;
        params.append(p);
    }
    NdpcmParameter loop1024;
    loop1024.start = 4;
    loop1024.loop = 1024;
    loop1024.end = 2000;
    params.append(loop1024);

    const NdpcmConverterIoData coded = encode(x, params);
    ASSERT_EQ(coded.parameters.size(), params.size());
    EXPECT_EQ(coded.parameters.back().loop, 515u * 256);
    NdpcmConverter c;
    const NdpcmConverterIoData decoded = c.ndpcmToPcm(coded);
    const std::vector<int> y = samplesOf(decoded.data);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const NdpcmParameter &in = params[i], &mid = coded.parameters[i], &out = decoded.parameters[i];
        EXPECT_EQ(out.start, in.start) << i;
        EXPECT_EQ(out.end, in.end) << i;
        EXPECT_EQ(out.loop, in.loop * 256) << i;
        // The integral values are the decoder's output where the value look-up points.
        EXPECT_EQ(mid.startIntegralWave, y[in.start / 2 + 1]) << i;
        EXPECT_EQ(mid.loopIntegralWave, y[in.loop / 2 + 1]) << i;
        EXPECT_EQ(out.startIntegralWave, mid.startIntegralWave);
    }
    // The caller's own list is untouched.
    EXPECT_EQ(params.back().loop, 1024u);
}

TEST(NdpcmConverter, OutOfRangeAddressesStayInsideTheData)
{
    const std::vector<int> x = {100, 200, 300, 400};
    NdpcmParameter beyond;
    beyond.start = 0;         // below the first address
    beyond.loop = 1000000;    // far past the data
    beyond.end = 2;
    const NdpcmConverterIoData coded = encode(x, {beyond});
    const NdpcmParameter &p = coded.parameters[0];
    const std::vector<int> y = roundTrip(x);
    EXPECT_EQ(p.loopIntegralWave, y.back());
    EXPECT_EQ(p.start, NdpcmConverter::calcNDPCMAddress(4));

    NdpcmConverter c;
    NdpcmParameter wild;
    wild.start = 0;
    wild.loop = 0xFFFFFFFFu;
    wild.end = 1;
    const NdpcmConverterIoData decoded = c.ndpcmToPcm({coded.data, {wild}});
    const unsigned lastAddress = unsigned(y.size() - 1) * 2 + 4;
    EXPECT_EQ(decoded.parameters[0].start, 4u);
    EXPECT_EQ(decoded.parameters[0].end, 4u);
    EXPECT_EQ(decoded.parameters[0].loop, lastAddress * 256);

    // Nothing in, nothing out, parameters included.
    const NdpcmConverterIoData empty = encode({}, {beyond});
    EXPECT_TRUE(empty.data.isEmpty());
    EXPECT_EQ(empty.parameters[0].startIntegralWave, 0);
}
