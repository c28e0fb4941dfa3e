/*
 * Tests the stereo sample-rate converter and the parts it is built from: the file-backed array
 * MemoryLikeFile, the weights lagcoef leaves in lagc, and the biquad low-pass CLpf. Before each
 * test the fixture points TMPDIR at a folder inside its own temporary directory, and it restores
 * TMPDIR afterward, so a test can list the work files a conversion leaves there. Inputs are 16-bit
 * stereo WAV files written with the wavtest helpers. Outputs are read back as interleaved samples
 * or raw bytes. wholeArrayConversion recomputes every stage over whole arrays, and the streaming
 * converter must match it byte for byte.
 */
#include "base/types/commanderrorcode.h"
#include "files/audio/clpf.h"
#include "files/audio/lagcoef.h"
#include "files/audio/memorylikefile.h"
#include "files/audio/samplingformatconverter.h"
#include "wavtestutil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <random>
#include <thread>

using kyv::vyro::audio::CLpf;
using kyv::vyro::audio::ConversionControl;
using kyv::vyro::audio::lagc;
using kyv::vyro::audio::lagcoef;
using kyv::vyro::audio::SamplingFormatConverter;
using kyv::vyro::comm::CommandErrorCode;
using kyv::vyro::etc::MemoryLikeFile;
using namespace wavtest;

namespace {

// Interleaved 16-bit stereo frames from a per-frame function of (frame index, channel).
template <typename F>
std::vector<qint64> stereoFrames(int frames, F f)
{
    // Two samples are reserved per frame. f is called for the left channel and then the right in
    // each frame, so a generator with state, such as a random engine, gives the same sequence on
    // every run.
    std::vector<qint64> s;
    s.reserve(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        s.push_back(f(i, 0));
        s.push_back(f(i, 1));
    }
    return s;
}

// Work files go to a temporary folder of the test's own, so that it can see them.
class SamplingFormatConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous TMPDIR is saved before any change, so TearDown can put it back even when a
        // test redirects it again through setTmpDir.
        m_savedTmp = qgetenv("TMPDIR");
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        // The tmp folder lives inside m_dir, so it and anything left in it go away with the
        // temporary directory.
        setTmpDir(path(QStringLiteral("tmp")));
    }
    void TearDown() override { qputenv("TMPDIR", m_savedTmp); }
    void setTmpDir(const QString &dir) { qputenv("TMPDIR", dir.toLocal8Bit()); }
    // Only regular files count. An empty list after a conversion means it left no work file in the
    // redirected temporary folder.
    QStringList workFiles() const { return QDir(path(QStringLiteral("tmp"))).entryList(QDir::Files); }
    QByteArray m_savedTmp;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString writeStereo(const QString &name, quint32 rate, const std::vector<qint64> &s)
    {
        // EXPECT rather than ASSERT: a failed write is reported, but the path is still returned,
        // and the caller's conversion then fails on its own.
        EXPECT_TRUE(writeFile(path(name), pcmWav(16, 2, rate, s)));
        return path(name);
    }
    QTemporaryDir m_dir;
};

// Root mean square of one channel over the frames from "from" up to but not including "to". The
// range must not be empty, or n is zero. For a sine of amplitude 20000 it is about 20000/√2 ≈
// 14142, the level ConvertsBetweenRates expects for the left channel.
double rms(const std::vector<qint64> &s, size_t from, size_t to, int channel)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < to; ++i, ++n)
        sum += double(s[2 * i + channel]) * double(s[2 * i + channel]);
    return std::sqrt(sum / double(n));
}

}  // namespace

TEST(MemoryLikeFile, BehavesAsAnArrayAcrossWindows)
{
    MemoryLikeFile<double> file;
    const quint64 n = 5000;
    ASSERT_TRUE(file.create(n));
    std::vector<double> reference(n);
    // A fixed seed makes the scattered indices and values the same on every run.
    std::mt19937 rng(7);
    // Sequential fill, then scattered read-modify-write across window borders.
    for (quint64 i = 0; i < n; ++i)
        file[i] = reference[i] = double(i) * 0.5;
    // Twenty thousand random indices over 5000 doubles jump back and forth between windows, so
    // each write must survive its window being moved away and brought back.
    for (int k = 0; k < 20000; ++k) {
        const quint64 i = rng() % n;
        const double v = double(rng() % 1000);
        file[i] = v;
        reference[i] = v;
    }
    // Reading from the last index down visits the windows in the opposite order from the fill.
    for (quint64 i = n; i-- > 0;)
        ASSERT_EQ(file[i], reference[i]) << i;
    // The window never grows the file.
    file[n + 10] = 1.0;
    // Flushing writes back what the current window holds, so the size check sees the file as it
    // stands. 5000 doubles make 40000 bytes, even after the write past the end.
    file.flush();
    EXPECT_EQ(file.file()->size(), qint64(n * sizeof(double)));
    EXPECT_FALSE(file.hasError());
}

TEST(MemoryLikeFile, RemovesItsTemporaryFile)
{
    QString name;
    {
        // The inner scope destroys the object before the second exists check, which must then find
        // its file gone.
        MemoryLikeFile<short> file;
        ASSERT_TRUE(file.create(10));
        name = file.file()->fileName();
        EXPECT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name));
}

TEST(Lagcoef, WeightsInterpolateCubicsExactly)
{
    // Fractions are in 65535ths of the spacing between nodes, from just above 0 to just below 1;
    // 16384 is about a quarter and 32767 about a half.
    for (int fraction : {1, 100, 16384, 32767, 50000, 65534}) {
        lagcoef(8, 65535, fraction);
        const double x = fraction / 65535.0;
        double sum = 0, cubic = 0;
        for (int k = 0; k < 8; ++k) {
            const double t = k - 3;  // nodes -3 ... 4, x between 0 and 1
            sum += lagc[k];
            cubic += lagc[k] * (t * t * t - 2 * t + 1);
        }
        // A weight sum of one means constants pass through unchanged. The second check needs the
        // weighted cubic at the nodes to equal the cubic at x. For fraction 32767, x ≈ 0.5 and the
        // target is about 0.125 − 1 + 1 = 0.125.
        EXPECT_NEAR(sum, 1.0, 1e-12) << fraction;
        EXPECT_NEAR(cubic, x * x * x - 2 * x + 1, 1e-9) << fraction;
    }
}

TEST(CLpf, PassesDcAndHalvesThePowerAtTheCutoff)
{
    // Each case runs the filter at rate fs with cutoff fc on a probe: DC when probe is 0,
    // otherwise a sine of that frequency. It expects the steady-state peak to be gain within
    // tolerance. 21409.5 is half of 42819, and √0.5 is the amplitude of half the power.
    struct Case {
        double fs, fc, probe, gain, tolerance;
    } const cases[] = {
        {44100, 21409.5, 0, 1.0, 1e-6},           // down-sampling to 42819 Hz
        {44100, 21409.5, 21409.5, std::sqrt(0.5), 0.02},
        {44100, 5000, 5000, std::sqrt(0.5), 0.01},
        {44100, 5000, 15000, 0.0, 0.1},
    };
    for (const Case &c : cases) {
        CLpf lpf;
        // With Q = 1/√2 a second-order low-pass has amplitude √0.5 at its cutoff, the point the
        // two cutoff cases probe.
        lpf.calc_coeffs(c.fs, c.fc, 0.7071067811865475);
        MemoryLikeFile<double> in, out;
        const quint64 n = 20000;
        ASSERT_TRUE(in.create(n));
        ASSERT_TRUE(out.create(n));
        for (quint64 i = 0; i < n; ++i)
            in[i] = c.probe == 0 ? 1.0 : std::sin(2 * std::numbers::pi * c.probe * double(i) / c.fs);
        lpf.operate(in, out, qint64(n));
        double peak = 0;
        // Only the second half is measured, after the start-up transient has died out. Its 10000
        // samples at 44100 Hz hold many periods of every probe.
        for (quint64 i = n / 2; i < n; ++i)
            peak = std::max(peak, std::abs(out[i]));
        EXPECT_NEAR(peak, c.gain, c.tolerance) << c.fc << " " << c.probe;
    }
}

TEST_F(SamplingFormatConverterTest, ConvertsBetweenRates)
{
    struct Case {
        quint32 in, out;
    } const cases[] = {{44100, 42819}, {42819, 44100}, {48000, 42819}, {22050, 42819}};
    const int frames = 9000;
    for (const Case &c : cases) {
        // A 1 kHz tone in the left channel, a quieter 3 kHz one in the right.
        const auto input = stereoFrames(frames, [&](int i, int ch) {
            const double f = ch ? 3000.0 : 1000.0, a = ch ? 8000.0 : 20000.0;
            return qint64(std::lround(a * std::sin(2 * std::numbers::pi * f * i / c.in)));
        });
        const QString src = writeStereo("in.wav", c.in, input);
        const QString dst = path("out.wav");
        SamplingFormatConverter converter;
        // The arguments are source, destination, interpolation points and target rate; 0 means
        // success.
        ASSERT_EQ(converter.convert(src, dst, 8, int(c.out)), 0);

        kyv::vyro::file::WaveFileHeader h;
        ASSERT_EQ(h.parse(dst), kyv::vyro::file::WaveParseResult::Success);
        EXPECT_EQ(h.m_sampleRate, c.out);
        EXPECT_EQ(h.m_channels, 2);
        EXPECT_EQ(h.m_bitsPerSample, 16);
        // One output frame per position 0, step, 2 step, ... below the input length.
        const double step = double(c.in) / c.out;
        // For 44100 → 42819 the step is about 1.02992, and 9000 frames give a count of 8739. 8738
        // steps reach 8999.4, below 9000, while 8739 steps reach 9000.45.
        const quint32 count = h.frames();
        EXPECT_LT((count - 1) * step, double(frames)) << c.in;
        EXPECT_GE(count * step, double(frames) - 1e-6) << c.in;
        // The upper bound is the rounding formula wholeArrayConversion uses for its capacity.
        // 9000/1.02992 + 0.5, rounded down, plus one, is 8740.
        EXPECT_LE(count, quint32(frames / step + 0.5) + 1);
        // The file is a plain 44-byte header and four bytes per frame (two 16-bit samples), with
        // nothing after the data.
        EXPECT_EQ(QFileInfo(dst).size(), 44 + qint64(count) * 4);

        // The tones keep their level (well inside both pass bands).
        const auto output = readSamples(dst);
        // The first and last 100 frames are left out, where the filters start and the signal ends.
        // 150 is about 1% of the left channel's 14142.
        EXPECT_NEAR(rms(output, 100, count - 100, 0), 20000 / std::sqrt(2.0), 150) << c.in;
        EXPECT_NEAR(rms(output, 100, count - 100, 1), 8000 / std::sqrt(2.0), 150) << c.in;
    }
}

TEST_F(SamplingFormatConverterTest, SameRateCopiesEverySampleExactly)
{
    std::mt19937 rng(3);
    // rng() % 65536 − 32768 spans the whole 16-bit range, -32768 and 32767 included, so a change
    // to any sample would show.
    const auto input = stereoFrames(3000, [&](int, int) { return qint64(int(rng() % 65536) - 32768); });
    const QString src = writeStereo("in.wav", 44100, input);
    SamplingFormatConverter converter;
    ASSERT_EQ(converter.convert(src, path("out.wav"), 8, 44100), 0);
    // Equal rates must give back the input exactly, with no filtering or rounding.
    EXPECT_EQ(readSamples(path("out.wav")), input);
}

TEST_F(SamplingFormatConverterTest, ClipsOvershootsInsteadOfWrapping)
{
    // A full-scale square wave rings past full scale after filtering and interpolation.
    const auto input = stereoFrames(4000, [](int i, int) -> qint64 { return (i / 40) % 2 ? -32768 : 32767; });
    // Each half period is 40 frames, so the square repeats every 80 frames. Both target rates are
    // below 44100, so the step is above 1.
    for (int rate : {42819, 48000}) {
        const QString src = writeStereo("square.wav", 44100, input);
        SamplingFormatConverter converter;
        ASSERT_EQ(converter.convert(src, path("out.wav"), 8, rate), 0);
        const auto output = readSamples(path("out.wav"));
        ASSERT_FALSE(output.empty());
        // Ringing past full scale must stop at 32767 and -32768, and both extremes must occur.
        EXPECT_EQ(*std::max_element(output.begin(), output.end()), 32767);
        EXPECT_EQ(*std::min_element(output.begin(), output.end()), -32768);
        // Inside each half period the output keeps the input's sign: no wrap-around.
        const double step = 44100.0 / rate;
        // Output frame k sits at input position k·step. Frames within five of an edge are skipped,
        // since ringing there may cross zero. At 48000 the step is 0.91875, and k = 50 lies at
        // 45.94: phase 5, second half period, so its left sample must not be positive.
        for (size_t k = 0; k < output.size() / 2; ++k) {
            const double at = k * step;
            const int phase = int(at) % 40;
            if (phase < 5 || phase > 35)
                continue;
            const bool high = (int(at) / 40) % 2 == 0;
            // Only the left channel is checked; both carry the same square. A sample that wrapped
            // from above 32767 would land near -32768 and fail here.
            ASSERT_EQ(output[2 * k] > 0, high) << k;
        }
    }
}

TEST_F(SamplingFormatConverterTest, ReportsStagedProgressAndCleansUpOnCancel)
{
    // 200000 frames give a run long enough for more than ten progress reports.
    const auto input = stereoFrames(200000, [](int i, int) -> qint64 { return (i * 37) % 20000 - 10000; });
    const QString src = writeStereo("in.wav", 44100, input);

    std::vector<double> reports;
    {
        SamplingFormatConverter converter;
        QObject::connect(&converter, &SamplingFormatConverter::progress,
                         [&](double v) { reports.push_back(v); });
        // The converter goes out of scope before the work-file check, so the check sees what was
        // left after its destruction.
        ASSERT_EQ(converter.convert(src, path("out.wav"), 8, 42819), 0);
    }
    EXPECT_TRUE(workFiles().isEmpty());
    ASSERT_GT(reports.size(), 10u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // The first report is 0.05 and the last exactly 1.0, with no decrease in between.
    EXPECT_DOUBLE_EQ(reports.front(), 0.05);
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);

    // Cancel in the interpolation stage: the exception leaves no work file behind (where
    // the system has no anonymous temporary files, they would show up here).
    SamplingFormatConverter converter;
    // Sender and receiver are in this thread, so the lambda runs inside convert at the emit, and
    // cancel takes effect while convert is still running. The cancel arrives as a thrown
    // CommandErrorCode::T, not as a return value.
    QObject::connect(&converter, &SamplingFormatConverter::progress, &converter, [&](double v) {
        if (v > 0.5)
            converter.cancel();
    });
    try {
        converter.convert(src, path("canceled.wav"), 8, 42819);
        // Reached only if convert returns instead of throwing.
        FAIL() << "not canceled";
    } catch (CommandErrorCode::T code) {
        EXPECT_EQ(code, CommandErrorCode::Canceled);
    }
    EXPECT_TRUE(workFiles().isEmpty());
}

TEST_F(SamplingFormatConverterTest, CancelWhileSuspendedTakesEffectWhenResumed)
{
    const auto input = stereoFrames(70000, [](int i, int) -> qint64 { return i % 1000; });
    const QString src = writeStereo("in.wav", 44100, input);
    ConversionControl control;
    // Suspended from the start, the converter is expected to give one progress report and then
    // wait, rechecking the control every 2 ms.
    control.suspendPoll = std::chrono::milliseconds(2);
    control.suspended = true;
    SamplingFormatConverter converter;
    converter.setControl(&control);
    std::atomic<int> reports{0};
    QObject::connect(&converter, &SamplingFormatConverter::progress, &converter,
                     [&](double) { ++reports; }, Qt::DirectConnection);
    std::atomic<bool> finished{false};
    int code = -1;
    std::thread worker([&] {
        try {
            converter.convert(src, path("out.wav"), 8, 42819);
        } catch (CommandErrorCode::T c) {
            code = c;
        }
        finished = true;
    });
    // Waits at most about ten seconds for the first report, so the cancel below arrives while the
    // worker is suspended.
    for (int i = 0; i < 10000 && reports == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The cancel alone must not end the conversion: 50 ms later the worker is still held, with
    // only its one report.
    converter.cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(finished);  // still held by the suspension
    EXPECT_EQ(reports, 1);
    // Resuming lets the worker reach the cancel. The thrown Canceled is caught in the worker and
    // stored in code, which join makes visible here.
    converter.suspendChangeRequired(false);
    worker.join();
    EXPECT_EQ(code, CommandErrorCode::Canceled);
}

TEST_F(SamplingFormatConverterTest, RejectsWhatItCannotConvert)
{
    // Ten silent stereo frames make a valid source for the cases where only another argument is
    // wrong.
    const QString stereo = writeStereo("in.wav", 44100, stereoFrames(10, [](int, int) { return 0; }));
    ASSERT_TRUE(writeFile(path("mono.wav"), pcmWav(16, 1, 44100, {1, 2, 3})));
    ASSERT_TRUE(writeFile(path("junk.wav"), "not a wave file"));
    // expected is convert's return value: 3 for a mono or non-WAV source, 7 points or a rate of 0;
    // 4 for a source that does not exist; 5 for a destination in a folder that does not exist.
    struct Case {
        QString source, destination;
        int points, rate, expected;
    } const cases[] = {
        {path("mono.wav"), path("o.wav"), 8, 42819, 3},
        {path("junk.wav"), path("o.wav"), 8, 42819, 3},
        {path("missing.wav"), path("o.wav"), 8, 42819, 4},
        {stereo, path("no/such/folder/o.wav"), 8, 42819, 5},
        {stereo, path("o.wav"), 7, 42819, 3},
        {stereo, path("o.wav"), 8, 0, 3},
    };
    for (const Case &c : cases) {
        SamplingFormatConverter converter;
        EXPECT_EQ(converter.convert(c.source, c.destination, c.points, c.rate), c.expected)
            << c.source.toStdString();
    }
}

namespace {

// The conversion as it ran when every stage went over arrays the length of the input,
// kept here so that the streaming converter can be held to the same bytes: split,
// band limit, pad (single precision), 8-point interpolation, post filter, clip.
QByteArray wholeArrayConversion(const std::vector<qint64> &interleaved, quint32 inRate, int outRate)
{
    // n is the number of interpolation points, and half is how many zeros are placed before the
    // first frame.
    constexpr quint64 n = 8, half = n / 2;
    constexpr double q = 0.7071067811865475;
    const quint64 frames = interleaved.size() / 2;
    const double step = double(inRate) / double(outRate);
    // expected rounds frames/step and adds one. For 9000 frames at 44100 → 42819 that is 8740.
    // Capacity is the larger of input and output length, so one array serves both.
    const quint64 expected = quint64(double(frames) / step + 0.5) + 1;
    const quint64 capacity = std::max(frames, expected);
    std::vector<double> channel[2] = {std::vector<double>(capacity), std::vector<double>(capacity)};
    // A direct-form biquad runs in place over the first count samples, with the coefficients
    // divided by a0. The previous two inputs and outputs start at zero, so each call starts from
    // silence.
    auto filter = [](std::vector<double> &x, quint64 count, double fs, double fc) {
        CLpf lpf;
        lpf.calc_coeffs(fs, fc, q);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (quint64 i = 0; i < count; ++i) {
            const double in = x[i];
            const double y = lpf.b0 / lpf.a0 * in + lpf.b1 / lpf.a0 * x1 + lpf.b2 / lpf.a0 * x2
                - lpf.a1 / lpf.a0 * y1 - lpf.a2 / lpf.a0 * y2;
            x[i] = y;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = y;
        }
    };
    // The pad is single precision, with half zeros before frame 0 and at least n after the last
    // frame, so the eight taps never leave the array.
    std::vector<float> padded[2] = {std::vector<float>(capacity + n), std::vector<float>(capacity + n)};
    for (int c = 0; c < 2; ++c) {
        for (quint64 i = 0; i < frames; ++i)
            channel[c][i] = double(interleaved[2 * i + c]);
        // Down-sampling (step above 1) first limits the band to half the output rate; up-sampling
        // skips this filter.
        if (step > 1)
            filter(channel[c], frames, inRate, outRate * 0.5);
        for (quint64 i = 0; i < frames; ++i)
            padded[c][half + i] = float(channel[c][i]);
    }
    // Position is counted in padded frames: 4.0 is input frame 0. Each output frame advances it by
    // step.
    double position = n * 0.5;
    quint64 count = 0;
    for (;;) {
        const quint64 base = quint64(position);
        // base is never below 4, so base − half cannot underflow. The loop ends once base passes
        // the last input frame or the array is full.
        if (base - half >= frames || count >= capacity)
            break;
        // fraction is the position's fractional part in 65535ths, truncated. At step 1 it stays 0
        // and samples are copied exactly, which is why equal rates return the input.
        const int fraction = int((position - double(base)) * 65535.0);
        if (fraction != 0)
            lagcoef(int(n), 65535, fraction);
        for (int c = 0; c < 2; ++c) {
            double sum = 0;
            for (quint64 k = 0; k < n && fraction != 0; ++k)
                sum += lagc[k] * double(padded[c][base - half + 1 + k]);
            channel[c][count] = fraction == 0 ? double(padded[c][base]) : sum;
        }
        ++count;
        position += step;
    }
    // Up-sampling filters afterward at half the input rate, over the count output frames only.
    if (quint32(outRate) > inRate) {
        for (int c = 0; c < 2; ++c)
            filter(channel[c], count, outRate, inRate * 0.5);
    }
    std::vector<qint64> out;
    for (quint64 i = 0; i < count; ++i) {
        for (int c = 0; c < 2; ++c) {
            const double v = channel[c][i];
            // Values past full scale clip. Others are truncated toward zero by the conversion to
            // short: 100.7 becomes 100, and −100.7 becomes −100.
            out.push_back(v > 32767.0 ? 32767 : v < -32768.0 ? -32768 : qint64(short(v)));
        }
    }
    return pcmWav(16, 2, quint32(outRate), out);
}

// Deterministic test signals from integer arithmetic only, so that they are the same
// on every platform.
std::vector<qint64> testSignal(int kind, quint64 frames)
{
    // noise is a 32-bit linear congruential sequence advanced once per sample whatever the kind.
    // Unsigned wrap-around keeps it identical on every platform.
    std::vector<qint64> s(frames * 2);
    quint32 noise = 12345;
    for (quint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            noise = noise * 1664525u + 1013904223u;
            qint64 v = 0;
            switch (kind) {
            case 0:  // full-scale noise: every overshoot clips
                // The top 16 bits give 0 to 65535, shifted to −32768 to 32767.
                v = qint64(noise >> 16) - 32768;
                break;
            case 1:  // full-scale square waves of different periods per channel
                // The left square has an 80-frame period and the right a 46-frame one, so their
                // edges fall at different frames.
                v = ((i / (c ? 23 : 40)) % 2) ? -32768 : 32767;
                break;
            default:  // a triangle, quieter in the right channel, with a little noise
                // noise >> 27 is 0 to 31, so the noise adds −16 to 15. The ramp spans −25000 to
                // 24975 on the left and −9000 to 8991 on the right.
                v = (qint64(i * 97 % 2000) - 1000) * (c ? 9 : 25) + qint64(noise >> 27) - 16;
                break;
            }
            s[2 * i + c] = v;
        }
    }
    return s;
}

}  // namespace

// The converter streams its stages block by block; its output is byte for byte what
// the whole-array conversion gives, for lengths that end anywhere in a block.
TEST_F(SamplingFormatConverterTest, StreamingMatchesTheWholeArrayConversion)
{
    const quint64 block = SamplingFormatConverter::kBlockFrames;
    // The lengths cover empty and tiny files, one frame before, at and after a block border, and a
    // length ending part way into a third block.
    const quint64 lengths[] = {0, 1, 5, 9, 1000, block - 1, block, block + 1, 2 * block + 4097};
    // The rates include equal rates (a plain copy), halving, and 44100 → 2, where output frames
    // lie 22050 input frames apart.
    const std::pair<quint32, int> rates[] = {
        {44100, 42819}, {42819, 44100}, {48000, 42819}, {22050, 42819}, {44100, 22050}, {44100, 44100},
        {8000, 44100}, {44100, 2}};  // steps far longer than a block, too
    for (int kind = 0; kind < 3; ++kind) {
        for (quint64 frames : lengths) {
            const auto input = testSignal(kind, frames);
            for (const auto &[inRate, outRate] : rates) {
                const QString src = writeStereo("in.wav", inRate, input);
                SamplingFormatConverter converter;
                ASSERT_EQ(converter.convert(src, path("out.wav"), 8, outRate), 0);
                // The reference gets the same input and rates, so any difference in filtering,
                // padding, interpolation or clipping shows as a byte mismatch.
                ASSERT_EQ(readFile(path("out.wav")), wholeArrayConversion(input, inRate, outRate))
                    << "signal " << kind << ", " << frames << " frames, " << inRate << " -> " << outRate;
            }
        }
    }
}

// Checksums of what the file-backed converter wrote for these inputs: the whole-array
// conversion above and the converter itself must not drift together.
TEST_F(SamplingFormatConverterTest, OutputKeepsItsKnownChecksums)
{
    struct Case {
        int kind;
        quint64 frames;
        quint32 inRate;
        int outRate;
        const char *sha1;
    } const cases[] = {
        {0, 70001, 44100, 42819, "54538e20f350f5321a527c3338501e6219076fe0"},
        {1, 70001, 42819, 44100, "41412abd76d46c9bc0632e77479c3aa02f4c8b4a"},
        {2, 40000, 22050, 42819, "66137580c3d160f0750deb202823785e9e8f085b"},
        {2, 70001, 48000, 42819, "e29c22a89b3f9e3750eda0887c2ad4a3724451db"},
    };
    // Each digest covers the whole file, header included, so a change in any stage's arithmetic
    // changes it even if the reference changed the same way.
    for (const Case &c : cases) {
        const QString src = writeStereo("in.wav", c.inRate, testSignal(c.kind, c.frames));
        SamplingFormatConverter converter;
        ASSERT_EQ(converter.convert(src, path("out.wav"), 8, c.outRate), 0);
        const QByteArray output = readFile(path("out.wav"));
        EXPECT_EQ(QCryptographicHash::hash(output, QCryptographicHash::Sha1).toHex().toStdString(), c.sha1)
            << "signal " << c.kind << ", " << c.frames << " frames, " << c.inRate << " -> " << c.outRate;
    }
}

// The conversion streams through memory: a temporary folder that cannot hold files
// (here a plain file) neither stops it nor changes its output.
TEST_F(SamplingFormatConverterTest, NeedsNoTemporaryFolder)
{
    std::vector<qint64> input;
    // 5000 frames of i·7919 mod 65536, shifted to signed 16-bit.
    for (int i = 0; i < 2 * 5000; ++i)
        input.push_back(qint64(i * 7919 % 65536) - 32768);
    const QString src = writeStereo("in.wav", 44100, input);
    ASSERT_TRUE(writeFile(path("blocker"), "x"));
    // TMPDIR now names a regular file, so nothing can be created inside it. The conversion must
    // still succeed and match the reference.
    setTmpDir(path("blocker"));
    SamplingFormatConverter converter;
    ASSERT_EQ(converter.convert(src, path("out.wav"), 8, 42819), 0);
    EXPECT_EQ(readFile(path("out.wav")), wholeArrayConversion(input, 44100, 42819));
}

// One input block of a steep up-sampling makes many output blocks: progress and cancel
// do not wait for the next input block.
TEST_F(SamplingFormatConverterTest, SteepUpSamplingReportsAndStopsWithinAnInputBlock)
{
    // At 1000 → 44100 the step is 1000/44100 ≈ 0.0227, so 4000 input frames give about 176400
    // output frames.
    const quint64 frames = 4000;  // one input block, ten output blocks
    ASSERT_LT(frames, SamplingFormatConverter::kBlockFrames);
    const QString src = writeStereo("in.wav", 1000, testSignal(2, frames));
    std::vector<double> reports;
    {
        SamplingFormatConverter converter;
        QObject::connect(&converter, &SamplingFormatConverter::progress,
                         [&](double v) { reports.push_back(v); });
        ASSERT_EQ(converter.convert(src, path("out.wav"), 8, 44100), 0);
    }
    EXPECT_GE(reports.size(), 12u);  // preparation, one per output block, end
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 1.0);

    SamplingFormatConverter converter;
    int seen = 0;
    QObject::connect(&converter, &SamplingFormatConverter::progress, &converter, [&](double) {
        // Cancels at the third report. seen staying 3 shows convert threw before emitting another
        // report.
        if (++seen == 3)
            converter.cancel();
    });
    EXPECT_THROW(converter.convert(src, path("canceled.wav"), 8, 44100), CommandErrorCode::T);
    EXPECT_EQ(seen, 3);
}

// The destination is written while the source is still being read: the same file for
// both is refused before anything is written.
TEST_F(SamplingFormatConverterTest, RefusesToWriteOverItsSource)
{
    const auto input = testSignal(0, 3000);
    const QString src = writeStereo("in.wav", 44100, input);
    const QByteArray before = readFile(src);
    SamplingFormatConverter converter;
    // A path naming the source directly, or through "/./", returns 5, and the source bytes must
    // stay the same.
    EXPECT_EQ(converter.convert(src, src, 8, 42819), 5);
    EXPECT_EQ(converter.convert(src, m_dir.path() + "/./in.wav", 8, 42819), 5);
    EXPECT_EQ(readFile(src), before);
}
