// How long a cancelled copy of a large dropped file takes to stop, measured from the
// cancel to the end of the command, after a second of copying (3 GiB sparse source). The
// user waits this long for the strip to clear; it should stay well under 0.2 s however
// much was copied.
#include "files/filecopycommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

void BM_CancelledDesktopCopyStops(benchmark::State &state)
{
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/.zq-bench-copy-XXXXXX"));
    const QString source = dir.filePath(QStringLiteral("big.wav"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(3) << 30)) {
            state.SkipWithError("no room for the source");
            return;
        }
    }
    const QDir target(dir.filePath(QStringLiteral("target")));
    QDir().mkpath(target.absolutePath());
    for (auto _ : state) {
        kyv::vyro::comm::FileCopyCommand command(source, QString(), std::numeric_limits<quint64>::max(),
                                                 target, QStringLiteral("big"), QStringLiteral(".wav"));
        std::thread worker([&command] { command.execute(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        command.cancel();
        worker.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_CancelledDesktopCopyStops)
    ->Arg(1000)
    ->Arg(2500)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
