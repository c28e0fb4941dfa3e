// User wave tone files: saving and opening a full-length stereo tone (205,000 frames per
// channel at 42819 Hz), which codes and decodes both channels with NDPCM. Saving is the
// composition of the file on the template plus the atomic write; opening is the read,
// the decoding and, on the page, the rebuilding of its wave and split editor.
#include "benchdialogs.h"
#include "files/zqsamplingdatafile.h"
#include "ui/messagedialog.h"
#include "ui/waitingnotifierwindow.h"
#include "userwave/userwaveconvertwidget.h"
#include "userwave/userwavetonefile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

using kyv::vyro::file::FileError;
using kyv::vyro::file::ZqSamplingDataFile;
using kyv::vyro::gui::UserWaveConvertWidget;
using kyv::vyro::gui::UserWaveToneFile;

namespace {

// One temporary folder for the whole run, made on first use and removed when the process exits;
// the saved and reopened tone files both go in it.
QTemporaryDir &toneBenchDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Builds a stereo input of 16-bit little-endian frames, four bytes each (left then right), at
// 42819 Hz. The left channel peaks at 12000 + 3000 = 15000, which is within the qint16 range.
UserWaveToneFile::SaveInput toneBenchInput()
{
    UserWaveToneFile::SaveInput input;
    const qsizetype frames = UserWaveConvertWidget::kStereoValidPoints;
    QByteArray data(frames * 4, Qt::Uninitialized);
    for (qsizetype n = 0; n < frames; ++n) {
        const double t = double(n) / 42819.0;
        qToLittleEndian<qint16>(qint16(12000 * std::sin(2 * M_PI * 440 * t) + 3000 * std::sin(2 * M_PI * 3111 * t)),
                                data.data() + 4 * n);
        qToLittleEndian<qint16>(qint16(9000 * std::sin(2 * M_PI * 660 * t)), data.data() + 4 * n + 2);
    }
    input.wave.data = data;
    input.wave.playbackData = data;
    input.wave.stereo = true;
    input.wave.sampleRate = 42819;
    // Five ranges; each starts four frames after the end of the previous one, and the last ends at
    // frame 205000.
    input.points = {{0, 1000, 40000}, {40004, 41000, 80000}, {80004, 81000, 120000}, {120004, 121000, 160000},
                    {160004, 161000, 205000}};
    input.gain = 0.24;
    input.stereo = true;
    input.rate = 42819;
    input.pointsAre42k = true;
    input.loadedStereo = true;
    input.firstWavFileName = QStringLiteral("bench.wav");
    return input;
}

// Loaded once from the resource on first call, since a function-local static is initialised only
// once, and then shared by every save.
const ZqSamplingDataFile &toneBenchTemplate()
{
    static const ZqSamplingDataFile file = [] {
        ZqSamplingDataFile f;
        f.loadFromFile(QStringLiteral(":/empty/852/Untitled.ZWT"));
        return f;
    }();
    return file;
}

// Composed and saved on first call only, so both open benchmarks read the same file and neither
// one times its creation.
QString toneBenchSavedPath()
{
    static const QString path = [] {
        const QString p = toneBenchDir().filePath(QStringLiteral("full.ZWT"));
        UserWaveToneFile::compose(toneBenchTemplate(), toneBenchInput()).saveToFile(p);
        return p;
    }();
    return path;
}

void BM_SaveFullStereoTone(benchmark::State &state)
{
    // The input is built outside the loop, so an iteration times only the compose and the write,
    // which overwrites save.ZWT each time.
    const UserWaveToneFile::SaveInput input = toneBenchInput();
    const QString path = toneBenchDir().filePath(QStringLiteral("save.ZWT"));
    for (auto _ : state) {
        const ZqSamplingDataFile file = UserWaveToneFile::compose(toneBenchTemplate(), input);
        if (file.saveToFile(path) != FileError::None)
            state.SkipWithError("save failed");
    }
}

void BM_OpenFullStereoTone(benchmark::State &state)
{
    const QString path = toneBenchSavedPath();
    for (auto _ : state) {
        // A fresh file and result on each iteration, so no decoded data carries over from the
        // previous one.
        ZqSamplingDataFile file;
        UserWaveToneFile::Loaded loaded;
        if (file.loadFromFile(path) != FileError::None || UserWaveToneFile::decode(file, &loaded) != FileError::None)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(loaded.pcmL.data());
        // Two bytes per sample: the byte count of one channel divided by 2 gives its frames.
        state.counters["frames"] = double(loaded.pcmL.size() / 2);
    }
}

// The page's open: the above plus the wave in the selected format and the split editor.
void BM_PageOpenFullStereoTone(benchmark::State &state)
{
    const QString path = toneBenchSavedPath();
    // One page is reused, so each iteration loads into a page that already holds the previous
    // load.
    UserWaveConvertWidget page;
    for (auto _ : state) {
        if (!page.loadFromFile(path))
            state.SkipWithError("open failed");
    }
    state.counters["frames"] = double(page.pcmL().size() / 2);
}

}  // namespace

BENCHMARK(BM_SaveFullStereoTone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFullStereoTone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageOpenFullStereoTone)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // Overwrite flag 0 keeps a platform the caller already set; this must come before
    // QApplication, which reads the variable.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kyv::vyro::gui::MessageDialog::initialize();
    answerBenchDialogs();
    // Dialogs are initialised, answered and waiting windows suppressed before any benchmark runs.
    kyv::vyro::gui::WaitingNotifierWindow::setSuppression(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
