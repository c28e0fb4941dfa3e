#include "base/types/commanderrorcode.h"
#include "files/audio/clpf.h"
#include "files/audio/lagcoef.h"
#include "files/audio/memorylikefile.h"
#include "files/audio/samplingformatconverter.h"
#include "wavtestutil.h"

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
        m_savedTmp = qgetenv("TMPDIR");
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        setTmpDir(path(QStringLiteral("tmp")));
    }
    void TearDown() override { qputenv("TMPDIR", m_savedTmp); }
    void setTmpDir(const QString &dir) { qputenv("TMPDIR", dir.toLocal8Bit()); }
    QStringList workFiles() const { return QDir(path(QStringLiteral("tmp"))).entryList(QDir::Files); }
    QByteArray m_savedTmp;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString writeStereo(const QString &name, quint32 rate, const std::vector<qint64> &s)
    {
        EXPECT_TRUE(writeFile(path(name), pcmWav(16, 2, rate, s)));
        return path(name);
    }
    QTemporaryDir m_dir;
};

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
    std::mt19937 rng(7);
    // Sequential fill, then scattered read-modify-write across window borders.
    for (quint64 i = 0; i < n; ++i)
        file[i] = reference[i] = double(i) * 0.5;
    for (int k = 0; k < 20000; ++k) {
        const quint64 i = rng() % n;
        const double v = double(rng() % 1000);
        file[i] = v;
        reference[i] = v;
    }
    for (quint64 i = n; i-- > 0;)
        ASSERT_EQ(file[i], reference[i]) << i;
    // The window never grows the file.
    file[n + 10] = 1.0;
    file.flush();
    EXPECT_EQ(file.file()->size(), qint64(n * sizeof(double)));
    EXPECT_FALSE(file.hasError());
}

TEST(MemoryLikeFile, RemovesItsTemporaryFile)
{
    QString name;
    {
        MemoryLikeFile<short> file;
        ASSERT_TRUE(file.create(10));
        name = file.file()->fileName();
        EXPECT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name));
}

TEST(Lagcoef, WeightsInterpolateCubicsExactly)
{
    for (int fraction : {1, 100, 16384, 32767, 50000, 65534}) {
        lagcoef(8, 65535, fraction);
        const double x = fraction / 65535.0;
        double sum = 0, cubic = 0;
        for (int k = 0; k < 8; ++k) {
            const double t = k - 3;  // nodes -3 ... 4, x between 0 and 1
            sum += lagc[k];
            cubic += lagc[k] * (t * t * t - 2 * t + 1);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << fraction;
        EXPECT_NEAR(cubic, x * x * x - 2 * x + 1, 1e-9) << fraction;
    }
}

TEST(CLpf, PassesDcAndHalvesThePowerAtTheCutoff)
{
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
        lpf.calc_coeffs(c.fs, c.fc, 0.7071067811865475);
        MemoryLikeFile<double> in, out;
        const quint64 n = 20000;
        ASSERT_TRUE(in.create(n));
        ASSERT_TRUE(out.create(n));
        for (quint64 i = 0; i < n; ++i)
            in[i] = c.probe == 0 ? 1.0 : std::sin(2 * std::numbers::pi * c.probe * double(i) / c.fs);
        lpf.operate(in, out, qint64(n));
        double peak = 0;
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
        ASSERT_EQ(converter.convert(src, dst, 8, int(c.out)), 0);

        kyv::vyro::file::WaveFileHeader h;
        ASSERT_EQ(h.parse(dst), kyv::vyro::file::WaveParseResult::Success);
        EXPECT_EQ(h.m_sampleRate, c.out);
        EXPECT_EQ(h.m_channels, 2);
        EXPECT_EQ(h.m_bitsPerSample, 16);
        // One output frame per position 0, step, 2 step, ... below the input length.
        const double step = double(c.in) / c.out;
        const quint32 count = h.frames();
        EXPECT_LT((count - 1) * step, double(frames)) << c.in;
        EXPECT_GE(count * step, double(frames) - 1e-6) << c.in;
        EXPECT_LE(count, quint32(frames / step + 0.5) + 1);
        EXPECT_EQ(QFileInfo(dst).size(), 44 + qint64(count) * 4);

        // The tones keep their level (well inside both pass bands).
        const auto output = readSamples(dst);
        EXPECT_NEAR(rms(output, 100, count - 100, 0), 20000 / std::sqrt(2.0), 150) << c.in;
        EXPECT_NEAR(rms(output, 100, count - 100, 1), 8000 / std::sqrt(2.0), 150) << c.in;
    }
}

TEST_F(SamplingFormatConverterTest, SameRateCopiesEverySampleExactly)
{
    std::mt19937 rng(3);
    const auto input = stereoFrames(3000, [&](int, int) { return qint64(int(rng() % 65536) - 32768); });
    const QString src = writeStereo("in.wav", 44100, input);
    SamplingFormatConverter converter;
    ASSERT_EQ(converter.convert(src, path("out.wav"), 8, 44100), 0);
    EXPECT_EQ(readSamples(path("out.wav")), input);
}

TEST_F(SamplingFormatConverterTest, ClipsOvershootsInsteadOfWrapping)
{
    // A full-scale square wave rings past full scale after filtering and interpolation.
    const auto input = stereoFrames(4000, [](int i, int) -> qint64 { return (i / 40) % 2 ? -32768 : 32767; });
    for (int rate : {42819, 48000}) {
        const QString src = writeStereo("square.wav", 44100, input);
        SamplingFormatConverter converter;
        ASSERT_EQ(converter.convert(src, path("out.wav"), 8, rate), 0);
        const auto output = readSamples(path("out.wav"));
        ASSERT_FALSE(output.empty());
        EXPECT_EQ(*std::max_element(output.begin(), output.end()), 32767);
        EXPECT_EQ(*std::min_element(output.begin(), output.end()), -32768);
        // Inside each half period the output keeps the input's sign: no wrap-around.
        const double step = 44100.0 / rate;
        for (size_t k = 0; k < output.size() / 2; ++k) {
            const double at = k * step;
            const int phase = int(at) % 40;
            if (phase < 5 || phase > 35)
                continue;
            const bool high = (int(at) / 40) % 2 == 0;
            ASSERT_EQ(output[2 * k] > 0, high) << k;
        }
    }
}

TEST_F(SamplingFormatConverterTest, ReportsStagedProgressAndCleansUpOnCancel)
{
    const auto input = stereoFrames(200000, [](int i, int) -> qint64 { return (i * 37) % 20000 - 10000; });
    const QString src = writeStereo("in.wav", 44100, input);

    std::vector<double> reports;
    {
        SamplingFormatConverter converter;
        QObject::connect(&converter, &SamplingFormatConverter::progress,
                         [&](double v) { reports.push_back(v); });
        ASSERT_EQ(converter.convert(src, path("out.wav"), 8, 42819), 0);
    }
    EXPECT_TRUE(workFiles().isEmpty());
    ASSERT_GT(reports.size(), 10u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_DOUBLE_EQ(reports.front(), 0.05);
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);

    // Cancel in the interpolation stage: the exception leaves no work file behind (where
    // the system has no anonymous temporary files, they would show up here).
    SamplingFormatConverter converter;
    QObject::connect(&converter, &SamplingFormatConverter::progress, &converter, [&](double v) {
        if (v > 0.5)
            converter.cancel();
    });
    try {
        converter.convert(src, path("canceled.wav"), 8, 42819);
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
    for (int i = 0; i < 10000 && reports == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    converter.cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(finished);  // still held by the suspension
    EXPECT_EQ(reports, 1);
    converter.suspendChangeRequired(false);
    worker.join();
    EXPECT_EQ(code, CommandErrorCode::Canceled);
}

TEST_F(SamplingFormatConverterTest, RejectsWhatItCannotConvert)
{
    const QString stereo = writeStereo("in.wav", 44100, stereoFrames(10, [](int, int) { return 0; }));
    ASSERT_TRUE(writeFile(path("mono.wav"), pcmWav(16, 1, 44100, {1, 2, 3})));
    ASSERT_TRUE(writeFile(path("junk.wav"), "not a wave file"));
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

TEST_F(SamplingFormatConverterTest, FailsWhenWorkFilesCannotBeCreated)
{
    const QString src = writeStereo("in.wav", 44100, stereoFrames(100, [](int i, int) { return i; }));
    // A temporary folder that is a plain file: no work file can be created in it.
    ASSERT_TRUE(writeFile(path("blocker"), "x"));
    setTmpDir(path("blocker"));
    SamplingFormatConverter converter;
    const int result = converter.convert(src, path("out.wav"), 8, 42819);
    EXPECT_EQ(result, 5);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
}
