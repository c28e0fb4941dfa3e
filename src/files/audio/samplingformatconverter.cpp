#include "files/audio/samplingformatconverter.h"

#include "base/regularfile.h"
#include "base/types/commanderrorcode.h"
#include "base/types/fileerrors.h"
#include "files/audio/clpf.h"
#include "files/audio/lagcoef.h"
#include "files/audio/wavefileheader.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

// The converter narrates its stages at debug level; off unless the category is enabled.
Q_LOGGING_CATEGORY(lcSamplingConverter, "zq.audio.samplingconverter", QtInfoMsg)

namespace kyv::vyro::audio {

using file::WaveFileHeader;

namespace {

constexpr double kButterworthQ = 0.7071067811865475;
constexpr int kStageBase[] = {0, 5, 10, 20, 45, 85, 95};
constexpr int kStageWeight[] = {5, 5, 10, 25, 40, 10, 5};

// Output frames collected before they are filtered, clipped and written; bounds the
// output side however far the rate goes up.
constexpr quint64 kOutputBlockFrames = 16384;

// A biquad low-pass over interleaved stereo whose history carries from one block to the
// next, so that filtering block by block gives the numbers one pass over the whole
// channel gives.
class StereoLowPass
{
public:
    StereoLowPass(double fs, double fc)
    {
        CLpf lpf;
        lpf.calc_coeffs(fs, fc, kButterworthQ);
        m_b0 = lpf.b0 / lpf.a0;
        m_b1 = lpf.b1 / lpf.a0;
        m_b2 = lpf.b2 / lpf.a0;
        m_a1 = lpf.a1 / lpf.a0;
        m_a2 = lpf.a2 / lpf.a0;
    }

    void run(double *samples, quint64 frames)
    {
        for (quint64 i = 0; i < frames; ++i) {
            for (int c = 0; c < 2; ++c) {
                const double x = samples[2 * i + c];
                const double y = m_b0 * x + m_b1 * m_x1[c] + m_b2 * m_x2[c] - m_a1 * m_y1[c] - m_a2 * m_y2[c];
                samples[2 * i + c] = y;
                m_x2[c] = m_x1[c];
                m_x1[c] = x;
                m_y2[c] = m_y1[c];
                m_y1[c] = y;
            }
        }
    }

private:
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1[2] = {}, m_x2[2] = {}, m_y1[2] = {}, m_y2[2] = {};
};

// The input as the interpolation sees it: half the points of silence, the band-limited
// frames rounded to single precision, half the points of silence again. Only the frames
// still ahead of the interpolation are kept (interleaved left and right).
class PaddedInput
{
public:
    explicit PaddedInput(quint64 half) : m_half(half) { append(nullptr, 0); }

    // The next frames of the input (nullptr: silence).
    void append(const double *interleaved, quint64 frames)
    {
        const quint64 count = interleaved ? frames : m_half;
        for (quint64 i = 0; i < count; ++i, ++m_end) {
            if (m_end < m_start)
                continue;  // already passed by the interpolation
            m_values.push_back(interleaved ? float(interleaved[2 * i]) : 0.0f);
            m_values.push_back(interleaved ? float(interleaved[2 * i + 1]) : 0.0f);
        }
    }
    void appendSilence() { append(nullptr, 0); }

    // One past the last frame index appended.
    quint64 end() const { return m_end; }
    // Frame index i (m_start <= i < end()), left and right.
    const float *at(quint64 i) const { return m_values.data() + 2 * (i - m_start); }

    // Frames below index first are no longer needed.
    void dropBelow(quint64 first)
    {
        if (first <= m_start)
            return;
        const quint64 drop = std::min(first, m_end) - m_start;
        m_values.erase(m_values.begin(), m_values.begin() + qsizetype(2 * drop));
        m_start = first;
    }

private:
    quint64 m_half;
    quint64 m_start = 0;  // frame index of m_values[0]
    quint64 m_end = 0;
    std::vector<float> m_values;
};

}  // namespace

SamplingFormatConverter::SamplingFormatConverter(QObject *parent)
    : QObject(parent), m_buffer(kTransferBufferSize)
{
}

void SamplingFormatConverter::setControl(ConversionControl *control)
{
    m_control = control ? control : &m_ownControl;
}

void SamplingFormatConverter::cancel()
{
    m_control->canceled = true;
}

void SamplingFormatConverter::suspendChangeRequired(bool b)
{
    m_control->suspended = b;
}

void SamplingFormatConverter::emitProgress(Stage::E stage, double value, qint64 count)
{
    if ((count & 0xFFFF) != 0)
        return;
    if (stage < Stage::Prepare || stage > Stage::Write) {
        qCDebug(lcSamplingConverter, "ineffective phase: SamplingFormatConverter::emitProgress");
        return;
    }
    emit progress((kStageBase[stage] + kStageWeight[stage] * value) / 100.0);
    while (m_control->suspended)
        std::this_thread::sleep_for(m_control->suspendPoll);
    if (m_control->canceled)
        throw comm::CommandErrorCode::Canceled;
}

void SamplingFormatConverter::reportShare(double done, Share &share)
{
    const double percent =
        kStageBase[Stage::Read] + (100 - kStageBase[Stage::Read]) * std::clamp(done, 0.0, 1.0);
    share.percent = std::max(share.percent, percent);
    while (share.stage < Stage::Write && share.percent >= kStageBase[share.stage + 1]) {
        emitProgress(Stage::E(share.stage), 1, 0);
        ++share.stage;
    }
    const double inStage = (share.percent - kStageBase[share.stage]) / kStageWeight[share.stage];
    emitProgress(Stage::E(share.stage), inStage, 0);
}

int SamplingFormatConverter::convert(const QString &source, const QString &destination,
                                     int points, int outputRate)
{
    constexpr int kUnsupported = 3, kSourceUnreadable = 4, kDestinationUnwritable = 5;

    qCDebug(lcSamplingConverter, "\n (1)read input wav file ");
    WaveFileHeader header;
    switch (header.parse(source)) {
    case file::WaveParseResult::Success: break;
    case file::WaveParseResult::OpenFailed: return kSourceUnreadable;
    default: return kUnsupported;
    }
    // The samples are read as interleaved 16-bit stereo, so anything else would come
    // out as noise.
    if (header.m_bitsPerSample != 16 || header.m_channels != 2 || header.m_blockAlign != 4)
        return kUnsupported;
    if (points < 2 || points > kLagcSize || points % 2 != 0 || outputRate <= 0)
        return kUnsupported;

    const quint64 n = quint64(points);
    const quint64 half = n / 2;
    const quint64 frames = header.m_dataSize / header.m_blockAlign;
    const double step = double(header.m_sampleRate) / double(outputRate);
    const double expectedD = double(frames) / step + 0.5;
    // The output must still fit a WAV data chunk.
    if (expectedD + 1 > double(0xFFFFFFFFu - 44) / 4)
        return kUnsupported;
    const quint64 expected = quint64(expectedD) + 1;
    // No more output frames than the whole-array form of this conversion had room for.
    const quint64 capacity = std::max(frames, expected);
    qCDebug(lcSamplingConverter) << "   expected output sample number = " << expected;
    emitProgress(Stage::Prepare, 1, 0);

    qCDebug(lcSamplingConverter, " (2)Data read & Band limit ");
    QFile in(source);
    if (!etc::RegularFile::open(in) || !in.seek(header.m_dataOffset)
        || in.size() - qint64(header.m_dataOffset) < qint64(frames * 4))
        return kSourceUnreadable;
    // Written while the source is still read, the destination must be another file.
    if (QFileInfo(source) == QFileInfo(destination))
        return kDestinationUnwritable;
    QFile out(destination);
    // The header's sizes are known at the end; until then it announces no data.
    if (!out.open(QIODevice::WriteOnly)
        || out.write(WaveFileHeader::createHeader(0, quint32(outputRate), 16, 2)) != 44)
        return kDestinationUnwritable;

    // Input bytes in the first half of the transfer buffer, output bytes in the second.
    char *const inBytes = m_buffer.data();
    char *const outBytes = m_buffer.data() + kTransferBufferSize / 2;
    static_assert(kBlockFrames * 4 <= kTransferBufferSize / 2
                  && kOutputBlockFrames * 4 <= kTransferBufferSize / 2);

    std::optional<StereoLowPass> bandLimit, imageFilter;
    // Below the new Nyquist frequency when down-sampling; images above the old one
    // removed when up-sampling.
    if (step > 1)
        bandLimit.emplace(header.m_sampleRate, outputRate * 0.5);
    if (quint32(outputRate) > header.m_sampleRate)
        imageFilter.emplace(outputRate, header.m_sampleRate * 0.5);

    std::vector<double> block(2 * kBlockFrames);
    std::vector<double> output;
    output.reserve(2 * kOutputBlockFrames);
    quint64 count = 0;
    // Filters, clips and writes the collected output frames.
    auto writeOutput = [&] {
        const quint64 ready = output.size() / 2;
        if (imageFilter)
            imageFilter->run(output.data(), ready);
        for (quint64 i = 0; i < 2 * ready; ++i) {
            const double v = output[i];
            const short clipped = v > 32767.0 ? short(32767) : v < -32768.0 ? short(-32768) : short(v);
            qToLittleEndian(clipped, outBytes + 2 * i);
        }
        output.clear();
        return out.write(outBytes, qint64(ready * 4)) == qint64(ready * 4);
    };

    // Interpolation weights depend on the fraction only; each is computed once, when
    // first needed (at most 4 MiB for 8 points, touched only where used).
    std::unique_ptr<double[]> weightTable(new double[65536 * n]);
    std::vector<char> weightKnown(65536, 0);
    auto weightsFor = [&](int fraction) {
        double *weights = &weightTable[size_t(fraction) * n];
        if (!weightKnown[size_t(fraction)]) {
            lagcoef(points, 65535, fraction);
            std::copy(lagc, lagc + n, weights);
            weightKnown[size_t(fraction)] = true;
        }
        return weights;
    };

    PaddedInput padded(half);
    double position = double(n) * 0.5;
    quint64 consumed = 0;
    Share share;
    for (bool done = false; !done;) {
        const quint64 take = std::min(frames - consumed, kBlockFrames);
        if (take > 0) {
            if (in.read(inBytes, qint64(take * 4)) != qint64(take * 4))
                return kSourceUnreadable;
            for (quint64 i = 0; i < 2 * take; ++i)
                block[i] = double(qFromLittleEndian<qint16>(inBytes + 2 * i));
            if (bandLimit)
                bandLimit->run(block.data(), take);
            padded.append(block.data(), take);
            consumed += take;
        }
        if (consumed == frames)
            padded.appendSilence();

        // Every output position whose last interpolation point has arrived; the end of
        // the input ends the conversion with the last of them.
        for (;;) {
            const quint64 base = quint64(position);
            if (base - half >= frames || count >= capacity) {
                done = true;
                break;
            }
            if (base + half >= padded.end())
                break;
            const int fraction = int((position - double(base)) * 65535.0);
            if (fraction == 0) {
                const float *p = padded.at(base);
                output.push_back(double(p[0]));
                output.push_back(double(p[1]));
            } else {
                const double *weights = weightsFor(fraction);
                const float *p = padded.at(base - half + 1);
                double l = 0, r = 0;
                for (quint64 k = 0; k < n; ++k) {
                    l += weights[k] * double(p[2 * k]);
                    r += weights[k] * double(p[2 * k + 1]);
                }
                output.push_back(l);
                output.push_back(r);
            }
            ++count;
            position += step;
            if (output.size() == 2 * kOutputBlockFrames) {
                if (!writeOutput())
                    return kDestinationUnwritable;
                // Steep up-sampling makes many output blocks of one input block; each
                // is a chance to report and to stop.
                reportShare(std::max(0.0, (position - double(half)) / double(frames)), share);
            }
        }
        padded.dropBelow(quint64(position) - half + 1);
        if (!done)
            reportShare(double(consumed) / double(frames), share);
    }
    qCDebug(lcSamplingConverter) << "   output sample number = " << count;
    if (!output.empty() && !writeOutput())
        return kDestinationUnwritable;

    qCDebug(lcSamplingConverter, " (4)Outputfile write ");
    const quint64 dataBytes = count * 4;
    const QByteArray outHeader =
        WaveFileHeader::createHeader(quint32(dataBytes), quint32(outputRate), 16, 2);
    if (!out.seek(0) || out.write(outHeader) != outHeader.size() || !out.flush())
        return kDestinationUnwritable;
    out.close();
    if (out.error() != QFileDevice::NoError)
        return kDestinationUnwritable;
    reportShare(1, share);
    return 0;
}

}  // namespace kyv::vyro::audio

#include "moc_samplingformatconverter.cpp"
