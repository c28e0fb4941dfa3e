// Sample-rate conversion of five minutes of 44.1 kHz stereo to 42819 Hz, ours beside
// libsamplerate's fastest sinc converter on the same file (file to file, both in blocks);
// the peak memory of ours on an hour of input, counting resident memory and any file the
// conversion keeps open besides its input and output; and NDPCM coding of the longest
// sampled tone.
#include "files/audio/ndpcmconverter.h"
#include "files/audio/samplingformatconverter.h"
#include "files/audio/wavefileheader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <samplerate.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using kyv::vyro::audio::NdpcmConverter;
using kyv::vyro::audio::NdpcmConverterIoData;
using kyv::vyro::audio::SamplingFormatConverter;
using kyv::vyro::file::WaveFileHeader;

namespace {

constexpr int kInRate = 44100, kOutRate = 42819;
constexpr qint64 kFrames = qint64(kInRate) * 300;  // five minutes
constexpr qint64 kHourFrames = qint64(kInRate) * 3600;
// The longest sampled tone: a mono wave data area of 524284 bytes, less its 508-byte
// header, in whole NDPCM frames.
constexpr int kToneSamples = (524284 - 508) / 512 * 510;

double g_ourSeconds = 0, g_srcSeconds = 0;
long g_rssBeforeKiB = 0, g_rssAfterOursKiB = 0;
double g_hourPeakMiB = 0, g_hourSeconds = 0;

long peakRssKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// Writes an input, block by block: two tones and some noise.
QString writeInput(const QString &name, qint64 frames)
{
    const QString p = dir().filePath(name);
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(WaveFileHeader::createHeader(quint32(frames * 4), kInRate, 16, 2));
    std::mt19937 rng(1);
    std::vector<qint16> block;
    for (qint64 i = 0; i < frames;) {
        block.clear();
        for (int k = 0; k < 65536 && i < frames; ++k, ++i) {
            const double t = double(i) / kInRate;
            block.push_back(qint16(9000 * std::sin(2 * M_PI * 440 * t) + 6000 * std::sin(2 * M_PI * 9000 * t)
                                   + int(rng() % 2001) - 1000));
            block.push_back(qint16(12000 * std::sin(2 * M_PI * 1250 * t) + int(rng() % 2001) - 1000));
        }
        f.write(reinterpret_cast<const char *>(block.data()), qint64(block.size() * 2));
    }
    return p;
}

const QString &inputFile()
{
    static const QString path = writeInput(QStringLiteral("in.wav"), kFrames);
    return path;
}

// A line of /proc/self/status such as "VmRSS:", in KiB.
long procStatusKiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    }
    return 0;
}

// Bytes of the regular files the process holds open, except those given (by inode):
// work files show up here even when they have no name in any folder.
qint64 openFileBytes(const std::vector<ino_t> &except)
{
    qint64 total = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        struct stat st{};
        if (::stat(fds.filePath(fd).toLocal8Bit().constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (std::find(except.begin(), except.end(), st.st_ino) == except.end())
            total += st.st_size;
    }
    return total;
}

ino_t inodeOf(const QString &path)
{
    struct stat st{};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

void BM_OurRateConversion(benchmark::State &state)
{
    const QString in = inputFile();
    g_rssBeforeKiB = peakRssKiB();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto converter = std::make_unique<SamplingFormatConverter>();
        const int r = converter->convert(in, dir().filePath(QStringLiteral("ours.wav")), 8, kOutRate);
        g_ourSeconds = t.nsecsElapsed() / 1e9;
        if (r != 0)
            state.SkipWithError("conversion failed");
    }
    g_rssAfterOursKiB = peakRssKiB();
    state.counters["peak_rss_MiB"] = g_rssAfterOursKiB / 1024.0;
    state.counters["input_MiB"] = kFrames * 4 / 1048576.0;
}

// An hour of input: the peak of resident memory plus open work files, sampled every
// 2 ms while the conversion runs; the resident peak (VmHWM) is reset just before it.
void BM_OurRateConversionHourPeakMemory(benchmark::State &state)
{
    const QString in = writeInput(QStringLiteral("hour.wav"), kHourFrames);
    const QString outPath = dir().filePath(QStringLiteral("hour-out.wav"));
    QFile::remove(outPath);
    QFile(outPath).open(QIODevice::WriteOnly);  // so that it has an inode to leave out
    const std::vector<ino_t> inAndOut = {inodeOf(in), inodeOf(outPath)};
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        std::atomic<bool> running{true};
        std::atomic<qint64> peakSampled{0}, peakFiles{0};
        std::thread monitor([&] {
            while (running) {
                const qint64 files = openFileBytes(inAndOut);
                const qint64 total = qint64(procStatusKiB("VmRSS:")) * 1024 + files;
                peakSampled = std::max<qint64>(peakSampled, total);
                peakFiles = std::max<qint64>(peakFiles, files);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        QElapsedTimer t;
        t.start();
        auto converter = std::make_unique<SamplingFormatConverter>();
        const int r = converter->convert(in, outPath, 8, kOutRate);
        g_hourSeconds = t.nsecsElapsed() / 1e9;
        converter.reset();
        running = false;
        monitor.join();
        if (r != 0)
            state.SkipWithError("conversion failed");
        // The resident high-water mark catches peaks between samples; the work files
        // only grow, so their sampled peak is their true one.
        const double hwm = procStatusKiB("VmHWM:") / 1024.0;
        g_hourPeakMiB = std::max(peakSampled / 1048576.0, hwm + peakFiles / 1048576.0);
        state.counters["peak_rss_MiB"] = hwm;
        state.counters["peak_work_files_MiB"] = peakFiles / 1048576.0;
        state.counters["peak_total_MiB"] = g_hourPeakMiB;
        state.counters["input_MiB"] = kHourFrames * 4 / 1048576.0;
    }
    QFile::remove(in);
    QFile::remove(outPath);
}

// The same file-to-file job with libsamplerate, streaming in blocks as ours does.
void BM_LibsamplerateSincFastest(benchmark::State &state)
{
    const QString in = inputFile();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        WaveFileHeader h;
        h.parse(in);
        QFile src(in), dst(dir().filePath(QStringLiteral("src.wav")));
        src.open(QIODevice::ReadOnly);
        src.seek(h.m_dataOffset);
        dst.open(QIODevice::WriteOnly);
        dst.write(WaveFileHeader::createHeader(0, kOutRate, 16, 2));
        int error = 0;
        SRC_STATE *s = src_new(SRC_SINC_FASTEST, 2, &error);
        const double ratio = double(kOutRate) / kInRate;
        constexpr int kBlock = 65536;
        std::vector<short> inShort(kBlock * 2), outShort(kBlock * 2 + 64);
        std::vector<float> inFloat(kBlock * 2), outFloat(kBlock * 2 + 64);
        qint64 outFrames = 0;
        bool end = false;
        while (!end) {
            const qint64 got = src.read(reinterpret_cast<char *>(inShort.data()), kBlock * 4) / 4;
            end = got < kBlock;
            src_short_to_float_array(inShort.data(), inFloat.data(), int(got * 2));
            SRC_DATA d{};
            d.data_in = inFloat.data();
            d.input_frames = long(got);
            d.src_ratio = ratio;
            d.end_of_input = end;
            for (;;) {
                d.data_out = outFloat.data();
                d.output_frames = kBlock + 32;
                src_process(s, &d);
                src_float_to_short_array(outFloat.data(), outShort.data(), int(d.output_frames_gen * 2));
                dst.write(reinterpret_cast<const char *>(outShort.data()), d.output_frames_gen * 4);
                outFrames += d.output_frames_gen;
                d.data_in += d.input_frames_used * 2;
                d.input_frames -= d.input_frames_used;
                if (d.input_frames == 0 && (!end || d.output_frames_gen == 0))
                    break;
            }
        }
        src_delete(s);
        dst.seek(0);
        dst.write(WaveFileHeader::createHeader(quint32(outFrames * 4), kOutRate, 16, 2));
        g_srcSeconds = t.nsecsElapsed() / 1e9;
    }
}

std::vector<qint16> tone(int kind)
{
    std::vector<qint16> x(kToneSamples);
    std::mt19937 rng(5);
    for (int i = 0; i < kToneSamples; ++i) {
        const int j = i - (kToneSamples - 1020);
        const qint16 ring = qint16((j % 100 == 0) ? 32767 - 30000 : 32767 - 254 + (j % 2) * 254);
        switch (kind) {
        case 0:  // an instrument-like tone
            x[i] = qint16(12000 * std::sin(i * 0.0627) * std::exp(-i / 200000.0) + int(rng() % 401) - 200);
            break;
        case 1:  // silence, then ringing near full scale that makes the gain step down ~120 times
            x[i] = j < 0 ? 0 : ring;
            break;
        default:  // the same ringing behind a loud tone: every step re-encodes the whole tone
            x[i] = j < 0 ? qint16(20000 * std::sin(i * 0.0627)) : ring;
            break;
        }
    }
    return x;
}

QByteArray pcmBytes(const std::vector<qint16> &x)
{
    QByteArray b(qsizetype(x.size()) * 2, Qt::Uninitialized);
    for (size_t i = 0; i < x.size(); ++i)
        qToLittleEndian(x[i], b.data() + 2 * i);
    return b;
}

void BM_NdpcmEncode(benchmark::State &state)
{
    const QByteArray pcm = pcmBytes(tone(int(state.range(0))));
    NdpcmConverter c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.pcmToNdpcm({pcm, {}}));
    state.SetLabel(state.range(0) == 0 ? "tone" : state.range(0) == 1 ? "gain steps, silent lead" : "gain steps, loud lead");
}

void BM_NdpcmDecode(benchmark::State &state)
{
    NdpcmConverter c;
    const QByteArray stream = c.pcmToNdpcm({pcmBytes(tone(0)), {}}).data;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.ndpcmToPcm({stream, {}}));
}

}  // namespace

BENCHMARK(BM_OurRateConversion)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibsamplerateSincFastest)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurRateConversionHourPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NdpcmEncode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NdpcmDecode)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ourSeconds > 0 && g_srcSeconds > 0)
        std::printf("rate conversion: ours %.2f s, libsamplerate SRC_SINC_FASTEST %.2f s, ratio ours/theirs %.2f; "
                    "peak RSS before ours %.1f MiB, after ours %.1f MiB\n",
                    g_ourSeconds, g_srcSeconds, g_ourSeconds / g_srcSeconds, g_rssBeforeKiB / 1024.0,
                    g_rssAfterOursKiB / 1024.0);
    if (g_hourPeakMiB > 0)
        std::printf("one hour of input: converted in %.2f s, peak memory (resident plus work files) %.1f MiB\n",
                    g_hourSeconds, g_hourPeakMiB);
    return 0;
}
