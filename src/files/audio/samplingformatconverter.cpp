#include "files/audio/samplingformatconverter.h"

#include "base/types/commanderrorcode.h"
#include "base/types/fileerrors.h"
#include "files/audio/clpf.h"
#include "files/audio/lagcoef.h"
#include "files/audio/memorylikefile.h"
#include "files/audio/wavefileheader.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>
#include <thread>

// The converter narrates its stages at debug level; off unless the category is enabled.
Q_LOGGING_CATEGORY(lcSamplingConverter, "zq.audio.samplingconverter", QtInfoMsg)

namespace kyv::vyro::audio {

using etc::MemoryLikeFile;
using file::WaveFileHeader;

namespace {

constexpr double kButterworthQ = 0.7071067811865475;
constexpr int kStageBase[] = {0, 5, 10, 20, 45, 85, 95};
constexpr int kStageWeight[] = {5, 5, 10, 25, 40, 10, 5};

// Work arrays pass over hundreds of megabytes for long files; windows of 64 Ki elements
// (half a megabyte of doubles) keep the file traffic in large blocks and all six
// windows together at about 3 MiB.
constexpr quint64 kWorkWindow = 65536;

struct WorkArrays {
    MemoryLikeFile<short> raw{2 * kWorkWindow};  // interleaved input, later output
    MemoryLikeFile<double> left{kWorkWindow}, right{kWorkWindow};
    // The padded channels hold values rounded to single precision, so floats carry them
    // exactly at half the file traffic.
    MemoryLikeFile<float> paddedLeft{kWorkWindow}, paddedRight{kWorkWindow};

    bool create(quint64 capacity, quint64 points)
    {
        return raw.create(2 * capacity) && left.create(capacity)
            && right.create(capacity) && paddedLeft.create(capacity + points)
            && paddedRight.create(capacity + points);
    }
    bool failed() const
    {
        return raw.hasError() || left.hasError() || right.hasError()
            || paddedLeft.hasError() || paddedRight.hasError();
    }
};

double fractionOf(quint64 i, quint64 total)
{
    return total ? double(i) / double(total) : 1.0;
}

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
    const quint64 capacity = std::max(frames, expected);
    qCDebug(lcSamplingConverter) << "   expected output sample number = " << expected;

    auto work = std::make_unique<WorkArrays>();
    if (!work->create(capacity, n))
        return kDestinationUnwritable;
    emitProgress(Stage::Prepare, 1, 0);

    // Read the samples into raw.
    qCDebug(lcSamplingConverter, " (2)Data read & Band limit ");
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly) || !in.seek(header.m_dataOffset))
            return kSourceUnreadable;
        const quint64 total = frames * 4;
        const qint64 available = in.size() - qint64(header.m_dataOffset);
        quint64 done = 0;
        while (done < total) {
            const qint64 want = qint64(std::min<quint64>(total - done, kTransferBufferSize));
            const qint64 got = in.read(m_buffer.data(), want);
            if (got != want)
                return kSourceUnreadable;
            if (work->raw.writeRawData(m_buffer.data(), done, quint64(got)) < 0)
                return kDestinationUnwritable;
            done += quint64(got);
            if (got == kTransferBufferSize)
                emitProgress(Stage::Read, std::min(double(done) / double(available), 1.0), 0);
        }
        emitProgress(Stage::Read, 1, 0);
    }

    // Split the channels, and band limit them below the new Nyquist frequency when
    // down-sampling. The filter keeps its history in locals, so it works in place.
    for (quint64 i = 0; i < frames; ++i) {
        work->left[i] = work->raw.value(2 * i);
        emitProgress(Stage::BandLimit, fractionOf(i, frames) * 0.5, qint64(i));
    }
    if (step > 1) {
        CLpf lpf;
        lpf.calc_coeffs(header.m_sampleRate, outputRate * 0.5, kButterworthQ);
        lpf.operate(work->left, work->left, qint64(frames));
    }
    for (quint64 i = 0; i < frames; ++i) {
        work->right[i] = work->raw.value(2 * i + 1);
        emitProgress(Stage::BandLimit, fractionOf(i, frames) * 0.5 + 0.5, qint64(i));
    }
    if (step > 1) {
        CLpf lpf;
        lpf.calc_coeffs(header.m_sampleRate, outputRate * 0.5, kButterworthQ);
        lpf.operate(work->right, work->right, qint64(frames));
    }
    emitProgress(Stage::BandLimit, 1, 0);
    if (work->failed())
        return kDestinationUnwritable;

    // Pad both channels with half the interpolation points of silence on either side.
    for (quint64 i = 0; i < half; ++i) {
        work->paddedLeft[i] = 0;
        work->paddedRight[i] = 0;
    }
    for (quint64 i = 0; i < frames; ++i) {
        work->paddedLeft[half + i] = float(work->left.value(i));
        work->paddedRight[half + i] = float(work->right.value(i));
        emitProgress(Stage::Pad, fractionOf(i, frames), qint64(i));
    }
    for (quint64 i = frames + half; i < frames + 2 * half; ++i) {
        work->paddedLeft[i] = 0;
        work->paddedRight[i] = 0;
    }
    emitProgress(Stage::Pad, 1, 0);

    // Interpolate at the output positions.
    qCDebug(lcSamplingConverter, " (3)Interpolation ");
    double position = double(n) * 0.5;
    quint64 count = 0;
    std::vector<double> weightTable(65536 * n);  // at most 4 MiB for 8 points
    std::vector<char> weightKnown(65536, 0);
    for (;;) {
        const quint64 base = quint64(position);
        if (base - half >= frames || count >= capacity)
            break;
        const int fraction = int((position - double(base)) * 65535.0);
        if (fraction == 0) {
            work->left[count] = double(work->paddedLeft.value(base));
            work->right[count] = double(work->paddedRight.value(base));
        } else {
            // The weights depend on the fraction only; each is computed once.
            double *weights = &weightTable[size_t(fraction) * n];
            if (!weightKnown[size_t(fraction)]) {
                lagcoef(points, 65535, fraction);
                std::copy(lagc, lagc + n, weights);
                weightKnown[size_t(fraction)] = true;
            }
            const quint64 first = base - half + 1;
            double l = 0, r = 0;
            for (quint64 k = 0; k < n; ++k)
                l += weights[k] * double(work->paddedLeft.value(first + k));
            for (quint64 k = 0; k < n; ++k)
                r += weights[k] * double(work->paddedRight.value(first + k));
            work->left[count] = l;
            work->right[count] = r;
        }
        ++count;
        position += step;
        emitProgress(Stage::Interpolate, frames ? (position - double(half)) / double(frames) : 1.0,
                     qint64(count));
    }
    qCDebug(lcSamplingConverter) << "   output sample number = " << count;
    emitProgress(Stage::Interpolate, 1, 0);
    if (work->failed())
        return kDestinationUnwritable;

    // Remove the images above the old Nyquist frequency when up-sampling.
    qCDebug(lcSamplingConverter, " (3.5)lpf 2 ");
    if (quint32(outputRate) > header.m_sampleRate) {
        CLpf lpf;
        lpf.calc_coeffs(outputRate, header.m_sampleRate * 0.5, kButterworthQ);
        emitProgress(Stage::PostFilter, 0, 0);
        lpf.operate(work->left, work->left, qint64(count));
        emitProgress(Stage::PostFilter, 0.5, 0);
        lpf.operate(work->right, work->right, qint64(count));
    }
    emitProgress(Stage::PostFilter, 1, 0);

    // Clip to 16 bits.
    qCDebug(lcSamplingConverter, " (4)Outputfile write ");
    auto clip = [](double v) -> short {
        if (v > 32767.0)
            return 32767;
        if (v < -32768.0)
            return -32768;
        return short(v);
    };
    for (quint64 i = 0; i < count; ++i) {
        work->raw[2 * i] = clip(work->left.value(i));
        work->raw[2 * i + 1] = clip(work->right.value(i));
        emitProgress(Stage::Write, fractionOf(i, count) * 0.5, qint64(i));
    }
    work->raw.flush();
    if (work->failed())
        return kDestinationUnwritable;

    const quint64 outBytes = count * 4;
    const QByteArray outHeader =
        WaveFileHeader::createHeader(quint32(outBytes), quint32(outputRate), 16, 2);
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly) || !out.resize(qint64(outHeader.size() + outBytes)))
        return kDestinationUnwritable;
    if (out.write(outHeader) != outHeader.size())
        return kDestinationUnwritable;
    quint64 written = 0;
    while (written < outBytes) {
        const quint64 want = std::min<quint64>(outBytes - written, kTransferBufferSize);
        const qint64 got = work->raw.readRawData(m_buffer.data(), written, want);
        if (got != qint64(want) || out.write(m_buffer.data(), got) != got)
            return kDestinationUnwritable;
        written += want;
        if (want == quint64(kTransferBufferSize))
            emitProgress(Stage::Write, 0.5 + 0.5 * double(written) / double(outBytes), 0);
    }
    emitProgress(Stage::Write, 1, 0);
    if (!out.flush())
        return kDestinationUnwritable;
    out.close();
    return out.error() == QFileDevice::NoError ? 0 : kDestinationUnwritable;
}

}  // namespace kyv::vyro::audio
