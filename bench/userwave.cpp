// WAV import on the User Wave Convert page: a 20 s 48 kHz 24-bit stereo file, the longest
// input the page uses at all (a 192 kHz 32-bit stereo file of exactly the usable length),
// and a ten-minute file of which only the usable start is read. For each: the time, and
// the peak of resident memory plus the page's temporary files beyond the decoded result
// the page keeps (source PCM and the wave in the selected format). Then one format change
// on the page (44.1 kHz source, 42 kHz stereo <-> 21 kHz mono). boxes: the message boxes
// an import showed (answered with their default; a file that is cut warns once).
#include "benchdialogs.h"
#include "base/directorymanager.h"
#include "files/audio/wavefileheader.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"
#include "userwave/userwaveconvertwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <thread>

using kyv::vyro::file::WaveFileHeader;
using kyv::vyro::gui::UserWaveConvertWidget;

namespace {

QTemporaryDir &benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

long procStatusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key(field);
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

qint64 temporaryBytes()
{
    const QDir dir = kyv::vyro::etc::DirectoryManager::getTemporaryDirectory();
    qint64 total = 0;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files))
        total += info.size();
    return total;
}

// A WAV of noise written in blocks, so that writing it costs little memory itself.
QString writeNoiseWav(const QString &name, quint32 rate, quint16 bits, quint16 channels, quint64 frames)
{
    const QString path = benchDir().filePath(name);
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const quint64 bytes = frames * channels * (bits / 8);
    file.write(WaveFileHeader::createHeader(quint32(bytes), rate, bits, channels));
    std::mt19937 rng(7);
    QByteArray block(1 << 20, '\0');
    for (quint64 left = bytes; left > 0;) {
        const qint64 n = qint64(std::min<quint64>(left, quint64(block.size())));
        for (qint64 i = 0; i < n; ++i)
            block[i] = char(rng() >> 24);
        file.write(block.constData(), n);
        left -= quint64(n);
    }
    return path;
}

qint64 decodedBytes(const UserWaveConvertWidget &page)
{
    // playbackData shares data's bytes for WAV sources.
    return page.pcmL().size() + page.pcmR().size() + page.waveInfo().data.size();
}

void runImport(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<UserWaveConvertWidget>();
        page->findChild<QComboBox *>("format")->setCurrentIndex(3);
        // Freed heap that the allocator still holds would hide this run's growth.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const qint64 baseline = qint64(procStatusKiB("VmRSS:")) * 1024;
        std::atomic<bool> running{true};
        std::atomic<qint64> peakFiles{0};
        std::thread monitor([&] {
            while (running) {
                peakFiles = std::max<qint64>(peakFiles, temporaryBytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        state.ResumeTiming();

        const int boxesBefore = benchBoxCount();
        QElapsedTimer timer;
        timer.start();
        page->openWavFile(path, {path}, {});
        const double seconds = timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        running = false;
        monitor.join();
        const qint64 peakResident = qint64(procStatusKiB("VmHWM:")) * 1024;
        const qint64 decoded = decodedBytes(*page);
        if (page->wavFileNames().isEmpty())
            state.SkipWithError("import failed");
        const double beyond = (peakResident - baseline + peakFiles - decoded) / 1048576.0;
        state.counters["seconds"] = seconds;
        state.counters["peak_rss_growth_MiB"] = (peakResident - baseline) / 1048576.0;
        state.counters["peak_temp_files_MiB"] = peakFiles / 1048576.0;
        state.counters["decoded_MiB"] = decoded / 1048576.0;
        state.counters["beyond_decoded_MiB"] = beyond;
        state.counters["boxes"] = benchBoxCount() - boxesBefore;
        page.reset();
        state.ResumeTiming();
    }
}

void BM_Import20s48k24BitStereo(benchmark::State &state)
{
    runImport(state, writeNoiseWav(QStringLiteral("20s-48k-24.wav"), 48000, 24, 2, 48000ull * 20));
}

void BM_ImportLongestUsable192k32BitStereo(benchmark::State &state)
{
    const quint64 frames = UserWaveConvertWidget::usableFrames(192000);
    runImport(state, writeNoiseWav(QStringLiteral("usable-192k-32.wav"), 192000, 32, 2, frames));
}

void BM_ImportTenMinutes48k24BitStereo(benchmark::State &state)
{
    runImport(state, writeNoiseWav(QStringLiteral("10min-48k-24.wav"), 48000, 24, 2, 48000ull * 600));
}

void BM_FormatChange(benchmark::State &state)
{
    UserWaveConvertWidget page;
    const QString path = writeNoiseWav(QStringLiteral("20s-44k-16.wav"), 44100, 16, 2, 44100ull * 20);
    auto *format = page.findChild<QComboBox *>("format");
    format->setCurrentIndex(3);
    page.openWavFile(path, {path}, {});
    if (page.wavFileNames().isEmpty())
        state.SkipWithError("import failed");
    int next = 0;
    for (auto _ : state) {
        format->setCurrentIndex(next);
        next = next == 0 ? 3 : 0;
    }
}

}  // namespace

BENCHMARK(BM_Import20s48k24BitStereo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportLongestUsable192k32BitStereo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportTenMinutes48k24BitStereo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FormatChange)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kyv::vyro::gui::MessageDialog::initialize();
    answerBenchDialogs();
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
