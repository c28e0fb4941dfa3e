// The wave data generator over 40 MB of synthetic waves (one of 16,000,000 bytes, the
// rest of 1,000,000 bytes, NDPCM and PCM mixed), against `cat` of the same data files
// into one file in the same output folder. Both read the files from the page cache after
// the first iteration. Counters: bytes_per_second, the input read per second (goal: the
// generator within 2x of cat); peak_rss_growth_mb, how far the process's peak resident
// memory rose above its size before the run (goal: bounded by the copy buffer, not by
// the largest wave); largest_wave_mb and copy_buffer_mb for comparison, and the same
// measure over reading the largest wave whole as the meter's control.
#include "psdata/psitemstringtable.h"
#include "toneeditor/tools/wavedatagenerator.h"

#include "benchmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

using kyv::ted::data::WaveDataGenerator;

constexpr qint64 kLargest = 16000000;
constexpr qint64 kOther = 1000000;
constexpr int kOthers = 24;

struct Inputs {
    QTemporaryDir root;
    QStringList params;
    QStringList dataFiles;
    qint64 bytes = 0;

    QString path(const QString &relative) const { return QDir(root.path()).filePath(relative); }

    Inputs()
    {
        for (const char *sub : {"params", "waves", "out"})
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        QRandomGenerator random(852);
        for (int i = 0; i <= kOthers; ++i) {
            const QString name = QStringLiteral("wave%1").arg(i, 3, 10, QLatin1Char('0'));
            const bool ndpcm = i % 2 == 1;
            const qint64 size = i == 0 ? kLargest : kOther;
            QFile set(path(QStringLiteral("params/") + name + QStringLiteral(".waveparam")));
            set.open(QIODevice::WriteOnly);
            set.write(ndpcm ? "|WAVEPARAM_WAVE_FORMAT|0\tNDPCM\n" : "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n");
            params.append(set.fileName());
            QFile data(path(QStringLiteral("waves/") + name + (ndpcm ? QStringLiteral("_n") : QString()) +
                            QStringLiteral(".wavedata")));
            data.open(QIODevice::WriteOnly);
            QByteArray bytesOut(int(size), Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(bytesOut.data()), bytesOut.size() / 4);
            data.write(bytesOut);
            dataFiles.append(data.fileName());
            bytes += size;
        }
    }
};

Inputs &inputs()
{
    static Inputs in;
    return in;
}

void BM_WaveDataGenerator(benchmark::State &state)
{
    Inputs &in = inputs();
    qint64 growthKb = 0;
    for (auto _ : state) {
        const bool reset = resetPeakRss();
        const qint64 before = procStatusKb("VmRSS");
        const bool done = WaveDataGenerator::execute(in.params, in.path("waves"), in.path("out"),
                                                     in.path("out/wavedata.c"), in.path("out/report.txt"));
        if (!done || !reset) {
            state.SkipWithError("run failed or peak memory cannot be measured");
            break;
        }
        growthKb = std::max(growthKb, procStatusKb("VmHWM") - before);
    }
    state.SetBytesProcessed(state.iterations() * in.bytes);
    state.counters["peak_rss_growth_mb"] = double(growthKb) / 1024.0;
    state.counters["largest_wave_mb"] = double(kLargest) / 1e6;
    state.counters["copy_buffer_mb"] = double(WaveDataGenerator::kCopyBufferSize) / (1024.0 * 1024.0);
}

// The meter's control: reading the largest wave whole shows as a rise of its size.
void BM_ReadLargestWaveWhole(benchmark::State &state)
{
    Inputs &in = inputs();
    qint64 growthKb = 0;
    for (auto _ : state) {
        const bool reset = resetPeakRss();
        const qint64 before = procStatusKb("VmRSS");
        QFile file(in.dataFiles.first());
        if (!reset || !file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read or measure");
            break;
        }
        const QByteArray whole = file.readAll();
        benchmark::DoNotOptimize(whole.constData());
        growthKb = std::max(growthKb, procStatusKb("VmHWM") - before);
    }
    state.SetBytesProcessed(state.iterations() * kLargest);
    state.counters["peak_rss_growth_mb"] = double(growthKb) / 1024.0;
}

void BM_Cat(benchmark::State &state)
{
    Inputs &in = inputs();
    QString command = QStringLiteral("cat");
    for (const QString &file : in.dataFiles)
        command += QStringLiteral(" '") + file + QLatin1Char('\'');
    command += QStringLiteral(" > '") + in.path("out/cat.bin") + QLatin1Char('\'');
    const QByteArray line = command.toLocal8Bit();
    for (auto _ : state) {
        if (std::system(line.constData()) != 0) {
            state.SkipWithError("cat failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * in.bytes);
}

}  // namespace

BENCHMARK(BM_WaveDataGenerator)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadLargestWaveWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kyv::ted::data::PsItemStringTable::s_instance.initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
